#pragma once

#include <QString>
#include <QStringList>

namespace corvane::wordListResource {

/// The lines of a word list built into the program (`path` under ":/"), trimmed, without blank lines
/// and without the comments that start with '#'. A missing list is logged and reads as empty, so the
/// rules it feeds find nothing rather than fail.
QStringList lines(const QString& path);

/// The words of those lines, several a line split at blanks, in lower case.
QStringList lowerCaseWords(const QString& path);

} // namespace corvane::wordListResource
