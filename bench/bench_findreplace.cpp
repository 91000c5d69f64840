// Searching the open documents and replacing in the main window, with 100,000-line scripts,
// each figure beside a baseline measured in the same run, the two alternating.
//
// FindInAll: find in all open documents over ten different 100,000-line scripts, one of them
//   shown: the search (the shown document stored, the others read as their records hold them),
//   the rows put into the Search Results pane in one reset, the pane shown and painted.
//   Baseline ("engine ms"): the plain engine's FindAll over the same ten texts alone.
// FindInAllRegex: the same with a regular expression (299,396 hits) and the program's
//   regular-expression engine, which searches each line on its own. Baselines: that engine's
//   FindAll over the same ten texts alone ("regex engine ms"), and QRegularExpression's
//   globalMatch over the same ten texts alone, whole ("qregex ms").
// ReplaceAll: replace all occurrences of a common word (ignoring case, without prompting) in
//   one shown 100,000-line script, as one undo step. Baseline ("qstring ms"): the same
//   replacements on a QString of the script. Besides ("undo ms"): the editor's undo() of that
//   step, painted, outside the timed part.
#include "BenchPrompts.h"
#include "GuiBenchMain.h"
#include "GuiTiming.h"
#include "ScriptGenerator.h"

#include "dialogs/RegexSearchEngine.h"
#include "dialogs/SearchResultsView.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/MainWindow.h"
#include "main/SearchCommands.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace quillon;

namespace {

constexpr int ScriptLines = 100000;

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
        commands = new SearchCommands(window->searchCommandsSetup());
        QObject::connect(commands, &SearchCommands::resultsShown, window.get(),
                         &MainWindow::showSearchResults);
        settle();
    }
};

// Ten different scripts, one document each, the fifth shown.
struct TenScripts : Window
{
    QList<QString> texts;

    TenScripts()
    {
        DocumentTabs &tabs = *window->documents();
        for (unsigned seed = 1; seed <= 10; ++seed) {
            if (seed > 1)
                tabs.newFile();
            texts << generateScript(ScriptLines, seed);
            window->editor()->setAllText(texts.back());
        }
        tabs.selectDocument(4);
        settle();
    }
};

// Times find in all documents with the program's plain or regular-expression engine, each
// iteration also timing the baselines: the same search over the same ten texts without the
// window, each returning the hits.
struct Baseline
{
    const char *counter;
    std::function<int(const QList<QString> &)> hits;
};

void findInAll(benchmark::State &state, bool regex, const QString &pattern,
               const std::vector<Baseline> &baselines)
{
    TenScripts w;
    SearchContext &context = w.commands->context();
    context.options = 0;
    if (!context.useEngine(regex, pattern).isEmpty()) {
        state.SkipWithError("the pattern is not valid");
        return;
    }
    std::vector<double> baselineSeconds(baselines.size());
    std::vector<int> hits(baselines.size());
    for (auto _ : state) {
        for (size_t i = 0; i < baselines.size(); ++i)
            baselineSeconds[i] += secondsOf([&] { hits[i] = baselines[i].hits(w.texts); });
        state.SetIterationTime(secondsOf([&] {
            w.commands->findInDocuments(true);
            settle();
        }));
    }
    int rows = 0;
    const FindResultsModel &model = w.window->searchResults()->results();
    for (int g = 0; g < model.rowCount(); ++g)
        rows += model.rowCount(model.index(g, 0));
    for (size_t i = 0; i < baselines.size(); ++i) {
        if (hits[i] != rows)
            state.SkipWithError("the pane and a baseline disagree on the hits");
        state.counters[baselines[i].counter]
            = baselineSeconds[i] * 1e3 / double(state.iterations());
    }
    if (w.window->documents()->currentIndex() != 4)
        state.SkipWithError("the shown tab changed");
    state.counters["hits"] = rows;
}

// The program's engine alone over the ten texts.
Baseline engineAlone(SearchEngine &engine, bool regex, const QString &pattern)
{
    return {regex ? "regex engine ms" : "engine ms",
            [&engine, pattern](const QList<QString> &texts) {
                engine.setOptions(0);
                engine.setPattern(pattern);
                int hits = 0;
                for (const QString &text : texts)
                    hits += engine.findAll(text);
                return hits;
            }};
}

void FindInAll(benchmark::State &state)
{
    PlainSearchEngine alone;
    const QString pattern = QStringLiteral("eax");
    findInAll(state, false, pattern, {engineAlone(alone, false, pattern)});
}
BENCHMARK(FindInAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Any of the four general registers whose names start with e and end with x (no hit spans a
// line, so the whole-text matches are the engine's line by line ones).
void FindInAllRegex(benchmark::State &state)
{
    const QString pattern = QStringLiteral("e[a-d]x");
    RegexSearchEngine engine;
    const QRegularExpression alone(pattern, QRegularExpression::CaseInsensitiveOption);
    findInAll(state, true, pattern,
              {engineAlone(engine, true, pattern), {"qregex ms", [&](const QList<QString> &texts) {
                                                        int hits = 0;
                                                        for (const QString &text : texts) {
                                                            for (auto matches
                                                                 = alone.globalMatch(text);
                                                                 matches.hasNext(); matches.next())
                                                                ++hits;
                                                        }
                                                        return hits;
                                                    }}});
}
BENCHMARK(FindInAllRegex)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void ReplaceAll(benchmark::State &state)
{
    Window w;
    const QString script = generateScript(ScriptLines);
    ScriptEditor &editor = *w.window->editor();
    const QString word = QStringLiteral("esp");
    const QString with = QStringLiteral("rsp");
    double stringSeconds = 0;
    double undoSeconds = 0;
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
        undoSeconds += secondsOf([&] {
            editor.undo();
            settle();
        });
        if (editor.allText() != script) {
            state.SkipWithError("the undo did not bring the script back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["qstring ms"] = stringSeconds * 1e3 / double(state.iterations());
    state.counters["undo ms"] = undoSeconds * 1e3 / double(state.iterations());
    state.counters["replaced"] = count;
}
BENCHMARK(ReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
