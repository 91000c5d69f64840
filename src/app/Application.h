#pragma once

#include <QApplication>

namespace quillon {

class Prompts;

// The program's application object. An error that no command or handler caught ends only the
// event it came with: its text is shown in an error box and the program carries on, so that it
// never ends without the questions of its close.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // Where the errors are shown; without prompts they go to stderr.
    void setPrompts(Prompts *prompts) { m_prompts = prompts; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void report(const QString &text);

    Prompts *m_prompts = nullptr;
    bool m_reporting = false;
};

} // namespace quillon
