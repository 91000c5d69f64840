#pragma once

#include "main/WindowHooks.h"

#include <QPointer>

namespace quillon {

class EditorOptionsDialog;
class HighlightingDialog;
class IniSettingsStore;
class Prompts;
class SettingsTarget;

// The window's Options and Highlighting commands: each shows its dialog (made once, on first
// use), applies what was confirmed to the window and writes it to the settings files. A write
// the system refuses is reported ("Unable to write to <path>") and never keeps a dialog open.
// Outlives the window it is attached to.
class SettingsDialogs
{
public:
    SettingsDialogs(Prompts &prompts, IniSettingsStore &store);
    ~SettingsDialogs();

    // At start-up, once the window is made: binds the two commands on the window's actions;
    // reads the two list switches of the highlighting settings, which the lists' painters
    // follow from then on (also while the dialog is open), and the lists' background from the
    // colours file for each switch that is on. The dialogs hand the window values; they never
    // reach into its widgets.
    void attach(SettingsTarget &target);

    // Tools > Options: the editor options dialog on the script editor's options and the
    // completion settings; OK applies them to the editors and the completion and writes every
    // editor, bookmark, gutter and completion key.
    void editOptions(SettingsTarget &target);
    // View > Highlighting: the highlighting dialog on the window's attributes and colours; OK
    // applies them and writes the colours file (and the background to Editor.ini); the list
    // switches are written however the dialog closes.
    void editHighlighting(SettingsTarget &target);

    EditorOptionsDialog &optionsDialog(SettingsTarget &target);
    HighlightingDialog &highlightingDialog(SettingsTarget &target);

private:
    // The highlighting dialog's two list switches: as attach() read them until the dialog is
    // made, then the dialog's own. The defaults are the dialog's.
    HighlightingSwitches switches() const;
    void report(QWidget *parent, const QStringList &failures);

    Prompts &m_prompts;
    IniSettingsStore &m_store;
    QPointer<EditorOptionsDialog> m_options;
    QPointer<HighlightingDialog> m_highlighting;
    HighlightingSwitches m_switches;
    bool m_switchesRead = false;
};

} // namespace quillon
