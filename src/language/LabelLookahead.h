#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

namespace quillon {

// The label test of the tokenizer: a word that starts a token starts a label when, reading on from
// it to the end of the line (the text's end or the first CR or LF), a colon comes before any "//"
// and outside strings and open "/*" comments. The three markers are tracked independently of each
// other: a "//" inside a string still ends the test, a double quote inside a comment still toggles
// the string flag.
//
// The direct test reads on to the line end from every word, which is quadratic on a long line
// without a colon. LabelLookahead answers the same question for every start position of a line
// after one right-to-left pass.
bool labelAheadDirect(QStringView line, qsizetype start) noexcept;

class LabelLookahead
{
public:
    // Prepares the answers for line, given the index of its last colon (-1 when it has none).
    void build(QStringView line, qsizetype lastColon);
    // Same result as labelAheadDirect(line, start) for the line given to build.
    bool labelAt(qsizetype start) const noexcept
    {
        return start < m_limit && (m_bits[std::size_t(start)] & 1u);
    }

private:
    // Positions below m_limit have an entry; none at or after the line's last colon can start a
    // label, so the table stops there.
    qsizetype m_limit = 0;
    std::vector<std::uint8_t> m_bits;
};

} // namespace quillon
