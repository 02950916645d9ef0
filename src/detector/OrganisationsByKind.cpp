#include "detector/OrganisationsByKind.h"

#include "detector/Finding.h"
#include "detector/FoundSpans.h"
#include "detector/OrganisationCues.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// "die Spedition Blitzfracht", "Hausverwaltung Wohnwerk", "Traiteur Les Saveurs de Lina": a craft, a service or
/// an association says what it does before the name it goes by, made of common words, which stands on its own.
/// One named after its owner or its town ("Tischlerei Brandt", "Schützenverein Ebersbach") is named by both, as
/// are the shops, inns and nurseries whose sign carries their kind ("Bäckerei Sonnenkorn", "Hotel Seeblick",
/// "Kita Regenbogen"), which are left out of the kinds here.
void OrganisationsByKind::dropServiceKindsBeforeCoinedNames(QList<NameToken>& out) const
{
    if (m_language != german && m_language != french) {
        return;
    }
    static const WordSet germanKinds = wordList(u"organisations.germanServiceKinds");
    static const Endings germanKindEnds { u"verwaltung"_qs, u"büro"_qs };
    static const WordSet frenchKinds = wordList(u"organisations.frenchServiceKinds");
    static const WordSet frenchArticles = wordList(u"organisations.frenchArticles");
    static const Endings surnameEnds { u"mann"_qs, u"müller"_qs, u"meier"_qs, u"maier"_qs, u"mayer"_qs, u"meyer"_qs,
        u"brock"_qs, u"beck"_qs, u"schmidt"_qs, u"schmitt"_qs, u"weber"_qs, u"bauer"_qs, u"huber"_qs, u"hofer"_qs };
    const WordDictionary& d = WordDictionary::shipped();
    // "Wohnwerk", "Mainblick": a word or a river's name before a noun the dictionary holds makes a name of it.
    const auto endsInNoun = [&d](QStringView word) {
        for (qsizetype cut = 3; word.size() - cut >= 4; ++cut) {
            if ((d.spellings(word.sliced(cut)) & germanNoun) != 0) {
                return true;
            }
        }
        return false;
    };
    // "Schreibtischkollektiv", "Sonnenwiese": a noun, or one with its linking letters, before a word no dictionary
    // holds.
    const auto startsWithNoun = [&d](QStringView word) {
        for (qsizetype cut = word.size() - 4; cut >= 4; --cut) {
            const QStringView head = word.left(cut);
            if ((d.spellings(head) & germanNoun) != 0
                || (cut > 5 && (head.endsWith(u'n') || head.endsWith(u's'))
                    && (d.spellings(head.chopped(1)) & germanNoun) != 0)) {
                return true;
            }
        }
        return false;
    };
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            continue;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k + 1 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].end > t.end
            || m_words[k].possessive || !joinable(m_text, m_words[k].writtenEnd, m_words[k + 1].start)) {
            continue;
        }
        const Word& kind = m_words[k];
        const Word& name = m_words[k + 1];
        if (!kind.capitalised || !name.capitalised || name.initial || m_reading.isTitle(name)
            || m_reading.legalFormCloses(k + 1, m_reading.wordAt(t.end))) {
            continue;
        }
        bool coined = false;
        if (m_language == german) {
            // A short plain noun may be an owner's name too ("Tischlerei Kranz"), a compound seldom is; a
            // town's ending makes it the club's town.
            const QStringView word = m_reading.lower(name);
            const bool nameGoesOn = k + 2 < m_words.size() && m_words[k + 2].end <= t.end;
            coined = (germanKinds.contains(m_reading.key(kind)) || germanKindEnds.any(m_reading.lower(kind), 3))
                && !m_lexicon.family.contains(m_reading.key(name)) && !m_lexicon.given.contains(m_reading.key(name))
                && !m_lexicon.places.contains(m_reading.key(name)) && !m_reading.isHeadWord(name) && word.size() >= 4
                && !m_placeCues.looksLikeGermanPlace(name) && !surnameEnds.any(word, 2)
                && (WordForms::joinsTwoNouns(word) || endsInNoun(word) || startsWithNoun(word)
                    || ((word.size() >= 8 || nameGoesOn)
                        && (m_reading.dictionarySpellings(name) & (germanNoun | germanWord)) != 0));
        } else {
            coined = frenchKinds.contains(m_reading.key(kind)) && frenchArticles.contains(m_reading.key(name))
                && k + 2 < m_words.size() && m_words[k + 2].capitalised && m_words[k + 2].end <= t.end;
        }
        if (coined) {
            t.start = name.start;
        }
    }
}

/// "Hausverwaltung Weserblick Immobilien", "Druckerei Klingeltechnik Nord", "Cabinet Centre médical des Tilleuls",
/// "Kunde Fahrradkurier Flinke Speiche": a kind of firm, or the customer, meeting or paper a line is about
/// ("Preisliste Tannhof GmbH", "Elternbrief Grundschule Auental"), before a name that says its own kind, at its
/// head or at its end, describes the firm the name names on its own. A legal form closes the whole name
/// ("Möbelwerkstätten Irlbach GmbH"), which keeps its first word.
void OrganisationsByKind::dropKindsBeforeNamesOfTheirOwnKind(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const WordSet labels = wordList(u"organisations.germanClientLabels");
    static const Endings meetings { u"runde"_qs, u"sitzung"_qs, u"besprechung"_qs };
    // The compounds naming a letter, a list, a form or a call of the firm's, which no firm's name opens with.
    static const Endings papers { u"brief"_qs, u"liste"_qs, u"formular"_qs, u"rückruf"_qs, u"rundschreiben"_qs,
        u"protokoll"_qs, u"mitteilung"_qs, u"einladung"_qs, u"anfrage"_qs };
    static const WordSet pluralTrades = wordList(u"organisations.pluralTrades");
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            continue;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        qsizetype to = k;
        while (to < m_words.size() && m_words[to].end <= t.end) {
            ++to;
        }
        if (k >= m_words.size() || m_words[k].start != t.start || to - k < 3 || m_words[k].possessive
            || !joinable(m_text, m_words[k].writtenEnd, m_words[k + 1].start)) {
            continue;
        }
        const Word& kind = m_words[k];
        const Word& name = m_words[k + 1];
        const Word& last = m_words[to - 1];
        // A customer or a meeting is never a firm's first word, whatever form closes the firm.
        const bool aboutTheFirm = m_language == german
            && (labels.contains(m_reading.key(kind)) || meetings.any(m_reading.lower(kind), 4)
                || papers.any(m_reading.lower(kind), 3));
        const bool describes = m_reading.isHeadWord(kind) || m_profile->organizationCues.contains(m_reading.key(kind))
            || agencyKinds().contains(m_reading.key(kind)) || aboutTheFirm;
        // Partners, sons and brothers close the name of a firm its kind opens ("Garage Moulin Frères"), and French
        // and Spanish bodies run their kind on ("Centre Hospitalier", "Cave Coopérative").
        static const WordSet partners = wordList(u"organisations.partners");
        bool joined = false;
        for (qsizetype w = k + 1; w < to && !joined; ++w) {
            joined = m_wordForms.ampersandBetween(w - 1, w) || m_reading.lower(m_words[w]) == u"et"
                || m_reading.lower(m_words[w]) == u"y" || m_reading.lower(m_words[w]) == u"e"
                || m_reading.lower(m_words[w]) == u"und";
        }
        const bool ownKind = (m_language == german && m_reading.isHeadWord(name) && !TextReading::isAcronym(name)
                                 && (!organizationHeads().contains(m_reading.key(name)) || aboutTheFirm))
            || (m_reading.isSuffix(last) && !partners.contains(m_reading.key(last)))
            || pluralTrades.contains(m_reading.key(last));
        if (describes && ownKind && !joined && kind.capitalised && name.capitalised && !m_reading.isSuffix(kind)
            && !m_reading.isTitle(name) && (aboutTheFirm || !m_reading.legalFormCloses(k + 1, to))) {
            t.start = name.start;
        }
    }
}

/// "la Caja Rápida imprime", "trae Firma Digital", "en el Centro Cívico", "l'option Caisse Connectée": a kind of
/// firm or body with an adjective of what it does or whose it is, and no name, is a feature, a room or a town's
/// service, which French and Spanish give capitals; a firm's own name says more ("Transportes Veloz", "Banque
/// Populaire des Alpes") or is one the lists know.
void OrganisationsByKind::dropKindsNamedOnlyByAnAdjective(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    const quint8 wanted = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
    // The endings of adjectives only, not of the nouns and surnames that end like some ("Rivière", "Castel").
    // "Arrabal", "Canal": the nouns in "-al" end otherwise than the adjectives ("Digital", "General", "Social").
    static const Endings adjectives { u"ique"_qs, u"ico"_qs, u"ica"_qs, u"ivo"_qs, u"iva"_qs, u"ive"_qs, u"ital"_qs,
        u"ipal"_qs, u"eral"_qs, u"onal"_qs, u"ntral"_qs, u"cial"_qs, u"rial"_qs, u"ido"_qs, u"ida"_qs, u"ente"_qs,
        u"elle"_qs, u"ée"_qs };
    const Lexicon& l = m_lexicon;
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k + 2 > m_words.size() || m_words[k].start != t.start || m_words[k + 1].end != t.end) {
            return false;
        }
        const Word& kind = m_words[k];
        const Word& adjective = m_words[k + 1];
        // "frente al Teatro Principal", "au Théâtre Municipal": a theatre goes by its adjective alone, as no
        // feature or room of a program does.
        static const WordSet theatres = wordList(u"organisations.theatres");
        if (!kind.capitalised || !adjective.capitalised || TextReading::isAcronym(kind)
            || TextReading::isAcronym(adjective) || theatres.contains(m_reading.key(kind))
            || !(m_reading.isHeadWord(kind) || m_profile->organizationCues.contains(m_reading.key(kind)))
            || !joinable(m_text, kind.writtenEnd, adjective.start)) {
            return false;
        }
        const WordKey& second = m_reading.key(adjective);
        // "Municipale", "Générale": a feminine whose masculine the dictionary holds too.
        const QStringView word = m_reading.lower(adjective);
        const bool feminine = word.size() > 5 && endsIn(word, u"ale"_qs)
            && (WordDictionary::shipped().spellings(word.chopped(1)) & wanted) != 0;
        return (adjectives.any(word, 3) || feminine) && (m_reading.spellingsOf(adjective) & wanted) != 0
            && !l.places.contains(second) && !l.worldPlaces.contains(second) && !l.given.contains(second)
            && !l.family.contains(second) && !l.organizations.contains(m_reading.phrase(k, k + 2));
    });
}

/// "Menu at Sal's Smokehouse: …", "Carte du Bistrot Gaston : …", "Carta de Casa Paco: …": a menu or a card of
/// dishes is a restaurant's, bar's or café's, which the name after it is.
void OrganisationsByKind::addKitchensOfMenus(QList<NameToken>& out) const
{
    static const WordSet menus = wordList(u"organisations.menus");
    static const std::vector<quint64> cues = TextReading::hashesOf(menus);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    static const WordSet of = wordList(u"organisations.atOfFrom");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(2); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& first = m_words[k];
        const Word& by = m_words[k - 1];
        if (!first.capitalised || by.capitalised || !of.contains(m_reading.key(by))
            || !menus.contains(m_reading.key(m_words[k - 2])) || by.start - m_words[k - 2].writtenEnd != 1
            || first.start - by.writtenEnd != 1) {
            continue;
        }
        qsizetype to = k + 1;
        while (to < m_words.size() && to - k < 4
            && (m_reading.continues(to)
                || (m_words[to - 1].possessive && m_words[to].capitalised
                    && m_words[to].start - m_words[to - 1].writtenEnd == 1))) {
            ++to;
        }
        // The menu is a heading's: its colon follows the name.
        if (!m_personContexts.labelEndsAt(to) && to < m_words.size()) {
            continue;
        }
        if (m_reading.isStop(first) || m_reading.isTitle(first) || m_profile->determiners.contains(m_reading.key(first))
            || m_lexicon.places.contains(m_reading.key(first))) {
            continue;
        }
        const qsizetype start = first.start;
        const qsizetype end = m_words[to - 1].end;
        out.removeIf([&](const NameToken& o) { return o.start < end && start < o.end; });
        more.append({ start, end, { { NameTag::organizationName, 0.85 } } });
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Brass band notice — Hunslet Silver", "Dog grooming — Scruffs to Fluffs", "Charity shop rota — Second Chances on
/// Fore Street": a line that opens with the trade or the kind of club, bare or with the notice it heads, then a
/// dash, files what follows the dash under that kind: the firm's or the club's name, whatever it is named with. The
/// notes of a sales call head the client called, after a dash, a comma or a colon ("Sales call notes — Lantern
/// Yoga", "Sales notes, Brickyard Climbing").
/// What a firm sells or runs is headed by other words ("Café menu — Winter Specials"), and someone doing the
/// trade goes by a given name ("Dog walking — Sarah").
void OrganisationsByKind::addFirmsHeadedByTheirKind(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet notices = wordList(u"organisations.notices");
    static const WordSet joining = wordList(u"organisations.toOfAnd");
    static const WordSet salesNotes = wordList(u"organisations.salesNotes");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
        const bool dash = gap == u" — "_qs || gap == u" – "_qs;
        if (!m_words[k].capitalised || (!dash && gap != u", "_qs && gap != u": "_qs)) {
            continue;
        }
        qsizetype label = k - 1;
        while (label > 0 && k - label < 4 && !m_reading.opensTextLine(label)) {
            --label;
        }
        if (!m_reading.opensTextLine(label) || !m_words[label].capitalised) {
            continue;
        }
        bool lowerLabel = true;
        bool kindNamed = false;
        for (qsizetype w = label; w < k; ++w) {
            lowerLabel = lowerLabel && (w == label || !m_words[w].capitalised)
                && (w + 1 == k || m_words[w + 1].start == m_words[w].writtenEnd + 1);
            kindNamed = kindNamed || m_organisationCues.namesAKindOfFirm(m_words[w]);
        }
        const Word& closing = m_words[k - 1];
        // "Sales call notes — Lantern Yoga", "Sales notes, Brickyard Climbing": a sales call is made to a client.
        const bool salesCall = m_reading.lower(m_words[label]) == u"sales" && k - label >= 2
            && salesNotes.contains(m_reading.key(closing));
        if (!lowerLabel
            || !(salesCall
                || (dash && kindNamed
                    && (m_organisationCues.namesAKindOfFirm(closing) || notices.contains(m_reading.key(closing)))))) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 5) {
            if (m_reading.continues(e)) {
                ++e;
            } else if (e + 1 < m_words.size() && !m_words[e].capitalised && joining.contains(m_reading.key(m_words[e]))
                && m_words[e + 1].capitalised && m_words[e].start == m_words[e - 1].writtenEnd + 1
                && m_words[e + 1].start == m_words[e].writtenEnd + 1) {
                e += 2;
            } else {
                break;
            }
        }
        const Word& first = m_words[k];
        const Word& last = m_words[e - 1];
        const QStringView rest = QStringView(m_text).sliced(last.writtenEnd);
        const bool closes = rest.isEmpty() || rest.startsWith(u'\n') || rest.startsWith(u':')
            || rest.startsWith(u" on ") || rest.startsWith(u" at ") || rest.startsWith(u" in ");
        if (!closes || e - k > 4 || last.possessive || m_reading.isStop(first) || m_reading.isTitle(first)
            || TextReading::isAcronym(first) || l.given.contains(m_reading.key(first))
            || TextReading::departments().contains(m_reading.key(first))
            || TextReading::monthsAndDays().contains(m_reading.key(first)) || l.places.contains(m_reading.phrase(k, e))
            || l.worldPlaces.contains(m_reading.phrase(k, e)) || m_personContexts.looksLikePerson(k, e)) {
            continue;
        }
        const qsizetype begin = first.start;
        const qsizetype finish = last.end;
        out.removeIf([&](const NameToken& o) {
            return o.start >= begin && o.end <= finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::organizationName;
        });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "the logo concepts for Open Table Leeds", "new menu boards for Dumpling Drift", "the rebrand she did for Sunday
/// Ferments": what a studio designs or prints is made for a client, a firm or a club named bare after "for",
/// whatever words it is named with; an event or a season it is made for comes with its article ("posters for the
/// Summer Fair") or is a feast's or a day's name ("cards for Christmas"), and a person goes by a given name. After
/// "for the" the client stands before the work ("for the Hunslet Silver programme design"), where an event is
/// named by what it is ("for the Summer Fair posters").
void OrganisationsByKind::addClientsOfAStudio(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet made = wordList(u"organisations.brandWork");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    static const WordSet madeAfter = wordList(u"organisations.designWork");
    static const WordSet events = wordList(u"organisations.eventsOfClients");
    for (qsizetype k = m_reading.nextCapital(2); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& forWord = m_words[k - 1];
        if (!m_words[k].capitalised || m_words[k].sentenceStart || forWord.capitalised
            || m_reading.lower(forWord) != u"for" || m_words[k].start != forWord.writtenEnd + 1) {
            // "the invoice for the Hunslet Silver programme design": the client between the article and the work.
            if (m_words[k].capitalised && !forWord.capitalised && m_reading.lower(forWord) == u"the" && k >= 2
                && !m_words[k - 2].capitalised && m_reading.lower(m_words[k - 2]) == u"for") {
                qsizetype e = k + 1;
                while (e < m_words.size() && e - k < 4 && m_reading.continues(e)) {
                    ++e;
                }
                const Word& first = m_words[k];
                if (e < m_words.size() && e - k <= 3 && !m_words[e].capitalised
                    && (made.contains(m_reading.key(m_words[e])) || madeAfter.contains(m_reading.key(m_words[e])))
                    && m_words[e].start == m_words[e - 1].writtenEnd + 1 && !m_words[e - 1].possessive
                    && !m_reading.isStop(first) && !m_reading.isTitle(first) && !TextReading::isAcronym(first)
                    && !l.given.contains(m_reading.key(first))
                    && !TextReading::departments().contains(m_reading.key(first)) && !m_reading.namesATeam(k, e)
                    && !TextReading::monthsAndDays().contains(m_reading.key(first))
                    && !TextReading::holidays().contains(m_reading.key(first))
                    && std::none_of(m_words.begin() + k, m_words.begin() + e,
                        [&](const Word& w) { return events.contains(m_reading.key(w)); })
                    && !l.places.contains(m_reading.phrase(k, e)) && !l.worldPlaces.contains(m_reading.phrase(k, e))) {
                    more.append({ first.start, m_words[e - 1].end, { { NameTag::organizationName, 0.8 } } });
                    k = e - 1;
                }
            }
            continue;
        }
        bool madeBefore = false;
        for (qsizetype b = k - 2; b >= 0 && b >= k - 5 && !madeBefore; --b) {
            if (m_words[b].capitalised || m_reading.closesClause(m_words[b])) {
                break;
            }
            madeBefore = made.contains(m_reading.key(m_words[b]));
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 4 && m_reading.continues(e)) {
            ++e;
        }
        const Word& first = m_words[k];
        const Phrase joined = m_reading.phrase(k, e);
        if (!madeBefore || e - k > 3 || m_words[e - 1].possessive || m_reading.isStop(first) || m_reading.isTitle(first)
            || TextReading::isAcronym(first) || l.given.contains(m_reading.key(first))
            || PersonVerbs::pronouns().contains(m_reading.key(first))
            || TextReading::departments().contains(m_reading.key(first)) || m_reading.namesATeam(k, e)
            || TextReading::monthsAndDays().contains(m_reading.key(first))
            || TextReading::holidays().contains(m_reading.key(first)) || l.places.contains(joined)
            || l.worldPlaces.contains(joined)) {
            continue;
        }
        more.append({ first.start, m_words[e - 1].end, { { NameTag::organizationName, 0.8 } } });
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "The food truck is Big Mama Jollof", "Hotel is Havnekontoret.", "the florist Petal Pushers", "the physio chain
/// Realign": a name after the kind of firm it is, in lower case after an article or a possessive, or opening the
/// clause before "is" with the name closing it, is the firm's, where it does not read as someone's ("the plumber
/// Stanislav", "The plumber is Dave").
void OrganisationsByKind::addFirmsAfterTheirKind(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    const Lexicon& l = m_lexicon;
    const WordSet& kinds = OrganisationCues::tradeKinds();
    static const WordSet owners = wordList(u"organisations.determinersOfKinds");
    static const WordSet copulas = wordList(u"organisations.isWas");
    const auto lowerIn = [this](qsizetype k, const WordSet& set) {
        return k >= 0 && k < m_words.size() && !m_words[k].capitalised && set.contains(m_reading.key(m_words[k]));
    };
    // An article or a possessive at word `k`, with its capital where it opens the sentence.
    const auto owner = [this](qsizetype k) {
        return k >= 0 && (!m_words[k].capitalised || m_words[k].sentenceStart)
            && owners.contains(m_reading.key(m_words[k])) && !m_reading.closesClause(m_words[k]);
    };
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(2); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised || m_words[k].sentenceStart || m_words[k - 1].capitalised) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && m_reading.continues(e)) {
            ++e;
        }
        const Word& first = m_words[k];
        const qsizetype begin = first.start;
        const qsizetype finish = m_words[e - 1].end;
        const bool named = e - k <= 4 && !m_words[e - 1].possessive && !m_reading.isStop(first)
            && !m_reading.isTitle(first) && !TextReading::isAcronym(first)
            && !PersonVerbs::pronouns().contains(m_reading.key(first))
            && !TextReading::departments().contains(m_reading.key(first))
            && !l.neverNames.contains(m_reading.key(first)) && !l.given.contains(m_reading.key(first))
            && !l.family.contains(m_reading.key(m_words[e - 1])) && !l.places.contains(m_reading.phrase(k, e))
            && !m_personContexts.looksLikePerson(k, e) && std::none_of(out.begin(), out.end(), [&](const NameToken& o) {
                   return o.start < finish && begin < o.end;
               });
        if (!named) {
            k = e - 1;
            continue;
        }
        // "The band is", "The food truck is", "Hotel is": the kind opens the clause, after its article and a
        // word that says what it serves or none.
        const Word& kind = m_words[k - 2];
        const bool kindOpens = kind.capitalised ? kind.sentenceStart
                                                : owner(k - 3)
                || (k >= 4 && !m_words[k - 3].capitalised && !m_reading.closesClause(m_words[k - 3]) && owner(k - 4));
        const bool kindIsName = lowerIn(k - 1, copulas) && kinds.contains(m_reading.key(kind)) && kindOpens
            && (e == m_words.size() || m_reading.closesClause(m_words[e - 1]));
        const bool kindBeforeName = lowerIn(k - 1, kinds) && !m_reading.closesClause(m_words[k - 1])
            && (owner(k - 2) || (!kind.capitalised && !m_reading.closesClause(kind) && owner(k - 3)));
        if (kindIsName || kindBeforeName) {
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        }
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Gosling's did our rewire", "Slee's have the key": a name in the possessive that opens a clause before a verb
/// that "is" or "has" cannot go before is the shop or the firm called after its owner, possessive and all;
/// "Sarah's coming" and "Sarah's been" are Sarah.
void OrganisationsByKind::addShopsNamedInThePossessive(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet verbs = wordList(u"organisations.doAndHave");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        const Word& verb = m_words[k + 1];
        if (!w.capitalised || !w.possessive || !m_reading.startsClause(k) || verb.capitalised
            || !verbs.contains(m_reading.key(verb)) || verb.start - w.writtenEnd != 1 || m_text[w.writtenEnd] != u' '
            || m_reading.isStop(w) || m_reading.isTitle(w) || PersonVerbs::pronouns().contains(m_reading.key(w))
            || m_lexicon.places.contains(m_reading.key(w))) {
            continue;
        }
        const qsizetype start = w.start;
        const qsizetype end = w.writtenEnd;
        // Someone's name the run read the possessive as gives way to the shop's.
        out.removeIf([&](const NameToken& o) {
            return o.start == start && o.end <= end && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag == NameTag::personalName;
        });
        more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "St Anne's Primary School", "St Brigid's Traditional Music School", "St Aidan's C of E Academy", "the St
/// Colman's parish hall": a saint's name in the possessive opens the name of the school named after the saint,
/// up to the word of its kind with the capitalised words before it; in lower case that word says what the
/// saint's name is, and is no part of it. Towns go by the saint without the possessive ("St Ives").
void OrganisationsByKind::addInstitutionsNamedAfterSaints(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet saints = wordList(u"organisations.saints");
    // The words that close the name: what the institution is.
    static const WordSet kinds = wordList(u"organisations.schoolKinds");
    static const WordSet lowerKinds = wordList(u"organisations.schoolKindsInLowerCase");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& saint = m_words[k];
        const Word& name = m_words[k + 1];
        if (!saint.capitalised || !saints.contains(m_reading.key(saint)) || !name.capitalised || !name.possessive
            || name.start - saint.writtenEnd != 1 || m_text[name.writtenEnd] != u' ') {
            continue;
        }
        qsizetype end = 0;
        qsizetype n = k + 2;
        qsizetype lastKind = 0;
        while (n < m_words.size() && n - k <= 7 && m_words[n].start - m_words[n - 1].writtenEnd == 1
            && (m_words[n].capitalised || m_reading.lower(m_words[n]) == u"of")) {
            if (kinds.contains(m_reading.key(m_words[n])) && m_words[n].capitalised) {
                lastKind = n;
            }
            if (m_reading.closesClause(m_words[n])) {
                break;
            }
            ++n;
        }
        if (lastKind > 0) {
            end = m_words[lastKind].end;
        } else if (!m_words[k + 2].capitalised && lowerKinds.contains(m_reading.key(m_words[k + 2]))) {
            end = name.writtenEnd;
        }
        if (end == 0) {
            continue;
        }
        const qsizetype start = saint.start;
        out.removeIf([&](const NameToken& o) { return o.start < end && start < o.end; });
        more.append({ start, end, { { NameTag::organizationName, 0.85 } } });
        k = std::max(k + 1, lastKind);
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "before it goes near the Saltmarsh Forge account", "the Kestrel's Nest account is ours now": the account a
/// team looks after under a name of several capitalised words, with its article, is a client's, whatever words
/// the client is named with. Someone's account goes by their possessive ("Ana's account"), one's own tool's by
/// the owner ("my Slack account"), and a plan's or a product's words, a single one ("the Admin account") or a
/// tool's, say what kind of account it is.
void OrganisationsByKind::addClientsByTheirAccount(QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    static const WordSet accounts = wordList(u"organisations.accounts");
    QList<NameToken> more;
    for (qsizetype a = 3; a < m_words.size(); ++a) {
        const Word& account = m_words[a];
        if (account.capitalised || !accounts.contains(m_reading.key(account)) || !m_words[a - 1].capitalised
            || account.start != m_words[a - 1].writtenEnd + 1 || m_text[m_words[a - 1].writtenEnd] != u' ') {
            continue;
        }
        // The name's words run back to the article, a blank apart; a possessive inside names a venue or a
        // shop after its keeper ("Hawk's Rest").
        qsizetype k = a - 1;
        while (k > 0 && a - k < 4 && m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart
            && joinable(m_text, m_words[k - 1].writtenEnd, m_words[k].start)) {
            --k;
        }
        const Word& article = m_words[k - 1];
        if (a - k < 2 || article.capitalised || m_reading.lower(article) != u"the"
            || m_words[k].start != article.writtenEnd + 1 || m_words[a - 1].possessive
            || l.given.contains(m_reading.key(m_words[k])) || l.places.contains(m_reading.phrase(k, a))
            || l.worldPlaces.contains(m_reading.phrase(k, a))) {
            continue;
        }
        const bool named = std::all_of(m_words.begin() + k, m_words.begin() + a, [&](const Word& w) {
            return !w.sentenceStart && !m_reading.isStop(w) && !m_reading.isTitle(w) && !TextReading::isAcronym(w)
                && !PersonVerbs::pronouns().contains(m_reading.key(w))
                && !TextReading::monthsAndDays().contains(m_reading.key(w))
                && !TextReading::departments().contains(m_reading.key(w)) && !l.neverNames.contains(m_reading.key(w));
        });
        if (!named) {
            continue;
        }
        const qsizetype begin = m_words[k].start;
        const qsizetype finish = m_words[a - 1].end;
        out.removeIf([&](const NameToken& o) {
            return o.start >= begin && o.end <= finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::organizationName;
        });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "call the client Gravy", "calling the client \"Puffin\"", "Gravy the restaurant, gravy_mode the flag": a client
/// named with a common word, or a common word the kind of firm it is follows as its apposition, is the firm a
/// team serves; people are clients too, but go by names ("the client Anna", "Bob the builder").
void OrganisationsByKind::addClientsNamedWithCommonWords(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    addClientsByTheirAccount(out);
    const Lexicon& l = m_lexicon;
    static const WordSet clients = wordList(u"organisations.clients");
    static const WordSet owners = wordList(u"organisations.determinersOfClients");
    // Asked at every capital, of a text with thousands of tokens.
    const FoundSpans found(out);
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& first = m_words[k];
        if (!first.capitalised) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 3 && m_reading.continues(e)) {
            ++e;
        }
        const qsizetype begin = first.start;
        const qsizetype finish = m_words[e - 1].end;
        bool commonWords = true;
        for (qsizetype n = k; n < e; ++n) {
            const Word& w = m_words[n];
            commonWords = commonWords && (m_reading.spellingsOf(w) & englishWord) != 0
                && !l.given.contains(m_reading.key(w)) && !l.family.contains(m_reading.key(w)) && !m_reading.isStop(w)
                && !m_reading.isTitle(w) && !PersonVerbs::pronouns().contains(m_reading.key(w))
                && !TextReading::monthsAndDays().contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w));
        }
        if (!commonWords || m_words[e - 1].possessive || found.overlaps(begin, finish)) {
            k = e - 1;
            continue;
        }
        // The client's word and its article or owner before the name, a quote between them or none.
        bool named = false;
        if (k >= 2 && !m_words[k - 1].capitalised && !m_words[k - 1].possessive
            && clients.contains(m_reading.key(m_words[k - 1])) && !m_words[k - 2].capitalised
            && owners.contains(m_reading.key(m_words[k - 2]))) {
            const QStringView gap
                = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, first.start - m_words[k - 1].writtenEnd);
            named
                = gap == u" "_qs || gap == u" \""_qs || gap == u" \u201c"_qs || gap == u" '"_qs || gap == u" \u2018"_qs;
        }
        // The kind after the name, with its article, closing the clause.
        if (!named && e + 1 < m_words.size() && m_reading.lower(m_words[e]) == u"the" && !m_words[e].capitalised
            && QStringView(m_text).sliced(m_words[e - 1].writtenEnd, m_words[e].start - m_words[e - 1].writtenEnd)
                == u" "_qs) {
            const Word& kind = m_words[e + 1];
            named = !kind.capitalised && OrganisationCues::tradeKinds().contains(m_reading.key(kind))
                && m_reading.closesClause(kind) && m_text[kind.writtenEnd] == u',';
        }
        if (named) {
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        }
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Kindly Crumbs volunteers: the rota is up", "Minutes, Hillside Larder volunteers, 3 May": the volunteers,
/// trustees or members a name has without an article are a charity's, a club's or a firm's; an event's come with
/// their article ("the Fun Run volunteers"), and a common word alone says what kind they are ("Hospice
/// volunteers").
void OrganisationsByKind::addBodiesOfTheirVolunteers(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet people = wordList(u"organisations.volunteers");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 4 && m_reading.continues(e)) {
            ++e;
        }
        const Word& first = m_words[k];
        const Word& last = m_words[e - 1];
        if ((k > 0 && m_profile->determiners.contains(m_reading.key(m_words[k - 1]))) || e >= m_words.size()
            || m_words[e].capitalised || !people.contains(m_reading.key(m_words[e]))
            || m_words[e].start != last.writtenEnd + 1 || last.possessive || m_reading.isStop(first)
            || m_reading.isTitle(first) || l.given.contains(m_reading.key(first)) || m_reading.namesATeam(k, e)
            || TextReading::monthsAndDays().contains(m_reading.key(first))
            || TextReading::holidays().contains(m_reading.phrase(k, e)) || l.places.contains(m_reading.phrase(k, e))
            || l.worldPlaces.contains(m_reading.phrase(k, e))
            || (e - k == 1 && (m_reading.spellingsOf(first) & englishWord) && !m_reading.joinsTwoEnglishWords(first))) {
            k = e - 1;
            continue;
        }
        RuleFamily::readAsFirm(out, more, first.start, last.end);
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "East Lothian Council", "West Berkshire Council": a point of the compass before a body's name opens the name
/// of the county or town it is named after, and so its own, though alone it is a direction.
void OrganisationsByKind::joinCompassPointsToBodies(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet compass = wordList(u"reading.compassPoints");
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            continue;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k < 1 || k >= m_words.size() || m_words[k].start != t.start) {
            continue;
        }
        const Word& point = m_words[k - 1];
        if (point.capitalised && !point.possessive && compass.contains(m_reading.key(point))
            && joinable(m_text, point.writtenEnd, m_words[k].start) && m_words[k].start - point.writtenEnd == 1
            && std::none_of(out.begin(), out.end(),
                [&](const NameToken& o) { return o.start < point.end && point.start < o.end; })) {
            t.start = point.start;
        }
    }
}

/// "Region West", "Zone Nord", "Zone Centre", "le Pôle Logistique": an area of a firm or a plan named by a point of
/// the compass or by its department is no one, no place and no firm of its own, whether the run took the area's word
/// into the name or left it before it.
void OrganisationsByKind::dropAreasNamedByTheirPoint(QList<NameToken>& out) const
{
    static const WordSet areas = wordList(u"organisations.areas");
    static const WordSet points = wordList(u"reading.compassPoints");
    const WordSet& departments = TextReading::departments();
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::other) {
            return false;
        }
        const auto [start, end] = trimmedRange(m_text, t);
        qsizetype k = m_reading.wordAt(start);
        if (k >= m_words.size() || m_words[k].start != start) {
            return false;
        }
        // The area's word opens the name, or stands right before it with a blank between.
        if (areas.contains(m_reading.key(m_words[k]))) {
            ++k;
        } else if (k == 0 || m_words[k - 1].writtenEnd + 1 != start || m_text[start - 1] != u' '
            || !areas.contains(m_reading.key(m_words[k - 1]))) {
            return false;
        }
        bool any = false;
        for (; k < m_words.size() && m_words[k].end <= end; ++k) {
            const WordKey& key = m_reading.key(m_words[k]);
            if (!points.contains(key) && !departments.contains(key)) {
                return false;
            }
            any = true;
        }
        return any;
    });
}

/// "Charity update: Second Helpings collected 1.2 tonnes", "Start-up chat: Nimbus is pitching": a line's label that
/// opens with a kind of firm or club says what the name right after its colon is; a title or a given name there
/// is someone's ("School office: Kai in Year 5…", "Clinic note: Mr Kilbride").
void OrganisationsByKind::addFirmsAfterKindLabels(QList<NameToken>& out) const
{
    if (!m_personContexts.hasColon()) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& first = m_words[k];
        if (!first.capitalised || !m_personContexts.labelEndsAt(k)) {
            continue;
        }
        // The label: one or two words opening the line, the first the kind.
        qsizetype label = k - 1;
        while (label > 0 && k - label < 2 && !m_reading.opensTextLine(label)) {
            --label;
        }
        // "Firma: Encarna Soler, presidenta": the "Firma" a Spanish letter closes with is its signature.
        if (!m_reading.opensTextLine(label) || !m_profile->organizationCues.contains(m_reading.key(m_words[label]))
            || (m_language == spanish && label + 1 == k && m_reading.lower(m_words[label]) == u"firma")) {
            continue;
        }
        qsizetype to = k + 1;
        while (to < m_words.size() && m_reading.continues(to) && to - k < 4) {
            ++to;
        }
        if (m_reading.isStop(first) || m_reading.isTitle(first) || TextReading::isAcronym(first)
            || l.given.contains(m_reading.key(first)) || l.places.contains(m_reading.key(first))
            || TextReading::departments().contains(m_reading.key(first))
            || m_profile->determiners.contains(m_reading.key(first)) || m_words[to - 1].possessive
            || (to < m_words.size() && m_words[to].capitalised)
            || (to == k + 1 && m_wordForms.namesAGermanMeeting(first))) {
            continue;
        }
        const qsizetype start = first.start;
        const qsizetype end = m_words[to - 1].end;
        const auto covering
            = std::find_if(out.begin(), out.end(), [&](const NameToken& o) { return o.start < end && start < o.end; });
        if (covering == out.end()) {
            more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
        } else if (covering->start == start && covering->end == end && !covering->hypotheses.isEmpty()
            && covering->hypotheses.first().tag == NameTag::personalName) {
            covering->hypotheses = { { NameTag::organizationName, 0.8 } };
        }
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "der Elternverein zahlt", "finanziert vom Förderverein": German names the one club a text deals with by its
/// kind alone, joined to whom it gathers, and the article says it is that one; a club counted ("ein Sportverein"),
/// described by its town ("der Sportverein aus Eckelsbach") or named by whom it is for ("der Förderverein der
/// Lindenschule") is any of its kind, or part of a longer name. A chamber is a room as often as a body
/// ("Kühlkammer"), an association a dressing ("Druckverband"), so neither is read so.
void OrganisationsByKind::addGermanClubsNamedByTheirKind(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const Endings clubs { u"verein"_qs, u"vereins"_qs };
    static const WordSet definite = wordList(u"organisations.germanDefiniteArticles");
    static const WordSet describedBy = wordList(u"organisations.germanWordsDescribing");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        if (!w.capitalised || w.possessive || !definite.contains(m_reading.key(m_words[k - 1]))
            || !joinable(m_text, m_words[k - 1].writtenEnd, w.start)
            || (k + 1 < m_words.size() && m_words[k + 1].capitalised
                && joinable(m_text, w.writtenEnd, m_words[k + 1].start))
            || (k + 2 < m_words.size() && describedBy.contains(m_reading.key(m_words[k + 1]))
                && m_words[k + 2].capitalised)) {
            continue;
        }
        const qsizetype club = clubs.longest(m_reading.lower(w), 3);
        if (club > 0 && m_reading.lower(w).size() >= club + 4) {
            more.append({ w.start, w.end, { { NameTag::organizationName, 0.8 } } });
        }
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "in der Scharnhorstschule", "die Goetheschule", "am Schiller-Gymnasium": a German school joined to someone's or
/// a place's name is that one school, where one joined to what it teaches or whom it takes is any of its kind
/// ("Musikschule", "Volkshochschule"), and its head is a word the lists hold.
void OrganisationsByKind::addGermanSchoolsNamedAfterSomeone(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const Endings schools { u"schule"_qs, u"gymnasium"_qs };
    const WordDictionary& d = WordDictionary::shipped();
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        if (!w.capitalised || w.possessive) {
            continue;
        }
        const QStringView word = m_reading.lower(w);
        const qsizetype school = schools.longest(word, 3);
        if (school == 0 || word.size() - school < 4 || m_reading.dictionarySpellings(w) != 0) {
            continue;
        }
        QStringView head = word.chopped(school);
        if (head.endsWith(u'-')) {
            head.chop(1);
        }
        const qsizetype hyphen = head.lastIndexOf(u'-');
        const QStringView last = hyphen < 0 ? head : head.sliced(hyphen + 1);
        const WordKey headKey = wordKey(last);
        const bool named = l.family.contains(headKey) || l.given.contains(headKey) || l.places.contains(headKey)
            || (d.spellings(last) == 0 && !WordForms::germanNounForm(last)
                && (d.spellings(QString(last.toString() + u'n')) & germanWord) == 0);
        if (named && last.size() >= 4) {
            more.append({ w.start, w.end, { { NameTag::organizationName, 0.8 } } });
        }
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "die Band Die Dachlatten", "el concierto de Los Martes Rotos", "Grupo de música Los Tranvías": a band takes
/// an article into its name, which the word for a band or its concert says is a name and no sentence's article.
void OrganisationsByKind::addBandsNamedWithTheirArticle(QList<NameToken>& out) const
{
    if (m_language == english) {
        addSupportActs(out);
        return;
    }
    static const WordSet bands = wordList(u"organisations.bands");
    static const std::vector<quint64> cues = TextReading::hashesOf(bands);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    static const WordSet of = wordList(u"organisations.ofBands");
    static const WordSet nameArticles = wordList(u"organisations.articlesOfBandNames");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
        if (!bands.contains(m_reading.key(m_words[k]))) {
            continue;
        }
        qsizetype from = k + 1;
        while (from < m_words.size() && from - k <= 2 && !m_words[from].capitalised
            && of.contains(m_reading.key(m_words[from]))) {
            ++from;
        }
        if (from + 1 >= m_words.size() || !m_words[from].capitalised
            || !nameArticles.contains(m_reading.key(m_words[from])) || !m_words[from + 1].capitalised
            || m_words[from].sentenceStart || !joinable(m_text, m_words[from - 1].writtenEnd, m_words[from].start)) {
            continue;
        }
        qsizetype end = from + 1;
        while (end < m_words.size() && end - from < 4 && m_words[end].capitalised
            && joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
            ++end;
        }
        const Phrase rest = m_reading.phrase(from + 1, end);
        if (l.places.contains(rest) || l.worldPlaces.contains(rest)
            || l.given.contains(m_reading.key(m_words[from + 1]))) {
            continue;
        }
        more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Ayuntamiento de Getafe, Servicio de Urbanismo: …", "Gemeinde Wendelstein, Ordnungsamt: …", "Concello de
/// Lugo: …": a notice that opens its line with the town's council and then its department, or a colon, is
/// written by the council, which is a body; "Die Gemeinde Sonthofen baut …" speaks of the town.
void OrganisationsByKind::addCouncilsThatWrite(QList<NameToken>& out) const
{
    if (m_language == english) {
        return;
    }
    static const WordSet councils = wordList(u"organisations.councils");
    static const WordSet of = wordList(u"organisations.ofCouncils");
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
            continue;
        }
        const qsizetype town = m_reading.wordAt(t.start);
        if (town >= m_words.size() || m_words[town].start != t.start || town < 1) {
            continue;
        }
        qsizetype kind = town - 1;
        if (kind >= 1 && !m_words[kind].capitalised && of.contains(m_reading.key(m_words[kind]))) {
            --kind;
        }
        if (!m_words[kind].capitalised || !councils.contains(m_reading.key(m_words[kind]))
            || !joinable(m_text, m_words[kind].writtenEnd, m_words[kind + 1].start)) {
            continue;
        }
        // "la subvention de la Ville de Nantes", "carta al Ayuntamiento de Zaragoza": French and Spanish give
        // the council its capital inside a sentence where they mean the body; "la Mairie de Vannes" is as often
        // the building one meets at, whose town is the place.
        const bool namedAsBody = (m_language == french || m_language == spanish) && !m_words[kind].sentenceStart
            && !m_reading.opensTextLine(kind) && m_reading.lower(m_words[kind]) != u"mairie";
        const QStringView after = QStringView(m_text).sliced(t.end);
        const bool department = after.size() > 2 && after[0] == u',' && after[1] == u' ' && after[2].isUpper();
        if (!namedAsBody && (!m_reading.opensTextLine(kind) || (!department && !after.startsWith(u':')))) {
            continue;
        }
        t.start = m_words[kind].start;
        t.hypotheses = { { NameTag::organizationName, 0.8 } };
    }
}

/// "para Día de Muertos", "la Fête des Récoltes", "am Tag der Arbeit": a day, a fair or a feast named by what it
/// keeps is a date of the calendar, never a firm, whatever the capitals of its words.
void OrganisationsByKind::dropFeastsReadAsFirms(QList<NameToken>& out) const
{
    if (m_language == english) {
        return;
    }
    static const WordSet days = wordList(u"organisations.feasts");
    static const WordSet of = wordList(u"organisations.ofFeasts");
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::organizationName
            && k + 2 < m_words.size() && m_words[k].start == t.start && m_words[k + 1].end < t.end
            && days.contains(m_reading.key(m_words[k])) && !m_words[k + 1].capitalised
            && of.contains(m_reading.key(m_words[k + 1]));
    });
}

/// "devant l'Église Sainte-Croix", "en la Iglesia de San Cipriano", "al lado del Casino de Toro", "la démo à la
/// Cave du Tourbillon", "junto al Mercat Central": a church, a casino, a market hall or a wine cellar goes by its
/// kind with its capital and the name after it, which a town, a saint or a word may give; the whole is the body
/// that keeps it, however the town or the saint inside it was read. A market or a cellar counted or left in lower
/// case is any of its kind, and a town the lists know whole ("Mercado Libre" no more than "San Sebastián") stays.
void OrganisationsByKind::addVenuesNamedByTheirKind(QList<NameToken>& out) const
{
    if (m_language != spanish && m_language != french) {
        return;
    }
    // A cathedral, a basilica or a shrine is a landmark named after its town ("Catedral de Zamora"), which stays
    // the place it is in.
    static const WordSet kinds = wordList(u"organisations.venueKinds");
    static const WordSet adjectives = wordList(u"organisations.centralPrincipal");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& kind = m_words[k];
        if (!kind.capitalised || kind.sentenceStart || !kinds.contains(m_reading.key(kind))
            || m_reading.opensTextLine(k)) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(k);
        if (end - k < 2 || end - k > 6) {
            continue;
        }
        const Word& next = m_words[k + 1];
        // The name follows the kind straight ("Sainte-Croix", "Central") or after "de" ("du Tourbillon").
        static const WordSet saints = wordList(u"organisations.saintsOfVenues");
        const QStringView first = m_reading.lower(next);
        const bool named = !next.capitalised || adjectives.contains(m_reading.key(next))
            || saints.contains(m_reading.key(next)) || first.startsWith(u"saint-") || first.startsWith(u"sainte-")
            || (!m_reading.isKnownWord(next) && (m_reading.spellingsOf(next) & (frenchWord | spanishWord)) == 0);
        const WordKey& joined = m_reading.phrase(k, end);
        if (!named || l.places.contains(joined) || l.worldPlaces.contains(joined) || l.organizations.contains(joined)
            || m_words[end - 1].possessive) {
            continue;
        }
        const qsizetype start = kind.start;
        const qsizetype finish = m_words[end - 1].end;
        out.removeIf([&](const NameToken& o) {
            return o.start >= start && o.end <= finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::organizationName;
        });
        more.append({ start, finish, { { NameTag::organizationName, 0.8 } } });
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "El concierto en La Casa Azul es el sábado", "la presentación en Sala Faro", "le concert au Chat Noir": where a
/// concert, a show or a premiere is held is a venue, which a club, a bar or a theatre names; a town is where it is,
/// and the lists know it, and so is a square or a park ("en Plaza Mayor").
void OrganisationsByKind::addVenuesOfEvents(QList<NameToken>& out) const
{
    if (m_language != spanish && m_language != french) {
        return;
    }
    static const WordSet events = wordList(u"organisations.performances");
    static const WordSet at = wordList(u"organisations.enAuA");
    static const WordSet articles = wordList(u"organisations.romanceArticles");
    static const WordSet squares = wordList(u"organisations.squaresAndStreets");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = 1; k + 1 < m_words.size(); ++k) {
        if (!events.contains(m_reading.key(m_words[k - 1])) || !at.contains(m_reading.key(m_words[k]))
            || m_words[k].capitalised) {
            continue;
        }
        qsizetype from = k + 1;
        const bool article = !m_words[from].capitalised && articles.contains(m_reading.key(m_words[from]));
        if (article) {
            ++from;
        }
        if (from >= m_words.size() || !m_words[from].capitalised || m_reading.isTitle(m_words[from])
            || squares.contains(m_reading.key(m_words[from])) || l.given.contains(m_reading.key(m_words[from]))) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(from);
        const WordKey& joined = end - from == 1 ? m_reading.key(m_words[from]) : m_reading.phrase(from, end);
        // A venue of one word needs its article ("en el Sótano"), as a town has none; one that opens with its own
        // ("La Casa del Loco") or runs to two words is named so.
        const bool named = article || end - from >= 2;
        if (!named || end - from > 5 || l.places.contains(joined) || l.worldPlaces.contains(joined)
            || l.places.contains(m_reading.key(m_words[from])) || m_personContexts.looksLikePerson(from, end)) {
            continue;
        }
        m_reading.replaceGuessedReading(out, m_words[from].start, m_words[end - 1].end);
        more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "the class visits Carrick Castle", "our trip to the Quarry Museum", "Year 4 will visit Ardmore House and Gardens
/// on Tuesday": what a class or a group visits or makes a trip to, named by a museum's, a castle's, a garden's or a
/// zoo's kind at its end, is the attraction that takes them in, however common the words before the kind; a town
/// visited has no such kind, and a park is as often a town's open ground as a body's.
void OrganisationsByKind::addAttractionsGroupsVisit(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet visiting = wordList(u"organisations.visiting");
    static const WordSet journeys = wordList(u"organisations.outings");
    static const WordSet kinds = wordList(u"organisations.attractions");
    const qsizetype size = m_words.size();
    QList<NameToken> more;
    for (qsizetype k = 1; k < size; ++k) {
        const Word& before = m_words[k - 1];
        const bool visited = !before.capitalised && visiting.contains(m_reading.key(before));
        const bool tripTo = k >= 2 && !before.capitalised && m_reading.lower(before) == u"to"
            && !m_words[k - 2].capitalised && journeys.contains(m_reading.key(m_words[k - 2]));
        if (!visited && !tripTo) {
            continue;
        }
        qsizetype from = k;
        if (!m_words[from].capitalised && m_reading.lower(m_words[from]) == u"the" && from + 1 < size) {
            ++from;
        }
        if (!m_words[from].capitalised || m_words[from].start != m_words[from - 1].writtenEnd + 1) {
            continue;
        }
        qsizetype end = from + 1;
        while (end < size && end - from < 5 && m_reading.continues(end)) {
            ++end;
        }
        // "House and Gardens" is one estate's.
        if (end + 1 < size && !m_words[end].capitalised && m_reading.lower(m_words[end]) == u"and"
            && m_words[end + 1].capitalised && kinds.contains(m_reading.key(m_words[end + 1]))
            && m_words[end].start == m_words[end - 1].writtenEnd + 1
            && m_words[end + 1].start == m_words[end].writtenEnd + 1) {
            end += 2;
        }
        const Word& kind = m_words[end - 1];
        if (end - from < 2 || !kind.capitalised || kind.possessive || !kinds.contains(m_reading.key(kind))) {
            continue;
        }
        const qsizetype start = m_words[from].start;
        const qsizetype finish = kind.end;
        out.removeIf([&](const NameToken& o) { return o.start >= start && o.end <= finish; });
        more.append({ start, finish, { { NameTag::organizationName, 0.8 } } });
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "dejar en el Kiosko Don Lucho", "compramos en la Tienda Doña Rosa": a shop or a stall goes by its kind and the
/// keeper it is known by, with the courtesy Spanish gives them; the kind's capital says it is the shop's name,
/// where a street, a title or a relative before the keeper is theirs ("Calle Don Pedro", "el Tío Don Julio").
void OrganisationsByKind::addShopsNamedAfterTheirKeeper(QList<NameToken>& out) const
{
    if (m_language != spanish) {
        return;
    }
    static const WordSet courtesies = wordList(u"organisations.donDona");
    static const WordSet notShops = wordList(u"organisations.streetsNotShops");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& kind = m_words[k];
        const Word& courtesy = m_words[k + 1];
        const Word& keeper = m_words[k + 2];
        if (!kind.capitalised || kind.sentenceStart || m_words[k - 1].capitalised || !courtesy.capitalised
            || !courtesies.contains(m_reading.key(courtesy)) || !keeper.capitalised || keeper.possessive
            || notShops.contains(m_reading.key(kind)) || m_reading.isTitle(kind) || TextReading::isAcronym(kind)
            || m_lexicon.given.contains(m_reading.key(kind)) || m_lexicon.family.contains(m_reading.key(kind))
            || m_lexicon.places.contains(m_reading.key(kind)) || courtesy.start != kind.writtenEnd + 1
            || keeper.start != courtesy.writtenEnd + 1) {
            continue;
        }
        const qsizetype start = kind.start;
        const qsizetype end = keeper.end;
        // The keeper read as someone on their own is the shop's.
        out.removeIf([&](const NameToken& o) {
            return o.start >= start && o.end <= end && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag == NameTag::personalName;
        });
        more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "le collège Jean-Rostand", "l'école Paul-Bert", "el instituto Ramón y Cajal": French and Spanish write a
/// school's kind in lower case before the name it takes from someone or a saint, and the kind is the school's
/// name's too. The end of the name that opens at word `i`, or `i`; a town after "de" is where the school stands.
qsizetype OrganisationsByKind::schoolNamedAfterSomeone(qsizetype i) const
{
    static const WordSet schools = wordList(u"organisations.romanceSchools");
    // "al colegio CEIP Rosalía de Castro": a school's letters of its own kind open its name.
    if (i < 1 || (m_language != french && m_language != spanish) || m_words[i - 1].capitalised
        || !schools.contains(m_reading.key(m_words[i - 1])) || m_words[i].start - m_words[i - 1].writtenEnd != 1
        || m_reading.isStop(m_words[i]) || (TextReading::isAcronym(m_words[i]) && m_reading.isHeadWord(m_words[i]))
        || m_lexicon.places.contains(m_reading.key(m_words[i]))
        || m_lexicon.worldPlaces.contains(m_reading.key(m_words[i]))) {
        return i;
    }
    qsizetype end = m_organisationCues.venueNameEnd(i);
    // "le lycée Montaigne de Bordeaux": the town the school stands in is no part of its name.
    if (end - i >= 3
        && (m_lexicon.places.contains(m_reading.key(m_words[end - 1]))
            || m_lexicon.worldPlaces.contains(m_reading.key(m_words[end - 1])))
        && !m_words[end - 2].capitalised) {
        end -= 2;
    }
    return end;
}

/// Whether the kind of a firm, a club or a group stands right before word `from` ("the company Hooli", "die
/// Firma Hettlage", "la ONG Manos Unidas"): in lower case where capitals mark names, as an acronym in any case.
bool OrganisationsByKind::kindBefore(qsizetype from) const
{
    if (from < 1) {
        return false;
    }
    const Word& kind = m_words[from - 1];
    if ((!kind.capitalised || !m_profile->capitalsMarkNames || TextReading::isAcronym(kind))
        && m_profile->organizationCues.contains(m_reading.key(kind))) {
        return true;
    }
    // "la asociación vecinal Barrio Vivo", "l'association sportive Les Cigales": French and Spanish put the
    // kind's adjective after it.
    if (from < 2) {
        return false;
    }
    const Word& described = m_words[from - 2];
    // "Clínica veterinaria Cuatro Patas", "Asociación vecinal Barrio Vivo": at a sentence's start too.
    if ((m_language == french || m_language == spanish) && !kind.capitalised && m_wordForms.looksLikeAdjective(kind)
        && (!described.capitalised || described.sentenceStart)
        && m_profile->organizationCues.contains(m_reading.key(described)) && kind.start - described.writtenEnd == 1) {
        return true;
    }
    // "la agencia de transportes Vuela Vuela", "Cabinet de kinésithérapie Le Bon Geste": they say what the firm
    // does after its kind, with "de" and a word, before its name.
    if (from < 3 || (m_language != french && m_language != spanish)) {
        return false;
    }
    static const WordSet of = wordList(u"organisations.deD");
    // "la sala de reuniones Alhambra": a room named so is no firm, where "la sala Galileo" may be a venue.
    static const WordSet rooms = wordList(u"organisations.salaSalle");
    const Word& opening = m_words[from - 3];
    return !kind.capitalised && !described.capitalised && of.contains(m_reading.key(described))
        && (!opening.capitalised || opening.sentenceStart) && !rooms.contains(m_reading.key(opening))
        && (m_profile->organizationCues.contains(m_reading.key(opening))
            || organizationHeads().contains(m_reading.key(opening)))
        && joinable(m_text, opening.writtenEnd, described.start) && joinable(m_text, described.writtenEnd, kind.start);
}

/// "Tolle Beratung im Laden", "Schnelle Lieferung, faire Preise": German gives an adjective its capital at a
/// sentence's start, so a word the dictionary holds only in lower case, inflected, before a word that closes firms'
/// names describes the service; "Müller Beratung" is a firm.
bool OrganisationsByKind::kindDescribed(qsizetype from, qsizetype to) const
{
    if (m_language != german || to - from != 2) {
        return false;
    }
    const Word& w = m_words[from];
    static const Endings inflected { u"e"_qs, u"er"_qs, u"es"_qs, u"en"_qs, u"em"_qs };
    const quint8 spellings = m_reading.dictionarySpellings(w);
    return !m_reading.isKnownWord(w) && (spellings & germanWord) && !(spellings & germanNoun)
        && inflected.any(m_reading.lower(w));
}

/// "Our wholesaler, Dunmore Seafoods, …", "our choir, the Ashby Harmonics", "unser Chor, der Liederkranz
/// Oberweier": the kind of firm or club one has, then its name after a comma, an article between them or not.
/// A given name there is a person's ("our caterer, Janet"), and a run of common words a description.
bool OrganisationsByKind::namedAfterItsKind(qsizetype from, qsizetype to) const
{
    static const WordSet possessives = wordList(u"organisations.possessivesOfKinds");
    const Lexicon& l = m_lexicon;
    // Asked of every run of capitals, nearly none of which follows a comma or an article after one.
    if (from < 2 || to - from > 4 || m_words[from].sentenceStart) {
        return false;
    }
    qsizetype k = from - 1;
    if (!m_reading.commaBefore(from)) {
        if (!m_reading.commaBefore(k) || m_words[k].capitalised
            || !TextReading::articles().contains(m_reading.key(m_words[k]))) {
            return false;
        }
        --k;
    }
    if (k < 1) {
        return false;
    }
    const Word& kind = m_words[k];
    const Word& owner = m_words[k - 1];
    if ((kind.capitalised && m_profile->capitalsMarkNames) || !m_profile->organizationCues.contains(m_reading.key(kind))
        || !possessives.contains(m_reading.key(owner))) {
        return false;
    }
    const WordKey& first = m_reading.key(m_words[from]);
    return ((!(l.given.contains(first) && !l.givenWords.contains(first)) && !m_personContexts.looksLikePerson(from, to))
               || m_personContexts.pluralOfCommonWordClosing(from, to))
        && !m_reading.commonWordsOnly(from, to) && !l.places.contains(m_reading.phrase(from, to));
}

/// Whether the capitalised word `k` stands a blank after an article or a preposition of its own sentence.
bool OrganisationsByKind::kindInsideAClause(qsizetype k) const
{
    if (k == 0 || m_words[k].sentenceStart) {
        return false;
    }
    const Word& before = m_words[k - 1];
    const WordKey& b = m_reading.key(before);
    return !before.capitalised && m_words[k].start - before.writtenEnd == 1 && m_text[before.writtenEnd] == u' '
        && (m_profile->determiners.contains(b) || m_profile->placePrepositions.contains(b)
            || m_profile->personCues.contains(b) || m_profile->connectors.contains(b));
}

/// Whether word `k` follows the preposition that opens its sentence and is followed by what says goods are to be
/// had there: "Bei Lidl gibt es…", "En Primark hay…", "Chez Picard, il y a…", "At Tesco there are…".
bool OrganisationsByKind::shopWithGoods(qsizetype k) const
{
    static const WordSet openers = wordList(u"organisations.prepositionsOfShops");
    if (k < 1 || !m_words[k - 1].sentenceStart || !openers.contains(m_reading.key(m_words[k - 1]))
        || k + 2 >= m_words.size()) {
        return false;
    }
    const auto lowerAt = [this](qsizetype at, QStringView word) {
        return at < m_words.size() && !m_words[at].capitalised && m_reading.lower(m_words[at]) == word;
    };
    const qsizetype at = k + 1;
    if ((lowerAt(at, u"gibt") && lowerAt(at + 1, u"es")) || lowerAt(at, u"hay")
        || (lowerAt(at, u"il") && lowerAt(at + 1, u"y"))
        || (lowerAt(at, u"there") && (lowerAt(at + 1, u"are") || lowerAt(at + 1, u"is")))) {
        return true;
    }
    // "Chez Picard, les glaces sont en promotion", "At Tesco, coffee is on offer": what is on offer there.
    static const WordSet offers = wordList(u"organisations.offers");
    for (qsizetype w = at; w < m_words.size() && w <= at + 8; ++w) {
        if (m_words[w].capitalised && w > at) {
            return false;
        }
        if (offers.contains(m_reading.key(m_words[w]))) {
            return true;
        }
        if (m_reading.closesClause(m_words[w]) && w > at) {
            return false;
        }
    }
    return false;
}

/// Whether the run `from` to `to`, inside a French or Spanish sentence, is a common noun of the language with its
/// capital and then a name: a given name, a surname, a town or a word no dictionary holds ("Maison Brisseau",
/// "Embalajes Levante"). The nouns that open the names of streets, landforms, feasts and relatives ("Calle Alcalá",
/// "Río Tajo", "Tía Carmen") name those instead, and two common words a heading or a feature ("Puertas Abiertas",
/// "Firma Digital").
bool OrganisationsByKind::tradeBeforeName(qsizetype from, qsizetype to) const
{
    if ((m_language != french && m_language != spanish) || m_words[from].sentenceStart || m_reading.opensLine(from)
        || m_words[to - 1].possessive) {
        return false;
    }
    const Word& trade = m_words[from];
    const Lexicon& l = m_lexicon;
    static const WordSet others = wordList(u"organisations.tradesBeforeNames");
    if (to - from != 2 || m_reading.isKnownWord(trade) || m_reading.isStop(trade)
        || others.contains(m_reading.key(trade)) || m_reading.isTitle(trade)
        || !m_reading.commonWordsOnly(from, from + 1)) {
        return false;
    }
    // A trade is named by what it makes or does, in the plural or by its work ("Embalajes", "Nettoyage"), or by
    // the kind of firm ("Maison"): a fruit, a feast's word or a tree before a name makes a dish, a day or a
    // person ("Pêche Melba", "Nouvel An").
    const QStringView word = m_reading.lower(trade);
    static const Endings works { u"age"_qs, u"ages"_qs };
    const bool kind = (word.size() >= 6 && (word.endsWith(u's') || word.endsWith(u'x'))) || works.any(word)
        || m_profile->organizationCues.contains(m_reading.key(trade));
    const Word& owner = m_words[from + 1];
    // "enviado por Correos Express": the carrier's service a parcel goes by.
    return kind && owner.text.size() >= 3 && !m_reading.commonWordsOnly(from + 1, to) && !TextReading::isAcronym(owner)
        && !m_reading.isStop(owner) && !l.organizations.contains(m_reading.key(trade))
        && !m_organisationCues.shippedBy(from);
}

/// "Support act is Tin Lanterns.", "Support on the night: The Low Tides": the act that opens for a band is a band
/// too, whatever words it is named with; a singer on their own goes by a given name ("Support act is Ellie
/// Marsh"). Only where the words open their sentence, as a gig's notice gives its acts: support asked for on a
/// night is no act ("we need more support on the night: Bar Staff…"), and what a venture is "supported by" is
/// as often a fund or a system.
void OrganisationsByKind::addSupportActs(QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
        // The act is named on its line's label, which opens with a capital: most words are passed at once.
        if (!m_words[k].capitalised) {
            continue;
        }
        const QStringView word = m_reading.lower(m_words[k]);
        qsizetype from = -1;
        if (word == u"support" && m_reading.lower(m_words[k + 1]) == u"act") {
            from = k + 2 < m_words.size() && m_reading.lower(m_words[k + 2]) == u"is" && !m_words[k + 2].capitalised
                ? k + 3
                : k + 2;
        } else if (word == u"support" && k + 4 < m_words.size() && m_reading.lower(m_words[k + 1]) == u"on"
            && m_reading.lower(m_words[k + 2]) == u"the" && m_reading.lower(m_words[k + 3]) == u"night") {
            from = k + 4;
        }
        if (from < 0 || from >= m_words.size() || !m_words[from].capitalised || !m_words[k].capitalised
            || !(m_reading.opensTextLine(k) || m_words[k].sentenceStart)) {
            continue;
        }
        // Only blanks, or the colon or dash of a line's label, between the words and the act.
        const QStringView gap = trim(QStringView(m_text).sliced(
            m_words[from - 1].writtenEnd, m_words[from].start - m_words[from - 1].writtenEnd));
        if (!gap.isEmpty() && gap != u":" && gap != u"\u2014" && gap != u"\u2013") {
            continue;
        }
        qsizetype end = from + 1;
        while (end < m_words.size() && end - from < 4 && m_words[end].capitalised
            && joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
            ++end;
        }
        const qsizetype named
            = TextReading::articles().contains(m_reading.key(m_words[from])) && end - from >= 2 ? from + 1 : from;
        const Phrase whole = m_reading.phrase(from, end);
        if (l.given.contains(m_reading.key(m_words[named])) || m_reading.isTitle(m_words[named])
            || m_reading.isStop(m_words[named]) || TextReading::monthsAndDays().contains(m_reading.key(m_words[named]))
            || l.neverNames.contains(m_reading.key(m_words[named])) || l.places.contains(whole)
            || l.worldPlaces.contains(whole) || m_words[end - 1].possessive) {
            continue;
        }
        const qsizetype begin = m_words[from].start;
        const qsizetype finish = m_words[end - 1].end;
        out.removeIf([&](const NameToken& o) {
            return o.start >= begin && o.end <= finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::organizationName;
        });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

} // namespace corvane::detector
