#include "main/SettingsStore.h"

#include "base/IniFile.h"
#include "base/KeyStrokes.h"
#include "base/SettingsValues.h"
#include "language/HighlighterAttributes.h"
#include "main/RecentFileList.h"

#include <QFile>

#include <optional>
#include <utility>

namespace quillon {

namespace {

// Reads one section of a file's text; every reader takes the value to keep when the key is
// missing or its value does not parse.
class SectionReader
{
public:
    SectionReader(const IniDocument &ini, const char *section)
        : m_ini(ini)
        , m_section(QLatin1String(section))
    { }

    std::optional<QString> text(const char *key) const
    {
        return m_ini.value(m_section, QString::fromLatin1(key));
    }
    QString string(const char *key, const QString &fallback) const
    {
        return text(key).value_or(fallback);
    }
    void integer(const char *key, qint32 &value) const
    {
        if (const auto t = text(key))
            value = textToInteger(*t, value);
    }
    void integer(const char *key, int &value, bool read) const
    {
        if (read)
            integer(key, value);
    }
    void boolean(const char *key, bool &value) const
    {
        if (const auto t = text(key))
            value = textToBool(*t, value);
    }
    // A switch whose missing key means "on", whatever the window has.
    bool literalTrue(const char *key) const
    {
        bool value = true;
        boolean(key, value);
        return value;
    }
    void color(const char *key, Color32 &value) const
    {
        if (const auto t = text(key))
            value = integerTextToColor(*t, value);
    }
    void font(const char *key, FontSetting &value) const
    {
        // A font text that is not well formed leaves the font as it is.
        if (const auto t = text(key))
            stringToFont(*t, value);
    }
    void shortCut(const char *key, ShortCut &value) const
    {
        if (const auto t = text(key))
            value = textToShortCut(*t);
    }

private:
    const IniDocument &m_ini;
    QString m_section;
};

// Writes keys of one section of a file's text.
class SectionWriter
{
public:
    SectionWriter(IniDocument &ini, const char *section)
        : m_ini(ini)
        , m_section(QLatin1String(section))
    { }

    void string(const char *key, const QString &value)
    {
        m_ini.setValue(m_section, QString::fromLatin1(key), value);
    }
    void integer(const char *key, qint32 value) { string(key, integerToText(value)); }
    void boolean(const char *key, bool value) { string(key, boolToText(value)); }
    void color(const char *key, Color32 value) { string(key, colorToIntegerText(value)); }
    void font(const char *key, const FontSetting &value) { string(key, fontToString(value)); }
    void shortCut(const char *key, ShortCut value) { string(key, shortCutToText(value)); }

private:
    IniDocument &m_ini;
    QString m_section;
};

constexpr const char *groupShowKeys[3] = {"gbCodeSnippetsShow", "gbLabelsShow", "gbCommandsShow"};
constexpr const char *groupHeightKeys[3] = {"gbCodeSnippetsH", "gbLabelsH", "gbCommandsH"};

void readLayout(const IniDocument &ini, WindowLayout &layout)
{
    const SectionReader r(ini, "Layout");
    int left = layout.bounds.left(), top = layout.bounds.top();
    int width = layout.bounds.width(), height = layout.bounds.height();
    r.integer("Left", left);
    r.integer("Top", top);
    r.integer("Width", width);
    r.integer("Height", height);
    layout.bounds = QRect(left, top, width, height);
    // Only a maximised window is restored as such; any other state leaves the window as it is.
    qint32 state = 0;
    r.integer("WindowState", state);
    if ((state & 0xFF) == 2)
        layout.maximised = true;

    r.boolean("ToolbarBookmarks", layout.toolbarBookmarks);
    layout.toolbar = r.literalTrue("Toolbar");
    layout.statusBar = r.literalTrue("StatusBar");
    layout.infoPane = r.literalTrue("pcInfoShow");
    r.integer("pcInfoH", layout.infoPaneHeight, layout.infoPane);
    layout.itemsPane = r.literalTrue("pnlKeyItemsShow");
    r.integer("pnlKeyItemsW", layout.itemsPaneWidth, layout.itemsPane);
    layout.registersStrip = r.literalTrue("pnlRegFlagsShow");
    for (int g = 0; g < 3; ++g) {
        layout.groups[g].shown = r.literalTrue(groupShowKeys[g]);
        // Stored heights count for hidden groups too: they come back with them.
        r.integer(groupHeightKeys[g], layout.groups[g].height);
    }
}

void readEditorOptions(const IniDocument &ini, EditorOptions &e)
{
    const SectionReader options(ini, "Options");
    // Present but empty, or naming anything that is no option: every option off.
    if (const auto text = options.text("EditorOptions"))
        e.options = stringToSet(editorOptionNames(), *text);

    const SectionReader bookmarks(ini, "Bookmarks");
    bookmarks.boolean("Keys", e.bookmarkOptions.enableKeys);
    bookmarks.boolean("Visible", e.bookmarkOptions.glyphsVisible);

    options.color("Color", e.color);
    options.font("Font", e.font);
    options.integer("ExtraLineSpacing", e.extraLineSpacing);

    const SectionReader gutter(ini, "Gutter");
    GutterOptions &g = e.gutter;
    gutter.boolean("Visible", g.visible);
    gutter.boolean("Autosize", g.autoSize);
    gutter.boolean("ShowLineNumbers", g.showLineNumbers);
    gutter.boolean("ZeroStart", g.zeroStart);
    gutter.boolean("LeadingZeros", g.leadingZeros);
    gutter.boolean("UseFontStyle", g.useFontStyle);
    gutter.font("Font", g.font);
    gutter.color("Color", g.color);

    options.integer("RightEdge", e.rightEdge);
    options.color("RightEdgeColor", e.rightEdgeColor);
    options.boolean("WantTabs", e.wantTabs);
    // The carets fall back to fixed shapes, also for a name that is no caret type.
    e.insertCaret
        = textToCaretType(options.string("InsertCaret", QString()), CaretType::VerticalLine);
    e.overwriteCaret
        = textToCaretType(options.string("OverwriteCaret", QString()), CaretType::Block);
    options.integer("TabWidth", e.tabWidth);
    // A list that is not well formed keeps the bindings the editor has.
    if (const auto text = options.text("Keystrokes"))
        readKeyStrokesHex(*text, e.keyStrokes);
}

void readViewSwitches(const IniDocument &ini, ViewSwitches &view)
{
    const SectionReader r(ini, "Options");
    r.boolean("AutoSelect", view.autoSelect);
    r.boolean("Wordwrap", view.wordWrap);
    r.boolean("SortLabels", view.sortLabels);
    r.boolean("SortVariables", view.sortVariables);
    r.boolean("OnlyDeclaredVariables", view.onlyDeclaredVariables);
}

void readCompletion(const IniDocument &ini, CompletionSettings &c)
{
    const SectionReader r(ini, "CompletionProposalOptions");
    r.boolean("AutoInvoke", c.autoInvoke);
    r.boolean("LimitToMatchedText", c.limitToMatchedText);
    r.boolean("CompleteInLowercase", c.completeInLowercase);
    r.integer("NumberOfLines", c.numberOfLines);
    r.integer("DefaultWidth", c.width);
    r.font("Font", c.font);
    if (const auto text = r.text("Colour"))
        c.color = textToColor(*text, c.color);
    // Present but naming no key: no shortcut.
    r.shortCut("CmdShortCut", c.commandShortCut);
    r.shortCut("LblVarShortCut", c.labelShortCut);
}

} // namespace

IniSettingsStore::IniSettingsStore(const SettingsPaths &paths, RecentFileList &recentFiles)
    : m_paths(paths)
    , m_recent(recentFiles)
{ }

void IniSettingsStore::loadHighlighting(HighlighterAttributes &attributes, EditorColors &colors)
{
    const QString path = m_paths.customHL();
    if (!QFile::exists(path))
        return;
    attributes.loadFromFile(path);
    const IniDocument ini = IniFile(path).read();
    SectionReader(ini, "Whitespace").color("Background", colors.background);
    SectionReader(ini, "ActiveLine").color("Background", colors.activeLine);
}

void IniSettingsStore::loadRecentFiles()
{
    m_recent.readFrom(IniFile(m_paths.editorIni()));
}

void IniSettingsStore::loadSettings(WindowSettings &settings)
{
    readSettings(IniFile(m_paths.editorIni()).read(), settings);
}

void IniSettingsStore::saveRecentFiles()
{
    IniFile ini(m_paths.editorIni());
    m_recent.writeTo(ini);
}

void IniSettingsStore::saveLayout(const WindowSettings &settings)
{
    IniFile(m_paths.editorIni()).update([&settings](IniDocument &ini) {
        writeLayout(ini, settings);
    });
}

void IniSettingsStore::saveMaximisedBounds(const QRect &bounds)
{
    try {
        IniFile(m_paths.editorIni()).update([&bounds](IniDocument &ini) {
            SectionWriter w(ini, "Layout");
            w.integer("Left", bounds.left());
            w.integer("Top", bounds.top());
            w.integer("Width", bounds.width());
            w.integer("Height", bounds.height());
        });
    } catch (const IniWriteError &) {
        if (std::exchange(m_boundsWriteFailed, true))
            return;
        throw;
    }
}

void IniSettingsStore::saveEditorOptions(const EditorOptions &editor,
                                         const CompletionSettings &completion)
{
    IniFile(m_paths.editorIni()).update([&](IniDocument &ini) {
        writeEditorOptions(ini, editor, completion);
    });
}

void IniSettingsStore::readSettings(const IniDocument &ini, WindowSettings &settings)
{
    readLayout(ini, settings.layout);
    readEditorOptions(ini, settings.editor);
    readViewSwitches(ini, settings.view);
    readCompletion(ini, settings.completion);
}

void IniSettingsStore::writeLayout(IniDocument &ini, const WindowSettings &settings)
{
    SectionWriter view(ini, "Options");
    view.boolean("AutoSelect", settings.view.autoSelect);
    view.boolean("Wordwrap", settings.view.wordWrap);
    view.boolean("SortLabels", settings.view.sortLabels);
    view.boolean("SortVariables", settings.view.sortVariables);
    view.boolean("OnlyDeclaredVariables", settings.view.onlyDeclaredVariables);

    const WindowLayout &layout = settings.layout;
    SectionWriter w(ini, "Layout");
    w.boolean("ToolbarBookmarks", layout.toolbarBookmarks);
    w.boolean("Toolbar", layout.toolbar);
    w.boolean("StatusBar", layout.statusBar);
    // A hidden pane's size is not written: the one in the file comes back with the pane.
    w.boolean("pcInfoShow", layout.infoPane);
    if (layout.infoPane)
        w.integer("pcInfoH", layout.infoPaneHeight);
    w.boolean("pnlKeyItemsShow", layout.itemsPane);
    if (layout.itemsPane && layout.itemsPaneShown)
        w.integer("pnlKeyItemsW", layout.itemsPaneWidth);
    w.boolean("pnlRegFlagsShow", layout.registersStrip);
    for (int g = 0; g < 3; ++g)
        w.boolean(groupShowKeys[g], layout.groups[g].shown);
    // A minimised window's groups have no height worth keeping.
    if (!layout.minimised) {
        for (int g = 0; g < 3; ++g)
            w.integer(groupHeightKeys[g], layout.groups[g].height);
    }
    // A maximised window's normal bounds were written while it changed height.
    if (layout.maximised) {
        w.integer("WindowState", 2);
    } else {
        w.integer("Left", layout.bounds.left());
        w.integer("Top", layout.bounds.top());
        w.integer("Width", layout.bounds.width());
        w.integer("Height", layout.bounds.height());
        w.integer("WindowState", 0);
    }
}

void IniSettingsStore::writeEditorOptions(IniDocument &ini, const EditorOptions &e,
                                          const CompletionSettings &c)
{
    SectionWriter options(ini, "Options");
    options.string("EditorOptions", setToString(editorOptionNames(), e.options, true));
    SectionWriter bookmarks(ini, "Bookmarks");
    bookmarks.boolean("Keys", e.bookmarkOptions.enableKeys);
    bookmarks.boolean("Visible", e.bookmarkOptions.glyphsVisible);
    options.color("Color", e.color);
    options.font("Font", e.font);
    options.integer("ExtraLineSpacing", e.extraLineSpacing);

    SectionWriter gutter(ini, "Gutter");
    gutter.boolean("Visible", e.gutter.visible);
    gutter.boolean("Autosize", e.gutter.autoSize);
    gutter.boolean("ShowLineNumbers", e.gutter.showLineNumbers);
    gutter.boolean("ZeroStart", e.gutter.zeroStart);
    gutter.boolean("LeadingZeros", e.gutter.leadingZeros);
    gutter.boolean("UseFontStyle", e.gutter.useFontStyle);
    gutter.font("Font", e.gutter.font);
    gutter.color("Color", e.gutter.color);

    options.integer("RightEdge", e.rightEdge);
    options.color("RightEdgeColor", e.rightEdgeColor);
    options.boolean("WantTabs", e.wantTabs);
    options.string("InsertCaret", caretTypeToText(e.insertCaret));
    options.string("OverwriteCaret", caretTypeToText(e.overwriteCaret));
    options.integer("TabWidth", e.tabWidth);
    options.string("Keystrokes", keyStrokesToHex(e.keyStrokes));

    SectionWriter completion(ini, "CompletionProposalOptions");
    completion.boolean("AutoInvoke", c.autoInvoke);
    completion.boolean("CompleteInLowercase", c.completeInLowercase);
    completion.boolean("LimitToMatchedText", c.limitToMatchedText);
    completion.integer("NumberOfLines", c.numberOfLines);
    completion.integer("DefaultWidth", c.width);
    completion.font("Font", c.font);
    completion.string("Colour", colorToText(c.color));
    completion.shortCut("CmdShortCut", c.commandShortCut);
    completion.shortCut("LblVarShortCut", c.labelShortCut);
}

} // namespace quillon
