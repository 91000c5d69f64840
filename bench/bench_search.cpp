// All occurrences of a six-letter word in 50 million code units of script-like text, with the
// plain search engine (case-sensitive and not, over the whole text and line by line as the
// editor does), each run beside a plain std::u16string_view::find loop, QStringView::indexOf and
// std::boyer_moore_horspool_searcher on the same text, alternating.
#include "Median.h"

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

int findLoop(std::u16string_view t, std::u16string_view w)
{
    int count = 0;
    for (size_t at = t.find(w); at != t.npos; at = t.find(w, at + w.size()))
        ++count;
    return count;
}

int indexOfLoop(QStringView t, QStringView w, Qt::CaseSensitivity cs)
{
    int count = 0;
    for (qsizetype at = t.indexOf(w, 0, cs); at >= 0; at = t.indexOf(w, at + w.size(), cs))
        ++count;
    return count;
}

// "Search all" over the whole text, each iteration running the engine and its peers in turn
// (the plain find loop, QStringView::indexOf and std::boyer_moore_horspool_searcher), so that
// noise from the rest of the machine falls on all of them alike. The iteration time is the
// engine's; the counters give the median of each and the engine's ratio to the find loop.
// The peers are case-sensitive except indexOf, which is given the engine's case mode; whole
// words have no peer of their own (the peers find every occurrence).
void SearchAll(benchmark::State &state, SearchOptionSet options)
{
    const QString &t = text();
    const std::u16string_view w = view(word);
    const std::boyer_moore_horspool_searcher horspool(w.begin(), w.end());
    const Qt::CaseSensitivity cs
        = options & SearchOption::MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    PlainSearchEngine engine;
    engine.setOptions(options);
    engine.setPattern(word);
    std::vector<double> mine, find, indexOf, bmh;
    int hits = 0, findHits = 0, indexOfHits = 0;
    for (auto _ : state) {
        const double seconds = secondsOf([&] { hits = engine.findAll(t); });
        state.SetIterationTime(seconds);
        mine.push_back(seconds);
        find.push_back(secondsOf([&] { findHits = findLoop(view(t), w); }));
        indexOf.push_back(secondsOf([&] { indexOfHits = indexOfLoop(t, word, cs); }));
        bmh.push_back(secondsOf([&] { benchmark::DoNotOptimize(countWith(horspool, view(t))); }));
    }
    state.SetItemsProcessed(state.iterations() * t.size());
    state.counters["hits"] = hits;
    state.counters["find hits"] = findHits;
    state.counters["indexOf hits"] = indexOfHits;
    state.counters["engine ms"] = median(mine) * 1e3;
    state.counters["find ms"] = median(find) * 1e3;
    state.counters["indexOf ms"] = median(indexOf) * 1e3;
    state.counters["horspool ms"] = median(bmh) * 1e3;
    state.counters["x find"] = median(mine) / median(find);
    state.counters["x find max"]
        = *std::max_element(mine.begin(), mine.end()) / *std::min_element(find.begin(), find.end());
}

// The editor's way: one findAll per line, over lines that share the document's storage.
void PlainEnginePerLine(benchmark::State &state, SearchOptionSet options)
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
    int hits = 0;
    for (auto _ : state) {
        const double seconds = secondsOf([&] {
            hits = 0;
            for (const QString &line : lines)
                hits += engine.findAll(line);
        });
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * text().size());
    state.counters["hits"] = hits;
}

} // namespace

BENCHMARK_CAPTURE(SearchAll, match_case, SearchOption::MatchCase)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(SearchAll, ignore_case, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(SearchAll, whole_word_ignore_case, SearchOption::WholeWord)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(PlainEnginePerLine, match_case, SearchOption::MatchCase)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainEnginePerLine, ignore_case, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
