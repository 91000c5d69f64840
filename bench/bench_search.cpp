// All occurrences of a six-letter word in 50 million code units of script-like text, with the
// plain search engine (case-sensitive and not, over the whole text and line by line as the
// editor does), next to std::boyer_moore_horspool_searcher and a plain find loop on the same text.
// Each engine row carries "x_horspool": its time divided by the Horspool searcher's time.
#include "dialogs/SearchEngine.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

using namespace quillon;

namespace {

constexpr qsizetype textUnits = 50'000'000;
const QString word = QStringLiteral("buffer");

// Script-like lines: labels, comments, commands with registers, hex numbers, strings and
// variables, with the searched word in some of them in varied casing.
QString makeText()
{
    std::mt19937 rng(12345);
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const char *const commands[] = {"mov", "cmp", "je",  "jne", "jmp", "find", "log",  "bp",
                                    "bc",  "run", "sti", "add", "sub", "gpa",  "eval", "msg"};
    const char *const registers[] = {"eax", "ebx", "ecx", "edx", "esi", "edi", "esp", "eip"};
    const char *const wordForms[] = {"buffer", "Buffer", "BUFFER", "buffers", "buf_fer"};
    QString text;
    text.reserve(textUnits + 200);
    int label = 0;
    while (text.size() < textUnits) {
        QString line;
        switch (pick(10)) {
        case 0:
            line = QStringLiteral("label_%1:").arg(++label);
            break;
        case 1:
            line = QStringLiteral("// check the %1 before the next step")
                       .arg(QLatin1String(registers[pick(8)]));
            break;
        case 2:
            line = QStringLiteral("var count_%1").arg(pick(500));
            break;
        case 3:
            line = QStringLiteral("    log \"value of %1 is {%2}\"")
                       .arg(QLatin1String(registers[pick(8)]), QLatin1String(registers[pick(8)]));
            break;
        default:
            line = QStringLiteral("    %1 %2, %3")
                       .arg(QLatin1String(commands[pick(16)]), QLatin1String(registers[pick(8)]),
                            QStringLiteral("0x%1").arg(pick(1 << 24), 8, 16, QLatin1Char('0')));
        }
        if (pick(30) == 0)
            line += QStringLiteral(" // %1 at [esp+4]").arg(QLatin1String(wordForms[pick(5)]));
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

const QString &text()
{
    static const QString t = makeText();
    return t;
}

// Every non-overlapping occurrence through std::search with the given searcher.
template<class Searcher>
int countWith(const Searcher &searcher, std::u16string_view t)
{
    int count = 0;
    auto from = t.begin();
    while (true) {
        const auto hit = std::search(from, t.end(), searcher);
        if (hit == t.end())
            return count;
        ++count;
        from = hit + static_cast<std::ptrdiff_t>(word.size());
    }
}

std::u16string_view view(const QString &s)
{
    return {QStringView(s).utf16(), static_cast<size_t>(s.size())};
}

double secondsOf(const std::function<void()> &run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of a few runs of the Horspool searcher, measured once for all rows.
double horspoolSeconds()
{
    static const double best = [] {
        const std::u16string_view w = view(word);
        const std::boyer_moore_horspool_searcher searcher(w.begin(), w.end());
        double b = 1e9;
        for (int i = 0; i < 5; ++i)
            b = std::min(
                b, secondsOf([&] { benchmark::DoNotOptimize(countWith(searcher, view(text()))); }));
        return b;
    }();
    return best;
}

// Runs one row: times each iteration, reports code units per second, the hit count and the
// ratio of the fastest iteration to the Horspool searcher.
void runRow(benchmark::State &state, const std::function<int()> &search)
{
    const QString &t = text();
    const double baseline = horspoolSeconds();
    double best = 1e9;
    int hits = 0;
    for (auto _ : state) {
        best = std::min(best, secondsOf([&] { hits = search(); }));
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * t.size());
    state.counters["hits"] = hits;
    state.counters["x_horspool"] = best / baseline;
}

void BM_HorspoolSearcher(benchmark::State &state)
{
    const std::u16string_view w = view(word);
    const std::boyer_moore_horspool_searcher searcher(w.begin(), w.end());
    runRow(state, [&] { return countWith(searcher, view(text())); });
}

void BM_FindLoop(benchmark::State &state)
{
    runRow(state, [] {
        const std::u16string_view t = view(text()), w = view(word);
        int count = 0;
        for (size_t at = t.find(w); at != t.npos; at = t.find(w, at + w.size()))
            ++count;
        return count;
    });
}

void BM_PlainEngine(benchmark::State &state, SearchOptionSet options)
{
    PlainSearchEngine engine;
    engine.setOptions(options);
    engine.setPattern(word);
    runRow(state, [&] { return engine.findAll(text()); });
}

// The editor's way: one findAll per line, over lines that share the document's storage.
void BM_PlainEnginePerLine(benchmark::State &state, SearchOptionSet options)
{
    static const std::vector<QString> lines = [] {
        std::vector<QString> l;
        const QString &t = text();
        qsizetype start = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == u'\n') {
                l.push_back(QString::fromRawData(t.constData() + start, i - start - 1));
                start = i + 1;
            }
        }
        return l;
    }();
    PlainSearchEngine engine;
    engine.setOptions(options);
    engine.setPattern(word);
    runRow(state, [&] {
        int count = 0;
        for (const QString &line : lines)
            count += engine.findAll(line);
        return count;
    });
}

} // namespace

BENCHMARK(BM_HorspoolSearcher)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainEngine, match_case, SearchOption::MatchCase)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainEngine, ignore_case, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainEngine, whole_word_ignore_case, SearchOption::WholeWord)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainEnginePerLine, match_case, SearchOption::MatchCase)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainEnginePerLine, ignore_case, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
