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
            p[std::size_t(l)] = { list(u"greetings"), list(u"titles"), list(u"determiners"), list(u"placePrepositions"),
                list(u"organizationPrepositions"), list(u"personCues"), list(u"connectors"), list(u"stopWords"),
                l != german, list(u"organizationCues"), list(u"personFollowers"), list(u"placeCues") };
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

} // namespace corvane::detector
