/*
 * Filters the tagger's tokens in place. A token of two words is judged on its own, a token of one
 * word together with the word before it in the text, and a token of any other length stays.
 */
#include "detector/CodeNames.h"

#include "detector/Finding.h"

#include "detector/WordListFile.h"

#include <QSet>

#include <array>

namespace corvane::detector::codeNames {

void dropIdentifiersTakenForNames(const QString& text, QList<NameToken>& out)
{
    // Kept in lower case, so both lookups below must lower their word first.
    static const QSet<QString> codeWords = [] {
        QSet<QString> words;
        for (const QString& word :
            WordListFile(u":/detector/look-alikes.txt"_qs).wordSet(u"lookAlikes.wordsBeforeIdentifiers"_qs)) {
            words.insert(word.toLower());
        }
        return words;
    }();
    // Needs a capital right after a small letter: "OrderService" passes at "rS", while "Order" and
    // "IBM" fail. The first character goes unchecked, and an empty or one-letter word fails.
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
    out.removeIf([&](const NameToken& t) {
        // Only the first hypothesis counts here, whatever its probability.
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::other) {
            return false;
        }
        const auto [start, end] = trimmedRange(text, t);
        const QStringView trimmed = QStringView(text).mid(start, end - start);
        // The tagger may take the word before for the name's head ("Klasse KundenVerwaltung"). Asked of every name
        // found, nearly none shaped like an identifier: the shape is asked before any word is copied to be looked up.
        std::array<QStringView, 3> words;
        qsizetype count = 0;
        for (const QStringView word : trimmed.tokenize(u' ', Qt::SkipEmptyParts)) {
            if (count == qsizetype(words.size())) {
                return false;
            }
            words[std::size_t(count++)] = word;
        }
        if (count == 2) {
            return identifierShaped(words[1]) && codeWords.contains(words[0].toString().toLower());
        }
        if (count != 1 || !identifierShaped(trimmed)) {
            return false;
        }
        // Only blanks are stepped over, so after "Klasse:" or a line break the result is empty and
        // the token stays.
        const QStringView before = letterWordBefore(text, start);
        return !before.isEmpty() && codeWords.contains(before.toString().toLower());
    });
}

} // namespace corvane::detector::codeNames
