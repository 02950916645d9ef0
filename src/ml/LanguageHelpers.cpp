/*
 * Names the language a text is written in, through the given identifier and Qt's locale names, and
 * scores the mood of an English text's first paragraph against a word list kept in the program's
 * resources. detectLanguage cuts the text and passes it to detectLanguageNew, which turns the
 * identified code into a name. getSentiment asks the identifier first and returns 0 unless the
 * paragraph counts as English.
 */
#include "ml/LanguageHelpers.h"

#include "foundation/Graphemes.h"
#include "platform/LanguageIdentifier.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace corvane {

namespace {

constexpr int detectedCharacters = 100;
constexpr double strongestWord = 5.0;
// The list's phrases are at most three words long ("can't stand", "not good"...).
constexpr int longestPhrase = 3;

// Read once, on first use. If the list cannot be opened it stays empty for the process and every
// text scores 0.
const QHash<QString, int>& afinn()
{
    static const QHash<QString, int> list = [] {
        QHash<QString, int> words;
        QFile file(QStringLiteral(":/sentiment/afinn-165.tsv"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return words;
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const qsizetype tab = line.indexOf(u'\t');
            if (tab > 0) {
                words.insert(line.left(tab), line.mid(tab + 1).toInt());
            }
        }
        return words;
    }();
    return list;
}

} // namespace

std::optional<QString> languageDisplayName(const QString& code)
{
    const QLocale locale(code);
    // QLocale falls back to the C locale for a code it does not know.
    if (code.isEmpty() || locale.language() == QLocale::C) {
        return std::nullopt;
    }
    return QLocale::languageToString(locale.language());
}

std::optional<QString> detectLanguageNew(const LanguageIdentifier& identifier, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const auto code = identifier.dominantLanguage(text);
    return code ? languageDisplayName(*code) : std::nullopt;
}

std::optional<QString> detectLanguage(const LanguageIdentifier& identifier, const QString& text)
{
    return detectLanguageNew(identifier, firstGraphemes(text, detectedCharacters));
}

double getSentiment(const LanguageIdentifier& identifier, const QString& text)
{
    const QString paragraph
        = text.section(QRegularExpression(QStringLiteral("\\n\\s*\\n|\\r?\\n")), 0, 0, QString::SectionSkipEmpty);
    // An unidentified language counts as English.
    if (paragraph.trimmed().isEmpty()
        || identifier.dominantLanguage(paragraph).value_or(QStringLiteral("en")) != u"en") {
        return 0;
    }
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}']+"));
    QStringList words;
    for (auto it = word.globalMatch(paragraph.toLower()); it.hasNext();) {
        words << it.next().captured();
    }
    int total = 0;
    int matched = 0;
    for (qsizetype i = 0; i < words.size();) {
        int taken = 0;
        // Longest phrase first, so "can't stand" is scored as one entry and its words are not
        // scored again.
        for (int length = std::min<qsizetype>(longestPhrase, words.size() - i); length >= 1 && taken == 0; --length) {
            const auto found = afinn().constFind(words.mid(i, length).join(u' '));
            if (found != afinn().constEnd()) {
                total += found.value();
                ++matched;
                taken = length;
            }
        }
        i += std::max(1, taken);
    }
    if (matched == 0) {
        return 0;
    }
    // Scores of 3 and -1 give 2 / (2 * 5) = 0.2.
    return std::clamp(double(total) / (matched * strongestWord), -1.0, 1.0);
}

} // namespace corvane
