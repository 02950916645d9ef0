#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::assistant {

/// The router's compiled patterns, shared by the whole process. Patterns are compiled
/// case-insensitively once and kept by their text; any thread.
namespace Regexes {
/// Whether the pattern matches anywhere in `text`; a pattern that does not compile gives false.
bool matches(const QString& pattern, const QString& text);
/// The texts of the groups of the first match (group 1 first; a group that took no part gives an
/// empty text); none when the pattern does not compile or does not match.
std::optional<QStringList> captures(const QString& pattern, const QString& text);
/// The start offset (into `text`) of group `group` of the first match, or -1.
int captureStart(const QString& pattern, const QString& text, int group);
/// The piece of `original`, in its own letter case, that a phrase of the normalised text came from.
std::optional<QString> originalSpan(const QString& needle, const QString& original);
} // namespace Regexes

} // namespace corvane::assistant
