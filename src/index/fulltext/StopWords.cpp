#include "index/fulltext/StopWords.h"

#include "foundation/DebugLog.h"

#include <QFile>

namespace corvane {

namespace {
// One entry per line, UTF-8, transcribed mechanically from the product's word list: entries are
// compared exactly, so the file is not edited by hand. Compiled in from resources/stop-words.txt.
const QString stopWordListPath = QStringLiteral(":/index/stop-words.txt");

QSet<QString> readStopWords()
{
    QFile file(stopWordListPath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a build without the list gets here; queries then keep every word.
        print("Stop-word list missing from the program's resources");
        return {};
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return QSet<QString>(lines.begin(), lines.end());
}
} // namespace

const QSet<QString>& stopWords()
{
    // A function-local static is initialised exactly once even when threads race to it.
    static const QSet<QString> words = readStopWords();
    return words;
}

bool isStopWord(const QString& word)
{
    return stopWords().contains(word);
}

} // namespace corvane
