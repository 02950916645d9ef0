/*
 * Reads a word list whole and filters it line by line; the lower-case variant builds on that
 * reader, so an unopenable file gives it an empty list too.
 */
#include "redaction/WordListResource.h"

#include "foundation/DebugLog.h"

#include <QFile>

namespace corvane::wordListResource {

QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        print(QStringLiteral("⚠️ A word list of the name rules is missing"));
        return {};
    }
    QStringList found;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Tested after trimming, so an indented '#' line is skipped, while "ada # x" stays whole.
        if (!line.isEmpty() && !line.startsWith(u'#')) {
            found << line;
        }
    }
    return found;
}

QStringList lowerCaseWords(const QString& path)
{
    QStringList words;
    for (const QString& line : lines(path)) {
        // Splits at spaces only: "Ada  Moss" gives "ada", "moss"; a tab stays inside its word.
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
            words << word.toLower();
        }
    }
    return words;
}

} // namespace corvane::wordListResource
