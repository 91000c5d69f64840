#include "language/ScriptScans.h"

#include "base/AsciiText.h"
#include "language/ScriptTokenizer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace quillon {

namespace {

// Reads every token of the lines with one tokenizer, the range carried from line to line:
// startLine(index, line) before the first token of each line, onToken(index, line) for each token
// up to the line's end. False when the pass was stopped.
template<typename StartLine, typename OnToken>
bool readLines(ScriptTokenizer &tokenizer, const LineSnapshot &lines,
               const StopRequested &stopRequested, StartLine &&startLine, OnToken &&onToken)
{
    tokenizer.resetRange();
    for (LineSnapshot::Reader reader(lines); reader.next();) {
        if (stopRequested())
            return false;
        const qsizetype i = reader.index();
        const QStringView line = reader.line();
        tokenizer.setLine(line);
        startLine(i, line);
        while (!tokenizer.atEol()) {
            if (stopRequested())
                return false;
            onToken(i, line);
            tokenizer.next();
        }
    }
    return true;
}

// Collects the uses of variables; the trimmed text is made once per line and shared by its uses.
class UseList
{
public:
    void add(qsizetype lineIndex, QStringView line, QStringView name, int tokenPos)
    {
        if (lineIndex != m_lineIndex) {
            m_lineIndex = lineIndex;
            const QStringView left = trimLeftCtl(line);
            m_indent = int(line.size() - left.size());
            m_lineText = trimRightCtl(left).toString();
        }
        // A token never lies in the blanks at either end, so the column is inside the text.
        m_uses.append({name.toString(), m_lineText, tokenPos - m_indent, int(lineIndex + 1)});
    }

    QList<ScannedVariable> take() { return std::move(m_uses); }

private:
    QList<ScannedVariable> m_uses;
    qsizetype m_lineIndex = -1;
    int m_indent = 0;
    QString m_lineText;
};

// FNV-1a over the code units: names are short, and Qt's seeded string hash costs more than the
// rest of the grouping.
struct NameHash
{
    std::size_t operator()(const QString &name) const noexcept
    {
        return (*this)(QStringView(name));
    }
    std::size_t operator()(QStringView name) const noexcept
    {
        std::uint64_t h = 14695981039346656037u;
        for (const QChar c : name)
            h = (h ^ c.unicode()) * 1099511628211u;
        return std::size_t(h);
    }
};

bool isWord(QStringView token, QStringView word) noexcept
{
    return asciiEqualsNoCase(token, word);
}

int digitValue(char16_t c, int base) noexcept
{
    int value = 16;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}

// Whether digits is one or more digits of the base whose value is at most limit.
bool digitsUpTo(QStringView digits, int base, quint64 limit) noexcept
{
    if (digits.isEmpty())
        return false;
    quint64 value = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c.unicode(), base);
        if (digit < 0)
            return false;
        value = value * quint64(base) + quint64(digit);
        if (value > limit)
            return false;
    }
    return true;
}

std::optional<QList<ScannedVariable>> scanAll(ScriptTokenizer &tokenizer, const LineSnapshot &lines,
                                              const StopRequested &stopRequested)
{
    UseList uses;
    bool inExec = false;
    bool afterBpgoto = false;
    bool skipping = false; // the rest of the line is read but not listed
    const bool done = readLines(
        tokenizer, lines, stopRequested, [&](qsizetype, QStringView) { skipping = false; },
        [&](qsizetype index, QStringView line) {
            if (skipping)
                return;
            const TokenKind kind = tokenizer.tokenKind();
            if (kind == TokenKind::CondJumps || kind == TokenKind::UnCondJumps
                || kind == TokenKind::CallRet) {
                skipping = true;
                return;
            }
            const QStringView token = tokenizer.token();
            if (kind == TokenKind::Commands) {
                if (isWord(token, u"EOB") || isWord(token, u"EOE")) {
                    skipping = true;
                    return;
                }
                if (isWord(token, u"BPGOTO"))
                    afterBpgoto = true;
            } else if (kind == TokenKind::Containers) {
                if (isWord(token, u"EXEC"))
                    inExec = true;
                else if (isWord(token, u"ENDE"))
                    inExec = false;
            }
            if (inExec || kind != TokenKind::Identifier)
                return;
            if (!isScriptNumber(token))
                uses.add(index, line, token, tokenizer.tokenPos());
            // The first identifier after BPGOTO is its address, listed or not; what follows on
            // its line is a label.
            if (afterBpgoto) {
                afterBpgoto = false;
                skipping = true;
            }
        });
    if (!done)
        return std::nullopt;
    return uses.take();
}

std::optional<QList<ScannedVariable>> scanDeclared(ScriptTokenizer &tokenizer,
                                                   const LineSnapshot &lines,
                                                   const StopRequested &stopRequested)
{
    // The declared names folded to upper case: a use matches its declaration ignoring ASCII case.
    std::unordered_set<QString, NameHash> declared;
    bool afterVar = false;
    const bool declarationsRead = readLines(
        tokenizer, lines, stopRequested, [&](qsizetype, QStringView) { afterVar = false; },
        [&](qsizetype, QStringView) {
            const TokenKind kind = tokenizer.tokenKind();
            if (afterVar && kind == TokenKind::Identifier) {
                declared.insert(asciiUpper(tokenizer.token()));
                afterVar = false;
            }
            if (kind == TokenKind::Commands && isWord(tokenizer.token(), u"VAR"))
                afterVar = true;
        });
    if (!declarationsRead)
        return std::nullopt;
    if (declared.empty())
        return QList<ScannedVariable>();

    UseList uses;
    const bool done = readLines(
        tokenizer, lines, stopRequested, [](qsizetype, QStringView) {},
        [&](qsizetype index, QStringView line) {
            if (tokenizer.tokenKind() != TokenKind::Identifier)
                return;
            const QStringView token = tokenizer.token();
            if (declared.contains(asciiUpper(token)))
                uses.add(index, line, token, tokenizer.tokenPos());
        });
    if (!done)
        return std::nullopt;
    return uses.take();
}

} // namespace

std::optional<QList<ScannedLabel>> scanLabels(const LineSnapshot &lines,
                                              const UserCommandSnapshot &userCommands,
                                              const StopRequested &stopRequested)
{
    ScriptTokenizer tokenizer;
    tokenizer.setUserCommands(userCommands);
    QList<ScannedLabel> labels;
    bool found = false; // this line's label is listed; a line lists at most one
    const bool done = readLines(
        tokenizer, lines, stopRequested, [&](qsizetype, QStringView) { found = false; },
        [&](qsizetype index, QStringView) {
            if (found || tokenizer.tokenKind() != TokenKind::Label)
                return;
            // The token ends with the first colon after its start.
            QStringView name = tokenizer.token();
            if (name.endsWith(u':'))
                name.chop(1);
            labels.append({name.toString(), int(index + 1)});
            found = true;
        });
    if (!done)
        return std::nullopt;
    return labels;
}

std::optional<QList<ScannedVariable>> scanIdentifiers(const LineSnapshot &lines,
                                                      const UserCommandSnapshot &userCommands,
                                                      bool onlyDeclared,
                                                      const StopRequested &stopRequested)
{
    ScriptTokenizer tokenizer;
    tokenizer.setUserCommands(userCommands);
    return onlyDeclared ? scanDeclared(tokenizer, lines, stopRequested)
                        : scanAll(tokenizer, lines, stopRequested);
}

bool isScriptNumber(QStringView word) noexcept
{
    constexpr quint64 MaxDecimal = 2147483647u;
    constexpr quint64 MaxHex = 0xFFFFFFFFu;
    if (!word.endsWith(u'.'))
        return digitsUpTo(word, 16, MaxHex);
    const QStringView value = word.chopped(1);
    if (digitsUpTo(value, 10, MaxDecimal))
        return true;
    for (const QStringView prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (value.startsWith(prefix))
            return digitsUpTo(value.sliced(prefix.size()), 16, MaxHex);
    }
    return false;
}

QList<VariableGroup> groupVariables(const QList<ScannedVariable> &uses)
{
    QList<VariableGroup> groups;
    // Keyed by views of the names in uses, which outlives the map.
    std::unordered_map<QStringView, qsizetype, NameHash> groupOf;
    groupOf.reserve(std::size_t(uses.size()));
    for (const ScannedVariable &use : uses) {
        const auto [it, added] = groupOf.try_emplace(QStringView(use.name), groups.size());
        if (added)
            groups.append({use.name, use.line, {}});
        VariableGroup &group = groups[it->second];
        // The uses share their group's name: one string per name, not per use, to make and to
        // free.
        group.uses.append({group.name, use.lineText, use.column, use.line});
    }
    return groups;
}

} // namespace quillon
