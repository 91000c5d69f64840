#include "main/SettingsStore.h"

#include "base/IniFile.h"
#include "base/KeyStrokes.h"
#include "base/SettingsValues.h"
#include "language/HighlighterAttributes.h"
#include "main/RecentFileList.h"

#include <QFile>

#include <algorithm>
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
    void colorText(const char *key, Color32 &value) const
    {
        if (const auto t = text(key))
            value = textToColor(*t, value);
    }
    void font(const char *key, FontSetting &value) const
    {
        // A font text that is not well formed leaves the font as it is.
        if (const auto t = text(key))
            stringToFont(*t, value);
    }
    void shortCut(const char *key, ShortCut &value) const
    {
        // Present but naming no key: no shortcut.
        if (const auto t = text(key))
            value = textToShortCut(*t);
    }
    void optionSet(const char *key, quint32 &value) const
    {
        // Present but empty, or naming anything that is no option: every option off.
        if (const auto t = text(key))
            value = stringToSet(editorOptionNames(), *t);
    }
    // The carets fall back to fixed shapes, also for a name that is no caret type.
    void caret(const char *key, CaretType &value, CaretType fallback) const
    {
        value = textToCaretType(text(key).value_or(QString()), fallback);
    }
    void keyStrokes(const char *key, KeyStrokeList &value) const
    {
        // A list that is not well formed keeps the bindings the editor has.
        if (const auto t = text(key))
            readKeyStrokesHex(*t, value);
    }

private:
    const IniDocument &m_ini;
    QString m_section;
};

// Writes keys of one section of a file's text; the same calls as SectionReader's.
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
    void colorText(const char *key, Color32 value) { string(key, colorToText(value)); }
    void font(const char *key, const FontSetting &value) { string(key, fontToString(value)); }
    void shortCut(const char *key, ShortCut value) { string(key, shortCutToText(value)); }
    void optionSet(const char *key, quint32 value)
    {
        string(key, setToString(editorOptionNames(), value, true));
    }
    void caret(const char *key, CaretType value, CaretType) { string(key, caretTypeToText(value)); }
    void keyStrokes(const char *key, const KeyStrokeList &value)
    {
        string(key, keyStrokesToHex(value));
    }
    void bounds(const QRect &bounds)
    {
        integer("Left", bounds.left());
        integer("Top", bounds.top());
        integer("Width", bounds.width());
        integer("Height", bounds.height());
    }

private:
    IniDocument &m_ini;
    QString m_section;
};

// The sections of a file's text, for reading (the values are changed) or for writing.
struct IniReader
{
    const IniDocument &ini;
    SectionReader in(const char *section) const { return {ini, section}; }
};
struct IniWriter
{
    IniDocument &ini;
    SectionWriter in(const char *section) const { return {ini, section}; }
};

// The keys of the editor options, the view switches and the completion settings, in the order
// they are written; the same walk reads them (Value non-const) and writes them (Value const).
template<class Io, class Value>
void editorOptionKeys(const Io &io, Value &e)
{
    auto options = io.in("Options");
    options.optionSet("EditorOptions", e.options);
    auto bookmarks = io.in("Bookmarks");
    bookmarks.boolean("Keys", e.bookmarkOptions.enableKeys);
    bookmarks.boolean("Visible", e.bookmarkOptions.glyphsVisible);
    options.color("Color", e.color);
    options.font("Font", e.font);
    options.integer("ExtraLineSpacing", e.extraLineSpacing);

    auto gutter = io.in("Gutter");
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
    options.caret("InsertCaret", e.insertCaret, CaretType::VerticalLine);
    options.caret("OverwriteCaret", e.overwriteCaret, CaretType::Block);
    options.integer("TabWidth", e.tabWidth);
    options.keyStrokes("Keystrokes", e.keyStrokes);
}

template<class Io, class Value>
void viewSwitchKeys(const Io &io, Value &view)
{
    auto r = io.in("Options");
    r.boolean("AutoSelect", view.autoSelect);
    r.boolean("Wordwrap", view.wordWrap);
    r.boolean("SortLabels", view.sortLabels);
    r.boolean("SortVariables", view.sortVariables);
    r.boolean("OnlyDeclaredVariables", view.onlyDeclaredVariables);
}

template<class Io, class Value>
void completionKeys(const Io &io, Value &c)
{
    auto r = io.in("CompletionProposalOptions");
    r.boolean("AutoInvoke", c.autoInvoke);
    r.boolean("CompleteInLowercase", c.completeInLowercase);
    r.boolean("LimitToMatchedText", c.limitToMatchedText);
    r.integer("NumberOfLines", c.numberOfLines);
    r.integer("DefaultWidth", c.width);
    r.font("Font", c.font);
    r.colorText("Colour", c.color);
    r.shortCut("CmdShortCut", c.commandShortCut);
    r.shortCut("LblVarShortCut", c.labelShortCut);
}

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
    // Any number may stand in the file: held far beyond any screen, so that the rectangle's
    // arithmetic stays in range; the window fits the bounds to its screen.
    static constexpr int far = 1 << 24;
    const auto held = [](int value) { return std::clamp(value, -far, far); };
    layout.bounds = QRect(held(left), held(top), held(width), held(height));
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
            SectionWriter(ini, "Layout").bounds(bounds);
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
    editorOptionKeys(IniReader {ini}, settings.editor);
    viewSwitchKeys(IniReader {ini}, settings.view);
    completionKeys(IniReader {ini}, settings.completion);
}

void IniSettingsStore::writeLayout(IniDocument &ini, const WindowSettings &settings)
{
    viewSwitchKeys(IniWriter {ini}, settings.view);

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
        w.bounds(layout.bounds);
        w.integer("WindowState", 0);
    }
}

void IniSettingsStore::writeEditorOptions(IniDocument &ini, const EditorOptions &e,
                                          const CompletionSettings &c)
{
    editorOptionKeys(IniWriter {ini}, e);
    completionKeys(IniWriter {ini}, c);
}

} // namespace quillon
