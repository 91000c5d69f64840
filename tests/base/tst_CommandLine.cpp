/*
 * Checks how command-line arguments become document paths. documentsFromArguments resolves each
 * argument against the given folder, drops empty ones and rejoins neighbours split at a blank when
 * the joined name is an existing file. absoluteArguments only makes each non-empty argument
 * absolute. The files are created first, because whether a path exists decides the joining.
 */
#include "base/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

struct CommandLineCase
{
    const char *name;
    QStringList arguments;
    QStringList expected; // relative to the temporary folder unless absolute
};

} // namespace

TEST(CommandLine, DocumentsOfAFirstStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    // Created empty, since only their names and existence matter.
    for (const char *name : {"a b.vsc", "x.txt", "a"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // "d e" is a folder, so "d" and "e" stay two documents: only a joined file name merges them.
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("d e")));
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("sub")));

    const QList<CommandLineCase> cases {
        {"no arguments", {}, {}},
        {"one file", {"x.txt"}, {"x.txt"}},
        {"a path split at its blank", {"a", "b.vsc"}, {"a b.vsc"}},
        {"absolute path split at its blank", {d + "/a", "b.vsc"}, {"a b.vsc"}},
        {"two files of their own", {"x.txt", "a"}, {"x.txt", "a"}},
        {"missing file still named", {"missing.txt"}, {"missing.txt"}},
        {"joined name is a folder", {"d", "e"}, {"d", "e"}},
        {"dots resolved", {"sub/../x.txt", "./a"}, {"x.txt", "a"}},
        {"absolute argument kept", {"/elsewhere/y.txt"}, {"/elsewhere/y.txt"}},
        {"empty arguments dropped", {"", "x.txt", ""}, {"x.txt"}},
    };
    for (const CommandLineCase &c : cases) {
        QStringList expected;
        // Makes relative expectations absolute, e.g. "x.txt" becomes d + "/x.txt", while
        // "/elsewhere/y.txt" stays as written.
        for (const QString &e : c.expected)
            expected.append(e.startsWith(u'/') ? e : d + u'/' + e);
        EXPECT_EQ(documentsFromArguments(c.arguments, d), expected) << c.name;
    }
}

TEST(CommandLine, HandOffSendsEachArgumentOnItsOwn)
{
    // A second start never joins: the running instance opens what the shell passed.
    EXPECT_EQ(absoluteArguments({"a", "b.vsc", "", "/c"}, QStringLiteral("/work/dir")),
              (QStringList {"/work/dir/a", "/work/dir/b.vsc", "/c"}));
}
