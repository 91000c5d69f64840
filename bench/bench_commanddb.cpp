// The command reference at start-up: opening the built-in database and publishing it into the
// Commands pane and the completion list; and publishing a large user database.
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
    {
        // A Commands.dat of 5,000 user commands, as the command editor would have stored it.
        CommandTree tree;
        setCommandRecordHandlers(tree);
        for (int i = 0; i < 5000; ++i) {
            const QString name = QStringLiteral("USERCMD%1").arg(i, 4, 10, QLatin1Char('0'));
            CommandTree::Node *node = tree.appendNode(nullptr);
            node->data
                = {name, QStringLiteral("%1 arg  //A user command\r\nDoes it.").arg(name), 0};
            node->setCaption(name);
            node->setStates(0x0081);
            node->setCheckState(i % 10 ? TCheckState::csCheckedNormal
                                       : TCheckState::csUncheckedNormal);
            node->setCheckType(TCheckType::ctCheckBox);
        }
        saveToFile(tree, CommandDatabase::fileName());
    }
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
