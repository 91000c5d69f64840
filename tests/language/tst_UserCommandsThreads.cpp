#include "language/KeywordTable.h"
#include "language/ScriptTokenizer.h"
#include "language/UserCommands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace quillon;
using namespace Qt::Literals::StringLiterals;

namespace {

// A scan thread classifies words while the main thread replaces the user commands; each pass must
// see one whole set, never a mixture or a set in the middle of a change.
TEST(UserCommandsThreads, ScansSeeWholeSetsWhileTheListChanges)
{
    UserCommands commands;
    const QStringList setA = {u"FOO"_s, u"BAR"_s};
    const QStringList setB = {u"BAZ"_s, u"QUX"_s};
    commands.setNames(setA);

    std::atomic<bool> stop = false;
    std::atomic<int> passes = 0;
    std::atomic<int> mixed = 0;
    std::thread scanner([&] {
        ScriptTokenizer tokenizer;
        const QString line = u"foo bar baz qux"_s;
        while (!stop.load()) {
            tokenizer.resetRange();
            tokenizer.setUserCommands(commands.snapshot());
            tokenizer.setLine(line);
            int commandsSeen = 0; // bit per word
            for (int word = 0; !tokenizer.atEol(); tokenizer.next()) {
                if (tokenizer.tokenKind() == TokenKind::Unknown)
                    continue;
                if (tokenizer.tokenKind() == TokenKind::Commands)
                    commandsSeen |= 1 << word;
                ++word;
            }
            if (commandsSeen != 0b0011 && commandsSeen != 0b1100)
                ++mixed;
            // A painter's one-off classification reads the current set as well.
            const UserCommandSnapshot now = commands.snapshot();
            if (identKind(u"foo", now.get()).kind == identKind(u"baz", now.get()).kind)
                ++mixed;
            ++passes;
        }
    });

    for (int i = 0; i < 10000; ++i) {
        commands.setNames(i % 2 ? setA : setB);
        commands.add(u"ZZZ"_s); // changes in place of the list leave the other names alone
        commands.rename(u"zzz", u"YYY"_s);
        commands.remove(u"yyy");
    }
    stop = true;
    scanner.join();
    EXPECT_GT(passes.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
}

} // namespace
