#include "redaction/CodeNames.h"

#include "detector/WordListFile.h"

#include <QSet>

#include <array>

namespace corvane::codeNames {

void dropIdentifiersTakenForNames(const QString& text, QList<DetectedPIIEntity>& found)
{
    static const QSet<QString> codeWords = [] {
        QSet<QString> words;
        for (const QString& word : detector::WordListFile(QStringLiteral(":/redaction/code-words.txt")).words()) {
            words.insert(word.toLower());
        }
        return words;
    }();
    const auto identifierShaped = [](QStringView word) {
        bool innerCapital = false;
        for (qsizetype i = 1; i < word.size(); ++i) {
            if (!word[i].isLetterOrNumber() && word[i] != u'_') {
                return false;
            }
            innerCapital = innerCapital || (word[i].isUpper() && word[i - 1].isLower());
        }
        return innerCapital;
    };
    found.removeIf([&](const DetectedPIIEntity& e) {
        if (!isNameKind(e.type)) {
            return false;
        }
        // The tagger may take the word before for the name's head ("Klasse KundenVerwaltung"). Asked of every name
        // found, nearly none shaped like an identifier: the shape is asked before any word is copied to be looked up.
        std::array<QStringView, 3> words;
        qsizetype count = 0;
        for (const QStringView word : QStringView(e.text).tokenize(u' ', Qt::SkipEmptyParts)) {
            if (count == qsizetype(words.size())) {
                return false;
            }
            words[std::size_t(count++)] = word;
        }
        if (count == 2) {
            return identifierShaped(words[1]) && codeWords.contains(words[0].toString().toLower());
        }
        if (count != 1 || !identifierShaped(e.text)) {
            return false;
        }
        qsizetype at = e.start;
        while (at > 0 && text[at - 1] == u' ') {
            --at;
        }
        qsizetype from = at;
        while (from > 0 && text[from - 1].isLetter()) {
            --from;
        }
        return from < at && codeWords.contains(text.mid(from, at - from).toLower());
    });
}

} // namespace corvane::codeNames
