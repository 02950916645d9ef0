/*
 * One pass over the file fills the flat line list, the section names and the sections by name; the
 * lookups afterwards only split and copy what it kept.
 */
#include "detector/WordListFile.h"

#include <QFile>

namespace corvane::detector {

WordListFile::WordListFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("word list %s is missing", qPrintable(path));
        return;
    }
    // Null until the first bracketed name, so lines ahead of it land in `m_lines` alone.
    QStringList* section = nullptr;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        m_lines.append(line);
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.sliced(1, line.size() - 2);
            m_sectionNames.append(name);
            // Only this insertion can move the hash's values, and it renews the pointer; a
            // repeated name gets its earlier list back and extends it.
            section = &m_sections[name];
        } else if (section != nullptr) {
            section->append(line);
        }
    }
}

WordSet WordListFile::wordSet(const QString& name) const
{
    WordSet set;
    for (const QString& word : wordsOf(section(name))) {
        set.insert(word);
    }
    return set;
}

QStringList WordListFile::wordsOf(const QStringList& lines)
{
    QStringList words;
    for (const QString& line : lines) {
        words += line.split(u' ', Qt::SkipEmptyParts);
    }
    return words;
}

} // namespace corvane::detector
