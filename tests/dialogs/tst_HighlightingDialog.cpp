#include "base/IniFile.h"
#include "dialogs/HighlightingDialog.h"
#include "dialogs/HighlightingModel.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "language/ScriptLexer.h"
#include "language/TokenKindTable.h"
#include "support/Deadline.h"
#include "support/Parts.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <set>

using namespace quillon;

namespace {

using H = HighlighterAttributes;

class HighlightingDialogTest : public ::testing::Test
{
protected:
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    HighlightingDialog dialog {prompts, folder.path()};
    HighlighterAttributes main;
    Color32 background = Color::Window;
    Color32 activeLine = Color::None;

    ColorBox &foreground() { return part<ColorBox>(dialog, "colourForeground"); }
    ColorBox &backgroundBox() { return part<ColorBox>(dialog, "colourBackground"); }
    // The user picks a named colour in a box.
    void pick(ColorBox &box, const char *name)
    {
        const int index = box.findText(QLatin1String(name));
        ASSERT_GE(index, 0) << name;
        box.setCurrentIndex(index);
        emit box.activated(index);
    }
    // The colour the preview paints its first character (a comment) with, as $00BBGGRR.
    long commentColour()
    {
        ScriptEditor *p = dialog.preview();
        p->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, long(-1));
        const long style = p->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL);
        return p->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, (unsigned long)style);
    }
};

// Every kind the list offers shows in the preview, so a colour picked for it can be seen there.
TEST_F(HighlightingDialogTest, PreviewShowsEveryListedKind)
{
    dialog.start(main, background, activeLine);
    ScriptEditor *p = dialog.preview();
    p->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, long(-1));
    std::set<long> shown;
    const long length = p->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long pos = 0; pos < length; ++pos)
        shown.insert(ScriptLexer::kindOfStyle(
            int(p->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos))));
    // The kinds with a caption are the ones the list offers, each one listed once.
    std::size_t listed = 0;
    for (const TokenKindRow &row : TokenKindTable) {
        if (!row.caption)
            continue;
        ++listed;
        EXPECT_TRUE(shown.contains(long(row.kind))) << row.caption;
    }
    std::set<int> offered;
    for (const HighlightEntry &entry : highlightEntries()) {
        if (entry.attribute >= 0)
            offered.insert(entry.attribute);
    }
    EXPECT_EQ(listed, offered.size());
    dialog.finish(false, main, background, activeLine);
}

TEST_F(HighlightingDialogTest, PreviewShowsAColourChangeAndCancelDropsIt)
{
    const HighlighterAttribute before = main.attribute(H::CommentAttri);
    dialog.start(main, background, activeLine);
    dialog.show();
    ASSERT_TRUE(dialog.selectEntry("Comments"));
    pick(foreground(), "Red");
    EXPECT_EQ(dialog.work().attributes->attribute(H::CommentAttri).foreground, 0x0000FFu);
    EXPECT_EQ(commentColour(), 0x0000FF);
    EXPECT_EQ(part<QLineEdit>(dialog, "fgHex0").text(), QStringLiteral("FF"));
    EXPECT_EQ(part<QLineEdit>(dialog, "fgHex2").text(), QStringLiteral("00"));
    dialog.finish(false, main, background, activeLine);
    EXPECT_EQ(main.attribute(H::CommentAttri).foreground, before.foreground);

    // The next showing has the old colour again; OK hands the change back.
    dialog.start(main, background, activeLine);
    EXPECT_EQ(foreground().selected(), before.foreground);
    pick(foreground(), "Blue");
    pick(backgroundBox(), "Yellow");
    ASSERT_TRUE(dialog.selectEntry("Whitespace")); // the background
    pick(backgroundBox(), "Silver");
    dialog.finish(true, main, background, activeLine);
    EXPECT_EQ(main.attribute(H::CommentAttri).foreground, 0xFF0000u);
    EXPECT_EQ(main.attribute(H::CommentAttri).background, 0x00FFFFu);
    EXPECT_EQ(background, 0xC0C0C0u);
    EXPECT_EQ(activeLine, Color::None);
}

TEST_F(HighlightingDialogTest, StyleBoxesDropStrikeoutOnlyWhenOneChanges)
{
    main.setStyle(H::CommentAttri, FontStyle::StrikeOut | FontStyle::Bold);
    main.setStyle(H::CallRetAttri, FontStyle::Bold);
    main.setStyle(H::CommandsAttri, 0);
    main.setStyle(H::StringAttri, FontStyle::StrikeOut | FontStyle::Bold);
    dialog.start(main, background, activeLine);
    // Shown after an entry with bold on: no box changes, strikeout stays.
    ASSERT_TRUE(dialog.selectEntry("Calls & Returns"));
    ASSERT_TRUE(dialog.selectEntry("Comments"));
    EXPECT_EQ(dialog.work().attributes->attribute(H::CommentAttri).style,
              FontStyle::StrikeOut | FontStyle::Bold);
    // Shown after an entry with bold off: the box changes and the attribute takes the boxes.
    ASSERT_TRUE(dialog.selectEntry("Commands"));
    ASSERT_TRUE(dialog.selectEntry("Strings"));
    EXPECT_EQ(dialog.work().attributes->attribute(H::StringAttri).style, FontStyle::Bold);
    dialog.finish(false, main, background, activeLine);
}

TEST_F(HighlightingDialogTest, HexBoxesKeepNoneAndEnterDoesNotClose)
{
    dialog.start(main, background, activeLine);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(dialog.selectEntry("Comments"));
    const Color32 commentBackground = main.attribute(H::CommentAttri).background;
    ASSERT_EQ(commentBackground, Color::None);
    pick(foreground(), "Black");
    QLineEdit &red = part<QLineEdit>(dialog, "fgHex0");
    red.setFocus();
    red.setCursorPosition(0);
    QTest::keyClick(&red, Qt::Key_Backspace); // overtype: takes the 0 after the caret
    QTest::keyClick(&red, Qt::Key_Backspace);
    QTest::keyClick(&red, Qt::Key_F);
    EXPECT_EQ(red.text(), QStringLiteral("F"));
    QTest::keyClick(&red, Qt::Key_G); // refused
    QTest::keyClick(&red, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(red.text(), QStringLiteral("0F"));
    EXPECT_EQ(dialog.work().attributes->attribute(H::CommentAttri).foreground, 0x00000Fu);
    // The background box showing None stays None.
    EXPECT_EQ(dialog.work().attributes->attribute(H::CommentAttri).background, Color::None);
    dialog.finish(false, main, background, activeLine);
}

TEST_F(HighlightingDialogTest, SchemeFilesSaveAndLoadTheWorkingCopy)
{
    const QString scheme = folder.filePath(QStringLiteral("scheme.ini"));
    dialog.start(main, background, activeLine);
    ASSERT_TRUE(dialog.selectEntry("Comments"));
    pick(foreground(), "Purple");
    prompts.replies.push_back(scheme);
    dialog.saveScheme();
    pick(foreground(), "Red");
    prompts.replies.push_back(scheme);
    dialog.loadScheme();
    EXPECT_EQ(prompts.asked,
              (QStringList {QStringLiteral("save dialog"), QStringLiteral("open dialog")}));
    EXPECT_EQ(dialog.work().attributes->attribute(H::CommentAttri).foreground, 0x800080u);
    // The boxes show what was loaded.
    EXPECT_EQ(foreground().selected(), 0x800080u);
    // The scheme holds the attribute sections only; the main set is not touched.
    const QString text = QString::fromUtf8([&] {
        QFile f(scheme);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_TRUE(text.contains(QStringLiteral("[Comment]")));
    EXPECT_FALSE(text.contains(QStringLiteral("[Whitespace]")));
    EXPECT_NE(main.attribute(H::CommentAttri).foreground, 0x800080u);
    dialog.finish(false, main, background, activeLine);
}

// A scheme file that is a FIFO, a device or a link to one is neither waited on nor read without
// end: Load Highlighter says why it read nothing and leaves the working copy alone, Save
// Highlighter reports the refused write and leaves the FIFO a FIFO.
TEST_F(HighlightingDialogTest, SchemeFilesThatAreNoRegularFilesAreRefusedAndSaySo)
{
    const QString fifo = folder.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = folder.filePath(QStringLiteral("zero.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    dialog.start(main, background, activeLine);
    ASSERT_TRUE(dialog.selectEntry("Comments"));
    pick(foreground(), "Purple");
    for (const QString &path : {fifo, zero}) {
        SCOPED_TRACE(path.toStdString());
        const Deadline deadline(5);
        prompts.asked.clear();
        prompts.replies = {path};
        dialog.loadScheme();
        EXPECT_EQ(prompts.asked,
                  (QStringList {QStringLiteral("open dialog"),
                                QStringLiteral("error: Cannot open file \"%1\". It is not a "
                                               "regular file.")
                                    .arg(path)}));
        EXPECT_EQ(dialog.work().attributes->attribute(H::CommentAttri).foreground, 0x800080u);
    }
    {
        const Deadline deadline(5);
        prompts.asked.clear();
        prompts.replies = {fifo};
        dialog.saveScheme();
        EXPECT_EQ(prompts.asked,
                  (QStringList {QStringLiteral("save dialog"),
                                QStringLiteral("error: Unable to write to ") + fifo}));
    }
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    dialog.finish(false, main, background, activeLine);
}

// A scheme file far larger than any scheme is not read: Load Highlighter says it is too large and
// leaves the working copy alone.
TEST_F(HighlightingDialogTest, ASchemeFileLargerThanAnySchemeIsRefusedAndSaysSo)
{
    const QString huge = folder.filePath(QStringLiteral("huge.ini"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Comment]\r\nForeground=255\r\n");
        ASSERT_TRUE(file.resize(qint64(MaxIniFileSize) + 1)); // sparse
    }
    dialog.start(main, background, activeLine);
    ASSERT_TRUE(dialog.selectEntry("Comments"));
    pick(foreground(), "Purple");
    prompts.replies = {huge};
    dialog.loadScheme();
    EXPECT_EQ(prompts.asked,
              (QStringList {QStringLiteral("open dialog"),
                            QStringLiteral("error: Cannot open file \"%1\". %2")
                                .arg(huge, qt_error_string(EFBIG))}));
    EXPECT_EQ(dialog.work().attributes->attribute(H::CommentAttri).foreground, 0x800080u);
    dialog.finish(false, main, background, activeLine);
}

TEST_F(HighlightingDialogTest, ColourBoxKeepsAnyValue)
{
    for (const Color32 value : {Color32(0x80000005), Color32(0xFF000005), Color::None,
                                Color::Default, Color32(0x00ABCDEF), Color32(0x7F123456)}) {
        foreground().setSelected(value);
        EXPECT_EQ(foreground().selected(), value) << std::hex << value;
    }
    EXPECT_EQ(ColorBox::readableName(0xFF000005), QStringLiteral("Window"));
    EXPECT_EQ(ColorBox::readableName(0x000080), QStringLiteral("Maroon"));
}

// Enter confirms the dialog from its fields and Escape cancels it, also once the focus has passed
// over the buttons; the hex boxes take Enter for themselves (see above).
TEST_F(HighlightingDialogTest, EnterConfirmsAndEscapeCancelsFromItsFields)
{
    for (const char *field : {"lbKeys", "colourForeground", "cbBold", "cbHLVarList"}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            bool closed = false;
            QTimer::singleShot(0, &dialog, [&] {
                dialog.activateWindow();
                if (!QTest::qWaitForWindowActive(&dialog)) {
                    ADD_FAILURE() << "the dialog did not become active";
                    dialog.reject();
                    return;
                }
                for (const char *passed : {"btnOk", "btnCancel", field})
                    part(dialog, passed).setFocus(Qt::TabFocusReason);
                if (QApplication::focusWidget() != &part(dialog, field)) {
                    ADD_FAILURE() << field << " did not take the focus";
                    dialog.reject();
                    return;
                }
                QTest::keyClick(QApplication::focusWidget(), key);
                closed = !dialog.isVisible();
                if (!closed)
                    dialog.reject(); // the test goes on
            });
            const bool accepted = dialog.execute(main, background, activeLine);
            EXPECT_TRUE(closed) << field << " key " << key;
            EXPECT_EQ(accepted, key != Qt::Key_Escape) << field << " key " << key;
        }
    }
}

} // namespace
