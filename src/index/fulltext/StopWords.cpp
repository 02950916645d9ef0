#include "index/fulltext/StopWords.h"

namespace corvane {

const QSet<QString>& stopWords()
{
    // A function-local static is initialised exactly once even when threads race to it.
    static const QSet<QString> words = [] {
        const QStringList lines = QString::fromUtf8(detail::stopWordListText()).split(u'\n', Qt::SkipEmptyParts);
        return QSet<QString>(lines.begin(), lines.end());
    }();
    return words;
}

bool isStopWord(const QString& word)
{
    return stopWords().contains(word);
}

} // namespace corvane
