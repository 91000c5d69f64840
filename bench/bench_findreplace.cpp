// Searching the open documents and replacing in the main window, with 100,000-line scripts,
// each figure beside a baseline measured in the same run, the two alternating.
//
// FindInAll: find in all open documents over ten different 100,000-line scripts, one of them
//   shown: the search (the shown document stored, the others read as their records hold them),
//   the rows put into the Search Results pane in one reset, the pane shown and painted.
//   Baseline ("engine ms"): the plain engine's FindAll over the same ten texts alone.
// ReplaceAll: replace all occurrences of a common word (ignoring case, without prompting) in
//   one shown 100,000-line script, as one undo step (the tests check the one step; taking it back
//   is Scintilla's undo and not measured here). Baseline ("qstring ms"): the same
//   replacements on a QString of the script.
#include "BenchPrompts.h"
#include "GuiBenchMain.h"
#include "ScriptGenerator.h"

#include "dialogs/SearchResultsView.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/MainWindow.h"
#include "main/SearchCommands.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace quillon;

namespace {

constexpr int ScriptLines = 100000;

qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double secondsOf(const auto &work)
{
    const qint64 start = now();
    work();
    return double(now() - start) * 1e-9;
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

struct Window
{
    QTemporaryDir dir;
    BenchPrompts prompts;
    std::unique_ptr<MainWindow> window;
    SearchCommands *commands = nullptr;

    Window()
    {
        MainWindowSetup setup;
        setup.prompts = &prompts;
        setup.paths = SettingsPaths::inFolder(dir.path());
        window = std::make_unique<MainWindow>(setup);
        window->show();
        commands = new SearchCommands(*window, prompts);
        settle();
    }
};

void FindInAll(benchmark::State &state)
{
    Window w;
    DocumentTabs &tabs = *w.window->documents();
    QList<QString> texts;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        if (seed > 1)
            tabs.newFile();
        texts << generateScript(ScriptLines, seed);
        w.window->editor()->setAllText(texts.back());
    }
    tabs.selectDocument(4);
    settle();
    SearchContext &context = w.commands->context();
    context.options = 0;
    context.engine = &context.plain;
    context.plain.setOptions(0);
    context.plain.setPattern(QStringLiteral("eax"));
    PlainSearchEngine alone;
    alone.setOptions(0);
    alone.setPattern(QStringLiteral("eax"));

    double engineSeconds = 0;
    int hits = 0;
    for (auto _ : state) {
        engineSeconds += secondsOf([&] {
            hits = 0;
            for (const QString &text : texts)
                hits += alone.findAll(text);
        });
        state.SetIterationTime(secondsOf([&] {
            w.commands->findInDocuments(true);
            settle();
        }));
    }
    int rows = 0;
    const FindResultsModel &model = w.window->searchResults()->results();
    for (int g = 0; g < model.rowCount(); ++g)
        rows += model.rowCount(model.index(g, 0));
    if (rows != hits || tabs.currentIndex() != 4)
        state.SkipWithError("the pane does not hold every hit, or the shown tab changed");
    state.counters["engine ms"] = engineSeconds * 1e3 / double(state.iterations());
    state.counters["hits"] = hits;
}
BENCHMARK(FindInAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void ReplaceAll(benchmark::State &state)
{
    Window w;
    const QString script = generateScript(ScriptLines);
    ScriptEditor &editor = *w.window->editor();
    const QString word = QStringLiteral("esp");
    const QString with = QStringLiteral("rsp");
    double stringSeconds = 0;
    int count = 0;
    for (auto _ : state) {
        QString copy = script;
        stringSeconds += secondsOf([&] { copy.replace(word, with, Qt::CaseInsensitive); });
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        editor.setAllText(script);
        settle();
        state.ResumeTiming();
        state.SetIterationTime(secondsOf([&] {
            count = w.commands->searchReplace(word, with,
                                              SearchOption::Replace | SearchOption::ReplaceAll
                                                  | SearchOption::EntireScope);
            settle();
        }));
        state.PauseTiming();
        if (editor.allText() != copy) {
            state.SkipWithError("the editor's text differs from the QString's");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["qstring ms"] = stringSeconds * 1e3 / double(state.iterations());
    state.counters["replaced"] = count;
}
BENCHMARK(ReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
