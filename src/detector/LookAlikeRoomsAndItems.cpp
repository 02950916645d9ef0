#include "detector/LookAlikeRoomsAndItems.h"

#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"

#include <algorithm>

namespace corvane::detector {
/// "Meeting room Brunel is double-booked; I've moved us to Turing", "ist die Spree frei? Ich brauch einen Raum",
/// "the screen's dead, Arran is taken and Iona only fits one": where a line speaks of a room or what it holds and
/// of whether it is free, taken or booked, a lone name of a place given or taken there is another room, read as
/// a town or as someone named like the island. A town the lists know after its preposition ("a room in Porto is
/// booked") and a name before the noun it qualifies ("the Leeds office is free") stay.
void LookAlikeRoomsAndItems::dropRoomsALineOffers(QList<NameToken>& out) const
{
    static const WordSet rooms = wordList(u"lookAlikes.roomsOffered");
    static const WordSet availability = wordList(u"lookAlikes.availability");
    // A text that writes no room's word offers none: its lines are not read for one around every place.
    static const std::vector<quint64> roomCues = TextReading::hashesOf(rooms);
    const bool roomsWritten = m_reading.mayWriteAnyOf(roomCues);
    const Lexicon& l = m_lexicon;
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || k >= m_words.size() || m_words[k].start != t.start || m_words[k].end != t.end
            || (k > 0 && m_reading.isTitle(m_words[k - 1]))) {
            return false;
        }
        const Word& w = m_words[k];
        const bool listedPlace = l.places.contains(m_reading.key(w)) || l.worldPlaces.contains(m_reading.key(w));
        const NameTag tag = t.hypotheses.first().tag;
        if (tag != NameTag::placeName && !(tag == NameTag::personalName && listedPlace)) {
            return false;
        }
        if (inTheRoomOfAFurnishing(k)) {
            return true;
        }
        if (listedPlace && k > 0 && m_profile->placePrepositions.contains(m_reading.key(m_words[k - 1]))) {
            return false;
        }
        if (k + 1 < m_words.size() && !m_words[k + 1].capitalised && m_words[k + 1].start == w.writtenEnd + 1
            && (m_reading.spellingsOf(m_words[k + 1]) & englishWord) != 0 && m_language == english
            && !m_profile->stopWords.contains(m_reading.key(m_words[k + 1]))) {
            return false;
        }
        return (roomsWritten && m_reading.saidNearOnItsLine(k, rooms) && m_reading.saidNearOnItsLine(k, availability))
            || m_personVerbs.saidToBeFreeOrTaken(k, listedPlace);
    });
}

/// "Can someone book The Lookout for my call with the agency?", "Ciara has Belvedere all morning", "I've booked
/// Daisy for the interviews": what one books for a call or holds all morning is a room, named like a town, a
/// view or someone. Only right after the verb and right before the meeting or the stretch of the day; "book
/// Dr Okafor for a check-up" and "has Anna on the call" name someone.
void LookAlikeRoomsAndItems::dropRoomsHeldForAMeeting(QList<NameToken>& out) const
{
    static const WordSet holding = wordList(u"lookAlikes.bookingVerbs");
    static const WordSet owners = wordList(u"lookAlikes.ownersOfRooms");
    static const WordSet meetings = wordList(u"lookAlikes.meetings");
    static const WordSet stretches = wordList(u"lookAlikes.partsOfADay");
    static const WordSet whole = wordList(u"lookAlikes.wholeEntire");
    if (m_language != english) {
        return;
    }
    const auto heldFor = [&](qsizetype to) {
        if (to + 1 >= m_words.size() || !m_reading.onlyBlanksBetween(to - 1, to) || m_words[to].capitalised) {
            return false;
        }
        const QStringView after = m_reading.lower(m_words[to]);
        qsizetype r = to + 1;
        if (after == u"all") {
            return stretches.contains(m_reading.key(m_words[r]));
        }
        if (after != u"for") {
            return false;
        }
        if (owners.contains(m_reading.key(m_words[r])) && r + 1 < m_words.size()) {
            ++r;
        }
        if (whole.contains(m_reading.key(m_words[r])) && r + 1 < m_words.size()) {
            return stretches.contains(m_reading.key(m_words[r + 1]));
        }
        return meetings.contains(m_reading.key(m_words[r]));
    };
    out.removeIf([&](const NameToken& t) {
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (t.hypotheses.isEmpty() || from < 1 || from >= to || to - from > 3 || m_words[from].start != t.start
            || m_words[to - 1].end != t.end) {
            return false;
        }
        const Word& verb = m_words[from - 1];
        return !verb.capitalised && holding.contains(m_reading.key(verb)) && m_reading.onlyBlanksBetween(from - 1, from)
            && heldFor(to);
    });
}

/// "the mug on the desk in Knocknarea", "my seat by the window in Belvedere": what stands in a room, named with
/// its article just before "in", places word `k` as the room holding it; a town holds offices and streets, not
/// one desk or one window of them. A well-known town ("the desk in Leeds") is where the office is.
bool LookAlikeRoomsAndItems::inTheRoomOfAFurnishing(qsizetype k) const
{
    static const WordSet furnishings = wordList(u"lookAlikes.furnishings");
    static const WordSet determiners = wordList(u"lookAlikes.determinersOfFurnishings");
    if (m_language != english || k < 3 || m_reading.lower(m_words[k - 1]) != u"in"
        || !m_reading.onlyBlanksBetween(k - 1, k) || !m_reading.onlyBlanksBetween(k - 2, k - 1)
        || !m_reading.onlyBlanksBetween(k - 3, k - 2)) {
        return false;
    }
    return furnishings.contains(m_reading.key(m_words[k - 2])) && !m_words[k - 2].capitalised
        && determiners.contains(m_reading.key(m_words[k - 3])) && !m_lexicon.places.contains(m_reading.key(m_words[k]));
}

/// "Rooms: Corrib for interviews, Clare for the sales call", "Salles : Marianne pour le comité, Colette pour la
/// formation", "Raumplan: Isar für das Teammeeting": a line its label files as the rooms lists rooms, each named
/// after a river, a town or someone, and what each is for. Only an item of the list, right after the label, a
/// comma or a conjunction, and followed by what it is for, its state or the next item; "Rooms: Anna has booked
/// Elbe" keeps the one who acts.
void LookAlikeRoomsAndItems::dropRoomsListedUnderTheirLabel(QList<NameToken>& out) const
{
    if (!m_personContexts.hasColon()) {
        return;
    }
    static const WordSet roomLabels = wordList(u"lookAlikes.roomLabels");
    static const WordSet joiners = wordList(u"lookAlikes.andOrOfRooms");
    static const WordSet purposes = wordList(u"lookAlikes.forIsOfRooms");
    static const WordSet holdingVerbs = wordList(u"lookAlikes.holdingVerbs");
    constexpr qsizetype labelReach = 40;
    const auto labelledRooms = [&](qsizetype start) {
        const qsizetype lineStart = m_reading.lineAround(start).first;
        const qsizetype colon
            = indexOfChar(QStringView(m_text).first(std::min(start, lineStart + labelReach + 1)), u':', lineStart);
        if (colon < 0) {
            return false;
        }
        for (qsizetype k = m_reading.wordAt(lineStart); k < m_words.size() && m_words[k].end <= colon; ++k) {
            if (roomLabels.contains(m_reading.key(m_words[k]))) {
                return true;
            }
        }
        return false;
    };
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty()) {
            return false;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (from >= to || to - from > 3 || m_words[from].start != t.start
            || (from > 0 && m_reading.isTitle(m_words[from - 1]))) {
            return false;
        }
        // An item: after the label's colon, a comma, a semicolon or a conjunction.
        const qsizetype gapStart = from > 0 ? m_words[from - 1].writtenEnd : 0;
        const QStringView gap = trim(QStringView(m_text).sliced(gapStart, t.start - gapStart));
        // "Benbulben (big screen), The Lookout (quiet)": an item may follow the last one's note in brackets.
        const bool item = (!gap.isEmpty() && (gap.back() == u':' || gap.back() == u',' || gap.back() == u';'))
            || (from > 0 && gap.isEmpty() && !m_words[from - 1].capitalised
                && joiners.contains(m_reading.key(m_words[from - 1])));
        if (!item) {
            return false;
        }
        // What follows: what the room is for, how it is ("is free"), its note in brackets or the next item.
        const qsizetype after = m_words[to - 1].writtenEnd;
        const qsizetype next = to < m_words.size() ? m_words[to].start : m_text.size();
        const QStringView rest = trim(QStringView(m_text).sliced(after, next - after));
        // "Leven has the board meeting": a room holds a meeting as it holds a state; "Anna has booked Elbe" acts.
        const bool holds = to + 1 < m_words.size() && holdingVerbs.contains(m_reading.key(m_words[to]))
            && m_reading.onlyBlanksBetween(to, to + 1)
            && TextReading::articles().contains(m_reading.key(m_words[to + 1]));
        const bool followed = rest.startsWith(u'(') || rest == u"," || rest == u";" || rest == u"."
            || rest.contains(u'\n') || (to == m_words.size() && rest.isEmpty())
            || (rest.isEmpty() && to < m_words.size() && !m_words[to].capitalised
                && (purposes.contains(m_reading.key(m_words[to])) || joiners.contains(m_reading.key(m_words[to]))
                    || holds));
        return followed && labelledRooms(t.start);
    });
}

/// "can we not call the kitchen The Galley?", "let's name the meeting rooms Aran and Inishmore", "wir nennen den
/// Drucker Gustav": the name one gives a room, a machine or a pet is its nickname, however someone's or a town's
/// it reads. Every item of the list the verb and the thing open; a name given to someone ("call the plumber Mr
/// Hughes") and someone of a clause about the thing ("call the office Anna runs") stay.
void LookAlikeRoomsAndItems::dropNamesARoomIsGiven(QList<NameToken>& out) const
{
    static const WordSet naming = wordList(u"lookAlikes.namingVerbs");
    static const WordSet determiners = wordList(u"lookAlikes.demonstratives");
    static const WordSet places = wordList(u"lookAlikes.placesInABuilding");
    static const std::vector<quint64> cues = TextReading::hashesOf(places);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const auto tagOf = [](const NameToken& t) {
        return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
    };
    std::vector<bool> drop(std::size_t(out.size()), false);
    qsizetype head = 0;
    for (qsizetype n = 0; n < out.size(); ++n) {
        if (n == 0 || !m_personContexts.listedBeside(out[n - 1].end, out[n].start)) {
            head = n;
        }
        if (tagOf(out[n]) == NameTag::other) {
            continue;
        }
        const qsizetype first = m_reading.wordAt(out[head].start);
        if (first < 3 || first >= m_words.size() || m_words[first].start != out[head].start) {
            continue;
        }
        // The thing's word, one or two ("the meeting rooms"), after its determiner and the verb.
        qsizetype k = first - 1;
        if (m_words[k].capitalised || !places.contains(m_reading.key(m_words[k]))) {
            continue;
        }
        if (k >= 1 && places.contains(m_reading.key(m_words[k - 1])) && !m_words[k - 1].capitalised) {
            --k;
        }
        if (k < 2 || !determiners.contains(m_reading.key(m_words[k - 1]))) {
            continue;
        }
        qsizetype verb = k - 2;
        // "Spanish "llamamos a la sala": the "a" before the thing.
        if (m_reading.lower(m_words[verb]) == u"a" && verb >= 1 && m_language == spanish) {
            --verb;
        }
        // "call the office Anna runs": English leaves out the "that" of a clause about someone.
        const qsizetype last = m_reading.wordAt(out[n].end) - 1;
        const bool clauseAfter = m_language == english && last >= 0 && last + 1 < m_words.size()
            && !m_words[last + 1].capitalised && m_words[last].writtenEnd + 1 == m_words[last + 1].start
            && !m_profile->stopWords.contains(m_reading.key(m_words[last + 1]));
        drop[std::size_t(n)]
            = !clauseAfter && !m_words[verb].capitalised && naming.contains(m_reading.key(m_words[verb]));
    }
    qsizetype n = 0;
    out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
}

/// "Add-ons: Box Office Kiosk €9, Custom Domain €5 and Priority Support €15 a month", "Tarife: Solo 9 €, Flotte
/// 89 €": common words each followed by its price, on a line that prices more than one thing, are the goods, the
/// plans and the add-ons of a price list. Only words no list holds as names; "Hollybank Bakery £400, Crumb &
/// Co £350" quotes firms.
void LookAlikeRoomsAndItems::dropItemsOfAPriceList(QList<NameToken>& out) const
{
    constexpr quint8 anyWord = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    const Lexicon& l = m_lexicon;
    const auto plainWord = [&](const Word& w) {
        return w.capitalised && !w.possessive && (m_reading.spellingsOf(w) & anyWord) != 0 && !m_reading.isSuffix(w)
            && !l.given.contains(m_reading.key(w)) && !l.family.contains(m_reading.key(w))
            && !l.places.contains(m_reading.key(w)) && !l.worldPlaces.contains(m_reading.key(w))
            && !l.organizations.contains(m_reading.key(w));
    };
    const auto isCurrency = [](QChar c) {
        return c == u'\u20ac' || c == u'\u00a3' || c == u'$';
    };
    // "Kiosk €9", "Solo 9 €", "Flotte 89,50 €".
    const auto pricedAt = [&](qsizetype at) {
        if (at < m_text.size() && m_text[at] == u' ') {
            ++at;
        }
        if (at + 1 < m_text.size() && isCurrency(m_text[at]) && m_text[at + 1].isDigit()) {
            return true;
        }
        qsizetype end = at;
        while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.' || m_text[end] == u',')) {
            ++end;
        }
        if (end == at || !m_text[at].isDigit()) {
            return false;
        }
        if (end < m_text.size() && m_text[end] == u' ') {
            ++end;
        }
        return end < m_text.size() && isCurrency(m_text[end]);
    };
    // Counted once for each line: a price list's items are asked in turn.
    qsizetype countedLine = -1;
    int prices = 0;
    const auto pricesOnLine = [&](qsizetype at) {
        const auto [start, end] = m_reading.lineAround(at);
        if (countedLine != start) {
            countedLine = start;
            prices = 0;
            for (qsizetype k = start; k < end && prices < 2; ++k) {
                prices += isCurrency(m_text[k]) ? 1 : 0;
            }
        }
        return prices;
    };
    out.removeIf([&](const NameToken& t) {
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (t.hypotheses.isEmpty() || from >= to || to > m_words.size() || to - from > 3
            || m_words[from].start != t.start || m_words[to - 1].end != t.end
            || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
            return false;
        }
        // "Crumb & Co": what joins two names with an ampersand is a firm's.
        return pricedAt(m_words[to - 1].writtenEnd) && pricesOnLine(t.start) >= 2
            && indexOfChar(QStringView(m_text).sliced(t.start, t.end - t.start), u'&') < 0;
    });
}

/// "two cases of Heather Honey", "six magnums de Chablis Vaudésir", "une caisse de six Amigne", "Clee Hill
/// Porter (4.8%)", "Heather Honey (340 g)": what is counted out, poured or weighed by the case, the bottle or
/// the gram is a product, whatever name, town or firm it is called after. Only a count right before the name,
/// or a count and a measure and "of" before it, or a weight or a strength in brackets right after; "four Google
/// engineers" counts the engineers, and a share ("Anna (40%)") is no strength.
void LookAlikeRoomsAndItems::dropGoodsMeasuredOut(QList<NameToken>& out) const
{
    static const WordSet counts = wordList(u"lookAlikes.counts");
    // A measure takes a single count too: "a jar of", "une bouteille de", "una caja de".
    static const WordSet singles = wordList(u"lookAlikes.singles");
    static const WordSet measures = wordList(u"lookAlikes.measures");
    static const WordSet ofs = wordList(u"lookAlikes.ofMeasures");
    // "at two", "um drei", "a las seis": a count of hours says when, and who comes then may follow.
    static const WordSet hours = wordList(u"lookAlikes.prepositionsOfHours");
    static const WordSet weights = wordList(u"lookAlikes.units");
    // What may follow the counted goods without being the noun they describe.
    static const WordSet links = wordList(u"lookAlikes.linksAfterGoods");
    const auto isCount = [&](qsizetype k) {
        const Word& w = m_words[k];
        return !w.capitalised
            && (counts.contains(m_reading.key(w))
                || std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isDigit(); }));
    };
    // Figures count a measure ("3 boxes of"); before a name they are a postcode or a score ("4020 Linz", "2–1
    // Ringwood Rovers"), so a name is counted in words.
    const auto countedWord = [&](qsizetype k, bool figures) {
        return k >= 1 && m_reading.onlyBlanksBetween(k - 1, k) && isCount(k - 1)
            && (figures || counts.contains(m_reading.key(m_words[k - 1])))
            && !(k >= 2 && !m_words[k - 2].capitalised && hours.contains(m_reading.key(m_words[k - 2])));
    };
    // "(4.8%)", "(340 g)": only brackets that hold nothing else.
    const auto measuredAfter = [&](qsizetype last) {
        if (last + 1 >= m_words.size() || trim(m_reading.gapAfter(last)) != u"(") {
            return false;
        }
        qsizetype k = last + 1;
        bool decimal = false;
        if (!isCount(k) || counts.contains(m_reading.key(m_words[k]))) {
            return false;
        }
        if (k + 2 < m_words.size() && (m_reading.gapAfter(k) == u"." || m_reading.gapAfter(k) == u",")
            && isCount(k + 1)) {
            decimal = true;
            ++k;
        }
        const QStringView gap = m_reading.gapAfter(k);
        if (decimal && gap.startsWith(u"%)")) {
            return true;
        }
        return k + 1 < m_words.size() && trim(gap).isEmpty() && weights.contains(m_reading.key(m_words[k + 1]))
            && m_reading.gapAfter(k + 1).startsWith(u')');
    };
    out.removeIf([&](const NameToken& t) {
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (t.hypotheses.isEmpty() || from >= to || to > m_words.size() || m_words[from].start != t.start
            || m_words[to - 1].possessive) {
            return false;
        }
        if (measuredAfter(to - 1)) {
            return true;
        }
        if (from < 1 || !m_reading.onlyBlanksBetween(from - 1, from)) {
            return false;
        }
        // "four Google engineers": the name only says what the counted things are.
        const bool describes = to < m_words.size() && !m_words[to].capitalised
            && m_reading.onlyBlanksBetween(to - 1, to) && !links.contains(m_reading.key(m_words[to]));
        if (countedWord(from, false)) {
            return !describes;
        }
        const qsizetype of = from - 1;
        return of >= 2 && ofs.contains(m_reading.key(m_words[of])) && !m_words[of].capitalised
            && measures.contains(m_reading.key(m_words[of - 1])) && !m_words[of - 1].capitalised
            && m_reading.onlyBlanksBetween(of - 1, of) && m_reading.onlyBlanksBetween(of - 2, of - 1)
            && (countedWord(of - 1, true)
                || (!m_words[of - 2].capitalised && singles.contains(m_reading.key(m_words[of - 2]))));
    });
}

/// "Improved: Bank Rules now match", "Moved to next sprint: Bulk Edit (needs design)", "Agenda: 3) Office Move",
/// "Novedades de la 6.2: Firma Digital", "Priority High, label Invoicing": what a release note, a plan or an agenda
/// lists under its label, and the value a tracker's label or state takes, are features and tasks named with
/// common words, no firm and no one. Only a run whose every word is a common word of the language and no list's
/// name, opening an item of the list; "New: Anna Weber joins" and a firm the lists know stay names.
void LookAlikeRoomsAndItems::dropItemsOfTrackerLists(QList<NameToken>& out) const
{
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
    const quint8 wanted = common[std::size_t(m_language)];
    // Words that name the list itself, wherever they stand in its label ("Labels we use in the tracker:").
    static const WordSet listWords = wordList(u"lookAlikes.trackerLists");
    // What happened to a change, as a label of one word ("Fixed:", "Neu:", "Corregido:").
    static const WordSet changeWords = wordList(u"lookAlikes.changes");
    // The fields of a ticket whose values follow them without a colon ("label Invoicing", "estado Cerrado").
    static const WordSet fieldWords = wordList(u"lookAlikes.trackerFields");
    static const WordSet joiners = wordList(u"lookAlikes.andOrOfTrackers");
    const Lexicon& l = m_lexicon;
    // Features borrow words from any of the languages ("Roadmap", "Rota"), and a word English also spells as a
    // name ("Autumn Roadmap") stays a word where no list holds it as a common given name.
    constexpr quint8 anyWord = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    const auto plainWord = [&](const Word& w) {
        const quint8 spellings = m_reading.spellingsOf(w);
        return w.capitalised && w.text.size() >= 3 && !w.possessive && (spellings & anyWord) != 0
            && ((spellings & englishProperName) == 0 || (spellings & wanted) != 0)
            && !l.commonGiven.contains(m_reading.key(w)) && !l.family.contains(m_reading.key(w))
            && !l.places.contains(m_reading.key(w)) && !l.worldPlaces.contains(m_reading.key(w))
            && !l.organizations.contains(m_reading.key(w));
    };
    const auto spaceBetween = [this](qsizetype a) {
        return m_words[a + 1].start - m_words[a].writtenEnd == 1 && m_text[m_words[a].writtenEnd] == u' ';
    };
    // Whether the label that opens the list of word `from` on its line or in its sentence names a tracker's list.
    // A list's label stands within a few lines' length before its items: looking no further keeps a long text
    // of many items from being read once per item.
    constexpr qsizetype labelReach = 240;
    const auto endsSentence = [this](qsizetype at) {
        return (m_text[at] == u'.' || m_text[at] == u'!' || m_text[at] == u'?')
            && (at + 1 == m_text.size() || m_text[at + 1].isSpace());
    };
    const auto underATrackerLabel = [&](qsizetype from) {
        const qsizetype start = m_words[from].start;
        const qsizetype reach = std::max<qsizetype>(0, start - labelReach);
        qsizetype colon = -1;
        qsizetype lineStart = reach;
        for (qsizetype at = start - 1; at >= reach; --at) {
            if (m_text[at] == u'\n') {
                lineStart = at + 1;
                break;
            }
            if (colon < 0 && endsSentence(at)) {
                return false;
            }
            if (colon < 0 && m_text[at] == u':') {
                colon = at;
            }
        }
        if (colon < 0) {
            return false;
        }
        // The label opens its line or its sentence; "6.2:" ends none.
        qsizetype first = m_reading.wordAt(lineStart);
        const qsizetype last = m_reading.wordAt(colon) - 1;
        if (last < first) {
            return false;
        }
        for (qsizetype at = colon - 1; at > m_words[first].start; --at) {
            if (endsSentence(at)) {
                first = m_reading.wordAt(at);
                break;
            }
        }
        if (last < first) {
            return false;
        }
        if (last == first && changeWords.contains(m_reading.key(m_words[first]))) {
            return true;
        }
        for (qsizetype k = first; k <= last; ++k) {
            if (listWords.contains(m_reading.key(m_words[k]))) {
                return true;
            }
        }
        return false;
    };
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::placeName) {
            return false;
        }
        qsizetype from = m_reading.wordAt(t.start);
        qsizetype to = m_reading.wordAt(t.end);
        if (from >= to || to > m_words.size()) {
            return false;
        }
        while (from > 0 && m_words[from - 1].capitalised && spaceBetween(from - 1)) {
            --from;
        }
        while (to < m_words.size() && m_words[to].capitalised && spaceBetween(to - 1)) {
            ++to;
        }
        if (to - from > 3 || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
            return false;
        }
        if (from > 0 && !m_words[from - 1].capitalised && fieldWords.contains(m_reading.key(m_words[from - 1]))
            && spaceBetween(from - 1)) {
            return true;
        }
        // The run opens an item: right after the colon, a list's comma or a number's bracket, or a joining word.
        const QStringView before = trim(QStringView(m_text).sliced(from > 0 ? m_words[from - 1].writtenEnd : 0,
            m_words[from].start - (from > 0 ? m_words[from - 1].writtenEnd : 0)));
        const bool opensItem = (!before.isEmpty()
                                   && (before.back() == u':' || before.back() == u',' || before.back() == u';'
                                       || before.back() == u')' || before.back() == u'\u2022'))
            || (from > 0 && before.isEmpty() && joiners.contains(m_reading.key(m_words[from - 1])));
        return opensItem && underATrackerLabel(from);
    });
}

/// "the best Masala Dosa in town", "a proper Dal Bhat", "your Assam and Lapsang Souchong sampler": where a line
/// speaks of a meal, two or three capitalised words after an article, a word of praise or a list's joining word,
/// none of them a common given name, name a dish or a drink. Someone at the meal is written to, met or thanked
/// with a preposition ("lunch with Chiamaka Nwosu"), opens the sentence or does what the verb after says.
void LookAlikeRoomsAndItems::dropDishesOfMeals(QList<NameToken>& out) const
{
    static const WordSet meals = wordList(u"lookAlikes.meals");
    // What stands before a dish named on its own: an article or a possessive, a word of praise, a list's join.
    static const WordSet openers = wordList(u"lookAlikes.determinersOfMeals");
    const Lexicon& l = m_lexicon;
    // A review or a menu speaks of the meal once for all its sentences: the line counts, a few dozen words of it.
    const auto inAMealsSentence = [&](qsizetype from, qsizetype to) {
        const auto lineEndsAfter = [this](qsizetype k) {
            return m_words[k].writtenEnd >= m_text.size()
                || indexOfChar(
                       QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd),
                       u'\n')
                >= 0;
        };
        qsizetype a = from;
        while (a > 0 && from - a < 40 && !lineEndsAfter(a - 1)) {
            --a;
        }
        qsizetype b = to - 1;
        while (b + 1 < m_words.size() && b - to < 40 && !lineEndsAfter(b)) {
            ++b;
        }
        for (qsizetype k = a; k <= b; ++k) {
            if ((k < from || k >= to) && meals.contains(m_reading.key(m_words[k]))) {
                return true;
            }
        }
        return false;
    };
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            return false;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (to - from < 2 || to - from > 3 || from < 1 || to > m_words.size()) {
            return false;
        }
        const Word& before = m_words[from - 1];
        const bool opened = openers.contains(m_reading.key(before)) && m_words[from].start - before.writtenEnd == 1
            && !before.sentenceStart;
        const bool praisedFirst = before.capitalised && before.sentenceStart && openers.contains(m_reading.key(before));
        if (!(opened || praisedFirst)) {
            return false;
        }
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if (l.commonGiven.contains(m_reading.key(w)) || w.initial || w.possessive || m_reading.isTitle(w)) {
                return false;
            }
        }
        return !m_personVerbs.followedByPersonVerb(to - 1) && !m_personVerbs.followedBySayingVerb(to - 1)
            && !m_personVerbs.followedByModal(to - 1) && inAMealsSentence(from, to);
    });
}

/// "Thuy Nguyen · Office Management · Rechenwerk", "Ana Ruiz, Support Team, Kestrel Ltd": common words ending in a
/// department's word, between someone and the firm they sign for on a signature's line, name the department they
/// work in, no firm of its own. Only a run of words no list knows as names; "Sam Jones · Harbour Cleaning Services
/// · 0113 496 0000" signs for the firm.
void LookAlikeRoomsAndItems::dropDepartmentsSignedIn(QList<NameToken>& out) const
{
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
    const quint8 wanted = common[std::size_t(m_language)];
    static const WordSet departmentWords = wordList(u"lookAlikes.departmentWordsSigned");
    const Lexicon& l = m_lexicon;
    const auto plainWord = [&](const Word& w) {
        return w.capitalised && w.text.size() >= 3 && !w.possessive && (m_reading.spellingsOf(w) & wanted) != 0
            && (m_reading.spellingsOf(w) & englishProperName) == 0 && !l.given.contains(m_reading.key(w))
            && !l.family.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
            && !l.worldPlaces.contains(m_reading.key(w)) && !l.organizations.contains(m_reading.key(w));
    };
    // Only a comma, a middle dot, a bar or a dash between two names of a letterhead's or a signature's line.
    const auto parted = [this](qsizetype from, qsizetype to) {
        if (to <= from || to - from > 4) {
            return false;
        }
        const QStringView between = trim(QStringView(m_text).sliced(from, to - from));
        return between == u"," || between == u"\u00b7" || between == u"|" || between == u"\u2013"
            || between == u"\u2014";
    };
    const auto tagOf = [](const NameToken& t) {
        return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
    };
    std::vector<bool> drop(std::size_t(out.size()), false);
    for (qsizetype n = 1; n < out.size(); ++n) {
        const NameToken& t = out[n];
        if (tagOf(t) != NameTag::organizationName) {
            continue;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (from >= to || to > m_words.size() || to - from > 3 || m_words[from].start != t.start
            || !departmentWords.contains(m_reading.key(m_words[to - 1]))
            || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
            continue;
        }
        drop[std::size_t(n)] = tagOf(out[n - 1]) == NameTag::personalName && parted(out[n - 1].end, t.start)
            && n + 1 < out.size() && tagOf(out[n + 1]) == NameTag::organizationName && parted(t.end, out[n + 1].start);
    }
    qsizetype n = 0;
    out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
}

/// "Fernhill District Council — Waste Services", "Ashdown Borough Council, Housing Services, Civic Centre": common
/// words ending in a department's word, parted from the council or the trust before them by only a comma or a
/// dash, name the office of that body a letter comes from, no firm of its own. A firm listed after another firm
/// ("Hollybank Bakery, Harbour Cleaning Services") keeps its name: only a public body is signed for so.
void LookAlikeRoomsAndItems::dropDepartmentsOfAPublicBody(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet departmentWords = wordList(u"lookAlikes.departmentWords");
    static const WordSet bodies = wordList(u"lookAlikes.publicBodies");
    const Lexicon& l = m_lexicon;
    const auto plainWord = [&](const Word& w) {
        return w.capitalised && w.text.size() >= 3 && !w.possessive && (m_reading.spellingsOf(w) & englishWord) != 0
            && (m_reading.spellingsOf(w) & englishProperName) == 0 && !l.given.contains(m_reading.key(w))
            && !l.family.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
            && !l.worldPlaces.contains(m_reading.key(w)) && !l.organizations.contains(m_reading.key(w));
    };
    const auto tagOf = [](const NameToken& t) {
        return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
    };
    const auto parted = [this](qsizetype from, qsizetype to) {
        if (to <= from || to - from > 4) {
            return false;
        }
        const QStringView between = trim(QStringView(m_text).sliced(from, to - from));
        return between == u"," || between == u"\u2013" || between == u"\u2014" || between == u"-";
    };
    const auto isBody = [&](const NameToken& t) {
        const qsizetype last = m_reading.wordAt(t.end) - 1;
        return tagOf(t) == NameTag::organizationName && last >= 0 && m_words[last].end == t.end
            && bodies.contains(m_reading.key(m_words[last]));
    };
    std::vector<bool> drop(std::size_t(out.size()), false);
    for (qsizetype n = 1; n < out.size(); ++n) {
        const NameToken& t = out[n];
        if (tagOf(t) != NameTag::organizationName || !parted(out[n - 1].end, t.start) || !isBody(out[n - 1])) {
            continue;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        drop[std::size_t(n)] = from < to && to <= m_words.size() && to - from <= 3 && m_words[from].start == t.start
            && m_words[to - 1].end == t.end && departmentWords.contains(m_reading.key(m_words[to - 1]))
            && std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord);
    }
    qsizetype n = 0;
    out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
}

/// "away at First Aid training", "back from the Fire Safety course": common words before the word for a course or
/// a workshop name what is taught, no firm; "a course at Harbour Dental" is where it is held.
void LookAlikeRoomsAndItems::dropCoursesNamedByWhatTheyTeach(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet courses = wordList(u"lookAlikes.courses");
    static const WordSet clubs = wordList(u"lookAlikes.club");
    const Lexicon& l = m_lexicon;
    const auto plainWord = [&](const Word& w) {
        return w.capitalised && w.text.size() >= 3 && !w.possessive && (m_reading.spellingsOf(w) & englishWord) != 0
            && !l.given.contains(m_reading.key(w)) && !l.family.contains(m_reading.key(w))
            && !l.places.contains(m_reading.key(w)) && !l.worldPlaces.contains(m_reading.key(w))
            && !l.organizations.contains(m_reading.key(w));
    };
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::placeName) {
            return false;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (from >= to || to - from > 3 || m_words[from].start != t.start || m_words[to - 1].end != t.end) {
            return false;
        }
        // "Ivo does Knitting Club", "two Supper Club nights": one common word before "Club" names what its
        // members do, a school's or a café's club, where a club of its own has a name no dictionary holds
        // ("Brindmoor Tennis Club").
        if (t.hypotheses.first().tag == NameTag::organizationName && to - from == 2
            && clubs.contains(m_words[from + 1].text) && !m_words[from + 1].possessive && plainWord(m_words[from])) {
            return true;
        }
        if (to >= m_words.size()) {
            return false;
        }
        const Word& next = m_words[to];
        return !next.capitalised && next.start - m_words[to - 1].writtenEnd == 1
            && m_text[m_words[to - 1].writtenEnd] == u' ' && courses.contains(m_reading.key(next))
            && std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord);
    });
}

/// "la Caja Rápida no imprime tickets", "the Quick Till won't print", "l'Agenda Partagé ne charge pas": common
/// words after the definite article, of which the clause then says that they crash or stop working, name a feature
/// or a device; a firm or someone fails otherwise. Only words no list knows as names.
void LookAlikeRoomsAndItems::dropFeaturesThatFail(QList<NameToken>& out) const
{
    // Products borrow English words into the other languages ("la Caja Express").
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun | englishWord, frenchWord | englishWord, spanishWord | englishWord };
    const quint8 wanted = common[std::size_t(m_language)];
    static const WordSet definite = wordList(u"lookAlikes.definiteArticles");
    const Lexicon& l = m_lexicon;
    const auto plainWord = [&](const Word& w) {
        return w.capitalised && w.text.size() >= 3 && !w.possessive && (m_reading.spellingsOf(w) & wanted) != 0
            && (m_reading.spellingsOf(w) & englishProperName) == 0 && !l.given.contains(m_reading.key(w))
            && !l.family.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
            && !l.worldPlaces.contains(m_reading.key(w)) && !l.organizations.contains(m_reading.key(w));
    };
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::placeName) {
            return false;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (from < 1 || from >= to || to > m_words.size() || to - from > 3 || m_words[from].start != t.start
            || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
            return false;
        }
        const Word& article = m_words[from - 1];
        const QStringView gap = QStringView(m_text).sliced(article.writtenEnd, t.start - article.writtenEnd);
        const bool elided = m_reading.lower(article) == u"l" && (gap == u"'" || gap == u"\u2019");
        const bool afterArticle = elided || (definite.contains(m_reading.key(article)) && gap == u" ");
        if (!afterArticle || !m_personVerbs.breaksDown(to - 1)) {
            return false;
        }
        // "la Caja Rural no abre los sábados": a bank or a shop that does not open is closed, not broken; a
        // body's word opening the run needs what only a device does, printing or hanging.
        if (!organizationHeads().contains(m_reading.key(m_words[from]))) {
            return true;
        }
        static const WordSet devices = wordList(u"lookAlikes.printing");
        for (qsizetype k = to; k < m_words.size() && k <= to + 4 && !m_reading.closesClause(m_words[k - 1]); ++k) {
            if (devices.contains(m_reading.key(m_words[k]))) {
                return true;
            }
        }
        return false;
    });
}

/// "ordered 40 Chelsea Buns", "12 Nordic Blue mugs, 6 Sage plates", "commande 50 Paris-Brest": what a bare number
/// counts, right before the name at `start`, is goods, no one and no firm. A number after a capitalised word is a
/// room's, a year's or a flat's ("Room 4 Ellie"), one after a preposition a day or an hour ("at 10 Jane"), and one
/// after a dash a score ("2–1 Ringwood Rovers").
/// What a number names rather than counts when it follows: a flat, a room, a seat, a house ("Flat 5 Anna…",
/// "at number 5 Anna Roberts").
const WordSet& LookAlikeRoomsAndItems::numberedThings()
{
    static const WordSet numbered = wordList(u"lookAlikes.numberedThings");
    return numbered;
}

bool LookAlikeRoomsAndItems::counted(qsizetype start) const
{
    qsizetype at = start;
    if (at < 2 || m_text[at - 1] != u' ') {
        return false;
    }
    --at;
    const qsizetype end = at;
    while (at > 0 && (m_text[at - 1].isDigit() || m_text[at - 1] == u',' || m_text[at - 1] == u'.')) {
        --at;
    }
    if (at == end || !m_text[at].isDigit() || !m_text[end - 1].isDigit()) {
        return false;
    }
    if (at == 0) {
        return true;
    }
    const QChar before = m_text[at - 1];
    if (before != u' ') {
        return before == u'(' ? false : !before.isLetterOrNumber() && before != u'–' && before != u'-';
    }
    qsizetype w = at - 1;
    while (w > 0 && m_text[w - 1] == u' ') {
        --w;
    }
    const qsizetype wordEnd = w;
    while (w > 0 && m_text[w - 1].isLetter()) {
        --w;
    }
    if (w == wordEnd) {
        return m_text[wordEnd - 1] == u':' || m_text[wordEnd - 1] == u',' || m_text[wordEnd - 1] == u';';
    }
    const QStringView word = QStringView(m_text).sliced(w, wordEnd - w);
    static const WordSet times = wordList(u"lookAlikes.prepositionsOfTime");
    const QString lowered = word.toString().toLower();
    return !word.front().isUpper() && !times.contains(wordKey(lowered)) && !numberedThings().contains(wordKey(lowered));
}

/// "Demo in The Snug", "Your cottage, The Byre, is at…", "the big one stays The Bothy": a house, a holiday let or
/// an office's room goes by the article and the word for a small room or a farm building it once was, which no
/// firm is named with alone; a pub takes a sign's words ("The Plough", "The Red Lion") and a venue more words
/// ("The Crane Loft"), and a loft or a studio is a workplace's name as often ("Nell, The Loft").
void LookAlikeRoomsAndItems::dropRoomsNamedByTheirArticle(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet rooms = wordList(u"lookAlikes.roomsOfAHouse");
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::organizationName
            && k + 1 < m_words.size() && m_words[k].start == t.start && m_words[k + 1].end == t.end
            && m_reading.lower(m_words[k]) == u"the" && !m_words[k + 1].possessive
            && rooms.contains(m_reading.key(m_words[k + 1]));
    });
}

/// "Priority High, label Invoicing.", "added the label Calendar": a tracker's label is a word of the tracker's,
/// filed as a field after a comma or added, applied or set; the label a band or a brand is signed to comes after
/// its article or its trade ("the label Domino", "record label Rough Trade").
void LookAlikeRoomsAndItems::dropTrackersLabels(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet labelling = wordList(u"lookAlikes.labellingVerbs");
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName || k < 1
            || k >= m_words.size() || m_words[k].start != t.start) {
            return false;
        }
        const Word& label = m_words[k - 1];
        if (label.capitalised || (m_reading.lower(label) != u"label" && m_reading.lower(label) != u"tag")
            || m_words[k].start != label.writtenEnd + 1) {
            return false;
        }
        if (k == 1 || m_reading.opensTextLine(k - 1)) {
            return true;
        }
        const Word& before = m_words[k - 2];
        const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, label.start - before.writtenEnd);
        const bool field = gap.contains(u',') || gap.contains(u';') || gap.contains(u'·') || gap.contains(u'|');
        const bool added = (!before.capitalised && labelling.contains(m_reading.key(before)))
            || (k >= 3 && m_reading.lower(before) == u"the" && labelling.contains(m_reading.key(m_words[k - 3])));
        return field || added;
    });
}

/// Whether the names listed from word `k` on, each after a comma or "and", are then said to be rooms: "Rose, Daisy
/// and Heather are the meeting rooms", "Turing is the small room".
bool LookAlikeRoomsAndItems::saidToBeRooms(qsizetype k) const
{
    if (m_language != english) {
        return false;
    }
    while (k + 1 < m_words.size() && m_words[k + 1].capitalised
        && (m_reading.commaBefore(k + 1) || (m_reading.lower(m_words[k]) == u"and" && !m_words[k].capitalised))) {
        k += m_reading.commaBefore(k + 1) ? 1 : 2;
        while (k < m_words.size() && k > 0 && m_words[k].capitalised && m_reading.continues(k)) {
            ++k;
        }
    }
    if (k < m_words.size() && m_reading.lower(m_words[k]) == u"and" && k + 1 < m_words.size()
        && m_words[k + 1].capitalised) {
        k += 2;
    }
    // "are in the meeting room" is where people are; "are the meeting rooms" what the names are.
    static const WordSet being = wordList(u"lookAlikes.isAre");
    if (k + 1 >= m_words.size() || !being.contains(m_reading.key(m_words[k]))
        || !m_profile->determiners.contains(m_reading.key(m_words[k + 1]))) {
        return false;
    }
    static const WordSet rooms = wordList(u"lookAlikes.room");
    for (qsizetype r = k + 1; r < m_words.size() && r <= k + 6 && !m_words[r].sentenceStart; ++r) {
        if (rooms.contains(m_reading.key(m_words[r]))) {
            return true;
        }
    }
    return false;
}

/// Whether word `k` stands on a line a shopping list's label opens, after the label's colon.
bool LookAlikeRoomsAndItems::onShoppingList(qsizetype k) const
{
    // Asked of every name found: only an item, after the label's colon, a comma or a conjunction, is looked for.
    static const WordSet joining = wordList(u"lookAlikes.andOfShoppingLists");
    const qsizetype gapStart = k > 0 ? m_words[k - 1].writtenEnd : 0;
    const bool item = m_reading.commaBefore(k)
        || (k > 0 && !m_words[k - 1].capitalised && joining.contains(m_reading.key(m_words[k - 1])))
        || indexOfChar(QStringView(m_text).first(m_words[k].start), u':', gapStart) >= 0;
    if (!item) {
        return false;
    }
    // A list is a line of a few hundred characters at most: the walk back to its start stops there, so that
    // long text without line breaks costs nothing more.
    const qsizetype start = m_words[k].start;
    qsizetype lineStart = start;
    while (lineStart > 0 && m_text[lineStart - 1] != u'\n' && start - lineStart < 300) {
        --lineStart;
    }
    if (lineStart > 0 && m_text[lineStart - 1] != u'\n') {
        return false;
    }
    const qsizetype colon = indexOfChar(QStringView(m_text).first(std::min(start, lineStart + 25)), u':', lineStart);
    if (colon < 0) {
        return false;
    }
    static const QStringList labels = { u"shopping"_qs, u"shopping list"_qs, u"einkaufszettel"_qs, u"einkaufsliste"_qs,
        u"liste de courses"_qs, u"courses"_qs, u"lista de la compra"_qs, u"lista de compras"_qs };
    return labels.contains(QStringView(m_text).sliced(lineStart, colon - lineStart).trimmed().toString().toLower());
}

/// Whether word `k` stands in an item a count and a multiplication sign open ("2 × Chunky in Storm"), up to the
/// comma, colon or line break before it.
bool LookAlikeRoomsAndItems::countedItem(qsizetype k) const
{
    // Asked of every name found, and most texts count nothing with a multiplication sign.
    if (m_mayCountItems < 0) {
        m_mayCountItems = mayCountItems(m_split, m_text) ? 1 : 0;
    }
    if (m_mayCountItems == 0) {
        return false;
    }
    // A receipt parts its items with a middle dot or a bar too ("Bikes · 2 × Brompton service").
    const auto endsItem = [](QChar c) {
        switch (c.unicode()) {
        case u'\u00b7':
        case u'\u2022':
        case u'|':
        case u',':
        case u';':
        case u':':
        case u'.':
        case u'!':
        case u'?':
        case u'\n':
            return true;
        default:
            return false;
        }
    };
    const qsizetype start = m_words[k].start;
    qsizetype at = start;
    // An item is short: the walk back to its start stops after a few words.
    while (at > 0 && start - at < 40 && !endsItem(m_text[at - 1])) {
        --at;
    }
    if (at > 0 && !endsItem(m_text[at - 1])) {
        return false;
    }
    while (at < start && m_text[at].isSpace()) {
        ++at;
    }
    qsizetype digits = at;
    while (digits < start && m_text[digits].isDigit()) {
        ++digits;
    }
    if (digits == at || digits + 2 >= start) {
        return false;
    }
    qsizetype sign = digits < start && m_text[digits] == u' ' ? digits + 1 : digits;
    return (m_text[sign] == u'×' || ((m_text[sign] == u'x' || m_text[sign] == u'X') && sign > digits))
        && m_text[sign + 1] == u' ';
}

/// "Frutas Frescas", "Autos Usados", "Estudio Preliminar": a Spanish trade before an adjective names the goods or
/// the work, where "Autos Medina" names the owner.
bool LookAlikeRoomsAndItems::goodsDescribed(qsizetype from, qsizetype to) const
{
    static const WordSet trades = wordList(u"lookAlikes.spanishTrades");
    if (to - from != 2 || !trades.contains(m_reading.key(m_words[from]))) {
        return false;
    }
    // Adjectives by their endings; "-al" is left out, which Basque and Spanish surnames end in ("Ormazábal").
    static const Endings adjectives { u"os"_qs, u"as"_qs, u"ico"_qs, u"ica"_qs, u"ivo"_qs, u"iva"_qs, u"ado"_qs,
        u"ada"_qs, u"ido"_qs, u"ida"_qs, u"ble"_qs, u"ar"_qs };
    const Word& next = m_words[from + 1];
    return !m_reading.isKnownWord(next) && adjectives.any(m_reading.lower(next));
}

/// "Kaffee mit Hafermilch", "mit Frischhaltefolie abdecken", "20 Stück von Streuselkuchen": what German makes,
/// covers or serves something with takes no article either, and its compound ends in the food or the stuff it
/// is; a firm one deals "mit" is one that is met, phoned or worked with ("der Call mit Fahrwerk", "Umzug mit
/// Kistenkönig").
bool LookAlikeRoomsAndItems::madeWithGermanGoods(qsizetype from, qsizetype to) const
{
    static const Endings goods { u"kuchen"_qs, u"torte"_qs, u"torten"_qs, u"brot"_qs, u"brötchen"_qs, u"schnecke"_qs,
        u"schnecken"_qs, u"zucker"_qs, u"milch"_qs, u"mehl"_qs, u"glasur"_qs, u"füllung"_qs, u"creme"_qs, u"sahne"_qs,
        u"folie"_qs, u"kerne"_qs, u"kernen"_qs, u"saft"_qs, u"wurst"_qs, u"käse"_qs, u"butter"_qs, u"teig"_qs,
        u"soße"_qs, u"sauce"_qs, u"putz"_qs, u"farbe"_qs, u"lack"_qs, u"platten"_qs, u"papier"_qs, u"draht"_qs,
        u"öl"_qs, u"salz"_qs, u"tee"_qs, u"kaffee"_qs, u"haube"_qs };
    if (goods.any(m_reading.lower(m_words[to - 1]), 3)) {
        return true;
    }
    if (m_reading.lower(m_words[from - 1]) != u"mit") {
        return false;
    }
    static const std::array<QStringView, 24> partnering { u"telefon", u"gespr", u"sprech", u"sprach", u"besprech",
        u"treff", u"termin", u"call", u"meeting", u"vertrag", u"verhandel", u"koordin", u"klär", u"geklärt", u"arbeit",
        u"umzug", u"abrechnung", u"kooperation", u"vereinbar", u"abstimm", u"abgestimmt", u"zusammen", u"kontakt",
        u"absprache" };
    const auto partners = [&](qsizetype k) {
        const QStringView word = m_reading.lower(m_words[k]);
        return std::any_of(partnering.begin(), partnering.end(), [word](QStringView p) { return word.startsWith(p); })
            || word == u"abgesprochen";
    };
    // Back to the clause's start, past a date's dots ("Umzug am Samstag, 11. Juli mit …").
    for (qsizetype k = from - 2; k >= 0 && k >= from - 9; --k) {
        if (partners(k)) {
            return false;
        }
        const QStringView gap = m_reading.gapAfter(k);
        if (indexOfChar(gap, u';') >= 0 || indexOfChar(gap, u'?') >= 0 || indexOfChar(gap, u'!') >= 0
            || indexOfChar(gap, u':') >= 0 || indexOfChar(gap, u'\n') >= 0) {
            break;
        }
    }
    for (qsizetype k = to; k < m_words.size() && k < to + 6; ++k) {
        if (partners(k)) {
            return false;
        }
        const QStringView gap = m_reading.gapAfter(k);
        if (indexOfChar(gap, u'.') >= 0 || indexOfChar(gap, u';') >= 0 || indexOfChar(gap, u'?') >= 0
            || indexOfChar(gap, u'!') >= 0) {
            break;
        }
    }
    return true;
}

/// Whether the line of word `k`, within a few clauses of it, names a room by its word before a name other than
/// word `k` itself ("salle Garonne", "Meeting room Brunel", "Salas: Guadiana").
bool LookAlikeRoomsAndItems::roomNamedNearby(qsizetype k) const
{
    static const WordSet rooms = wordList(u"lookAlikes.roomsNearby");
    const auto sameLine = [this](qsizetype a, qsizetype b) {
        return indexOfChar(
                   QStringView(m_text).sliced(m_words[a].writtenEnd, m_words[b].start - m_words[a].writtenEnd), u'\n')
            < 0;
    };
    qsizetype begin = k;
    while (begin > 0 && k - begin < 24 && sameLine(begin - 1, begin)) {
        --begin;
    }
    for (qsizetype r = begin; r + 1 < m_words.size() && r - k < 24 && (r == begin || sameLine(r - 1, r)); ++r) {
        if (!rooms.contains(m_reading.key(m_words[r])) || !m_words[r + 1].capitalised || m_reading.nextIsNumber(r)) {
            continue;
        }
        const QStringView gap
            = trim(QStringView(m_text).sliced(m_words[r].writtenEnd, m_words[r + 1].start - m_words[r].writtenEnd));
        // "Salas: Guadiana" names the room right after the label; "salle Garonne" another than the one asked of.
        if ((gap.isEmpty() && r + 1 != k) || gap == u":") {
            return true;
        }
    }
    return false;
}

/// Whether word `from` names a meeting room: after the word for one, and in German, where "im Raum Stuttgart" is
/// the land around a town, only in a sentence about a meeting.
bool LookAlikeRoomsAndItems::namesARoom(qsizetype from) const
{
    static const WordSet rooms = wordList(u"lookAlikes.roomNouns");
    // "en Salle Lumière", "la Sala Ebro": the room's word may open the run with its capital.
    if (from + 1 < m_words.size() && m_words[from + 1].capitalised && rooms.contains(m_reading.key(m_words[from]))
        && m_words[from + 1].start - m_words[from].writtenEnd == 1) {
        return true;
    }
    if (from < 1 || m_words[from - 1].possessive) {
        return false;
    }
    // "Fiifi aura le bureau Meuse": a French office named like a river or someone, where the office of someone
    // or in a town takes "de" ("le bureau de Lyon"), "Bureau Veritas" opens a firm's name with its capital and
    // "pour le bureau, Honorine" is the board someone is elected to.
    if (m_language == french && !m_words[from - 1].capitalised && m_reading.lower(m_words[from - 1]) == u"bureau"
        && m_words[from].start == m_words[from - 1].writtenEnd + 1) {
        return true;
    }
    const WordKey& room = m_reading.key(m_words[from - 1]);
    if (rooms.contains(room)) {
        // "la sala El Sótano", "la salle La Cigale": a hall whose name keeps its article is a venue of its own.
        static const WordSet articles = wordList(u"lookAlikes.romanceArticles");
        return !(m_words[from].capitalised && !m_words[from].sentenceStart
            && articles.contains(m_reading.key(m_words[from])) && from + 1 < m_words.size()
            && m_words[from + 1].capitalised);
    }

    // "in the Thames room", "the Ebro meeting room".
    static const WordSet roomWords = wordList(u"lookAlikes.roomWords");
    if (m_language == english && from + 1 < m_words.size() && !m_words[from + 1].capitalised
        && roomWords.contains(m_reading.key(m_words[from + 1]))
        && m_words[from + 1].start - m_words[from].writtenEnd == 1 && from >= 1
        && m_profile->determiners.contains(m_reading.key(m_words[from - 1]))) {
        return m_reading.lower(m_words[from + 1]) != u"meeting" || m_reading.lowerAfter(from + 1).text == u"room";
    }
    if (room.text != u"raum") {
        return false;
    }
    // "den Raum Säntis buchen": the land around a town is named after a town the lists know.
    if (!m_lexicon.places.contains(m_reading.key(m_words[from]))
        && !m_lexicon.worldPlaces.contains(m_reading.key(m_words[from]))) {
        return true;
    }
    static const WordSet meetings = wordList(u"lookAlikes.germanMeetings");
    for (qsizetype k = from - 2; k >= 0; --k) {
        if (meetings.contains(m_reading.key(m_words[k]))) {
            return true;
        }
        if (m_words[k].sentenceStart) {
            break;
        }
    }
    return false;
}

/// Whether the list the words `from` to `to` stand in has a dish, named with a food's word first or last, on each
/// side of them, or on the one side where the list goes on: the items are apart by a comma or a conjunction.
bool LookAlikeRoomsAndItems::dishesAround(qsizetype from, qsizetype to) const
{
    static const WordSet ors = wordList(u"lookAlikes.orAndOfDishes");
    const auto food = [this](qsizetype k) {
        return TextReading::foods().contains(m_reading.key(m_words[k]));
    };
    // A dish of two words or more, opened or closed by its food's word, where "Tom Salad" is someone.
    const auto dish = [&](qsizetype start, qsizetype end) {
        return end - start >= 2
            && (food(start) || (food(end - 1) && !m_lexicon.given.contains(m_reading.key(m_words[start]))));
    };
    const auto joined = [&](qsizetype k) {
        // Whether a list's comma or conjunction stands before word `k`: the conjunction's index, `k` for a comma.
        if (m_reading.commaBefore(k)) {
            return k;
        }
        return k >= 2 && !m_words[k - 1].capitalised && ors.contains(m_reading.key(m_words[k - 1]))
                && m_words[k].start - m_words[k - 1].writtenEnd == 1
                && m_words[k - 1].start - m_words[k - 2].writtenEnd == 1
            ? k - 1
            : qsizetype(-1);
    };
    int dishes = 0;
    int sides = 0;
    const qsizetype left = from >= 1 ? joined(from) : -1;
    if (left >= 1 && m_words[left - 1].capitalised) {
        ++sides;
        qsizetype start = left - 1;
        while (start > 0 && m_words[start - 1].capitalised && m_reading.continues(start) && left - start < 4) {
            --start;
        }
        dishes += dish(start, left) ? 1 : 0;
    }
    qsizetype right = to;
    if (right < m_words.size() && !m_words[right].capitalised && ors.contains(m_reading.key(m_words[right]))) {
        ++right;
    }
    if (right < m_words.size() && m_words[right].capitalised && joined(right) >= 0) {
        ++sides;
        qsizetype end = right + 1;
        while (end < m_words.size() && m_reading.continues(end) && end - right < 4) {
            ++end;
        }
        dishes += dish(right, end) ? 1 : 0;
    }
    return dishes > 0 && dishes == sides;
}

/// Whether the words `from` to `to` name a dish or a drink: right before a food's word ("Lancashire hotpot",
/// "Yorkshire puddings", "Devon cream tea") or right after one ("Beef Wellington", "Crêpe Suzette", "Tarta de
/// Santiago", "Tarte Tatin").
bool LookAlikeRoomsAndItems::namesADish(qsizetype from, qsizetype to) const
{
    const auto food = [this](qsizetype k) {
        return k >= 0 && k < m_words.size() && TextReading::foods().contains(m_reading.key(m_words[k]));
    };
    // "Crêpe Suzette" on a menu, the food's word capitalised too.
    if (to - from >= 2 && food(from) && !m_lexicon.given.contains(m_reading.key(m_words[from]))) {
        return true;
    }
    // "20 Tartas de Santiago", "Turrón de Jijona": the food's word opens the dish's name before "de", though a
    // town may be spelt like it.
    if (to - from == 1 && food(from) && to + 1 < m_words.size() && !m_words[to].capitalised
        && (m_reading.lower(m_words[to]) == u"de" || m_reading.lower(m_words[to]) == u"del")
        && m_words[to + 1].capitalised && !m_lexicon.given.contains(m_reading.key(m_words[from]))) {
        return true;
    }
    if (m_reading.foodFollows(to)) {
        return true;
    }
    // "Schwarzwälder Kirschtorte", "Wiener Apfelstrudel": German joins the food's word to what it is made of.
    static const Endings germanFoods { u"torte"_qs, u"kuchen"_qs, u"suppe"_qs, u"salat"_qs, u"strudel"_qs, u"knödel"_qs,
        u"brötchen"_qs };
    if (m_language == german && to - from >= 2 && m_words[to - 1].capitalised
        && germanFoods.any(m_reading.lower(m_words[to - 1]), 3)) {
        return true;
    }
    // "Lunch poll: Caesar Wrap, Cobb Salad, Reuben or Eggs Florentine?": what a list of dishes puts between two
    // dishes, or first before one, is a dish too, though it is also someone's name.
    if (dishesAround(from, to)) {
        return true;
    }
    // "Victoria Sponge", "40 Chelsea Buns": a cake or a bun named after someone or a town, capitalised whole, where
    // a surname that is a meat's or a fish's word stays someone's ("Charles Lamb"), and a venue opened by its
    // article ("The Gilded Pear") is the venue, and so is a pair joined by an ampersand ("Ficelle & Fromage").
    static const WordSet surnames = wordList(u"lookAlikes.surnamesOfDishes");
    if (to - from >= 2 && food(to - 1) && !surnames.contains(m_reading.key(m_words[to - 1]))
        && m_words[to - 1].capitalised && !m_words[to - 1].possessive
        && !m_lexicon.family.contains(m_reading.key(m_words[to - 1])) && !m_reading.isTitle(m_words[from])
        && !TextReading::articles().contains(m_reading.key(m_words[from]))
        && !m_wordForms.ampersandBetween(to - 2, to - 1)) {
        return true;
    }
    // "Baba au rhum", "Pêche aux amandes": French names a dish by what it is made with after "au".
    if (to + 1 < m_words.size() && (m_reading.lower(m_words[to]) == u"au" || m_reading.lower(m_words[to]) == u"aux")
        && m_words[to].start - m_words[to - 1].writtenEnd == 1 && m_reading.foodFollows(to + 1)) {
        return true;
    }
    if (from < 1) {
        return false;
    }
    // "Tarta de Santiago": the dish's name with a particle between, capitalised as a name is; "la tarta de Lucía"
    // is hers.
    // "el Salmorejo de Casa Rufino": a kitchen named after "de" is where the dish is cooked, the kitchen's name.
    static const WordSet kitchens = wordList(u"lookAlikes.kitchens");
    qsizetype before = from - 1;
    if (!m_words[before].capitalised && before >= 1
        && (m_reading.lower(m_words[before]) == u"de" || m_reading.lower(m_words[before]) == u"del")) {
        if (kitchens.contains(m_reading.key(m_words[from]))) {
            return false;
        }
        --before;
        if (!m_words[before].capitalised) {
            return false;
        }
    }
    return food(before) && m_words[before + 1].start - m_words[before].writtenEnd == 1;
}

/// Whether the run `from` to `to` stands beside a menu path's arrow: "Help → Check for Updates", "Settings >
/// Privacy". A journey's towns stand beside one too ("Exeter → Lisbon"), and so no known place is a menu's item,
/// nor what stands on the arrow's other side.
bool LookAlikeRoomsAndItems::inMenuPath(qsizetype from, qsizetype to) const
{
    const auto arrow = [this](qsizetype left, qsizetype right) {
        const QStringView t = trim(
            QStringView(m_text).sliced(m_words[left].writtenEnd, m_words[right].start - m_words[left].writtenEnd));
        return t == u"→" || t == u">" || t == u"›" || t == u"»" || t == u"->";
    };
    const auto place = [this](qsizetype k) {
        return m_lexicon.places.contains(m_reading.key(m_words[k]))
            || m_lexicon.worldPlaces.contains(m_reading.key(m_words[k]));
    };
    const Phrase run = m_reading.phrase(from, to);
    if (m_lexicon.places.contains(run) || m_lexicon.worldPlaces.contains(run)) {
        return false;
    }
    return (from > 0 && arrow(from - 1, from) && !place(from - 1))
        || (to < m_words.size() && arrow(to - 1, to) && !place(to));
}

/// Whether word `k` is followed by a number of at most three digits that closes its clause ("in Halle 2."), or
/// by any such number where `anywhere` ("in Room 4 at noon").
bool LookAlikeRoomsAndItems::numberedThing(qsizetype k, bool anywhere) const
{
    qsizetype at = m_words[k].writtenEnd;
    if (at + 1 >= m_text.size() || m_text[at] != u' ' || !m_text[at + 1].isDigit()) {
        return false;
    }
    qsizetype end = at + 1;
    while (end < m_text.size() && m_text[end].isDigit()) {
        ++end;
    }
    if (end - at - 1 > 3) {
        return false;
    }
    if (end == m_text.size()) {
        return true;
    }
    const QChar after = m_text[end];
    const bool closes = after == u'.' || after == u',' || after == u';' || after == u')' || after == u'\n';
    return anywhere ? closes || after == u' ' : closes;
}

} // namespace corvane::detector
