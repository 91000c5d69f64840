// The background scans over a generated 100,000-line script: one labels pass, one variables pass
// (all identifiers, grouped by name, as the scanner hands it over) and one pass of declared
// variables, each beside the tokenizer alone over the same lines, the two taking turns in the same
// run; "x tokenizer" is the pass's best time divided by the tokenizer's best time. The snapshot of
// the lines that the main thread takes from the editor's UTF-8 buffer is measured beside Qt's
// decoding of the same bytes.
#include "ScriptGenerator.h"

#include "language/LineSnapshot.h"
#include "language/ScriptScans.h"
#include "language/ScriptTokenizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace quillon;

namespace {

constexpr int ScriptLines = 100000;

const QString &scriptText()
{
    static const QString text = generateScript(ScriptLines);
    return text;
}

const LineSnapshot &script()
{
    static const LineSnapshot lines = LineSnapshot::fromText(scriptText());
    return lines;
}

const StopRequested Never = [] { return false; };

qint64 tokenizePass(const LineSnapshot &lines)
{
    ScriptTokenizer tokenizer;
    qint64 kindSum = 0;
    tokenizer.resetRange();
    for (LineSnapshot::Reader reader(lines); reader.next();) {
        tokenizer.setLine(reader.line());
        while (!tokenizer.atEol()) {
            kindSum += tokenizer.tokenKind();
            tokenizer.next();
        }
    }
    return kindSum;
}

double secondsOf(auto &&pass)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(pass());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times pass in turns with the tokenizer alone; pass returns the number of items it found.
void besideTokenizer(benchmark::State &state, auto &&pass)
{
    const LineSnapshot &lines = script();
    double tokenizer = 1e9;
    double best = 1e9;
    qsizetype items = 0;
    for (auto _ : state) {
        tokenizer = std::min(tokenizer, secondsOf([&] { return tokenizePass(lines); }));
        const double seconds = secondsOf([&] {
            items = pass(lines);
            return items;
        });
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    state.counters["items"] = double(items);
    state.counters["tokenizer ms"] = tokenizer * 1000;
    state.counters["x tokenizer"] = best / tokenizer;
}

void BM_LabelsPass(benchmark::State &state)
{
    besideTokenizer(state, [](const LineSnapshot &lines) {
        return scanLabels(lines, {}, Never).value().size();
    });
}

void BM_VariablesPass(benchmark::State &state)
{
    besideTokenizer(state, [](const LineSnapshot &lines) {
        const QList<VariableGroup> groups
            = groupVariables(scanIdentifiers(lines, {}, false, Never).value());
        qsizetype uses = 0;
        for (const VariableGroup &group : groups)
            uses += group.uses.size();
        return uses;
    });
}

void BM_DeclaredVariablesPass(benchmark::State &state)
{
    besideTokenizer(state, [](const LineSnapshot &lines) {
        return groupVariables(scanIdentifiers(lines, {}, true, Never).value()).size();
    });
}

// The snapshot the window takes at each wake: its copy of the bytes is all the main thread does;
// each scanner's pass decodes the lines one by one as it reads them, on its own thread. Timed:
// the copy and every line read, beside decoding the whole text at once.
void BM_SnapshotFromUtf8(benchmark::State &state)
{
    const QByteArray bytes = scriptText().toUtf8();
    double decode = 1e9;
    double copy = 1e9;
    double best = 1e9;
    for (auto _ : state) {
        decode = std::min(decode, secondsOf([&] { return QString::fromUtf8(bytes).size(); }));
        copy = std::min(copy, secondsOf([&] { return LineSnapshot::fromUtf8(bytes).isBlank(); }));
        const double seconds = secondsOf([&] {
            const LineSnapshot lines = LineSnapshot::fromUtf8(bytes);
            qsizetype units = 0;
            for (LineSnapshot::Reader reader(lines); reader.next();)
                units += reader.line().size();
            return units;
        });
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    state.counters["fromUtf8 ms"] = decode * 1000;
    state.counters["x fromUtf8"] = best / decode;
    state.counters["main thread ms"] = copy * 1000;
}

} // namespace

BENCHMARK(BM_LabelsPass)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VariablesPass)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DeclaredVariablesPass)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SnapshotFromUtf8)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
