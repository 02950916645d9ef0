#pragma once

#include <QSet>
#include <QString>

namespace corvane {

/// The stop words of the full-text queries: 3,469 lower-case entries of English and thirteen other
/// languages, read once (thread-safe) from the list compiled into the program, read-only afterwards.
/// Membership is exact: the caller lower-cases and trims punctuation first.
const QSet<QString>& stopWords();
bool isStopWord(const QString& word);

} // namespace corvane
