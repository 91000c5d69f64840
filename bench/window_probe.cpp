// A helper process of bench_window. Each measurement starts it afresh, so that nothing of an
// earlier run (loaded libraries, fonts, allocator pools) is counted or hidden.
//
//   bench_window_probe start FOLDER [FILE]    the program's own run (runProgram, as main() does)
//   bench_window_probe startclose FOLDER      as start, then the window closed as File > Exit
//                                               closes it (the settings written)
//   bench_window_probe bare FOLDER            a plain QMainWindow: the floor of any Qt window
//   bench_window_probe memory FOLDER FILE...  the main window with every FILE in a new tab
//   bench_window_probe scintilla FOLDER [FILE]  the peer: a bare window with one QsciScintilla
//                                               and Scintilla's "asm" lexer, given FILE's text
//   bench_window_probe barememory FOLDER FILE...  that window with one document per FILE
//   bench_window_probe run FOLDER FILE...     the program as main() runs it, with every FILE on
//                                               its command line, until it is ended
//   bench_window_probe bareidle FOLDER FILE...  the peer with one document per FILE (the last
//                                               one shown), until it is ended
//   bench_window_probe runshown FOLDER FILE...  as run, with every tab shown and painted once,
//                                               in turn, as a user looking at each file
//   bench_window_probe bareidleshown FOLDER FILE...  as bareidle, with every document shown and
//                                               painted once, in turn
//   bench_window_probe session FOLDER ROUNDS FILE...  the program with every FILE, then ROUNDS
//                                               rounds of a long session (see session())
//
// FOLDER takes the settings files; the caller points XDG_RUNTIME_DIR at it too, so the
// single-instance lock is a fresh one. start and bare print three steady-clock readings in
// nanoseconds (the same clock for every process of the machine): main() entered, the window
// first exposed, and the paint of that expose done (the next turn of the event loop); then, as
// a check, how often the editor had painted by then and how many lines it held. startclose
// prints two more readings: the close asked for and the close done. memory prints
// VmRSS before the files, VmRSS after them and VmHWM, in kB. run, bareidle and their "shown"
// forms print nothing: the caller reads their memory from outside, as the system counts it, once
// they are idle.
#include "BarePeer.h"
#include "BenchPrompts.h"
#include "CountingScans.h"

#include "app/Program.h"
#include "base/ScriptFile.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <list>

using namespace quillon;

namespace {

qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits in the event loop until the window is exposed and the paint of that expose is over.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWidget &window, QAbstractScrollArea &editor)
        : m_window(window)
    {
        editor.viewport()->installEventFilter(this);
    }

    int run()
    {
        QWindow *handle = m_window.windowHandle();
        if (!handle)
            return 3;
        if (handle->isExposed())
            exposed(); // too late to see the event: the reading is a little late
        else
            handle->installEventFilter(this);
        return QApplication::exec();
    }

    qint64 exposedAt = 0;
    qint64 paintedAt = 0;
    int editorPaints = 0;
    // Once painted, the window is closed as File > Exit closes it, timed (quitting would close it
    // too, untimed).
    bool closeWhenPainted = false;
    qint64 closeAskedAt = 0;
    qint64 closedAt = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedAt == 0)
            ++editorPaints;
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle()
            && exposedAt == 0) {
            watched->removeEventFilter(this);
            exposed();
        }
        return false;
    }

private:
    void exposed()
    {
        exposedAt = now();
        // The expose is handled (and painted) after the filter; a zero timer runs once it is.
        QTimer::singleShot(0, [this] {
            paintedAt = now();
            if (closeWhenPainted) {
                closeAskedAt = now();
                m_window.close();
                closedAt = now();
            }
            QApplication::quit();
        });
    }

    QWidget &m_window;
};

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        long kb = -1;
        if (line.startsWith(key) && std::sscanf(line.constData() + key.size(), "%ld", &kb) == 1)
            return kb;
    }
    return -1;
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Runs the event loop for a while: a user's look at what is shown, long enough for the scanners
// to run and hand over their results.
void look(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    while (timer.isActive())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Waits until the window is exposed, so that what is shown in it is also painted.
void waitForExposed(QWidget &window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        look(10);
}

// Paints the editor's view now, as the screen shows it.
void paintNow(QAbstractScrollArea &editor)
{
    editor.viewport()->repaint();
    settle();
}

int memory(const QString &folder, const QStringList &files)
{
    BenchPrompts prompts;
    MainWindowSetup setup;
    setup.prompts = &prompts;
    setup.paths = SettingsPaths::inFolder(folder);
    MainWindow window(setup);
    window.resize(1200, 900);
    window.show();
    settle();
    const long before = statusKb("VmRSS");
    for (const QString &file : files) {
        if (!window.documents()->openFileInNewTab(file)) {
            std::fprintf(stderr, "%s\n", qPrintable(prompts.lastError));
            return 2;
        }
        settle();
    }
    std::printf("%ld %ld %ld\n", before, statusKb("VmRSS"), statusKb("VmHWM"));
    return 0;
}

// The peer's memory: one document per file, each given its text and shown once, as the main
// window does with its tabs.
int bareMemory(const QStringList &files)
{
    PeerWindow bare;
    bare.window.resize(1200, 900);
    bare.window.show();
    settle();
    const long before = statusKb("VmRSS");
    std::list<QsciDocument> documents;
    for (const QString &file : files) {
        documents.emplace_back();
        bare.editor->setDocument(documents.back());
        bare.editor->setText(readScriptFile(file));
        settle();
    }
    std::printf("%ld %ld %ld\n", before, statusKb("VmRSS"), statusKb("VmHWM"));
    return 0;
}

// The peer left running with one document per file, the last one shown; with everyShown, each
// document is painted and looked at once while it is shown.
int bareIdle(const QStringList &files, bool everyShown)
{
    PeerWindow bare;
    bare.window.resize(1240, 777);
    bare.window.show();
    if (everyShown)
        waitForExposed(bare.window);
    std::list<QsciDocument> documents;
    for (const QString &file : files) {
        documents.emplace_back();
        bare.editor->setDocument(documents.back());
        bare.editor->setText(readScriptFile(file));
        if (everyShown) {
            paintNow(*bare.editor);
            look(300);
        }
    }
    return QApplication::exec();
}

void typeKey(QWidget &widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// A long session of the program with the files open: in each round the next tab is shown (which
// wakes both scanners), the caret goes to another line, three characters are typed there and one
// is taken back, and the round waits for both scanners' results to reach the panes. Every 100
// rounds, and at the start, prints the round and VmRSS in kB; at the end, after a pause of two
// seconds, "idle" and VmRSS.
int session(const QString &folder, int rounds, const QStringList &files)
{
    BenchPrompts prompts;
    CountingScanThreads scanThreads;
    ProgramSetup setup;
    setup.arguments = files;
    setup.currentFolder = QDir::currentPath();
    setup.prompts = &prompts;
    setup.settingsPaths = SettingsPaths::inFolder(folder);
    setup.scanThreads = &scanThreads;
    int failures = 0;
    setup.runLoop = [&](MainWindow &window) {
        const CountingPanes &panes = scanThreads.counting;
        // The scanners start after the first paint; their first results come after that.
        if (!waitForHandOver(panes, 0, 0))
            ++failures;
        DocumentTabs &tabs = *window.documents();
        ScriptEditor &editor = *window.editor();
        std::printf("0 %ld\n", statusKb("VmRSS"));
        std::fflush(stdout);
        for (int round = 1; round <= rounds; ++round) {
            const int labels = panes.labelResults, variables = panes.variableResults;
            tabs.selectDocument(round % tabs.count());
            editor.setCaretXY({1, 1 + (round * 7919) % editor.lines()});
            for (const char *text : {"x", "y", "z"})
                typeKey(editor, Qt::Key_X, QString::fromLatin1(text));
            typeKey(editor, Qt::Key_Backspace, {});
            if (!waitForHandOver(panes, labels, variables))
                ++failures;
            if (round % 100 == 0) {
                std::printf("%d %ld\n", round, statusKb("VmRSS"));
                std::fflush(stdout);
            }
        }
        // Then two seconds without anything to do, as a user's pause: what is left.
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(2000);
        while (pause.isActive())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("idle %ld\n", statusKb("VmRSS"));
        return 0;
    };
    const int code = runProgram(setup);
    if (!prompts.lastError.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompts.lastError));
        return 2;
    }
    if (failures > 0)
        std::fprintf(stderr, "%d rounds without both results\n", failures);
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 entered = now();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 2)
        return 3;
    const QString mode = args[0];
    const QString folder = args[1];
    if (mode == QLatin1String("memory"))
        return memory(folder, args.mid(2));
    if (mode == QLatin1String("barememory"))
        return bareMemory(args.mid(2));
    if (mode == QLatin1String("bareidle") || mode == QLatin1String("bareidleshown"))
        return bareIdle(args.mid(2), mode == QLatin1String("bareidleshown"));
    if (mode == QLatin1String("session") && args.size() > 2)
        return session(folder, args[2].toInt(), args.mid(3));

    qint64 exposedAt = 0, paintedAt = 0, closeAskedAt = 0, closedAt = 0;
    int paints = 0, lines = 0;
    const auto watchUntilPainted = [&](QWidget &window, QAbstractScrollArea &editor) {
        ExposeWatch watch(window, editor);
        watch.closeWhenPainted = mode == QLatin1String("startclose");
        const int result = watch.run();
        exposedAt = watch.exposedAt;
        paintedAt = watch.paintedAt;
        paints = watch.editorPaints;
        closeAskedAt = watch.closeAskedAt;
        closedAt = watch.closedAt;
        return result;
    };
    int code = 0;
    if (mode == QLatin1String("bare")) {
        QMainWindow window;
        auto *editor = new QPlainTextEdit;
        window.setCentralWidget(editor);
        window.show();
        code = watchUntilPainted(window, *editor);
        lines = editor->blockCount();
    } else if (mode == QLatin1String("scintilla")) {
        PeerWindow bare;
        bare.window.resize(1240, 777); // the main window's first size
        if (args.size() > 2)
            bare.editor->setText(readScriptFile(args[2]));
        bare.window.show();
        lines = bare.editor->lines();
        code = watchUntilPainted(bare.window, *bare.editor);
    } else {
        BenchPrompts prompts;
        ProgramSetup setup;
        setup.arguments = args.mid(2);
        setup.currentFolder = QDir::currentPath();
        setup.prompts = &prompts;
        setup.settingsPaths = SettingsPaths::inFolder(folder);
        const bool runs = mode == QLatin1String("run") || mode == QLatin1String("runshown");
        if (mode == QLatin1String("runshown")) {
            // Every tab shown and painted once, in turn, ending on the last one as at the start.
            setup.runLoop = [](MainWindow &window) {
                waitForExposed(window);
                DocumentTabs &tabs = *window.documents();
                for (int i = 0; i < tabs.count(); ++i) {
                    tabs.selectDocument(i);
                    paintNow(*window.editor());
                    look(300);
                }
                return QApplication::exec();
            };
        } else if (!runs) {
            setup.runLoop = [&](MainWindow &window) {
                lines = window.editor()->lines();
                return watchUntilPainted(window, *window.editor());
            };
        }
        code = runProgram(setup);
        if (runs)
            return code;
        if (!prompts.lastError.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(prompts.lastError));
            return 2;
        }
    }
    if (code != 0 || paintedAt == 0)
        return code != 0 ? code : 3;
    std::printf("%lld %lld %lld %d %d", entered, exposedAt, paintedAt, paints, lines);
    if (closedAt != 0)
        std::printf(" %lld %lld", closeAskedAt, closedAt);
    std::printf("\n");
    return 0;
}
