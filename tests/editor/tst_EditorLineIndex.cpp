// Character indexes against a plain walk over the lines, on random edits that mix every kind of
// line break with multi-byte characters, noncharacters and invalid bytes, made one by one, in
// undo blocks, by undo and redo, and across document switches.
#include "editor/ScriptEditor.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace quillon;

namespace {

using Sci = QsciScintillaBase;

// Numeric messages go through this helper with both parameters defaulting to zero; insertions call
// SendScintilla directly so that they can pass a char pointer as the text.
long send(ScriptEditor &editor, unsigned message, unsigned long w = 0, long l = 0)
{
    return editor.SendScintilla(message, w, l);
}

// The walk the editor's index must agree with: every line counts its decoded UTF-16 units and
// two for its break.
std::vector<int> referenceStarts(const ScriptEditor &editor)
{
    // Each start is the previous start plus the previous line's length plus 2. For example,
    // "first\r\nsecond\nthird\rfourth" gives starts 0, 7, 15 and 22, so a lone CR or LF counts the
    // same as CR LF.
    std::vector<int> starts {0};
    for (int i = 0; i + 1 < editor.lineCount(); ++i)
        starts.push_back(starts.back() + int(editor.lineAt(i).size()) + 2);
    return starts;
}

void expectAgreement(ScriptEditor &editor, std::mt19937 &rng, const std::string &step)
{
    const std::vector<int> starts = referenceStarts(editor);
    const int lines = editor.lineCount();
    for (int line = 0; line < lines; ++line) {
        // Positions are (column, line) and both are 1-based, so column 1 of each line must land
        // exactly on that line's reference start.
        ASSERT_EQ(editor.rowColToCharIndex({1, line + 1}), starts[size_t(line)])
            << step << ", line " << line;
    }
    // The value end is one past the last character of the last line. Round k == 0 always probes
    // it, and pick reaches 3 beyond it, so indexes past the text are checked too and expect
    // columns beyond the last line's length.
    const int end = starts.back() + int(editor.lineAt(lines - 1).size());
    std::uniform_int_distribution<int> pick(0, end + 3);
    for (int k = 0; k < 20; ++k) {
        const int index = k == 0 ? end : pick(rng);
        // The line that starts at or before the index.
        const auto after = std::upper_bound(starts.begin(), starts.end(), index);
        const int line = int(after - starts.begin()) - 1;
        const QPoint expected(index - starts[size_t(line)] + 1, line + 1);
        ASSERT_EQ(editor.charIndexToRowCol(index), expected) << step << ", index " << index;
    }
    QStringList joined;
    for (int line = 0; line < lines; ++line)
        joined << editor.lineAt(line);
    // Every break must read back as CR LF, however it was inserted.
    ASSERT_EQ(editor.allText(), joined.join(QStringLiteral("\r\n"))) << step;
}

const std::vector<QByteArray> &fragments()
{
    // Lone CR and LF fragments can land next to each other or inside an existing CR LF, so one
    // insertion can join or split line breaks.
    static const std::vector<QByteArray> all {"\r",
                                              "\n",
                                              "\r\n",
                                              "\r\n\r\n",
                                              "\n\r",
                                              "ab",
                                              "mov eax, 1",
                                              "\xC3\xA9",
                                              "\xE2\x82\xAC",
                                              "\xF0\x9F\x98\x80",
                                              "\xEF\xBF\xBE", // U+FFFE, a noncharacter
                                              "\xEF\xB7\x90", // U+FDD0
                                              "\xF4\x8F\xBF\xBF", // U+10FFFF
                                              "\xEF",
                                              "\xBF",
                                              "\xFF",
                                              "\x80",
                                              "x\r\ny\nz\r"};
    return all;
}

} // namespace

TEST(LineIndex, AgreesWithAPlainWalkOnRandomEdits)
{
    ScriptEditor editor;
    EditorDocument other;
    // A fixed seed makes every run the same, so the round and action in a failure message point to
    // a repeatable step.
    std::mt19937 rng(31337);
    // Ranges of action pick the edit: below 45 is an insertion, below 70 a deletion, below 80 an
    // undo block, below 86 undo, below 90 redo, below 95 replaceText, and the rest switch
    // documents.
    std::uniform_int_distribution<int> action(0, 99), fragment(0, int(fragments().size()) - 1);
    editor.setAllText(QStringLiteral("first\r\nsecond\nthird\rfourth"));
    expectAgreement(editor, rng, "start");
    for (int round = 0; round < 1500; ++round) {
        const int what = action(rng);
        const long length = send(editor, Sci::SCI_GETLENGTH);
        // The value at is a byte position from 0 to the length inclusive, so it can fall inside a
        // multi-byte character or between a CR and its LF.
        const long at = std::uniform_int_distribution<long>(0, length)(rng);
        std::string step = "round " + std::to_string(round) + " action " + std::to_string(what);
        if (what < 45) {
            const QByteArray &bytes = fragments()[size_t(fragment(rng))];
            editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(at),
                                 bytes.constData());
        } else if (what < 70) {
            // The count is capped by the bytes left after at, so a deletion never runs past the
            // end; it can be 0.
            const long n = std::uniform_int_distribution<long>(0, std::min(6L, length - at))(rng);
            send(editor, Sci::SCI_DELETERANGE, at, n);
        } else if (what < 80) {
            // Several edits as one undo block, where only the "before" notifications come.
            editor.beginUndoBlock();
            for (int k = 0; k < 4; ++k) {
                // Each earlier edit in the block changed the length, so it is read again on every
                // pass.
                const long len = send(editor, Sci::SCI_GETLENGTH);
                const long p = std::uniform_int_distribution<long>(0, len)(rng);
                if (k % 2 == 0)
                    editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(p),
                                         fragments()[size_t(fragment(rng))].constData());
                else
                    send(editor, Sci::SCI_DELETERANGE, p, std::min(3L, len - p));
            }
            editor.endUndoBlock();
        } else if (what < 86) {
            send(editor, Sci::SCI_UNDO);
        } else if (what < 90) {
            send(editor, Sci::SCI_REDO);
        } else if (what < 95) {
            editor.replaceText({2, 2}, {1, 3}, QStringLiteral("p\nq\rr"));
        } else {
            // Away to another document, edited there, and back.
            EditorDocument here;
            // The document other persists across rounds, so its insertions pile up from one switch
            // to the next.
            editor.showDocument(other);
            editor.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "o\r\nt\n");
            expectAgreement(editor, rng, step + " (other document)");
            editor.showDocument(here);
            editor.setAllText(QStringLiteral("fresh\nstart\r\n"));
            expectAgreement(editor, rng, step + " (fresh document)");
            // Both documents were already checked, so the check at the end of the round is
            // skipped.
            continue;
        }
        expectAgreement(editor, rng, step);
        // An ASSERT failure only leaves expectAgreement, so the loop stops here instead of running
        // the remaining rounds on broken state.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
