#pragma once

#include <QSet>
#include <QString>

namespace corvane {

/// The stop words of the full-text queries: 3,469 lower-case entries of English and thirteen other
/// languages. Built once on first use (thread-safe), read-only afterwards. Membership is exact: the
/// caller lower-cases and trims punctuation first.
const QSet<QString>& stopWords();
bool isStopWord(const QString& word);

namespace detail {
/// The raw list, one entry per line (UTF-8).
const char* stopWordListText();
} // namespace detail

} // namespace corvane
