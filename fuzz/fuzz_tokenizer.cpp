// Tokenizes arbitrary text: the bytes are read as UTF-16 code units (the first byte is the range
// the first line starts in), split into lines at LF, and read line by line with the range carried
// over. The tokens must tile every line, the end of a line must come, and the label look-ahead
// table must agree with the direct label test.
#include "language/LabelLookahead.h"
#include "language/ScriptTokenizer.h"
#include "language/UserCommands.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace quillon;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void tokenizeLine(ScriptTokenizer &tokenizer, const QString &line)
{
    tokenizer.setLine(line);
    qsizetype expectedStart = 0;
    qsizetype steps = 0;
    while (!tokenizer.atEol()) {
        check(tokenizer.tokenPos() == expectedStart);
        check(tokenizer.tokenKind() != TokenKind::Label
              || tokenizer.range() == RangeState::Unknown);
        check(tokenizer.tokenKindNumber() >= 0 && tokenizer.tokenKindNumber() < TokenKindCount);
        expectedStart += tokenizer.token().size();
        check(++steps <= 2 * line.size() + 2);
        tokenizer.next();
    }
    check(expectedStart == line.size());
    tokenizer.next();
    check(tokenizer.atEol() && tokenizer.token().isEmpty());

    if (line.size() <= 256) {
        LabelLookahead table;
        table.build(line, line.lastIndexOf(u':'));
        for (qsizetype i = 0; i <= line.size(); ++i)
            check(table.labelAt(i) == labelAheadDirect(line, i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const UserCommandSnapshot commands
        = std::make_shared<const UserCommandSet>(QStringList {QStringLiteral("MYCMD")});
    ScriptTokenizer tokenizer;
    tokenizer.setUserCommands(commands);
    tokenizer.setRange(data[0]);
    QString text;
    for (size_t i = 1; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    for (const QString &line : text.split(u'\n'))
        tokenizeLine(tokenizer, line);
    tokenizer.resetRange();
    tokenizeLine(tokenizer, text); // the whole text as one line, its line breaks as tokens
    return 0;
}
