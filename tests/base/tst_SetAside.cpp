/*
 * Checks how a damaged file is moved aside to the first free backup name. Those names are path
 * plus ".bak", then ".bak1" and onward, as asideName gives them, up to AsideNameCount names. Each
 * test runs twice: once with the one-step rename, and once with
 * setNoReplaceRenameUnsupportedForTesting on, so the way around it is used. contents turns a
 * folder into a map from entry name to what it holds, and changes lists where two such maps
 * differ. An empty list therefore proves the move touched nothing but the file and the one name it
 * took.
 */
#include "base/SetAside.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// What stands in a folder, entry by entry, as it would be seen by a user: a file's bytes, a
// link's target (not followed), a folder.
QMap<QString, QString> contents(const QString &folder)
{
    QMap<QString, QString> result;
    const QDir dir(folder);
    // Hidden and System are asked for too, so dot files and entries that are neither plain files
    // nor folders still show up in the view.
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        struct stat status;
        // lstat, not stat, so a link is shown as a link with its target even when that target is
        // missing; an entry that vanished since the listing is recorded as "gone" rather than
        // failing.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            result[name] = u"gone"_s;
        else if (S_ISLNK(status.st_mode))
            result[name] = u"link to "_s + QFile::symLinkTarget(path);
        else if (S_ISDIR(status.st_mode))
            result[name] = u"folder"_s;
        else {
            QFile file(path);
            // fromLatin1 turns each byte into one character, so any content compares exactly.
            result[name] = file.open(QIODevice::ReadOnly)
                ? u"file "_s + QString::fromLatin1(file.readAll())
                : u"unreadable"_s;
        }
    }
    return result;
}

// Every entry that differs between two such views, as "name: before -> after".
QStringList changes(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList result;
    QMap<QString, QString> all = before;
    // The union of both key sets, so an entry present on only one side is still visited.
    all.insert(after);
    for (auto entry = all.cbegin(); entry != all.cend(); ++entry) {
        // A side that lacks the entry reads as "nothing", so a new backup shows as, for example,
        // "Commands.dat.bak: nothing -> file damaged".
        const QString was = before.value(entry.key(), u"nothing"_s);
        const QString is = after.value(entry.key(), u"nothing"_s);
        if (was != is)
            result << entry.key() + u": "_s + was + u" -> "_s + is;
    }
    return result;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT here leaves only this helper, not the test; a file that was not written then shows
    // up in the later comparison.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each way the name is taken: the one-step rename, and the way around it where the file system
// takes no flags on a rename.
class SetAsideTest : public ::testing::TestWithParam<bool>
{
protected:
    // true forces the way around the one-step rename; TearDown sets it back to false so later
    // tests use the normal way.
    void SetUp() override { setNoReplaceRenameUnsupportedForTesting(GetParam()); }
    void TearDown() override { setNoReplaceRenameUnsupportedForTesting(false); }
};

// Whatever already stands under a backup name (the user's own copy, a folder, a link, even one
// that leads nowhere) stays as it was, and the damaged file takes the first name that is free.
TEST_P(SetAsideTest, TakesTheFirstFreeNameAndLeavesEveryTakenOneAlone)
{
    struct Case
    {
        const char *what;
        std::function<void(const QDir &)> prepare;
        QString expected;
    };
    // Makes a prepare step that writes one file; name and bytes are captured by value, so the step
    // can be kept in the table.
    const auto file = [](const char *name, const QByteArray &bytes) {
        return [=](const QDir &dir) { writeFile(dir.filePath(QString::fromLatin1(name)), bytes); };
    };
    const Case cases[] = {
        {"no backup yet", [](const QDir &) {}, u"Commands.dat.bak"_s},
        {"the user's own backup", file("Commands.dat.bak", "mine, keep it"),
         u"Commands.dat.bak1"_s},
        {"several taken",
         [&](const QDir &dir) {
             file("Commands.dat.bak", "first")(dir);
             file("Commands.dat.bak1", "second")(dir);
             file("Commands.dat.bak2", "third")(dir);
         },
         u"Commands.dat.bak3"_s},
        {"a free name before a taken one", file("Commands.dat.bak1", "later"),
         u"Commands.dat.bak"_s},
        {"a folder under the name",
         [](const QDir &dir) { ASSERT_TRUE(dir.mkpath(u"Commands.dat.bak/inside"_s)); },
         u"Commands.dat.bak1"_s},
        {"an empty folder under the name",
         [](const QDir &dir) { ASSERT_TRUE(dir.mkdir(u"Commands.dat.bak"_s)); },
         u"Commands.dat.bak1"_s},
        {"a link to the user's file",
         [&](const QDir &dir) {
             file("elsewhere", "the user's")(dir);
             ASSERT_TRUE(
                 QFile::link(dir.filePath(u"elsewhere"_s), dir.filePath(u"Commands.dat.bak"_s)));
         },
         u"Commands.dat.bak1"_s},
        {"a link that leads nowhere",
         [](const QDir &dir) {
             ASSERT_TRUE(
                 QFile::link(dir.filePath(u"missing"_s), dir.filePath(u"Commands.dat.bak"_s)));
         },
         u"Commands.dat.bak1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so no name left by one case is taken in the next.
        QTemporaryDir temporary;
        const QDir dir(temporary.path());
        const QString path = dir.filePath(u"Commands.dat"_s);
        writeFile(path, "damaged");
        c.prepare(dir);
        // Expected end state: everything prepared stays exactly as it was, and the damaged file
        // leaves its own name and stands under the expected one.
        QMap<QString, QString> expected = contents(dir.path());
        expected.remove(u"Commands.dat"_s);
        expected[c.expected] = u"file damaged"_s;

        // The search alone and the move must agree on the name, and the move must return the name
        // it used.
        EXPECT_EQ(firstFreeAsideName(path), dir.filePath(c.expected));
        EXPECT_EQ(setFileAside(path), dir.filePath(c.expected));
        EXPECT_EQ(changes(expected, contents(dir.path())), QStringList());
    }
}

// With every name taken the search ends: the file stays where it was, no name is touched, and the
// error names the range.
TEST_P(SetAsideTest, GivesUpWhenEveryNameIsTaken)
{
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString path = dir.filePath(u"Commands.dat"_s);
    writeFile(path, "damaged");
    writeFile(asideName(path, 0), "the first");
    // Links that lead nowhere count as taken, so each remaining name is blocked without a file
    // behind it.
    for (int index = 1; index < AsideNameCount; ++index)
        ASSERT_EQ(::symlink("nowhere", QFile::encodeName(asideName(path, index)).constData()), 0);
    // This name extends the last backup name by one digit; it is not in the range and must neither
    // count nor be touched.
    writeFile(asideName(path, AsideNameCount - 1) + u"0"_s, "not one of them");
    const QMap<QString, QString> before = contents(dir.path());
    // The original, one entry for every backup name, and the extra one.
    ASSERT_EQ(before.size(), AsideNameCount + 2);

    // An empty string is how the search says no name is free.
    EXPECT_EQ(firstFreeAsideName(path), QString());
    try {
        setFileAside(path);
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Cannot rename file \""_s + path + u"\": the names \""_s + path
                      + u".bak\" to \""_s + path
                      + u".bak9999\" are all taken. Move some of them away."_s);
    }
    EXPECT_EQ(changes(before, contents(dir.path())), QStringList());

    // One name freed is taken.
    ASSERT_TRUE(QFile::remove(asideName(path, 5000)));
    EXPECT_EQ(setFileAside(path), path + u".bak5000"_s);
    QMap<QString, QString> after = before;
    after.remove(u"Commands.dat"_s);
    after[u"Commands.dat.bak5000"_s] = u"file damaged"_s;
    EXPECT_EQ(changes(after, contents(dir.path())), QStringList());
}

TEST_P(SetAsideTest, AFileThatIsNotThereIsAnErrorAndTakesNoName)
{
    QTemporaryDir temporary;
    const QString path = QDir(temporary.path()).filePath(u"Commands.dat"_s);
    try {
        setFileAside(path);
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Cannot rename file \""_s + path + u"\" to \""_s + path + u".bak\". "_s
                      + qt_error_string(ENOENT));
    }
    // The failed rename leaves nothing behind, not even under the first backup name.
    EXPECT_TRUE(contents(temporary.path()).isEmpty());
}

// Suite names: false runs the one-step rename, true the link-and-unlink way around it.
INSTANTIATE_TEST_SUITE_P(Ways, SetAsideTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("LinkAndUnlink")
                                               : std::string("RenameNoReplace");
                         });

} // namespace
