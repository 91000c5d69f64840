#pragma once

#include "dialogs/HighlightingModel.h"
#include "widgets/ColorBox.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace quillon {

class HighlighterAttributes;
class Prompts;
class ScriptEditor;

// The highlighting colours dialog: the colours and styles of the script's token kinds, the caret
// line's colour and the background, shown in a preview as they are changed. It works on a copy
// made at each showing; OK hands the copy back, Cancel drops it. Scheme files are saved from and
// loaded into the copy. The two switches of the command and variables lists are its own and keep
// their state whichever way it is closed.
class HighlightingDialog : public QDialog
{
    Q_OBJECT

public:
    // folder: where the scheme file dialogs start.
    HighlightingDialog(Prompts &prompts, const QString &folder, QWidget *parent = nullptr);
    ~HighlightingDialog() override;

    // Shows the dialog modally on a copy of the attributes and the two colours; with OK they take
    // what the copy holds and true is returned.
    bool execute(HighlighterAttributes &attributes, Color32 &background, Color32 &activeLine);
    // The same without the modal loop, for execute and for tests: start makes the copy and shows
    // the entry selected; finish hands the copy back (accepted) and frees it.
    void start(const HighlighterAttributes &attributes, Color32 background, Color32 activeLine);
    void finish(bool accepted, HighlighterAttributes &attributes, Color32 &background,
                Color32 &activeLine);

    bool highlightCommandList() const;
    bool highlightVariablesList() const;
    void setSwitches(bool commandList, bool variablesList);

    void setColorChooser(const ColorBox::Chooser &chooser);
    ScriptEditor *preview() const { return m_preview; }
    const HighlightWork &work() const { return m_work; }
    // Selects the list's entry with that caption, as a click on it does; false when none has it.
    bool selectEntry(const QString &caption);

    void saveScheme();
    void loadScheme();

    // The preview's text.
    static QString previewText();

Q_SIGNALS:
    // A list switch changed, by the user or by setSwitches: the lists' painters follow it at once,
    // whether or not the dialog is then confirmed.
    void switchesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void showEntry();
    void showHex(int group);
    void applyToAttribute();
    void leaveHexEdit();
    void applyHexEdits();
    void showPreviewColors();
    void fitPreview();

    Prompts &m_prompts;
    QString m_folder;
    std::unique_ptr<HighlighterAttributes> m_working;
    HighlightWork m_work;
    QListWidget *m_entries = nullptr;
    ColorBox *m_foreground = nullptr;
    ColorBox *m_background = nullptr;
    std::array<std::array<QLineEdit *, 3>, 2> m_hex {};
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr;
    QCheckBox *m_commandList = nullptr, *m_variablesList = nullptr;
    ScriptEditor *m_preview = nullptr;
};

} // namespace quillon
