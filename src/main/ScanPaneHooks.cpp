/*
 * Connects the scanners to the window: it reads the current document's text for a scan, names that
 * document by its id, and hands scan results to the Labels and Variables models. Double-clicks in
 * either pane come back as jumpRequested signals, which move the current script editor to that
 * line and, for a variable use, select its name.
 */
#include "main/ScanPaneHooks.h"

#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/ScanResultPanes.h"
#include "widgets/Guard.h"

namespace quillon {

ScanPaneHooks::ScanPaneHooks(const Setup &setup)
    : QObject(&setup.window)
    , m_documents(setup.documents)
    , m_userCommands(setup.userCommands)
    , m_labels(setup.labels)
    , m_variables(setup.variables)
    , m_prompts(setup.prompts)
    , m_window(setup.window)
{
    connect(&m_labels, &LabelsView::jumpRequested, this, [this](int line) {
        guarded([this, line] {
            // Nothing happens when no document is open or the tabs give no editor.
            if (ScriptEditor *e = m_documents.editor(); e && m_documents.hasDocuments())
                jumpToScanResult(*e, line);
        });
    });
    connect(&m_variables, &VariablesView::jumpRequested, this,
            [this](int line, int column, int length) {
                guarded([=, this] {
                    if (ScriptEditor *e = m_documents.editor(); e && m_documents.hasDocuments())
                        jumpToScanResult(*e, line, column, length);
                });
            });
}

bool ScanPaneHooks::guarded(const std::function<void()> &handler)
{
    return runGuarded(m_prompts, &m_window, handler);
}

LineSnapshot ScanPaneHooks::scanLines() const
{
    const ScriptEditor *e = m_documents.editor();
    if (!e || !m_documents.hasDocuments())
        return {};
    // One pass over the editor's own buffer, not one call per line.
    const auto *text = reinterpret_cast<const char *>(
        e->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const auto length = qsizetype(e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // A null pointer gives an empty view, whatever length the editor reports.
    return LineSnapshot::fromUtf8(QByteArrayView(text, text ? length : 0));
}

quint64 ScanPaneHooks::scannedDocument() const
{
    const int index = m_documents.currentIndex();
    // With no current tab (index -1), the scanned document is reported as 0.
    return index >= 0 ? m_documents.documents().at(index)->id : 0;
}

void ScanPaneHooks::showLabels(const QList<ScannedLabel> &labels)
{
    m_labels.labelsModel().setLabels(labels);
}

void ScanPaneHooks::showVariables(const QList<VariableGroup> &variables)
{
    m_variables.variablesModel().setGroups(variables);
}

} // namespace quillon
