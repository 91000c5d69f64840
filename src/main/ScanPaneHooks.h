#pragma once

#include "main/WindowHooks.h"

#include <QObject>

#include <functional>

class QWidget;

namespace quillon {

class DocumentTabs;
class LabelsView;
class Prompts;
class VariablesView;

// What the scanners see of the window: the shown document's lines, and the Labels and Variables
// panes their results go to. A row chosen in either pane leads the script editor to it.
class ScanPaneHooks : public QObject, public ScanPanes
{
    Q_OBJECT

public:
    struct Setup
    {
        DocumentTabs &documents;
        const UserCommands &userCommands;
        LabelsView &labels;
        VariablesView &variables;
        Prompts &prompts;
        QWidget &window; // the parent of the messages
    };

    explicit ScanPaneHooks(const Setup &setup);

    // "Only Show Declared Variables" as its box has it now.
    void setOnlyDeclared(bool onlyDeclared) { m_onlyDeclared = onlyDeclared; }

    LineSnapshot scanLines() const override;
    quint64 scannedDocument() const override;
    bool onlyDeclaredVariables() const override { return m_onlyDeclared; }
    const UserCommands *scanUserCommands() const override { return &m_userCommands; }
    void showLabels(const QList<ScannedLabel> &labels) override;
    void showVariables(const QList<VariableGroup> &variables) override;

private:
    bool guarded(const std::function<void()> &handler);

    DocumentTabs &m_documents;
    const UserCommands &m_userCommands;
    LabelsView &m_labels;
    VariablesView &m_variables;
    Prompts &m_prompts;
    QWidget &m_window;
    bool m_onlyDeclared = false;
};

} // namespace quillon
