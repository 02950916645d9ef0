#pragma once

#include "foundation/Result.h"

#include <QString>

namespace corvane {

/// Error codes of the "path" domain.
enum class PathError
{
    UnsafeName = 1, ///< the name is empty, ".", "..", or holds a separator, NUL or control character
    OutsideParent, ///< the path would resolve outside its parent (through a link, for instance)
    CreateFailed,
};

inline const QString pathErrorDomain = QStringLiteral("path");

/// Longest folder name `safeFolderName` produces, in UTF-8 bytes: file systems allow 255, and
/// the rest leaves room for a " 99" suffix and a ".part" or backup ending.
inline constexpr int maxSafeNameBytes = 200;

/// Maps user text (a brain or note name) to one folder name that stays inside its parent:
/// separators ("/", "\"), NUL and other control characters become "_", leading dots and the
/// blanks around the text go (so ".", ".." and hidden names cannot come out), the text is put in
/// composed Unicode form (names that look the same map to the same folder) and cut at a
/// character boundary to `maxSafeNameBytes`. When nothing is left, `fallback` is returned.
/// The same text always gives the same name; different texts may give the same name, which is
/// what `uniqueChildName` is for.
QString safeFolderName(const QString& text, const QString& fallback = QStringLiteral("Untitled"));

/// Whether `name` can be used as one path component as is: not empty, not "." or "..", and
/// without separators, NUL or control characters.
bool isSafeChildName(const QString& name);

/// `parent`/`name`, after checking that `name` is a safe single component and that the result,
/// with every link resolved as far as it exists, is still inside `parent`. The result is the
/// clean absolute path (links are not replaced by their targets).
Result<QString> childPath(const QString& parent, const QString& name);

/// `base` when nothing named so exists in `parent`, else the first free of "base 2", "base 3", …
/// Two names that reduce to the same folder name thus get separate folders. Checking is not
/// reserving: use `createUniqueChildFolder` when two writers could race for the same name.
QString uniqueChildName(const QString& parent, const QString& base);

/// Creates the folder `uniqueChildName(parent, base)` would name, retrying with the next suffix
/// if another writer took it meanwhile; returns its path.
Result<QString> createUniqueChildFolder(const QString& parent, const QString& base);

} // namespace corvane
