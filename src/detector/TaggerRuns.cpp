#include "detector/Tagger.h"
#include "platform/WordDictionary.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::gazetteer {

/// Tags the name that starts at word `i` (if any) and returns the index of the first word after it.
qsizetype Tagger::tagRunAt(qsizetype i, QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    if (const qsizetype end = schoolNamedAfterSomeone(i); end > i) {
        out.append({ m_words[i - 1].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
        return end;
    }
    qsizetype j = i + 1;
    while (j < m_words.size() && continues(j)) {
        ++j;
    }
    // "Hadrian's Wall", "Bishop's Castle", "Robin Hood's Bay": a name in the possessive before the capitalised word
    // of a kind of place is the place, in English.
    if (m_language == english && j < m_words.size() && m_words[j - 1].possessive && m_words[j].capitalised
        && m_words[j].start - m_words[j - 1].writtenEnd == 1 && m_text[m_words[j - 1].writtenEnd] == u' '
        && possessedPlaces().contains(key(m_words[j])) && !m_lexicon.neverNames.contains(key(m_words[i]))) {
        out.append({ m_words[i].start, m_words[j].end, { { NameTag::placeName, 0.8 } } });
        return j + 1;
    }
    // "Kaya's Barbers", "Dunmore's Bakehouse", "Brennan's Bar": a name in the possessive before the kind of a
    // small firm or of the place it keeps is the firm's name, in English, and what the firm sells may stand
    // between them, each word with its capital ("Brennan's Oyster Bar", "Kaya's Hair Studio").
    // A known firm's possessive is its own shop or product ("Apple's App Store"), no second firm.
    if (m_language == english && j < m_words.size() && m_words[j - 1].possessive
        && !m_lexicon.neverNames.contains(key(m_words[i])) && !listed(m_lexicon.organizations, i, j)) {
        static const WordSet places = wordList(u"tagRunAt.places");
        qsizetype end = j;
        for (qsizetype at = j; at < m_words.size() && at < j + 4; ++at) {
            const Word& w = m_words[at];
            if (!w.capitalised || (at > j && m_words[at - 1].possessive) || w.start - m_words[at - 1].writtenEnd != 1
                || m_text[m_words[at - 1].writtenEnd] != u' ') {
                break;
            }
            if (smallFirmKinds().contains(w.text) || places.contains(w.text)) {
                end = at + 1;
            } else if (end > j) {
                break;
            }
        }
        if (end > j) {
            out.append({ m_words[i].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
            return end;
        }
    }
    // Legal forms written in lower case close a name too ("Harbour Foods plc").
    if (j < m_words.size() && !m_words[j].capitalised && isSuffix(m_words[j])
        && joinable(m_text, m_words[j - 1].writtenEnd, m_words[j].start)) {
        ++j;
    }
    // Lower-case particles may join an institution's or a firm's name ("University of Bristol",
    // "Transportes del Norte S.A.", "Klinikum rechts der Isar") and places ("Frankfurt am Main");
    // a person's name never runs on into a firm ("Emma Wilson de Siemens AG").
    qsizetype extended = j;
    bool townWithParticle = false;
    for (int joins = 0; joins < 2 && extended + 1 < m_words.size(); ++joins) {
        qsizetype k = extended;
        // "Tribunal judiciaire de Vannes", "Centre hospitalier de Dax": lower-case adjectives may
        // stand between an institution's head word and its particle.
        if (joins == 0 && m_profile->capitalsMarkNames && extended - i <= 2 && isHeadWord(m_words[extended - 1])) {
            for (int adjectives = 0; adjectives < 2 && k + 1 < m_words.size() && !m_words[k].capitalised
                 && looksLikeAdjective(m_words[k]) && m_words[k].start - m_words[k - 1].writtenEnd == 1;
                 ++adjectives) {
                ++k;
            }
        }
        // "Liesbeth van der Berg", "Tomás de la Fuente", "Herr von Bülow", "Rhys ap Gwyn": after a given name
        // or a title, a surname's particles join it too.
        // "Amparo de la Fuente", "Frau Clothilde von der Heyde": a given name that is also a word, or a name no
        // dictionary holds after a title, joins a surname only after two particles, which no phrase of common words
        // puts between a word and a capital ("Frau Schwarzenbeck von Immobilien Kranich").
        const auto twoParticlesAhead = [&] {
            return k + 2 < m_words.size() && !m_words[k].capitalised && !m_words[k + 1].capitalised
                && surnameParticleWords().contains(key(m_words[k]))
                && surnameParticleWords().contains(key(m_words[k + 1])) && m_words[k + 2].capitalised;
        };
        const bool personStart = joins == 0 && extended - i <= 2
            && ((l.given.contains(key(m_words[i])) && (extended - i == 1 || !l.abroad.contains(key(m_words[i])))
                    && (!l.givenWords.contains(key(m_words[i])) || twoParticlesAhead()))
                || (extended - i == 1 && isTitle(m_words[i]))
                || (extended - i == 2 && isTitle(m_words[i])
                    && (l.given.contains(key(m_words[i + 1])) || (noWords(i + 1, i + 2) && twoParticlesAhead()))));
        // "Nurul Izzah binti Rahman", "Khalid bin Walid": "bin" and "binti" say whose son or daughter someone is,
        // and join the father's name to a given name of one word or two, whichever list knows it.
        static const WordSet patronymics = wordList(u"tagRunAt.patronymics");
        const bool patronymic = joins == 0 && extended - i <= 2 && k < m_words.size()
            && patronymics.contains(key(m_words[k])) && l.given.contains(key(m_words[i]));
        const qsizetype particleAt = k;
        qsizetype connectors = 0;
        bool surnameParticles = personStart || patronymic;
        while (k < m_words.size() && connectors < 2
            && (m_profile->connectors.contains(key(m_words[k]))
                || ((personStart || patronymic) && surnameParticleWords().contains(key(m_words[k]))))
            && !m_words[k].capitalised && m_words[k].start - m_words[k - 1].writtenEnd == 1) {
            surnameParticles = surnameParticles && surnameParticleWords().contains(key(m_words[k]));
            ++k;
            ++connectors;
        }
        // "hat Jorrit den Wochenplan angepasst", "gibt Anna die Schlüssel ab": in German an article alone after a
        // given name opens the object, whose noun has its capital; "van den Berg" and "von der Heyde" take two
        // particles.
        static const WordSet germanArticles = wordList(u"tagRunAt.germanArticles");
        if (personStart && !m_profile->capitalsMarkNames && connectors == 1
            && germanArticles.contains(key(m_words[particleAt]))) {
            break;
        }
        // "Le Maire et le Conseil municipal", "el Servicio y la Logística": a conjunction and an article join two
        // names, where "Lefebvre Frères et Fils" is one.
        static const WordSet joiningConjunctions = wordList(u"tagRunAt.joiningConjunctions");
        // "in der Musikschule und im Sportverein": German joins two places the same way, a preposition after the
        // conjunction.
        static const WordSet germanPrepositionsJoined = wordList(u"tagRunAt.germanPrepositionsJoined");
        const bool twoNamesJoined = connectors == 2 && joiningConjunctions.contains(key(m_words[extended]))
            && (articles().contains(key(m_words[extended + 1]))
                || (m_language == german && germanPrepositionsJoined.contains(key(m_words[extended + 1]))));
        // "Open the Customer Care page", "Thanks for Brindle Vets": a sentence's first word that is a common word
        // of the language, a verb mostly, then "the" or "for", opens the clause, not a name; "Friends of the
        // Earth" joins by "of".
        static const WordSet clauseJoins = wordList(u"tagRunAt.clauseJoins");
        const bool verbBefore = connectors > 0 && extended - i == 1 && m_words[i].sentenceStart && m_language == english
            && clauseJoins.contains(key(m_words[particleAt])) && commonWordsOnly(i, extended);
        // "Wolfsbane Brewing and Halfpenny Design launch…", "quotes from Bagsworth, Printcraft and Cotton On
        // Press": "and" after a firm's trade, or closing a list of names, joins two firms, where "Marks and
        // Spencer" and "Dunmore and Sons" are one.
        const bool firmsListed = m_language == english && connectors == 1 && joins == 0
            && lower(m_words[particleAt]) == u"and"
            && (endsWithSuffix(i, extended) || (i >= 2 && commaBefore(i) && m_words[i - 1].capitalised));
        // "Floristería Azahar la Caja Rápida": after a firm its kind opens, an article alone opens the next name,
        // where a name's own words join by "de" first ("Panadería La Espiga de Oro").
        static const WordSet bareArticles = wordList(u"tagRunAt.bareArticles");
        const bool articleAlone = (m_language == french || m_language == spanish) && connectors == 1 && !personStart
            && hasOrganizationHead(i, extended) && bareArticles.contains(key(m_words[particleAt]));
        const bool forWhom = connectors >= 1 && worksFor(i, extended, particleAt);
        // "the Friends of Ashby Park for May": a month or a day after "for" or "in" is when, no part of the name;
        // so is one after "am" or "im" in German ("die Musikschule Lienz am Freitag", "der Hofladen im Mai").
        static const WordSet germanWhen = wordList(u"tagRunAt.germanWhen");
        if (connectors == 0 || twoNamesJoined || verbBefore || firmsListed || articleAlone || forWhom
            || k >= m_words.size() || !m_words[k].capitalised || m_words[k].start - m_words[k - 1].writtenEnd != 1
            || (m_language == english && monthsAndDays().contains(key(m_words[k])))
            || (m_language == german && germanWhen.contains(key(m_words[k])))) {
            break;
        }
        qsizetype end = k + 1;
        while (end < m_words.size() && continues(end)) {
            ++end;
        }
        // "la Clínica Ortega Lamas de Calahorra", "l'École Paul-Bert de Dinan": an institution that has a name
        // of its own, then "de" and a town, is the institution and the town it stands in. "la Mairie de Lannion",
        // "el Ayuntamiento de Cuenca": a town's own office goes by the town alone, which is then the only name.
        static const WordSet ofWordsBeforeTown = wordList(u"tagRunAt.ofWordsBeforeTown");
        if (joins == 0 && (m_language == french || m_language == spanish) && connectors == 1 && end - k == 1
            && ofWordsBeforeTown.contains(key(m_words[particleAt])) && isHeadWord(m_words[i])
            && (l.places.contains(key(m_words[k])) || l.worldPlaces.contains(key(m_words[k])))
            && !isHeadWord(m_words[k]) && !isSuffix(m_words[k]) && !l.given.contains(key(m_words[k]))) {
            static const WordSet townsOffices = wordList(u"tagRunAt.townsOffices");
            const bool townsOffice = extended - i == 1
                && ((particleAt == extended && townsOffices.contains(key(m_words[i])))
                    || (particleAt == extended + 1 && lower(m_words[i]) == u"conseil"
                        && lower(m_words[extended]) == u"municipal"));
            if (townsOffice) {
                return particleAt;
            }
            if (particleAt == extended && extended - i >= 2 && !commonWordsOfAnyLanguage(i + 1, extended)) {
                break;
            }
        }
        // "die Pension Bergblick am Tegernsee": a lodge or a firm with a name of its own, then "am" and a town or a
        // lake the lists know, is the firm and where it stands; "die Radiologie am Stadtpark" is named by where.
        static const WordSet germanWhere = wordList(u"tagRunAt.germanWhere");
        if (joins == 0 && m_language == german && connectors == 1 && end - k == 1 && extended - i >= 2
            && germanWhere.contains(key(m_words[particleAt])) && hasOrganizationHead(i, extended)
            && (l.places.contains(key(m_words[k])) || l.worldPlaces.contains(key(m_words[k])))
            && !isHeadWord(m_words[k]) && !l.given.contains(key(m_words[k]))) {
            break;
        }
        // "Herrera y Asociados S.L." is one firm; "Emma Wilson de Siemens AG" and "Madrid de
        // Telefónica SA" are two names.
        const Phrase before = phrase(i, extended);
        // "das Angebot der Ziegler GmbH": a German article after a noun starts a new name, unless the
        // noun is a firm's kind ("Universität der Künste").
        bool articlesOnly = !m_profile->capitalsMarkNames;
        for (qsizetype c = extended; c < k; ++c) {
            articlesOnly = articlesOnly && germanArticleParticles().contains(key(m_words[c]));
        }
        // "Kolleginnen und Kollegen", "Industrie und Handel": German nouns have capitals, so a word that
        // closes firms' names after "und" makes a firm only of a name ("Schmidt und Partner").
        const bool nounsJoined = !m_profile->capitalsMarkNames && particlesOnlyConjunction(extended, k)
            && std::none_of(m_words.begin() + i, m_words.begin() + extended, [this](const Word& w) {
                   return isKnownWord(w)
                       || (!looksLikeNoun(w) && !isSuffix(w) && !isHeadWord(w) && !isStop(w)
                           && !m_profile->greetings.contains(key(w)));
               });
        // "Padres e Hijos", "Pères et Fils": kin joined to kin is no firm; "Moliner e Hijos" names its owner.
        static const WordSet kin = wordList(u"tagRunAt.kin");
        const bool kinOnly = end - k == 1 && kin.contains(key(m_words[k]))
            && std::all_of(m_words.begin() + i, m_words.begin() + extended,
                [this](const Word& w) { return looksLikeCommonNoun(w); });
        // "the AGM of Ribble Valley Harriers": a meeting's or a role's letters before "of" are no part of the firm.
        const Word& letters = m_words[extended - 1];
        const bool lettersOf = isAcronym(letters) && !isHeadWord(letters) && !l.organizations.contains(key(letters))
            && std::all_of(m_words.begin() + i, m_words.begin() + extended - 1,
                [this](const Word& w) { return isStop(w) || m_profile->determiners.contains(key(w)); });
        const bool organisation
            = (hasOrganizationHead(i, extended) && !looksLikePerson(i, extended) && !goodsDescribed(i, extended))
            || (!articlesOnly && !nounsJoined && !kinOnly && !lettersOf && endsWithSuffix(i, end)
                && !looksLikePerson(i, extended) && !l.places.contains(before) && !l.organizations.contains(before)
                && !isKnownRun(k, end - 1)
                && !(phrase(k, end - 1).text.endsWith(u's') && isKnown(phrase(k, end - 1).text.chopped(1))));
        // "por Villanueva de la Serena", "nach Weil am Rhein": after a place preposition, a name, a
        // particle that is no conjunction and one more word make one town, unless a given name
        // starts it ("Juan de la Cruz") or a department does, whose town follows ("el equipo de Ventas de
        // Madrid").
        static const WordSet conjunctions = wordList(u"tagRunAt.conjunctions");
        bool particlesOnly = true;
        for (qsizetype c = extended; c < k; ++c) {
            particlesOnly = particlesOnly && !conjunctions.contains(key(m_words[c]));
        }
        // "St. Johann im Pongau": a saint's or a spa's town has two words before its particle.
        const bool prefixed
            = !m_profile->capitalsMarkNames && extended - i == 2 && germanPlacePrefixes().contains(key(m_words[i]));
        // "in Zürich-Oerlikon am Bahnhof": German nouns have capitals, so what follows "am" must be a river
        // or a region, not the spot in town where one meets.
        const bool riverOrRegion = m_profile->capitalsMarkNames || l.places.contains(key(m_words[k]))
            || (!looksLikeNoun(m_words[k]) && !isBareGermanNoun(lower(m_words[k])) && !isStop(m_words[k])
                && !townSpots().contains(key(m_words[k])));
        const bool town = particlesOnly && end - k == 1 && (extended - i == 1 || prefixed) && i > 0
            && m_profile->placePrepositions.contains(key(m_words[i - 1])) && !l.given.contains(key(m_words[i]))
            && !departments().contains(key(m_words[i])) && !l.organizations.contains(key(m_words[k]))
            && !isSuffix(m_words[k]) && !isHeadWord(m_words[i]) && !isStreetName(m_words[k])
            && !seas().contains(key(m_words[k])) && riverOrRegion
            && (m_profile->capitalsMarkNames || looksLikeGermanPlace(m_words[i]) || l.places.contains(key(m_words[k])))
            // "im Urlaub im Ötztal": a noun and the place it was spent in.
            && (m_profile->capitalsMarkNames || prefixed || l.places.contains(key(m_words[i])) || mayBeGermanTown(i));
        const bool surname = surnameParticles && end - k <= 2 && !l.places.contains(key(m_words[k]))
            && !l.organizations.contains(key(m_words[k])) && !isSuffix(m_words[end - 1]) && !hasOrganizationHead(k, end)
            && !l.neverNames.contains(key(m_words[k])) && !departments().contains(key(m_words[k]));
        // "Merci à Fleurs de Coquelicot", "reservar en Casas del Valle": a word, a particle and a word, all
        // common words, is what a shop, a firm or a counter is called, joined as one name but no town.
        const bool wordsOnly
            = town && m_profile->capitalsMarkNames && (wordsAcrossParticles(i, end) || townClosesAThingsName(k));
        if (organisation || town || surname || listed(l.places, i, end) || listed(l.organizations, i, end)) {
            townWithParticle = town && !organisation && !wordsOnly;
            extended = end;
        } else {
            break;
        }
    }
    j = extended;
    // "Neumarkt in der Oberpfalz", "Sankt Johann im Pongau": a listed place whose lower-case words are no
    // particles the run joins.
    j = std::max(j, listedPlaceEnd(i));

    // Leading words that are no part of the name: greetings, titles, articles, sentence-initial verbs.
    bool afterTitle = i > 0 && isTitle(m_words[i - 1]) && m_words[i].start - m_words[i - 1].end <= 2;
    // "Thanks! Patience is a virtue": a greeting that ends its own sentence greets no one in the next, where a
    // letter's sign-off signs on the line below ("Thanks!\nJoaquim").
    const auto greetedHere = [&] {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[i - 1].writtenEnd, m_words[i].start - m_words[i - 1].writtenEnd);
        return indexOfChar(gap, u'\n') >= 0
            || std::none_of(gap.begin(), gap.end(), [](QChar c) { return c == u'!' || c == u'.' || c == u'?'; });
    };
    bool afterGreeting
        = i > 0 && ((m_profile->greetings.contains(key(m_words[i - 1])) && greetedHere()) || afterSignOff(i));
    bool afterDeterminer = i > 0 && m_profile->determiners.contains(key(m_words[i - 1]));
    bool sentenceStart = m_words[i].sentenceStart;
    qsizetype from = i;
    // Whether the kind of firm that opened the run was left out of the name after it.
    bool kindLead = false;
    while (from < j - 1) {
        if (from == i && articleOpensFirm(i)) {
            break;
        }
        const Word& w = m_words[from];
        const Word& rest = m_words[from + 1];
        // A name only the lists of births abroad hold is no sign that the word before it opens nothing: "Cosmin
        // Dragomir" is one name.
        // An initial that closes the run after a given name is that name's surname, written short ("— Auriane
        // T.", "Rufus T."), whichever list knows the given name; one before a surname may follow a cue ("Call J.
        // Okafor").
        const bool restIsName = (m_lexicon.given.contains(key(rest)) && !m_lexicon.abroad.contains(key(rest)))
            || m_lexicon.places.contains(key(rest)) || m_lexicon.organizations.contains(key(rest))
            || (rest.initial && (from + 2 < j || !m_lexicon.given.contains(key(w))));
        // A sentence's first preposition or cue is never a name's first word ("Avec Fulbert Quintard").
        // A heading gives its cues capitals too ("Call With Mark").
        const bool leadingCue
            = ((w.sentenceStart
                   && (m_profile->personCues.contains(key(w)) || m_profile->placePrepositions.contains(key(w))
                       || m_profile->organizationPrepositions.contains(key(w))
                       || (!m_profile->capitalsMarkNames && germanOpeningPrepositions().contains(key(w)))))
                  && !isKnownWord(w))
            || (m_profile->capitalsMarkNames && restIsName && w.text.size() <= 4 && !isKnownWord(w)
                && m_profile->personCues.contains(key(w)));
        // "Familie Köhler", "das Ehepaar Brandt": a household goes by its surname, which is someone's.
        static const WordSet households = wordList(u"tagRunAt.households");
        const bool household = !m_profile->capitalsMarkNames && households.contains(key(w))
            && l.family.contains(key(rest)) && !l.places.contains(key(rest));
        // "Kollege Hagen", "Trainer Minden": after a role, as after a title, a name that is also a town's is
        // someone's; "meine Schwester Hilke": after a relative, so is a name no dictionary holds.
        const bool role = !m_profile->capitalsMarkNames && from + 2 == j && germanRoles().contains(key(w))
            && (l.family.contains(key(rest)) || l.given.contains(key(rest)) || l.places.contains(key(rest))
                || (germanKin().contains(key(w)) && noWords(from + 1, j)));
        // "April Hughes", "May Fletcher": a month that is also a given name opens the name before a surname,
        // or before another unknown word where no word of time puts the month first ("in May Fletcher
        // joined").
        static const WordSet timeWords = wordList(u"tagRunAt.timeWords");
        const bool monthAsName = from + 2 == j && isStop(w) && l.given.contains(key(w))
            && (l.family.contains(key(rest))
                || (!l.places.contains(key(rest)) && !l.organizations.contains(key(rest)) && !isStop(rest)
                    && !rest.initial && from > 0 && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                    && !timeWords.contains(key(m_words[from - 1]))));
        const bool stopWord = isStop(w) && !monthAsName;
        // "Ramatoulaye Sylla relit", "Wiebold Ludwig fängt an": a sentence's first word that no dictionary
        // holds, before a surname, or one that only the lists of births abroad give, is the given name of a full
        // name, where a word of the language before a name ("Merci Camille") is not.
        const bool givenBeforeSurname = w.sentenceStart && from + 2 == j && m_language != english
            && (l.abroad.contains(key(w)) || l.family.contains(key(rest))) && noWords(from, from + 1)
            && !exclamations().contains(key(w)) && !m_profile->greetings.contains(key(w)) && !isAcronym(w)
            && !rest.possessive;
        // "Marks & Spencer": what an ampersand joins is one name.
        // "Can Harvey and Jolene pick up the banners?": a question's verb opens it, though "Can" is a name too.
        static const WordSet auxiliaries = wordList(u"tagRunAt.auxiliaries");
        const bool question
            = w.sentenceStart && m_language == english && auxiliaries.contains(key(w)) && l.given.contains(key(rest));
        // "Happy Birthday Tegwen!!": a heading's capitals on the wish.
        static const WordSet wishing = wordList(u"tagRunAt.wishing");
        static const WordSet birthdays = wordList(u"tagRunAt.birthdays");
        const bool wish = (wishing.contains(key(w)) && birthdays.contains(key(rest)))
            || (from > i && birthdays.contains(key(w)) && wishing.contains(key(m_words[from - 1])));
        // "der Verein TSV Eintracht Wolfhagen", "die Praxis Dr. Bachmaier & Kollegen": German gives the kind of a
        // club or a practice its capital, and the name after it stands on its own; "die Praxis Dr. Ruhland" is
        // named by the kind and the doctor both.
        static const WordSet kinds = wordList(u"tagRunAt.kinds");
        if (!m_profile->capitalsMarkNames && w.text.size() == 6 && kinds.contains(key(w))
            && ((isTitle(rest) && endsWithSuffix(from + 1, j)) || (isHeadWord(rest) && isAcronym(rest)))) {
            ++from;
            sentenceStart = false;
            afterDeterminer = false;
            break;
        }
        // "Hausverwaltung Elbblick", "Agencia Zubi Etxeak": an agency, an administration or an association goes by
        // its name after its kind, which is no part of it; one named after its owner ("Hausverwaltung Kröger")
        // or closed by its legal form is named by both. Inside a clause, after an article or a preposition ("para
        // la Gestoría Sanchis Ferrandis", "avec Agence Colibri"), the capital makes the kind the name's first word,
        // as a heading's or a card's bare kind is not.
        if (from == i && w.capitalised && agencyKinds().contains(key(w)) && j - from >= 2 && j - from <= 4
            && !isKnownWord(rest) && !l.family.contains(key(rest)) && !l.given.contains(key(rest)) && !isTitle(rest)
            && !legalFormCloses(from + 1, j) && !kindInsideAClause(i)) {
            ++from;
            kindLead = true;
            sentenceStart = false;
            afterDeterminer = false;
            break;
        }
        // "Devis Plomberie Gauthier :", "Factura Reformas Jiménez:": a document's common word opens the label
        // before the kind of firm that opens the firm's name; "Cave Coopérative de Limoux" runs on in a sentence.
        const bool documentWord = m_profile->capitalsMarkNames && m_language != english && w.sentenceStart
            && isHeadWord(rest) && !isHeadWord(w) && commonWordsOnly(from, from + 1) && labelEndsAt(j);
        // "Mme Le Gall", "M. La Rochelle", "Herr De Vries": after a title an article with its capital opens the
        // surname.
        static const WordSet particles = wordList(u"tagRunAt.particles");
        const bool particleAfterTitle = afterTitle && from + 1 < j && particles.contains(key(w));
        // "Hi, I'm Karolina from Willowmere Vets": who introduces themself is no part of their name.
        static const WordSet selves = wordList(u"tagRunAt.selves");
        const bool self = m_language == english && selves.contains(key(w));
        // "Thu Agata and Kabir", "Sat Ottoline": a rota's day, written short, before who works it, by a given
        // name alone; "Thu Trang Nguyen" is a Vietnamese given name and its family's.
        static const WordSet shortDays = wordList(u"tagRunAt.shortDays");
        const bool shortDay = shortDays.contains(w.text) && restIsName && j - from == 2;
        // "Los de Txoko Digital mandaron…": a particle left first by the article before it opens no name.
        const bool particleFirst = from > i && !w.capitalised && !particleAfterTitle && m_profile->capitalsMarkNames
            && m_profile->connectors.contains(key(w));
        const bool lead = shortDay || particleFirst || (isTitle(w) && !(from > i && relativeWordAsName(from)))
            || m_profile->greetings.contains(key(w)) || (stopWord && !particleAfterTitle) || leadingCue || household
            || wish || role || self || (m_profile->determiners.contains(key(w)) && !particleAfterTitle) || question
            || documentWord
            || (w.sentenceStart && !isKnownWord(w) && !isHeadWord(w)
                && restIsName
                // "Signed: T. Lewis.": an initial opening its sentence before one name is that name's given
                // name written short, though the surname is a given name too; French writes "M." for Monsieur.
                && !(w.initial && from + 2 == j && m_language == english) && !ampersandBetween(from, from + 1)
                && !givenBeforeSurname

                // "Little Saigon Kitchen": a village's first word opens a firm's name that a trade closes.
                && !(villagePrefixes().contains(key(w)) && closesSmallFirm(from, j)))
            // "Chase Pendle Housing for the agreement", "Call Harbour Print": a request opens with its verb, even
            // one spelt like a name, before a firm that a trade or a legal form closes.
            || (w.sentenceStart && m_language == english && requestVerbs().contains(key(w)) && j - from >= 3
                && endsWithSuffix(from + 1, j));
        if (!lead || listed(l.places, from, j) || listed(l.organizations, from, j)) {
            break;
        }
        afterTitle = isTitle(w) || household || role;
        afterGreeting = m_profile->greetings.contains(key(w));
        afterDeterminer = m_profile->determiners.contains(key(w));
        sentenceStart = false;
        ++from;
    }
    // "hat in Rosenheim Markus Lehner den Vortrag gehalten": German puts where before who, so a town
    // after its preposition and someone's full name may stand side by side in one run of capitals.
    if (const qsizetype name = j - from >= 3 ? nameAfterTown(from, j) : from; name > from) {
        out.append({ m_words[from].start, m_words[name - 1].end, { { NameTag::placeName, 0.85 } } });
        afterTitle = false;
        afterGreeting = false;
        afterDeterminer = false;
        sentenceStart = false;
        from = name;
    }
    // "Farewell Party For Grace Liu", "Notes From Grace": a heading gives the cue before someone its capital, so
    // the name starts after it.
    if (m_profile->capitalsMarkNames && j - from >= 3 && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
        && !isKnownRun(from, j)) {
        for (qsizetype k = from + 2; k < j; ++k) {
            const Word& cue = m_words[k - 1];
            if (cue.text.size() <= 4 && m_profile->personCues.contains(key(cue)) && !isKnownWord(cue)
                && (l.given.contains(key(m_words[k])) || m_words[k].initial)) {
                afterTitle = false;
                afterGreeting = false;
                afterDeterminer = false;
                sentenceStart = false;
                from = k;
                break;
            }
        }
    }
    // "Können Sie Thomas Schneider": words before a first name are not part of the name (a run of three or more).
    if (j - from >= 3 && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j) && !isKnownRun(from, j)) {
        for (qsizetype k = from + 1; k + 1 < j; ++k) {
            // "Unser Koch Jonas Bauer": after an article German's capital is a noun's, though a surname is
            // spelt like it.
            const bool nounAfterArticle = !m_profile->capitalsMarkNames && k == from + 1 && afterDeterminer;
            if ((isKnownWord(m_words[k - 1]) && !nounAfterArticle) || m_words[k - 1].initial) {
                break;
            }
            if (l.given.contains(key(m_words[k])) && !l.givenWords.contains(key(m_words[k]))) {
                afterTitle = isTitle(m_words[k - 1]);
                afterGreeting = m_profile->greetings.contains(key(m_words[k - 1]));
                afterDeterminer = false;
                sentenceStart = false;
                from = k;
                break;
            }
        }
    }
    // "bei Problemen Wübbo anrufen", "bei Fragen Hilko fragen": the noun before whom one reaches, in any of its
    // forms, is no part of the name; after an article it is a firm's kind, named by its owner ("die
    // Hausverwaltung Kröger informiert").
    if (!m_profile->capitalsMarkNames && j - from == 2 && !afterDeterminer && !isKnownWord(m_words[from])
        && !isHeadWord(m_words[from]) && !agencyKinds().contains(key(m_words[from])) && reachedInGerman(j - 1)) {
        const QStringView noun = lower(m_words[from]);
        const WordDictionary& d = WordDictionary::shipped();
        const auto nounOf = [&d](QStringView form) {
            return (d.spellings(form) & germanNoun) != 0;
        };
        if (nounOf(noun) || isBareGermanNoun(noun) || (noun.size() > 4 && nounOf(noun.chopped(1)))
            || (noun.size() > 5 && endsIn(noun, u"en"_qs) && nounOf(noun.chopped(2)))) {
            from = j - 1;
            afterTitle = false;
            afterGreeting = false;
            afterDeterminer = false;
            sentenceStart = false;
        }
    }
    // "Nächste Woche besucht Sabine Ortmann Wetzlar": after its verb, the subject's full name and the town
    // it acts on may stand side by side; the name ends where the listed town starts.
    if (j - from >= 3) {
        j = std::min(j, townAfterName(from, j));
    }
    // "in Dresden Freunde besucht", "in Jever Urlaub machen": German nouns have capitals, so a run
    // of capitalised words may be a name and the noun after it; the name ends where the nouns start.
    // "Bodenwerder an der Weser" names two places; "Mühldorf am Inn" one, whose river is no name alone.
    const bool oneTown = townWithParticle && !isKnownWord(m_words[j - 1]);
    if (!m_profile->capitalsMarkNames && j - from >= 2 && !oneTown && !isKnownRun(from, j)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        const bool afterTownPreposition
            = from > 0 && !m_words[from - 1].capitalised && placeWordsBefore().contains(key(m_words[from - 1]));
        for (qsizetype k = j - 1; k > from; --k) {
            const Word& after = m_words[k];
            if (isKnownWord(after)) {
                continue;
            }
            const bool noun = l.bareNounsGerman.contains(key(after)) || looksLikeNoun(after);
            // "in Sankt Gilgen": a prefix word is no town without the name after it.
            if (listed(l.places, from, k)
                || (afterTownPreposition && k == from + 1 && noun && mayBeGermanTown(from)
                    && !germanPlacePrefixes().contains(key(m_words[from])))) {
                j = k;
            }
        }
    }
    // "in der Region Stuttgart", "am Flughafen Frankfurt", "Unser Büro München": German nouns have capitals, so
    // the noun a listed place belongs to may open the run; the place is what follows it.
    // "Bad Säckingen" and "Rain am Lech" are one name.
    if (!m_profile->capitalsMarkNames && j - from >= 2 && !townWithParticle && !isKnownRun(from, j)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
        && !germanPlacePrefixes().contains(key(m_words[from]))) {
        for (qsizetype k = from + 1; k < j; ++k) {
            const Word& noun = m_words[k - 1];
            // "Ruppiner Schweiz", "Hohe Tauern": an adjective keeps its capital only as part of the name.
            static const WordSet adjectives = wordList(u"tagRunAt.adjectives");
            const QStringView word = lower(noun);
            const bool adjective = adjectives.contains(key(noun))
                || (endsIn(word, u"er"_qs) && !germanRoles().contains(key(noun))) || endsIn(word, u"ische"_qs)
                || endsIn(word, u"ischen"_qs) || endsIn(word, u"ischer"_qs) || endsIn(word, u"isches"_qs);
            if (!noun.capitalised || adjective || isKnownWord(noun) || isTitle(noun) || noun.possessive
                || noun.initial) {
                break;
            }
            // "Kollege Hagen", "Trainer Minden": after a role a surname that is also a town's is someone's.
            const Phrase tail = phrase(k, j);
            const bool someone = k == from + 1 && j == k + 1
                && (l.family.contains(tail) || l.given.contains(tail)
                    || (germanKin().contains(key(noun)) && noWords(k, j)));
            // "Pfarrer Ambrosius Leitner": a role before a given name and a surname is no part of the name.
            const bool fullName = k == from + 1 && j == k + 2
                && ((l.given.contains(key(m_words[k])) && !l.givenWords.contains(key(m_words[k]))) || noWords(k, k + 1))
                && (l.family.contains(key(m_words[k + 1])) || noWords(k + 1, k + 2));
            if ((someone || fullName) && germanRoles().contains(key(noun))) {
                from = k;
                afterTitle = true;
                afterGreeting = false;
                afterDeterminer = false;
                sentenceStart = false;
                break;
            }
            if (l.places.contains(tail) && !someone) {
                from = k;
                afterTitle = false;
                afterGreeting = false;
                afterDeterminer = false;
                sentenceStart = false;
                break;
            }
        }
    }
    if (from == j - 1 && (isTitle(m_words[from]) || m_profile->greetings.contains(key(m_words[from])))) {
        return j;
    }
    // "die Stadt Weiden": German place nouns have capitals and open the run; the town is what follows.
    bool afterPlaceCue = false;
    // "der Zug Richtung Horb", "das Werk Standort Calw": the cue may follow another noun of the run.
    if (!m_profile->capitalsMarkNames && j - from == 3 && !sentenceStart && !isKnownWord(m_words[from])
        && isPlaceCue(key(m_words[from + 1])) && !isPlaceCue(key(m_words[from]))) {
        ++from;
    }
    if (!m_profile->capitalsMarkNames && j - from >= 2 && isPlaceCue(key(m_words[from]))) {
        ++from;
        afterPlaceCue = true;
        afterDeterminer = false;
        sentenceStart = false;
    } else if (from > 0 && !m_words[from - 1].capitalised && !m_words[from].sentenceStart) {
        // "the best in town. — Jun W.": the cue must stand in the name's clause, only blanks between them.
        const auto blanksOnly = [this](qsizetype before, qsizetype after) {
            return m_text.sliced(m_words[before].writtenEnd, m_words[after].start - m_words[before].writtenEnd)
                .trimmed()
                .isEmpty();
        };
        afterPlaceCue = (m_profile->placeCues.contains(key(m_words[from - 1])) && blanksOnly(from - 1, from))
            || (from > 1 && m_profile->connectors.contains(key(m_words[from - 1])) && !m_words[from - 2].capitalised
                && m_profile->placeCues.contains(key(m_words[from - 2])) && blanksOnly(from - 1, from)
                && blanksOnly(from - 2, from - 1))
            // "el barrio de la Chantrea", "le quartier de la Croix-Rousse": "de" and an article.
            || (from > 2 && m_profile->capitalsMarkNames && m_profile->connectors.contains(key(m_words[from - 1]))
                && articles().contains(key(m_words[from - 1])) && !m_words[from - 2].capitalised
                && m_profile->connectors.contains(key(m_words[from - 2])) && !m_words[from - 3].capitalised
                && m_profile->placeCues.contains(key(m_words[from - 3])) && blanksOnly(from - 1, from)
                && blanksOnly(from - 2, from - 1) && blanksOnly(from - 3, from - 2));
    }
    // The article is the stop word a sentence's capital makes of it elsewhere, and the name it opens runs on
    // across its particles ("Les Amis du Vieux Lavoir", "Les Délices de Margaux").
    // "l'association Coup de Pouce", "la asociación Vecinos del Carmen": after the kind of firm or club, the name
    // runs on across its particles as well.
    // "La ONG Manos Unidas", "the NGO Open Hands": a kind written in capitals is no part of the name after it.
    if (m_profile->capitalsMarkNames) {
        for (qsizetype k = from; k + 1 < j; ++k) {
            if (isAcronym(m_words[k]) && m_profile->organizationCues.contains(key(m_words[k]))) {
                from = k + 1;
                sentenceStart = false;
                afterDeterminer = false;
                break;
            }
        }
    }
    const bool articleFirm = from == i && articleOpensFirm(i);
    const bool kindFirm
        = m_profile->capitalsMarkNames && kindBefore(from) && !m_words[from].sentenceStart && !looksLikePerson(from, j);
    for (int joins = 0; (articleFirm || kindFirm) && joins < 2 && j + 1 < m_words.size(); ++joins) {
        const Word& particle = m_words[j];
        // "Les Potagers de la Butte", "La Grange aux Hirondelles", "Amigos de los Caminos": French and Spanish
        // put an article after the particle, or join the two into one.
        static const WordSet contracted = wordList(u"tagRunAt.contracted");
        static const WordSet articlesAfter = wordList(u"tagRunAt.articlesAfter");
        const bool withArticle = j + 2 < m_words.size() && !m_words[j + 1].capitalised
            && articlesAfter.contains(key(m_words[j + 1])) && m_profile->connectors.contains(key(particle))
            && joinable(m_text, particle.writtenEnd, m_words[j + 1].start);
        const qsizetype at = withArticle ? j + 1 : j;
        const Word& next = m_words[at + 1];
        // "Le Fournil d'Aimé": an elided particle stands its apostrophe before the next word.
        const bool elided = next.start - m_words[at].writtenEnd == 1 && isApostrophe(m_text[m_words[at].writtenEnd]);
        if (particle.capitalised
            || !(m_profile->connectors.contains(key(particle))
                || (m_language == french && contracted.contains(key(particle))))
            || !next.capitalised || !joinable(m_text, m_words[j - 1].writtenEnd, particle.start)
            || (!elided && !joinable(m_text, m_words[at].writtenEnd, next.start))) {
            break;
        }
        // "a desk at The Loft for August": when, no part of the name.
        if (m_language == english && (monthsAndDays().contains(key(next)) || worksFor(from, j, j))) {
            break;
        }
        // "la paroisse Saint-Martin de Albi": the town after the name is where the body stands, no part of it.
        const bool town = m_lexicon.places.contains(key(next)) || m_lexicon.worldPlaces.contains(key(next));
        if (!articleFirm && town && (at + 2 >= m_words.size() || !continues(at + 2))) {
            break;
        }
        j = at + 2;
        while (j < m_words.size() && continues(j)) {
            ++j;
        }
    }
    // "Lowther Road Allotment Society AGM": the letters of the meeting a club holds are no part of its name.
    static const WordSet meetings = wordList(u"tagRunAt.meetings");
    if (m_profile->capitalsMarkNames && j - from >= 3 && isAcronym(m_words[j - 1])
        && meetings.contains(key(m_words[j - 1])) && endsWithSuffix(from, j - 1)) {
        --j;
    }
    // "drive her to Ardmore Sunday", "the van is in with Dunmore Motors Friday": English leaves out the "on"
    // before a weekday, which says when and names no part of the town or the firm; the feasts keep theirs
    // ("Easter Sunday", "Good Friday"), and after a given name it may be a surname.
    static const WordSet englishWeekdays = wordList(u"tagRunAt.englishWeekdays");
    static const WordSet feasts = wordList(u"tagRunAt.feasts");
    if (m_language == english && j - from >= 2 && !l.given.contains(key(m_words[from]))
        && englishWeekdays.contains(key(m_words[j - 1])) && !feasts.contains(key(m_words[j - 2]))
        && !holidays().contains(key(m_words[j - 2]))) {
        --j;
    }
    const qsizetype n = j - from;
    const Word& first = m_words[from];
    const Word& last = m_words[j - 1];
    // "de Port-en-Bessin", "at Hutton-le-Hole": the shape names the town wherever it stands, and no firm's or
    // person's reading of a lone word outweighs it; a capitalised word after it makes it a name's first part.
    if (n == 1 && townJoinedByParticle(first) && !l.organizations.contains(key(first))
        && !(j < m_words.size() && m_words[j].capitalised && joinable(m_text, first.writtenEnd, m_words[j].start))) {
        out.append({ first.start, first.end, { { NameTag::placeName, 0.9 } } });
        return j;
    }
    // Most runs are one word, whose lower case and hash are the word's own.
    const Phrase words = n == 1 ? Phrase {} : phrase(from, j);
    const WordKey& joined = n == 1 ? key(first) : words;
    const bool afterPreposition = from > 0 && m_profile->placePrepositions.contains(key(m_words[from - 1]));
    const bool afterFirmPreposition = from > 0 && m_profile->organizationPrepositions.contains(key(m_words[from - 1]));
    const bool unknownWords = std::none_of(
        m_words.begin() + from, m_words.begin() + j, [this](const Word& w) { return isKnownWord(w) || isStop(w); });
    // Whether what the run does, rather than its words, read it as someone: common words may name them then.
    bool readByWhatItDoes = false;

    // German genitive: "Monikas Bruder" (German nouns have capitals too, so the run may go on).
    const bool genitive
        = !m_profile->capitalsMarkNames && !afterTitle && !isKnownWord(first) && lower(first).endsWith(u's');
    const WordKey withoutS = genitive ? wordKey(lower(first).chopped(1)) : WordKey {};
    if (genitive && l.given.contains(withoutS) && !l.givenWords.contains(withoutS)) {
        out.append({ first.start, first.end - 1, { { NameTag::personalName, 0.85 } } });
        return from + 1;
    }
    // "Hamburgs Hafen": a town's genitive, which no firm's name runs on from; an unknown town's too
    // when what follows belongs only to towns ("Uslars Bürgermeister").
    static const WordSet townParts = wordList(u"tagRunAt.townParts");
    // "die Täler des Harzes": a short name takes "-es".
    if (genitive && lower(first).endsWith(u"es"_qs) && lower(first).size() > 5
        && l.places.contains(lower(first).chopped(2))) {
        out.append({ first.start, first.end - 2, { { NameTag::placeName, 0.85 } } });
        return from + 1;
    }
    // "wohnt in Esens": a genitive owns a noun after it, so a lone word right after the preposition is a
    // town's own name.
    const bool aloneAfterPreposition = n == 1 && from > 0 && !m_words[from - 1].capitalised
        && placeWordsBefore().contains(key(m_words[from - 1])) && !followedByNoun(from);
    if (genitive && !aloneAfterPreposition
        && (l.places.contains(withoutS)
            || (from + 1 < m_words.size() && townParts.contains(key(m_words[from + 1])) && first.text.size() > 3))) {
        out.append({ first.start, first.end - 1, { { NameTag::placeName, 0.85 } } });
        return from + 1;
    }
    // "die Altstadt Bambergs", "im Süden Niedersachsens": a known place's genitive after the nouns
    // it belongs to, which German writes with capitals too.
    if (!m_profile->capitalsMarkNames && n >= 2 && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        for (qsizetype k = from + 1; k < j; ++k) {
            const QStringView word = lower(m_words[k]);
            if (isKnownWord(m_words[k - 1])) {
                break;
            }
            if (word.size() <= 4 || !word.endsWith(u's') || isKnownWord(m_words[k])) {
                continue;
            }
            // "die Einwohner Welzhausens": an unknown town's genitive after what only towns have.
            const bool unknownTown = townParts.contains(key(m_words[k - 1])) && word.size() > 6
                && looksLikeGermanPlace(partOfWord(m_words[k].text.chopped(1), word.chopped(1)));
            if (l.places.contains(word.chopped(1)) || unknownTown) {
                out.append({ m_words[k].start, m_words[k].end - 1, { { NameTag::placeName, 0.85 } } });
                return k + 1;
            }
        }
    }
    // "Köln-Deutz", "Berlin-Mitte": a known town and its district, where "Berlin-Reise" is a trip.
    if (!m_profile->capitalsMarkNames && n == 1 && isTownDistrict(first)) {
        out.append({ first.start, first.end, { { NameTag::placeName, 0.85 } } });
        return j;
    }
    // "in der Gartenstraße", "am Lindenplatz": a street named without its number still says where.
    if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart
        && (streetFollowsPreposition(from) || lakeFollowsPreposition(from) || regionFollowsPreposition(from)
            || mountainFollowsPreposition(from))) {
        out.append({ first.start, first.end, { { NameTag::placeName, 0.8 } } });
        return j;
    }
    // German nouns have capitals, so "die Firma Hettlage" has its cue capitalised too.
    // The cue must stand in the name's sentence: "Sue the supplier? Not yet." names nothing.
    const bool afterOrganizationCue = (kindBefore(from) && !looksLikePerson(from, j) && !m_words[from].sentenceStart)
        || namedAfterItsKind(from, j) || articleFirm || kindLead;
    // What stands right before and after the run, asked first by the rules that read the words around it.
    const bool lowerBefore = from > 0 && !m_words[from - 1].capitalised;
    const bool lowerAfterRun = j < m_words.size() && !m_words[j].capitalised;
    const bool lowerNext = from + 1 < m_words.size() && !m_words[from + 1].capitalised;
    QList<NameTagHypothesis> hypotheses;
    if (m_language == spanish && n == 2 && !sentenceStart && lower(first) == u"casa" && !afterDeterminer
        && !last.possessive && !commonWordsOnly(j - 1, j) && !l.places.contains(joined)) {
        // "la cena en Casa Lolo", "pedido a Casa Julia": a bar, a restaurant or a shop goes by the house of its
        // owner, where a house of common words is a kind ("Casa Rural") and the white one a landmark.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 3 && parishOfSaint(from)) {
        // "la paroisse Saint-Martin", "la parroquia de San Roque": a parish goes by its saint, whose town is
        // another.
        hypotheses = { { NameTag::organizationName, 0.85 } };
    } else if (afterOrganizationCue && (!isStop(first) || articleFirm) && !l.places.contains(joined)) {
        // "la cooperativa Agrícola Benavente", "die Firma Hettenbach": the noun says what follows.
        hypotheses = { { NameTag::organizationName, 0.88 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !sentenceStart && unknownWords && from > 0
        && germanFirmPrepositions().contains(key(m_words[from - 1])) && !m_words[from - 1].capitalised
        && !first.possessive && !last.possessive && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first)) && coinedGermanName(from, j)
        && !madeWithGermanGoods(from, j)) {
        // "bei Elbtronik gekauft", "die Taschen von Tütenwerk": German nouns have capitals, but a common noun
        // after the preposition takes its article or is a word the dictionary holds; a word made up, or two
        // nouns joined that no dictionary holds together, is what a firm is named.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 3
        && (comesFrom(from) || originBetweenCommas(from, j)
            || (n == 1 && unknownWords && noWords(from, j) && premisesOfATown(from)))
        && !isStop(first) && !first.possessive && !last.possessive && !l.organizations.contains(joined)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j) && !l.given.contains(key(first))
        && !isAcronym(first) && !departments().contains(key(first))) {
        // "Viene de Tordesillas", "llegan de Benavente": where someone comes from or was born is a town, though
        // no list knows it.
        hypotheses = { { NameTag::placeName, 0.78 } };
    } else if (afterPlaceCue && !isStop(first) && !l.organizations.contains(joined)) {
        // "the town of Ludlow", "la ciudad de Albacete": the noun says what follows.
        hypotheses = { { NameTag::placeName, 0.86 } };
    } else if (afterPreposition && opensWithAKindOfPlace(from, j) && !afterTitle && !l.organizations.contains(joined)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        hypotheses = { { NameTag::placeName, 0.84 } };
    } else if (n <= 3
        && (afterPlaceLabel(from)
            || (opensLine(from) && opensDateline(j - 1) && !l.given.contains(key(first))
                && (l.places.contains(joined) || l.worldPlaces.contains(joined)
                    || (!commonWordsOfAnyLanguage(from, j) && !headsWhatFollows(j - 1)))))
        && !isStop(first) && !l.organizations.contains(joined) && !hasOrganizationHead(from, j)
        && !endsWithSuffix(from, j) && !looksLikePerson(from, j)) {
        // "Wohnort: Dassel", "Lieu de naissance : Vierzon", "Leisnig, den 3. März": a form's field or a
        // letter's dateline says a town follows, though a colon or the line's start hides the capital. A diary's
        // heading is dated too ("Tagebuch, 3. Januar", "Journal, 8 mars"): a common word there is no town.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (n <= 4 && labelsAPerson(from, j) && !isStop(first) && !l.organizations.contains(joined)
        && !l.places.contains(joined) && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        // "Name: Berenike Stolzenfels", "Contacto: Remedios Vallejo", "Assignee: Ngozi Adeyemi": a form's field
        // or a header's says a person follows.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 4 && inAttendanceList(from, j) && !isStop(first) && !l.organizations.contains(joined)
        && !l.places.contains(joined) && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        // "Présents : Bérénice Castagnol, Mamadou Sy, Gwendal ; excusée : …": every name of a list of who was
        // there or sent apologies is someone's, however far from its label.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 3 && afterPostalCode(from) && !isStop(first) && !l.organizations.contains(joined)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
        && (m_profile->capitalsMarkNames || mayBeGermanTown(from))) {
        // "an 27404 Zeven", "à 75011 Paris": a postal code says a town follows.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (n <= 2 && first.start > 0 && m_text[first.start - 1] == u'@'
        && (first.start < 2 || !m_text[first.start - 2].isLetterOrNumber()) && !isStop(first)
        && !l.organizations.contains(joined) && !l.neverNames.contains(key(first))
        && !departments().contains(key(first)) && !isAcronym(first)) {
        // "@Priyanka can you review the PR?": a chat's mention names someone.
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n <= 2 && unknownWords && !first.possessive && birthdayWish(from, j) && noWords(from, j)
        && !isAcronym(first)) {
        // "Happy Birthday Tegwen!!", "Joyeux anniversaire Bertille !": a birthday is someone's.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && !first.possessive && !last.possessive
        && (messageFrom(from, j)
            || (ownsAnAction(from, j) && !commonWordsOnly(from, j) && !pronouns().contains(key(first))))
        && !isStop(first) && !isAcronym(first) && !l.organizations.contains(joined)
        && !l.neverNames.contains(key(first)) && !departments().contains(key(first)) && !namesATeam(from, j)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        // "Message from Caspian: could I swap…", "Respuesta de Paco: cambia la batería": whose message it is; and
        // "Action: Tendai to chase…", who is to do a minutes' action.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n >= 2 && n <= 3 && m_profile->capitalsMarkNames && !first.possessive && !last.possessive
        && signsAfterDash(from, j)
        && (l.given.contains(key(first)) || noWords(from, from + 1) || (m_language == english && properNameOnly(first)))
        && (noWords(from + 1, j) || (n == 2 && last.initial)
            || (m_language == english && n == 2 && !isStop(last)
                && (properNameOnly(last) || (l.family.contains(key(last)) && !l.places.contains(key(last))))))
        && !namesATeam(from, j) && !isAcronym(first) && !isStop(first) && !l.organizations.contains(joined)) {
        // "— Ottavio Bianchi-Raines, Head of Sales", "— Maite S.", "— Rufus T.": a line or a review signed after
        // its dash, the surname's initial also a word. English holds many given names and surnames only with
        // their capital ("— Nell Tyson").
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && !first.possessive && signsAfterDash(from, j)
        && (m_profile->capitalsMarkNames ? ((l.given.contains(key(first)) && !l.givenWords.contains(key(first)))
                || noWords(from, j) || (l.given.contains(key(first)) && first.writtenEnd == m_text.size())
                || (m_language == english && properNameOnly(first) && !l.worldPlaces.contains(key(first))))
                                         : (l.given.contains(key(first)) && !l.givenWords.contains(key(first))
                                             && (spellingsOf(first) & (germanWord | germanNoun)) == 0))
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && !namesATeam(from, j)) {
        // "We'd like a viewing on Saturday. — Ilsa": a message signed after its dash by a given name alone, by one
        // that is also a word where nothing follows it, by one English holds only with its capital ("— Nell, The
        // Loft"), and in German by one that is no noun; one signed by its office ("— Office", "— Finance") names
        // no one.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && m_profile->capitalsMarkNames && unknownWords && !first.possessive
        && first.writtenEnd == m_text.size() && signsAfterDash(from, j) && !isAcronym(first) && !isStop(first)
        && !pronouns().contains(key(first)) && !isTitle(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !kinAndRoles().contains(key(first))
        && !peoplesRoles().contains(key(first)) && !m_profile->greetings.contains(key(first))
        && !(m_language == english ? pluralOfAnyWord(first) : pluralOfOwnWord(first)) && !hasAbstractEnding(first)
        && !namesATeam(from, j) && !isHeadWord(first) && !signingOffices().contains(key(first))) {
        // "Shall we meet at six? — Wren": a message signed at its very end, after its dash, by a word no list
        // gives anyone is signed by someone named with the word; an office signs with its own ("— Reception",
        // "— Office").
        hypotheses = { { NameTag::personalName, 0.78 } };
        readByWhatItDoes = true;
    } else if (n <= 2 && unknownWords && !first.possessive && aloneAfterSignOff(from, j)) {
        // "Thanks!\nJoaquim": a letter's sign-off, and its writer alone on the next line.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && !first.possessive && !last.possessive && signsAfterLastSentence(from, j)
        && ((l.given.contains(key(first)) && !l.places.contains(joined)) || (unknownWords && noWords(from, j)))
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.organizations.contains(joined) && !namesATeam(from, j)) {
        // "Any chance before the weekend? Jenifer", "Running late, sorry. Tomasz x", "— Dusty (Treasurer)": a
        // message signed after its last sentence by a name, a given name that is a word too, alone there, or one
        // that no word of the message's own is.
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n <= 2 && lowerBefore && (afterHousehold(from) || afterLifeEvent(from)) && !isAcronym(first)
        && !isStop(first) && !l.neverNames.contains(key(first)) && !departments().contains(key(first))
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j) && !l.places.contains(joined)
        && !l.organizations.contains(joined)) {
        // "— famille Lemoine", "la familia Sarmiento": a household goes by a surname, which no list needs to know
        // and which may be a word too; "el cumpleaños de Henar", "die Taufe von Jonte": whose day it is.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && lowerNext && (joinedToMe(from) || speaksInChat(from)) && !isAcronym(first) && !isStop(first)
        && !isTitle(first) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && (((l.given.contains(key(first)) || noWords(from, j)) && joinedToMe(from))
            || (l.given.contains(key(first)) && !l.givenWords.contains(key(first)) && speaksInChat(from))
            || ((noWords(from, j) || l.given.contains(key(first))) && speaksInChat(from) && repliesInChat(from + 1)))) {
        // "Ayaan: no worries, we're at the back": who says a chat's line, by a name no list knows too where the
        // line answers as people do ("Ragnhild: np, we'll start"), as by a given name that is also a word ("Jun:
        // yes, in the drive", "Nacho: yo"); and
        // "Lindiwe and I booked the cottage": whom the writer is one of two with.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && m_profile->capitalsMarkNames
        && ((lowerBefore && (introducesSelf(from, j) || metByChance(from)))
            || (lowerAfterRun && (takesAnAction(from, j) || (j == from + 1 && namesSelfHere(from)))))
        && !isAcronym(first) && !isStop(first) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first)) && !l.places.contains(key(first))
        && !l.organizations.contains(key(first))
        && ((l.given.contains(key(first)) && !l.givenWords.contains(key(first))) || noWords(from, j)
            || (m_language == english && n == 1 && noEnglishWord(first) && !properNameOnly(first) && lowerBefore
                && introducesSelf(from, j)))) {
        // "hey it's Oğuz, new number", "Hola, soy Maider", "ran into Farouk at the allotments", "Halvard to fix the
        // booking form; Dotun to call the printer": who writes, whom one met, who is to do what. Who says who
        // they are in English may bear a name that is another language's word ("this is Senara at the vets").
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n == 2 && !afterTitle && !afterGreeting && tradeBeforeName(from, j)) {
        // "la facture de Nettoyage Bréhat", "el presupuesto de Ascensores Tajo": French and Spanish write their
        // common nouns in lower case, so one with its capital inside a sentence, before a name, opens a firm's.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n == 1 && m_language == english && !first.possessive && !afterDeterminer && !isAcronym(first)
        && !isStop(first) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && (noWords(from, j) || (!sentenceStart && !m_words[from].sentenceStart && !labelEndsAt(from)))
        && fromWhereSomeoneIs(from)) {
        // "Your agent is Verity from Harbourside Lets", "Fen from upstairs left a note", "Nazlı from our Talent
        // team": someone is from a firm, a team or the flat upstairs; what a product is from is a version.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && !first.possessive && !last.possessive && !isAcronym(first) && !isStop(first)
        && ((unknownWords && noWords(from, j))
            || (n == 1 && l.family.contains(joined) && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
                && !l.organizations.contains(joined) && !l.given.contains(joined)))
        && !l.neverNames.contains(key(first)) && thanked(from)) {
        // "Merci à Rokia pour ses tests", "¡Gracias a Yurena por probarlo!", "Thanks to Tendai for the slides",
        // "zugewiesen an Veikko", "Thanks to Tolulope": thanks and tasks go to someone, by a name no list knows or
        // one the lists know only as a surname; "à Lyon" alone is a town.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && isStop(first)) {
        // A sentence's first word, a weekday, a month.
    } else if (n == 1 && l.organizations.contains(joined) && l.given.contains(joined) && !first.possessive
        && startsClause(from) && referredToByPronoun(from)) {
        // "Zara has a nut allergy, can she sit with Milo?": a brand named like someone is the someone "he" or
        // "she" goes on about; a shop is never either.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (l.organizations.contains(joined)
        || (endsWithSuffix(from, j) && !commonNounsJoined(from, j) && !kindDescribed(from, j))
        || (n >= 2 && hasOrganizationHead(from, j) && !afterTitle && !goodsDescribed(from, j))
        || joinedByAmpersand(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.9 } };
    } else if (m_profile->capitalsMarkNames && n >= 2 && !afterTitle && landforms().contains(key(last))
        && !l.family.contains(key(last))) {
        // "Victoria Falls", "Death Valley", "Bondi Beach": a name before a landform's word is the place's.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (m_language == english && n >= 2 && !afterTitle && openGrounds().contains(key(last))
        && !l.given.contains(key(first)) && !first.possessive
        && (!parksAndPiers().contains(key(last)) || !commonWordsOnly(from, j - 1))) {
        // "the pitch at Castle Fields", "Clapham Common", "Kew Gardens", "a visit to Lyme Park", "Brighton Pier":
        // the grounds a town names; "Gracie Fields" is someone, and "the Business Park" or "Village Green" a kind
        // of place with no name of its own.
        hypotheses = { { NameTag::placeName, 0.82 } };
    } else if (m_language == english && n == 2 && !afterTitle && !afterDeterminer
        && villagePrefixes().contains(key(first)) && !last.possessive && noWords(from + 1, j)
        && !l.given.contains(key(last)) && !l.family.contains(key(last)) && !l.organizations.contains(key(last))) {
        // "Little Wittenham", "Great Dunmow", "East Grinstead": an English village told from its neighbour by the
        // word before its name, where no word follows it ("Little Mix", "West Ham").
        hypotheses = { { NameTag::placeName, 0.82 } };
    } else if (n == 1 && l.places.contains(joined) && l.given.contains(joined) && !first.possessive
        && ((startsClause(from) && (followedBySayingVerb(from) || followedByAct(from) || fromATeam(from)))
            || (from > 0 && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                && askingVerbs().contains(key(m_words[from - 1]))))) {
        // "Devon drafts the proposal", "Florence asked for the figures", "ask Florence in accounts": a county or
        // a town drafts, asks and is asked nothing, someone named like it does.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if ((l.places.contains(joined) || (townWithParticle && from == i)) && !afterTitle) {
        // "Frau Hagen", "Herr Minden": after a title a town's name is someone's.
        hypotheses = { { NameTag::placeName, afterPreposition ? 0.95 : 0.85 } };
        // "Nahia con el informe, Santiago con las alertas", "demande à Nancy, qui…": a town the lists know that is
        // also a common given name is someone where no preposition of place ("cerca de Santiago") stands before it.
        // A short line may be read in another language than its own, so every language's prepositions count.
        static const WordSet whereFrom = wordList(u"tagRunAt.whereFrom");
        if ((!afterPreposition && (namesAThingOfATown(from, j) || townIsWhatAClauseSpeaksOf(j)))
            || townClosesAThingsName(from)) {
            hypotheses.clear();
        } else if (!afterPreposition && !afterPlaceCue && n == 1 && m_profile->capitalsMarkNames
            && l.commonGiven.contains(joined) && !first.possessive
            && !(lowerBefore && whereFrom.contains(key(m_words[from - 1]))) && !endsJourney(from, out)
            && !startsJourney(from, j) && !followsPlaceInList(from, out)) {
            hypotheses = { { NameTag::personalName, 0.8 } };
        }
    } else if (n == 1 && !sentenceStart && l.placeWords.contains(joined) && from > 0
        && (m_profile->capitalsMarkNames ? afterPreposition : placeWordsBefore().contains(key(m_words[from - 1])))
        && !nextIsNumber(j - 1)) {
        // "in Essen", "to Reading"; but "in Halle 2" is a hall, and "im Hof" a yard: a German preposition
        // that carries its article takes the noun.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n >= 2 && germanPlacePrefixes().contains(key(first))
        && !l.organizations.contains(joined)) {
        // "Bad Kissingen", "Sankt Wendel", "Neu Wulmstorf": German towns named with a prefix word.
        hypotheses = { { NameTag::placeName, 0.88 } };
    } else if (!m_profile->capitalsMarkNames && n == 2 && !sentenceStart && (namesAStreet(from) || namesALandmark(from))
        && !l.organizations.contains(joined)) {
        // "in der Freiburger Straße", "am Rosenthaler Platz", "Schloss Neuschwanstein".
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n == 2 && !sentenceStart && namesALandscape(from)
        && !l.organizations.contains(joined)) {
        // "die Lüneburger Heide", "im Bayerischen Wald", "am Starnberger See": an adjective keeps its
        // capital in German only as part of a name.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (unknownWords && !afterTitle && !afterDeterminer && afterEmploymentVerb(from)) {
        // "travaille pour Velorix", "trabaja en Tecnoval", "works for Quorvane": where someone works is
        // a firm, though the preposition also takes towns.
        hypotheses = { { NameTag::organizationName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart && from > 0 && !m_words[from - 1].capitalised
        && germanTownOnlyPrepositions().contains(key(m_words[from - 1])) && l.given.contains(key(first))
        && !l.givenWords.contains(key(first)) && !first.possessive && !nextIsNumber(from)) {
        // "wohnen in Achim": nobody lives in a person, so a lone given name there is a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (n == 2 && afterPreposition && !m_words[from - 1].capitalised && !afterTitle
        && l.rareGiven.contains(key(first)) && l.placeOpeningWords.contains(key(first)) && !l.family.contains(key(last))
        && !l.given.contains(key(last)) && !last.possessive) {
        // "geboren in Novi Sad", "moved to Nova Gorica": after a place preposition, a less common given name that
        // also opens towns' names, before a word that is nobody's name, opens a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (n == 1 && startsClause(from) && !afterDeterminer && !first.possessive && !isAcronym(first)
        && !isStop(first) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && !l.neverNames.contains(key(first)) && !departments().contains(key(first)) && !pronouns().contains(key(first))
        && (l.given.contains(key(first)) || noWords(from, j)) && didWhatPeopleDo(from)) {
        // "; Wilson la revisó", "; Kader a relu le code", "; Baptiste s'en occupe": a clause opened by who did
        // what only people do, in French or Spanish, where the verb tells its subject is someone.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 2 && l.family.contains(key(first)) && l.eastAsian.contains(key(last)) && !last.possessive
        && !afterDeterminer) {
        // "Zhou Xin", "Park Ji-yeon": Chinese and Korean names give the family name first.
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n == 3 && vietnameseOrder(from)) {
        // "Nguyen Van Duc", "Madame Pham Thi Hoa": the family name first, then the middle name that tells a man's
        // from a woman's, then the given name, which may be a month's or a word ("Tran Thi Mai").
        hypotheses = { { NameTag::personalName, 0.9 } };
    } else if (afterTitle && m_language == english && commonWordsOnly(from, j)) {
        // "Dr Pepper", "Mr Clean", "Lady Luck": after a title, an English word that no list knows as a surname
        // names a drink, a product or a character; French and Spanish surnames are often words ("Mme Rivière").
    } else if (afterTitle) {
        hypotheses = { { NameTag::personalName, 0.92 } };
    } else if (n >= 2 && (l.given.contains(key(first)) || first.initial || hyphenatedGiven(first)) && !isStop(last)
        && !(n == 2 && afterDeterminer && l.givenWords.contains(key(first)) && !l.family.contains(key(last)))
        && !(afterDeterminer && pluralOfCommonWordClosing(from, j))
        && !givenWordBeforeCommonWord(from, j, afterGreeting)
        && !(n >= 3 && l.abroad.contains(key(first)) && commonWordsOnly(from + 1, j))
        // "ask the Ashby Rotary": after "the", a name no common list gives and a word no list holds as a
        // surname are a club's or a thing's; people go without the article, but a family goes by its surname's
        // plural ("the Ashby Smiths").
        && !(m_language == english && n == 2 && afterDeterminer && articles().contains(key(m_words[from - 1]))
            && !l.commonGiven.contains(key(first)) && !l.family.contains(key(last))
            && !(lower(last).endsWith(u's') && l.family.contains(wordKey(lower(last).chopped(1)))))
        && !(m_language == english && n == 2 && placeKindSurnames().contains(key(last))
            && !l.commonGiven.contains(key(first)) && !l.givenWords.contains(key(first))
            && !l.eastAsian.contains(key(first)))) {
        // "the Autumn Release", "our Grace Period": after an article a given name that is also a word,
        // with no surname after it, names a thing. "Marlowe Fresh Produce": a less common given name before
        // two common words names a firm after its founder.
        hypotheses = { { NameTag::personalName, 0.9 } };
    } else if (n >= 2 && l.family.contains(key(last)) && !isStop(first)
        && !(afterDeterminer && articles().contains(key(m_words[from - 1])))
        && !(m_language == english && placeKindSurnames().contains(key(last)))) {
        // "the Town Hall", "the Great Hall": after an article, with no given name first, a surname is a hall's.
        // "Friends of Ashby Park", "Lowther Green": with no common given name first, a surname that is the word
        // for a kind of place closes the place's name.
        hypotheses = { { NameTag::personalName, 0.82 } };
    } else if (n == 1 && m_language == english && !afterDeterminer && !afterTitle && first.text.size() >= 3
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && !isCodeIdentifier(first) && !pluralOfAnyWord(first)
        && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && !l.neverNames.contains(key(first))
        && !monthsAndDays().contains(key(first)) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !kinAndRoles().contains(key(first))
        && !peoplesRoles().contains(key(first)) && !modifiesNoun(from) && !nextIsNumber(from) && aloneInItsWords(from)
        && ((!startsClause(from) && askedOrWith(from))
            || (startsClause(from) && from + 1 < m_words.size()
                && (followedBySayingVerb(from) || followedByPersonOnlyVerb(from) || followedByModal(from)
                    || thinksAsSomeone(from) || actsAsSomeone(from, true) || nextIsComma(from)
                    || (followedByVerbLike(from) && followedByVerbOfSomeone(from)
                        && !lower(m_words[from + 1]).endsWith(u's')))))
        && writtenLowerOnItsLine(from)) {
        // "Ask Storm about the roof after the storm", "Clay sent photos of the clay tiles": a word the same line
        // writes in lower case too has its capital for a reason other than the word's own, and a lone one is
        // someone's name. A clause's first word has its capital anyway, so there it must also do what people do.
        hypotheses = { { NameTag::personalName, 0.8 } };
        readByWhatItDoes = true;
    } else if (n == 1 && hyphenatedGiven(first) && !afterDeterminer && !first.possessive
        && (startsClause(from) || commaBefore(from)) && followedByVerbLike(from) && !l.places.contains(key(first))
        && !l.organizations.contains(key(first))) {
        // "Jan-Hendrik schaut es sich an", "Marie-Laure a appelé": two given names joined by a hyphen, opening a
        // clause before its verb, are someone's; a street or a square is named after someone too ("place
        // Jean-Jaurès").
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n == 1 && l.given.contains(key(first)) && !shortWithInnerCapital(first)) {
        const bool wordLike = l.givenWords.contains(key(first));
        if (wordLike && (!afterGreeting || first.sentenceStart) && !afterTitle && modifiesNoun(from)) {
            // "Frank feedback though", "Sterling job on the deck", "Heather grey or navy": a given name that is
            // also a word, right before a common noun with no verb, is the word describing it.
        } else if (afterGreeting) {
            hypotheses = { { NameTag::personalName, 0.92 } };
        } else if (sentenceStart && wordLike && !first.possessive
            && (followedBySayingVerb(from) || followedByModal(from) || thinksAsSomeone(from))) {
            // "Mason said he would come", "Mark will chase the supplier": a word says nothing and
            // promises nothing, someone does.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && (wordLike || l.rareGiven.contains(key(first)))
            && actsAsSomeone(from, wordLike)) {
            // "Lavinia is covering the phones", "Wiebke hat heute frei", "Ignace s'occupe du devis", "Amber from
            // accounts asked": what the name does, or the team it is from, is someone's.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && m_language == english
            && (wordLike || l.rareGiven.contains(key(first))) && followedByPresentOfSomeoneAndWhat(from)) {
            // "Hazel runs the reading group", "Posy brings the treats": what a clause's subject runs, keeps
            // or brings, in the present, is what someone does; "Time runs out" is no one.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && (wordLike || l.rareGiven.contains(key(first)))
            && referredToByPronoun(from)) {
            // "Hunter fixed his bike", "Ivy said she'd call": what "he" or "she" goes on about is someone.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && !wordLike && l.rareGiven.contains(key(first))
            && (noWords(from, j) || properNameOnly(first)) && followedByVerbLike(from)
            && followedByVerbOfSomeone(from)) {
            // "Ousmane contacte l'imprimerie", "Jannis fährt mit dem Zug": a less common given name that is no
            // word of any language, before its verb; a product's name is mostly a word ("Orion launches"). A name
            // the English dictionaries hold only with its capital is no word either ("Osman will chase it").
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (sentenceStart && wordLike && !first.possessive && pairedWithSomeone(from)) {
            // "Grace and Femi are on hot food", "Hope y Yerlan llegan hoy": joined to a given name that is no
            // word, as the subject the verb after both has; two words join two words ("Amber and Ruby").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && wordLike && !first.possessive && followedByClitic(from)) {
            // "Dolores me mandó el enlace", "Claire m'a appelé": what does something to me or us is someone.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && !l.places.contains(key(first))
            && !l.organizations.contains(key(first)) && !l.neverNames.contains(key(first))
            && followedByThirdPersonVerb(from)) {
            // "Soledad propone cambiar de gestoría", "Aimé arrive à 5 h", "Talke zeigt die Suche": French and
            // Spanish give a common noun its article as a clause's subject, and German its capital, so a given
            // name right before a verb in the third person is someone, though the name is a word too.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && wordLike && first.possessive && m_language == english && ownedBySomeone(from)) {
            // "Gemma's laptop needs a charger": what a word owns is a time of it ("Summer's end"), what someone
            // owns is a thing.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && !wordLike && noCommonWords(from, j)
            && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && addressedWithoutComma(from)) {
            // "Roisin can you reprint?", "Callixte you are a star": someone spoken to by name before "you".
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive
            && (addressedByComma(from) || (!wordLike && opensMessageAddressed(from)))) {
            // "Esteban, ¿puedes buscar…", "Baptiste, tu peux…", "Gwenvaël, le train a du retard": someone
            // addressed.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && from > 0 && signsOffText(from)
            && (l.commonGiven.contains(key(first)) || wordLike || !properNameOnly(first))
            && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
            && !l.neverNames.contains(key(first))) {
            // "See you on the 11th. Priyanka", "Bis morgen! Wiebke": a message signed by a given name alone, as
            // its last sentence; a less common one that is a word or a myth's ("Orion") may be a product's.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (afterDeterminer || (wordLike && afterGermanContraction(from))
            || ((wordLike || (l.rareGiven.contains(key(first)) && !first.possessive)) && sentenceStart)) {
            // "the Frank feedback", "an Amber alert", "Grace period ends": words, unless a greeting,
            // title or surname says otherwise.
        } else if (wordLike && !m_profile->capitalsMarkNames && l.bareNounsGerman.contains(key(first))) {
            // "Sommer und Winter": in German the capital is the noun's, so only a title, a greeting or a
            // surname makes it someone.
        } else if (wordLike) {
            // Inside a sentence a capital says more: "reviewed it with Carol".
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (first.possessive) {
            hypotheses = { { NameTag::personalName, 0.85 } };
        } else {
            hypotheses = { { NameTag::personalName, sentenceStart ? 0.78 : 0.86 } };
        }
    } else if (n <= 3 && unknownWords && m_profile->capitalsMarkNames && !isAcronym(first) && !isStop(first)
        && !l.neverNames.contains(key(first)) && !departments().contains(key(first)) && !commonWordsOnly(from, j)
        && actsAsAFirm(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 2 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && !last.possessive && noCommonWords(from, j) && !isAcronym(first) && !isAcronym(last) && !namesATeam(from, j)
        && !pronouns().contains(key(first)) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && referredToByPronoun(j - 1)) {
        // "Lyle fixed his bike", "Tavish Pennock said he'd come": a name no list knows, and that is no common word,
        // that "he" or "she" goes on about. The pronouns are English, which is asked first: German's capitalised
        // nouns would each be looked up in the dictionaries for nothing.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && first.text.size() >= 3 && !namesATeam(from, j)
        && !pronouns().contains(key(first)) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && !kinAndRoles().contains(key(first)) && !peoplesRoles().contains(key(first)) && !pluralOfAnyWord(first)
        && (thinksAsSomeone(from) || (followedBySayingVerb(from) && referredToByPronoun(from)))) {
        // "Dot said she would bring the cake", "Temperance thinks it's the cert": a word no list gives anyone,
        // saying what "he" or "she" then goes on about, or thinking, which only people do; a team, a relative
        // or a role says and thinks too ("Legal thinks", "Mum said she…") and names no one.
        hypotheses = { { NameTag::personalName, 0.76 } };
        readByWhatItDoes = true;
    } else if (n <= 2 && startsClause(from) && unknownWords && m_profile->capitalsMarkNames && !first.possessive
        && noWords(from, j) && !isAcronym(first) && !isAcronym(last) && !namesATeam(from, j)
        && !pronouns().contains(key(first)) && actsAsSomeone(j - 1, false)) {
        // "Keoni is chasing them", "Ulvhild left the keys": a name no list knows and no dictionary holds, doing
        // what people do; a common word ("Finance is covering") or a product named with one stays a word.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == german && unknownWords && !first.possessive
        && ((actsAsSomeoneInGerman(from) && startsClause(from)) || (!afterDeterminer && reachedInGerman(from)))
        && noWords(from, j) && !isAcronym(first) && !namesATeam(from, j) && !looksLikeNoun(first)
        && !isBareGermanNoun(lower(first)) && indexOfChar(first.text, u'-') < 0 && !joinsTwoGermanWords(first)
        && !pronouns().contains(key(first))) {
        // What people do is asked first, the dictionaries last: German's nouns are many.
        // "Imko ist krank", "Wübke übernimmt den Stand": German gives its nouns capitals too, but a noun is a word
        // of the dictionary or two of them joined ("Kundenservice ist heute zu", "Zoom-Link kommt"); a name no
        // dictionary holds, doing what people do, is someone's.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && (noWords(from, j) || (noEnglishWord(first) && !properNameOnly(first))) && !isAcronym(first)
        && !isCodeIdentifier(first) && !namesATeam(from, j) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && indexOfChar(first.text, u'-') < 0 && !joinsTwoEnglishWords(first) && followedByPresentOfSomeone(from)) {
        // "Tamsanqa does the banking", "Ochuko brings the milk": a clause's subject by a name no list knows and
        // no dictionary holds, before what people do in the present.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n <= 2 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && !last.possessive && noWords(from, j) && !isAcronym(first) && !isAcronym(last) && !isCodeIdentifier(first)
        && !namesATeam(from, j) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !joinsTwoEnglishWords(first) && followedByPastOfSomeone(j - 1)) {
        // "Chukwudi got the crash rate down", "Ayotunde sorted the quotes": a clause's subject by a name no list
        // knows and no dictionary holds, before a verb in the past that people do; programs crash, fail and
        // update, which says nothing of who.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 2 && startsClause(from) && m_profile->capitalsMarkNames && !first.possessive && !last.possessive
        && noWords(from + 1, j) && !isAcronym(first) && !isAcronym(last)
        && (noWords(from, from + 1) || (l.given.contains(key(first)) && !l.givenWords.contains(key(first))))
        && !isKnownWord(last) && followedByVerbLike(j - 1)) {
        // "Obinna Kaveh won the award": a given name or a name that is no word, then a surname that is no word, as
        // a clause's subject before its verb; "Chupa Chups y Conguitos" is a list of goods.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && sentenceStart && unknownWords && !first.possessive
        && (addressedByComma(from) || (m_language != spanish && opensMessageAddressed(from, true))) && !isAcronym(first)
        && noWords(from, j) && !exclamations().contains(key(first)) && !joinsTwoEnglishWords(first)
        && !joinsTwoGermanWords(first)) {
        // "Wiremu, can you send the slides?", "Feargus, the van is booked": someone addressed, by a name that is no
        // word. Spanish opens a message with a verb as often ("Quedamos, pues"), whose forms the dictionary,
        // holding each word once in its plain form, does not know.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && startsClause(from) && !first.possessive && !afterDeterminer
        && l.worldPlaces.contains(joined) && !l.places.contains(joined) && !l.organizations.contains(joined)
        && !isAcronym(first) && !l.neverNames.contains(key(first)) && saidToBeSomeonesRole(from)) {
        // "Winslow is the contact": a town of the general gazetteer is nobody's contact or designer, someone
        // named like it is.
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n == 1 && m_language == english && startsClause(from)
        && (unknownWords
            || (l.family.contains(key(first)) && !l.given.contains(key(first)) && !l.places.contains(key(first))
                && !l.organizations.contains(key(first))))
        && !first.possessive && !isAcronym(first) && !isCodeIdentifier(first) && noEnglishWord(first)
        && !namesATeam(from, j) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && indexOfChar(first.text, u'-') < 0 && !joinsTwoEnglishWords(first)
        && (followedByModal(from) || saidToBeSomeonesRole(from))) {
        // "Juno is your artist": what only people are says so too. "Nell will grab it", "Winnow will do the
        // stencil": a clause opened by a name that is no English word, which no list holds or one holds only as a
        // surname, before what it will or can do. English names its products with words mostly ("Orion will
        // launch"), which a given name's list holds; a word made of two words ("Mailchimp") or with a hyphen
        // ("Check-in") is a thing's.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && sentenceStart && unknownWords && m_profile->capitalsMarkNames && !first.possessive
        && followedByPersonOnlyVerb(from)) {
        // "Zoraida asked for the figures", "Quentaine s'occupe du devis": a name no list knows, doing what only
        // people do. German nouns have capitals and say things too ("Wetterbericht sagt Regen an").
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && m_profile->capitalsMarkNames && !first.possessive
        && (listedWithSomeone(from, true) || listedWithSomeone(from, false) || pairActs(from))) {
        // "Yannick et Aïcha sont en déplacement", "Nkechi and Chiara are presenting": a name no list knows,
        // listed beside someone's given name.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && !first.possessive && m_profile->capitalsMarkNames && !isAcronym(first)
        && (l.family.contains(key(first)) || (unknownWords && noWords(from, j))) && !l.places.contains(key(first))
        && !l.organizations.contains(key(first)) && clauseLikeThePersonsBefore(from, out)) {
        // "Harriet opened the meeting, Obi presented the figures, Lucan took notes": clauses listed side by side,
        // each opened by who did what, the first by someone found.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && startsClause(from) && !first.possessive && m_language == english
        && (l.family.contains(key(first)) || (unknownWords && noWords(from, j))) && !isAcronym(first)
        && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && fromAFirm(from)) {
        // "Fraser from Ellwood Brandt Recruitment called": someone from a firm, by a surname or a name that is
        // no word.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_language == english && subjectOfQuestion(from)
        && noWords(from, j) && !isAcronym(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !pronouns().contains(key(first))) {
        // "Where did Zaid leave the keys?", "Has Tendai sent it?": a question's subject, between its auxiliary and
        // its verb, by a name no dictionary holds.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_language == english && from >= 2
        && lower(m_words[from - 1]) == u"by" && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
        && doneBySomeone().contains(key(m_words[from - 2]))) {
        // "Minutes taken by Esmé", "approved by Tobenna": what people write, sign and chair is done by someone;
        // "powered by Quorbix" is not.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_language == english && from >= 2
        && lower(m_words[from - 1]) == u"to" && directedAtSomeone(from - 2) && !hasEnglishTownEnding(first)) {
        // "Thanks to Tobiah", "Questions to Kasia", "forward this to Aoibheann": what is said, asked or handed to
        // someone goes to a person, where parcels go to towns.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1
        && (unknownWords
            || (l.family.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
                && noWords(from, j)))
        && !first.possessive && m_profile->capitalsMarkNames && !sentenceStart && askedByName(from) && !isAcronym(first)
        && !hasAbstractEnding(first) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && !addressNouns().contains(key(first)) && !pronouns().contains(key(first))) {
        // "I've asked Dwayne at Harrow Glass", "Llama a Txema al móvil": one asks, calls and thanks people, by a
        // name no list knows or one the lists know only as a surname ("add Babatunde to the channel").
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_profile->capitalsMarkNames && !isAcronym(first)
        && !hasAbstractEnding(first) && listedAfterPerson(from, out)) {
        // "Questions to Kasia or Wojtek", "Present: Dagny, Torvald, Ingrid": a name no list knows, listed after
        // someone, is someone too.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && !first.possessive && addressedAtTheEnd(from) && !isAcronym(first)
        && (unknownWords ? noWords(from, j) : (l.given.contains(key(first)) && !l.places.contains(key(first))))) {
        // "Bonnes vacances, Ysée !": a short wish that ends by addressing someone; "Great work, Everyone!" ends
        // with a word.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && !first.possessive && addressedAfterAReply(from) && !isAcronym(first) && !isStop(first)
        && !isTitle(first) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !addressNouns().contains(key(first)) && !kinAndRoles().contains(key(first))
        && !peoplesRoles().contains(key(first)) && !m_profile->greetings.contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && (unknownWords ? noWords(from, j) || (spellingsOf(first) & englishProperName) != 0
                         : l.given.contains(key(first)))) {
        // "Fine, Cliff. We'll meet on the Wednesday": whom a short reply ends on is whom it answers, by a name no
        // list knows or one the English dictionary holds with its capital ("Cliff"), a word though it is.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && signsOffLine(from)) {
        // "Grüße aus Wolfsburg, Hinnerk", "Thanks for today, Oisín": a line a greeting opens, signed.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && first.possessive && l.family.contains(key(first))) {
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && afterGreeting
        && (nextIsComma(j - 1)
            || (closesSentence(j - 1) && from > 0 && first.start - m_words[from - 1].writtenEnd == 1
                && m_text[first.start - 1] == u' ')
            || (from > 0 && commaBefore(from) && (noWords(from, j) || l.given.contains(key(first)))
                && roleInBracketsCloses(j - 1)))
        && !addressNouns().contains(key(first))
        && !(m_language == german && unknownWords && (spellingsOf(first) & germanNoun) != 0)) {
        // "Thanks Nell.": a greeting or thanks right before the word that closes the sentence greets someone; a
        // letter signed after the greeting's comma may be signed by a team ("Cheers, Marketing"), and by someone
        // with their role in brackets after ("Best, Ezinne (Support Engineer)"). German greets a group by its noun
        // ("Liebe Nachbarn,", "Hallo Kollegen"), which no name list holds.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && afterGreeting && !first.possessive && from > 0 && commaBefore(from)
        && (first.writtenEnd == m_text.size() || m_text[first.writtenEnd] == u'\n') && l.family.contains(joined)
        && !l.places.contains(joined) && !l.worldPlaces.contains(joined) && !l.organizations.contains(joined)
        && !addressNouns().contains(key(first))) {
        // "Un abrazo, Puri", "Best wishes, Okafor": a letter signed off by a name the lists know only as a
        // surname, alone at the end of its line.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && afterFirmPreposition && !sentenceStart && unknownWords && atSomeonesHome(from)) {
        // "je les ai laissées chez Nassim", "tu viens ce soir chez Ombeline ?": where one goes for the evening or
        // leaves one's things is someone's home.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n <= 3 && unknownWords && !first.possessive && !last.possessive && !isAcronym(first) && !isStop(first)
        && !pronouns().contains(key(first)) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && !namesATeam(from, j) && !l.places.contains(joined) && !l.placeWords.contains(joined)
        && !l.worldPlaces.contains(joined) && !(n == 1 && hasEnglishTownEnding(first)) && !nextIsNumber(j - 1)
        && ((!sentenceStart && dealtWithAsAFirm(from, j))
            || (m_profile->capitalsMarkNames && deliversGoods(from, j)))) {
        // "a quote from Harlow Fabrications", "held with Tenancy Guard": a firm, though named with words; a
        // carrier's service with its number ("via Parcelforce Express 24") is what the firm sells.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (afterFirmPreposition && !sentenceStart && unknownWords && outdoorsAt(from)) {
        // "the first dip is at Kilkee", "stuck in traffic at Tregony": where one swims, walks or is held up on the
        // road is a village or a beach, not a firm one works at.
        hypotheses = { { NameTag::placeName, 0.8 } };
    } else if (m_language == english && n == 1 && afterFirmPreposition && !sentenceStart && !first.possessive
        && !isStop(first) && !l.organizations.contains(joined)
        && (l.worldPlaces.contains(joined)
            || (unknownWords && (hasEnglishTownEnding(first) || hasGaelicTownOpening(first))))) {
        // "she was at Tenby last week", "the swim is at Bexton at seven", "stuck at Ballycarney": after "at", a
        // name no list knows as a firm's that a list knows as a town's, or that ends as English towns do or opens
        // as Irish, Scottish and Welsh ones do, is where one is; coined firms' names seldom end or open so.
        hypotheses = { { NameTag::placeName, 0.78 } };
    } else if (m_profile->capitalsMarkNames && afterFirmPreposition && !sentenceStart && unknownWords
        && !atAnEvent(from) && !(n == 1 && commonWordsOnly(from, j))) {
        // "at Quorvane", "chez Vertbois": a name no list knows where one is or works; "at Parents' Evening" and
        // "at Mum's" are a word of the language, an event and a home.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n == 3 && afterGreeting && closesSentence(j - 1) && !first.possessive && !last.possessive
        && (l.given.contains(key(first)) || noWords(from, from + 1))
        && (l.family.contains(key(m_words[from + 1])) || noWords(from + 1, from + 2)) && !isAcronym(first)
        && !isAcronym(last) && !isStop(last) && !isHeadWord(last) && !isSuffix(last)
        && !l.organizations.contains(key(last)) && !l.places.contains(key(last)) && !hasOrganizationHead(from, j)
        && !endsWithSuffix(from, j) && !namesATeam(from, j)) {
        // "Atentamente, Nicéforo Cuautle Huerta", "Un abrazo, Quirze Albadalejo Prado": a letter signed by a given
        // name and two surnames, as Spanish names go, the second often a word too ("Huerta", "Prado").
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 2 && !sentenceStart && unknownWords && !afterDeterminer && from > 0
        && (m_profile->personCues.contains(key(m_words[from - 1])) || (afterGreeting && !namesATeam(from, j)))
        && !goodsDescribed(from, j)
        && (m_profile->capitalsMarkNames || (!looksLikeNoun(first) && !looksLikeNoun(last)))) {
        // Two unknown capitalised words inside a sentence are most often someone's name; in German,
        // where nouns have capitals too, only when neither has a noun's ending.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 2 && unknownWords && !afterDeterminer && followedByPersonVerb(j - 1) && !namesATeam(from, j)
        && (m_profile->capitalsMarkNames || (!looksLikeNoun(first) && !looksLikeNoun(last)))) {
        // "Aoife Brennan said", "Ximena Olazábal trabaja": what the two words do is what people do.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart && from > 0
        && (placeWordsBefore().contains(key(m_words[from - 1])) || lower(m_words[from - 1]) == u"zu")
        && looksLikeGermanPlace(first) && !l.bareNounsGerman.contains(key(first))) {
        // "aus Trossingen", "nach Wittenhagen": German nouns have capitals too, but town names have
        // endings of their own.
        hypotheses = { { NameTag::placeName, 0.8 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !l.places.contains(joined)
        && ((!sentenceStart && germanTownAfterPreposition(from, j))
            || (sentenceStart && n == 1 && mayBeGermanTown(from) && !isKnownWord(first)
                && (lowerAfter(from).text == u"liegt" || lowerAfter(from).text == u"grenzt" || describesTown(from)))
            || (!sentenceStart && n == 1 && mayBeGermanTown(from) && !isKnownWord(first) && afterTravelVerb(from))
            || (n == 1 && ((sentenceStart && followedByFiniteVerb(from)) || (!sentenceStart && afterTownVerb(from)))
                && !isKnownWord(first) && hasTownEnding(from))
            || (n == 1 && !sentenceStart && from > 0 && !m_words[from - 1].capitalised
                && lower(m_words[from - 1]) == u"für" && !isKnownWord(first) && hasTownEnding(from, true)))) {
        // "nach Zeven", "aus Jever": German nouns have capitals, but few stand after these prepositions
        // without an article, so a capitalised word there that is none of them is a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !sentenceStart && unknownWords
        && germanFirmAfterBei(from, j)) {
        // "arbeitet bei Velorix", "bei Elbtronik gekauft": where someone works or buys is a firm.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (m_profile->capitalsMarkNames && afterPreposition && !sentenceStart && !isStop(first) && !afterDeterminer
        && !ofWords().contains(key(m_words[from - 1])) && !hasAbstractEnding(last) && !pronouns().contains(key(first))
        && !(n == 1 && pluralOfCommonWord(first)) && !prepositionSaysNoPlace(from) && !(n == 1 && pluralOfADay(first))
        && !commonWordsNamingNoTown(from, j) && !thanked(from)
        && !(n == 1 && isAcronym(first) && !placeAcronyms().contains(key(first)))) {
        // "cancel any time in Settings", "Pigs in Blankets", "bons résultats en Mathématiques": the plural of a
        // common word of the language names a screen, a dish or a subject there; towns named like words ("from
        // Bury", "à Tulle") are seldom plurals.
        // An unknown capitalised word after "in", "à", "en": most often a place; "in Preferences", "to
        // Integrations", "en Configuración" are a screen's labels, whose endings no town has. Letters no list
        // knows as a place's are a team's, a stage's or a kind of leave ("in QA", "en RTT", "en RRHH").
        hypotheses = { { NameTag::placeName, n <= 2 ? 0.77 : 0.7 }, { NameTag::organizationName, 0.5 } };
        if (n >= 2 && wordsAcrossParticles(from, j)) {
            // "Merci à Fleurs de Coquelicot", "left Agile Ways", "déposer au Poste de Garde": a name of several
            // common words, its particles between them, that no list knows as a town's is what a shop, a firm, a
            // counter or a course is called, which the words alone cannot tell apart; towns of several words name
            // a saint, a river, a kind of place or a word no dictionary holds.
            hypotheses.clear();
        } else if (n == 1 && m_language == english && sentBySomeone(from) && !l.places.contains(joined)) {
            // "a copy check from Senan", "good news from Ynyr": a review, a reply or news comes from someone, by a
            // name no list knows; a call or a parcel comes from a town too, and a quote or a letter from a firm.
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (n == 1 && givenNamesJoined(first)) {
            // "Assigning to Mei-Ling", "envoyé à Anne-Sophie": given names joined by a hyphen name someone;
            // towns joined so name their parts ("Ribnitz-Damgarten") or a saint ("Saint-Herblain").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && from >= 2 && lower(m_words[from - 1]) == u"a" && m_words[from - 2].capitalised
            && lower(m_words[from - 2]) == lower(first)) {
            // "Fontanería Gota a Gota", "Paso a Paso": a word, "a" and the word again is a name said as a saying,
            // a firm's or an app's; nobody goes to where they come from.
            hypotheses.clear();
        }
    }
    if (hypotheses.isEmpty() && m_profile->capitalsMarkNames && n == 1 && unknownWords && !isStop(first)
        && !isAcronym(first) && !first.possessive && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !commonWordsOnly(from, j) && !out.isEmpty()
        && !out.last().hypotheses.isEmpty() && out.last().hypotheses.first().tag == NameTag::organizationName
        && (townAfterFirm(from, out) || (commaBefore(from) && m_words[from].writtenEnd == m_text.size()))) {
        // "Collection point: Pennine Garden Centre, Holmfirth.", "Glenmorangie Lodge Hotel, Tain, two nights": a
        // firm's town after its name and a comma.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    if (hypotheses.isEmpty() && !m_profile->capitalsMarkNames && n == 1 && looksLikeGermanPlace(first)
        && mayBeGermanTown(from) && !isKnownWord(first) && townAfterFirm(from, out)) {
        // "die Rechnung der Brandt GmbH, Wesselsdorf, ist da": a firm's or a person's town after a comma.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // German nouns have capitals, so after "Hohenwarth, " a noun may follow ("Beginn im Juli"): a listed
    // town needs a town's ending or a conjunction next to it.
    static const WordSet listConjunctions = wordList(u"tagRunAt.listConjunctions");
    const auto listedInGerman = [&] {
        return looksLikeGermanPlace(last)
            || (!looksLikeNoun(last)
                && (listConjunctions.contains(lowerAfter(j - 1))
                    || (from >= 1 && listConjunctions.contains(key(m_words[from - 1]))))
                && mayBeGermanTown(j - 1));
    };
    if (hypotheses.isEmpty() && n <= 2 && m_profile->capitalsMarkNames && unknownWords && !isStop(first)
        && !isAcronym(first) && !first.possessive && !last.possessive && startsJourney(from, j)) {
        // "vuelo Vitoria-Gasteiz – Lima", "booking ref KX7RPQ: Mallaig to Castlebay": where a journey of a
        // travel line leads from is a place, as where it leads to is.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    if (hypotheses.isEmpty() && n <= 2 && m_profile->capitalsMarkNames && unknownWords && !isStop(first)
        && !isAcronym(first) && !first.possessive && !last.possessive && endsJourney(from, out)) {
        // "vuelo Bilbao – Agadir", "train: Leeds → Skipton": where a travel line's journey leads to, after the
        // place it leads from, is a place too.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // "Ayuntamiento de Getafe, Servicio de Urbanismo": a town hall's department after its town is none.
    static const WordSet serviceOf = wordList(u"tagRunAt.serviceOf");
    if (hypotheses.isEmpty() && n <= 3 && !sentenceStart && !afterDeterminer && followsPlaceInList(from, out)
        && !isStop(first) && !serviceOf.contains(key(first)) && !departments().contains(key(first))
        && (m_profile->capitalsMarkNames || listedInGerman())) {
        // "in Adorf, Treuen und Lengenfeld": the names listed after a place are places too.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // German capitalises every noun, and its towns have rules of their own above: the general gazetteer is asked
    // only where capitals mark names.
    // A town of the general gazetteer spelt like a common word of the text's language ("Asientos", "Arboledas":
    // plurals and participles the dictionary knows by their plain form) is that word where it stands bare, a
    // screen's, a list's or a column's name; after a place's preposition it stays the town.
    if (hypotheses.isEmpty() && n == 1 && m_profile->capitalsMarkNames && !afterTitle && !afterDeterminer
        && !sentenceStart && !first.possessive && !isStop(first) && l.worldPlaces.contains(key(first))
        && (afterPreposition || !commonWordsOnly(from, j))) {
        // "arrive en train de Briançon", "Rufisque": a town the general gazetteer knows, where no cue of a person
        // or a firm stood.
        hypotheses = { { NameTag::placeName, 0.78 } };
    }
    // "book the panel with Giedrius", "pairing with Sota", "vérification avec Naïma", "reunión con Itziar": one
    // meets, talks and works in pairs with someone, by a name that no list knows and no dictionary holds, where no
    // reading as a firm or a town stood; what one deploys, pays or signs with is a program, and a name before a
    // noun ("with Keycard access") describes it.
    static const WordSet withWords = wordList(u"tagRunAt.withWords");
    static const WordSet togetherWords = wordList(u"tagRunAt.togetherWords");
    // An English text uses no other language's words, so a name that is only one of theirs is none ("Sota").
    const bool noWordOfTheText
        = noWords(from, j) || (m_language == english && noEnglishWord(first) && !properNameOnly(first));
    if (hypotheses.isEmpty() && n == 1 && m_profile->capitalsMarkNames && !sentenceStart && unknownWords
        && noWordOfTheText && from >= 2 && lowerBefore && withWords.contains(key(m_words[from - 1]))
        && m_words[from].start - m_words[from - 1].writtenEnd == 1 && togetherWords.contains(key(m_words[from - 2]))
        && !isAcronym(first) && !first.possessive && !isStop(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !pronouns().contains(key(first)) && !nextIsNumber(j - 1)
        && !modifiesNoun(from) && !(j < m_words.size() && m_words[j].capitalised)) {
        hypotheses = { { NameTag::personalName, 0.76 } };
    }
    // "collect at our Headingley shop", "the Didsbury branch": a name between an article or a possessive and the
    // premises a firm keeps in a town is the town's or its district's, where no list knows it as a firm's or as a
    // common given name or surname ("the Camden site", "our Leith studio": people go without the article).
    static const WordSet premises = wordList(u"tagRunAt.premises");
    if (hypotheses.isEmpty() && m_language == english && n == 1 && afterDeterminer && !first.possessive
        && !isStop(first) && !isAcronym(first) && j < m_words.size() && !m_words[j].capitalised
        && m_words[j].start - first.writtenEnd == 1 && premises.contains(key(m_words[j]))
        && (l.worldPlaces.contains(joined) || l.places.contains(joined)
            || (noWords(from, j)
                && (!l.given.contains(joined) || (!l.commonGiven.contains(joined) && !l.family.contains(joined))))
            || ((WordDictionary::shipped().spellings(joined.hash) & englishProperName) != 0
                && !l.commonGiven.contains(joined) && !l.family.contains(joined)))
        && !l.organizations.contains(joined) && !l.neverNames.contains(joined) && !departments().contains(joined)) {
        hypotheses = { { NameTag::placeName, 0.78 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && !afterTitle
        && signedForAFirm(from, j, out)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName
            || hypotheses.first().tag == NameTag::personalName)
        && !afterTitle && supplierBeforeItsGoods(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) && !afterTitle && unknownWords
        && documentOfAFirm(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) && firmsSupport(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if (hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) {
        if (const int employer = personIsFrom(from, j, out); employer > 0) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (employer < 0) {
            hypotheses.clear();
        }
    }
    // "runs on Dropbox", "in SAP", "usa Salesforce": a firm named like the product people work in,
    // right after the word that puts work into it, is the product; "at Dropbox" or "bei SAP" stay the
    // firm.
    static const WordSet productPrepositions = wordList(u"tagRunAt.productPrepositions");
    if (n == 1 && !hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && from > 0
        && productPrepositions.contains(key(m_words[from - 1])) && l.neverNames.contains(key(first))
        && !afterEmploymentVerb(from)) {
        // "trabaja en Glovo" stays the employer.
        hypotheses.clear();
    }
    // "Haga clic en Guardar y luego en Finalizar", "click on Submit": what is clicked is a button.
    // A button's label reads like a sentence: "the button says Continue to Checkout".
    static const WordSet clicks = wordList(u"tagRunAt.clicks");
    // "the Quartermaster module in Ledgerly", "l'onglet Export dans Quorbix": a program's part lies in the program;
    // "the training module runs in Leeds" is held somewhere.
    static const WordSet parts = wordList(u"tagRunAt.parts");
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from >= 2
        && m_profile->placePrepositions.contains(key(m_words[from - 1])) && !m_words[from - 2].capitalised
        && parts.contains(key(m_words[from - 2]))) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from > 0
        && m_profile->placePrepositions.contains(key(m_words[from - 1]))) {
        for (qsizetype back = from - 2; back >= 0 && back >= from - 6; --back) {
            if (clicks.contains(key(m_words[back]))) {
                hypotheses.clear();
                break;
            }
        }
    }
    // "the guide in Logseq", "access to Penpot", "sign-in fails in Firefox ESR": a name no list knows as a town,
    // after a place's preposition in a clause about software, is the program.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && afterPreposition
        && programInSoftwareClause(from, j)) {
        hypotheses.clear();
    }
    // "seen in the Diabetes Clinic", "the FAQ for the Help Centre": after the article, an institution's word among
    // English common words only, with no name of its own, is a department or a page. French and Spanish name
    // firms with words ("les Laboratoires Vernier", "la Academia Nexo").
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2 && m_language == english
        && from > 0 && !m_words[from - 1].capitalised && definiteArticles().contains(key(m_words[from - 1]))
        && hasOrganizationHead(from, j) && commonWordsOnly(from, j) && !l.organizations.contains(joined)
        && !endsWithSuffix(from, j)) {
        hypotheses.clear();
    }
    // "Update from Help → Check for Updates", "Réglages > Compte": a menu's path names its items.
    if (!hypotheses.isEmpty() && inMenuPath(from, j)) {
        hypotheses.clear();
    }
    // "le poste de Chargée de Clientèle", "el puesto de Analista de Datos", "the role of Head Chef": what follows
    // the word for a post is the job.
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && namesAPost(from)) {
        hypotheses.clear();
    }
    // "Sent from Outlook for Android", "Enviado desde mi Galaxy", "Envoyé de mon iPad": the line a mail program
    // signs a message with names the program or the device.
    if (!hypotheses.isEmpty() && sentFromDevice(from)) {
        hypotheses.clear();
    }
    // "Jaffa Cakes", "Tunnock Teacakes": a word before a food's word with its capital names the food, where the
    // word is no given name and the food's word no surname ("Charles Lamb", "Tom Baker").
    // A given name before one names a dish too, listed on a menu after its label or a comma ("Room service: Club
    // Sandwich, Caesar Salad"), where a verb makes it someone.
    const bool listedDish = n == 2 && !last.possessive && from > 0 && (commaBefore(from) || labelEndsAt(from))
        && !followedByPersonVerb(j - 1) && !followedBySayingVerb(j - 1) && !followedByModal(j - 1);
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
        && !afterGreeting && foods().contains(key(last)) && !l.family.contains(key(last))
        && (!l.given.contains(key(first)) || listedDish)) {
        hypotheses.clear();
    }
    // "Einkaufszettel: Nutella, Haribo, Maggi", "Liste de courses : Banania, Ricoré": a shopping list holds goods.
    if (!hypotheses.isEmpty() && onShoppingList(from)) {
        hypotheses.clear();
    }
    // "a jar of Branston", "a glass of Pimm's", "une bouteille de Chablis", "una lata de Cola Cao": what a jar, a
    // bottle or a packet holds is goods, whoever or wherever they are named after; a trade's name after it says
    // whose they are ("le verre de Cristallerie du Rance", "les cartons de Papeterie Dubois").
    static const WordSet containers = wordList(u"tagRunAt.containers");
    static const WordSet ofGoods = wordList(u"tagRunAt.ofGoods");
    if (!hypotheses.isEmpty() && !first.possessive && !last.possessive && from >= 2 && !afterTitle
        && !m_words[from - 1].capitalised && ofGoods.contains(key(m_words[from - 1])) && !m_words[from - 2].capitalised
        && containers.contains(key(m_words[from - 2])) && !isHeadWord(first)) {
        hypotheses.clear();
    }
    // "1 × Rosie apron in Sage", "2 × Chelsea buns", "1 × coussin Margot": what an order or a receipt counts is
    // goods, whatever they are named after.
    if (!hypotheses.isEmpty() && countedItem(from)) {
        hypotheses.clear();
    }
    // "2.150 € + IVA", "IVA incluido": a given name written in capitals alone is the letters of a tax or a body.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1 && !afterTitle
        && !afterGreeting && first.text.size() >= 3 && isAcronym(first)) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && uploadedTo(from, j, hypotheses.first().tag)) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1
        && firmUsedAsProduct(from)) {
        hypotheses.clear();
    }
    // "We host everything on Amazon Web Services", "the site runs on Quorbix Cloud": what runs or is hosted on a
    // firm's name runs on its platform.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && hostedOn(from)) {
        hypotheses.clear();
    }
    // "mit DHL verschickt", "shipped via UPS", "enviado con SEUR": the carrier a parcel goes with is the service
    // it is sent by, as the post is; "sent by Siemens" is who sent it.
    static const WordSet carriedWith = wordList(u"tagRunAt.carriedWith");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1 && from >= 1
        && carriedWith.contains(key(m_words[from - 1])) && (l.organizations.contains(joined) || isAcronym(first))
        && shippedBy(from)) {
        hypotheses.clear();
    }
    // "dispatched with Royal Mail Tracked 48", "enviado por Correos Express": a carrier's service, named by the
    // carrier and its tier, is what a parcel goes by, no one's name.
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && n >= 2 && !afterTitle
        && from >= 1 && carriedWith.contains(key(m_words[from - 1])) && shippedBy(from)
        && (l.organizations.contains(key(first)) || commonWordsOnly(j - 1, j))) {
        hypotheses.clear();
    }
    // "Royal Mail Tracked 48", "Pro Plus 2": a run that ends in a word of the language before a number is a
    // product's or a plan's tier; "Amber Hughes 2 weeks ago" ends in a surname.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
        && !afterGreeting && nextIsNumber(j - 1) && !last.possessive && commonWordsOnly(j - 1, j)) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && !afterTitle && !afterGreeting
        && namesAThing(from, j)) {
        hypotheses.clear();
    }
    // "Bank Holiday on Monday": a day the calendar names, though a word of it opens firms' names too.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2 && n <= 4
        && holidays().contains(phrase(from, j)) && !l.organizations.contains(joined)) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1
        && besideProductInList(from)) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle && !afterGreeting
        && namesACharacter(from, j)) {
        hypotheses.clear();
    }
    // "bei Regen in Halle 2", "meet in Hope 3": a name that is also a word, numbered, is a hall or a room; "met
    // Sarah 2 weeks ago" goes on after its number.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1 && !afterTitle
        && !afterGreeting && (l.givenWords.contains(key(first)) || l.rareGiven.contains(key(first)))
        && numberedThing(from)) {
        hypotheses.clear();
    }
    // "in Room 4", "at Gate 12", "en Sala 3": a word no list knows as a town, numbered, is a room or a gate.
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 1 && !isKnownWord(first)
        && numberedThing(from, true)) {
        hypotheses.clear();
    }
    // "in Building B", "at Gate C", "en Bloque D": a word no list knows, lettered, is a building, a block or a
    // gate.
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 2 && last.text.size() == 1
        && last.text[0].isUpper() && !last.initial && !isKnownWord(first)) {
        hypotheses.clear();
    }
    // "zahlen Sie das Porto", "der Kiel des Bootes": German nouns spelt like towns, after their article.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && !m_profile->capitalsMarkNames
        && from > 0 && !m_words[from - 1].capitalised && m_profile->determiners.contains(key(m_words[from - 1]))
        && germanNounsLikeTowns().contains(key(first))) {
        hypotheses.clear();
    }
    // "Ask Sales & Marketing": words an ampersand joins are no one's name, unless they are given names; nor a
    // firm's, where a department opens them ("the Marketing & Communications team").
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle
        && ampersandJoinsNoPeople(from, j)) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
        && ampersandBetween(from, from + 1) && departments().contains(key(first))
        && !l.organizations.contains(joined)) {
        hypotheses.clear();
    }
    // "Gruppe Volleyball Mittwoch", "Grupo Pádel Martes", "Groupe Foot du jeudi": a group named by the day it meets
    // on is a chat's or a class's, no firm.
    static const WordSet weekdays = wordList(u"tagRunAt.weekdays");
    // "du jeudi", "del martes"; "firmamos con Talleres Ibarluce Hermanos el lunes" names when, not whose day.
    static const WordSet ofADay = wordList(u"tagRunAt.ofADay");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
        && (weekdays.contains(key(last))
            || (j + 1 < m_words.size() && !m_words[j].capitalised && ofADay.contains(key(m_words[j]))
                && weekdays.contains(key(m_words[j + 1]))))) {
        hypotheses.clear();
    }
    // "au Monoprix", "el Mercadona", "la Roomba": French and Spanish give a shop, a brand's thing or a room an
    // article, which people and towns go without; the countries and regions that take one are the lists' places,
    // and an institution has its kind in its name ("el Hospital Comarcal"). A kind of place before the article
    // says the place's name follows ("le quartier du Panier", "el barrio de la Chantrea").
    if (!hypotheses.isEmpty() && n == 1 && !afterTitle && !afterPlaceCue && articleBeforeName(from)
        && !l.places.contains(joined) && !isHeadWord(first) && !isAcronym(first)) {
        hypotheses.clear();
    }
    // "cierra el Día de Reyes", "am Tag der Arbeit": the name is the end of a feast's.
    if (!hypotheses.isEmpty() && from >= 2 && !m_words[from - 1].capitalised && listed(holidays(), from - 2, j)) {
        hypotheses.clear();
    }
    // "arriving from St Just", "moved to St Agnes": a saint's name after a place's preposition is the town named
    // after the saint.
    static const WordSet saints = wordList(u"tagRunAt.saints");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 2 && !afterTitle
        && afterPreposition && !ofWords().contains(key(m_words[from - 1])) && saints.contains(key(first))) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // "geboren in Novi Sad", "nació en San Pedro Sula", "grew up in Santa Rosa": nobody is born or lives in
    // someone, so a given name and a word no list knows as a surname, right after "in", "nach" or "en", are a
    // town's name; "in Anna Schmidts Büro" owns what follows, and a surname makes the pair someone.
    static const WordSet townOnlyPrepositions = wordList(u"tagRunAt.townOnlyPrepositions");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 2 && !afterTitle
        && !afterGreeting && from > 0 && !m_words[from - 1].capitalised
        && townOnlyPrepositions.contains(key(m_words[from - 1])) && !first.possessive && !last.possessive
        && !first.initial && !l.family.contains(key(last)) && !followedByPersonVerb(j - 1)
        && !(!m_profile->capitalsMarkNames && lower(last).endsWith(u's'))) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // "My daughter goes to St Aldhelm's and loves it": a saint's name in the possessive that owns nothing after it
    // is the school, the church or the hospital named after the saint, and the possessive is its name's.
    const bool saintsInstitution = m_language == english && n == 2 && !afterTitle && saints.contains(key(first))
        && last.possessive && !l.places.contains(joined)
        && (ownsNothing(j - 1) || last.writtenEnd == m_text.size()
            || QStringView(u".,;:!?)").contains(m_text[last.writtenEnd]));
    if (saintsInstitution) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    // "the Santander app", "the Halifax website": a bank or a firm named after a town, by what it runs online; "the
    // Leeds office" is the town's.
    static const WordSet online = wordList(u"tagRunAt.online");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && from > 0
        && m_profile->determiners.contains(key(m_words[from - 1])) && j < m_words.size() && !m_words[j].capitalised
        && m_words[j].start - last.writtenEnd == 1 && online.contains(key(m_words[j]))) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && !afterPlaceCue
        && (productNamedAfterTown(from, j, afterPreposition) || settingChangedTo(from, j)
            || (!afterPreposition && !followsPlaceInList(from, out) && amongProductsNamedAfterTowns(from, j)))) {
        hypotheses.clear();
    }
    // "\"Cardiff\" is the codename for release 9", "we call it «Lyon»": a town's name in quotes of its own is a
    // codename, a product's or a project's; a town is written bare.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && !afterPlaceCue
        && quotedAlone(first.start, last.writtenEnd)) {
        hypotheses.clear();
    }
    // "Bei Lidl gibt es Gartenstühle", "En Primark hay rebajas", "At Tesco there are deals": a firm where something
    // is to be had is its shop; "In Dornstetten gibt es…" stays the town.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1 && !afterTitle
        && shopWithGoods(from)) {
        hypotheses.clear();
    }
    // "the Tesla needs charging", "die Miele läuft", "mi Ibiza no arranca": a car or a machine named after its
    // maker or a town, which runs, starts and is parked as people and towns are not.
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 1 && !afterTitle
        && runsAsAMachine(from)) {
        hypotheses.clear();
    }
    // "Ivy Cottage", "Mill Farm": a house's name, which the address it opens carries; "Anna Lodge" is someone.
    static const WordSet houses = wordList(u"tagRunAt.houses");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
        && houses.contains(key(last)) && !(l.given.contains(key(first)) && !l.givenWords.contains(key(first)))) {
        hypotheses.clear();
    }
    // "Jack Daniel's and Johnnie Walker", "Ben & Jerry's for the team": a full name in the possessive that owns
    // nothing after it names the drink or the shop.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
        && last.possessive && ownsNothing(j - 1)) {
        hypotheses.clear();
    }
    // "a Lancashire hotpot", "Beef Wellington", "Crêpe Suzette", "tarta de Santiago": a dish named after a town or
    // someone is the dish.
    // "Mr Kipling cakes", "Lord Nelson pie": after a title too, a name right before a food's word is the maker's
    // or the dish's.
    if (!hypotheses.isEmpty() && !afterGreeting && (afterTitle ? foodFollows(j) : namesADish(from, j))) {
        hypotheses.clear();
    }
    // "Felices Reyes", "Frohe Ostern", "Happy Diwali": what one wishes someone happy is a feast; "Happy birthday,
    // Anna" has its comma.
    static const WordSet wishes = wordList(u"tagRunAt.wishes");
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from >= 1
        && wishes.contains(key(m_words[from - 1])) && m_words[from].start - m_words[from - 1].writtenEnd == 1) {
        hypotheses.clear();
    }
    // "Salle Rhône réservée", "la sala Guadalquivir", "die Sitzung im Raum Elbe": meeting rooms are named after
    // rivers, towns and people; "Rose, Daisy and Heather are the three meeting rooms" says so after them.
    if (!hypotheses.isEmpty() && !afterTitle && (namesARoom(from) || saidToBeRooms(j))) {
        hypotheses.clear();
    }
    // "La salle Garonne est prise ; prenez Loire ou Seine", "Salas: Guadiana para Compras, Tajo para Marketing":
    // where a sentence names its rooms, a lone name taken or given for something beside them is another room.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && !afterTitle
        && !afterPreposition && roomNamedNearby(from)) {
        hypotheses.clear();
    }
    // "I've moved my 2pm to Bute, the screen's dead", "Rhein und Alb sind voll, im Schwarzwald hängt der Beamer
    // schief": where a line talks of a room's screen or projector, a lone river's, island's or town's name in it
    // is a meeting room; "the projector from Leeds" keeps the town a list knows after its preposition.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && !afterTitle && !afterPlaceCue
        && !(afterPreposition && (l.places.contains(key(first)) || l.worldPlaces.contains(key(first))))
        && roomKitNearby(from)) {
        hypotheses.clear();
    }
    // "Harriet Oyelaran, Office Manager", "Awa Diallo, Office Manager de la mairie": a role written with capitals
    // is no firm and no one, in the English that signatures everywhere write it in.
    if (!hypotheses.isEmpty() && n >= 2 && !afterTitle && jobRoles().contains(key(last))
        && !l.given.contains(key(first)) && !l.organizations.contains(joined)) {
        hypotheses.clear();
    }
    // "Imogen Clarke, Head of Insights", "candidatos para Jefe de Compras", "Leiterin der Buchhaltung": whoever
    // heads something is a role.
    if (!hypotheses.isEmpty() && n >= 3 && !afterTitle && headsSomething(from)) {
        hypotheses.clear();
    }
    // A form's label brings a person in, though the line reads like a heading ("Name: Berenike Stolzenfels").
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle && !afterGreeting
        && afterPersonLabel(from) == 0 && inHeading(from, j)) {
        hypotheses.clear();
    }
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && !afterPlaceCue
        && ((((isAcronym(first) && (sentToDepartment(from) || shippedBy(from))) || reachedOnline(from, j)
                 || firmsProduct(from, j))
                && !listed(l.places, from, j))
            || enteredInto(from, j))) {
        hypotheses.clear();
    }
    // "into PowerPoint", "Docker Compose", "Phase Two": a run only of products' and plans' words
    // names no one and nowhere.
    if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName
        && std::all_of(m_words.begin() + from, m_words.begin() + j,
            [this, &l](const Word& w) { return l.neverNames.contains(key(w)); })) {
        hypotheses.clear();
    }
    // "Mother Nature", "la clínica Fisioterapia Alameda", "Ritter Sport": a run only of the language's common
    // words, that no list knows as names, is no one's name however a rule read it. Places and firms are left
    // alone: towns and firms are named with common words ("to Bury", "à Tulle").
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle && !afterGreeting
        && commonWordsOnly(from, j) && !(first.start > 0 && m_text[first.start - 1] == u'@') && !labelsAPerson(from, j)
        && !afterHousehold(from) && !afterLifeEvent(from) && !readByWhatItDoes) {
        hypotheses.clear();
    }
    // "Pigs in Blankets", "cancel any time in Settings", "en Matemáticas": a lone plural or abstract common word
    // that no list knows as a place is the thing it says, whatever preposition stands before it; towns named with
    // words are the lists' ("in Wells"), and a singular word may be a town's ("à Tulle", "from Bury").
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && unknownWords
        && m_profile->capitalsMarkNames && !afterPlaceCue && !l.worldPlaces.contains(joined)
        && !l.placeWords.contains(joined) && (lower(first).endsWith(u's') || hasAbstractEnding(first))
        && commonWordsOnly(from, j)) {
        hypotheses.clear();
    }
    // "the hotfix is in Staging", "saved in Drafts", "it lives in Inbox": a lone English common word no list knows
    // as a town, where something is, is a stage, a folder or a screen; the towns named like words are the lists'
    // ("in Reading") or the dictionary's with a capital too ("in Bath"). Where one moves to keeps its town ("a
    // day trip to Cheddar"): the common word is more often a town there.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && unknownWords
        && m_language == english && !afterPlaceCue && afterPreposition && lower(m_words[from - 1]) == u"in"
        && !l.worldPlaces.contains(joined) && !l.placeWords.contains(joined) && !l.places.contains(joined)
        && commonWordsOnly(from, j) && (spellingsOf(first) & englishProperName) == 0) {
        hypotheses.clear();
    }
    // "moved from Dealbook to Salesnest", "pay in Payvana", "die Belege in Spendly": a name no list knows, run
    // together from English words or given a maker's ending, is a program's or a service's, in any language.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && unknownWords
        && !afterPlaceCue && !first.possessive && !l.worldPlaces.contains(joined) && !l.placeWords.contains(joined)
        && !l.places.contains(joined) && coinedFromWords(first)) {
        hypotheses.clear();
    }
    // "tarta de Santiago", "queso de Burgos", "jamón de Teruel", "crème de Cassis": a food's word and "de" before
    // a town name the dish or the product it comes as, not where anything is.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && from >= 2
        && !m_words[from - 1].capitalised && (lower(m_words[from - 1]) == u"de" || lower(m_words[from - 1]) == u"del")
        && !m_words[from - 2].capitalised && foods().contains(key(m_words[from - 2]))
        && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1) {
        hypotheses.clear();
    }
    // What the clause says of a place that no list knows is what it names: a field, a thing asked for, a part of
    // a works, a shop; and one leaves a place, not someone.
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName) {
        if (const NameTag other = placeTheClauseUndoes(from, j, afterPlaceCue); other == NameTag::other) {
            hypotheses.clear();
        } else if (other == NameTag::organizationName) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        }
    }
    if ((hypotheses.isEmpty() || (hypotheses.first().tag == NameTag::personalName && !l.commonGiven.contains(joined)))
        && !afterTitle && !afterGreeting && whereOneLeavesFrom(from, j)) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && n == 1 && !afterTitle
        && whereARideGoes(from)) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // A town stays a town after a place's preposition ("the invoices from Bury").
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName
            || (hypotheses.first().tag == NameTag::placeName && !afterPreposition))
        && !afterTitle && firmByItsRole(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.88 } };
    }
    // "a bistro in Clifton", "vive en Richmond", "parked near Kenton": nobody is in, at or near someone, so a town
    // the general gazetteer names like a less common given name is the town there, unless someone's possessive or
    // surname follows.
    static const WordSet whereIn = wordList(u"tagRunAt.whereIn");
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && n == 1
        && m_profile->capitalsMarkNames && !afterTitle && !sentenceStart && !first.possessive && from > 0
        && !m_words[from - 1].capitalised && whereIn.contains(key(m_words[from - 1]))
        && l.townsNamedLikePeople.contains(joined)
        && !(j < m_words.size() && m_words[j].capitalised && m_words[j].start - first.writtenEnd == 1)) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // "Quedamos en Triana", "abrimos otra tienda en Leire": one is in a place and not in someone, so a lone name
    // read as a less common given name or a surname, right after "en" or "in", is the place, where no surname
    // follows; one believes in, trusts in and thinks of someone ("confío en Marta", "pienso en Laura").
    static const WordSet trustIn = wordList(u"tagRunAt.trustIn");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1
        && m_profile->capitalsMarkNames && !afterTitle && !sentenceStart && !first.possessive && from > 0
        && !m_words[from - 1].capitalised && (lower(m_words[from - 1]) == u"in" || lower(m_words[from - 1]) == u"en")
        && !isAcronym(first) && !isStop(first) && !l.neverNames.contains(joined) && !departments().contains(joined)
        && !l.organizations.contains(joined) && !l.commonGiven.contains(joined) && !prepositionSaysNoPlace(from)
        && !(from >= 2 && trustIn.contains(key(m_words[from - 2])))
        && !(j < m_words.size() && m_words[j].capitalised && m_words[j].start - first.writtenEnd == 1)) {
        hypotheses = { { NameTag::placeName, 0.78 } };
    }
    if (!hypotheses.isEmpty()) {
        // "the Guinness at Mulligan's", "lunch at Okonjo's": a firm named in the possessive after "at", owning
        // nothing after it, is a pub or a shop whose name the possessive belongs to.
        const bool shopByPossessive = n == 1 && last.possessive && (afterFirmPreposition || afterPreposition)
            && hypotheses.first().tag == NameTag::organizationName && m_language == english;
        qsizetype end = saintsInstitution || shopByPossessive ? last.writtenEnd : last.end;
        if (hypotheses.first().tag == NameTag::placeName) {
            // "Frankfurt (Oder)", "Halle (Saale)": the river or region in brackets belongs to the name.
            static const QRegularExpression bracketed(QStringLiteral(R"(\G \(\p{Lu}[\p{L}.\- ]{1,30}\))"));
            const qsizetype after = last.writtenEnd;
            if (after + 2 < m_text.size() && m_text[after + 1] == u'(') {
                if (const auto m = matchAt(bracketed, after); m.hasMatch()) {
                    end = m.capturedEnd();
                }
            }
        }
        if (hypotheses.first().tag == NameTag::personalName && n == 1 && l.given.contains(key(first))) {
            // "Gareth "Gaz" Treharne": a nickname in quotes between the given name and the surname is part of
            // the name.
            static const QRegularExpression nicknamed(
                QStringLiteral(R"(\G ["“‘']\p{Lu}[\p{L}'’\-]{1,20}["”’'] \p{Lu}[\p{L}'’\-]{1,30})"));
            if (last.writtenEnd + 3 < m_text.size() && m_text[last.writtenEnd + 1] != u' ') {
                if (const auto m = matchAt(nicknamed, last.writtenEnd); m.hasMatch()) {
                    end = m.capturedEnd();
                }
            }
        }
        out.append({ first.start, end, hypotheses });
        // The bracket's words are the name's now, not a name of their own ("Halle (Saale)").
        while (j < m_words.size() && m_words[j].start < end) {
            ++j;
        }
    }
    return j;
}

} // namespace corvane::gazetteer
