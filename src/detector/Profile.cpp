/*
 * Builds the language tables on first use and keeps them in function-local statics, so later calls
 * only look things up. The arrays are indexed by `Language` and must follow its order.
 * mayBeAbbreviation takes part of its stems from the titles in profiles(), so its first call
 * builds the profiles too if nothing has yet.
 */
#include "detector/Profile.h"

#include "detector/Lexicon.h"

namespace corvane::detector {

const std::array<Profile, languageCount>& profiles()
{
    static const std::array<Profile, languageCount> all = [] {
        std::array<Profile, languageCount> p;
        // Each language's grammar words are the lists named after its code ("de.titles"); capitals mark names in
        // every language but German, where every noun has one.
        const std::array<const char16_t*, languageCount> codes = { u"en", u"de", u"fr", u"es" };
        for (int l = 0; l < languageCount; ++l) {
            const QString code = QString::fromUtf16(codes[std::size_t(l)]);
            const auto list = [&code](const char16_t* field) -> const WordSet& {
                return wordList(QString(code + u'.' + QString::fromUtf16(field)));
            };
            // Filled by position, in the order Profile declares its fields: two word lists swapped
            // here would still compile. Only German gets false for capitalsMarkNames.
            p[std::size_t(l)] = { list(u"greetings"), list(u"titles"), list(u"determiners"), list(u"placePrepositions"),
                list(u"organizationPrepositions"), list(u"personCues"), list(u"connectors"), list(u"stopWords"),
                l != german, list(u"organizationCues"), list(u"personFollowers"), list(u"placeCues") };
            // The stop words shared by the languages join the profile's own copy of its list.
            p[std::size_t(l)].stopWords.unite(wordList(u"reading.stopWords"));
        }
        return p;
    }();
    return all;
}

bool mayBeAbbreviation(const WordKey& lower)
{
    static const WordSet stems = [] {
        WordSet found;
        const auto add = [&found](const WordSet& set) {
            for (const QString& entry : set) {
                // Only entries written with a full stop count, and they are kept without it:
                // "Prof." becomes "prof", so the caller must pass the word without its stop.
                if (entry.endsWith(u'.')) {
                    found.insert(entry.chopped(1).toLower());
                }
            }
        };
        for (const Profile& profile : profiles()) {
            add(profile.titles);
        }
        add(organizationSuffixes());
        add(organizationHeads());
        add(placeAbbreviations());
        return found;
    }();
    return stems.contains(lower);
}

const std::array<WordSet, languageCount>& languageEvidenceWords()
{
    static const std::array<WordSet, languageCount> marks = {
        wordList(u"en.evidence"),
        wordList(u"de.evidence"),
        wordList(u"fr.evidence"),
        wordList(u"es.evidence"),
    };
    return marks;
}

void countLanguageMarks(QChar c, std::array<int, languageCount>& counts)
{
    // Lowered first, so "Ü" counts for German as "ü" does; "é" adds to no language.
    const char16_t u = c.toLower().unicode();
    counts[german] += (u == u'ä' || u == u'ö' || u == u'ü' || u == u'ß') ? 1 : 0;
    counts[french] += (u == u'è' || u == u'ê' || u == u'ç' || u == u'à' || u == u'ù' || u == u'â' || u == u'î'
                          || u == u'ô' || u == u'œ' || u == u'ë' || u == u'ï')
        ? 1
        : 0;
    counts[spanish] += (u == u'ñ' || u == u'¿' || u == u'¡' || u == u'á' || u == u'í' || u == u'ó') ? 1 : 0;
}

} // namespace corvane::detector
