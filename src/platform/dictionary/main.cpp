// Builds the dictionaries' index the name tagger ships (see WordDictionary.h) from the plain word lists:
//   corvane-word-index <output> <flag>=<list> ...
// where <flag> is the `WordSpelling` of the list's lower-case words (1 English, 2 German, 4 French, 8 Spanish).

#include "platform/WordDictionary.h"
#include "platform/WordHash.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace corvane;

namespace {

/// A capitalised entry says something of its own in each language: a German noun, an English proper name.
quint8 capitalisedSpelling(quint8 lowerSpelling)
{
    switch (lowerSpelling) {
    case germanWord:
        return germanNoun;
    case englishWord:
        return englishProperName;
    default:
        return otherCapitalised;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output> <flag>=<word list> ...\n", argv[0]);
        return 2;
    }
    QHash<quint64, quint8> spellings;
    for (int a = 2; a < argc; ++a) {
        const QString argument = QString::fromLocal8Bit(argv[a]);
        const qsizetype equals = argument.indexOf(u'=');
        bool ok = false;
        const quint8 lower = equals > 0 ? quint8(argument.left(equals).toUInt(&ok)) : 0;
        QFile list(argument.mid(equals + 1));
        if (!ok || !list.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the word list %s\n", argv[a]);
            return 1;
        }
        for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QString word = line.trimmed();
            // "house's": the English list holds every possessive, which the tagger splits off anyway.
            if (word.isEmpty() || word.contains(u'\'')) {
                continue;
            }
            const QString lowerCase = word.toLower();
            spellings[gazetteer::hashWord(lowerCase) & ~quint64(0xFF)]
                |= lowerCase == word ? lower : capitalisedSpelling(lower);
        }
    }
    std::vector<quint64> entries;
    entries.reserve(std::size_t(spellings.size()));
    for (auto it = spellings.cbegin(); it != spellings.cend(); ++it) {
        entries.push_back(it.key() | it.value());
    }
    std::sort(entries.begin(), entries.end());
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    for (quint64 e : entries) {
        const quint64 little = qToLittleEndian(e);
        out.write(reinterpret_cast<const char*>(&little), sizeof little);
    }
    return out.commit() ? 0 : 1;
}
