#pragma once

// The main() of a benchmark that needs widgets: an offscreen QApplication around Google
// Benchmark's own main. Include it once, in place of BENCHMARK_MAIN().
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char **argv)
{
    // The offscreen platform tells about every top-level window it cannot size by hints.
    static QtMessageHandler passOn = nullptr;
    passOn = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (message.contains(QLatin1String("propagateSizeHints")))
                return;
            if (passOn)
                passOn(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
