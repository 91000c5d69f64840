// The Labels and Variables panes and the completion lists, offscreen, each beside a baseline from
// the same run:
// - HandOver: 20,000 variable uses (2,000 names) handed into the shown Variables pane and laid
//   out, beside the same 20,000 line texts set into a plain list view;
// - TypingStall: the longest gap of a 1 ms event-loop timer while a character is typed every
//   20 ms into the 100,000-line script for three seconds, with both scanners woken after each
//   short pause, beside the same typing without scanners and the same loop without typing;
// - CompletionOpen / CompletionKey: the labels and variables list opened over 20,000 labels and
//   variables, and one further key that filters it, and the command list opened over 147
//   commands, beside showing the same names in a plain list view.
#include "BenchPrompts.h"
#include "GuiBenchMain.h"
#include "GuiTiming.h"
#include "ScriptGenerator.h"

#include "editor/CompletionPopup.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "main/BackgroundScanThreads.h"
#include "main/CommandInserter.h"
#include "main/CompletionProposals.h"
#include "main/MainWindow.h"
#include "main/ScanResultPanes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

using namespace quillon;

namespace {

QList<VariableGroup> variableGroups(int names, int usesPerName, int seed)
{
    QList<VariableGroup> groups;
    for (int n = 0; n < names; ++n) {
        const QString name = QStringLiteral("var%1_%2").arg(n).arg(seed);
        VariableGroup group {name, n + 1, {}};
        for (int u = 0; u < usesPerName; ++u)
            group.uses.append({name, QStringLiteral("mov ") + name + QStringLiteral(", eax"), 4,
                               n + 1 + u * names});
        groups.append(group);
    }
    return groups;
}

void HandOver(benchmark::State &state)
{
    HighlighterAttributes attributes;
    VariablesView view(attributes, nullptr);
    view.resize(400, 300);
    view.show();
    QListView plain;
    QStringListModel plainModel;
    plain.setModel(&plainModel);
    plain.resize(400, 300);
    plain.show();
    settle();
    int seed = 0;
    double baseline = 1e9;
    for (auto _ : state) {
        // Other names each time: the pane starts afresh, as after real edits.
        const QList<VariableGroup> groups = variableGroups(2000, 10, ++seed);
        QStringList texts;
        for (const VariableGroup &group : groups)
            for (const ScannedVariable &use : group.uses)
                texts << use.lineText;
        state.SetIterationTime(secondsOf([&] {
            view.variablesModel().setGroups(groups);
            settle();
        }));
        baseline = std::min(baseline, secondsOf([&] {
                                plainModel.setStringList(texts);
                                settle();
                            }));
    }
    state.counters["plain list ms"] = baseline * 1000;
}
BENCHMARK(HandOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

struct Window
{
    QTemporaryDir dir;
    BenchPrompts prompts;
    std::unique_ptr<MainWindow> window;

    explicit Window(ScanThreads *scanners)
    {
        MainWindowSetup setup;
        setup.prompts = &prompts;
        setup.paths = SettingsPaths::inFolder(dir.path());
        setup.scanThreads = scanners;
        window = std::make_unique<MainWindow>(setup);
        window->resize(1200, 800);
        window->show();
        settle();
    }
};

enum class Typing { WithScanners, WithoutScanners, None };

// Types into the script for three seconds and gives the longest gap between two ticks of a 1 ms
// timer: what the user would feel as a stall. Without typing, the same loop shows what the
// machine alone costs (other processes taking the core, timer slack).
// handOvers counts the results that reached the Variables pane.
double longestStall(Typing mode, int *handOvers = nullptr)
{
    const bool scanners = mode == Typing::WithScanners;
    BackgroundScanThreads threads;
    ScanThreads none;
    ScanThreads &scan = scanners ? static_cast<ScanThreads &>(threads) : none;
    Window w(&scan);
    ScriptEditor &editor = *w.window->editor();
    // The Variables page shown, as the Labels pane is: both repaint with each result.
    w.window->findChild<QTabWidget *>(QStringLiteral("pcInfo"))->setCurrentIndex(2);
    editor.setAllText(generateScript(100000));
    editor.setCaretXY({1, 50000});
    settle();
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    bool changed = false;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 t = clock.nsecsElapsed();
        longest = std::max(longest, t - last);
        last = t;
        changed = false;
    });
    const QAbstractItemModel *variables
        = w.window->findChild<QTreeView *>(QStringLiteral("vstVariables"))->model();
    const auto count = [&] {
        if (handOvers && !std::exchange(changed, true))
            ++*handOvers;
    };
    QObject::connect(variables, &QAbstractItemModel::modelReset, count);
    QObject::connect(variables, &QAbstractItemModel::dataChanged, count);
    QTimer typing;
    int typed = 0;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        // 30 keys, then a pause of 10. The window's edit timer waits half a millisecond per line
        // (50 s here), so it is stood in for: the scanners are woken as the pause ends, and their
        // passes and the hand-over of their results overlap the typing that follows.
        const int tick = ++typed % 40;
        if (mode == Typing::None)
            return;
        if (tick < 30)
            editor.replaceSelText(QStringLiteral("x"));
        else if (tick == 39)
            scan.signal();
    });
    tick.start(1);
    typing.start(20);
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    tick.stop();
    typing.stop();
    w.window.reset();
    return double(longest) * 1e-9;
}

// The time column is the mean of the runs, as for the baselines; "worst" is the longest of all.
void TypingStall(benchmark::State &state)
{
    double worst = 0;
    double baseline = 0;
    double idle = 0;
    int handOvers = 0;
    for (auto _ : state) {
        const double stall = longestStall(Typing::WithScanners, &handOvers);
        state.SetIterationTime(stall);
        worst = std::max(worst, stall);
        baseline += longestStall(Typing::WithoutScanners);
        idle += longestStall(Typing::None);
    }
    const double runs = double(state.iterations());
    state.counters["worst ms"] = worst * 1000;
    state.counters["no scanners ms"] = baseline / runs * 1000;
    state.counters["no typing ms"] = idle / runs * 1000;
    state.counters["hand-overs"] = handOvers;
}
BENCHMARK(TypingStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

struct CompletionBench
{
    Window w {nullptr};
    QListView plain;
    QStringListModel plainModel;
    QStringList names;

    CompletionBench()
    {
        QList<ScannedLabel> labels;
        for (int i = 0; i < 10000; ++i)
            labels.append({QStringLiteral("label%1").arg(i), i + 1});
        w.window->scanPanes().showLabels(labels);
        w.window->scanPanes().showVariables(variableGroups(10000, 1, 0));
        for (const ScannedLabel &label : labels)
            names << label.name;
        for (const VariableGroup &group : variableGroups(10000, 1, 0))
            names << group.name;
        plain.setModel(&plainModel);
        plain.resize(200, 100);
        w.window->editor()->setFocus();
        settle();
    }
    ScriptEditor &editor() { return *w.window->editor(); }
    CompletionProposals &proposals() { return w.window->commandInserter().completionProposals(); }
};

void CompletionOpen(benchmark::State &state)
{
    CompletionBench b;
    double baseline = 1e9;
    for (auto _ : state) {
        b.editor().setAllText(QStringLiteral("mov eax, "));
        b.editor().setCaretXY({10, 1});
        state.SetIterationTime(secondsOf([&] {
            b.proposals().openLabelsAndVariables();
            settle();
        }));
        b.proposals().labelsAndVariables().cancel();
        baseline = std::min(baseline, secondsOf([&] {
                                b.plainModel.setStringList(b.names);
                                b.plain.show();
                                settle();
                            }));
        b.plain.hide();
    }
    state.counters["plain list ms"] = baseline * 1000;
}
BENCHMARK(CompletionOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void CompletionKey(benchmark::State &state)
{
    CompletionBench b;
    double baseline = 1e9;
    for (auto _ : state) {
        b.editor().setAllText(QStringLiteral("mov eax, "));
        b.editor().setCaretXY({10, 1});
        b.proposals().openLabelsAndVariables();
        settle();
        state.SetIterationTime(secondsOf([&] {
            QTest::keyClick(&b.editor(), Qt::Key_V);
            settle();
        }));
        b.proposals().labelsAndVariables().cancel();
        // The same key typed with no list open.
        baseline = std::min(baseline, secondsOf([&] {
                                QTest::keyClick(&b.editor(), Qt::Key_V);
                                settle();
                            }));
    }
    state.counters["key without list ms"] = baseline * 1000;
}
BENCHMARK(CompletionKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void CommandListOpen(benchmark::State &state)
{
    CompletionBench b;
    QStringList commands;
    for (int i = 0; i < 147; ++i)
        commands << QStringLiteral("CMD%1").arg(i);
    double baseline = 1e9;
    for (auto _ : state) {
        b.editor().setAllText(QString());
        state.SetIterationTime(secondsOf([&] {
            QTest::keyClick(&b.editor(), Qt::Key_Space, Qt::ControlModifier);
            settle();
        }));
        b.proposals().commands().cancel();
        baseline = std::min(baseline, secondsOf([&] {
                                b.plainModel.setStringList(commands);
                                b.plain.show();
                                settle();
                            }));
        b.plain.hide();
    }
    state.counters["plain list ms"] = baseline * 1000;
}
BENCHMARK(CommandListOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
