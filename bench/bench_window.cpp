// The main window with 100,000-line scripts (about 3 MB each), each figure beside a baseline
// measured in the same run.
//
// OpenInNewTab: DocumentTabs::openFileInNewTab on a shown window, then the events it leaves
//   behind (layout, the paint of the visible lines with their colouring). Baselines: reading the
//   file's bytes alone; a shown QsciScintilla with the script lexer given the same text by
//   setText, painted.
// SwitchTabs: selectDocument between two such documents, each direction on its own, painted.
//   Baseline: the same QsciScintilla switching between two documents by setDocument, painted.
// SwitchTabsWithHandOver: the same switch with the window's scanners running, which every switch
//   wakes: the main thread's processor time from the switch until both scanners' results are
//   shown and painted. Baseline: the bare setDocument with its paint, its processor time, in turn.
// Save: DocumentTabs::save of such a document. Baselines: writing the encoded bytes alone (open,
//   write, close) and writeFileAtomically of them.
// StartToShown: a fresh process (bench_window_probe) from the moment it is started to the end of
//   the paint of the main window's first expose, offscreen: without a file, with a script, and a
//   plain QMainWindow as the floor. The median of the runs, and the part up to main().
// CommandReference: what the command reference adds to start-up: the command editor made on a
//   shown window (it opens the database, focuses its first command and publishes the shown ones
//   into the Commands pane and the completion names, then the events this leaves), with the
//   built-in 147 commands and with a 5,000-command Commands.dat. Baseline ("core ms"): opening
//   and publishing the same database without any widget.
// StartWithSettings: StartToShown without a file, with a full Editor.ini and CustomHL.ini in the
//   settings folder, beside the same start without them: both in each round, the order swapping;
//   the ratio is the median of the rounds' ratios (with its quartiles).
// LongRecentList: an Editor.ini of the largest size read (4 MiB) whose [MRU] holds as many
//   recent files as fit, as if written by hand: paths of about 40 characters (87,000 entries) or
//   of 4 to 6 (330,000). A fresh process (bench_window_probe startclose) from its start to the
//   end of the first paint, then the close (File > Exit, which writes the file back). The peer,
//   in turn with it: QSettings in its INI format reading the same file and taking every value
//   of [MRU]; beside them the same start and close without a settings file, and the program's
//   own reading of the file and its recent files, in this process.
// Memory: a fresh process with the main window shown, then ten different scripts opened in new
//   tabs; VmRSS after minus VmRSS before, per script. Peer, alternating with it: a fresh process
//   with the bare QsciScintilla window given the ten scripts as ten documents.
// TypeKey: one character typed (key press and release through the event loop, then the paint)
//   at the start of line 1, of the middle line and of the last line of a shown script; the
//   main-thread time. Peer, alternating with it: the bare window (a QMainWindow with one
//   QsciScintilla and Scintilla's "asm" lexer) with the same text, the same key at the same place.
// StartX11: under a real X server (DISPLAY set; skipped otherwise) a fresh process from the
//   moment it is started to the end of the paint of its window's first expose, the program and
//   the bare QsciScintilla window (the peer, built by bench_window_probe) alternating: without a
//   file and with the script.
#include "BarePeer.h"
#include "BenchPrompts.h"
#include "CommandFile.h"
#include "CountingScans.h"
#include "GuiTiming.h"
#include "Median.h"
#include "ScriptFolder.h"

#include "base/AtomicFile.h"
#include "base/IniFile.h"
#include "base/ScriptFile.h"
#include "commands/CommandDatabase.h"
#include "commands/CommandEditor.h"
#include "commands/CommandReference.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "language/ScriptLexer.h"
#include "language/UserCommands.h"
#include "main/DocumentTabs.h"
#include "main/MainWindow.h"
#include "main/RecentFileList.h"
#include "main/SettingsStore.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace quillon;

namespace {

constexpr int ScriptLines = 100000;
constexpr int ScriptCount = 10;

qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ten different scripts written as the program writes them, shared by all benchmarks.
struct Scripts : ScriptFolder
{
    Scripts()
        : ScriptFolder(ScriptCount, ScriptLines)
    { }
};

const Scripts &scripts()
{
    static const Scripts s;
    return s;
}

// Counts the paints of a widget, to be sure a measured step really drew something.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The main window as a user sees it, with its settings in a folder of its own.
struct ShownWindow
{
    // scanThreads: the window's scanners (none by default).
    explicit ShownWindow(ScanThreads *scanThreads = nullptr)
    {
        MainWindowSetup setup;
        setup.prompts = &prompts;
        setup.paths = SettingsPaths::inFolder(settings.path());
        setup.scanThreads = scanThreads;
        window = std::make_unique<MainWindow>(setup);
        window->resize(1200, 900);
        window->show();
        settle();
        paints = std::make_unique<PaintCount>(window->editor()->viewport());
    }
    DocumentTabs &tabs() const { return *window->documents(); }
    // The time of one step with the events it leaves behind; the editor's paints are counted.
    double measure(const auto &step)
    {
        const int before = paints->count;
        const double seconds = secondsOf([&] {
            step();
            settle();
        });
        paintsSeen += paints->count - before;
        return seconds;
    }

    BenchPrompts prompts;
    QTemporaryDir settings;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PaintCount> paints;
    int paintsSeen = 0;
};

// A bare editor of the same size with the script lexer: the floor of showing a text.
struct BareEditor
{
    BareEditor()
    {
        editor.setLexer(new ScriptLexer(&editor));
        editor.setUtf8(true);
        editor.resize(1000, 800);
        editor.show();
        settle();
    }
    QsciScintilla editor;
};

// The first two scripts as two documents of the bare editor, the second one shown.
void loadBareDocuments(BareEditor &bare, QsciDocument (&documents)[2])
{
    for (int i = 0; i < 2; ++i) {
        bare.editor.setDocument(documents[i]);
        bare.editor.setText(readScriptFile(scripts().paths[i]));
    }
    settle();
}

bool failed(benchmark::State &state, const ShownWindow &shown)
{
    if (shown.prompts.lastError.isEmpty())
        return false;
    state.SkipWithError(qPrintable(shown.prompts.lastError));
    return true;
}

void OpenInNewTab(benchmark::State &state)
{
    const QString &path = scripts().paths.first();
    ShownWindow shown;
    BareEditor bare;
    double readTotal = 0, setTextTotal = 0, openTotal = 0;
    for (auto _ : state) {
        const double open = shown.measure([&] { shown.tabs().openFileInNewTab(path); });
        state.SetIterationTime(open);
        openTotal += open;
        if (failed(state, shown))
            return;
        shown.tabs().closeCurrent();
        settle();

        QByteArray bytes;
        readTotal += secondsOf([&] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        });
        const QString text = decodeScriptBytes(bytes);
        setTextTotal += secondsOf([&] {
            bare.editor.setText(text);
            settle();
        });
        bare.editor.setText(QString());
        settle();
    }
    const double n = double(state.iterations());
    state.counters["open ms"] = openTotal / n * 1e3;
    state.counters["read bytes ms"] = readTotal / n * 1e3;
    state.counters["setText ms"] = setTextTotal / n * 1e3;
    state.counters["x setText"] = openTotal / setTextTotal;
    state.counters["paints"] = shown.paintsSeen / n;
}
BENCHMARK(OpenInNewTab)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void SwitchTabs(benchmark::State &state)
{
    ShownWindow shown;
    for (int i = 0; i < 2; ++i)
        shown.tabs().openFileInNewTab(scripts().paths[i]);
    settle();
    if (failed(state, shown))
        return;
    const int first = shown.tabs().count() - 2, second = first + 1;

    BareEditor bare;
    QsciDocument documents[2];
    loadBareDocuments(bare, documents);

    double total[2] = {}, bareTotal[2] = {};
    long counted[2] = {};
    int to = first;
    for (auto _ : state) {
        const int direction = to == first ? 0 : 1;
        const double time = shown.measure([&] { shown.tabs().selectDocument(to); });
        state.SetIterationTime(time);
        total[direction] += time;
        ++counted[direction];
        bareTotal[direction] += secondsOf([&] {
            bare.editor.setDocument(documents[direction]);
            settle();
        });
        to = to == first ? second : first;
    }
    if (failed(state, shown))
        return;
    state.counters["to 1st ms"] = total[0] / double(counted[0]) * 1e3;
    state.counters["to 2nd ms"] = total[1] / double(counted[1]) * 1e3;
    state.counters["setDocument ms"]
        = (bareTotal[0] + bareTotal[1]) / double(counted[0] + counted[1]) * 1e3;
    state.counters["paints"] = shown.paintsSeen / double(state.iterations());
}
BENCHMARK(SwitchTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The processor time the calling thread has used, in seconds.
double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// SwitchTabs with the window's scanners running, as in the program: each switch wakes both, and
// their results reach the panes some tens of milliseconds later. Timed: the main thread's
// processor time from the switch until both results are shown and painted (the switch, the copy
// of the lines for the scanners, both hand-overs and the repaints they cause; not the waiting in
// between), beside the bare editor's setDocument with its paint, in turn.
void SwitchTabsWithHandOver(benchmark::State &state)
{
    CountingScanThreads scanThreads;
    ShownWindow shown(&scanThreads);
    for (int i = 0; i < 2; ++i)
        shown.tabs().openFileInNewTab(scripts().paths[i]);
    const CountingPanes &panes = scanThreads.counting;
    if (failed(state, shown) || !waitForHandOver(panes, 0, 0)) {
        state.SkipWithError("no results from the scanners");
        return;
    }
    const int first = shown.tabs().count() - 2, second = first + 1;
    BareEditor bare;
    QsciDocument documents[2];
    loadBareDocuments(bare, documents);

    std::vector<double> switched, withHandOver, bareSwitch;
    int timeOuts = 0;
    int to = first;
    for (auto _ : state) {
        const int labels = panes.labelResults, variables = panes.variableResults;
        const double start = threadSeconds();
        const double wall = secondsOf([&] {
            shown.tabs().selectDocument(to);
            settle();
        });
        switched.push_back(threadSeconds() - start);
        if (!waitForHandOver(panes, labels, variables))
            ++timeOuts;
        settle();
        withHandOver.push_back(threadSeconds() - start);
        state.SetIterationTime(withHandOver.back());
        benchmark::DoNotOptimize(wall);
        const double bareStart = threadSeconds();
        bare.editor.setDocument(documents[to == first ? 0 : 1]);
        settle();
        bareSwitch.push_back(threadSeconds() - bareStart);
        to = to == first ? second : first;
    }
    state.counters["switch ms"] = median(switched) * 1e3;
    state.counters["with hand-over ms"] = median(withHandOver) * 1e3;
    state.counters["setDocument ms"] = median(bareSwitch) * 1e3;
    state.counters["x setDocument"] = median(withHandOver) / median(bareSwitch);
    state.counters["time-outs"] = timeOuts;
}
BENCHMARK(SwitchTabsWithHandOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void Save(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.txt"));
    const QString copyPath = folder.filePath(QStringLiteral("bytes.txt"));
    QFile::copy(scripts().paths.first(), path);
    ShownWindow shown;
    shown.tabs().openFileInNewTab(path);
    settle();
    const QByteArray bytes = encodeScriptText(readScriptFile(path));

    double saveTotal = 0, writeTotal = 0, atomicTotal = 0;
    for (auto _ : state) {
        const double save = shown.measure([&] { shown.tabs().save(); });
        state.SetIterationTime(save);
        saveTotal += save;
        if (failed(state, shown))
            return;
        writeTotal += secondsOf([&] {
            QFile file(copyPath);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(bytes);
        });
        atomicTotal += secondsOf([&] { writeFileAtomically(copyPath, bytes); });
    }
    if (QFile(path).size() != bytes.size())
        state.SkipWithError("the saved file differs in size");
    const double n = double(state.iterations());
    state.counters["save ms"] = saveTotal / n * 1e3;
    state.counters["write bytes ms"] = writeTotal / n * 1e3;
    state.counters["atomic bytes ms"] = atomicTotal / n * 1e3;
}
BENCHMARK(Save)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

QString probePath()
{
    return QApplication::applicationDirPath() + QStringLiteral("/bench_window_probe");
}

// Runs the probe in a fresh folder (given the files of settingsFiles first) on a platform; its
// output split into numbers, or empty on a failure.
std::vector<qint64> runProbe(const QStringList &arguments, qint64 *startedAt = nullptr,
                             const QHash<QString, QByteArray> &settingsFiles = {},
                             const QString &platform = QStringLiteral("offscreen"))
{
    QTemporaryDir folder;
    for (auto file = settingsFiles.begin(); file != settingsFiles.end(); ++file) {
        QFile out(folder.filePath(file.key()));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.value()) != file.value().size())
            return {};
    }
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    probe.setProcessEnvironment(environment);
    QStringList all {arguments.first(), folder.path()};
    all += arguments.mid(1);
    if (startedAt)
        *startedAt = now();
    probe.start(probePath(), all);
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {};
    std::vector<qint64> numbers;
    for (const QByteArray &word : probe.readAllStandardOutput().split(' '))
        numbers.push_back(word.toLongLong());
    return numbers;
}

enum StartKind { BareWindow, NoFile, WithScript };

void StartToShown(benchmark::State &state)
{
    const auto kind = StartKind(state.range(0));
    QStringList arguments {kind == BareWindow ? QStringLiteral("bare") : QStringLiteral("start")};
    if (kind == WithScript)
        arguments << scripts().paths.first();
    runProbe(arguments); // the libraries and the file into the page cache
    std::vector<double> shown, toMain, exposed;
    for (auto _ : state) {
        qint64 startedAt = 0;
        const std::vector<qint64> times = runProbe(arguments, &startedAt);
        // A run that painted nothing, or did not load the script, measured something else.
        const qint64 wantedLines = kind == WithScript ? ScriptLines : 1;
        if (times.size() != 5 || times[3] < 1 || times[4] < wantedLines) {
            state.SkipWithError("the probe failed or did not paint the script");
            return;
        }
        const double seconds = double(times[2] - startedAt) * 1e-9;
        state.SetIterationTime(seconds);
        shown.push_back(seconds * 1e3);
        toMain.push_back(double(times[0] - startedAt) * 1e-6);
        exposed.push_back(double(times[1] - startedAt) * 1e-6);
    }
    state.counters["median ms"] = median(shown);
    state.counters["min ms"] = *std::min_element(shown.begin(), shown.end());
    state.counters["to main ms"] = median(toMain);
    state.counters["to expose ms"] = median(exposed);
}
BENCHMARK(StartToShown)
    ->ArgName("bare0_nofile1_script2")
    ->Arg(BareWindow)
    ->Arg(NoFile)
    ->Arg(WithScript)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// A full Editor.ini (every key of the window, the editor, the completion and ten recent files)
// and a full CustomHL.ini, as the program writes them, with a few values away from the built-in
// ones so that applying them does some work.
QHash<QString, QByteArray> fullSettingsFiles()
{
    QTemporaryDir folder;
    const SettingsPaths paths = SettingsPaths::inFolder(folder.path());
    RecentFileList recent;
    for (int i = 0; i < RecentFileList::Limit; ++i)
        recent.add(QStringLiteral("/home/user/scripts/script%1.vsc").arg(i));
    IniSettingsStore store(paths, recent);
    WindowSettings settings;
    settings.layout.bounds = QRect(40, 30, 1240, 777);
    settings.layout.infoPaneHeight = 180;
    settings.layout.itemsPaneWidth = 230;
    settings.layout.groups = {{{true, 140}, {true, 250}, {true, 260}}};
    settings.editor = builtInEditorOptions();
    settings.editor.tabWidth = 4;
    settings.editor.rightEdge = 100;
    settings.view.sortLabels = true;
    store.saveEditorOptions(settings.editor, settings.completion);
    store.saveAtClose(settings);

    HighlighterAttributes attributes;
    attributes.setForeground(HighlighterAttributes::CommentAttri, 0x008000);
    attributes.saveToFile(paths.customHL());
    IniFile colours(paths.customHL());
    colours.writeInteger(u"Whitespace", u"Background", 0xF0F0F0);
    colours.writeInteger(u"ActiveLine", u"Background", 0xE0FFFF);

    QHash<QString, QByteArray> files;
    for (const QString &path : {paths.editorIni(), paths.customHL()}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QFileInfo(path).fileName(), file.readAll());
    }
    return files;
}

// Start to shown with a full Editor.ini and CustomHL.ini beside the same start without them,
// the two runs alternating so that both see the same load of the machine.
void StartWithSettings(benchmark::State &state)
{
    const QHash<QString, QByteArray> files = fullSettingsFiles();
    if (files.size() != 2) {
        state.SkipWithError("the settings files could not be made");
        return;
    }
    const QStringList arguments {QStringLiteral("start")};
    // The libraries into the page cache, both ways.
    runProbe(arguments, nullptr, files);
    runProbe(arguments);
    // Each round starts both ways back to back, the order swapping every round, so that a burst
    // of load on the shared machine falls on both halves of a pair alike; the figure is the
    // median of the rounds' ratios.
    std::vector<double> with, without, ratios;
    bool withFirst = true;
    for (auto _ : state) {
        withFirst = !withFirst;
        for (const bool settings : {withFirst, !withFirst}) {
            qint64 startedAt = 0;
            const std::vector<qint64> times
                = runProbe(arguments, &startedAt, settings ? files : QHash<QString, QByteArray> {});
            if (times.size() != 5 || times[3] < 1) {
                state.SkipWithError("the probe failed or did not paint");
                return;
            }
            const double ms = double(times[2] - startedAt) * 1e-6;
            (settings ? with : without).push_back(ms);
            if (settings)
                state.SetIterationTime(ms * 1e-3);
        }
        ratios.push_back(with.back() / without.back());
    }
    // What reading the two files costs in itself, in this process.
    QTemporaryDir folder;
    for (auto file = files.begin(); file != files.end(); ++file) {
        QFile out(folder.filePath(file.key()));
        if (out.open(QIODevice::WriteOnly))
            out.write(file.value());
    }
    std::vector<double> reading;
    for (int i = 0; i < 50; ++i) {
        reading.push_back(secondsOf([&] {
            RecentFileList recent;
            IniSettingsStore store(SettingsPaths::inFolder(folder.path()), recent);
            HighlighterAttributes attributes;
            EditorColors colors;
            WindowSettings settings;
            store.loadHighlighting(attributes, colors);
            store.loadRecentFiles();
            store.loadSettings(settings);
            benchmark::DoNotOptimize(settings);
        }));
    }
    state.counters["median ms"] = median(with);
    state.counters["no settings median ms"] = median(without);
    state.counters["ratio"] = median(ratios);
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio q1"] = ratios[ratios.size() / 4];
    state.counters["ratio q3"] = ratios[ratios.size() * 3 / 4];
    state.counters["min ms"] = *std::min_element(with.begin(), with.end());
    state.counters["no settings min ms"] = *std::min_element(without.begin(), without.end());
    state.counters["reading ms"] = median(reading) * 1e3;
}
BENCHMARK(StartWithSettings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(61);

// A settings file of MaxIniFileSize bytes at most whose [MRU] holds as many recent files as fit,
// keyed as the close writes them; its number of entries in entries.
QByteArray longRecentListFile(bool shortPaths, int &entries)
{
    const char *const folders[] = {"/home/user/scripts", "/home/user/projects/unpackers",
                                   "/srv/share/debug/targets", "/home/user/Desktop"};
    QByteArray text = "[MRU]\r\n";
    for (entries = 0;; ++entries) {
        const QByteArray number = QByteArray::number(entries);
        const QByteArray path = shortPaths
            ? QByteArray("/s/" + QByteArray::number(entries % 1000))
            : QByteArray(folders[entries % 4] + QByteArray("/unpack_") + number + ".vsc");
        const QByteArray line = number + '=' + path + "\r\n";
        if (text.size() + line.size() > MaxIniFileSize)
            return text;
        text += line;
    }
}

// QSettings reading the file and taking every value of [MRU]: how many it took.
qsizetype readWithQSettings(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("MRU"));
    QStringList values;
    for (const QString &key : settings.childKeys())
        values << settings.value(key).toString();
    return values.size();
}

void LongRecentList(benchmark::State &state)
{
    int entries = 0;
    const QByteArray bytes = longRecentListFile(state.range(0) != 0, entries);
    const QHash<QString, QByteArray> files {{QStringLiteral("Editor.ini"), bytes}};
    const QStringList arguments {QStringLiteral("startclose")};
    // The libraries into the page cache.
    runProbe(arguments, nullptr, files);
    std::vector<double> shown, closed, bareShown, bareClosed, peer, reading;
    for (auto _ : state) {
        for (const bool withFile : {true, false}) {
            qint64 startedAt = 0;
            const std::vector<qint64> times
                = runProbe(arguments, &startedAt, withFile ? files : QHash<QString, QByteArray> {});
            if (times.size() != 7 || times[3] < 1) {
                state.SkipWithError("the probe failed, did not paint or did not close");
                return;
            }
            (withFile ? shown : bareShown).push_back(double(times[2] - startedAt) * 1e-6);
            (withFile ? closed : bareClosed).push_back(double(times[6] - times[5]) * 1e-6);
        }
        state.SetIterationTime((shown.back() + closed.back()) * 1e-3);

        // A file of its own each time: QSettings keeps what it parsed of a path it has read.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Editor.ini"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            state.SkipWithError("the settings file could not be written");
            return;
        }
        out.close();
        qsizetype taken = 0;
        peer.push_back(secondsOf([&] { taken = readWithQSettings(path); }) * 1e3);
        if (taken != entries) {
            state.SkipWithError("QSettings took another number of entries");
            return;
        }
        reading.push_back(secondsOf([&] {
                              RecentFileList recent;
                              IniSettingsStore store(SettingsPaths::inFolder(folder.path()),
                                                     recent);
                              store.loadRecentFiles();
                              benchmark::DoNotOptimize(recent.paths());
                          })
                          * 1e3);
    }
    state.counters["start ms"] = median(shown);
    state.counters["close ms"] = median(closed);
    state.counters["QSettings ms"] = median(peer);
    state.counters["own read ms"] = median(reading);
    state.counters["no file start ms"] = median(bareShown);
    state.counters["no file close ms"] = median(bareClosed);
    state.counters["entries"] = entries;
    state.counters["file MB"] = double(bytes.size()) / 1024.0 / 1024.0;
}
BENCHMARK(LongRecentList)
    ->ArgName("short_paths")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void CommandReference(benchmark::State &state)
{
    const QString previous = QDir::currentPath();
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    if (state.range(0))
        writeUserCommandFile(CommandDatabase::fileName(), 5000);
    {
        ShownWindow shown;
        std::vector<double> core;
        for (auto _ : state) {
            std::unique_ptr<CommandEditor> editor;
            MainWindow &window = *shown.window;
            const CommandEditorSetup setup {
                window.commandReference(), window.attributes(), window.prompts(), {}};
            state.SetIterationTime(
                shown.measure([&] { editor = std::make_unique<CommandEditor>(setup, &window); }));
            editor.reset();
            core.push_back(secondsOf([] {
                UserCommands users;
                CommandDatabase db(users);
                db.open();
                CommandTree pane;
                benchmark::DoNotOptimize(db.publish(pane));
            }));
        }
        failed(state, shown);
        state.counters["core ms"] = median(core) * 1e3;
        state.counters["commands"]
            = double(shown.window->commandReference().commands().topLevelCount());
    }
    QDir::setCurrent(previous);
}
BENCHMARK(CommandReference)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void Memory(benchmark::State &state)
{
    QStringList arguments {QStringLiteral("memory")};
    arguments += scripts().paths;
    QStringList bareArguments {QStringLiteral("barememory")};
    bareArguments += scripts().paths;
    std::vector<double> ours, bare;
    std::vector<qint64> kb, bareKb;
    for (auto _ : state) {
        kb = runProbe(arguments);
        bareKb = runProbe(bareArguments);
        if (kb.size() != 3 || bareKb.size() != 3) {
            state.SkipWithError("the probe failed");
            return;
        }
        ours.push_back(double(kb[1] - kb[0]) / 1024.0 / ScriptCount);
        bare.push_back(double(bareKb[1] - bareKb[0]) / 1024.0 / ScriptCount);
    }
    state.counters["MB per script"] = median(ours);
    state.counters["bare MB per script"] = median(bare);
    state.counters["x bare"] = median(ours) / median(bare);
    state.counters["RSS before MB"] = double(kb[0]) / 1024.0;
    state.counters["RSS after MB"] = double(kb[1]) / 1024.0;
    state.counters["peak MB"] = double(kb[2]) / 1024.0;
    state.counters["file MB"] = double(scripts().firstBytes.size()) / 1024.0 / 1024.0;
}
BENCHMARK(Memory)->Unit(benchmark::kMillisecond)->Iterations(3);

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * fraction))];
}

// A typed character: press and release, then what the event loop does next.
double typeKey(QWidget &target)
{
    return secondsOf([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&target, &release);
        settle();
    });
}

enum Where { LineOne, MiddleLine, LastLine };

void TypeKey(benchmark::State &state)
{
    const auto where = Where(state.range(0));
    ShownWindow shown;
    shown.tabs().openFileInNewTab(scripts().paths.first());
    settle();
    if (failed(state, shown))
        return;
    ScriptEditor &ours = *shown.window->editor();
    PeerWindow bare;
    bare.window.resize(1200, 900);
    bare.editor->setText(readScriptFile(scripts().paths.first()));
    bare.window.show();
    settle();

    const int lines = ours.lineCount();
    const int line = where == LineOne ? 1 : where == MiddleLine ? lines / 2 : lines;
    const auto place = [&] {
        ours.gotoLineAndCenter(line);
        bare.editor->setCursorPosition(line - 1, 0);
        bare.editor->ensureLineVisible(line - 1);
    };
    place();
    shown.window->activateWindow();
    ours.setFocus();
    settle();
    PaintCount ourPaints(ours.viewport()), barePaints(bare.editor->viewport());

    std::vector<double> mine, peer;
    for (auto _ : state) {
        const double t = typeKey(ours);
        state.SetIterationTime(t);
        mine.push_back(t);
        peer.push_back(typeKey(*bare.editor));
        // Both back to the same text, unmeasured.
        ours.SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
        bare.editor->SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
        settle();
    }
    if (ours.lineAt(line - 1) != bare.editor->text(line - 1).chopped(line < lines ? 2 : 0))
        state.SkipWithError("the two editors hold different lines");
    state.counters["ms"] = median(mine) * 1e3;
    state.counters["p90 ms"] = percentile(mine, 0.9) * 1e3;
    state.counters["bare ms"] = median(peer) * 1e3;
    state.counters["bare p90 ms"] = percentile(peer, 0.9) * 1e3;
    state.counters["x bare"] = median(mine) / median(peer);
    // Each measured key is painted (the unmeasured undo paints once more).
    state.counters["paints"] = ourPaints.count / double(state.iterations());
    state.counters["bare paints"] = barePaints.count / double(state.iterations());
}
BENCHMARK(TypeKey)
    ->ArgName("line1_0_middle1_end2")
    ->Arg(LineOne)
    ->Arg(MiddleLine)
    ->Arg(LastLine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// Start to the first paint under X11, the program and the bare window alternating.
void StartX11(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X server (DISPLAY is not set)");
        return;
    }
    const bool withScript = state.range(0) != 0;
    QStringList arguments {QStringLiteral("start")};
    QStringList bareArguments {QStringLiteral("scintilla")};
    if (withScript) {
        arguments << scripts().paths.first();
        bareArguments << scripts().paths.first();
    }
    const QString xcb = QStringLiteral("xcb");
    runProbe(arguments, nullptr, {}, xcb); // the libraries and the file into the page cache
    runProbe(bareArguments, nullptr, {}, xcb);
    const qint64 wantedLines = withScript ? ScriptLines : 1;
    std::vector<double> mine, peer, ratios;
    for (auto _ : state) {
        double seconds[2] = {};
        for (int which = 0; which < 2; ++which) {
            qint64 startedAt = 0;
            const std::vector<qint64> times
                = runProbe(which == 0 ? arguments : bareArguments, &startedAt, {}, xcb);
            if (times.size() != 5 || times[3] < 1 || times[4] < wantedLines) {
                state.SkipWithError("the probe failed or did not paint the script");
                return;
            }
            seconds[which] = double(times[2] - startedAt) * 1e-9;
        }
        state.SetIterationTime(seconds[0]);
        mine.push_back(seconds[0] * 1e3);
        peer.push_back(seconds[1] * 1e3);
        ratios.push_back(seconds[0] / seconds[1]);
    }
    state.counters["median ms"] = median(mine);
    state.counters["bare median ms"] = median(peer);
    state.counters["x bare"] = median(mine) / median(peer);
    state.counters["x bare p10"] = percentile(ratios, 0.1);
    state.counters["x bare p90"] = percentile(ratios, 0.9);
}
BENCHMARK(StartX11)
    ->ArgName("script")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

} // namespace

#include "GuiBenchMain.h"
