#pragma once

#include <QMainWindow>

#include <memory>

namespace quillon {

class HighlighterAttributes;
class ScriptEditor;

// The program's window: for now one script editor coloured with the script language.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    ScriptEditor *editor() const { return m_editor; }

    // Shows the file in the editor; a file that cannot be read is reported and changes nothing.
    bool openFile(const QString &path);

private:
    std::unique_ptr<HighlighterAttributes> m_attributes;
    ScriptEditor *m_editor = nullptr;
};

} // namespace quillon
