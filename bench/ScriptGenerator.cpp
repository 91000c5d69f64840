/*
 * Builds repeatable script text for benchmarks. A Generator seeded with the given value draws
 * every choice from one Mersenne Twister and appends one or more lines per statement until the
 * count is reached. generateScriptLines makes a fresh Generator on each call, so equal count and
 * seed give equal lines, and generateScript joins them with CR LF.
 */
#include "ScriptGenerator.h"

#include <array>
#include <random>

namespace quillon {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array Registers = {u"eax", u"ebx", u"ecx", u"edx", u"esi", u"edi", u"ebp", u"esp"};
constexpr std::array Variables
    = {u"base",    u"count", u"addr",     u"oep",     u"size",     u"hModule", u"tmp",      u"pos",
       u"counter", u"val",   u"api_addr", u"iat_end", u"section2", u"$RESULT", u"$RESULT_1"};
constexpr std::array Comments
    = {u"check the return value", u"skip the stolen bytes", u"TODO: handle the second layer",
       u"restore: esp",           u"find the OEP",          u"x"};

class Generator
{
public:
    explicit Generator(unsigned seed)
        : m_rng(seed)
    { }

    QStringList lines(int lineCount)
    {
        QStringList out;
        out.reserve(lineCount);
        // A statement can add several lines (a block comment two to four, an EXEC block four), so
        // the list may overshoot: with 8 lines and an EXEC block it holds 12, and the resize cuts
        // it back to exactly lineCount.
        while (out.size() < lineCount)
            addStatement(out);
        out.resize(lineCount);
        return out;
    }

private:
    // Uniform over 0 to n-1, so n must be at least 1; chance(20) is true for 20 of the 100
    // outcomes of pick(100).
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return pick(100) < percent; }

    template<typename Array>
    QString any(const Array &items)
    {
        return QString::fromUtf16(items[std::size_t(pick(int(items.size())))]);
    }

    // Four equally likely forms: decimal below 64, upper-case hex from 401000 to 410FFF, decimal
    // with a trailing dot, and lower-case hex after a 0, such as pick(256) = 255 giving "0ff".
    QString number()
    {
        switch (pick(4)) {
        case 0:
            return QString::number(pick(64));
        case 1:
            return QString::number(0x401000 + pick(0x10000), 16).toUpper();
        case 2:
            return QString::number(pick(1000)) + u'.';
        default:
            return u'0' + QString::number(pick(256), 16);
        }
    }

    QString operand()
    {
        switch (pick(4)) {
        case 0:
            return any(Registers);
        case 1:
            return any(Variables);
        case 2:
            return number();
        default:
            return u'[' + any(Registers) + u'+' + number() + u']';
        }
    }

    // Four spaces 70% of the time; otherwise a tab or nothing, 15% each.
    QString indent()
    {
        if (chance(70))
            return QString(4, u' ');
        return chance(50) ? u"\t"_s : QString();
    }

    void addStatement(QStringList &out)
    {
        const int kind = pick(100);
        if (kind < 8) {
            out.append(u"lbl_"_s + QString::number(m_label++) + u':');
        } else if (kind < 16) {
            out.append(indent() + u"// "_s + any(Comments));
        } else if (kind < 18) {
            out.append(u"/*"_s + u' ' + any(Comments));
            for (int n = pick(3); n > 0; --n)
                out.append(u"   "_s + any(Comments) + u" {not a group}"_s);
            out.append(u" */"_s);
        } else if (kind < 26) {
            static constexpr std::array cmds = {u"msg", u"log", u"eval", u"ask"};
            out.append(indent() + any(cmds) + u" \"Found "_s + any(Variables) + u" at {"_s
                       + any(Registers) + u"} in {$RESULT}\""_s);
        } else if (kind < 31) {
            static constexpr std::array cmds = {u"find", u"findop", u"fill", u"repl"};
            out.append(indent() + any(cmds) + u' ' + any(Registers) + u", #"_s
                       + QString::number(0x6A00E8 + pick(0x10000), 16).toUpper() + u"??90#"_s);
        } else if (kind < 36) {
            static constexpr std::array jumps = {u"jmp", u"je", u"jne", u"ja", u"jb", u"call"};
            // pick(m_label + 1) yields 0 to m_label, so a jump names a label already written or
            // the next one to be written.
            out.append(indent() + any(jumps) + u" lbl_"_s + QString::number(pick(m_label + 1)));
        } else if (kind < 40) {
            out.append(indent() + u"var "_s + any(Variables));
        } else if (kind < 42) {
            const QString in = indent();
            out.append(in + u"exec"_s);
            out.append(in + u"push "_s + number());
            out.append(in + u"call "_s + number());
            out.append(in + u"ende"_s);
        } else if (kind < 44) {
            out.append(u"#inc \"helpers"_s + QString::number(pick(5)) + u".vsc\""_s);
        } else if (kind < 47) {
            out.append(QString());
        } else {
            static constexpr std::array cmds
                = {u"mov",   u"add", u"sub", u"cmp", u"and",  u"xor", u"test", u"gpa", u"bp",
                   u"bphws", u"sti", u"run", u"gmi", u"itoa", u"len", u"shl",  u"rtr"};
            QString line = indent() + any(cmds) + u' ' + operand() + u", "_s + operand();
            // The block-comment draw happens only when the line-comment draw fails, so about 16%
            // of these lines get a line comment, 4% a block comment and 80% neither.
            if (chance(20))
                line += u"    // "_s + any(Comments);
            else if (chance(5))
                line += u" /* "_s + any(Comments) + u" */"_s;
            out.append(line);
        }
    }

    // Every choice draws from here in a fixed order, so adding or moving one pick changes all
    // later lines for a given seed.
    std::mt19937 m_rng;
    int m_label = 0;
};

} // namespace

QStringList generateScriptLines(int lineCount, unsigned seed)
{
    return Generator(seed).lines(lineCount);
}

QString generateScript(int lineCount, unsigned seed)
{
    return generateScriptLines(lineCount, seed).join(u"\r\n");
}

} // namespace quillon
