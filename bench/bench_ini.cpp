// Reading an INI file with one section of many keys (a scheme file someone filled by hand or by a
// script): parsing the bytes and taking the section's keys, each once, at 20,000 and 80,000 keys,
// so the rows show whether the time grows with the size or faster. Beside it, the trivial pass:
// decoding the same bytes and cutting them into lines.
#include "base/IniFile.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringView>

using namespace quillon;

namespace {

QByteArray schemeFile(int keys)
{
    QByteArray text = "[Comment]\r\nBackground=-16777211\r\nForeground=8421376\r\nStyle=2\r\n"
                      "[Big]\r\n";
    for (int i = 0; i < keys; ++i)
        text += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7919) + "\r\n";
    return text;
}

void BM_ReadSectionOfManyKeys(benchmark::State &state)
{
    const QByteArray bytes = schemeFile(int(state.range(0)));
    for (auto _ : state) {
        const IniDocument document = IniDocument::parse(bytes);
        benchmark::DoNotOptimize(document.sectionValues(u"Big"));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Baseline_DecodeAndSplitLines(benchmark::State &state)
{
    const QByteArray bytes = schemeFile(int(state.range(0)));
    for (auto _ : state) {
        const QString text = QString::fromUtf8(bytes);
        qsizetype lines = 0;
        for (const QStringView line : QStringView(text).tokenize(u'\n'))
            lines += line.size() > 0;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_ReadSectionOfManyKeys)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_DecodeAndSplitLines)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
