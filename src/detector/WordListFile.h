#pragma once

#include "detector/WordSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace corvane::detector {

/// A word list built into the program (`path` under ":/"), read once when constructed: its lines trimmed, without
/// blank lines and without the comment lines "#" opens. A file may hold several lists, each under its name in
/// brackets ("[firms.legalForms]"); what a list's lines hold, several words parted by blanks or one phrase a line,
/// its reader knows. A missing file is logged and reads as empty, so the rules it feeds find nothing rather than fail.
class WordListFile
{
public:
    explicit WordListFile(const QString& path);

    /// Every line, the bracketed names among them; a copy, so that a loop may read it from the file just made.
    QStringList lines() const { return m_lines; }
    /// Those lines' words, parted by blanks, as written.
    QStringList words() const { return wordsOf(m_lines); }
    /// The names in brackets, in the order the file gives them; a name given twice is listed twice.
    const QStringList& sectionNames() const { return m_sectionNames; }
    /// The lines under that name up to the next name, those of every section of the name when it is given twice;
    /// none for a name the file does not give.
    QStringList section(const QString& name) const { return m_sections.value(name); }

    /// The words under that name, as `section` gives its lines, for the rules to ask without building a string.
    WordSet wordSet(const QString& name) const;

    /// The words of `lines`, parted by blanks.
    static QStringList wordsOf(const QStringList& lines);

private:
    QStringList m_lines;
    QStringList m_sectionNames;
    QHash<QString, QStringList> m_sections;
};

} // namespace corvane::detector
