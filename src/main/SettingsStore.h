#pragma once

#include "base/SettingsPaths.h"
#include "main/WindowHooks.h"
#include "main/WindowState.h"

#include <memory>
#include <optional>

namespace quillon {

class IniDocument;
class HighlighterAttributes;
class RecentFileList;

// The window's settings in Editor.ini and its colours in CustomHL.ini, in the folder the paths
// name; the one place that names their sections and keys. Each file is read once, at its first
// use, and kept; it is read again only when it changed on disk since (another program wrote
// it). Reading never fails: a missing file, section or key keeps the value the window has (or
// the fixed default some keys have), and a value that does not parse does the same for that
// setting alone. Each save writes its file once, in one piece (atomically); a write that the
// system refuses throws IniWriteError ("Unable to write to <path>") and leaves the file as it
// was.
class IniSettingsStore : public WindowSettingsStore
{
public:
    IniSettingsStore(const SettingsPaths &paths, RecentFileList &recentFiles);
    ~IniSettingsStore() override;

    const SettingsPaths &paths() const { return m_paths; }

    void loadHighlighting(HighlighterAttributes &attributes, EditorColors &colors) override;
    void loadRecentFiles() override;
    void loadSettings(WindowSettings &settings) override;
    bool hasStoredSettings() override;
    // The recent files and the layout, in one write.
    void saveAtClose(const WindowSettings &settings) override;
    // Kept until the close writes them with the layout.
    void saveMaximisedBounds(const QRect &bounds) override;
    bool loadSnippetsSorted(bool current) override;
    void saveSnippetsSorted(bool sorted) override;

    // The confirmed editor options: every editor, bookmark, gutter and completion key.
    void saveEditorOptions(const EditorOptions &editor, const CompletionSettings &completion);

    // The highlighting dialog's two list switches (given as they are now), and the background
    // the colours file gives the lists (none without one).
    HighlightingSwitches loadHighlightingSwitches(HighlightingSwitches current);
    std::optional<Color32> listBackground();
    // The confirmed highlighting: the attributes and the editor's two colours into the colours
    // file.
    void saveColours(const HighlighterAttributes &attributes, const EditorColors &colors);
    // The list switches, however the dialog closed, and the confirmed editor background (which
    // the next start takes after the colours file's).
    void saveHighlightingSwitches(HighlightingSwitches switches,
                                  std::optional<Color32> editorBackground);

    // The mapping between the file's text and the values.
    static void readSettings(const IniDocument &ini, WindowSettings &settings);
    // The view switches and the layout, as the window is closed.
    static void writeLayout(IniDocument &ini, const WindowSettings &settings);
    static void writeEditorOptions(IniDocument &ini, const EditorOptions &editor,
                                   const CompletionSettings &completion);

private:
    class KeptFile;

    SettingsPaths m_paths;
    RecentFileList &m_recent;
    std::unique_ptr<KeptFile> m_editorIni;
    std::unique_ptr<KeptFile> m_customHL;
    std::optional<QRect> m_maximisedBounds;
};

} // namespace quillon
