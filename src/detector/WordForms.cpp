#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// Whether a word is an English noun of something that happens or is done ("Parking", "Registration",
/// "Collection", "Lunch"), by its ending or as one of the few that have none.
bool WordForms::englishNounOfWhatHappens(const Word& w) const
{
    static const WordSet plain = wordList(u"reading.mealsAndGatherings");
    const QStringView word = m_reading.lower(w);
    return plain.contains(m_reading.key(w)) || endsIn(word, u"ing"_qs) || endsIn(word, u"tion"_qs)
        || endsIn(word, u"sion"_qs) || endsIn(word, u"ment"_qs);
}

/// "l'association Les Amis du Vieux Lavoir", "chez Les Délices de Margaux", "la peña Los Amigos del Vino", "at The
/// Wheatsheaf": after the kind of a firm or club, or the preposition a firm follows, an article with its capital
/// opens the name, which keeps it; a heading gives every article its capital.
/// "la banda Los Tejones", "le groupe de jazz… la ferme Les Trois Chênes": in French and Spanish a noun after
/// its own article, in lower case, names the kind of what a capitalised article then opens, whatever kind it is;
/// a town's kind says a place follows ("el barrio El Carmen"), which the place cues read.
bool WordForms::nounBeforeArticle(qsizetype k) const
{
    if ((m_language != french && m_language != spanish) || k < 1) {
        return false;
    }
    static const WordSet articles = wordList(u"reading.romanceArticlesAfterNouns");
    const Word& noun = m_words[k];
    const Word& article = m_words[k - 1];
    return (!article.capitalised || article.sentenceStart) && articles.contains(m_reading.key(article))
        && noun.text.size() >= 3 && !m_reading.isStop(noun) && !m_profile->placeCues.contains(m_reading.key(noun))
        && !m_profile->connectors.contains(m_reading.key(noun)) && m_words[k + 1].start - noun.writtenEnd == 1
        && noun.start - article.writtenEnd == 1;
}

/// A word no list knows, shaped like a plural or an abstract noun ("Cats", "Prejudice", "Safety"): names of firms
/// are made of names, and a title or a heading of such words.
bool WordForms::looksLikeCommonNoun(const Word& w) const
{
    static const Endings endings { u"ness"_qs, u"ment"_qs, u"tion"_qs, u"sion"_qs, u"ity"_qs, u"ship"_qs, u"dom"_qs,
        u"ism"_qs, u"ance"_qs, u"ence"_qs, u"ice"_qs, u"ure"_qs, u"ty"_qs, u"th"_qs };
    const QStringView word = m_reading.lower(w);
    return !m_reading.isKnownWord(w) && word.size() > 3 && (word.endsWith(u's') || endings.any(word));
}

/// "Kassenwartin", "Jugendwartinnen", "Platzwartin": the word lists hold a German role in its masculine, and the
/// feminine joins "-in" to it, a word like any other.
bool WordForms::germanFeminine(QStringView word)
{
    QStringView stem = word;
    if (endsIn(stem, u"innen"_qs)) {
        stem.chop(5);
    } else if (endsIn(stem, u"in"_qs)) {
        stem.chop(2);
    } else {
        return false;
    }
    return stem.size() >= 5 && (WordDictionary::shipped().spellings(stem) & germanNoun) != 0;
}

/// Whether the word lists hold a German noun in this form or in its plural or genitive: they hold many nouns
/// only so ("Blicks", "Wiesen").
bool WordForms::germanNounForm(QStringView part)
{
    const WordDictionary& d = WordDictionary::shipped();
    if ((d.spellings(part) & germanNoun) != 0) {
        return true;
    }
    static const std::array<QStringView, 5> endings = { u"s", u"n", u"en", u"e", u"es" };
    QString form = part.toString();
    const qsizetype size = form.size();
    for (const QStringView ending : endings) {
        form.truncate(size);
        form += ending;
        if ((d.spellings(form) & germanNoun) != 0) {
            return true;
        }
    }
    return false;
}

/// Whether a German word no dictionary holds is two nouns it does hold, joined as German compounds join them,
/// with or without the linking letters ("Tütenwerk", "Hafenkante", "Kistenkönig").
bool WordForms::joinsTwoNouns(QStringView word)
{
    const auto noun = [](QStringView part) {
        return germanNounForm(part);
    };
    for (qsizetype cut = 3; word.size() - cut >= 4; ++cut) {
        if (!noun(word.sliced(cut))) {
            continue;
        }
        const QStringView head = word.left(cut);
        if (noun(head) || (head.size() > 4 && (head.endsWith(u's') || head.endsWith(u'n')) && noun(head.chopped(1)))
            || (head.size() > 5 && head.endsWith(u"en") && noun(head.chopped(2)))) {
            return true;
        }
    }
    return false;
}

/// Whether a German compound ends in a noun after the stem of any word, a verb's or an adjective's too
/// ("Nagelwerk", "Zahlwerk", "Blauwal"): the word lists hold many nouns only in their compounds and plurals, so
/// the head is known by the word it begins, where the last noun must be one they hold.
bool WordForms::nounAfterAWordsStem(QStringView word)
{
    const WordDictionary& d = WordDictionary::shipped();
    static constexpr quint8 german = germanWord | germanNoun;
    for (qsizetype cut = 4; word.size() - cut >= 4; ++cut) {
        if ((d.spellings(word.sliced(cut)) & germanNoun) == 0) {
            continue;
        }
        const QStringView head = word.left(cut);
        const QString stem = head.toString();
        if ((d.spellings(head) & german) != 0 || (d.spellings(QString(stem + u'n')) & germanWord) != 0
            || (d.spellings(QString(stem + u"en")) & germanWord) != 0) {
            return true;
        }
    }
    return false;
}

/// The endings of abstract and plural nouns that no town's or person's name has: "Preferences",
/// "Notifications", "Configuración", "Sécurité".
bool WordForms::hasAbstractEnding(const Word& w)
{
    static const std::array<QStringView, 22> endings { u"tion", u"tions", u"sion", u"sions", u"ment", u"ments", u"ness",
        u"ity", u"ities", u"ship", u"ships", u"ism", u"ology", u"ences", u"ances", u"ité", u"ités", u"ción", u"ciones",
        u"sión", u"siones", u"miento" };
    const QStringView word = w.lower.text;
    return word.size() > 6
        && std::any_of(endings.begin(), endings.end(), [word](QStringView end) { return word.endsWith(end); });
}

/// French and Spanish adjectives by their endings ("judiciaire", "départemental", "municipal").
bool WordForms::looksLikeAdjective(const Word& w) const
{
    static const Endings endings { u"al"_qs, u"ale"_qs, u"aire"_qs, u"ier"_qs, u"ière"_qs, u"ique"_qs, u"if"_qs,
        u"ive"_qs, u"el"_qs, u"elle"_qs, u"ien"_qs, u"ienne"_qs, u"ico"_qs, u"ica"_qs, u"ivo"_qs, u"iva"_qs, u"ario"_qs,
        u"aria"_qs, u"ar"_qs, u"ial"_qs, u"ole"_qs };
    const QStringView word = m_reading.lower(w);
    return word.size() >= 5 && endings.any(word) && !m_profile->connectors.contains(m_reading.key(w));
}

/// "im Winter", "zum Glück": German prepositions that carry an article, which names of people do not take.
bool WordForms::afterGermanContraction(qsizetype k) const
{
    static const WordSet set = wordList(u"reading.germanContractions");
    // "Im Winter" opens its sentence with the preposition.
    return !m_profile->capitalsMarkNames && k >= 1 && (!m_words[k - 1].capitalised || m_words[k - 1].sentenceStart)
        && set.contains(m_reading.key(m_words[k - 1]));
}

/// German nouns made from other words keep their endings ("Rechnung", "Freiheit", "Mannschaft").
bool WordForms::looksLikeNoun(const Word& w) const
{
    static const Endings endings { u"ung"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs, u"tät"_qs, u"ment"_qs,
        u"nis"_qs, u"tum"_qs, u"ismus"_qs, u"chen"_qs, u"lein"_qs, u"ei"_qs, u"ie"_qs, u"ik"_qs, u"ur"_qs, u"gen"_qs,
        u"ten"_qs, u"nen"_qs, u"gaben"_qs, u"ern"_qs };
    if (w.nounEnding < 0) {
        w.nounEnding = endings.any(m_reading.lower(w));
    }
    return w.nounEnding > 0;
}

/// A noun German uses without an article, alone or as the end of a compound ("Kleingruppen").
bool WordForms::isBareGermanNoun(QStringView word) const
{
    const WordSet& nouns = m_lexicon.bareNounsGerman;
    if (nouns.contains(word)) {
        return true;
    }
    // Every compound the loop could find ends in the last five letters of a listed noun.
    if (word.size() < 8 || !m_lexicon.bareNounTailsGerman.contains(word.right(5))) {
        return false;
    }
    for (qsizetype cut = 3; word.size() - cut >= 5; ++cut) {
        if (nouns.contains(word.sliced(cut))) {
            return true;
        }
    }
    return false;
}

/// "Hat jemand Hinrika erreicht?", "bei Problemen Wübbo anrufen": German puts the verb last, so a word right before
/// a verb of reaching someone that closes its clause is whom one calls, asks or has seen.
bool WordForms::reachedInGerman(qsizetype k) const
{
    static const WordSet reaching = wordList(u"reading.germanReachingVerbs");
    if (k + 1 >= m_words.size() || m_words[k + 1].capitalised || m_words[k + 1].start - m_words[k].writtenEnd != 1
        || !reaching.contains(m_reading.key(m_words[k + 1]))) {
        return false;
    }
    const QStringView gap = m_reading.gapAfter(k + 1);
    return k + 2 >= m_words.size() || std::any_of(gap.begin(), gap.end(), [](QChar c) {
        return c == u'?' || c == u'.' || c == u',' || c == u'!' || c == u';' || c == u'\n';
    });
}

/// Whether a word no dictionary holds is two German words written together, as German writes its compound nouns
/// ("Kundenservice", "Lagerhalle", "Zahlungseingang"), the first maybe with its joining "s" or "n".
bool WordForms::joinsTwoGermanWords(const Word& w) const
{
    const QStringView word = m_reading.lower(w);
    const WordDictionary& d = WordDictionary::shipped();
    const auto german = [&d](QStringView piece) {
        return (d.spellings(piece) & (germanWord | germanNoun)) != 0;
    };
    for (qsizetype cut = 3; cut + 3 <= word.size(); ++cut) {
        const QStringView head = word.first(cut);
        if (german(word.sliced(cut))
            && (german(head) || ((head.endsWith(u's') || head.endsWith(u'n')) && german(head.chopped(1))))) {
            return true;
        }
    }
    return false;
}

bool WordForms::endsWithSuffix(qsizetype from, qsizetype to) const
{
    return to - from >= 2 && (m_reading.isSuffix(m_words[to - 1]) || closesSmallFirm(from, to));
}

bool WordForms::followedByNoun(qsizetype k) const
{
    return k + 1 < m_words.size() && m_words[k + 1].capitalised && m_words[k + 1].start - m_words[k].writtenEnd == 1;
}

/// Whether every word of the run is written in lower case in one of the four languages' dictionaries, or is a
/// German noun: a short text is often taken for another language than its own ("Diario, 2 de enero").
bool WordForms::commonWordsOfAnyLanguage(qsizetype from, qsizetype to) const
{
    constexpr quint8 common = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    return std::all_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
        return !m_reading.isKnownWord(w)
            && ((m_reading.dictionarySpellings(w) & common) != 0
                || (m_language == german && WordForms::germanFeminine(m_reading.lower(w))));
    });
}

bool WordForms::closesSmallFirm(qsizetype from, qsizetype to) const
{
    // "Smile Studio Keswick", "Brindmoor Vets Ashbourne": the town a firm's branch is in may close its name.
    if (to - from >= 3 && m_language == english && m_lexicon.places.contains(m_reading.key(m_words[to - 1]))
        && !m_words[to - 1].possessive && smallFirmKinds().contains(m_words[to - 2].text)
        && !m_lexicon.places.contains(m_reading.phrase(from, to))) {
        --to;
    }
    if (m_language == english && to - from >= 3 && halledKind(to - 2)) {
        return true;
    }
    if (!m_profile->capitalsMarkNames || to - from < 2 || !smallFirmKinds().contains(m_words[to - 1].text)) {
        return false;
    }
    // "Anna Care", "Tom Cars": a given name before one such word is someone's name and the surname it also is.
    const Lexicon& l = m_lexicon;
    const WordKey& first = m_reading.key(m_words[from]);
    if (to - from == 2 && l.given.contains(first) && !l.givenWords.contains(first)) {
        return false;
    }
    if (!m_reading.commonWordsOnly(from, to - 1)) {
        return true;
    }
    // "Little Acorns Nursery", "Wild Sorrel Flowers": two words or more before the kind name a firm, where one
    // names a department ("Customer Care") and an article a club's or a page's kind ("the Tennis Club"); so does
    // one word where an order comes from it or one calls it ("call Harbour Print", "from Hedgerow Yarns").
    static const WordSet contacted = wordList(u"organisations.contactingVerbs");
    const bool afterArticle = from > 0 && !m_words[from - 1].capitalised
        && m_profile->determiners.contains(m_reading.key(m_words[from - 1]));
    if (to - from == 2 && firmOnlyKinds().contains(m_words[to - 1].text)) {
        return !TextReading::departments().contains(first) && !m_lexicon.neverNames.contains(first);
    }
    if (to - from == 2) {
        // "thanks to Pennant Tailoring", "the figures for Tidewater Insights": after a preposition, a word and
        // a trade name the firm, where a page or a feature is opened, seen or clicked ("see Upcoming Events") and
        // a participle says what the things are ("Upcoming Events", "Saved Prints").
        static const WordSet prepositions = wordList(u"organisations.prepositionsAfterSmallFirms");
        const QStringView opening = m_reading.lower(m_words[from]);
        const bool afterLowerWord = from > 0 && !m_words[from - 1].capitalised
            && m_words[from].start - m_words[from - 1].writtenEnd == 1 && !endsIn(opening, u"ing"_qs)
            && !endsIn(opening, u"ed"_qs);
        return m_language == english && from > 0 && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
            && (contacted.contains(m_reading.key(m_words[from - 1])) || (afterLowerWord && !afterArticle))
            && !m_reading.namesATeam(from, to) && !m_words[from].sentenceStart
            && !TextReading::departments().contains(first) && !m_lexicon.neverNames.contains(first);
    }
    return !TextReading::departments().contains(first) && !afterArticle;
}

/// "Brockley Village Hall", "Tarn Community Hall", "Hollin Farm Shop": the hall a village, a parish or a community
/// keeps and the shop a farm runs are named by two words of their kind after the place or the farm; the words
/// alone are any such hall ("the Village Hall") and a hall inside a building is a room ("Main Hall").
bool WordForms::halledKind(qsizetype k) const
{
    static const WordSet halls = wordList(u"organisations.hallKinds");
    static const WordSet shops = wordList(u"organisations.farmShops");
    const Word& kind = m_words[k + 1];
    const QStringView last = m_reading.lower(kind);
    const bool hall = last == u"hall";
    if (!hall && last != u"shop") {
        return false;
    }
    return m_words[k].capitalised && kind.capitalised && !kind.possessive
        && (hall ? halls : shops).contains(m_reading.key(m_words[k]))
        && joinable(m_text, m_words[k].writtenEnd, kind.start);
}

/// "Greenlow Vets", "Tamar Valley Cardiology", "Holloway Tennis Club", "Dunmore Seafoods": the kinds of small
/// firm, practice, school, club and charity office text names by a place or an owner before what they do. The
/// same words close what a department or a heading is called ("Customer Care", "Upcoming Events", "the Tennis
/// Club"), so a common word of the language alone before them names nobody's firm.
const WordSet& WordForms::smallFirmKinds()
{
    static const WordSet kinds = wordList(u"organisations.smallFirmKinds");
    return kinds;
}

/// The kinds of small firm that close nothing but a firm's name: a department, a page or a club's section is never
/// called an inn or a tearoom, so one word of the language before them names the firm too ("the Millrace Inn",
/// "Bramble Tearooms"), where "the Tennis Club" and "Customer Care" stay.
const WordSet& WordForms::firmOnlyKinds()
{
    static const WordSet kinds = wordList(u"organisations.firmOnlyKinds");
    return kinds;
}

bool WordForms::hasOrganizationHead(qsizetype from, qsizetype to) const
{
    // A run's rules ask about the same words several times over, and the answer depends on nothing else.
    if (from != m_headRunFrom || to != m_headRunTo) {
        m_headRunFrom = from;
        m_headRunTo = to;
        m_headRun = readOrganizationHead(from, to);
    }
    return m_headRun;
}

bool WordForms::readOrganizationHead(qsizetype from, qsizetype to) const
{
    for (qsizetype k = from; k < to; ++k) {
        if (m_reading.isHeadWord(m_words[k])) {
            return true;
        }
    }
    // "das Seniorenheim Am Lindenhang", "die Vinothek am Markt", "Physio am Kirchplatz": German homes, wine shops
    // and physiotherapists are named by where they are; alone, or joined to another noun by "und", they are any.
    static const WordSet namedByWhere = wordList(u"organisations.homesNamedByWhere");
    static const WordSet where = wordList(u"organisations.amImAn");
    // "la Maison des Associations", "la Maison de Quartier Saint-Jean": the house a French town gives a group of
    // its people, or a quarter, is a public body; a house of one thing ("la Maison de la Chimie") is a venue.
    if (m_language == french && from + 2 < m_words.size() && m_reading.lower(m_words[from]) == u"maison"
        && m_words[from + 2].capitalised && joinable(m_text, m_words[from].writtenEnd, m_words[from + 1].start)
        && (m_reading.lower(m_words[from + 1]) == u"des"
            || (m_reading.lower(m_words[from + 1]) == u"de" && m_reading.lower(m_words[from + 2]) == u"quartier"))) {
        return true;
    }
    return m_language == german && from + 2 < m_words.size() && namedByWhere.contains(m_reading.key(m_words[from]))
        && where.contains(m_reading.key(m_words[from + 1])) && m_words[from + 2].capitalised
        && joinable(m_text, m_words[from].writtenEnd, m_words[from + 1].start);
}

/// "in Pre-Sales", "moved to Follow-Up", "en Post-Venta": one word of the language's common words joined by
/// hyphens, a prefix among them, is a team's, a stage's or a state's name. Towns joined so hold a name of their own
/// ("Stratford-upon-Avon", "Saint-Malo") or are the lists'.
bool WordForms::commonWordsJoinedByHyphens(const Word& w) const
{
    if (indexOfChar(w.text, u'-') < 0 || m_lexicon.places.contains(m_reading.key(w))
        || m_lexicon.worldPlaces.contains(m_reading.key(w)) || m_lexicon.townsNamedByWords.contains(m_reading.key(w))
        || m_lexicon.organizations.contains(m_reading.key(w))) {
        return false;
    }
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
    static const WordSet prefixes = wordList(u"organisations.hyphenedPrefixes");
    const quint8 wanted = common[std::size_t(m_language)];
    int parts = 0;
    for (const QStringView part : m_reading.lower(w).split(u'-')) {
        // The key only views its text, so the part must outlive it.
        const QString text = part.toString();
        const WordKey k = wordKey(text);
        const quint8 spellings = WordDictionary::shipped().spellings(k.hash);
        if (part.size() < 2 || m_lexicon.given.contains(k) || m_lexicon.family.contains(k)
            || m_lexicon.places.contains(k) || (spellings & (englishProperName | otherCapitalised)) != 0
            || !((spellings & wanted) != 0 || prefixes.contains(k))) {
            return false;
        }
        ++parts;
    }
    return parts >= 2;
}

/// Whether no noun follows the possessive word `k`: a conjunction or a preposition comes next.
bool WordForms::ownsNothing(qsizetype k) const
{
    // "It's Anna Schmidt's.", "Tom Jones's is here": what someone owns may be named before.
    static const WordSet next = wordList(u"organisations.wordsAfterAnOwner");
    const qsizetype after = m_words[k].writtenEnd;
    if (after >= m_text.size() || m_text[after] != u' ' || k + 1 >= m_words.size()) {
        return false;
    }
    return !m_words[k + 1].capitalised && m_words[k + 1].start == after + 1
        && next.contains(m_reading.key(m_words[k + 1]));
}

/// Whether a German compound ends in the word for a range of goods or a product's kind: "das Regalsystem Lindau",
/// "die Sofaserie Bergen", "das Schreibtischmodell Oslo", whose name follows it as a town's never does.
bool WordForms::namesAKindOfGoods(QStringView word)
{
    static const std::array<QStringView, 7> endings { u"system", u"serie", u"modell", u"vorlage", u"design",
        u"kollektion", u"paket" };
    return word.size() > 8
        && std::any_of(endings.begin(), endings.end(), [word](QStringView end) { return endsIn(word, end); });
}

} // namespace corvane::detector
