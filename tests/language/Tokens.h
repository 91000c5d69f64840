#pragma once

#include "language/ScriptTokenizer.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace quillon::test {

struct Tok
{
    int pos;
    QString text;
    TtkTokenKind kind;

    friend bool operator==(const Tok &, const Tok &) = default;
    friend void PrintTo(const Tok &t, std::ostream *os)
    {
        *os << '{' << t.pos << ", \"" << t.text.toStdString() << "\", " << int(t.kind) << '}';
    }
};

struct Tokenized
{
    std::vector<Tok> tokens;
    TRangeState rangeOut = rsUnKnown;
};

// Reads the lines the way the scan threads do: one instance, the range carried from line to line.
inline Tokenized tokenizeLines(ScriptTokenizer &tokenizer, const QStringList &lines)
{
    Tokenized result;
    for (const QString &line : lines) {
        tokenizer.setLine(line);
        while (!tokenizer.getEol()) {
            result.tokens.push_back(
                {tokenizer.getTokenPos(), tokenizer.getToken().toString(), tokenizer.getTokenID()});
            tokenizer.next();
        }
    }
    result.rangeOut = TRangeState(tokenizer.getRange());
    return result;
}

inline Tokenized tokenizeLines(const QStringList &lines, TRangeState rangeIn = rsUnKnown)
{
    ScriptTokenizer tokenizer;
    tokenizer.setRange(rangeIn);
    return tokenizeLines(tokenizer, lines);
}

} // namespace quillon::test
