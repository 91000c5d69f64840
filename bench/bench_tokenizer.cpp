// The tokenizer over a generated 100,000-line script, read the way the scan threads read it (one
// instance, the range carried from line to line), beside a trivial pass over the same lines that
// only counts the code units up to U+0020. "units/s" is code units per second; "x trivial" is the
// tokenizer's best time per pass divided by the trivial pass's best time, the two passes taking
// turns in the same run.
#include "ScriptGenerator.h"

#include "language/ScriptTokenizer.h"
#include "language/UserCommands.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace quillon;

namespace {

constexpr int ScriptLines = 100000;

const QStringList &script()
{
    static const QStringList lines = generateScriptLines(ScriptLines);
    return lines;
}

qint64 codeUnits(const QStringList &lines)
{
    qint64 n = 0;
    for (const QString &line : lines)
        n += line.size();
    return n;
}

qint64 trivialPass(const QStringList &lines)
{
    qint64 blanks = 0;
    for (const QString &line : lines) {
        for (const QChar c : line)
            blanks += c.unicode() <= 0x20;
    }
    return blanks;
}

struct PassResult
{
    qint64 tokens = 0;
    qint64 kindSum = 0; // every token's kind is read, as the callers read it
};

PassResult tokenizePass(ScriptTokenizer &tokenizer, const QStringList &lines)
{
    PassResult result;
    tokenizer.resetRange();
    for (const QString &line : lines) {
        tokenizer.setLine(line);
        while (!tokenizer.atEol()) {
            result.kindSum += tokenizer.tokenKind();
            ++result.tokens;
            tokenizer.next();
        }
    }
    return result;
}

double secondsOf(auto &&pass)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(pass());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestTrivialSeconds(const QStringList &lines)
{
    double best = 1e9;
    for (int i = 0; i < 20; ++i)
        best = std::min(best, secondsOf([&] { return trivialPass(lines); }));
    return best;
}

void reportUnits(benchmark::State &state, qint64 units)
{
    state.counters["units/s"]
        = benchmark::Counter(double(units), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["units"] = double(units);
}

void BM_TrivialPass(benchmark::State &state)
{
    const QStringList &lines = script();
    for (auto _ : state)
        benchmark::DoNotOptimize(trivialPass(lines));
    reportUnits(state, codeUnits(lines));
}

void tokenizerBenchmark(benchmark::State &state, UserCommandSnapshot userCommands)
{
    const QStringList &lines = script();
    double trivial = bestTrivialSeconds(lines);
    ScriptTokenizer tokenizer;
    tokenizer.setUserCommands(std::move(userCommands));
    double best = 1e9;
    PassResult pass;
    for (auto _ : state) {
        // A trivial pass before every timed pass, so that both bests come from the same stretch
        // of time on a machine whose speed varies; only the tokenizer's pass is reported.
        trivial = std::min(trivial, secondsOf([&] { return trivialPass(lines); }));
        const double seconds = secondsOf([&] {
            pass = tokenizePass(tokenizer, lines);
            return pass.kindSum;
        });
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    reportUnits(state, codeUnits(lines));
    state.counters["tokens"] = double(pass.tokens);
    state.counters["x trivial"] = best / trivial;
}

void BM_Tokenizer(benchmark::State &state)
{
    tokenizerBenchmark(state, nullptr);
}

void BM_TokenizerWithUserCommands(benchmark::State &state)
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(QStringLiteral("USERCMD%1").arg(i));
    names.append(QStringLiteral("COUNTER"));
    tokenizerBenchmark(state, std::make_shared<const UserCommandSet>(names));
}

} // namespace

BENCHMARK(BM_TrivialPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenizer)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TokenizerWithUserCommands)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
