// Reading and writing a 100,000-line script (about 3 MB): decoding its bytes (plain ASCII,
// Windows-1252 with the only non-ASCII byte at the very end, the worst case of the detection, and
// UTF-8), encoding it for a save, the check for characters the code page cannot hold, and the
// whole read and write of the file. Each codec row has its plain Qt baseline beside it.
#include "base/ScriptFile.h"

#include "ScriptGenerator.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace quillon;

namespace {

constexpr int lineCount = 100000;

const QString &script()
{
    static const QString s = generateScript(lineCount);
    return s;
}

// The script with a few accented words: every hundredth line ends in a comment.
const QString &accentedScript()
{
    static const QString s = [] {
        QString t;
        const QStringList lines = generateScriptLines(lineCount);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            t += lines[i];
            if (i % 100 == 0)
                t += QStringLiteral(u" // d\u00E9j\u00E0 vu, 5 \u20AC");
            t += QLatin1String("\r\n");
        }
        return t;
    }();
    return s;
}

const QByteArray &asciiBytes()
{
    static const QByteArray b = script().toLatin1();
    return b;
}

// All ASCII but the last byte, so the detection reads the whole file before it falls back.
const QByteArray &lateCp1252Bytes()
{
    static const QByteArray b = asciiBytes() + "\xE9";
    return b;
}

const QByteArray &utf8Bytes()
{
    static const QByteArray b = accentedScript().toUtf8();
    return b;
}

template<class Run>
void runRow(benchmark::State &state, qsizetype bytes, Run run)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run());
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Decode_Ascii(benchmark::State &state)
{
    runRow(state, asciiBytes().size(), [] { return decodeScriptBytes(asciiBytes()); });
}

void BM_Baseline_FromLatin1_Ascii(benchmark::State &state)
{
    runRow(state, asciiBytes().size(), [] { return QString::fromLatin1(asciiBytes()); });
}

void BM_Decode_Cp1252AtEnd(benchmark::State &state)
{
    runRow(state, lateCp1252Bytes().size(), [] { return decodeScriptBytes(lateCp1252Bytes()); });
}

void BM_Baseline_FromLatin1_Cp1252AtEnd(benchmark::State &state)
{
    runRow(state, lateCp1252Bytes().size(), [] { return QString::fromLatin1(lateCp1252Bytes()); });
}

void BM_Decode_Utf8(benchmark::State &state)
{
    runRow(state, utf8Bytes().size(), [] { return decodeScriptBytes(utf8Bytes()); });
}

void BM_Baseline_FromUtf8(benchmark::State &state)
{
    runRow(state, utf8Bytes().size(), [] { return QString::fromUtf8(utf8Bytes()); });
}

void BM_Encode(benchmark::State &state)
{
    runRow(state, script().size(), [] { return encodeScriptText(script()); });
}

void BM_Encode_Accented(benchmark::State &state)
{
    runRow(state, accentedScript().size(), [] { return encodeScriptText(accentedScript()); });
}

void BM_Baseline_ToLatin1(benchmark::State &state)
{
    runRow(state, script().size(), [] { return script().toLatin1(); });
}

void BM_FitsWindows1252_Accented(benchmark::State &state)
{
    runRow(state, accentedScript().size(), [] { return fitsWindows1252(accentedScript()); });
}

// The whole open and save as the program does them, file system included.
void BM_ReadScriptFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.vsc"));
    writeScriptFile(path, script());
    runRow(state, asciiBytes().size(), [&] { return readScriptFile(path); });
}

void BM_WriteScriptFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.vsc"));
    runRow(state, asciiBytes().size(), [&] {
        writeScriptFile(path, script());
        return 0;
    });
}

} // namespace

BENCHMARK(BM_Decode_Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_FromLatin1_Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Cp1252AtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_FromLatin1_Cp1252AtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_FromUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_Accented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ToLatin1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitsWindows1252_Accented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScriptFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteScriptFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
