#include "detector/OrganisationsThatSign.h"

#include "detector/OrganisationCues.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// "Hausverwaltung Ilmtal Wohnen, Herr Kuczera, 03643 …", "Agence Saône Habitat, Mme Marchetti, …": a letter-head
/// or a card that opens its line with the firm's trade, bare of any article, and goes on with its name, then a
/// comma and how to reach it, or a colon and what the letter is ("Hausverwaltung Auwald Immobilien: Abrechnung
/// …"), files the trade as a heading; the firm is the name after it. Inside a sentence the trade stays the name's
/// ("an Hausverwaltung Sternberg überweisen").
void OrganisationsThatSign::dropLetterheadKinds(QList<NameToken>& out) const
{
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName || t.end >= m_text.size()
            || (m_text[t.end] != u',' && m_text[t.end] != u':')) {
            continue;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k + 1 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].end > t.end
            || !m_reading.opensTextLine(k) || !m_words[k + 1].capitalised || m_words[k].possessive
            || m_words[k + 1].start - m_words[k].writtenEnd != 1 || m_text[m_words[k].writtenEnd] != u' ') {
            continue;
        }
        const Word& kind = m_words[k];
        if ((m_reading.isHeadWord(kind) || m_profile->organizationCues.contains(m_reading.key(kind)))
            && !m_reading.isSuffix(kind) && !m_reading.isHeadWord(m_words[k + 1])) {
            t.start = m_words[k + 1].start;
        }
    }
}

/// "Syndic Les Toits de Lyon — Convocation …", "Asociación de vecinos Manos Unidas — carta al …", "Tischlerei
/// Hobelspan — Angebot …": a letter-head opens its line with the kind of firm or club, what it does, its name, then
/// a dash before what the letter is; the firm is the name, whatever words it is named with. Inns, nurseries and
/// print shops carry their kind on their sign, which is left as it is.
void OrganisationsThatSign::addFirmsOfLetterheadsBeforeADash(QList<NameToken>& out) const
{
    if (m_language == english) {
        return;
    }
    static const WordSet signs = wordList(u"organisations.letterheadKinds");
    // "Cabinet de podologie Pas à Pas": French joins the words of a shop's name with "à" too.
    static const WordSet joins = wordList(u"organisations.particlesOfLetterheads");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& kind = m_words[k];
        if (!kind.capitalised || !m_reading.opensTextLine(k) || signs.contains(m_reading.key(kind))
            || TextReading::isAcronym(kind)
            || !(m_reading.isHeadWord(kind) || m_profile->organizationCues.contains(m_reading.key(kind)))) {
            continue;
        }
        // What it does, in lower case or after "de" ("de vecinos", "de Salud", "vecinal").
        qsizetype from = k + 1;
        for (int described = 0; described < 3 && from + 1 < m_words.size(); ++described) {
            const Word& w = m_words[from];
            const Word& next = m_words[from + 1];
            if (!joinable(m_text, m_words[from - 1].writtenEnd, w.start)) {
                break;
            }
            if (!w.capitalised && !joins.contains(m_reading.key(w))) {
                ++from;
                continue;
            }
            // "Cabinet d'orthophonie …": French elides "de" before a vowel.
            const bool of = !w.capitalised
                && (m_reading.key(w).text == u"de" || m_reading.key(w).text == u"für"
                    || (m_language == french && m_reading.key(w).text == u"d"));
            if (of && !next.capitalised) {
                from += 2;
                continue;
            }
            if (of && next.capitalised && from + 2 < m_words.size() && m_words[from + 2].capitalised
                && m_reading.commonWordsOnly(from + 1, from + 2) && !m_reading.isStop(next)
                && !joins.contains(m_reading.key(next))) {
                from += 2;
                continue;
            }
            break;
        }
        if (from >= m_words.size() || !m_words[from].capitalised || m_reading.isTitle(m_words[from])
            || !joinable(m_text, m_words[from - 1].writtenEnd, m_words[from].start)) {
            continue;
        }
        // The name runs to the dash, across its small words.
        qsizetype to = from;
        bool dash = false;
        bool closesLine = false;
        while (to < m_words.size() && to - from < 7) {
            const Word& w = m_words[to];
            if (!w.capitalised && !joins.contains(m_reading.key(w))) {
                break;
            }
            // "Cabinet Duval à Vannes": a town after "à" is where the firm is.
            if (!w.capitalised && m_reading.key(w).text == u"à" && to + 1 < m_words.size()
                && (l.places.contains(m_reading.key(m_words[to + 1]))
                    || l.worldPlaces.contains(m_reading.key(m_words[to + 1])))) {
                break;
            }
            const QStringView gap = m_reading.gapAfter(to);
            ++to;
            if (indexOfChar(gap, u'—') >= 0 || indexOfChar(gap, u'–') >= 0) {
                dash = gap.trimmed().size() == 1 && to < m_words.size();
                break;
            }
            if (to == m_words.size() || indexOfChar(gap, u'\n') >= 0) {
                closesLine = gap.trimmed().isEmpty();
                break;
            }
            if (!joinable(m_text, w.writtenEnd, to < m_words.size() ? m_words[to].start : m_text.size())) {
                break;
            }
        }
        if (closesLine && !dash) {
            // "Praxis für Ergotherapie Handwerk & Herz": the one noun after "für" is what the practice does.
            if (from == k + 2 && to - from >= 2 && m_reading.lower(m_words[k + 1]) == u"für") {
                ++from;
            }
            if (!m_reading.headsALineAlone(k, from, to)) {
                continue;
            }
        }
        if ((!dash && !closesLine) || !m_words[to - 1].capitalised || m_personContexts.looksLikePerson(from, to)
            || (l.given.contains(m_reading.key(m_words[from])) && to - from == 2
                && l.family.contains(m_reading.key(m_words[from + 1])))
            || l.places.contains(to - from == 1 ? m_reading.key(m_words[from]) : m_reading.phrase(from, to))) {
            continue;
        }
        const qsizetype begin = m_words[from].start;
        const qsizetype finish = m_words[to - 1].end;
        out.removeIf([&](const NameToken& t) { return t.start < finish && m_words[k].start < t.end; });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
    }
    if (!more.isEmpty()) {
        out.append(more);
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Praxis Dr. Seidler, Lindenweg 4, …", "Cabinet du Dr Amrani · 3 rue …": a practice's letter-head, its kind and
/// its doctor before how to reach it, names the doctor, whom the address reaches; "die Praxis Dr. Ruhwald" inside a
/// sentence, and a practice of colleagues ("Praxis Dr. Kern & Kollegen"), are named by the practice.
void OrganisationsThatSign::readLetterheadPracticesAsTheirDoctor(QList<NameToken>& out) const
{
    if (m_language == english) {
        return;
    }
    static const WordSet of = wordList(u"organisations.ofPractices");
    static const Endings practices { u"praxis"_qs };
    static const WordSet kinds = wordList(u"organisations.practices");
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& kind = m_words[k];
        if (!kind.capitalised || !m_reading.opensTextLine(k)
            || !(kinds.contains(m_reading.key(kind)) || practices.any(m_reading.lower(kind), 3))) {
            continue;
        }
        qsizetype title = k + 1;
        if (!m_words[title].capitalised && of.contains(m_reading.key(m_words[title]))) {
            ++title;
        }
        if (title + 1 >= m_words.size() || !m_reading.isTitle(m_words[title]) || !m_words[title + 1].capitalised) {
            continue;
        }
        qsizetype to = title + 2;
        while (to < m_words.size() && to - title < 3 && m_reading.continues(to)) {
            ++to;
        }
        const QStringView gap = m_reading.gapAfter(to - 1);
        const QStringView closing = gap.trimmed();
        if (closing.isEmpty() || (closing.front() != u',' && closing.front() != u'·')) {
            continue;
        }
        const qsizetype start = m_words[title + 1].start;
        const qsizetype end = m_words[to - 1].end;
        if (indexOfChar(QStringView(m_text).sliced(start, end - start), u'&') >= 0
            || std::any_of(m_words.begin() + title + 1, m_words.begin() + to,
                [this](const Word& w) { return m_reading.isSuffix(w) || m_reading.isHeadWord(w); })) {
            continue;
        }
        out.removeIf([&](const NameToken& t) { return t.start < end && kind.start < t.end; });
        out.append({ start, end, { { NameTag::personalName, 0.85 } } });
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Antwort von Parkwerk: Danke, …": a review's reply is labelled with who answers it, in German the firm
/// reviewed unless a given name or a surname says a person answers ("Antwort von Detlef:"); French and Spanish
/// writers put the person answering there most.
void OrganisationsThatSign::addFirmsThatReplyToReviews(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const QStringView label = u"antwort";
    static const std::vector<quint64> cues { hashWord(label) };
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
        if (m_reading.lower(m_words[k]) != label || m_reading.lower(m_words[k + 1]) != u"von"
            || m_words[k + 1].capitalised || !m_reading.opensTextLine(k)) {
            continue;
        }
        const qsizetype from = k + 2;
        qsizetype to = from + 1;
        while (to < m_words.size() && to - from < 3 && m_reading.continues(to)) {
            ++to;
        }
        const QStringView after = m_reading.gapAfter(to - 1);
        const Word& first = m_words[from];
        if (!first.capitalised || !after.trimmed().startsWith(u':') || m_reading.isStop(first)
            || m_reading.isTitle(first) || m_profile->determiners.contains(m_reading.key(first))
            || l.given.contains(m_reading.key(first)) || l.family.contains(m_reading.key(m_words[to - 1]))
            || l.places.contains(m_reading.key(first))) {
            continue;
        }
        // A word no list knows as anyone's, read as whoever speaks before the colon, is the firm's.
        const auto speaker = std::find_if(out.begin(), out.end(), [&](const NameToken& t) {
            return t.start == first.start && t.end == m_words[to - 1].end && !t.hypotheses.isEmpty()
                && t.hypotheses.first().tag == NameTag::personalName;
        });
        if (speaker != out.end()) {
            speaker->hypotheses = { { NameTag::organizationName, 0.8 } };
        } else {
            more.append({ first.start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Delivery note: Lintel — 2 × card reader", "Payment reminder — Fennel Print", "Invoice SC-0419 · Fettle Bikes ·
/// 2 × …": a line that opens with the word for a firm's paper, its number or none, and a dash, a colon or a dot,
/// names the firm that sent it, up to the line's end or the items after another dash or dot. A date, a month or
/// someone's given name there says when or for whom; an amount after the dash says what a job cost.
void OrganisationsThatSign::addFirmsADocumentOpensWith(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet papers = wordList(u"organisations.papers");
    static const WordSet twoWordPapers = wordList(u"organisations.twoWordPapers");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised || !m_reading.opensTextLine(k)) {
            continue;
        }
        qsizetype from = k + 1;
        if (!papers.contains(m_reading.key(m_words[k]))) {
            static const WordSet seconds = wordList(u"organisations.secondWordsOfPapers");
            if (!twoWordPapers.contains(m_reading.key(m_words[k])) || m_words[k + 1].capitalised
                || !seconds.contains(m_reading.key(m_words[k + 1]))) {
                continue;
            }
            ++from;
        }
        // The paper's number, in capitals and digits ("SC-0419", "#2231"), may stand before the dash.
        qsizetype at = m_words[from - 1].writtenEnd;
        bool numbered = false;
        while (at < m_text.size()
            && (m_text[at] == u' ' || m_text[at] == u'#' || m_text[at] == u'-' || m_text[at] == u'/'
                || m_text[at].isDigit() || (m_text[at].isUpper() && numbered)
                || (m_text[at].isUpper() && at + 1 < m_text.size() && m_text[at + 1] != u' '
                    && !m_text[at + 1].isLower()))) {
            numbered = numbered || m_text[at] != u' ';
            ++at;
        }
        // "-" alone, after blanks, is a dash; inside the number it joins.
        if (at > 0 && m_text[at - 1] == u'-' && at >= 2 && m_text[at - 2] == u' ') {
            --at;
        }
        if (at >= m_text.size()) {
            continue;
        }
        const QChar separator = m_text[at];
        if (separator != u'\u2014' && separator != u'\u2013' && separator != u':' && separator != u'\u00b7'
            && separator != u'|' && separator != u'-') {
            continue;
        }
        qsizetype nameAt = at + 1;
        while (nameAt < m_text.size() && m_text[nameAt] == u' ') {
            ++nameAt;
        }
        from = m_reading.wordAt(nameAt);
        if (from >= m_words.size() || m_words[from].start != nameAt || !m_words[from].capitalised) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(from);
        if (end - from > 5) {
            continue;
        }
        // What follows the name: the line's end, or another dash or dot and the items, not an amount.
        const qsizetype after = m_words[end - 1].writtenEnd;
        qsizetype next = after;
        while (next < m_text.size() && m_text[next] == u' ') {
            ++next;
        }
        bool closed = next >= m_text.size() || m_text[next] == u'\n';
        if (!closed && next > after
            && (m_text[next] == u'\u2014' || m_text[next] == u'\u2013' || m_text[next] == u'\u00b7')) {
            qsizetype item = next + 1;
            while (item < m_text.size() && m_text[item] == u' ') {
                ++item;
            }
            closed = item < m_text.size() && m_text[item].isDigit();
        }
        const Word& first = m_words[from];
        const Phrase name = m_reading.phrase(from, end);
        if (!closed || m_reading.isStop(first) || m_reading.isTitle(first)
            || TextReading::monthsAndDays().contains(m_reading.key(first))
            || TextReading::articles().contains(m_reading.key(first))
            || (l.given.contains(m_reading.key(first)) && !m_wordForms.endsWithSuffix(from, end))
            || l.places.contains(name) || l.worldPlaces.contains(name) || m_personContexts.namedAsSomeone(from, end)
            || TextReading::departments().contains(m_reading.key(first))) {
            continue;
        }
        const qsizetype start = first.start;
        const qsizetype finish = m_words[end - 1].end;
        out.removeIf([&](const NameToken& o) {
            return o.start < finish && start < o.end && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::personalName;
        });
        more.append({ start, finish, { { NameTag::organizationName, 0.85 } } });
    }
    addFirmsHeadingTheirPapers(out, more);
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Kestrel Hill Strings — concert dates", "Ferny Brook Gardeners — show schedule for members": a line that opens
/// with a name and, after a dash, says in lower case which paper it heads is the letter-head of the firm or the
/// club that sends it, however common its words. A greeting, a day or someone there opens a message instead
/// ("Morning all — standup"), and a sentence after the dash asks or tells something ("Quick one — does anyone…").
void OrganisationsThatSign::addFirmsHeadingTheirPapers(QList<NameToken>& out, QList<NameToken>& more) const
{
    static const WordSet papers = wordList(u"organisations.noticesAndLists");
    static const WordSet events = wordList(u"organisations.fairsAndDays");
    static const WordSet joiners = wordList(u"organisations.andOfThe");
    static const WordSet addressed = wordList(u"organisations.forOrTo");
    const Lexicon& l = m_lexicon;
    const QStringView text(m_text);
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& first = m_words[k];
        if (!first.capitalised || !m_reading.opensTextLine(k) || m_reading.isStop(first) || m_reading.isTitle(first)
            || TextReading::isAcronym(first) || TextReading::monthsAndDays().contains(m_reading.key(first))
            || m_profile->greetings.contains(m_reading.key(first))) {
            continue;
        }
        qsizetype to = k;
        bool dash = false;
        while (to < m_words.size() && to - k < 6) {
            const Word& w = m_words[to];
            if (!w.capitalised
                && !(to > k && joiners.contains(m_reading.key(w)) && to + 1 < m_words.size()
                    && m_words[to + 1].capitalised)) {
                break;
            }
            const QStringView gap = m_reading.gapAfter(to);
            ++to;
            if (indexOfChar(gap, u'\u2014') >= 0 || indexOfChar(gap, u'\u2013') >= 0) {
                dash = trim(gap).size() == 1 && to < m_words.size();
                break;
            }
            if (to == m_words.size() || !joinable(m_text, w.writtenEnd, m_words[to].start)) {
                break;
            }
        }
        if (!dash || !m_words[to - 1].capitalised) {
            continue;
        }
        // What the paper is, in lower case to the line's end, with whom it is for after "for" or "to".
        const qsizetype lineEnd = [&] {
            const qsizetype n = indexOfChar(text, u'\n', m_words[to].start);
            return n < 0 ? text.size() : n;
        }();
        const QStringView rest = text.sliced(m_words[to].start, lineEnd - m_words[to].start);
        if (std::any_of(rest.begin(), rest.end(),
                [](QChar c) { return c == u'.' || c == u'!' || c == u'?' || c == u':' || c.isDigit(); })) {
            continue;
        }
        bool paper = false;
        qsizetype j = to;
        for (; j < m_words.size() && m_words[j].start < lineEnd && j - to < 4; ++j) {
            const Word& w = m_words[j];
            if (w.capitalised || m_reading.isStop(w) || addressed.contains(m_reading.key(w))) {
                break;
            }
            paper = paper || papers.contains(m_reading.key(w));
        }
        const bool closed = j == m_words.size() || m_words[j].start >= lineEnd
            || (j > to && addressed.contains(m_reading.key(m_words[j])));
        const Phrase name = to - k == 1 ? Phrase {} : m_reading.phrase(k, to);
        const WordKey& joined = to - k == 1 ? m_reading.key(first) : name;
        // An event heads its papers as well ("Summer Fair — stall list"), and two common words name a room or a
        // group as often as a club ("Staff Room — cleaning rota", "Book Club — reading list").
        if (!paper || !closed || m_personContexts.looksLikePerson(k, to)
            || events.contains(m_reading.key(m_words[to - 1]))
            || (to - k <= 2 && m_wordForms.commonWordsOfAnyLanguage(k, to))
            || (to - k == 1 && !m_reading.noWords(k, to)) || l.given.contains(joined) || l.places.contains(joined)
            || l.worldPlaces.contains(joined) || TextReading::departments().contains(m_reading.key(first))) {
            continue;
        }
        const qsizetype start = first.start;
        const qsizetype finish = m_words[to - 1].end;
        out.removeIf([&](const NameToken& o) {
            return o.start < finish && start < o.end && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::personalName;
        });
        more.append({ start, finish, { { NameTag::organizationName, 0.85 } } });
    }
}

/// "Carys, Scruffs to Fluffs, 07700 900 619", "Wenke Petersen · Leitung Einkauf · Hafenkante · +49 421…",
/// "Customer Support Lead | Ledgerly", "…non-refundable. — Black Lantern": a line signed in parts by someone's job
/// names the firm they write for in the part that follows, where the line ends or a number or an address to reach
/// them comes next; after someone's own name only a number or an address to reach them says the part between is
/// their firm ("Thanks, Anna, Rota Planner" names a product), and a line's last part after a closing dash signs
/// it. Whatever language the line is in, its shape is the same; a team or a desk signs too and is no firm.
void OrganisationsThatSign::addFirmsOfSignatureLines(QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    struct Part
    {
        qsizetype start = 0;
        qsizetype end = 0;
        bool afterClosingDash = false;
    };
    static const QStringList separators
        = { u" \u2014 "_qs, u" \u2013 "_qs, u" \u00b7 "_qs, u" | "_qs, u" @ "_qs, u", "_qs };
    static const WordSet roles = wordList(u"organisations.signersRoles");
    // The team a message is signed by is no firm ("— Radu, Customer Success", "Leandro | Help Desk").
    static const WordSet teams = wordList(u"organisations.signingTeams");
    static const WordSet joiners = wordList(u"organisations.joinersOfSignatureLines");
    const auto wordsIn = [this](qsizetype start, qsizetype end) {
        return std::pair { m_reading.wordAt(start), m_reading.wordAt(end) };
    };
    const auto isRole = [&](const Part& p) {
        const auto [from, to] = wordsIn(p.start, p.end);
        if (to <= from || to - from > 5) {
            return false;
        }
        // "Büroleitung", "Vertriebsleiterin", "Office Management": German joins the role to what it leads.
        static const Endings roleEnds { u"leitung"_qs, u"leiter"_qs, u"leiterin"_qs, u"führung"_qs, u"referent"_qs,
            u"referentin"_qs, u"assistenz"_qs, u"management"_qs };
        return std::any_of(m_words.begin() + from, m_words.begin() + to,
            [&](const Word& w) { return roles.contains(m_reading.key(w)) || roleEnds.any(m_reading.lower(w), 0); });
    };
    const auto personAt = [&](const Part& p) {
        return std::find_if(out.begin(), out.end(), [&](const NameToken& t) {
            return t.start == p.start && t.end == p.end && !t.hypotheses.isEmpty()
                && t.hypotheses.first().tag == NameTag::personalName;
        });
    };
    // "Orla, Dental Nurse": what someone's job ends in says the part is theirs, no firm's.
    const auto endsInSomeonesRole = [&](const Part& p) {
        const qsizetype to = m_reading.wordAt(p.end);
        return to >= 1 && to <= m_words.size()
            && (PersonVerbs::peoplesRoles().contains(m_reading.key(m_words[to - 1]))
                || PersonContexts::kinAndRoles().contains(m_reading.key(m_words[to - 1]))
                || PersonContexts::jobRoles().contains(m_reading.key(m_words[to - 1]))
                || PersonContexts::jobTitles().contains(m_reading.key(m_words[to - 1])));
    };
    const auto reaches = [&](const Part& p) {
        const QStringView part = QStringView(m_text).sliced(p.start, p.end - p.start);
        return part.front().isDigit() || part.front() == u'+' || indexOfChar(part, u'@') >= 0
            || part.startsWith(u"www."_qs);
    };
    QList<NameToken> more;
    // Where a separator may start: a comma before a blank, or a blank before one of the marks. Their marks are rare
    // in prose, so the library's search finds them many characters at a time, where reading every character stopped
    // at every blank.
    std::vector<qsizetype> spots;
    for (const char16_t mark : { u',', u'\u2014', u'\u2013', u'\u00b7', u'|', u'@' }) {
        for (qsizetype q = m_reading.mayHoldMark(mark) ? m_text.indexOf(QChar(mark)) : -1; q >= 0;
             q = m_text.indexOf(QChar(mark), q + 1)) {
            if (mark == u',' ? q + 1 < m_text.size() && m_text[q + 1] == u' ' : q >= 1 && m_text[q - 1] == u' ') {
                spots.push_back(mark == u',' ? q : q - 1);
            }
        }
    }
    std::sort(spots.begin(), spots.end());
    std::size_t spot = 0;
    qsizetype lineStart = 0;
    while (lineStart < m_text.size()) {
        // A line may be the whole text: the library's search reads it many characters at a time.
        qsizetype lineEnd = m_reading.mayHoldMark(u'\n') ? m_text.indexOf(u'\n', lineStart) : -1;
        if (lineEnd < 0) {
            lineEnd = m_text.size();
        }
        QList<Part> parts;
        qsizetype partStart = lineStart;
        bool closingDash = false;
        for (qsizetype at = lineStart; at <= lineEnd; ++at) {
            // Elsewhere no separator opens and no part ends.
            while (spot < spots.size() && spots[spot] < at) {
                ++spot;
            }
            at = spot < spots.size() && spots[spot] < lineEnd ? spots[spot] : lineEnd;
            qsizetype width = 0;
            // Each separator's first two characters are a blank and a mark, or a comma and a blank: most blanks
            // and commas are followed by neither, and are no separator.
            const auto mayOpenSeparator = [&] {
                if (at + 1 >= lineEnd) {
                    return false;
                }
                const char16_t next = m_text[at + 1].unicode();
                return m_text[at] == u','
                    ? next == u' '
                    : next == u'\u2014' || next == u'\u2013' || next == u'\u00b7' || next == u'|' || next == u'@';
            };
            if (at < lineEnd && (m_text[at] == u' ' || m_text[at] == u',') && mayOpenSeparator()) {
                for (const QString& separator : separators) {
                    if (startsIn(QStringView(m_text).sliced(at, lineEnd - at), separator)) {
                        width = separator.size();
                        break;
                    }
                }
            }
            if (width == 0 && at < lineEnd) {
                continue;
            }
            Part part { partStart, at, closingDash };
            while (part.start < part.end && m_text[part.start].isSpace()) {
                ++part.start;
            }
            while (part.end > part.start && (m_text[part.end - 1].isSpace() || m_text[part.end - 1] == u'.')) {
                --part.end;
            }
            // "c'est la propriétaire. Maxence, Clé de Voûte": the signing part starts after the last sentence.
            for (qsizetype k = part.end - 2; k > part.start; --k) {
                if (m_text[k] == u' ' && (m_text[k - 1] == u'.' || m_text[k - 1] == u'!' || m_text[k - 1] == u'?')) {
                    part.start = k + 1;
                    break;
                }
            }
            parts.append(part);
            const QChar before = at > lineStart ? m_text[at - 1] : QChar(u'.');
            closingDash = width == 3 && (m_text[at + 1] == u'\u2014' || m_text[at + 1] == u'\u2013')
                && (before == u'.' || before == u'!' || before == u'?');
            partStart = at + width;
            at += std::max<qsizetype>(width, 1) - 1;
        }
        for (qsizetype n = 0; n < parts.size(); ++n) {
            const Part& part = parts[n];
            if (part.end <= part.start) {
                continue;
            }
            const bool last = n + 1 == parts.size();
            // "The boiler part is in now. Mairead, Copper Beech": someone who opens the line's last sentence, or
            // signs after its closing dash, and then a part that ends the line sign for their firm; after a
            // greeting's comma ("Thanks, Anna, Rota Planner") the part may be a product's.
            const bool signsLastSentence = n >= 1 && last && personAt(parts[n - 1]) != out.end()
                && !endsInSomeonesRole(part)
                && (parts[n - 1].afterClosingDash || parts[n - 1].start == lineStart
                    || (parts[n - 1].start >= 2 && m_text[parts[n - 1].start - 1] == u' '
                        && (m_text[parts[n - 1].start - 2] == u'.' || m_text[parts[n - 1].start - 2] == u'!'
                            || m_text[parts[n - 1].start - 2] == u'?')));
            const bool signedBefore = n >= 1
                && ((!last && reaches(parts[n + 1]) && personAt(parts[n - 1]) != out.end() && !isRole(part))
                    || isRole(parts[n - 1]) || signsLastSentence);
            if (!(signedBefore || (part.afterClosingDash && last)) || !(last || reaches(parts[n + 1]))) {
                continue;
            }
            const auto [from, to] = wordsIn(part.start, part.end);
            if (to <= from || to - from > 4 || m_words[from].start != part.start || m_words[to - 1].end != part.end
                || isRole(part)) {
                continue;
            }
            const bool named = std::all_of(m_words.begin() + from, m_words.begin() + to, [&](const Word& w) {
                return (w.capitalised && !TextReading::isAcronym(w)) || joiners.contains(m_reading.key(w));
            });
            const Word& first = m_words[from];
            const Phrase words = to - from == 1 ? Phrase {} : m_reading.phrase(from, to);
            const WordKey& joined = to - from == 1 ? m_reading.key(first) : words;
            // A firm signing with one word takes one no dictionary holds ("Mossgiel", "Ledgerly"), where one
            // word of the language names a team, a job or a desk ("— Office", "Ainara, Ayuda").
            const bool team = m_reading.namesATeam(from, to)
                || std::any_of(m_words.begin() + from, m_words.begin() + to,
                    [&](const Word& w) { return teams.contains(m_reading.key(w)); });
            // After its signer's job, though, the part is the firm's, whatever it is named with ("Head of Product ·
            // Tallyho").
            const bool afterRole = n >= 1 && isRole(parts[n - 1]);
            if (!named || team || (to - from == 1 && !m_reading.noWords(from, to) && !afterRole) || !first.capitalised
                || m_reading.isTitle(first) || m_profile->greetings.contains(m_reading.key(first))
                || l.places.contains(joined) || l.worldPlaces.contains(joined) || l.given.contains(m_reading.key(first))
                || l.family.contains(m_reading.key(m_words[to - 1]))
                || TextReading::departments().contains(m_reading.key(first))) {
                continue;
            }
            const auto covering = std::find_if(
                out.begin(), out.end(), [&](const NameToken& t) { return t.start < part.end && part.start < t.end; });
            const NameToken firm { part.start, part.end, { { NameTag::organizationName, 0.8 } } };
            // "Greer, Community Manager, Saltbox": the line's last part, read as whom it is signed by, follows
            // the job of whoever signed it; a team is listed beside people too ("apologies: Sales Team, Mahlit
            // Haile"), and someone's full name is theirs.
            const bool signerAfterRole
                = n >= 1 && to - from == 1 && isRole(parts[n - 1]) && personAt(part) != out.end() && [&] {
                      const auto [roleFrom, roleTo] = wordsIn(parts[n - 1].start, parts[n - 1].end);
                      return std::none_of(m_words.begin() + roleFrom, m_words.begin() + roleTo,
                          [&](const Word& w) { return teams.contains(m_reading.key(w)); });
                  }();
            // "— Sanjay, ClearSight": a word with a capital inside is a product's.
            if ((covering == out.end() || signerAfterRole) && !m_reading.capitalInside(firm)
                && !l.neverNames.contains(m_reading.key(first))) {
                if (signerAfterRole) {
                    out.erase(personAt(part));
                }
                more.append(firm);
            }
        }
        lineStart = lineEnd + 1;
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "— Snežana Vuković, Boxwell", "Mit freundlichen Grüßen, Cornelius Adjei, Feinwerk, Tel. …", "Regards, Bart —
/// Old Mill Flour, Weir Cottage, …", "Gruß, Theda von Werkbank": a message signed after a dash or a sign-off by
/// its writer, then a comma, a dash or "from" and a name before the line ends, an address or a way to reach them,
/// signs with the firm the writer is with. After a comma a job's title is words and no name ("— Ottavio, Head of
/// Sales", "Responsable RH"); a place is a list's.
void OrganisationsThatSign::addSignersFirms(QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    static const WordSet withFirm = wordList(u"organisations.signersFirmPrepositions");
    static const WordSet contacts = wordList(u"organisations.phoneLabels");
    // The sign-offs a writer's name follows, in the singular too ("Un saludo,").
    static const WordSet signOffs = wordList(u"organisations.signOffs");
    QList<NameToken> more;
    QList<qsizetype> firms;
    for (qsizetype index = 0; index < out.size(); ++index) {
        const NameToken& t = out[index];
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        const qsizetype first = m_reading.wordAt(t.start);
        qsizetype from = m_reading.wordAt(t.end);
        if (first >= m_words.size() || from >= m_words.size()) {
            continue;
        }
        // Signed after a dash that opens the line or ends a sentence, or after a sign-off's comma.
        const bool signs = m_personContexts.signsAfterDash(first, first + 1)
            || m_personContexts.signsAfterDash(first, from)
            || (first >= 1 && m_reading.commaBefore(first) && signOffs.contains(m_reading.key(m_words[first - 1])));
        if (!signs) {
            continue;
        }
        const QStringView gap = QStringView(m_text).sliced(t.end, m_words[from].start - t.end);
        const bool afterDash = gap == u" \u2014 "_qs || gap == u" \u2013 "_qs;
        bool afterWith = false;
        if (gap == u", "_qs || afterDash) {
            // The firm follows the writer's comma or dash.
        } else if (trim(gap).isEmpty() && withFirm.contains(m_reading.key(m_words[from])) && !m_words[from].capitalised
            && from + 1 < m_words.size()) {
            ++from;
            afterWith = true;
        } else {
            continue;
        }
        qsizetype to = from;
        while (to < m_words.size() && m_words[to].capitalised
            && (to == from || joinable(m_text, m_words[to - 1].writtenEnd, m_words[to].start)) && to - from < 4) {
            ++to;
        }
        if (to == from || to - from > 3) {
            continue;
        }
        // What follows the name: the line's end, or a comma and a way to reach the writer; after a dash, where a
        // letter-head's lines are run together, its address too.
        const qsizetype after = m_words[to - 1].writtenEnd;
        const QStringView rest = QStringView(m_text).sliced(after);
        const bool ends = !afterDash && (rest.isEmpty() || rest.front() == u'\n' || trim(rest.left(2)) == u"."_qs);
        bool reached = false;
        if (!ends && rest.startsWith(u", "_qs) && to < m_words.size()) {
            const QStringView next = trim(rest.sliced(2));
            const QStringView line = next.left(next.indexOf(u'\n') < 0 ? next.size() : next.indexOf(u'\n'));
            reached = contacts.contains(m_reading.key(m_words[to]))
                || (afterDash && std::any_of(line.begin(), line.end(), [](QChar c) { return c.isDigit(); }))
                || m_profile->determiners.contains(m_reading.key(m_words[from]))
                || (!next.isEmpty() && (next.front().isDigit() || next.front() == u'+'))
                || indexOfChar(next.left(next.indexOf(u' ') < 0 ? next.size() : next.indexOf(u' ')), u'@') >= 0;
        }
        if (!ends && !reached) {
            continue;
        }
        const Word& head = m_words[from];
        const Phrase words = to - from == 1 ? Phrase {} : m_reading.phrase(from, to);
        const WordKey& joined = to - from == 1 ? m_reading.key(head) : words;
        if (m_reading.isTitle(head) || TextReading::isAcronym(head)
            || TextReading::departments().contains(m_reading.key(head)) || l.places.contains(joined)
            || l.worldPlaces.contains(joined) || l.given.contains(m_reading.key(head))
            || l.neverNames.contains(m_reading.key(head))
            || std::any_of(m_words.begin() + from, m_words.begin() + to,
                [this](const Word& w) { return TextReading::isAcronym(w); })
            || (!afterWith && !afterDash && !m_profile->determiners.contains(m_reading.key(head))
                && (ends ? !m_reading.noWords(from, to) && !m_organisationCues.namedInCapitalisedWords(from, to)
                         : m_wordForms.commonWordsOfAnyLanguage(from, to)))) {
            continue;
        }
        const qsizetype start = head.start;
        const qsizetype end = m_words[to - 1].end;
        const auto covering
            = std::find_if(out.begin(), out.end(), [&](const NameToken& o) { return o.start < end && start < o.end; });
        if (covering == out.end()) {
            more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
        } else if (covering->start == start && covering->end == end && !covering->hypotheses.isEmpty()
            && covering->hypotheses.first().tag == NameTag::personalName && m_reading.noWords(from, to)
            && !l.family.contains(joined)) {
            // Read as a second someone, though no one signs with another's name.
            firms.append(covering - out.begin());
        }
    }
    for (const qsizetype k : firms) {
        out[k].hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Gruß, Wenke Albers · Leitung Einkauf · Strandgut · +49 …", "Ioana Pop — Responsable achats — La Fabrique —
/// 06 …": a signature that runs its parts together between dots, dashes or bars gives the writer's job in words
/// and then the firm they are with, before a way to reach them. Whatever the firm is named with, its place in
/// the line says what it is; a town there is a list's.
void OrganisationsThatSign::addFirmsSignedAfterARole(QList<NameToken>& out) const
{
    if (m_language == english) {
        return;
    }
    static const std::array<QStringView, 4> separators = { u" \u00B7 ", u" \u2014 ", u" \u2013 ", u" | " };
    const Lexicon& l = m_lexicon;
    const QStringView text(m_text);
    // The end of the part of a line that opens at `from`: the next separator, or the line's end.
    const auto partEnd = [&text](qsizetype from, QStringView separator) {
        const qsizetype line = text.indexOf(u'\n', from);
        const qsizetype next = text.indexOf(separator, from);
        const qsizetype lineEnd = line < 0 ? text.size() : line;
        return next < 0 || next > lineEnd ? lineEnd : next;
    };
    const auto plainWords = [&text](qsizetype from, qsizetype to) {
        const QStringView part = text.sliced(from, to - from);
        return !part.isEmpty()
            && std::none_of(part.begin(), part.end(), [](QChar c) { return c.isDigit() || c == u'@'; });
    };
    // A job is named with words, in any of the languages and in the plural too ("Responsable de Compras").
    const auto jobWords = [this](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            if (m_reading.isKnownWord(m_words[k]) || m_reading.noWords(k, k + 1)) {
                return false;
            }
        }
        return true;
    };
    QList<NameToken> more;
    for (const NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        const auto separator = std::find_if(
            separators.begin(), separators.end(), [&](QStringView s) { return text.sliced(t.end).startsWith(s); });
        if (separator == separators.end()) {
            continue;
        }
        const qsizetype roleStart = t.end + separator->size();
        const qsizetype roleEnd = partEnd(roleStart, *separator);
        if (roleEnd >= text.size() || !text.sliced(roleEnd).startsWith(*separator) || !plainWords(roleStart, roleEnd)) {
            continue;
        }
        const qsizetype firmStart = roleEnd + separator->size();
        const qsizetype firmEnd = partEnd(firmStart, *separator);
        // A way to reach the writer follows the firm.
        const QStringView after = text.sliced(firmEnd);
        if (!after.startsWith(*separator) || after.size() <= separator->size()
            || !(after[separator->size()].isDigit() || after[separator->size()] == u'+')
            || !plainWords(firmStart, firmEnd)) {
            continue;
        }
        const qsizetype role = m_reading.wordAt(roleStart);
        const qsizetype from = m_reading.wordAt(firmStart);
        qsizetype to = from;
        while (to < m_words.size() && m_words[to].end <= firmEnd) {
            ++to;
        }
        if (role >= from || from - role > 4 || to == from || to - from > 4 || !jobWords(role, from)) {
            continue;
        }
        const Word& head = m_words[from];
        const WordKey& joined = to - from == 1 ? m_reading.key(head) : m_reading.phrase(from, to);
        if (!head.capitalised || m_reading.isTitle(head) || TextReading::departments().contains(m_reading.key(head))
            || l.places.contains(joined) || l.worldPlaces.contains(joined) || l.given.contains(joined)) {
            continue;
        }
        more.append({ head.start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Grüße, Jadwiga Wróbel, Kaffeeklatsch", "Maxence, Clé de Voûte", "L'équipe Vélo Facile", "Ihr Team vom
/// Bewegungsraum": a message signed, at its line's end, by someone and then a name after their comma, or by the
/// team of a name, is signed for the firm that name is, whatever it is named with; a town there is a list's, and
/// a team named by what it does is a department.
void OrganisationsThatSign::addFirmsThatSign(QList<NameToken>& out) const
{
    if (m_language == english) {
        return;
    }
    static const WordSet teams = wordList(u"organisations.teamsThatSign");
    static const WordSet of = wordList(u"organisations.ofTeams");
    const Lexicon& l = m_lexicon;
    const QStringView text(m_text);
    QList<NameToken> more;
    // Whether the name that ends before word `end` ends its line, or the text.
    const auto endsLine = [&](qsizetype end) {
        const qsizetype after = m_words[end - 1].writtenEnd;
        const QStringView rest = text.sliced(after, (end < m_words.size() ? m_words[end].start : text.size()) - after);
        return end == m_words.size() ? trim(rest).isEmpty() || trim(rest) == u"." : indexOfChar(rest, u'\n') >= 0;
    };
    const auto firmName = [&](qsizetype from, qsizetype end) {
        const Word& head = m_words[from];
        const WordKey& joined = end - from == 1 ? m_reading.key(head) : m_reading.phrase(from, end);
        return end - from <= 4 && head.capitalised && !m_reading.isStop(head) && !m_reading.isTitle(head)
            && !TextReading::isAcronym(head) && !TextReading::departments().contains(m_reading.key(head))
            && !l.places.contains(joined) && !l.worldPlaces.contains(joined) && !l.given.contains(m_reading.key(head))
            && !l.family.contains(joined) && !m_words[end - 1].possessive;
    };
    qsizetype t = 0;
    for (qsizetype k = 1; k < m_words.size(); ++k) {
        const Word& before = m_words[k - 1];
        qsizetype from = -1;
        if (m_text[before.writtenEnd] == u',' && before.writtenEnd + 2 == m_words[k].start) {
            // After someone's name and its comma.
            while (t < out.size() && out[t].end < before.writtenEnd) {
                ++t;
            }
            if (t < out.size() && out[t].end == before.writtenEnd && !out[t].hypotheses.isEmpty()
                && out[t].hypotheses.first().tag == NameTag::personalName) {
                from = k;
            }
        } else if (teams.contains(m_reading.key(before)) && !m_words[k].capitalised
            && of.contains(m_reading.key(m_words[k])) && k + 1 < m_words.size()) {
            from = k + 1;
        }
        if (from < 0 || from >= m_words.size() || !m_words[from].capitalised) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(from);
        // Departments and roles sign so too ("Léonie, Service Client", "Ainara, Ayuda"), named with common
        // words, where a firm's name is made up.
        if (end > from && endsLine(end) && firmName(from, end) && !m_wordForms.commonWordsOfAnyLanguage(from, end)
            && std::none_of(m_words.begin() + from, m_words.begin() + end,
                [](const Word& w) { return TextReading::isAcronym(w); })) {
            more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Viele Grüße, Ihr Mehlwerk-Team", "L'équipe Pain Perdu": a reply signed by its team at the end of the text
/// or its line gives the firm's name, whatever it is made of. A practice's or a hotel's own team ("Ihr
/// Praxis-Team") and a department's ("L'équipe Support") are named by a word of the language, and stay.
void OrganisationsThatSign::addFirmsSigningAsTheirTeam(QList<NameToken>& out) const
{
    if (m_language != german && m_language != french) {
        return;
    }
    const auto closesLine = [this](qsizetype w) {
        const QStringView rest = QStringView(m_text).sliced(m_words[w].writtenEnd);
        const qsizetype newline = indexOfChar(rest, u'\n');
        const QStringView tail = trim(newline < 0 ? rest : rest.left(newline));
        return tail.isEmpty() || tail == u"!" || tail == u".";
    };
    const WordDictionary& d = WordDictionary::shipped();
    QList<NameToken> more;
    if (m_language == german) {
        static const WordSet yours = wordList(u"organisations.germanYours");
        static const std::vector<quint64> cues = TextReading::hashesOf(yours);
        if (!m_reading.mayWriteAnyOf(cues)) {
            return;
        }
        for (qsizetype k = m_reading.nextCapital(1); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
            const Word& w = m_words[k];
            const QStringView word = m_reading.lower(w);
            if (!w.capitalised || !endsIn(word, u"-team"_qs) || word.size() < 9 || !closesLine(k)
                || !yours.contains(m_reading.key(m_words[k - 1]))) {
                continue;
            }
            const QStringView name = word.chopped(5);
            const bool worded = d.spellings(name) != 0 || (name.endsWith(u's') && d.spellings(name.chopped(1)) != 0)
                || indexOfChar(name, u'-') >= 0;
            if (!worded && !TextReading::departments().contains(wordKey(name))
                && !m_lexicon.given.contains(wordKey(name))) {
                more.append({ w.start, w.start + name.size(), { { NameTag::organizationName, 0.8 } } });
            }
        }
    } else {
        for (qsizetype k = m_reading.nextCapital(2); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
            const Word& team = m_words[k - 1];
            const Word& article = m_words[k - 2];
            if (m_reading.lower(team) != u"équipe" || m_reading.lower(article) != u"l" || !m_words[k].capitalised
                || !(article.sentenceStart || m_reading.opensTextLine(k - 2)
                    || (k >= 3 && m_reading.lower(m_words[k - 3]) == u"toute"))) {
                continue;
            }
            const qsizetype end = m_organisationCues.venueNameEnd(k);
            if (!closesLine(end - 1) || end - k > 4 || TextReading::departments().contains(m_reading.key(m_words[k]))
                || TextReading::isAcronym(m_words[k])
                || m_lexicon.places.contains(end - k == 1 ? m_reading.key(m_words[k]) : m_reading.phrase(k, end))
                || (end - k == 1 && (m_reading.spellingsOf(m_words[k]) & frenchWord) != 0)) {
                continue;
            }
            more.append({ m_words[k].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// Whom a letter greets when it names no one: "Dear Customer,", "Sehr geehrte Kundin,", "Cher Client,".
/// The offices, desks and groups that sign a message as a whole, as a department does.
const WordSet& OrganisationsThatSign::signingOffices()
{
    static const WordSet set = wordList(u"organisations.signingOffices");
    return set;
}

/// Whether thanks, or a task assigned, and the preposition they go to someone with stand right before word `from`:
/// "merci à", "gracias a", "thanks to", "thank you to", "danke an", "assigned to", "zugewiesen an".
bool OrganisationsThatSign::thanked(qsizetype from) const
{
    static const WordSet to = wordList(u"organisations.toWhomThanks");
    // "Grüße an Jurgita", "besos a Nahia", "love to Wren": greetings are sent to someone as thanks are.
    static const WordSet thanks = wordList(u"organisations.thanks");
    if (from < 2 || m_words[from - 1].capitalised || !to.contains(m_reading.key(m_words[from - 1]))
        || m_words[from].start - m_words[from - 1].writtenEnd != 1
        || m_words[from - 1].start - m_words[from - 2].writtenEnd != 1) {
        return false;
    }
    // "zugewiesen an Veikko", "assigned to Thiago", "asignado a Jhon": a ticket or a task is someone's.
    static const WordSet assigned = wordList(u"organisations.assigned");
    const WordKey& before = m_reading.key(m_words[from - 2]);
    return thanks.contains(before) || assigned.contains(before)
        || (from >= 3 && m_reading.lower(m_words[from - 2]) == u"you"
            && m_reading.lower(m_words[from - 3]) == u"thank");
}

/// "la factura de Movistar", "le devis de Brelvanne", "die Rechnung von Quellwerk", "the invoice from Brenmoor":
/// what a firm sends its customers, an invoice, a quote, an order or a contract, comes from a firm; a town a list
/// knows or shaped like one, a given name and a word of the language stay what they are.
bool OrganisationsThatSign::documentOfAFirm(qsizetype from, qsizetype to) const
{
    if (!m_profile->capitalsMarkNames && m_language != german) {
        return false;
    }
    if (from < 2 || to - from > 3 || m_words[from - 1].capitalised || m_words[to - 1].possessive) {
        return false;
    }
    static const WordSet of = wordList(u"organisations.ofDocuments");
    static const WordSet documents = wordList(u"organisations.documents");
    const qsizetype document = from - 2;
    if (!of.contains(m_reading.key(m_words[from - 1]))
        || (m_words[document].capitalised && m_profile->capitalsMarkNames)
        || !documents.contains(m_reading.key(m_words[document]))) {
        return false;
    }
    const Lexicon& l = m_lexicon;
    const Word& first = m_words[from];
    const Phrase joined = m_reading.phrase(from, to);
    return !m_reading.isStop(first) && !TextReading::isAcronym(first) && !l.given.contains(m_reading.key(first))
        && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
        && !TextReading::departments().contains(m_reading.key(first)) && !m_reading.namesATeam(from, to)
        && !m_wordForms.commonWordsOfAnyLanguage(from, to) && !l.neverNames.contains(m_reading.key(first))
        && !(m_language == english && TextReading::hasEnglishTownEnding(m_words[to - 1]))
        && (m_profile->capitalsMarkNames
            || (!m_wordForms.looksLikeNoun(first) && !m_wordForms.isBareGermanNoun(m_reading.lower(first))));
}

/// "— Leonor, Kitchenhaus", "— Grigore Popescu, Danube Logistics.": a line signed after its dash by someone, then
/// a comma and a name that ends the line, is signed for the firm; a role is named with common words ("— Ottavio
/// Bianchi-Raines, Head of Sales") and a town is one a list knows.
bool OrganisationsThatSign::signedForAFirm(qsizetype from, qsizetype to, const QList<NameToken>& out) const
{
    if (to - from > 3 || !m_reading.commaBefore(from) || out.isEmpty() || !m_profile->capitalsMarkNames) {
        return false;
    }
    const NameToken& signer = out.last();
    if (signer.hypotheses.isEmpty() || signer.hypotheses.first().tag != NameTag::personalName
        || signer.end != m_words[from - 1].end) {
        return false;
    }
    qsizetype start = from - 1;
    while (start > 0 && start > from - 5 && m_words[start].start > signer.start) {
        --start;
    }
    if (m_words[start].start != signer.start || !m_personContexts.signsAfterDash(start, from)) {
        return false;
    }
    const qsizetype after = m_words[to - 1].writtenEnd;
    const QStringView rest = QStringView(m_text).sliced(after, std::min<qsizetype>(2, m_text.size() - after));
    const bool endsLine = rest.isEmpty() || rest.startsWith(u'\n') || rest.startsWith(u',') || rest == u"."
        || (rest.startsWith(u'.') && rest.size() == 2 && rest[1].isSpace());
    const Lexicon& l = m_lexicon;
    const Word& first = m_words[from];
    const Phrase joined = m_reading.phrase(from, to);
    return endsLine && !m_words[to - 1].possessive && !m_reading.isStop(first)
        && !l.given.contains(m_reading.key(first)) && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
        && !TextReading::departments().contains(m_reading.key(first)) && !m_reading.namesATeam(from, to)
        && !m_wordForms.commonWordsOfAnyLanguage(from, to) && !TextReading::hasEnglishTownEnding(m_words[to - 1]);
}

} // namespace corvane::detector
