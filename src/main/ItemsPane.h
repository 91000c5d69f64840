#pragma once

#include "main/ItemsPaneModel.h"
#include "main/PaneSize.h"
#include "main/WindowState.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSplitter;

namespace quillon {

class ActionTable;
class CommandReference;
class CommandsView;
class HighlighterAttributes;
class LabelsView;
class Prompts;
class SnippetsPane;

// The items pane at the window's right: the registers and flags strip over three stacked groups
// (code snippets, labels with their Sort box, commands) in a splitter, which share the pane's
// height by ItemsPaneModel's rules. It stands in a splitter beside the documents and keeps its
// width there. It binds its own View entry and those of the strip and the groups on the window's
// action table, keeps their checks and enabled states in step with the groups, and reads and
// applies its part of the window's settings. Where its contents go (a chosen register
// or flag, a snippet, a label, a command) is the window's business: it says so by signals and
// its views' own.
class ItemsPane : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        Prompts &prompts;
        const ActionTable &actions; // the window's: the strip's and the groups' View entries
        CommandReference &reference; // the Commands group's tree
        HighlighterAttributes &attributes;
    };

    ItemsPane(const Setup &setup, QWidget *parent = nullptr);

    static constexpr int builtWidth = 209;

    SnippetsPane *snippetsPane() const { return m_snippetsPane; }
    LabelsView *labelsView() const { return m_labelsView; }
    CommandsView *commandsView() const { return m_commandsView; }
    ItemsPaneModel &model() { return m_model; }

    // The pane's height as the window is built, before it is first shown; and its width, in a
    // splitter whose two parts have `room`.
    void setBuiltHeight(int height);
    void setBuiltRoom(int room);
    // The pane goes while no document is open; its View entry keeps its check for coming back.
    void setDocumentOpen(bool open);
    // Whether the stored group heights survive the first height change (set while settings were
    // stored).
    void setKeepStoredHeights(bool keep) { m_model.skipFirstResize = keep; }

    // The pane's part of the settings: whether it is shown, its width, the strip, the groups and
    // the labels' Sort box.
    void storeSettings(WindowLayout &layout, ViewSwitches &view) const;
    void applySettings(const WindowLayout &layout, const ViewSwitches &view);

Q_SIGNALS:
    // A register (in lower case) or a flag chosen in the strip, for the script at the caret.
    void insertRequested(const QString &text);
    // The pane's height changed after its first size and the groups took the change; false
    // while the change was the start-up one that kept the stored heights.
    void heightSpread(bool spread);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createStrip();
    void createGroups();
    bool guarded(const std::function<void()> &handler);
    void showGroup(ItemsPaneModel::Group group);
    void heightChanged(int oldHeight, int newHeight);
    // Pushes the model's groups and strip into the widgets.
    void applyModel();

    Prompts &m_prompts;
    const ActionTable &m_actions;
    ItemsPaneModel m_model;
    PaneSize m_width;
    QWidget *m_registersStrip = nullptr;
    QComboBox *m_registers = nullptr;
    QComboBox *m_flags = nullptr;
    QSplitter *m_splitter = nullptr;
    QGroupBox *m_groups[3] = {};
    QCheckBox *m_sortLabelsBox = nullptr;
    QLabel *m_sortCaption = nullptr;
    SnippetsPane *m_snippetsPane = nullptr;
    LabelsView *m_labelsView = nullptr;
    CommandsView *m_commandsView = nullptr;
};

} // namespace quillon
