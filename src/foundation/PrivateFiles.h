#pragma once

#include <QString>

namespace corvane {

/// Creates `folder` and every missing folder above it, each one it makes open to the user alone
/// (0700); folders that already exist are left as they are. Whether `folder` exists afterwards.
bool makePrivateFolder(const QString& folder);

/// Makes the file at `path` the user's alone (0600) before anything is written to it: created
/// empty when it does not exist, its group and other access taken away when it does (a file an
/// earlier version left readable). Whether it is a file only the user may open afterwards.
bool keepFilePrivate(const QString& path);

} // namespace corvane
