#include "base/IniFile.h"
#include "base/KeyStrokes.h"
#include "language/HighlighterAttributes.h"
#include "main/RecentFileList.h"
#include "main/SettingsStore.h"

#include "support/ChangedSettings.h"
#include "support/FailingCommits.h"
#include "support/TempFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace quillon;

namespace {

// What a window built without settings hands the store.
WindowSettings freshWindow()
{
    WindowSettings s;
    s.layout.bounds = QRect(0, 0, 1240, 777);
    s.layout.infoPaneHeight = 198;
    s.layout.itemsPaneWidth = 209;
    s.layout.groups = {{{true, 146}, {true, 247}, {true, 262}}};
    s.editor = builtInEditorOptions();
    return s;
}

// Every value away from what a fresh window has, so that a key not written or not read shows.
WindowSettings everythingChanged()
{
    WindowSettings s;
    WindowLayout &l = s.layout;
    l.bounds = QRect(-20, 35, 900, 640);
    l.toolbarBookmarks = l.toolbar = l.statusBar = l.registersStrip = false;
    l.infoPane = l.itemsPane = true;
    l.infoPaneHeight = 150;
    l.itemsPaneWidth = 260;
    l.groups = {{{false, 90}, {true, 200}, {false, 120}}};
    s.view = {false, true, true, true, true};
    EditorOptions &e = s.editor;
    e.options = EditorOption::NoCaret | EditorOption::TabIndent;
    e.bookmarkOptions = {false, false};
    e.color = 0x00102030;
    e.font = {QStringLiteral("DejaVu Sans Mono"), 0, 0xFF, 13, 3};
    e.extraLineSpacing = 2;
    e.gutter = {false,
                false,
                false,
                true,
                true,
                false,
                FontSetting {QStringLiteral("Mono"), 2, 0x80000008, 9, 1},
                0x00C0FFEE};
    e.rightEdge = 100;
    e.rightEdgeColor = Color::System | 16;
    e.wantTabs = false;
    e.insertCaret = CaretType::HalfBlock;
    e.overwriteCaret = CaretType::HorizontalLine;
    e.tabWidth = 4;
    e.keyStrokes = {KeyStroke {38, 4, 75, 4, 1001}, KeyStroke {}};
    CompletionSettings &c = s.completion;
    c = {false,      false,
         true,       9,
         320,        FontSetting {QStringLiteral("Sans"), 0, 0, 11, 2},
         0x0000FF00, ShortCut(ShortCutMod::Alt | 'Q'),
         0};
    return s;
}

// The editor options dialog's confirmation and the close, into one file.
void saveAll(IniSettingsStore &store, const WindowSettings &s)
{
    store.saveEditorOptions(s.editor, s.completion);
    store.saveAtClose(s);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every write of the store, each with whether it writes the colours file (else the settings file).
struct StoreWrite
{
    std::function<void()> write;
    bool coloursFile;
};
std::vector<StoreWrite> everyWrite(IniSettingsStore &store, const HighlighterAttributes &attributes)
{
    return {
        {[&store] { store.saveAtClose(freshWindow()); }, false},
        {[&store] { store.saveEditorOptions(EditorOptions {}, CompletionSettings {}); }, false},
        {[&store] { store.saveSnippetsSorted(false); }, false},
        {[&store] { store.saveHighlightingSwitches({}, Color32(0)); }, false},
        {[&store, &attributes] { store.saveColours(attributes, {}); }, true},
    };
}

class SettingsFolder : public ::testing::Test
{
protected:
    SettingsPaths paths() const { return SettingsPaths::inFolder(dir.path()); }
    void write(const QByteArray &text) const
    {
        QFile file(paths().editorIni());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    WindowSettings load(const WindowSettings &current = freshWindow())
    {
        WindowSettings s = current;
        IniSettingsStore(paths(), recent).loadSettings(s);
        return s;
    }
    IniDocument ini() const { return IniFile(paths().editorIni()).read(); }

    QTemporaryDir dir;
    RecentFileList recent;
};

bool makeEmptyFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// A file and a symbolic link to it, in a folder of their own.
struct LinkedFile
{
    LinkedFile() { made = makeEmptyFile(real) && QFile::link(real, link); }

    QTemporaryDir dir;
    QString real = dir.filePath(QStringLiteral("real.vsc"));
    QString link = dir.filePath(QStringLiteral("link.vsc"));
    bool made = false;
};

} // namespace

// Written from the values, read back into a window that has other values, written again: the
// same values and the same bytes, for the built-in settings and for settings changed throughout.
TEST_F(SettingsFolder, EveryKeyRoundTripsThroughTheFile)
{
    for (const WindowSettings &original : {freshWindow(), everythingChanged()}) {
        QTemporaryDir first, second;
        RecentFileList list;
        list.setPaths({QStringLiteral("/a/b.vsc"), QStringLiteral("/c d/e=f.vsc")});
        IniSettingsStore store(SettingsPaths::inFolder(first.path()), list);
        saveAll(store, original);

        // Read back over values that differ from both sets.
        WindowSettings read = original == freshWindow() ? everythingChanged() : freshWindow();
        read.layout.maximised = false;
        RecentFileList readList;
        IniSettingsStore reader(SettingsPaths::inFolder(first.path()), readList);
        reader.loadRecentFiles();
        reader.loadSettings(read);
        EXPECT_EQ(read, original);
        EXPECT_EQ(readList.paths(), list.paths());

        IniSettingsStore again(SettingsPaths::inFolder(second.path()), readList);
        saveAll(again, read);
        const QByteArray bytes = readFile(SettingsPaths::inFolder(first.path()).editorIni());
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_EQ(readFile(SettingsPaths::inFolder(second.path()).editorIni()), bytes);
    }
}

// Each key of the store's lists alone changed away from a fresh window's value, saved, and read
// back over a fresh window: the changed value comes back, and the file read and saved again is
// the same. A key added to a list is changed here with the others, so one written but not read
// back (or read into nothing) fails.
TEST_F(SettingsFolder, EachKeyOfTheListsRoundTripsOnItsOwn)
{
    const WindowSettings fresh = freshWindow();
    for (int i = 0;; ++i) {
        WindowSettings changed = fresh;
        const SettingsChange change = changeSettings(changed, i);
        if (!change)
            break;
        SCOPED_TRACE(change.key.toStdString());
        ASSERT_NE(changed, fresh);
        QTemporaryDir first, second;
        IniSettingsStore store(SettingsPaths::inFolder(first.path()), recent);
        saveAll(store, changed);

        WindowSettings read = fresh;
        IniSettingsStore reader(SettingsPaths::inFolder(first.path()), recent);
        reader.loadSettings(read);
        EXPECT_EQ(read, changed);

        IniSettingsStore again(SettingsPaths::inFolder(second.path()), recent);
        saveAll(again, read);
        EXPECT_EQ(readFile(SettingsPaths::inFolder(second.path()).editorIni()),
                  readFile(SettingsPaths::inFolder(first.path()).editorIni()));
    }
}

// The built-in settings as they stand in the file: each key once, by its exact name.
TEST_F(SettingsFolder, TheBuiltInSettingsAreWrittenAsTheseTexts)
{
    IniSettingsStore store(paths(), recent);
    store.saveEditorOptions(freshWindow().editor, CompletionSettings {});
    struct Key
    {
        const char *section, *key, *text;
    };
    const Key keys[] = {
        {"Options", "EditorOptions",
         "[eoAutoIndent,eoDragDropEditing,eoDropFiles,eoEnhanceEndKey,eoGroupUndo,"
         "eoRightMouseMovesCursor,eoScrollPastEol,eoShowScrollHint,eoSmartTabDelete,"
         "eoTabsToSpaces]"},
        {"Bookmarks", "Keys", "1"},
        {"Bookmarks", "Visible", "1"},
        {"Options", "Color", "-16777211"},
        {"Options", "Font", "Courier New,1,-16777208,10,0"},
        {"Options", "ExtraLineSpacing", "0"},
        {"Gutter", "Visible", "1"},
        {"Gutter", "Autosize", "1"},
        {"Gutter", "ShowLineNumbers", "1"},
        {"Gutter", "ZeroStart", "0"},
        {"Gutter", "LeadingZeros", "0"},
        {"Gutter", "UseFontStyle", "1"},
        {"Gutter", "Font", "Courier New,1,-16777208,8,0"},
        {"Gutter", "Color", "-16777201"},
        {"Options", "RightEdge", "80"},
        {"Options", "RightEdgeColor", "12632256"},
        {"Options", "WantTabs", "1"},
        {"Options", "InsertCaret", "ctVerticalLine"},
        {"Options", "OverwriteCaret", "ctBlock"},
        {"Options", "TabWidth", "2"},
        {"CompletionProposalOptions", "AutoInvoke", "1"},
        {"CompletionProposalOptions", "CompleteInLowercase", "0"},
        {"CompletionProposalOptions", "LimitToMatchedText", "1"},
        {"CompletionProposalOptions", "NumberOfLines", "6"},
        {"CompletionProposalOptions", "DefaultWidth", "200"},
        {"CompletionProposalOptions", "Font", "MS Sans Serif,1,-16777208,8,0"},
        {"CompletionProposalOptions", "Colour", "clWindow"},
        {"CompletionProposalOptions", "CmdShortCut", "Ctrl+Space"},
        {"CompletionProposalOptions", "LblVarShortCut", "Shift+Ctrl+Space"},
    };
    const IniDocument file = ini();
    for (const Key &k : keys)
        EXPECT_EQ(file.value(QString::fromLatin1(k.section), QString::fromLatin1(k.key)),
                  QString::fromLatin1(k.text))
            << k.section << " " << k.key;
    // The keys above and the bindings: the keys of the store's lists of editor and completion
    // keys, nothing else.
    EXPECT_EQ(file.value(u"Options", u"Keystrokes"), keyStrokesToHex(defaultKeyStrokes()));
    for (const auto &[section, keys] : editorOptionSections()) {
        QStringList written;
        for (const auto &[key, value] : file.sectionValues(section))
            written << key;
        EXPECT_EQ(written, keys) << section.toStdString();
    }
}

// Missing, empty and malformed values: each setting falls back on its own, and the others are
// still read. The window's current values differ from the fixed defaults where there are some.
TEST_F(SettingsFolder, MissingEmptyAndMalformedValues)
{
    using Probe = std::function<QString(const WindowSettings &)>;
    const auto integer = [](auto get) {
        return Probe([get](const WindowSettings &s) { return QString::number(get(s)); });
    };
    const Probe options = [](const WindowSettings &s) {
        return setToString(editorOptionNames(), s.editor.options, true);
    };
    const Probe insertCaret
        = [](const WindowSettings &s) { return caretTypeToText(s.editor.insertCaret); };
    const Probe overwriteCaret
        = [](const WindowSettings &s) { return caretTypeToText(s.editor.overwriteCaret); };
    const Probe font = [](const WindowSettings &s) { return fontToString(s.editor.font); };
    const Probe bindings
        = integer([](const WindowSettings &s) { return s.editor.keyStrokes.size(); });
    const Probe color = integer([](const WindowSettings &s) { return qint32(s.editor.color); });
    const Probe completionColor
        = [](const WindowSettings &s) { return colorToText(s.completion.color); };
    const Probe cmdShortCut
        = integer([](const WindowSettings &s) { return s.completion.commandShortCut; });
    const Probe lblShortCut
        = integer([](const WindowSettings &s) { return s.completion.labelShortCut; });
    const Probe lines = integer([](const WindowSettings &s) { return s.completion.numberOfLines; });
    const Probe width = integer([](const WindowSettings &s) { return s.completion.width; });
    const Probe maximised = integer([](const WindowSettings &s) { return s.layout.maximised; });
    const Probe toolbar = integer([](const WindowSettings &s) { return s.layout.toolbar; });
    const Probe bookmarks
        = integer([](const WindowSettings &s) { return s.layout.toolbarBookmarks; });
    const Probe info = [](const WindowSettings &s) {
        return QStringLiteral("%1 %2").arg(s.layout.infoPane).arg(s.layout.infoPaneHeight);
    };
    const Probe items = [](const WindowSettings &s) {
        return QStringLiteral("%1 %2").arg(s.layout.itemsPane).arg(s.layout.itemsPaneWidth);
    };
    const Probe labels = [](const WindowSettings &s) {
        const WindowLayout::Group &g = s.layout.groups[1];
        return QStringLiteral("%1 %2").arg(g.shown).arg(g.height);
    };
    const Probe tabWidth = integer([](const WindowSettings &s) { return s.editor.tabWidth; });
    const Probe wrap = integer([](const WindowSettings &s) { return s.view.wordWrap; });

    const QString builtIn = options(freshWindow());
    struct Case
    {
        const char *file;
        Probe probe;
        QString expected;
    };
    const Case cases[] = {
        {"[Options]\nOther=1", options, builtIn},
        {"[Options]\nEditorOptions=", options, "[]"},
        {"[Options]\nEditorOptions=[]", options, "[]"},
        {"[Options]\nEditorOptions=[eoAutoIndent,bogus]", options, "[]"},
        {"[Options]\nEditorOptions=eoautoindent, EOTABSTOSPACES", options,
         "[eoAutoIndent,eoTabsToSpaces]"},
        {"[Options]\nColor=", color, "-16777211"},
        {"[Options]\nColor=blue", color, "-16777211"},
        {"[Options]\nColor=$FF", color, "255"},
        {"[Options]\nFont=", font, "Courier New,1,-16777208,10,0"},
        {"[Options]\nFont=Arial,0,0,12", font, "Courier New,1,-16777208,10,0"},
        {"[Options]\nFont=Arial,0,0,x,0", font, "Courier New,1,-16777208,10,0"},
        {"[Options]\nFont=,0,255,12,1", font, "Courier New,0,255,12,1"},
        {"[Options]\nTabWidth=x", tabWidth, "2"},
        {"[Options]\nTabWidth=$10", tabWidth, "16"},
        {"[Options]\nTabWidth=4 ", tabWidth, "4"},
        // The window's caret shapes are Block and VerticalLine: the fixed defaults are the
        // other way round.
        {"[Options]\nOther=1", insertCaret, "ctVerticalLine"},
        {"[Options]\nOther=1", overwriteCaret, "ctBlock"},
        {"[Options]\nInsertCaret=CTBLOCK", insertCaret, "ctBlock"},
        {"[Options]\nInsertCaret=", insertCaret, "ctVerticalLine"},
        {"[Options]\nOverwriteCaret=ctDiamond", overwriteCaret, "ctBlock"},
        {"[Options]\nKeystrokes=00000000", bindings, "0"},
        {"[Options]\nKeystrokes=", bindings, "82"},
        {"[Options]\nKeystrokes=0100000026000000", bindings, "82"},
        {"[Options]\nKeystrokes=01000000260000000000030", bindings, "82"},
        {"[Options]\nKeystrokes=zz000000", bindings, "82"},
        {"[Options]\nKeystrokes=010000002600000000000300", bindings, "1"},
        {"[Options]\nWordwrap=true", wrap, "0"},
        {"[Options]\nWordwrap=2", wrap, "1"},
        {"[Layout]\nWindowState=258", maximised, "1"},
        {"[Layout]\nWindowState=-254", maximised, "1"},
        {"[Layout]\nWindowState=1", maximised, "0"},
        // Toolbar has the fixed default "on", ToolbarBookmarks the window's "off".
        {"[Layout]\nOther=1", toolbar, "1"},
        {"[Layout]\nOther=1", bookmarks, "0"},
        {"[Layout]\nToolbar=", toolbar, "1"},
        {"[Layout]\npcInfoShow=0\npcInfoH=300", info, "0 198"},
        {"[Layout]\npcInfoShow=1\npcInfoH=300", info, "1 300"},
        {"[Layout]\npcInfoH=abc", info, "1 198"},
        {"[Layout]\npnlKeyItemsShow=0\npnlKeyItemsW=400", items, "0 209"},
        {"[Layout]\npnlKeyItemsW=400", items, "1 400"},
        {"[Layout]\ngbLabelsShow=0\ngbLabelsH=50", labels, "0 50"},
        {"[CompletionProposalOptions]\nNumberOfLines=abc", lines, "6"},
        {"[CompletionProposalOptions]\nNumberOfLines=0", lines, "0"},
        {"[CompletionProposalOptions]\nDefaultWidth=x", width, "200"},
        {"[CompletionProposalOptions]\nCmdShortCut=Ctrl+Q", cmdShortCut, "16465"},
        {"[CompletionProposalOptions]\nCmdShortCut=^q", cmdShortCut, "16465"},
        {"[CompletionProposalOptions]\nCmdShortCut=", cmdShortCut, "0"},
        {"[CompletionProposalOptions]\nCmdShortCut=Ctrl+", cmdShortCut, "0"},
        {"[CompletionProposalOptions]\nColour=", completionColor, "clWindow"},
        {"[CompletionProposalOptions]\nColour=CLRED", completionColor, "clRed"},
        {"[CompletionProposalOptions]\nColour=$00123456", completionColor, "$00123456"},
        {"[CompletionProposalOptions]\nColour=reddish", completionColor, "clWindow"},
        // A bad font and colour before it do not keep the last key from being read.
        {"[CompletionProposalOptions]\nFont=x\nColour=?\nLblVarShortCut=Ctrl+L", lblShortCut,
         "16460"},
    };
    WindowSettings current = freshWindow();
    current.editor.insertCaret = CaretType::Block;
    current.editor.overwriteCaret = CaretType::VerticalLine;
    current.layout.toolbar = false;
    current.layout.toolbarBookmarks = false;
    for (const Case &c : cases) {
        write(QByteArray(c.file).replace("\n", "\r\n"));
        EXPECT_EQ(c.probe(load(current)), c.expected) << c.file;
    }
}

// Without a file every setting keeps the window's value; only the fixed defaults apply.
TEST_F(SettingsFolder, NoFileKeepsTheWindowAsItIs)
{
    EXPECT_EQ(load(), freshWindow());
    EXPECT_FALSE(QFile::exists(paths().editorIni()));
}

// The close writes the view switches and the layout by the window's state.
TEST_F(SettingsFolder, TheCloseWritesTheLayoutByTheWindowsState)
{
    enum State { Normal, Maximised, Minimised };
    struct Case
    {
        State state;
        QStringList keys; // of [Layout], in file order
    };
    const QStringList common {"ToolbarBookmarks", "Toolbar",         "StatusBar",
                              "pcInfoShow",       "pcInfoH",         "pnlKeyItemsShow",
                              "pnlKeyItemsW",     "pnlRegFlagsShow", "gbCodeSnippetsShow",
                              "gbLabelsShow",     "gbCommandsShow"};
    const QStringList heights {"gbCodeSnippetsH", "gbLabelsH", "gbCommandsH"};
    const QStringList bounds {"Left", "Top", "Width", "Height", "WindowState"};
    const Case cases[] = {
        {Normal, common + heights + bounds},
        {Maximised, common + heights + QStringList {"WindowState"}},
        {Minimised, common + bounds},
    };
    for (const Case &c : cases) {
        QFile::remove(paths().editorIni());
        WindowSettings s = everythingChanged();
        s.layout.maximised = c.state == Maximised;
        s.layout.minimised = c.state == Minimised;
        IniSettingsStore(paths(), recent).saveAtClose(s);
        const IniDocument file = ini();
        QStringList keys;
        for (const auto &[key, value] : file.sectionValues(u"Layout"))
            keys << key;
        EXPECT_EQ(keys, c.keys) << c.state;
        EXPECT_EQ(file.value(u"Layout", u"WindowState"),
                  QString::number(c.state == Maximised ? 2 : 0));
        if (c.state != Maximised) {
            EXPECT_EQ(file.value(u"Layout", u"Left"), QStringLiteral("-20"));
        }
        // The first file holds the view switches and the layout, but no editor keys.
        QStringList options;
        for (const auto &[key, value] : file.sectionValues(u"Options"))
            options << key;
        EXPECT_EQ(options,
                  QStringList({"AutoSelect", "Wordwrap", "SortLabels", "SortVariables",
                               "OnlyDeclaredVariables"}));
        EXPECT_FALSE(file.hasSection(u"Gutter") || file.hasSection(u"Bookmarks")
                     || file.hasSection(u"CompletionProposalOptions"));
    }
}

// The close's file to the byte, from nothing and over a file of the user's: the sections in the
// order they are first written, each key's text, the keys already in the file kept in their
// place. A maximised window's kept bounds stand first, before the recent files.
TEST_F(SettingsFolder, TheCloseWritesTheseBytes)
{
    enum State { Normal, Maximised, MaximisedWithKeptBounds, Minimised };
    const QByteArray mru = "[MRU]\r\n0=/a.vsc\r\n";
    const QByteArray options = "[Options]\r\nAutoSelect=0\r\nWordwrap=1\r\nSortLabels=1\r\n"
                               "SortVariables=1\r\nOnlyDeclaredVariables=1\r\n";
    const QByteArray switches = "ToolbarBookmarks=0\r\nToolbar=0\r\nStatusBar=0\r\n"
                                "pcInfoShow=1\r\npcInfoH=150\r\npnlKeyItemsShow=1\r\n"
                                "pnlKeyItemsW=260\r\npnlRegFlagsShow=0\r\n"
                                "gbCodeSnippetsShow=0\r\ngbLabelsShow=1\r\ngbCommandsShow=0\r\n";
    const QByteArray heights = "gbCodeSnippetsH=90\r\ngbLabelsH=200\r\ngbCommandsH=120\r\n";
    const QByteArray bounds = "Left=-20\r\nTop=35\r\nWidth=900\r\nHeight=640\r\n";
    struct Case
    {
        State state;
        QByteArray before, after;
    };
    const Case cases[] = {
        {Normal,
         {},
         mru + options + "[Layout]\r\n" + switches + heights + bounds + "WindowState=0\r\n"},
        {Maximised, {}, mru + options + "[Layout]\r\n" + switches + heights + "WindowState=2\r\n"},
        {MaximisedWithKeptBounds,
         {},
         "[Layout]\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\n" + switches + heights
             + "WindowState=2\r\n" + mru + options},
        {Minimised, {}, mru + options + "[Layout]\r\n" + switches + bounds + "WindowState=0\r\n"},
        // The user's order and the keys the program does not know stay.
        {Normal, "[Layout]\r\nWindowState=1\r\nOwn=x\r\npcInfoH=7\r\n[Options]\r\nWordwrap=0\r\n",
         "[Layout]\r\nWindowState=0\r\nOwn=x\r\npcInfoH=150\r\nToolbarBookmarks=0\r\n"
         "Toolbar=0\r\nStatusBar=0\r\npcInfoShow=1\r\npnlKeyItemsShow=1\r\npnlKeyItemsW=260\r\n"
         "pnlRegFlagsShow=0\r\ngbCodeSnippetsShow=0\r\ngbLabelsShow=1\r\ngbCommandsShow=0\r\n"
             + heights + bounds + "[Options]\r\nWordwrap=1\r\nAutoSelect=0\r\nSortLabels=1\r\n"
             + "SortVariables=1\r\nOnlyDeclaredVariables=1\r\n" + mru},
    };
    for (const Case &c : cases) {
        QFile::remove(paths().editorIni());
        if (!c.before.isEmpty())
            write(c.before);
        RecentFileList list;
        list.setPaths({QStringLiteral("/a.vsc")});
        IniSettingsStore store(paths(), list);
        if (c.state == MaximisedWithKeptBounds)
            store.saveMaximisedBounds(QRect(1, 2, 3, 4));
        WindowSettings s = everythingChanged();
        s.layout.maximised = c.state == Maximised || c.state == MaximisedWithKeptBounds;
        s.layout.minimised = c.state == Minimised;
        store.saveAtClose(s);
        EXPECT_EQ(QString::fromLatin1(readFile(paths().editorIni())), QString::fromLatin1(c.after))
            << c.state << " " << c.before.data();
    }
}

// A hidden pane leaves its size in the file as it was; the items pane's switch follows the View
// entry, and its width is written only while the pane is on screen.
TEST_F(SettingsFolder, HiddenPanesKeepTheirStoredSize)
{
    write("[Layout]\r\npcInfoH=300\r\npnlKeyItemsW=280\r\n");
    struct Case
    {
        bool infoPane, itemsPane, itemsPaneShown;
        const char *infoShow, *infoHeight, *itemsShow, *itemsWidth;
    };
    const Case cases[] = {
        {false, false, false, "0", "300", "0", "280"},
        // No document open: the pane is gone, its entry still checked.
        {true, true, false, "1", "150", "1", "280"},
        {true, true, true, "1", "150", "1", "260"},
    };
    for (const Case &c : cases) {
        WindowSettings s = everythingChanged();
        s.layout.infoPane = c.infoPane;
        s.layout.itemsPane = c.itemsPane;
        s.layout.itemsPaneShown = c.itemsPaneShown;
        IniSettingsStore(paths(), recent).saveAtClose(s);
        const IniDocument file = ini();
        EXPECT_EQ(file.value(u"Layout", u"pcInfoShow"), QLatin1String(c.infoShow));
        EXPECT_EQ(file.value(u"Layout", u"pcInfoH"), QLatin1String(c.infoHeight));
        EXPECT_EQ(file.value(u"Layout", u"pnlKeyItemsShow"), QLatin1String(c.itemsShow));
        EXPECT_EQ(file.value(u"Layout", u"pnlKeyItemsW"), QLatin1String(c.itemsWidth));
    }
}

// A write the system refuses names the file and leaves it as it was.
TEST_F(SettingsFolder, ARefusedWriteNamesTheFileAndChangesNothing)
{
    // A file where the settings folder should be: nothing can be created in it.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    IniSettingsStore store(SettingsPaths::inFolder(notAFolder), recent);
    const QString editorIni
        = QStringLiteral("Unable to write to ") + notAFolder + QStringLiteral("/Editor.ini");
    const QString customHL
        = QStringLiteral("Unable to write to ") + notAFolder + QStringLiteral("/CustomHL.ini");
    // The bounds of a maximised window are kept until the close writes them.
    EXPECT_NO_THROW(store.saveMaximisedBounds(QRect(1, 2, 3, 4)));
    HighlighterAttributes attributes;
    for (const auto &[write, coloursFile] : everyWrite(store, attributes)) {
        try {
            write();
            ADD_FAILURE() << "the write did not fail";
        } catch (const IniWriteError &e) {
            EXPECT_EQ(e.message(), coloursFile ? customHL : editorIni);
        }
    }
    EXPECT_TRUE(QFileInfo(notAFolder).isFile());
}

// A write whose commit fails after every byte was written (the sync to the disk, the rename into
// place) is reported as a refused one, by every write of the store.
TEST_F(SettingsFolder, AWriteWhoseCommitFailsIsReported)
{
    HighlighterAttributes attributes;
    const QString editorIni = QStringLiteral("Unable to write to ") + paths().editorIni();
    const QString customHL = QStringLiteral("Unable to write to ") + paths().customHL();
    for (const auto step : {FailingCommits::Step::Sync, FailingCommits::Step::Rename}) {
        IniSettingsStore store(paths(), recent);
        for (const auto &[write, coloursFile] : everyWrite(store, attributes)) {
            const QString message = coloursFile ? customHL : editorIni;
            SCOPED_TRACE(message.toStdString());
            for (const QString &file : {paths().editorIni(), paths().customHL()})
                QDir(file).removeRecursively(); // what a failed rename left
            const FailingCommits failing(step);
            try {
                write();
                ADD_FAILURE() << "the write did not fail";
            } catch (const IniWriteError &e) {
                EXPECT_EQ(e.message(), message);
            }
        }
    }
}

// Keys that another program wrote into the file after the store read it stay at the store's
// next write, whether that program replaced the file or wrote it in place (here with the same
// size, told apart only by its time).
TEST_F(SettingsFolder, KeysAnotherProgramWroteSinceTheReadAreKept)
{
    enum class Change { Replaced, InPlaceSameSize };
    for (const Change change : {Change::Replaced, Change::InPlaceSameSize}) {
        SCOPED_TRACE(int(change));
        write("[Tool]\r\nTheirs=1\r\n[Options]\r\nTabWidth=4\r\n");
        IniSettingsStore store(paths(), recent);
        WindowSettings s = freshWindow();
        store.loadSettings(s);
        EXPECT_EQ(s.editor.tabWidth, 4);
        const QDateTime read = QFileInfo(paths().editorIni()).lastModified();

        if (change == Change::Replaced) {
            const QString theirs = dir.filePath(QStringLiteral("theirs.tmp"));
            QFile file(theirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Tool]\r\nTheirs=2\r\nAdded=yes\r\n[Options]\r\nTabWidth=4\r\n");
            file.close();
            ASSERT_TRUE(QFile::remove(paths().editorIni()));
            ASSERT_TRUE(QFile::rename(theirs, paths().editorIni()));
        } else {
            QFile file(paths().editorIni());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(15));
            file.write("2"); // Theirs=2
            ASSERT_TRUE(file.setFileTime(read.addSecs(2), QFileDevice::FileModificationTime));
        }
        store.saveAtClose(freshWindow());
        store.saveEditorOptions(s.editor, s.completion);

        const IniDocument now = ini();
        EXPECT_EQ(now.value(u"Tool", u"Theirs"), QStringLiteral("2"));
        if (change == Change::Replaced) {
            EXPECT_EQ(now.value(u"Tool", u"Added"), QStringLiteral("yes"));
        }
        EXPECT_TRUE(now.value(u"Layout", u"WindowState").has_value()); // the store's own keys
        QFile::remove(paths().editorIni());
    }
}

// A settings file that is there but cannot be read (here: larger than any settings file) gives
// the window no settings, and the store never puts what it holds in its place, also when the
// file became unreadable after the store read it.
TEST_F(SettingsFolder, AnUnreadableFileIsNeverReplaced)
{
    const auto makeTooLarge = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Options]\r\nTabWidth=4\r\n");
        ASSERT_TRUE(file.resize(qint64(MaxIniFileSize) + 1)); // sparse
    };
    HighlighterAttributes attributes;
    for (const bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst);
        if (readFirst)
            write("[Options]\r\nTabWidth=4\r\n");
        else
            makeTooLarge(paths().editorIni());
        makeTooLarge(paths().customHL());
        IniSettingsStore store(paths(), recent);
        WindowSettings s = freshWindow();
        store.loadSettings(s);
        EXPECT_EQ(s.editor.tabWidth, readFirst ? 4 : freshWindow().editor.tabWidth);
        if (readFirst)
            makeTooLarge(paths().editorIni());
        EditorColors colors;
        store.loadHighlighting(attributes, colors);

        for (const StoreWrite &write : everyWrite(store, attributes))
            EXPECT_THROW(write.write(), IniWriteError);
        for (const QString &file : {paths().editorIni(), paths().customHL()}) {
            EXPECT_EQ(QFileInfo(file).size(), qint64(MaxIniFileSize) + 1);
            EXPECT_TRUE(readFile(file).startsWith("[Options]\r\nTabWidth=4\r\n"));
        }
    }
}

// CustomHL.ini gives the attributes and the editor's two colours; what it lacks stays.
TEST_F(SettingsFolder, TheColoursFileGivesAttributesAndEditorColours)
{
    HighlighterAttributes attributes;
    const HighlighterAttribute before = attributes.attribute(HighlighterAttributes::StringAttri);
    EditorColors colors {Color::Window, Color::None};
    IniSettingsStore store(paths(), recent);
    store.loadHighlighting(attributes, colors);
    EXPECT_EQ(colors, (EditorColors {Color::Window, Color::None}));

    QFile file(paths().customHL());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Comment]\r\nForeground=255\r\nStyle=3\r\n[Whitespace]\r\nBackground=15790320\r\n"
               "[ActiveLine]\r\nBackground=x\r\n");
    file.close();
    store.loadHighlighting(attributes, colors);
    EXPECT_EQ(attributes.attribute(HighlighterAttributes::CommentAttri).foreground, 0xFFu);
    EXPECT_EQ(attributes.attribute(HighlighterAttributes::CommentAttri).style, 3);
    EXPECT_EQ(attributes.attribute(HighlighterAttributes::StringAttri).foreground,
              before.foreground);
    EXPECT_EQ(colors, (EditorColors {0xF0F0F0, Color::None}));
}

// --- Recent files -------------------------------------------------------------------------------

TEST(RecentFileList, NewestFirstAndAtMostTenOnceOneIsAdded)
{
    RecentFileList list;
    for (int i = 0; i < 11; ++i)
        list.add(QStringLiteral("/f%1.vsc").arg(i));
    QStringList expected;
    for (int i = 10; i > 0; --i)
        expected << QStringLiteral("/f%1.vsc").arg(i);
    EXPECT_EQ(list.paths(), expected);

    // An entry added again moves to the top, once; letter case makes another file.
    list.add(QStringLiteral("/f5.vsc"));
    list.add(QStringLiteral("/F5.vsc"));
    ASSERT_EQ(list.paths().size(), 10);
    EXPECT_EQ(list.paths().mid(0, 3), QStringList({"/F5.vsc", "/f5.vsc", "/f10.vsc"}));
    EXPECT_EQ(list.paths().count(QStringLiteral("/f5.vsc")), 1);

    // A list read longer than ten keeps its length: each addition drops the eleventh entry.
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("/g%1").arg(i);
    list.setPaths(twelve);
    list.add(QStringLiteral("/new"));
    EXPECT_EQ(list.paths().size(), 12);
    EXPECT_EQ(list.paths().first(), QStringLiteral("/new"));
    EXPECT_FALSE(list.paths().contains(QStringLiteral("/g9")));
    EXPECT_TRUE(list.paths().contains(QStringLiteral("/g10")));
}

// One file is one entry, however its path is spelt: through a symbolic link to it or to its
// folder, or with "." and "..". The newest spelling stands on top. Paths of files that do not
// exist are compared as they are written.
TEST(RecentFileList, OneEntryPerFileWhateverItsSpelling)
{
    const LinkedFile f;
    const QTemporaryDir &dir = f.dir;
    const QString &real = f.real, &link = f.link;
    ASSERT_TRUE(f.made);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString folderLink = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(dir.path(), folderLink));
    const QString other = dir.filePath(QStringLiteral("other.vsc"));
    ASSERT_TRUE(makeEmptyFile(other));

    const struct
    {
        const char *what;
        QString spelling;
    } cases[] = {
        {"a link to the file", link},
        {"a link to its folder", folderLink + QStringLiteral("/real.vsc")},
        {"dot and dot-dot", dir.filePath(QStringLiteral("sub/../real.vsc"))},
    };
    for (const auto &c : cases) {
        RecentFileList list;
        list.setPaths({other, real, QStringLiteral("/no/such/file")});
        list.add(c.spelling);
        EXPECT_EQ(list.paths(), QStringList({c.spelling, other, "/no/such/file"})) << c.what;
        list.add(real);
        EXPECT_EQ(list.paths(), QStringList({real, other, "/no/such/file"})) << c.what;
    }
    RecentFileList list;
    list.setPaths({QStringLiteral("/no/such/file")});
    list.add(QStringLiteral("/no/such/../such/file"));
    EXPECT_EQ(list.paths().size(), 2);
}

// The first FilesCompared entries are compared as files, those after them (in a list written by
// hand) as written: looking each of a long list up in the file system held up every open.
TEST(RecentFileList, EntriesPastTheFirstThousandAreComparedAsWritten)
{
    const LinkedFile f;
    const QString &real = f.real, &link = f.link;
    ASSERT_TRUE(f.made);
    for (const int at : {RecentFileList::FilesCompared - 1, RecentFileList::FilesCompared}) {
        QStringList paths;
        for (int i = 0; i < at; ++i)
            paths << QStringLiteral("/no/such/%1").arg(i);
        paths << link << real;
        RecentFileList list;
        list.setPaths(paths);
        list.add(real);
        EXPECT_EQ(list.paths().first(), real) << at;
        EXPECT_EQ(list.paths().count(real), at < RecentFileList::FilesCompared ? 2 : 1) << at;
        EXPECT_EQ(list.paths().contains(link), at >= RecentFileList::FilesCompared) << at;
    }
}

// A chosen entry moves or goes by its index: with the same path twice, the chosen one.
TEST(RecentFileList, ReopenEntriesMoveAndGoByTheirIndex)
{
    RecentFileList list;
    list.setPaths({"/a", "/b", "/c", "/b", "/d"});
    list.moveToTop(3);
    EXPECT_EQ(list.paths(), QStringList({"/b", "/a", "/b", "/c", "/d"}));
    list.removeAt(3);
    EXPECT_EQ(list.paths(), QStringList({"/b", "/a", "/b", "/d"}));
    list.removeAt(9);
    list.moveToTop(-1);
    EXPECT_EQ(list.paths().size(), 4);
    list.addToTop(QString());
    EXPECT_EQ(list.paths().size(), 4);
}

class RecentFilesFile : public ::testing::Test, public TempFile
{
protected:
    RecentFilesFile()
        : TempFile(QStringLiteral("Editor.ini"))
    { }
};

// [MRU] is read in file order, keys ignored, each value whole after the first "=".
TEST_F(RecentFilesFile, ReadInFileOrderWithTheKeysIgnored)
{
    writeRaw("[Layout]\r\nLeft=3\r\n[MRU]\r\n5=/p/first.vsc\r\nzzz=/p/a=b.vsc\r\n1=/p/R&D.vsc\r\n"
             "[Options]\r\nTabWidth=4\r\n");
    RecentFileList list;
    IniSettingsStore store(SettingsPaths::inFolder(folder()), list);
    store.loadRecentFiles();
    EXPECT_EQ(list.paths(), QStringList({"/p/first.vsc", "/p/a=b.vsc", "/p/R&D.vsc"}));

    // Changed on disk by another program: read again.
    writeRaw("[Layout]\r\nLeft=3\r\n");
    store.loadRecentFiles();
    EXPECT_TRUE(list.paths().isEmpty());
}

// After a close the section holds exactly the keys "0" to count - 1; the rest of the file stays.
TEST_F(RecentFilesFile, TheCloseLeavesExactlyTheKeysOfTheList)
{
    QByteArray file = "[MRU]\r\n";
    for (int i = 0; i < 10; ++i)
        file += QByteArray::number(i) + "=/old" + QByteArray::number(i) + "\r\n";
    writeRaw(file + "[Options]\r\nTabWidth=4\r\n");
    RecentFileList list;
    IniSettingsStore store(SettingsPaths::inFolder(folder()), list);
    list.setPaths({"/1", "/2", "/3", "/4", "/5", "/6", "/7"});
    store.saveAtClose(freshWindow());
    const IniFile ini(path());
    QStringList keys;
    for (const auto &[key, value] : ini.readSectionValues(u"MRU"))
        keys << key + u'=' + value;
    EXPECT_EQ(keys, QStringList({"0=/1", "1=/2", "2=/3", "3=/4", "4=/5", "5=/6", "6=/7"}));
    EXPECT_EQ(ini.readString(u"Options", u"TabWidth", QString()), QStringLiteral("4"));

    list.setPaths({});
    store.saveAtClose(freshWindow());
    EXPECT_TRUE(ini.readSectionValues(u"MRU").isEmpty());
}

// A list that fills the file up to the size that is read grows when written (CR LF line ends, the
// layout keys): the oldest entries are left out so that the next start still reads the file, with
// the rest of the list in order and the other settings, whatever writes it.
TEST_F(RecentFilesFile, AFileWrittenBackStaysWithinTheSizeThatIsRead)
{
    const std::vector<std::pair<const char *, std::function<void(IniSettingsStore &)>>> writes = {
        {"the close", [](IniSettingsStore &store) { store.saveAtClose(freshWindow()); }},
        {"confirmed options",
         [](IniSettingsStore &store) {
             const WindowSettings s = freshWindow();
             store.saveEditorOptions(s.editor, s.completion);
         }},
    };
    for (const auto &[what, write] : writes) {
        SCOPED_TRACE(what);
        QByteArray file = "[Notes]\nKept=yes\n[MRU]\n";
        QStringList paths;
        while (file.size() < MaxIniFileSize - 100) {
            paths << QStringLiteral("/scripts/folder/script%1.vsc").arg(paths.size());
            file += QByteArray::number(paths.size() - 1) + '=' + paths.back().toUtf8() + '\n';
        }
        ASSERT_LE(file.size(), MaxIniFileSize);
        writeRaw(file);
        RecentFileList list;
        IniSettingsStore store(SettingsPaths::inFolder(folder()), list);
        store.loadRecentFiles();
        ASSERT_EQ(list.paths(), paths);

        write(store);
        EXPECT_LE(QFileInfo(path()).size(), MaxIniFileSize);
        RecentFileList again;
        IniSettingsStore(SettingsPaths::inFolder(folder()), again).loadRecentFiles();
        // Most of the list is kept, newest first.
        EXPECT_GT(again.paths().size(), paths.size() * 9 / 10);
        EXPECT_EQ(again.paths(), paths.first(again.paths().size()));
        EXPECT_EQ(IniFile(path()).readString(u"Notes", u"Kept", QString()), QStringLiteral("yes"));
    }
}
