/*
 * Test helpers that run a ScriptTokenizer over lines and gather each token as a comparable Tok
 * (start, text, kind), plus the range state it ends in. The one-argument-plus-range overload
 * starts a fresh tokenizer in the given range. The other reuses the caller's tokenizer, so a range
 * left open carries into the next call.
 */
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
    TokenKind kind;

    friend bool operator==(const Tok &, const Tok &) = default;
    // Lets gtest print a failing Tok as its position, quoted text and kind number.
    friend void PrintTo(const Tok &t, std::ostream *os)
    {
        *os << '{' << t.pos << ", \"" << t.text.toStdString() << "\", " << int(t.kind) << '}';
    }
};

struct Tokenized
{
    std::vector<Tok> tokens;
    RangeState rangeOut = RangeState::Unknown;
};

// Reads the lines the way the scan threads do: one instance, the range carried from line to line.
inline Tokenized tokenizeLines(ScriptTokenizer &tokenizer, const QStringList &lines)
{
    Tokenized result;
    for (const QString &line : lines) {
        tokenizer.setLine(line);
        while (!tokenizer.atEol()) {
            result.tokens.push_back(
                {tokenizer.tokenPos(), tokenizer.token().toString(), tokenizer.tokenKind()});
            tokenizer.next();
        }
    }
    result.rangeOut = RangeState(tokenizer.range());
    return result;
}

inline Tokenized tokenizeLines(const QStringList &lines, RangeState rangeIn = RangeState::Unknown)
{
    ScriptTokenizer tokenizer;
    tokenizer.setRange(rangeIn);
    return tokenizeLines(tokenizer, lines);
}

} // namespace quillon::test
