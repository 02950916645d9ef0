/*
 * Scores a text for four languages by its words and letters, and settles from the scores which one
 * to read it in. `guessLanguage` takes the highest score, while `readingLanguage` overrules an
 * identified language only on stricter terms. Scores are indexed by `Language` value, so the word
 * sets, counts and codes must share that order. `stretchEnd` stands apart and picks where a long
 * text is cut.
 */
#include "detector/LanguageReading.h"

#include "detector/Lexicon.h"

namespace corvane::detector {

std::array<int, languageCount> languageEvidence(const QString& text, const WordList& all)
{
    const std::array<WordSet, languageCount>& marks = languageEvidenceWords();
    std::array<int, languageCount> counts {};
    for (const Word& w : all) {
        for (int l = 0; l < languageCount; ++l) {
            // A word in several languages' sets counts for each of them, so it doesn't tell those
            // apart.
            counts[l] += marks[l].contains(w.lower) ? 1 : 0;
        }
    }
    // A short text has few function words, and those it has are often shared ("la", "a"): its letters tip the scale.
    for (const QChar c : text) {
        countLanguageMarks(c, counts);
    }
    return counts;
}

Language guessLanguage(const QString& text, const WordList& all)
{
    const std::array<int, languageCount> counts = languageEvidence(text, all);
    int best = english;
    for (int l = 1; l < languageCount; ++l) {
        // Strictly greater, so a tie keeps the earlier language and a text without evidence stays
        // English.
        if (counts[l] > counts[best]) {
            best = l;
        }
    }
    return Language(best);
}

std::optional<Language> knownLanguage(const QString& code)
{
    // Region and case don't matter: "de-AT" and "DE" both become "de".
    const QString base = code.left(2).toLower();
    if (base == u"en") {
        return english;
    }
    if (base == u"de") {
        return german;
    }
    if (base == u"fr") {
        return french;
    }
    if (base == u"es") {
        return spanish;
    }
    return std::nullopt;
}

qsizetype stretchEnd(const QString& text, qsizetype from, qsizetype length)
{
    const qsizetype soonest = from + length;
    if (soonest >= text.size()) {
        return text.size();
    }
    const qsizetype latest = std::min(text.size(), soonest + 4096);
    qsizetype blank = -1;
    // Stopping one short of `latest` keeps `text[k + 1]` inside the text.
    for (qsizetype k = soonest; k + 1 < latest; ++k) {
        const QChar c = text[k];
        if (c == u'\n' || ((c == u'.' || c == u'!' || c == u'?') && text[k + 1].isSpace())) {
            return k + 1;
        }
        if (blank < 0 && c.isSpace()) {
            blank = k + 1;
        }
    }
    // Without a sentence end in the window the first blank found serves; without a blank either,
    // the cut may split a word.
    return blank > 0 ? blank : latest;
}

const char* languageCode(Language language)
{
    static const std::array<const char*, languageCount> codes = { "en", "de", "fr", "es" };
    return codes[std::size_t(language)];
}

QString readingLanguage(const QString& text, const QString& identified)
{
    constexpr qsizetype shortText = 200;
    // Two signs at least: one letter may be a name's ("Zoë", "Müller").
    constexpr int signs = 2;
    const std::optional<Language> known = knownLanguage(identified);
    if (!known || text.size() > shortText) {
        return identified;
    }
    const Split split = words(text, profiles()[english]);
    const std::array<int, languageCount> counts = languageEvidence(text, split.words);
    int best = *known;
    for (int l = 0; l < languageCount; ++l) {
        if (counts[l] > counts[best]) {
            best = l;
        }
    }
    // English 0 and Spanish 3 turn "en" into "es", but English 1 and Spanish 3 leave it: a single
    // sign for the identified language keeps it.
    if (best != *known && counts[best] >= signs && counts[*known] == 0) {
        return QString::fromLatin1(languageCode(Language(best)));
    }
    return identified;
}

} // namespace corvane::detector
