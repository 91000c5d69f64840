#include "main/MainWindow.h"

#include "language/HighlighterAttributes.h"
#include "language/ScriptLexer.h"
#include "main/Error.h"
#include "main/ScriptEditor.h"
#include "main/ScriptFile.h"

#include <QFileInfo>
#include <QMessageBox>

namespace quillon {

namespace {

QString windowTitleFor(const QString &caption)
{
    return caption + QStringLiteral(" - Quillon by Marvane");
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_attributes(std::make_unique<HighlighterAttributes>())
    , m_editor(new ScriptEditor(this))
{
    auto *lexer = new ScriptLexer(m_editor);
    lexer->setAttributes(m_attributes.get());
    m_editor->setLexer(lexer);
    setCentralWidget(m_editor);
    setWindowTitle(windowTitleFor(QStringLiteral("Untitled1")));
    resize(900, 650);
}

MainWindow::~MainWindow() = default;

bool MainWindow::openFile(const QString &path)
{
    try {
        m_editor->setAllText(readScriptFile(path));
    } catch (const Error &e) {
        QMessageBox::critical(this, QStringLiteral("Quillon"), e.message());
        return false;
    }
    setWindowTitle(windowTitleFor(QFileInfo(path).fileName()));
    return true;
}

} // namespace quillon
