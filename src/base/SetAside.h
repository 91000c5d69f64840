#pragma once

#include <QString>

// Keeping a file aside under a name of its own, beside it: a damaged data file is renamed out of
// the way before a new one is written, and whatever already stands under a backup name (the
// user's own copy, say) is never replaced.
namespace quillon {

// How many names a file may be set aside under: "<name>.bak", then "<name>.bak1" up to
// "<name>.bak<AsideNameCount - 1>". Past them the file stays where it is.
inline constexpr int AsideNameCount = 10000;

// The index-th name (from 0) that the file at path may be set aside under.
QString asideName(const QString &path, int index);

// The first aside name that nothing stands under at this moment (no file, folder or link, not even
// a dangling one), or "" when every name is taken. A forecast for the user only: setFileAside()
// takes its name anew.
QString firstFreeAsideName(const QString &path);

// Renames the file at path to the first aside name that nothing stands under and returns that
// name. Each name is taken in one step that fails where anything stands under it, so a file that
// appears under the name meanwhile is not replaced either. Throws Error, leaving the file where
// it was, when the rename fails or every name is taken.
QString setFileAside(const QString &path);

// For tests: makes the one-step rename look unsupported, as a file system that takes no flags on
// a rename (some network ones) does, so that the way around it is taken.
void setNoReplaceRenameUnsupportedForTesting(bool unsupported);

} // namespace quillon
