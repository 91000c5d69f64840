// Memory as the system counts it: the resident size (VmRSS) of fresh processes, read from outside
// through /proc once they are idle, as a user's process monitor reads it. Run under an X server
// (scripts/bench.sh runs it inside Xvfb); without DISPLAY the processes run offscreen.
//
// IdleMemory: the program as main() runs it (bench_window_probe run) with ten different
//   100,000-line scripts on its command line, and with none, and the peer (the bare window: a
//   QMainWindow holding one QsciScintilla with Scintilla's "asm" lexer, bench_window_probe
//   bareidle) given the same ten scripts as ten documents, and none; all four in every round,
//   the program and the peer taking turns, the order swapping every round. A process counts as
//   idle when none of its threads is running and it has used no processor time for two seconds:
//   the files are open, the scanners have run and their results are shown. Per script: the
//   resident size with ten minus that with none, over ten.
// IdleMemoryEveryTabShown: the same with every tab shown and painted once, in turn, before the
//   process goes idle, as a user who has looked at each file (bench_window_probe runshown), and
//   the peer with every document shown and painted once (bareidleshown).
// LongSession: the program with the ten scripts for ROUNDS rounds of a session (each round shows
//   the next tab, so both scanners run, and types at another line; see the probe's session mode),
//   its resident size every 100 rounds: whether it levels off; and after a pause of two seconds at
//   the end, once the scanners have given back what they freed.
#include "Median.h"
#include "ScriptFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

using namespace quillon;

namespace {

constexpr int ScriptLines = 100000;
constexpr int ScriptCount = 10;

const ScriptFolder &scripts()
{
    static const ScriptFolder s(ScriptCount, ScriptLines);
    return s;
}

QByteArray readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A field of /proc/PID/status in kB, or -1.
long statusKb(qint64 pid, const char *field)
{
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line :
         readProc(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        long kb = -1;
        if (line.startsWith(key) && std::sscanf(line.constData() + key.size(), "%ld", &kb) == 1)
            return kb;
    }
    return -1;
}

// The fields of a /proc stat line after the command name, which may hold blanks.
QList<QByteArray> statFields(const QByteArray &stat)
{
    const qsizetype end = stat.lastIndexOf(')');
    return end < 0 ? QList<QByteArray>() : stat.mid(end + 2).split(' ');
}

// The processor time the process has used (all its threads), in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    const QList<QByteArray> fields = statFields(readProc(QStringLiteral("/proc/%1/stat").arg(pid)));
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    return fields.size() > 13 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

bool anyThreadRunning(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QList<QByteArray> fields = statFields(readProc(tasks.filePath(task + "/stat")));
        if (!fields.isEmpty() && fields[0] == "R")
            return true;
    }
    return false;
}

QString probePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_window_probe");
}

// Starts the probe in a fresh settings folder and prepares it; the process ends with the object.
struct Probe
{
    explicit Probe(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains(QStringLiteral("DISPLAY")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        process.setProcessEnvironment(environment);
        QStringList all {arguments.first(), folder.path()};
        all += arguments.mid(1);
        process.start(probePath(), all);
        process.waitForStarted();
    }
    ~Probe()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished();
        }
    }

    QTemporaryDir folder;
    QProcess process;
};

// The resident size in kB of the probe once it is idle: no thread running and no processor time
// used for two seconds in a row. -1 when it ended or never came to rest within two minutes.
long idleRss(const QStringList &arguments)
{
    Probe probe(arguments);
    const qint64 pid = probe.process.processId();
    if (pid <= 0)
        return -1;
    qint64 last = -1;
    int quiet = 0;
    for (int poll = 0; poll < 1200 && quiet < 20; ++poll) {
        QThread::msleep(100);
        if (probe.process.state() == QProcess::NotRunning)
            return -1;
        const qint64 ticks = cpuTicks(pid);
        quiet = ticks == last && !anyThreadRunning(pid) ? quiet + 1 : 0;
        last = ticks;
    }
    return quiet < 20 ? -1 : statusKb(pid, "VmRSS");
}

// Per script and in all, the program ("run" mode) against the peer ("bareidle" mode); shown
// takes their forms with every tab shown once.
void idleMemory(benchmark::State &state, bool shown)
{
    const QString suffix = shown ? QStringLiteral("shown") : QString();
    const QStringList files = scripts().paths;
    std::vector<double> ours, bare, oursTen, bareTen, oursNone, bareNone;
    bool programFirst = true;
    for (auto _ : state) {
        long kb[2][2] = {}; // [program, peer][none, ten]
        for (int turn = 0; turn < 2; ++turn) {
            const bool program = (turn == 0) == programFirst;
            const QString mode
                = (program ? QStringLiteral("run") : QStringLiteral("bareidle")) + suffix;
            kb[program ? 0 : 1][1] = idleRss(QStringList {mode} + files);
            kb[program ? 0 : 1][0] = idleRss({mode});
        }
        programFirst = !programFirst;
        for (const auto &row : kb) {
            if (row[0] < 0 || row[1] < 0) {
                state.SkipWithError("a probe failed or never came to rest");
                return;
            }
        }
        ours.push_back(double(kb[0][1] - kb[0][0]) / 1024.0 / ScriptCount);
        bare.push_back(double(kb[1][1] - kb[1][0]) / 1024.0 / ScriptCount);
        oursTen.push_back(double(kb[0][1]) / 1024.0);
        bareTen.push_back(double(kb[1][1]) / 1024.0);
        oursNone.push_back(double(kb[0][0]) / 1024.0);
        bareNone.push_back(double(kb[1][0]) / 1024.0);
    }
    state.counters["MB per script"] = median(ours);
    state.counters["bare MB per script"] = median(bare);
    state.counters["x bare"] = median(ours) / median(bare);
    state.counters["ten MB"] = median(oursTen);
    state.counters["bare ten MB"] = median(bareTen);
    state.counters["none MB"] = median(oursNone);
    state.counters["bare none MB"] = median(bareNone);
    state.counters["file MB"] = double(scripts().firstBytes.size()) / 1024.0 / 1024.0;
}

void IdleMemory(benchmark::State &state)
{
    idleMemory(state, false);
}
BENCHMARK(IdleMemory)->Unit(benchmark::kSecond)->Iterations(3);

void IdleMemoryEveryTabShown(benchmark::State &state)
{
    idleMemory(state, true);
}
BENCHMARK(IdleMemoryEveryTabShown)->Unit(benchmark::kSecond)->Iterations(3);

void LongSession(benchmark::State &state)
{
    const int rounds = int(state.range(0));
    std::vector<std::pair<int, long>> readings;
    long idleKb = -1;
    for (auto _ : state) {
        Probe probe(QStringList {QStringLiteral("session"), QString::number(rounds)}
                    + scripts().paths);
        if (!probe.process.waitForFinished(3600 * 1000) || probe.process.exitCode() != 0) {
            state.SkipWithError("the session failed");
            return;
        }
        const QByteArray errors = probe.process.readAllStandardError();
        if (!errors.isEmpty())
            std::fprintf(stderr, "%s", errors.constData());
        for (const QByteArray &line : probe.process.readAllStandardOutput().split('\n')) {
            int round = 0;
            long kb = 0;
            if (std::sscanf(line.constData(), "%d %ld", &round, &kb) == 2)
                readings.emplace_back(round, kb);
            else if (std::sscanf(line.constData(), "idle %ld", &kb) == 1)
                idleKb = kb;
        }
    }
    if (readings.size() < 3) {
        state.SkipWithError("the session printed too little");
        return;
    }
    for (const auto &[round, kb] : readings)
        std::printf("round %5d: %7.1f MB\n", round, double(kb) / 1024.0);
    const auto at = [&](double fraction) {
        return double(readings[size_t(double(readings.size() - 1) * fraction)].second) / 1024.0;
    };
    state.counters["start MB"] = at(0);
    state.counters["10% MB"] = at(0.1);
    state.counters["half MB"] = at(0.5);
    state.counters["end MB"] = at(1);
    long peak = 0;
    for (const auto &reading : readings)
        peak = std::max(peak, reading.second);
    state.counters["peak MB"] = double(peak) / 1024.0;
    state.counters["after a pause MB"] = double(idleKb) / 1024.0;
    // Growth over the second half, per 1,000 rounds.
    state.counters["MB per 1000 rounds, second half"]
        = (at(1) - at(0.5)) / (double(readings.back().first) / 2.0) * 1000.0;
}
BENCHMARK(LongSession)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
