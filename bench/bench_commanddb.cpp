// The command reference at start-up: opening the built-in database and publishing it into the
// Commands pane and the completion list; and publishing a large user database.
#include "CommandFile.h"

#include "commands/CommandDatabase.h"
#include "commands/TreeStream.h"
#include "language/UserCommands.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quillon;

namespace {

// Opens from the current directory: an empty temporary one, so the built-in database is read.
struct InEmptyFolder
{
    QString previous = QDir::currentPath();
    QTemporaryDir dir;
    InEmptyFolder() { QDir::setCurrent(dir.path()); }
    ~InEmptyFolder() { QDir::setCurrent(previous); }
};

void OpenAndPublishBuiltIn(benchmark::State &state)
{
    InEmptyFolder folder;
    for (auto _ : state) {
        UserCommands users;
        CommandDatabase db(users);
        db.open();
        CommandTree pane;
        benchmark::DoNotOptimize(db.publish(pane));
    }
}
BENCHMARK(OpenAndPublishBuiltIn)->Unit(benchmark::kMillisecond);

// Baseline: reading the built-in stream into a tree, without the database's rules.
void LoadBuiltInStreamOnly(benchmark::State &state)
{
    UserCommands users;
    CommandDatabase source(users);
    InEmptyFolder folder;
    source.open();
    const QByteArray stream = saveToStream(source.tree());
    for (auto _ : state) {
        CommandTree tree;
        setCommandRecordHandlers(tree);
        benchmark::DoNotOptimize(loadFromStream(tree, stream));
    }
}
BENCHMARK(LoadBuiltInStreamOnly)->Unit(benchmark::kMillisecond);

void PublishFiveThousand(benchmark::State &state)
{
    InEmptyFolder folder;
    writeUserCommandFile(CommandDatabase::fileName(), 5000);
    UserCommands users;
    CommandDatabase db(users);
    db.open();
    for (auto _ : state) {
        CommandTree pane;
        benchmark::DoNotOptimize(db.publish(pane));
    }
    state.counters["commands"] = db.tree().topLevelCount();
}
BENCHMARK(PublishFiveThousand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
