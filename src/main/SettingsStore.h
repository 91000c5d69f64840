#pragma once

#include "base/SettingsPaths.h"
#include "main/WindowHooks.h"
#include "main/WindowState.h"

namespace quillon {

class IniDocument;
class RecentFileList;

// The window's settings in Editor.ini and its colours in CustomHL.ini, in the folder the paths
// name. Reading never fails: a missing file, section or key keeps the value the window has (or
// the fixed default some keys have), and a value that does not parse does the same for that
// setting alone. A write that the system refuses throws IniWriteError ("Unable to write to
// <path>") and leaves the file as it was: each save is written in one piece.
class IniSettingsStore : public WindowSettingsStore
{
public:
    IniSettingsStore(const SettingsPaths &paths, RecentFileList &recentFiles);

    void loadHighlighting(HighlighterAttributes &attributes, EditorColors &colors) override;
    void loadRecentFiles() override;
    void loadSettings(WindowSettings &settings) override;
    void saveRecentFiles() override;
    void saveLayout(const WindowSettings &settings) override;
    // Reports only its first failure: it runs at every height change of a maximised window.
    void saveMaximisedBounds(const QRect &bounds) override;
    // The confirmed editor options: every editor, bookmark, gutter and completion key.
    void saveEditorOptions(const EditorOptions &editor, const CompletionSettings &completion);

    // The mapping between the file's text and the values.
    static void readSettings(const IniDocument &ini, WindowSettings &settings);
    // The view switches and the layout, as the window is closed.
    static void writeLayout(IniDocument &ini, const WindowSettings &settings);
    static void writeEditorOptions(IniDocument &ini, const EditorOptions &editor,
                                   const CompletionSettings &completion);

private:
    SettingsPaths m_paths;
    RecentFileList &m_recent;
    bool m_boundsWriteFailed = false;
};

} // namespace quillon
