/*
 * Tests the settings commands of a real MainWindow whose settings live in a temporary folder. Each
 * test writes whatever ini files it needs, calls make() to build the window and attach
 * SettingsDialogs to its settings target, then triggers "ToolsOptions1" or "ViewHighlighting1". It
 * drives the modal dialog's widgets from a zero-delay timer and afterwards checks the editor, the
 * list views and the files on disk. ScriptedPrompts records each message shown, so a test can
 * check that nothing was reported or that exactly one error was. Because start-up reads the files,
 * anything written after make() is seen only by a later make().
 */
#include "base/IniFile.h"
#include "commands/CommandEditor.h"
#include "commands/CommandsView.h"
#include "dialogs/EditorOptionsDialog.h"
#include "dialogs/HighlightingDialog.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "language/TokenKindTable.h"
#include "main/CommandInserter.h"
#include "main/MainWindow.h"
#include "main/RecentFileList.h"
#include "main/ScanResultPanes.h"
#include "main/SettingsDialogs.h"
#include "main/SettingsStore.h"
#include "main/SettingsTarget.h"
#include "support/ChangedSettings.h"
#include "support/Parts.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "widgets/ColorBox.h"
#include "widgets/SystemColors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file yields no section names
// rather than failing the test here.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The real window with the settings commands over a temporary settings folder.
class SettingsDialogsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    // Members are built in declaration order, so dir already exists when the paths are derived
    // from its folder.
    SettingsPaths paths = SettingsPaths::inFolder(dir.path());
    RecentFileList recentFiles;
    // Needs paths and recentFiles, both declared above it; dialogs below in turn needs prompts and
    // store.
    IniSettingsStore store {paths, recentFiles};
    SettingsDialogs dialogs {prompts, store};
    // Null until make(), so every test calls make() before touching the window; tests reset it to
    // rebuild from the files.
    std::unique_ptr<MainWindow> window;

    // Builds the window from the fixture's prompts, paths, store and recent list, and then
    // attaches the dialogs to that window's settings target.
    void make()
    {
        MainWindowSetup setup;
        setup.prompts = &prompts;
        setup.paths = paths;
        setup.settings = &store;
        setup.recentFiles = &recentFiles;
        window = std::make_unique<MainWindow>(setup);
        dialogs.attach(window->settingsTarget());
    }
    // Triggers a window command whose dialog is modal; act runs while it is shown.
    void runCommand(const char *action, QDialog &dialog, const std::function<void()> &act)
    {
        // A zero-delay timer fires only once an event loop runs, which here is the modal dialog's
        // own loop started by trigger(). The test code therefore acts on a visible dialog. If act
        // leaves the dialog open, reject() ends its loop so trigger() returns instead of blocking
        // the test. act is copied into the callback, so the callback keeps its own copy even if it
        // runs after runCommand returns. The dialog is the context object, so the callback is
        // dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog, act] {
            act();
            if (dialog.isVisible())
                dialog.reject();
        });
        // With a modal dialog this call returns only after the dialog has closed, so every check
        // after runCommand sees the result of the confirm or the cancel.
        window->action(QLatin1String(action))->trigger();
    }
};

// OK applies each edited field to the editor, to the seInfo editor and to the command inserter. It
// then writes exactly the option keys the store lists, and reading them back gives the same
// values. The non-numeric completion width "abc" leaves the width at 200, as the later checks
// expect.
TEST_F(SettingsDialogsTest, ConfirmedOptionsChangeTheEditorAndAreWrittenWhole)
{
    make();
    ScriptEditor *editor = window->editor();
    auto &dialog = dialogs.optionsDialog(window->settingsTarget());
    // Replaces the font dialog: clicking btnFont returns the initial font at 14 points without
    // showing anything.
    dialog.setFontChooser([](const QFont &initial, bool, QWidget *) {
        QFont f = initial;
        f.setPointSize(14);
        return std::optional<QFont>(f);
    });
    // The gutter must be visible beforehand; otherwise a width of 0 afterwards would not show that
    // unticking cbGutterVisible took effect.
    const long marginBefore = editor->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL);
    ASSERT_GT(marginBefore, 0);
    runCommand("ToolsOptions1", dialog, [&] {
        part<QLineEdit>(dialog, "eTabWidth").setText(QStringLiteral("5"));
        part<QLineEdit>(dialog, "eRightEdge").setText(QStringLiteral("100"));
        part<QCheckBox>(dialog, "cbGutterVisible").setChecked(false);
        part<QPushButton>(dialog, "btnFont").click();
        part<QLineEdit>(dialog, "edtCompletionWidth").setText(QStringLiteral("abc"));
        part<QCheckBox>(dialog, "cbCompleteInLowercase").setChecked(true);
        part<QPushButton>(dialog, "btnOk").click();
    });
    // What the editor shows.
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH), 5);
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETEDGECOLUMN), 100);
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL), 0);
    // Style 32 is Scintilla's default style, which holds the chosen font size.
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 32UL), 14);
    auto &info = part<ScriptEditor>(*window, "seInfo");
    EXPECT_EQ(info.options().font.size, 14);
    EXPECT_TRUE(window->commandInserter().completeInLowercase());
    EXPECT_EQ(window->commandInserter().completion().width, 200);

    // Every editor and completion key of the store's lists, as the editor and the completion
    // hold them.
    const IniFile ini(paths.editorIni());
    // Compares the whole key list of each section, so both missing keys and extra keys fail the
    // test.
    for (const auto &[section, keys] : editorOptionSections())
        EXPECT_EQ(ini.readSection(section), keys) << section.toStdString();
    // Round trip: parsing the written file must reproduce the editor and completion values
    // exactly.
    WindowSettings back;
    IniSettingsStore::readSettings(ini.read(), back);
    EXPECT_EQ(back.editor, editor->options());
    EXPECT_EQ(back.completion, window->commandInserter().completion());
    EXPECT_EQ(ini.readString(u"Options", u"TabWidth", {}), QStringLiteral("5"));
    EXPECT_EQ(ini.readString(u"Gutter", u"Visible", {}), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(u"CompletionProposalOptions", u"DefaultWidth", {}),
              QStringLiteral("200"));
    // Keystrokes are stored as a hex string; they must parse as Loaded and match the editor's
    // list.
    KeyStrokeList keys;
    EXPECT_EQ(readKeyStrokesHex(ini.readString(u"Options", u"Keystrokes", {}), keys),
              KeyStrokesRead::Loaded);
    EXPECT_EQ(keys, editor->options().keyStrokes);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// Cancel leaves the editor options as they were, and the settings file is not even created.
TEST_F(SettingsDialogsTest, CancelledOptionsChangeNothing)
{
    make();
    const EditorOptions before = window->editor()->options();
    auto &dialog = dialogs.optionsDialog(window->settingsTarget());
    runCommand("ToolsOptions1", dialog, [&] {
        part<QLineEdit>(dialog, "eTabWidth").setText(QStringLiteral("5"));
        part<QPushButton>(dialog, "btnCancel").click();
    });
    EXPECT_EQ(window->editor()->options(), before);
    EXPECT_FALSE(QFile::exists(paths.editorIni()));
}

// A colour changed in the dialog reaches the attributes, the editor background and the colours
// file. A section the program does not know survives the rewrite. Red is expected as 0x0000FF, so
// stored colours keep red in the low byte. Silver is 0xC0C0C0, which is 12632256 in decimal.
TEST_F(SettingsDialogsTest, HighlightingOkWritesTheColoursFileAndTheBackground)
{
    // An unrelated section stays.
    IniFile(paths.customHL()).writeString(u"Mine", u"Key", u"kept");
    make();
    auto &dialog = dialogs.highlightingDialog(window->settingsTarget());
    runCommand("ViewHighlighting1", dialog, [&] {
        EXPECT_TRUE(dialog.selectEntry("Whitespace"));
        auto &box = part<ColorBox>(dialog, "colourBackground");
        const int silver = box.findText(QStringLiteral("Silver"));
        box.setCurrentIndex(silver);
        // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
        // test emits it to act as a user pick.
        emit box.activated(silver);
        EXPECT_TRUE(dialog.selectEntry("Comments"));
        auto &fg = part<ColorBox>(dialog, "colourForeground");
        const int red = fg.findText(QStringLiteral("Red"));
        fg.setCurrentIndex(red);
        emit fg.activated(red);
        part<QPushButton>(dialog, "btnOk").click();
    });
    EXPECT_EQ(window->attributes().attribute(HighlighterAttributes::CommentAttri).foreground,
              0x0000FFu);
    EXPECT_EQ(window->settingsTarget().editorColors().background, 0xC0C0C0u);
    const IniFile custom(paths.customHL());
    EXPECT_EQ(custom.readString(u"Mine", u"Key", {}), QStringLiteral("kept"));
    EXPECT_EQ(custom.readInteger(u"Comment", u"Foreground", 0), 0x0000FF);
    EXPECT_EQ(custom.readString(u"Whitespace", u"Background", {}), QStringLiteral("12632256"));
    EXPECT_EQ(custom.readString(u"ActiveLine", u"Background", {}), QStringLiteral("536870911"));
    // Mine, the attributes' sections, then the two colours of the editor.
    const QStringList sections = [&] {
        QStringList names;
        for (const QByteArray &line : readFile(paths.customHL()).split('\n')) {
            if (line.startsWith('['))
                names << QString::fromLatin1(line.trimmed());
        }
        return names;
    }();
    // One header for Mine, one for each token attribute, and the two editor colours last.
    EXPECT_EQ(sections.size(), 1 + TokenAttributeCount + 2);
    EXPECT_EQ(sections.mid(1 + TokenAttributeCount),
              (QStringList {"[Whitespace]", "[ActiveLine]"}));
    const IniFile editorIni(paths.editorIni());
    EXPECT_EQ(editorIni.readString(u"Options", u"Color", {}), QStringLiteral("12632256"));
    // HLVarList is written as "1" although the test never touched the switch, so the stored
    // switches are written on OK.
    EXPECT_EQ(editorIni.readString(u"Highlighting", u"HLVarList", {}), QStringLiteral("1"));
}

// Cancel discards the colour choices and creates no colours file, but the list switch is still
// written to Editor.ini, with no Color key.
TEST_F(SettingsDialogsTest, HighlightingCancelKeepsColoursButWritesTheSwitches)
{
    make();
    const EditorColors before = window->settingsTarget().editorColors();
    auto &dialog = dialogs.highlightingDialog(window->settingsTarget());
    runCommand("ViewHighlighting1", dialog, [&] {
        EXPECT_TRUE(dialog.selectEntry("Whitespace"));
        auto &box = part<ColorBox>(dialog, "colourBackground");
        const int silver = box.findText(QStringLiteral("Silver"));
        emit box.activated(silver);
        part<QCheckBox>(dialog, "cbHLVarList").setChecked(false);
        part<QPushButton>(dialog, "btnCancel").click();
    });
    EXPECT_EQ(window->settingsTarget().editorColors(), before);
    EXPECT_FALSE(QFile::exists(paths.customHL()));
    const IniFile editorIni(paths.editorIni());
    EXPECT_EQ(editorIni.readString(u"Highlighting", u"HLVarList", {}), QStringLiteral("0"));
    EXPECT_FALSE(editorIni.valueExists(u"Options", u"Color"));
}

// A folder named Editor.ini makes every write to that path fail. Each dialog close then reports a
// single "Unable to write to" error and still closes the dialog. The highlighting cancel fails
// too, because cancel also writes the switches.
TEST_F(SettingsDialogsTest, UnwritableSettingsAreReportedAndTheDialogCloses)
{
    make();
    // A folder where the settings file should be: no write can succeed.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Editor.ini")));
    auto &dialog = dialogs.highlightingDialog(window->settingsTarget());
    runCommand("ViewHighlighting1", dialog,
               [&] { part<QPushButton>(dialog, "btnCancel").click(); });
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.first().startsWith(QStringLiteral("error: Unable to write to")));

    prompts.asked.clear();
    auto &options = dialogs.optionsDialog(window->settingsTarget());
    runCommand("ToolsOptions1", options, [&] {
        part<QLineEdit>(options, "eTabWidth").setText(QStringLiteral("4"));
        part<QPushButton>(options, "btnOk").click();
    });
    EXPECT_FALSE(options.isVisible());
    // The options reach the editor even though saving them failed.
    EXPECT_EQ(window->editor()->options().tabWidth, 4); // applied all the same
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.first().startsWith(QStringLiteral("error: Unable to write to")));
}

// The switches come from Editor.ini at start. The [Whitespace] background, red in the low byte,
// paints the commands list only, because the variables switch is off.
TEST_F(SettingsDialogsTest, ListSwitchesAreReadAtStartUp)
{
    IniFile(paths.editorIni()).writeString(u"Highlighting", u"HLCmdList", u"1");
    IniFile(paths.editorIni()).writeString(u"Highlighting", u"HLVarList", u"0");
    IniFile(paths.customHL()).writeInteger(u"Whitespace", u"Background", 0x0000FF);
    make();
    const HighlightingDialog &dialog = dialogs.highlightingDialog(window->settingsTarget());
    EXPECT_TRUE(dialog.highlightCommandList());
    EXPECT_FALSE(dialog.highlightVariablesList());
    EXPECT_EQ(part<QWidget>(*window, "vstCommands").palette().color(QPalette::Base),
              QColor(Qt::red));
    EXPECT_NE(part<QWidget>(*window, "vstVariables").palette().color(QPalette::Base),
              QColor(Qt::red));
}

// Each settings file is opened once, at start-up, however many parts of the program read it;
// the close and a confirmed dialog write it without reading it again (each write makes a new
// file and renames it over the old one).
TEST_F(SettingsDialogsTest, EachSettingsFileIsReadOnce)
{
    IniFile(paths.editorIni()).writeString(u"Highlighting", u"HLCmdList", u"1");
    IniFile(paths.editorIni()).writeString(u"CodeSnippets", u"Sorted", u"1");
    IniFile(paths.customHL()).writeInteger(u"Whitespace", u"Background", 0x0000FF);
    // Non-blocking, so read() returns -1 once the queue is empty and the drain loop below stops
    // instead of waiting.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes are watched too: the system merges an event with an equal one just before it.
    ASSERT_GE(
        inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN | IN_CLOSE), 0);
    // Drains every queued event and returns one name per open of a file in the folder. Reading
    // consumes the events, so each call sees only the opens since the previous call.
    const auto opened = [watch] {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = ::read(watch, buffer, sizeof buffer);
            if (size <= 0)
                return names;
            // Events vary in length, a header plus len bytes of name, so the offset advances by
            // both to reach the next event.
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Only events for files inside the watched folder carry a name; events about the
                // folder itself have len 0.
                if (event->len > 0 && (event->mask & IN_OPEN))
                    names << QString::fromLocal8Bit(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    };

    make();
    window->finishStartUp();
    QStringList start = opened();
    EXPECT_EQ(start.count(u"Editor.ini"_s), 1) << start.join(u' ').toStdString();
    EXPECT_EQ(start.count(u"CustomHL.ini"_s), 1) << start.join(u' ').toStdString();

    dialogs.highlightingDialog(window->settingsTarget());
    runCommand("ViewHighlighting1", dialogs.highlightingDialog(window->settingsTarget()),
               [this] { dialogs.highlightingDialog(window->settingsTarget()).accept(); });
    EXPECT_TRUE(window->close());
    // Taken before the read-back checks below, so the test's own IniFile reads are not counted.
    const QStringList later = opened();
    EXPECT_EQ(later.count(u"Editor.ini"_s), 0) << later.join(u' ').toStdString();
    EXPECT_EQ(later.count(u"CustomHL.ini"_s), 0) << later.join(u' ').toStdString();
    // What was written is the file on disk.
    EXPECT_EQ(IniFile(paths.editorIni()).readString(u"Highlighting", u"HLCmdList", {}), u"1"_s);
    EXPECT_EQ(IniFile(paths.editorIni()).readString(u"CodeSnippets", u"Sorted", {}), u"1"_s);
    // The close adds a [Layout] section that the file did not have before.
    EXPECT_TRUE(IniFile(paths.editorIni()).sectionExists(u"Layout"));
    EXPECT_TRUE(IniFile(paths.customHL()).sectionExists(u"Comment"));
    ::close(watch);
}

// The switches act on the lists' painters as they change, before the dialog is confirmed and
// also when it is then cancelled; at start-up the painters follow the stored switches.
TEST_F(SettingsDialogsTest, ListPaintersFollowTheSwitchesLive)
{
    // Returns the colouring of the commands list and of the variables list, and also checks that
    // the command editor's tree agrees with the commands pane.
    const auto coloured = [this] {
        const auto *pane
            = dynamic_cast<CommandNameDelegate *>(window->commandsView()->itemDelegate());
        const bool editorTree = window->toolWindow<CommandEditor>()->nameDelegate().coloured();
        const bool variables = window->findChild<VariablesView *>()->delegate().isColoured();
        EXPECT_EQ(pane->coloured(), editorTree) << "the pane and the command editor agree";
        return std::pair(pane->coloured(), variables);
    };
    make();
    // With no files, commands start uncoloured and variables coloured.
    EXPECT_EQ(coloured(), std::pair(false, true)); // the switches' own states

    auto &dialog = dialogs.highlightingDialog(window->settingsTarget());
    std::pair<bool, bool> whileOpen;
    runCommand("ViewHighlighting1", dialog, [&] {
        part<QCheckBox>(dialog, "cbHLCmdList").click();
        part<QCheckBox>(dialog, "cbHLVarList").click();
        whileOpen = coloured();
        part<QPushButton>(dialog, "btnCancel").click();
    });
    // Taken while the dialog was still open, so the painters changed before any OK.
    EXPECT_EQ(whileOpen, std::pair(true, false));
    // The cancel does not undo the live change to the painters.
    EXPECT_EQ(coloured(), std::pair(true, false));

    // The next start reads what the close wrote; as the program starts, the command editor
    // comes after the first paint, and its tree follows the switch from then on.
    window.reset();
    IniSettingsStore restartedStore {paths, recentFiles};
    SettingsDialogs restarted {prompts, restartedStore};
    MainWindowSetup setup;
    setup.prompts = &prompts;
    setup.paths = paths;
    setup.settings = &store;
    // Deferring start-up leaves the command editor uncreated. The checks that follow show the
    // commands pane already follows the stored switch, and that the editor picks it up in
    // finishStartUp().
    setup.deferStartUp = true;
    window = std::make_unique<MainWindow>(setup);
    restarted.attach(window->settingsTarget());
    EXPECT_FALSE(window->toolWindow<CommandEditor>());
    EXPECT_TRUE(
        dynamic_cast<CommandNameDelegate *>(window->commandsView()->itemDelegate())->coloured());
    window->finishStartUp();
    EXPECT_EQ(coloured(), std::pair(true, false));
}

// When the lists take a background: at start-up only from the colours file's [Whitespace] and
// only for a switch that is on; at OK the editor's background for a switch that is on and the
// window colour for one that is off (also after a scheme was loaded, which has no background).
TEST_F(SettingsDialogsTest, ListBackgroundsAtStartAndAtOk)
{
    // What the lists show when they take no background: the application palette's base colour.
    const QColor window0 = QApplication::palette().color(QPalette::Base);
    const auto bases = [this] {
        return std::pair(window->commandsView()->palette().color(QPalette::Base),
                         window->findChild<VariablesView *>()->palette().color(QPalette::Base));
    };
    struct Case
    {
        const char *what;
        // A null switch means that key is not written at all.
        const char *cmdList, *varList; // stored switches, null for none
        std::optional<qint32> whitespace, optionsColor;
        std::pair<QColor, QColor> atStart;
    };
    const QColor red(Qt::red), blue(Qt::blue);
    // In the first case Options Color is set, yet the lists stay at the window colour, because at
    // start only [Whitespace] gives them a background. Color::None also leaves the window colour.
    // Color::Window resolves through colorFromValue.
    const Case cases[] = {
        {"no colours file", nullptr, nullptr, std::nullopt, 0xFF0000, {window0, window0}},
        {"both on", "1", "1", 0x0000FF, std::nullopt, {red, red}},
        {"commands only", "1", "0", 0x0000FF, std::nullopt, {red, window0}},
        {"a background of no colour",
         "1",
         "1",
         qint32(Color::None),
         std::nullopt,
         {window0, window0}},
        {"the window's system colour",
         "1",
         "1",
         qint32(Color::Window),
         std::nullopt,
         {colorFromValue(Color::Window).value(), colorFromValue(Color::Window).value()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from only the files it writes, and the window is rebuilt so that
        // start-up reads them.
        QFile::remove(paths.editorIni());
        QFile::remove(paths.customHL());
        if (c.cmdList)
            IniFile(paths.editorIni())
                .writeString(u"Highlighting", u"HLCmdList", QString::fromLatin1(c.cmdList));
        if (c.varList)
            IniFile(paths.editorIni())
                .writeString(u"Highlighting", u"HLVarList", QString::fromLatin1(c.varList));
        if (c.optionsColor)
            IniFile(paths.editorIni()).writeInteger(u"Options", u"Color", *c.optionsColor);
        if (c.whitespace)
            IniFile(paths.customHL()).writeInteger(u"Whitespace", u"Background", *c.whitespace);
        window.reset();
        make();
        EXPECT_EQ(bases(), c.atStart);
    }

    // OK: a scheme loaded into the copy keeps the background; the lists take the editor's
    // (blue, from Editor.ini) for the switch that is on, the window colour for the one turned off.
    QFile::remove(paths.customHL());
    IniFile(paths.editorIni()).writeString(u"Highlighting", u"HLCmdList", u"1");
    IniFile(paths.editorIni()).writeString(u"Highlighting", u"HLVarList", u"1");
    // Stored with red in the low byte, 0xFF0000 is blue, the editor background the commands list
    // should take at OK.
    IniFile(paths.editorIni()).writeInteger(u"Options", u"Color", 0xFF0000);
    const QString scheme = dir.filePath(QStringLiteral("scheme.ini"));
    IniFile(scheme).writeInteger(u"Comment", u"Foreground", 0x00FF00);
    window.reset();
    make();
    // No colours file exists, so at start both lists keep the window colour despite the Color key.
    ASSERT_EQ(bases(), std::pair(window0, window0));
    auto &dialog = dialogs.highlightingDialog(window->settingsTarget());
    // loadScheme asks for a file through the prompts and receives this path. The scheme sets only
    // the comment foreground, so the editor background stays blue.
    prompts.replies.push_back(scheme);
    runCommand("ViewHighlighting1", dialog, [&] {
        dialog.loadScheme();
        part<QCheckBox>(dialog, "cbHLVarList").click();
        part<QPushButton>(dialog, "btnOk").click();
    });
    EXPECT_EQ(window->attributes().attribute(HighlighterAttributes::CommentAttri).foreground,
              0x00FF00u);
    // After OK, the commands list (still on) takes the editor's blue, and the variables list, just
    // switched off, goes back to the window colour.
    EXPECT_EQ(bases(), std::pair(blue, window0));
}

} // namespace
