#include "main/SettingsStore.h"

#include "base/GuardedRead.h"
#include "base/IniFile.h"
#include "base/KeyStrokes.h"
#include "base/SettingsValues.h"
#include "language/HighlighterAttributes.h"
#include "main/RecentFileList.h"
#include "main/SettingsKeys.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace quillon {

using namespace settingsKeys;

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
    void boolean(const char *key, bool &value) const
    {
        if (const auto t = text(key))
            value = textToBool(*t, value);
    }
    // A switch whose missing key means "on", whatever the window has.
    void shownSwitch(const char *key, bool &value) const
    {
        value = true;
        boolean(key, value);
    }
    // A pane's size, read only for a pane shown; every size in the file was a measured one.
    void size(const char *key, int &value, bool shown, bool /*measured*/ = true) const
    {
        if (shown)
            integer(key, value);
    }
    // The normal bounds, and the state of which only "maximised" is restored: any other state
    // leaves the window as it is.
    void placement(const char *const (&boundsKeys)[4], const char *stateKey, QRect &bounds,
                   bool &maximised) const
    {
        int left = bounds.left(), top = bounds.top();
        int width = bounds.width(), height = bounds.height();
        integer(boundsKeys[0], left);
        integer(boundsKeys[1], top);
        integer(boundsKeys[2], width);
        integer(boundsKeys[3], height);
        // Any number may stand in the file: held far beyond any screen, so that the rectangle's
        // arithmetic stays in range; the window fits the bounds to its screen.
        static constexpr int far = 1 << 24;
        const auto held = [](int value) { return std::clamp(value, -far, far); };
        bounds = QRect(held(left), held(top), held(width), held(height));
        qint32 state = 0;
        integer(stateKey, state);
        if ((state & 0xFF) == 2)
            maximised = true;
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
    void shownSwitch(const char *key, bool value) { boolean(key, value); }
    void size(const char *key, int value, bool shown, bool measured = true)
    {
        if (shown && measured)
            integer(key, value);
    }
    void bounds(const char *const (&keys)[4], const QRect &bounds)
    {
        integer(keys[0], bounds.left());
        integer(keys[1], bounds.top());
        integer(keys[2], bounds.width());
        integer(keys[3], bounds.height());
    }
    // A maximised window writes no bounds here: the close writes the normal bounds kept at its
    // last height change before the layout (saveAtClose), and without those the file's stay.
    void placement(const char *const (&boundsKeys)[4], const char *stateKey, const QRect &normal,
                   bool maximised)
    {
        if (maximised) {
            integer(stateKey, 2);
        } else {
            bounds(boundsKeys, normal);
            integer(stateKey, 0);
        }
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

constexpr const char *highlightingSection = "Highlighting";
constexpr const char *recentFilesSection = "MRU";
constexpr const char *whitespaceSection = "Whitespace";
constexpr const char *activeLineSection = "ActiveLine";
constexpr const char *backgroundKey = "Background";

struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 seconds = 0;
    long nanoseconds = 0;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

FileStamp stampOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true,
            status.st_dev,
            status.st_ino,
            status.st_size,
            qint64(status.st_mtim.tv_sec),
            long(status.st_mtim.tv_nsec)};
}

// A file read near the size limit grows when it is written back (every line ended by CR LF, the
// layout keys added), and the next start would not read it: the whole file, and with it every
// setting, would be lost. The recent files are the one list that can make it that large (a list
// written by hand is kept whole), so the oldest of them are left out until the file fits.
void fitWithinReadLimit(IniDocument &ini)
{
    const QString section = QString::fromLatin1(recentFilesSection);
    qsizetype over = ini.toBytes().size() - MaxIniFileSize;
    if (over <= 0)
        return;
    IniKeyValues entries = ini.sectionValues(section);
    if (entries.isEmpty())
        return;
    while (over > 0 && !entries.isEmpty()) {
        // Each entry's line, "key=value" and its line end; the text written is checked again.
        const auto &[key, value] = entries.constLast();
        over -= key.toUtf8().size() + value.toUtf8().size() + 3;
        entries.removeLast();
        if (over <= 0) {
            ini.replaceSection(section, entries);
            over = ini.toBytes().size() - MaxIniFileSize;
        }
    }
    if (entries.isEmpty())
        ini.replaceSection(section, entries);
}

} // namespace

// One settings file as it was last read or written, so that it is parsed once and not at every
// access; read again only when the file on disk is no longer the one read or written (another
// program changed it), so that what it wrote is kept.
class IniSettingsStore::KeptFile
{
public:
    explicit KeptFile(QString path)
        : m_path(std::move(path))
    { }

    const IniDocument &document()
    {
        if (!m_read || stampOf(m_path) != m_stamp) {
            ReadRefusal refusal;
            m_document = IniFile(m_path).read(refusal);
            m_writable = !refusal.refused() || refusal.missing;
            m_read = true;
            m_stamp = stampOf(m_path);
        }
        return m_document;
    }

    // Changes the kept text and writes it whole, in one piece. A file that changed on disk is read
    // again first; one that exists but cannot be read is not replaced (IniWriteError).
    void update(const std::function<void(IniDocument &)> &change)
    {
        if (!m_read || !m_writable || stampOf(m_path) != m_stamp) {
            IniDocument changed;
            IniFile(m_path).update([&](IniDocument &ini) {
                change(ini);
                fitWithinReadLimit(ini);
                changed = ini;
            });
            m_document = std::move(changed);
            m_read = m_writable = true;
        } else {
            IniDocument changed = m_document;
            change(changed);
            fitWithinReadLimit(changed);
            IniFile(m_path).write(changed);
            m_document = std::move(changed);
        }
        m_stamp = stampOf(m_path);
    }

private:
    QString m_path;
    IniDocument m_document;
    bool m_read = false;
    bool m_writable = true;
    FileStamp m_stamp;
};

IniSettingsStore::IniSettingsStore(const SettingsPaths &paths, RecentFileList &recentFiles)
    : m_paths(paths)
    , m_recent(recentFiles)
    , m_editorIni(std::make_unique<KeptFile>(paths.editorIni()))
    , m_customHL(std::make_unique<KeptFile>(paths.customHL()))
{ }

IniSettingsStore::~IniSettingsStore() = default;

void IniSettingsStore::loadHighlighting(HighlighterAttributes &attributes, EditorColors &colors)
{
    const IniDocument &ini = m_customHL->document();
    attributes.loadFrom(ini);
    SectionReader(ini, whitespaceSection).color(backgroundKey, colors.background);
    SectionReader(ini, activeLineSection).color(backgroundKey, colors.activeLine);
}

std::optional<Color32> IniSettingsStore::listBackground()
{
    const SectionReader r(m_customHL->document(), whitespaceSection);
    if (!r.text(backgroundKey))
        return std::nullopt;
    Color32 background = Color::Window;
    r.color(backgroundKey, background);
    return background;
}

void IniSettingsStore::loadRecentFiles()
{
    // Every value of the section in file order, the keys ignored.
    QStringList paths;
    for (const auto &[key, value] :
         m_editorIni->document().sectionValues(QString::fromLatin1(recentFilesSection)))
        paths.append(value);
    m_recent.setPaths(paths);
}

void IniSettingsStore::loadSettings(WindowSettings &settings)
{
    readSettings(m_editorIni->document(), settings);
}

bool IniSettingsStore::hasStoredSettings()
{
    return QFile::exists(m_paths.editorIni());
}

bool IniSettingsStore::loadSnippetsSorted(bool current)
{
    SectionReader(m_editorIni->document(), "CodeSnippets").boolean("Sorted", current);
    return current;
}

HighlightingSwitches IniSettingsStore::loadHighlightingSwitches(HighlightingSwitches current)
{
    const SectionReader r(m_editorIni->document(), highlightingSection);
    r.boolean("HLCmdList", current.commandList);
    r.boolean("HLVarList", current.variablesList);
    return current;
}

void IniSettingsStore::saveAtClose(const WindowSettings &settings)
{
    const QStringList recent = m_recent.paths();
    m_editorIni->update([&](IniDocument &ini) {
        if (m_maximisedBounds && settings.layout.maximised)
            SectionWriter(ini, "Layout").bounds(boundsKeys, *m_maximisedBounds);
        // The section holds exactly the keys "0", "1", ... of the entries in order.
        IniKeyValues entries;
        entries.reserve(recent.size());
        for (int i = 0; i < recent.size(); ++i)
            entries.append({QString::number(i), recent[i]});
        ini.replaceSection(QString::fromLatin1(recentFilesSection), entries);
        writeLayout(ini, settings);
    });
}

void IniSettingsStore::saveMaximisedBounds(const QRect &bounds)
{
    m_maximisedBounds = bounds;
}

void IniSettingsStore::saveSnippetsSorted(bool sorted)
{
    m_editorIni->update([sorted](IniDocument &ini) {
        SectionWriter(ini, "CodeSnippets").boolean("Sorted", sorted);
    });
}

void IniSettingsStore::saveEditorOptions(const EditorOptions &editor,
                                         const CompletionSettings &completion)
{
    m_editorIni->update([&](IniDocument &ini) { writeEditorOptions(ini, editor, completion); });
}

void IniSettingsStore::saveColours(const HighlighterAttributes &attributes,
                                   const EditorColors &colors)
{
    m_customHL->update([&](IniDocument &ini) {
        attributes.writeTo(ini);
        SectionWriter(ini, whitespaceSection).color(backgroundKey, colors.background);
        SectionWriter(ini, activeLineSection).color(backgroundKey, colors.activeLine);
    });
}

void IniSettingsStore::saveHighlightingSwitches(HighlightingSwitches switches,
                                                std::optional<Color32> editorBackground)
{
    m_editorIni->update([&](IniDocument &ini) {
        SectionWriter w(ini, highlightingSection);
        w.boolean("HLCmdList", switches.commandList);
        w.boolean("HLVarList", switches.variablesList);
        if (editorBackground)
            SectionWriter(ini, "Options").color(editorBackgroundKey, *editorBackground);
    });
}

void IniSettingsStore::readSettings(const IniDocument &ini, WindowSettings &settings)
{
    layoutKeys(IniReader {ini}, settings.layout);
    editorOptionKeys(IniReader {ini}, settings.editor);
    viewSwitchKeys(IniReader {ini}, settings.view);
    completionKeys(IniReader {ini}, settings.completion);
}

void IniSettingsStore::writeLayout(IniDocument &ini, const WindowSettings &settings)
{
    viewSwitchKeys(IniWriter {ini}, settings.view);
    layoutKeys(IniWriter {ini}, settings.layout);
}

void IniSettingsStore::writeEditorOptions(IniDocument &ini, const EditorOptions &e,
                                          const CompletionSettings &c)
{
    editorOptionKeys(IniWriter {ini}, e);
    completionKeys(IniWriter {ini}, c);
}

} // namespace quillon
