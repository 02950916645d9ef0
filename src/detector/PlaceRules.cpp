#include "detector/PlaceRules.h"

#include "detector/OrganisationCues.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// "spielt Dem Land Tirol die Treue", "unter anderem An der schönen blauen Donau", "der Reiterhof Am Möhnesee":
/// German writes its articles and prepositions small inside a sentence, so one with a capital there, after a
/// small word, opens the title of a song, a book or a house, and a place a few words into it is the title's. After
/// a noun it may open a shop's name ("Café Am Markt"), whose town follows.
void PlaceRules::dropGermanPlacesInTitles(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const WordSet openers = wordList(u"places.germanArticles");
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k >= m_words.size() || m_words[k].start != t.start) {
            return false;
        }
        for (qsizetype r = k - 1; r >= 1 && k - r <= 4 && m_reading.onlyBlanksBetween(r, r + 1); --r) {
            const Word& w = m_words[r];
            if (w.capitalised && !w.sentenceStart && openers.contains(m_reading.key(w)) && !m_words[r - 1].capitalised
                && m_reading.onlyBlanksBetween(r - 1, r)) {
                return true;
            }
        }
        return false;
    });
}

/// "let's call the new release Lisbon", "rename Galway to something clearer", "wir nennen das Release Lübeck",
/// "le nom Bordeaux est pris", "we use Brighton as the code name", "the codename for Q3 is Kyoto": a town's name
/// given to a release, a room or a project is that thing's name, not where anything is. Only where the naming
/// words stand right around it: a town in its own clause after a verb of calling ("called from Leeds", "I called
/// the Leeds office") stays.
void PlaceRules::dropTownsGivenAsNames(QList<NameToken>& out) const
{
    static const WordSet callingVerbs = wordList(u"places.callingVerbs");
    static const WordSet renamingVerbs = wordList(u"places.renamingVerbs");
    static const WordSet nameNouns = wordList(u"places.nameNouns");
    static const WordSet asWords = wordList(u"places.asWords");
    static const WordSet copulas = wordList(u"places.copulas");
    static const WordSet afterwards = wordList(u"places.wordsAfterAName");
    static const WordSet codeNames = wordList(u"places.codeNameNouns");
    // Every reading needs a word that gives a name: a text without one gives its towns none.
    static const std::vector<quint64> cues = TextReading::hashesOf(nameNouns, renamingVerbs, callingVerbs, codeNames);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const Lexicon& l = m_lexicon;
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || k >= m_words.size() || m_words[k].start != t.start) {
            return false;
        }
        const qsizetype last = m_reading.wordAt(t.end) - 1;
        const Word& w = m_words[k];
        const NameTag tag = t.hypotheses.first().tag;
        const bool listedPlace = l.places.contains(m_reading.key(w)) || l.worldPlaces.contains(m_reading.key(w));
        if (tag != NameTag::placeName && !(tag == NameTag::personalName && listedPlace)) {
            return false;
        }
        // "Le nom Bordeaux", "der Projektname Bremen", "the name Leeds", "rename Galway to…".
        // German writes its nouns with their capitals.
        const bool german = !m_profile->capitalsMarkNames;
        if (k >= 1 && m_reading.onlyBlanksBetween(k - 1, k)
            && (!m_words[k - 1].capitalised || m_words[k - 1].sentenceStart || german)
            && (nameNouns.contains(m_reading.key(m_words[k - 1]))
                || renamingVerbs.contains(m_reading.key(m_words[k - 1])))) {
            return true;
        }
        const Word& end = m_words[last];
        const bool closed = m_reading.closesClause(end) || last + 1 >= m_words.size()
            || (m_reading.onlyBlanksBetween(last, last + 1) && afterwards.contains(m_reading.key(m_words[last + 1])));
        // "Brighton as the code name", "Bretagne comme nom de la maquette".
        if (last + 2 < m_words.size() && m_reading.onlyBlanksBetween(last, last + 1)
            && asWords.contains(m_reading.key(m_words[last + 1]))) {
            for (qsizetype r = last + 2; r < m_words.size() && r - last <= 4 && m_reading.onlyBlanksBetween(r - 1, r);
                 ++r) {
                if (nameNouns.contains(m_reading.key(m_words[r]))) {
                    return true;
                }
            }
        }
        if (!closed) {
            return false;
        }
        // "call the new release Lisbon", "den Raum lieber Kiel nennen".
        for (qsizetype r = k - 1; r >= 0 && k - r <= 5 && m_reading.onlyBlanksBetween(r, r + 1); --r) {
            const Word& v = m_words[r];
            if (v.capitalised && !v.sentenceStart && !german) {
                break;
            }
            if (callingVerbs.contains(m_reading.key(v)) && k - r >= 2) {
                const bool placeSaid = std::any_of(m_words.begin() + r + 1, m_words.begin() + k,
                    [this](const Word& x) { return m_profile->placePrepositions.contains(m_reading.key(x)); });
                return !placeSaid;
            }
            if (m_profile->placePrepositions.contains(m_reading.key(v))) {
                break;
            }
        }
        if (last + 1 < m_words.size() && m_reading.onlyBlanksBetween(last, last + 1) && !m_words[last + 1].capitalised
            && callingVerbs.contains(m_reading.key(m_words[last + 1])) && german) {
            return true;
        }
        // "The codename for the Q3 launch is Kyoto"; "her name is Florence" is someone's.
        if (k >= 2 && m_reading.onlyBlanksBetween(k - 1, k) && copulas.contains(m_reading.key(m_words[k - 1]))) {
            for (qsizetype r = k - 2; r >= 0 && k - r <= 8; --r) {
                if (m_reading.closesClause(m_words[r])) {
                    break;
                }
                if (codeNames.contains(m_reading.key(m_words[r]))
                    || (r >= 1 && m_reading.lower(m_words[r - 1]) == u"code"
                        && nameNouns.contains(m_reading.key(m_words[r])))) {
                    return true;
                }
            }
        }
        return false;
    });
}

/// "Pedido urgente Sevilla", "tarifa plana Madrid": Spanish says where with a preposition, so a town right
/// after a noun, a verb or an adjective in lower case names a thing after it, not where anything is. Articles,
/// conjunctions, the words that say a town or a kind of place follows, journeys and premises keep the town ("la
/// ciudad Toledo", "el vuelo Madrid-Lima", "la tienda Valencia"), as do the verbs that take a place as it is
/// ("conocemos Sevilla", "me encanta Cádiz"). A short line read as Spanish may be English, whose words are left
/// alone.
void PlaceRules::dropSpanishTownsNoPrepositionLeadsTo(QList<NameToken>& out) const
{
    if (m_language != spanish) {
        return;
    }
    static const WordSet premises = wordList(u"places.spanishPremises");
    static const WordSet takingPlaces = wordList(u"places.spanishVisitingVerbs");
    static const WordSet conjunctions = wordList(u"places.spanishConjunctions");
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k < 1 || k >= m_words.size() || m_words[k].start != t.start || m_words[k].sentenceStart) {
            return false;
        }
        const Word& before = m_words[k - 1];
        const WordKey& word = m_reading.key(before);
        if (before.capitalised || m_words[k].start - before.writtenEnd != 1 || m_reading.commaBefore(k)
            || m_profile->placePrepositions.contains(word) || m_profile->determiners.contains(word)
            || conjunctions.contains(word) || m_profile->connectors.contains(word)
            || m_profile->placeCues.contains(word) || PlaceCues::kindsOfPlace().contains(word)
            || PlaceCues::travelWords().contains(word) || premises.contains(word) || takingPlaces.contains(word)
            || m_placeCues.isStreetName(before) || TextReading::addressNouns().contains(word)) {
            return false;
        }
        // A verb may take its place as it is ("hemos visitado Girona", "recorrer Galicia"): a word with a verb's
        // ending keeps the town, as does an adjective after premises ("el centro comercial Los Arcos").
        static const Endings verbs { u"ar"_qs, u"er"_qs, u"ir"_qs, u"ado"_qs, u"ido"_qs, u"amos"_qs, u"emos"_qs,
            u"imos"_qs, u"aron"_qs, u"ieron"_qs, u"ando"_qs, u"iendo"_qs, u"ó"_qs, u"é"_qs, u"í"_qs };
        if (verbs.any(m_reading.lower(before))
            || (k >= 2
                && (premises.contains(m_reading.key(m_words[k - 2]))
                    || PlaceCues::kindsOfPlace().contains(m_reading.key(m_words[k - 2]))
                    || m_profile->placeCues.contains(m_reading.key(m_words[k - 2]))))) {
            return false;
        }
        return (m_reading.spellingsOf(before) & englishWord) == 0;
    });
}

/// "von Leipzig/Halle nach Istanbul", "flights from Dallas/Fort Worth": a place and the capitalised name right
/// after its slash name one place, an airport's or a pair of towns', whatever the name after the slash was read as.
void PlaceRules::joinPlacesBySlash(QList<NameToken>& out) const
{
    for (qsizetype t = 0; t < out.size(); ++t) {
        NameToken& place = out[t];
        if (place.hypotheses.isEmpty() || place.hypotheses.first().tag != NameTag::placeName
            || place.end + 1 >= m_text.size() || m_text[place.end] != u'/' || !m_text[place.end + 1].isUpper()) {
            continue;
        }
        if (t + 1 < out.size() && out[t + 1].start == place.end + 1) {
            place.end = out[t + 1].end;
            out.removeAt(t + 1);
            continue;
        }
        const qsizetype k = m_reading.wordAt(place.end + 1);
        if (k < m_words.size() && m_words[k].start == place.end + 1 && m_words[k].capitalised) {
            place.end = m_words[k].end;
        }
    }
}

/// "vuela a Santa Cruz de la Sierra", "la tienda de Viña del Mar": common words capitalised and joined by a
/// particle, just as a town of the gazetteer is named, are that town whole, though each word alone is common or
/// its first words make a shorter town; a name read otherwise over more words is left as read.
void PlaceRules::addTownsNamedWithParticles(QList<NameToken>& out) const
{
    if (m_language != spanish && m_language != french) {
        return;
    }
    const auto& openings = PlaceCues::townsWithParticlesOpenings();
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        // Only where a preposition says where or whence: "las Puerto de la Cruz", an article's, are what the town
        // gave its name to, and "Sotará y Pan de Azúcar" rooms named like hills.
        if (!m_words[k].capitalised || m_words[k].sentenceStart || k == 0 || m_words[k - 1].capitalised
            || !(m_profile->placePrepositions.contains(m_reading.key(m_words[k - 1]))
                || TextReading::ofWords().contains(m_reading.key(m_words[k - 1]))
                || m_reading.lower(m_words[k - 1]) == u"del")
            || !PlaceCues::townsWithParticlesOpeningWords().contains(m_reading.key(m_words[k]))) {
            continue;
        }
        const auto opening = openings.constFind(m_reading.lower(m_words[k]).toString());
        if (opening == openings.cend()) {
            continue;
        }
        qsizetype end = k;
        for (qsizetype e = k + 1; e < m_words.size() && e - k < *opening && m_reading.onlyBlanksBetween(e - 1, e);
             ++e) {
            if (m_words[e].capitalised && e - k >= 2
                && m_lexicon.townsNamedByWords.contains(m_reading.phrase(k, e + 1))) {
                end = e + 1;
            }
        }
        if (end == k) {
            continue;
        }
        const qsizetype start = m_words[k].start;
        const qsizetype stop = m_words[end - 1].end;
        const bool readOverMore = std::any_of(out.begin(), out.end(),
            [&](const NameToken& t) { return t.start < stop && start < t.end && (t.start < start || t.end > stop); });
        const bool readOtherwiseWhole = std::any_of(out.begin(), out.end(), [&](const NameToken& t) {
            return t.start == start && t.end == stop && !t.hypotheses.isEmpty()
                && t.hypotheses.first().tag == NameTag::personalName;
        });
        if (readOverMore || readOtherwiseWhole) {
            k = end - 1;
            continue;
        }
        out.removeIf([&](const NameToken& t) { return t.start < stop && start < t.end; });
        more.append({ start, stop, { { NameTag::placeName, 0.8 } } });
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Santiago de Chile", "Santiago de Compostela": a town, "de" and another place the lists know are one town's
/// name, whatever each half was read as alone; a line too short to tell its language by writes them so as well.
void PlaceRules::joinTownsByTheirCountry(QList<NameToken>& out) const
{
    const auto isPlace = [](const NameToken& t) {
        return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::placeName;
    };
    for (qsizetype t = 0; t + 1 < out.size(); ++t) {
        NameToken& town = out[t];
        const NameToken& land = out[t + 1];
        if (!isPlace(town) || !isPlace(land) || land.start != town.end + 4
            || QStringView(m_text).sliced(town.end, 4) != u" de ") {
            continue;
        }
        const QString lowerLand = QStringView(m_text).sliced(land.start, land.end - land.start).toString().toLower();
        if (!m_lexicon.places.contains(wordKey(lowerLand)) && !m_lexicon.worldPlaces.contains(wordKey(lowerLand))) {
            continue;
        }
        town.end = land.end;
        out.removeAt(t + 1);
    }
}

/// "wir sind die kleine Konditorei am Markt", "eine neue Praxis im Zentrum": a kind after an adjective, then where
/// it is, describes the firm another name names; "die Radiologie am Stadtpark" is named by where it is.
void PlaceRules::dropGermanKindsDescribedWhere(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const WordSet where = wordList(u"places.amAnIm");
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k < 2 || k + 2 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].capitalised
            || !where.contains(m_reading.key(m_words[k + 1])) || !m_reading.isHeadWord(m_words[k])) {
            return false;
        }
        const Word& adjective = m_words[k - 1];
        const QStringView word = m_reading.lower(adjective);
        static const Endings inflected { u"e"_qs, u"en"_qs, u"er"_qs, u"es"_qs };
        return !adjective.capitalised && word.size() >= 4 && inflected.any(word, 2)
            && (WordDictionary::shipped().spellings(adjective.lower.hash) & germanWord) != 0
            && m_profile->determiners.contains(m_reading.key(m_words[k - 2]))
            && joinable(m_text, adjective.writtenEnd, m_words[k].start);
    });
}

/// "Copper Kettle (café, Kelham Island)", "Brindle Books (bookshop, Hebden Bridge)": a firm's kind in brackets
/// and, after its comma, the part of town the firm is in; the name there is the place, not a second firm.
void PlaceRules::readPlacesBesideAFirmsKind(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& kind = m_words[k - 1];
        if (!m_words[k].capitalised || kind.capitalised || kind.start < 1 || m_text[kind.start - 1] != u'('
            || QStringView(m_text).sliced(kind.writtenEnd, m_words[k].start - kind.writtenEnd) != u", "_qs
            || !m_organisationCues.namesAKindOfFirm(kind)) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 3 && m_reading.continues(e)) {
            ++e;
        }
        const Word& last = m_words[e - 1];
        if (last.writtenEnd >= m_text.size() || m_text[last.writtenEnd] != u')' || last.possessive
            || m_reading.isStop(m_words[k]) || l.given.contains(m_reading.key(m_words[k]))) {
            continue;
        }
        const qsizetype begin = m_words[k].start;
        const qsizetype finish = last.end;
        for (NameToken& t : out) {
            if (t.start == begin && t.end == finish && !t.hypotheses.isEmpty()
                && t.hypotheses.first().tag == NameTag::organizationName) {
                t.hypotheses = { { NameTag::placeName, 0.8 } };
            }
        }
        more.append({ begin, finish, { { NameTag::placeName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Friends of Ashby Park", "the Friends of Heaton Library": the volunteers' group named after the park, the
/// library or the station it looks after is a body of its own, the place's name and all.
void PlaceRules::addFriendsOfAPlace(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised || m_reading.lower(m_words[k]) != u"friends" || m_words[k + 1].capitalised
            || m_reading.lower(m_words[k + 1]) != u"of" || !m_words[k + 2].capitalised
            || m_words[k + 1].start - m_words[k].writtenEnd != 1
            || m_words[k + 2].start - m_words[k + 1].writtenEnd != 1 || m_reading.isStop(m_words[k + 2])
            || PersonVerbs::pronouns().contains(m_reading.key(m_words[k + 2]))) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(k + 2);
        if (end - k - 2 > 5) {
            continue;
        }
        const qsizetype start = m_words[k].start;
        const qsizetype finish = m_words[end - 1].end;
        out.removeIf([&](const NameToken& o) { return o.start < finish && start < o.end; });
        more.append({ start, finish, { { NameTag::organizationName, 0.85 } } });
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Quotes from Bagsworth, Printcraft and Cotton On Press": a name read as a town by its shape alone, listed with
/// firms and beside no town, is one more firm; the towns a list knows stay ("from Leeds, Acme and Hull"). A town
/// a comma puts after a firm is where the firm is ("The Glasshouse, Shoreditch"), so only a conjunction lists a
/// name with the firm before it.
void PlaceRules::retagPlacesListedWithFirms(QList<NameToken>& out) const
{
    static const std::array<QStringView, 12> joins { u", ", u" and ", u" or ", u", and ", u" y ", u" e ", u" o ",
        u" et ", u" ou ", u" und ", u" oder ", u" & " };
    const auto tagOf = [](const NameToken& t) {
        return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
    };
    const auto listed = [&](const NameToken& a, const NameToken& b) {
        if (a.end > b.start) {
            return false;
        }
        const QStringView gap = QStringView(m_text).sliced(a.end, b.start - a.end);
        return std::find(joins.begin(), joins.end(), gap) != joins.end();
    };
    const Lexicon& l = m_lexicon;
    for (qsizetype k = 0; k < out.size(); ++k) {
        if (tagOf(out[k]) != NameTag::placeName) {
            continue;
        }
        const QStringView name = QStringView(m_text).sliced(out[k].start, out[k].end - out[k].start);
        if (indexOfChar(name, u' ') >= 0) {
            continue;
        }
        bool firm = false;
        bool town = false;
        for (const qsizetype other : { k - 1, k + 1 }) {
            if (other < 0 || other >= out.size()
                || !(other < k ? listed(out[other], out[k]) : listed(out[k], out[other]))
                || (other < k && QStringView(m_text).sliced(out[other].end, out[k].start - out[other].end) == u", ")) {
                continue;
            }
            firm = firm || tagOf(out[other]) == NameTag::organizationName;
            town = town || tagOf(out[other]) == NameTag::placeName;
        }
        if (!firm || town) {
            continue;
        }
        // Asked of a name listed with a firm only: its lower case is a string of its own.
        const QString lowerName = name.toString().toLower();
        const WordKey nameKey = wordKey(lowerName);
        if (!l.places.contains(nameKey) && !l.worldPlaces.contains(nameKey) && !l.placeWords.contains(nameKey)) {
            out[k].hypotheses = { { NameTag::organizationName, 0.8 } };
        }
    }
}

} // namespace corvane::detector
