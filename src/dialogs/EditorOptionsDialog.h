#pragma once

#include "dialogs/KeyStrokePage.h"
#include "editor/CompletionSettings.h"
#include "editor/EditorOptions.h"
#include "widgets/ColorBox.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillon {

class HotKeyEdit;
class Prompts;

// The editor options dialog: pages Display, Options, Keystrokes and Completion Proposal. It works
// on the values it is given and changes them only when closed with OK; Cancel leaves both the
// editor's options and the completion settings as they were.
class EditorOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for a font, starting at the given one; monospaced limits the choice to fixed-pitch
    // fonts. nullopt when cancelled.
    using FontChooser
        = std::function<std::optional<QFont>(const QFont &initial, bool monospaced, QWidget *)>;

    EditorOptionsDialog(Prompts &prompts, QWidget *parent = nullptr);
    ~EditorOptionsDialog() override;

    // Shows the dialog modally on the values; with OK they take what the dialog shows and true is
    // returned. Null options: false at once.
    bool execute(EditorOptions *options, CompletionSettings *completion);

    // The boxes from the values, and the values from the boxes. putData keeps every value no box
    // shows (option flags without a box, undo count, colours of the selection, ...).
    void getData(const EditorOptions &options, const CompletionSettings &completion);
    void putData(EditorOptions &options, CompletionSettings &completion) const;

    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }
    void setColorChooser(ColorBox::Chooser chooser);

    // Checks the field that has the focus and runs the Keystrokes page's pending change; stays
    // open (false) when one of them refuses.
    void accept() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    struct Panel;
    QWidget *makeDisplayPage();
    QWidget *makeOptionsPage();
    QWidget *makeKeystrokesPage();
    QWidget *makeCompletionPage();
    QToolButton *makeColorPanel(Panel &panel, const QString &name);
    void showPanel(const Panel &panel);
    void chooseFont(QLabel *label, FontSetting &font, bool monospaced);
    QFont drawnFont(const QLabel *label, const FontSetting &font) const;
    void showFont(QLabel *label, const FontSetting &font);
    void enableGutterFont(bool use);

    // Keystrokes page
    void fillKeyList();
    void setRowTexts(int row);
    void onCurrentRowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    KeyStrokePageModel::EditArea editArea() const;
    bool updateRow(int row); // false when refused (the message is shown)
    void onUpdateClicked();
    void onAddClicked();
    void onRemoveClicked();
    void leaveCommandBox();
    bool completeCommandPrefix(QChar typed);
    int selectedRow() const;

    // Completion page
    bool checkShortCutBox(QComboBox *box);

    Prompts &m_prompts;
    FontChooser m_fontChooser;
    ColorBox::Chooser m_panelChooser; // null: the system colour dialog
    QTabWidget *m_pages = nullptr;

    QCheckBox *m_gutterVisible = nullptr, *m_gutterAutoSize = nullptr,
              *m_gutterLineNumbers = nullptr, *m_gutterZeroStart = nullptr,
              *m_gutterLeadingZeros = nullptr, *m_gutterUseFont = nullptr;
    QLabel *m_gutterFontLabel = nullptr, *m_editorFontLabel = nullptr;
    QPushButton *m_gutterFontButton = nullptr;
    FontSetting m_gutterFont, m_editorFont;
    std::unique_ptr<Panel> m_gutterColor, m_edgeColor;
    QLineEdit *m_rightEdge = nullptr, *m_lineSpacing = nullptr, *m_tabWidth = nullptr;
    QCheckBox *m_bookmarkKeys = nullptr, *m_bookmarkVisible = nullptr;

    QList<QCheckBox *> m_optionBoxes; // one per optionBoxes() entry
    QComboBox *m_insertCaret = nullptr, *m_overwriteCaret = nullptr;

    KeyStrokePageModel m_keys;
    QTreeWidget *m_keyList = nullptr;
    QComboBox *m_command = nullptr;
    HotKeyEdit *m_key1 = nullptr, *m_key2 = nullptr;
    int m_editedRow = -1;
    bool m_inLeaveRule = false;

    QWidget *m_completionPage = nullptr;
    QCheckBox *m_autoInvoke = nullptr, *m_limitToMatched = nullptr, *m_lowercase = nullptr;
    ColorBox *m_completionColor = nullptr;
    QLineEdit *m_lines = nullptr, *m_width = nullptr;
    QLabel *m_completionFontLabel = nullptr;
    FontSetting m_completionFont;
    QComboBox *m_cmdShortCut = nullptr, *m_lblShortCut = nullptr;
    QString m_cmdShortCutValid, m_lblShortCutValid;
    bool m_checkingShortCut = false;
};

} // namespace quillon
