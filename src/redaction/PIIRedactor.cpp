#include "redaction/PIIRedactor.h"

#include "detector/NameFormReadings.h"
#include "detector/OrdinaryWordReadings.h"
#include "foundation/AsciiWords.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "redaction/BrainDirectory.h"
#include "redaction/PIIDetector.h"
#include "redaction/PersonNameForms.h"
#include "redaction/RedactionSettings.h"
#include "redaction/RedactionStats.h"
#include "redaction/TextRanges.h"
#include "redaction/WrittenMentions.h"

#include <QMap>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The form is described, never shown with a number: "PERSON_1" as an example would stand beside
// the real PERSON_1 of the same request and read as a reference to that person.
const QString PIIRedactor::systemPromptAddition = QStringLiteral(
    "You are analyzing documents where personally identifiable information has been replaced with typed "
    "placeholders: a type in capitals (such as PERSON, ORG, DATE or ADDRESS), an underscore and a number. Treat "
    "these as proper references. When answering, use the same placeholder tokens in your response. Do not attempt "
    "to guess or infer the real identities behind placeholders.");

namespace detail {

/// A set of UTF-16 units (or of 16-bit keys), one bit each.
class UnitBits
{
public:
    void set(char16_t u) { m_words[u >> 6] |= quint64(1) << (u & 63); }
    bool has(char16_t u) const { return (m_words[u >> 6] >> (u & 63)) & 1; }

private:
    std::vector<quint64> m_words = std::vector<quint64>(0x10000 / 64, 0);
};

/// Every known value of a scope, longest first, and the characters they may start with (in either
/// case), so one pass over a long text stops only where a value could begin.
struct KnownValues
{
    QList<EntityMapping> order;
    /// Whether each value of `order` is a shorter form of a known person's name rather than a value of
    /// the map: such a form that is also a common word is taken for the person only where the sentence
    /// does not merely start with it ("Will you…", "Hope this helps").
    std::vector<bool> shortForm;
    /// Whether each value of `order` is the family name of a person the scope knows by a full name: met again at a
    /// sentence's start, where it stands capitalised whatever it is ("Rivière gère-t-elle…", "Winter hat
    /// zugesagt"), it is that person unless the next word makes it plainly the word.
    std::vector<bool> surnameForm;
    /// Whether each value of `order` is a form that stands for its person only where the text gives it a person's
    /// part ("Peña dice…" after "José Luis Peña Ortiz", never "la peña del barrio").
    std::vector<bool> guardedForm;
    /// Whether each value of `order` is a form two people of the scope share: whom a mention stands for is read
    /// where it stands.
    std::vector<bool> sharedForm;
    /// The people who share each shared form of `order`, empty for the rest.
    std::vector<QStringList> sharers;
    /// The person each value of `order` of another kind is a form of ("Florence", a place met before "Florence
    /// Martin"), empty for most: where the text gives the value a person's part, it is that person.
    std::vector<QString> personBehind;
    /// Each value of `order` folded one UTF-16 unit at a time, so a candidate spot is told apart by
    /// plain unit comparison against the text folded unit by unit instead of a case-insensitive comparison.
    std::vector<std::u16string> folded;
    /// A value of `order` with what a spot is first told apart by, side by side in its list so that trying the
    /// many values that share a start reads neither the values, their folded copies nor another table: a long
    /// text whose common words became values holds hundreds that share their first word.
    struct Candidate
    {
        qsizetype index;
        qsizetype length;
        /// The last unit of `folded`.
        char16_t last;
        /// Whether the value holds a surrogate, whose pair folds as one character: those keep the full
        /// comparison.
        bool hasSurrogate;
    };
    /// The values of `order`, longest first, by the first two folded units: most spots in a text share
    /// a first letter with many values but their first two with few. Values of several words are keyed
    /// apart (`byFirstWord`), except those with a surrogate, which only the full comparison can place.
    QHash<quint32, std::vector<Candidate>> byFirstTwo;
    /// The values of `order` that hold a blank with a unit after it, longest first, by their first two
    /// folded units, where their first blank stands and the folded unit after it (`firstWordKey`): a long
    /// text's firms and places share their first word by the hundred ("Frage Team …", "Frage Region …"),
    /// and a spot can only hold those whose first blank stands where the text's does.
    QHash<quint64, std::vector<Candidate>> byFirstWord;
    /// The furthest first blank of a value of `byFirstWord`: a spot's blank is looked for no further.
    qsizetype furthestFirstBlank = -1;
    /// The values of `order`, longest first, by the first folded unit, of those whose first two units cannot
    /// be keyed alone: one unit long, or with a surrogate among them.
    QHash<char16_t, std::vector<Candidate>> byFirst;
    /// The units that start a value as written, in lower or upper case, or folded.
    UnitBits starts;
    /// The keys of `byFirst`, and a digest of those of `byFirstTwo` (`pairDigest`): most spots of a
    /// long text are passed over on two bit tests, without hashing.
    UnitBits firstKeys;
    UnitBits pairDigests;
    /// The digests of the first two units of the values of `byFirstWord`.
    UnitBits firstWordDigests;
};

/// Sixteen bits of a pair of folded units: distinct for every pair of ASCII or Latin-1 first units and
/// ASCII second ones, and merely shared otherwise, which only costs a look into the table.
inline char16_t pairDigest(char16_t first, char16_t second)
{
    return char16_t(((first & 0x1ff) << 7) | (second & 0x7f));
}

} // namespace detail

struct PIIRedactor::Scope
{
    explicit Scope(QString id)
        : scopeId(std::move(id))
    { }
    const QString scopeId;

    // Guards everything below it up to the file section.
    std::mutex mutex;
    bool loaded = false;
    EntityMap map;
    /// Every known value, ready for one pass over a text; made again when the map has grown.
    detail::KnownValues known;
    qsizetype knownCount = -1;
    /// The shorter forms of the map's people; made again when the map has grown.
    PersonNameForms forms;
    qsizetype formsCount = -1;
    /// The forms that stood for their person in a text that left, normalized: each stays that person's.
    QHash<QString, EntityMapping> stoodForms;
    /// The people's one-word names met straight after a title ("Frau Winter"), which are family names.
    QSet<QString> namesMetBehindATitle;
    /// Values of the map (normalized) that stand for a form two people share where nothing said which of them a
    /// mention meant ("Brand" of Tom Brand and Mia Brand): a placeholder of its own, neither person's.
    QSet<QString> sharedValues;
    /// Their placeholders.
    QSet<QString> sharedPlaceholders;
    /// Whom each mention of a shared form stood for, by the form and the words around it: the same text sent again
    /// in a later request of the conversation gets the same placeholder whatever was named in between.
    QHash<size_t, QString> sharedDecisions;
    /// The latest answers restored in the scope, each by the hash of its text trimmed, with the answer as the model
    /// wrote it: one sent back with a later request (the history) leaves as the model wrote it, placeholders and all,
    /// and never as a name alone that the detector would take for a word ("Noted: Winter.").
    struct RestoredAnswer
    {
        size_t hash;
        QString written;
    };
    std::deque<RestoredAnswer> restoredAnswers;
    /// The number of the last text that named each person (placeholder), and the texts counted so far.
    QHash<QString, quint64> lastNamedIn;
    quint64 textsNaming = 0;
    /// How each value was written where it left, for putting back the form the user wrote in each place.
    WrittenMentions mentions;
    quint64 generation = 0;

    // Serialises this scope's file writes; a snapshot older than the one on disk is dropped.
    std::mutex fileMutex;
    quint64 writtenGeneration = 0;
    /// Its brain was removed: the file is gone and must not come back.
    bool retired = false;

    /// The summary of the last call that found something; guarded by the redactor's cache lock.
    std::optional<RedactionSummary> summary;
};

struct PIIRedactor::Writes
{
    std::mutex mutex;
    std::condition_variable idle;
    int pending = 0;
};

namespace detail {

bool isPlaceholderTokenCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

/// Whether `[start, end)` lies within a token shaped like a placeholder (PERSON_12), so a known value
/// such as "ORG" or "12" is never replaced inside one.
bool isInsidePlaceholderToken(const QString& text, qsizetype start, qsizetype end)
{
    // The token holds the range, and a placeholder only capitals, digits and underscores: one other character of the
    // range's own says no before the token is looked for.
    if (start >= 0 && start <= end && end <= text.size()
        && std::any_of(text.begin() + start, text.begin() + end, [](QChar c) {
               const char16_t u = c.unicode();
               return !((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_');
           })) {
        return false;
    }
    while (start > 0 && isPlaceholderTokenCharacter(text[start - 1])) {
        --start;
    }
    const qsizetype rangeEnd = end;
    while (end < text.size() && isPlaceholderTokenCharacter(text[end])) {
        ++end;
    }
    // "PERSON_3s": a letter an answer glued to a placeholder leaves it a placeholder.
    end = start + placeholderWithoutGluedEnding(QStringView(text).mid(start, end - start), rangeEnd - start);
    const QStringView token = QStringView(text).mid(start, end - start);
    // Asked of every known value met in a text, whose words have no underscore: a plain walk, not a search call.
    const qsizetype underscore = std::find(token.begin(), token.end(), u'_') - token.begin();
    if (underscore <= 0 || underscore + 1 >= token.size()) {
        return false;
    }
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char16_t c = token[i].unicode();
        const bool ok = i < underscore ? (c >= u'A' && c <= u'Z')
            : i == underscore          ? c == u'_'
                                       : (c >= u'0' && c <= u'9');
        if (!ok) {
            return false;
        }
    }
    return true;
}

/// Whether `[start, end)` is, is part of or holds a placeholder ("PERSON", "PERSON_3s", "M. PERSON_1"), or a word
/// of it is part of one ("M. PERSON" of "M. PERSON_2", read by the tagger in a text redacted before).
bool holdsPlaceholder(const QString& text, qsizetype start, qsizetype end)
{
    if (start < 0 || end > text.size() || start >= end) {
        return false;
    }
    for (qsizetype at = start; at < end;) {
        qsizetype wordEnd = at;
        while (wordEnd < end && !text[wordEnd].isSpace()) {
            ++wordEnd;
        }
        if (wordEnd > at && isInsidePlaceholderToken(text, at, wordEnd)) {
            return true;
        }
        at = wordEnd + 1;
    }
    for (qsizetype at = start; at < end; ++at) {
        if (text[at] == u'_' && isInsidePlaceholderToken(text, at, at + 1)) {
            return true;
        }
    }
    return false;
}

/// The placeholder of the one person the map knows only by shorter forms of `name` ("Brandt" for "Johannes Brandt"),
/// and the placeholders of the other forms it joins to that one ("Frank" met apart from "Mr. Osei", then "Frank
/// Osei"); none where no such form is known, where several are and none is the family name, or where the form's
/// person has been named in full as someone else since ("Brandt" joined to "Hannelore Brandt").
struct ShortFormsMetFirst
{
    QString placeholder;
    QStringList joined;
};

std::optional<ShortFormsMetFirst> placeholderOfAShortFormMetFirst(
    const EntityMap& map, const QString& name, const QSet<QString>& sharedValues)
{
    const PersonNameForms forms = PersonNameForms::of({ { name, QStringLiteral("name") } });
    if (forms.forms().isEmpty()) {
        return std::nullopt;
    }
    // "Frank" and "Mr. Osei" met apart, then "Frank Osei": the family name says who it is, and the given name joins it.
    const QString family = EntityMap::normalize(detector::NameFormReadings::familyNameOf(name));
    QStringList found;
    std::optional<QString> byFamilyName;
    for (const EntityMapping& form : forms.forms()) {
        const QString key = EntityMap::normalize(form.original);
        const auto known = map.mappings().constFind(key);
        // A form two people shared and no text said whose it was is neither's, nor a newcomer's.
        if (known == map.mappings().constEnd() || known->type != PIIEntityType::person || sharedValues.contains(key)) {
            continue;
        }
        const QString standsFor = map.reverseMap().value(known->placeholder);
        if (!forms.ownerOf(standsFor)) {
            continue;
        }
        if (key == family) {
            byFamilyName = known->placeholder;
        }
        if (!found.contains(known->placeholder)) {
            found.append(known->placeholder);
        }
    }
    if (found.isEmpty() || (found.size() > 1 && !byFamilyName)) {
        return std::nullopt;
    }
    const QString owner = found.size() == 1 ? found.front() : *byFamilyName;
    found.removeAll(owner);
    return ShortFormsMetFirst { owner, found };
}

/// Where the sentence holding `at` starts: after the last ".", "?" or "!" before it that a blank follows, or a line
/// break; `floor` at the furthest.
qsizetype sentenceStartBefore(const QString& text, qsizetype at, qsizetype floor)
{
    for (qsizetype i = std::min(at, text.size()) - 1; i > floor; --i) {
        if (text[i] == u'\n'
            || (text[i].isSpace() && (text[i - 1] == u'.' || text[i - 1] == u'?' || text[i - 1] == u'!'))) {
            return i + 1;
        }
    }
    return 0;
}

/// How far before a mention of a shared form its text is read for whom it means: a paragraph or so.
constexpr qsizetype sharerLookBack = 600;

/// The one of `sharers` (placeholders of people who share a form) that `named` (where the text names someone before
/// the form, in order, each with whom it names) names last, where the sentence of that mention names no other of
/// them; none when no sharer is named there, or when the last sentence that names one names several ("Tom Brand and
/// Mia Brand are on the call. Ask Brand").
std::optional<QString> sharerNamedBefore(const QString& text, const std::vector<std::pair<qsizetype, QString>>& named,
    const QStringList& sharers, qsizetype floor, bool& namedSeveral)
{
    namedSeveral = false;
    auto latest = std::find_if(named.crbegin(), named.crend(),
        [&sharers](const std::pair<qsizetype, QString>& one) { return sharers.contains(one.second); });
    if (latest == named.crend()) {
        return std::nullopt;
    }
    const qsizetype sentence = sentenceStartBefore(text, latest->first, floor);
    for (auto it = std::next(latest); it != named.crend() && it->first >= sentence; ++it) {
        if (it->second != latest->second && sharers.contains(it->second)) {
            namedSeveral = true;
            return std::nullopt;
        }
    }
    return latest->second;
}

/// Where a text holds a placeholder the map retired, and the one that stands for it now.
struct RetiredToken
{
    qsizetype start;
    qsizetype end;
    QString survivor;
};

std::vector<RetiredToken> retiredTokensOf(const QString& text, const PlaceholderWords& words, const EntityMap& map)
{
    std::vector<RetiredToken> tokens;
    if (map.mergedPlaceholders().isEmpty()) {
        return tokens;
    }
    for (const QString& word : words.words()) {
        const auto survivor = map.mergedPlaceholders().constFind(word);
        if (survivor == map.mergedPlaceholders().cend()) {
            continue;
        }
        for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) {
            const qsizetype end = at + word.size();
            // "PERSON_1" but not "PERSON_12", nor one a word runs into; "PERSON_1s", a letter an answer glued on, is
            // it.
            if ((at == 0 || !isPlaceholderTokenCharacter(text[at - 1]))
                && (end == text.size() || !(text[end].isDigit() || text[end] == u'_'))) {
                tokens.push_back({ at, end, *survivor });
            }
        }
    }
    std::sort(
        tokens.begin(), tokens.end(), [](const RetiredToken& a, const RetiredToken& b) { return a.start < b.start; });
    return tokens;
}

/// Non-overlapping replacements of ranges of one text, applied in one pass.
class Replacements
{
public:
    /// False (and nothing taken) when the range overlaps one already taken.
    bool take(qsizetype start, qsizetype end, const QString& with)
    {
        // The detector's values come in the order of the text: one after every range taken goes at the tree's end,
        // where only the last range can overlap it, without a search from the root in a tree of a long text.
        const bool last = m_ranges.empty() || m_ranges.crbegin()->first < start;
        if (last ? (!m_ranges.empty() && m_ranges.crbegin()->second.end > start) : overlapsTaken(start, end)) {
            return false;
        }
        if (overlapsTail(start, end)) {
            return false;
        }
        if (last) {
            m_ranges.emplace_hint(m_ranges.cend(), start, Range { end, with });
        } else {
            m_ranges.emplace(start, Range { end, with });
        }
        m_cursorValid = false;
        return true;
    }

    /// The same as `take` for ranges that come in ascending order, each after the last one taken so:
    /// the many values of a long text are appended instead of placed in the tree one by one. `with` must
    /// outlive the replacements: the known values' placeholders are held by reference, as a long text
    /// takes tens of thousands of them and a counted copy of each costs more than the rest of the append.
    bool takeInOrder(qsizetype start, qsizetype end, const QString& with)
    {
        if (!m_tail.empty() && start < m_tail.back().end) {
            return take(start, end, with);
        }
        if (overlapsTakenAfter(start, end)) {
            return false;
        }
        m_tail.push_back({ start, end, &with });
        return true;
    }

    /// Each placeholder taken into the tree as the one it is now (`EntityMap::survivorOf`): a value replaced early in
    /// a text by a form its full name later in that text retired. The ranges taken in order are the known values'
    /// own, which the map gave their survivors already.
    void renameRetired(const EntityMap& map)
    {
        for (auto& [start, range] : m_ranges) {
            range.with = map.survivorOf(range.with);
        }
    }

    /// Where a placeholder went: `[outStart, outEnd)` of the output stands for `[start, end)` of the input.
    struct Placed
    {
        qsizetype outStart;
        qsizetype outEnd;
        qsizetype start;
        qsizetype end;
        const QString* with;
    };

    QString applyTo(const QString& text, std::vector<Placed>* placed = nullptr) const
    {
        if (m_ranges.empty() && m_tail.empty()) {
            return text;
        }
        qsizetype size = text.size();
        for (const auto& [start, range] : m_ranges) {
            size += range.with.size() - (range.end - start);
        }
        for (const TailRange& range : m_tail) {
            size += range.with->size() - (range.end - range.start);
        }
        // Written into the result's units in place: a text whose every common noun became a value takes tens of
        // thousands of pieces a megabyte, and each append would check and grow the string again.
        QString out(size, Qt::Uninitialized);
        QChar* to = out.data();
        const QChar* const source = text.constData();
        qsizetype from = 0;
        const QString* last = nullptr;
        auto put = [&](qsizetype start, qsizetype end, const QString& with) {
            // The words of one name replaced one by one ("Bill" and "Okafor", each as the person's placeholder)
            // leave as that placeholder once.
            if (last && *last == with && start > from
                && std::all_of(source + from, source + start, [](QChar c) { return c == u' '; })) {
                from = end;
                if (placed && !placed->empty()) {
                    placed->back().end = end;
                }
                return;
            }
            last = &with;
            to = std::copy_n(source + from, start - from, to);
            const qsizetype outStart = to - out.constData();
            to = std::copy_n(with.constData(), with.size(), to);
            if (placed) {
                placed->push_back({ outStart, to - out.constData(), start, end, &with });
            }
            from = end;
        };
        auto tree = m_ranges.cbegin();
        auto tail = m_tail.cbegin();
        while (tree != m_ranges.cend() || tail != m_tail.cend()) {
            if (tail == m_tail.cend() || (tree != m_ranges.cend() && tree->first < tail->start)) {
                put(tree->first, tree->second.end, tree->second.with);
                ++tree;
            } else {
                put(tail->start, tail->end, *tail->with);
                ++tail;
            }
        }
        to = std::copy_n(source + from, text.size() - from, to);
        Q_ASSERT(to <= out.constData() + size);
        out.truncate(to - out.constData());
        return out;
    }

    /// Whether `[start, end)` overlaps no range taken. Asked mostly in ascending order of start, as a search through
    /// the text asks: the tree of a long text is walked on from the last range asked about, not searched from its root.
    bool isFreeAfter(qsizetype start, qsizetype end)
    {
        return !overlapsTakenAfter(start, end) && !overlapsTail(start, end);
    }

private:
    bool overlapsTaken(qsizetype start, qsizetype end) const
    {
        auto next = m_ranges.lower_bound(start);
        if (next != m_ranges.end() && next->first < end) {
            return true;
        }
        return next != m_ranges.begin() && std::prev(next)->second.end > start;
    }

    /// `overlapsTaken` for ranges asked about in ascending order of start: the first range taken at or after
    /// the start is found by going on from the one found for the last start, not by a search of the tree.
    bool overlapsTakenAfter(qsizetype start, qsizetype end)
    {
        if (!m_cursorValid || start < m_cursorStart) {
            m_cursor = m_ranges.lower_bound(start);
        } else {
            while (m_cursor != m_ranges.end() && m_cursor->first < start) {
                ++m_cursor;
            }
        }
        m_cursorStart = start;
        m_cursorValid = true;
        if (m_cursor != m_ranges.end() && m_cursor->first < end) {
            return true;
        }
        return m_cursor != m_ranges.begin() && std::prev(m_cursor)->second.end > start;
    }

    bool overlapsTail(qsizetype start, qsizetype end) const
    {
        auto next = std::lower_bound(
            m_tail.begin(), m_tail.end(), start, [](const TailRange& range, qsizetype at) { return range.start < at; });
        if (next != m_tail.end() && next->start < end) {
            return true;
        }
        return next != m_tail.begin() && std::prev(next)->end > start;
    }

    struct Range
    {
        qsizetype end;
        QString with;
    };
    struct TailRange
    {
        qsizetype start;
        qsizetype end;
        const QString* with;
    };
    std::map<qsizetype, Range> m_ranges;
    /// The first range of `m_ranges` at or after `m_cursorStart`, while nothing was taken into the tree since.
    std::map<qsizetype, Range>::const_iterator m_cursor;
    qsizetype m_cursorStart = 0;
    bool m_cursorValid = false;
    /// Ascending and disjoint, and disjoint from `m_ranges`.
    std::vector<TailRange> m_tail;
};

/// One UTF-16 unit case-folded on its own; a surrogate unit is left as it is.
inline char16_t foldedUnit(QChar c)
{
    const char16_t u = c.unicode();
    // Most text is ASCII, whose folding needs no table.
    if (u < 0x80) {
        return u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u;
    }
    return c.isSurrogate() ? u : c.toCaseFolded().unicode();
}

std::u16string foldedUnits(QStringView text)
{
    std::u16string folded(static_cast<std::size_t>(text.size()), u'\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        folded[static_cast<std::size_t>(i)] = foldedUnit(text[i]);
    }
    return folded;
}

/// Whether `units` from `at` on, folded unit by unit, are `value` (already folded); the last unit is
/// compared first, since values that share a start mostly differ at their end.
inline bool holdsFoldedAt(const QChar* units, qsizetype at, const std::u16string& value)
{
    const std::size_t length = value.size();
    if (value.back() != foldedUnit(units[at + qsizetype(length) - 1])) {
        return false;
    }
    for (std::size_t k = 0; k + 1 < length; ++k) {
        if (value[k] != foldedUnit(units[at + qsizetype(k)])) {
            return false;
        }
    }
    return true;
}

inline quint32 firstTwoKey(char16_t first, char16_t second)
{
    return (quint32(first) << 16) | second;
}

inline quint64 firstWordKey(char16_t first, char16_t second, qsizetype blank, char16_t afterBlank)
{
    return (quint64(firstTwoKey(first, second)) << 32) | (quint64(blank) << 16) | afterBlank;
}

KnownValues knownValuesOf(const EntityMap& map, const PersonNameForms& forms, const QSet<QString>& namesMetBehindATitle,
    const QSet<QString>& sharedValues)
{
    KnownValues known;
    for (auto it = map.mappings().cbegin(); it != map.mappings().cend(); ++it) {
        const EntityMapping& mapping = *it;
        // A shared form's own value is looked for as the shared form, whose mentions may each be someone.
        if (!mapping.original.trimmed().isEmpty() && !sharedValues.contains(it.key())) {
            known.order.append(mapping);
            // "Frank" met before "Frank Osei" took Osei's placeholder: from then on the given name is Frank Osei's.
            if (const std::optional<QString> full = forms.fullNameOf(EntityMap::normalize(mapping.original))) {
                known.order.back().placeholder = *full;
            }
        }
    }
    // A person named in full earlier is the same person under the given name, the surname or an
    // initial: their placeholder, not a new one, and never the name in clear.
    known.order.append(forms.forms());
    known.order.append(forms.sharedForms());
    // Longer values first, so "Anna Schmidt" is found whole before "Anna" could take part of it.
    std::sort(known.order.begin(), known.order.end(), [](const EntityMapping& a, const EntityMapping& b) {
        if (a.original.size() != b.original.size()) {
            return a.original.size() > b.original.size();
        }
        return a.placeholder < b.placeholder;
    });
    known.folded.reserve(known.order.size());
    known.shortForm.reserve(known.order.size());
    QHash<QString, QSet<QString>> familyNames;
    for (const EntityMapping& mapping : map.mappings()) {
        const QString name = EntityMap::normalize(mapping.original);
        if (mapping.type == PIIEntityType::person && name.lastIndexOf(u' ') > 0) {
            familyNames[mapping.placeholder].insert(detector::NameFormReadings::familyNameOf(name));
        }
    }
    known.surnameForm.reserve(known.order.size());
    known.guardedForm.reserve(known.order.size());
    known.sharedForm.reserve(known.order.size());
    known.sharers.reserve(known.order.size());
    known.personBehind.reserve(known.order.size());
    for (const EntityMapping& mapping : std::as_const(known.order)) {
        const QString name = EntityMap::normalize(mapping.original);
        const bool shared = mapping.placeholder.isEmpty();
        known.sharedForm.push_back(shared);
        known.sharers.push_back(shared ? forms.sharersOf(mapping.original) : QStringList());
        known.personBehind.push_back(!shared && mapping.type != PIIEntityType::person
                ? forms.personBehindValue(name).value_or(QString())
                : QString());
        if (shared) {
            const QStringList& sharers = known.sharers.back();
            known.shortForm.push_back(true);
            known.surnameForm.push_back(std::any_of(sharers.cbegin(), sharers.cend(),
                [&](const QString& placeholder) { return familyNames.value(placeholder).contains(name); }));
            known.guardedForm.push_back(false);
            known.folded.push_back(foldedUnits(mapping.original));
            continue;
        }
        const bool form = !map.mappings().contains(name);
        known.shortForm.push_back(form);
        // "Frau Winter" leaves only "Winter" in the map, yet the title made it a family name as surely as a
        // full name does.
        // "Rivière" met alone as someone is named by a family name as surely.
        known.surnameForm.push_back(mapping.type == PIIEntityType::person
            && (form ? familyNames.value(mapping.placeholder).contains(name)
                     : namesMetBehindATitle.contains(name)
                        || (!name.contains(u' ') && detector::NameFormReadings::isListedFamilyName(name))));
        known.guardedForm.push_back(form && forms.onlyWhereAPersonStands(name));
        known.folded.push_back(foldedUnits(mapping.original));
    }
    for (qsizetype i = 0; i < known.order.size(); ++i) {
        const std::u16string& value = known.folded[static_cast<std::size_t>(i)];
        const QString& original = known.order[i].original;
        const KnownValues::Candidate candidate { i, original.size(), value.back(),
            std::any_of(original.cbegin(), original.cend(), [](QChar c) { return c.isSurrogate(); }) };
        const bool keyedByTwo = value.size() >= 2 && !QChar::isSurrogate(value[0]) && !QChar::isSurrogate(value[1]);
        const std::size_t blank = value.find(u' ');
        const bool keyedByFirstWord = keyedByTwo && !candidate.hasSurrogate && blank != std::u16string::npos
            && blank + 1 < value.size() && blank < 0xffff;
        if (keyedByFirstWord) {
            known.byFirstWord[firstWordKey(value[0], value[1], qsizetype(blank), value[blank + 1])].push_back(
                candidate);
            known.firstWordDigests.set(pairDigest(value[0], value[1]));
            known.furthestFirstBlank = std::max(known.furthestFirstBlank, qsizetype(blank));
        } else if (keyedByTwo) {
            known.byFirstTwo[firstTwoKey(value[0], value[1])].push_back(candidate);
            known.pairDigests.set(pairDigest(value[0], value[1]));
        } else {
            known.byFirst[value[0]].push_back(candidate);
            known.firstKeys.set(value[0]);
        }
        const QChar written = known.order[i].original.front();
        for (const QChar c : { written, written.toLower(), written.toUpper(), written.toCaseFolded() }) {
            known.starts.set(c.unicode());
        }
    }
    return known;
}

// "Hannelore Brandts Bericht", "Roses Idee": a German genitive writes an "s" straight after a person's name.
bool isGenitiveAfterAName(const QString& text, qsizetype end, const EntityMapping& mapping)
{
    return mapping.type == PIIEntityType::person && end < text.size() && text[end] == u's'
        && !isInsideWord(text, end + 1) && detector::NameFormReadings::takesAGenitiveS(mapping.original)
        && !detector::NameFormReadings::isPluralBeforeItsVerb(text, end + 1);
}

/// Calls `found(start, end, index)` for every whole-word occurrence of a known value (`known.order[index]`)
/// in `text`, compared without case, left to right; `found` says whether it took the occurrence, and
/// the search goes on after a taken one.
template<typename Free, typename Found>
void findKnownValues(const KnownValues& known, const QString& text, Free&& free, Found&& found)
{
    if (known.order.isEmpty()) {
        return;
    }
    const QStringView view(text);
    const QChar* const units = text.constData();
    const qsizetype size = text.size();
    static const std::vector<KnownValues::Candidate> none;
    const detector::OrdinaryWordReadings& ordinary = detector::OrdinaryWordReadings::shipped();
    const auto bucket = [](const auto& hash, auto key) -> const std::vector<KnownValues::Candidate>& {
        const auto it = hash.constFind(key);
        return it == hash.constEnd() ? none : *it;
    };
    static const std::array<bool, 128> asciiWord = [] {
        std::array<bool, 128> table {};
        for (char16_t u = 0; u < 128; ++u) {
            table[u] = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        }
        return table;
    }();
    qsizetype next = 0;
    for (qsizetype at = 0; at < size; at = next) {
        const char16_t unit = units[at].unicode();
        next = at + 1;
        // Inside a word of ASCII letters, as most spots of a text are, no value starts: the rest of the
        // word is passed over at once unless a value is found here.
        if (unit < 0x80 && asciiWord[unit]) {
            next = asciiWordEnd<true>(units, next, size);
            if (at > 0 && units[at - 1].unicode() < 0x80 && asciiWord[units[at - 1].unicode()]) {
                continue;
            }
        }
        if (!known.starts.has(unit)) {
            continue;
        }
        // The cheap bit tests come before the word test and the tables: most spots start no value.
        const char16_t first = foldedUnit(units[at]);
        const char16_t second = at + 1 < size ? foldedUnit(units[at + 1]) : u'\0';
        const bool mayBeTwo = at + 1 < size && known.pairDigests.has(pairDigest(first, second));
        const bool mayBeWords = at + 1 < size && known.firstWordDigests.has(pairDigest(first, second));
        const bool mayBeOne = known.firstKeys.has(first);
        if ((!mayBeTwo && !mayBeWords && !mayBeOne) || isInsideWord(text, at)) {
            continue;
        }
        const std::vector<KnownValues::Candidate>& byTwo
            = mayBeTwo ? bucket(known.byFirstTwo, firstTwoKey(first, second)) : none;
        const std::vector<KnownValues::Candidate>& byOne = mayBeOne ? bucket(known.byFirst, first) : none;
        const std::vector<KnownValues::Candidate>* byWords = &none;
        if (mayBeWords) {
            // A value of several words can only stand here with its first blank where the text has its first.
            const qsizetype reach = std::min(known.furthestFirstBlank, size - at - 2);
            qsizetype blank = 0;
            while (blank <= reach && units[at + blank] != u' ') {
                ++blank;
            }
            if (blank <= reach) {
                byWords
                    = &bucket(known.byFirstWord, firstWordKey(first, second, blank, foldedUnit(units[at + blank + 1])));
            }
        }
        // The lists are each longest first; walking them merged keeps the one order every spot is tried in.
        const KnownValues::Candidate* two = byTwo.data();
        const KnownValues::Candidate* const twoEnd = two + byTwo.size();
        const KnownValues::Candidate* one = byOne.data();
        const KnownValues::Candidate* const oneEnd = one + byOne.size();
        const KnownValues::Candidate* words = byWords->data();
        const KnownValues::Candidate* const wordsEnd = words + byWords->size();
        const auto before = [](const KnownValues::Candidate* a, const KnownValues::Candidate* aEnd,
                                const KnownValues::Candidate* b, const KnownValues::Candidate* bEnd) {
            return a != aEnd && (b == bEnd || a->index < b->index);
        };
        const QString* refused = nullptr;
        while (two != twoEnd || one != oneEnd || words != wordsEnd) {
            const KnownValues::Candidate& candidate
                = before(words, wordsEnd, two, twoEnd) && before(words, wordsEnd, one, oneEnd) ? *words++
                : before(two, twoEnd, one, oneEnd)                                             ? *two++
                                                                                               : *one++;
            const qsizetype end = at + candidate.length;
            if (end > size || (!candidate.hasSurrogate && candidate.last != foldedUnit(units[end - 1]))) {
                continue;
            }
            const qsizetype index = candidate.index;
            const EntityMapping& mapping = known.order[index];
            // Units folded alone match whenever the value has no surrogate pair; with one, the pair
            // folds as a character and only the full comparison can tell.
            const bool same = candidate.hasSurrogate
                ? view.mid(at, mapping.original.size()).compare(mapping.original, Qt::CaseInsensitive) == 0
                : holdsFoldedAt(units, at, known.folded[static_cast<std::size_t>(index)]);
            // A known "Ann" must not touch "annual": only whole words count; a placeholder the user
            // pasted keeps its digits.
            if (!same) {
                continue;
            }
            // A spot the text's own values took already is passed over before the costlier readings of it.
            if (!free(at, end)) {
                refused = &mapping.placeholder;
                continue;
            }
            if (!isCharacterRange(text, at, end)
                || (isInsideWord(text, end) && !isGenitiveAfterAName(text, end, mapping))
                || isInsidePlaceholderToken(text, at, end) || isInPlaceholderShapedWord(text, at, end)
                || (isNameKind(mapping.type)
                    && (isPartOfFileName(text, at, end)
                        || ordinary.writtenAsTheWord(text, at, end, mapping.original,
                            mapping.type == PIIEntityType::person, known.surnameForm[static_cast<std::size_t>(index)])))
                || ((known.shortForm[static_cast<std::size_t>(index)] || mapping.type == PIIEntityType::person)
                    && ordinary.meansTheWordHere(text, at, end, known.surnameForm[static_cast<std::size_t>(index)]))
                || (known.shortForm[static_cast<std::size_t>(index)] && !(refused && *refused == mapping.placeholder)
                    && ordinary.standsForAnother(text, at, end, known.surnameForm[static_cast<std::size_t>(index)]))
                || (known.guardedForm[static_cast<std::size_t>(index)]
                    && !detector::NameFormReadings::standsWhereAPersonStands(text, at, end))) {
                continue;
            }
            if (found(at, end, index)) {
                next = end;
                break;
            }
            // "Bill Okafor" where the detector took "Okafor" alone: "Bill" before it is still the person's.
            refused = &mapping.placeholder;
        }
    }
}

struct RedactionPhrase
{
    const char16_t* one;
    const char16_t* several;
};

RedactionPhrase redactionPhrase(PIIEntityType type)
{
    using K = PIIEntityType;
    switch (type) {
    case K::person:
        return { u"name", u"names" };
    case K::organization:
        return { u"organization", u"organizations" };
    case K::place:
        return { u"place", u"places" };
    case K::email:
        return { u"email", u"emails" };
    case K::phone:
        return { u"phone number", u"phone numbers" };
    case K::ssn:
        return { u"SSN", u"SSNs" };
    case K::caseNumber:
        return { u"case number", u"case numbers" };
    case K::date:
        return { u"date", u"dates" };
    case K::currency:
        return { u"amount", u"amounts" };
    case K::address:
        return { u"address", u"addresses" };
    case K::taxId:
        return { u"tax ID", u"tax IDs" };
    case K::medicalRecordNumber:
        return { u"medical record number", u"medical record numbers" };
    case K::policyNumber:
        return { u"policy/member ID", u"policy/member IDs" };
    case K::npi:
        return { u"NPI", u"NPIs" };
    case K::nhsNumber:
        return { u"NHS number", u"NHS numbers" };
    case K::creditCard:
        return { u"credit card", u"credit cards" };
    case K::iban:
        return { u"IBAN", u"IBANs" };
    case K::routingNumber:
        return { u"routing number", u"routing numbers" };
    case K::accountNumber:
        return { u"account number", u"account numbers" };
    case K::swiftBic:
        return { u"SWIFT/BIC", u"SWIFT/BICs" };
    case K::passport:
        return { u"passport number", u"passport numbers" };
    case K::licenseNumber:
        return { u"license number", u"license numbers" };
    case K::ipAddress:
        return { u"IP address", u"IP addresses" };
    case K::url:
        return { u"URL", u"URLs" };
    case K::ukNationalInsurance:
        return { u"UK NI number", u"UK NI numbers" };
    case K::inPAN:
        return { u"PAN", u"PANs" };
    case K::inAadhaar:
        return { u"Aadhaar", u"Aadhaar numbers" };
    case K::inGSTIN:
        return { u"GSTIN", u"GSTINs" };
    }
    return { u"item", u"items" };
}

} // namespace detail

QString RedactionSummary::displayText() const
{
    if (totalCount < 1) {
        return {};
    }
    QMap<int, int> perKind; // by kind order, so equal counts read in table order
    for (const RedactedPIIItem& item : items) {
        perKind[int(item.type)] += 1;
    }
    QList<std::pair<int, int>> counts(perKind.keyValueBegin(), perKind.keyValueEnd());
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [kind, count] : counts) {
        const auto phrase = detail::redactionPhrase(PIIEntityType(kind));
        parts << QString::number(count) + u' ' + QString::fromUtf16(count == 1 ? phrase.one : phrase.several);
    }
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" redacted");
}

PIIRedactor::PIIRedactor(Services services)
    : m_services(std::move(services))
    , m_writes(std::make_shared<Writes>())
{ }

PIIRedactor::~PIIRedactor()
{
    waitForPendingWrites();
}

QString PIIRedactor::scopeIdentifier(const QString& brainId, const std::optional<QString>& contextId)
{
    const QString brain = brainId.trimmed();
    if (contextId && !contextId->isEmpty()) {
        return brain + QStringLiteral("::") + *contextId;
    }
    return brain;
}

std::shared_ptr<PIIRedactor::Scope> PIIRedactor::scope(const QString& scopeId)
{
    std::shared_ptr<Scope> found;
    {
        std::lock_guard lock(m_cacheMutex);
        // A scope the cache let go may still be held (by a caller or a pending write): it is the
        // scope's one map, and numbering goes on from it.
        found = m_live.value(scopeId).lock();
        if (!found) {
            found = std::make_shared<Scope>(scopeId);
            const qsizetype limit = 2 * qsizetype(std::max(1, m_services.maxCachedScopes)) + 16;
            if (m_live.size() > limit) {
                m_live.removeIf([](const auto& it) { return it.value().expired(); });
            }
            m_live.insert(scopeId, found);
        }
        if (m_cached.contains(scopeId)) {
            m_recency.remove(scopeId);
        }
        m_cached.insert(scopeId, found);
        m_recency.push_front(scopeId);
        while (int(m_recency.size()) > std::max(1, m_services.maxCachedScopes)) {
            m_cached.remove(m_recency.back());
            m_recency.pop_back();
        }
    }
    // Loading reads a file; it happens under the scope's own lock so other scopes are not held up.
    // A new object means no other of this scope is alive to write its file (a write holds its
    // scope), so the file read here is the last one written.
    std::lock_guard lock(found->mutex);
    if (!found->loaded) {
        const bool persisted = m_services.settings && m_services.settings->shouldPersistMaps()
            && !scopeId.contains(QStringLiteral("::"));
        found->map = persisted ? m_services.files.load(scopeId) : EntityMap(scopeId);
        found->loaded = true;
    }
    return found;
}

RedactionResult PIIRedactor::redact(
    const QString& text, const QString& brainId, const std::optional<QString>& contextId)
{
    return redactWith(text, std::nullopt, brainId, contextId);
}

RedactionResult PIIRedactor::redactFound(const QString& text, QList<DetectedPIIEntity> found, const QString& brainId,
    const std::optional<QString>& contextId)
{
    return redactWith(text, std::move(found), brainId, contextId);
}

RedactionResult PIIRedactor::redactWith(const QString& text, std::optional<QList<DetectedPIIEntity>> found,
    const QString& brainId, const std::optional<QString>& contextId)
{
    std::optional<QList<QList<DetectedPIIEntity>>> all;
    if (found) {
        all = QList<QList<DetectedPIIEntity>> { std::move(*found) };
    }
    return redactAllWith(QStringList { text }, std::move(all), brainId, contextId).front();
}

QList<RedactionResult> PIIRedactor::redactAll(
    const QStringList& texts, const QString& brainId, const std::optional<QString>& contextId)
{
    return redactAllWith(texts, std::nullopt, brainId, contextId);
}

QList<RedactionResult> PIIRedactor::redactAllFound(const QStringList& texts, QList<QList<DetectedPIIEntity>> found,
    const QString& brainId, const std::optional<QString>& contextId)
{
    Q_ASSERT(found.size() == texts.size());
    return redactAllWith(texts, std::move(found), brainId, contextId);
}

QList<RedactionResult> PIIRedactor::redactAllWith(const QStringList& texts,
    std::optional<QList<QList<DetectedPIIEntity>>> found, const QString& brainId,
    const std::optional<QString>& contextId)
{
    const QString scopeId = scopeIdentifier(brainId, contextId);
    const EffectiveRedactionPolicy policy
        = m_services.settings ? m_services.settings->effectivePolicy(brainId) : EffectiveRedactionPolicy { true, {} };
    const std::shared_ptr<Scope> s = scope(scopeId);
    if (!policy.enabled || !m_services.detector) {
        QList<RedactionResult> unchanged;
        for (const QString& text : texts) {
            unchanged.append({ text, 0, {}, scopeId, s });
        }
        return unchanged;
    }
    QList<QList<DetectedPIIEntity>> entities;
    if (found && found->size() == texts.size()) {
        entities = std::move(*found);
    } else {
        for (const QString& text : texts) {
            entities.append(find(text));
        }
    }
    return replaceAll(texts, std::move(entities), brainId, scopeId, s, !contextId);
}

QList<DetectedPIIEntity> PIIRedactor::find(const QString& text) const
{
    if (!m_services.detector) {
        return {};
    }
    QList<DetectedPIIEntity> entities = m_services.detector->detectAll(text);
    // Placeholders are numbered from the end of the text backwards, as they always were.
    std::stable_sort(entities.begin(), entities.end(),
        [](const DetectedPIIEntity& a, const DetectedPIIEntity& b) { return a.start > b.start; });
    return entities;
}

void PIIRedactor::prepare() const
{
    if (m_services.detector) {
        m_services.detector->prepare();
    }
}

/// What one text of a call made of: its replacements, counted for the call's one log line.
struct PIIRedactor::Replaced
{
    /// Nothing when the text needed no pass at all (nothing found, nothing known).
    std::optional<RedactionResult> result;
    int matchedFromMap = 0;
};

PIIRedactor::Replaced PIIRedactor::replaceInScope(const QString& text, const QList<DetectedPIIEntity>& entities,
    const QString& scopeId, const std::shared_ptr<Scope>& s)
{
    // The names of the user's brains, workflows, snippets and tones are the program's words: the agent's tools find a
    // brain by the name the question says, and "Bird Brain" is no place. A name found reaching past one ("Thank
    // Anna Schmidt" beside the snippet "Thank Anna") is a person all the same.
    const std::vector<std::pair<qsizetype, qsizetype>> ownWords = ownNameRanges(text);
    const auto isOwnWord = [&ownWords](qsizetype start, qsizetype end) {
        return std::any_of(
            ownWords.cbegin(), ownWords.cend(), [start, end](const std::pair<qsizetype, qsizetype>& own) {
                return own.first <= start && end <= own.second;
            });
    };
    // A placeholder-shaped word the user typed stays theirs in every later text of the conversation too, so it is
    // kept before anything is given a number.
    const PlaceholderWords sourceWords(text);
    s->map.keepTypedPlaceholders(sourceWords);
    // A text the detector finds nothing in still goes through the map pass: a name the detector
    // met elsewhere in the conversation (the question) but misses here (a file's sentence) would
    // otherwise leave in clear beside its own placeholder.
    if (entities.isEmpty() && s->map.entityCount() == 0) {
        return {};
    }
    // Every replacement is chosen against the input first and the output is written once at the
    // end: replacing in place would move the rest of a long text at each value.
    detail::Replacements replacements;
    int count = 0;
    QMap<QString, RedactedPIIItem> items;
    const auto refreshForms = [&s] {
        if (s->formsCount != s->map.entityCount()) {
            s->forms = PersonNameForms::of(s->map, s->stoodForms, s->sharedValues);
            s->formsCount = s->map.entityCount();
        }
    };
    QSet<QString> peopleNamedHere;
    for (const DetectedPIIEntity& entity : entities) {
        if (entity.type == PIIEntityType::person) {
            peopleNamedHere.insert(EntityMap::normalize(entity.text));
        }
    }
    // A form two people of the conversation share ("Brand" of Tom Brand and Mia Brand) is the one of them its text
    // names last before it, or else the one the conversation named last, where that is plain; otherwise a placeholder
    // of its own that is neither's, which comes back as written. The same mention keeps its placeholder in every
    // request.
    // The people the detector found in the text, by where they stand: built when a shared form is first met.
    std::vector<qsizetype> peopleInOrder;
    std::vector<std::optional<std::optional<QString>>> whoEach;
    /// Where the text's paragraph breaks stand.
    std::vector<qsizetype> paragraphs;
    QHash<QStringList, std::optional<QString>> lastNamedAmong;
    const auto sharedFormStandsFor
        = [&](qsizetype start, qsizetype end, const QString& written, const QStringList& sharers) -> QString {
        const size_t key = qHashMulti(0, QStringView(written),
            QStringView(text).sliced(std::max<qsizetype>(0, start - 16), std::min<qsizetype>(start, 16)),
            QStringView(text).sliced(end, std::min<qsizetype>(text.size() - end, 16)));
        if (const auto decided = s->sharedDecisions.constFind(key); decided != s->sharedDecisions.cend()) {
            return s->map.survivorOf(*decided);
        }
        // Whom the text names in the paragraph before the form, each by a name only theirs.
        std::vector<std::pair<qsizetype, QString>> named;
        qsizetype from = std::max<qsizetype>(0, start - detail::sharerLookBack);
        if (peopleInOrder.empty()) {
            // Built once a text, even when it names no one; the detector's values come from the text's end backwards.
            peopleInOrder.push_back(-1);
            for (qsizetype i = entities.size() - 1; i >= 0; --i) {
                if (entities[i].type == PIIEntityType::person) {
                    peopleInOrder.push_back(i);
                }
            }
            const auto byStart = [&](qsizetype a, qsizetype b) {
                return entities[a].start < entities[b].start;
            };
            if (!std::is_sorted(peopleInOrder.begin() + 1, peopleInOrder.end(), byStart)) {
                std::sort(peopleInOrder.begin() + 1, peopleInOrder.end(), byStart);
            }
            whoEach.resize(std::size_t(entities.size()));
            // Found line break by line break: the library finds one character many at a time, a pair at each unit.
            for (qsizetype at = text.indexOf(u'\n'); at >= 0 && at + 1 < text.size();) {
                if (text[at + 1] == u'\n') {
                    paragraphs.push_back(at);
                    at = text.indexOf(u'\n', at + 2);
                } else {
                    at = text.indexOf(u'\n', at + 1);
                }
            }
        }
        for (auto at = std::lower_bound(peopleInOrder.cbegin() + 1, peopleInOrder.cend(), from,
                 [&](qsizetype i, qsizetype position) { return entities[i].start < position; });
             at != peopleInOrder.cend() && entities[*at].start < start; ++at) {
            const DetectedPIIEntity& entity = entities[*at];
            if (entity.end > start) {
                continue;
            }
            // Read once a text: a name before many mentions of a shared form is looked up for the first.
            std::optional<std::optional<QString>>& who = whoEach[std::size_t(*at)];
            if (!who) {
                const QString key = EntityMap::normalize(entity.text);
                const auto value = s->map.mappings().constFind(key);
                who.emplace();
                if (value != s->map.mappings().cend()) {
                    if (value->type == PIIEntityType::person && !s->sharedValues.contains(key)) {
                        *who = s->map.survivorOf(value->placeholder);
                    }
                } else {
                    *who = s->forms.ownerOf(entity.text);
                }
            }
            if (*who) {
                named.emplace_back(entity.start, **who);
            }
        }
        // Only the names of the form's own paragraph.
        if (!named.empty()) {
            const auto after = std::lower_bound(paragraphs.cbegin(), paragraphs.cend(), start);
            if (after != paragraphs.cbegin() && *std::prev(after) > named.front().first) {
                from = *std::prev(after);
                named.erase(named.begin(),
                    std::find_if(named.begin(), named.end(), [from](const auto& one) { return one.first >= from; }));
            }
        }
        bool namedSeveral = false;
        std::optional<QString> pointed = detail::sharerNamedBefore(text, named, sharers, from, namedSeveral);
        // The conversation's last mention is the same for every mention of the text.
        if (const auto fallen = lastNamedAmong.constFind(sharers);
            !pointed && !namedSeveral && fallen != lastNamedAmong.cend()) {
            pointed = *fallen;
        } else if (!pointed && !namedSeveral) {
            quint64 latest = 0;
            int atLatest = 0;
            for (const QString& sharer : sharers) {
                const quint64 named = s->lastNamedIn.value(sharer, 0);
                if (named > latest) {
                    latest = named;
                    atLatest = 1;
                    pointed = sharer;
                } else if (named == latest && named > 0) {
                    ++atLatest;
                }
            }
            if (atLatest != 1) {
                pointed.reset();
            }
            lastNamedAmong.insert(sharers, pointed);
        }
        QString placeholder;
        if (pointed) {
            placeholder = *pointed;
        } else {
            const QString value = EntityMap::normalize(written);
            placeholder = s->map.getOrCreatePlaceholder(written, PIIEntityType::person, sourceWords);
            if (!s->sharedValues.contains(value)) {
                s->sharedValues.insert(value);
                s->sharedPlaceholders.insert(placeholder);
                s->formsCount = -1;
                s->knownCount = -1;
            }
        }
        // A long conversation meets many: the latest requests are the ones sent again.
        if (s->sharedDecisions.size() > 4096) {
            s->sharedDecisions.clear();
        }
        s->sharedDecisions.insert(key, placeholder);
        return placeholder;
    };
    const auto stoodFor = [&s](const EntityMapping& form) {
        if (form.type == PIIEntityType::person) {
            s->stoodForms.insert(EntityMap::normalize(form.original), form);
        }
    };
    const auto replaceEntity = [&](DetectedPIIEntity entity, std::optional<PersonNameForms::Reading> readBefore) {
        const QString foundText = entity.text;
        // A placeholder already in the text (an earlier answer's, pasted back) is never a name, nor part of one;
        // digits inside a code of the user's ("ACCT_20931") are still the user's number.
        if (isNameKind(entity.type)
            && (detail::holdsPlaceholder(text, entity.start, entity.end) || isOwnWord(entity.start, entity.end))) {
            return;
        }
        // "M. Jean Dupont": a title stays in clear as written, so "M. PERSON_1" is never restored with it twice; and
        // "aus dem Hause Schneider" names Schneider, not a person called "Hause".
        if (entity.type == PIIEntityType::person) {
            const QString name
                = detector::NameFormReadings::nameAfterItsTitles(text, entity.start, entity.end, entity.text);
            if (name != entity.text) {
                entity = { name, entity.end - name.size(), entity.end, entity.type, entity.confidence };
            }
        }
        // "Johannes Brandts Bericht": the noun a genitive owns is no part of the name.
        if (entity.type == PIIEntityType::person) {
            if (const qsizetype length = detector::NameFormReadings::nameLengthIn(entity.text);
                length < entity.text.size()) {
                const QString owner = entity.text.left(length);
                entity = { owner, entity.start, entity.start + owner.size(), entity.type, entity.confidence };
            }
            // "Johannes Brandts", "Hannelores": the genitive's "s" stays after the placeholder of the person named.
            if (entity.text.size() > 3 && entity.text.back() == u's'
                && !s->map.mappings().contains(EntityMap::normalize(entity.text))) {
                const QString named = entity.text.chopped(1);
                const qsizetype last = named.lastIndexOf(u' ') + 1;
                // "Grace Holloways team": the "s" of a name the conversation has met, which no list need know.
                const QString normalized = EntityMap::normalize(named);
                const bool met = s->map.mappings().contains(normalized) || s->forms.ownerOf(named)
                    || peopleNamedHere.contains(normalized);
                if (met
                    && (detector::NameFormReadings::isGenitiveOfAName(entity.text.mid(last))
                        || (detector::NameFormReadings::isGenitiveOfTheName(entity.text.mid(last), named.mid(last))
                            && !detector::NameFormReadings::isPluralBeforeItsVerb(text, entity.end)))) {
                    entity = { named, entity.start, entity.end - 1, entity.type, entity.confidence };
                }
            }
        }
        // "dile a Robles" after "Ana Robles": a town's or a firm's name that is a form of someone met, standing
        // where a person does, is that person; so is one read as a town only for the "to" before it ("send the
        // contract to Whitcombe"), where no town of that name was met or is listed.
        const QString entityKey = EntityMap::normalize(entity.text);
        // The key is asked for again below, mostly of the same text: read anew only where the text was cut since.
        const QString keyedText = entity.text;
        const auto keyNow = [&entity, &entityKey, &keyedText] {
            return entity.text == keyedText ? entityKey : EntityMap::normalize(entity.text);
        };
        // So is the name as the forms read it, which the text as found had already where it could be a form.
        std::optional<PersonNameForms::Reading> reading = std::move(readBefore);
        QString readText = foundText;
        const auto readingNow = [&]() -> const PersonNameForms::Reading& {
            if (!reading || readText != entity.text) {
                reading = PersonNameForms::read(entity.text);
                readText = entity.text;
            }
            return *reading;
        };
        const bool knownValue = s->map.mappings().contains(entityKey) && !s->sharedValues.contains(entityKey);
        if ((entity.type == PIIEntityType::place || entity.type == PIIEntityType::organization) && !knownValue
            && (s->forms.ownerOf(readingNow()) || !s->forms.sharersOf(entity.text, readingNow()).isEmpty())
            && (detector::NameFormReadings::standsWhereAPersonStands(text, entity.start, entity.end)
                || (entity.type == PIIEntityType::place
                    && detector::NameFormReadings::isAPlaceOnlyByItsPreposition(text, entity.start, entity.end)))) {
            entity.type = PIIEntityType::person;
        }
        std::optional<QString> owner;
        // "The office in Florence", then "Florence Martin joins; Florence will send the deck": the place's word
        // where the sentence makes it someone is that person from then on.
        if (knownValue && isNameKind(entity.type)) {
            // The forms may be older than the value, made before an earlier mention of this text gave it.
            std::optional<QString> person = s->forms.personBehindValue(entityKey);
            if (!person) {
                person = s->forms.ownerOf(readingNow());
            }
            if (person && s->map.mappings().value(entityKey).type != PIIEntityType::person
                && (entity.type == PIIEntityType::person
                    || detector::NameFormReadings::standsWhereAPersonStands(text, entity.start, entity.end))) {
                entity.type = PIIEntityType::person;
                owner = person;
            }
        }
        // A shorter form of a person the scope knows is that person ("Rose" after "Rose Whitaker").
        std::optional<EntityMapping> form;
        if (entity.type == PIIEntityType::person && !knownValue) {
            owner = s->forms.ownerOf(readingNow());
            if (const EntityMapping* found = s->forms.formOf(readingNow())) {
                form = *found;
            }
            if (const QStringList sharers = s->forms.sharersOf(entity.text, readingNow());
                !owner && !sharers.isEmpty()) {
                owner = sharedFormStandsFor(entity.start, entity.end, entity.text, sharers);
            }
            // "Según Amparo": a sentence's first word the detector joined to a known person is no part of them.
            if (const qsizetype blank = entity.text.indexOf(u' '); !owner && blank > 0) {
                const QString tail = entity.text.mid(blank + 1);
                const std::optional<QString> tailOwner = s->forms.ownerOf(tail);
                // "Pablo Robles" after "Sr. Robles": a given name the lists know opens the full name, common word
                // or not.
                const QString head = entity.text.left(blank);
                if ((tailOwner || s->map.mappings().contains(EntityMap::normalize(tail)))
                    && detector::NameFormReadings::isNoPartOfTheName(head)) {
                    entity = { tail, entity.end - tail.size(), entity.end, entity.type, entity.confidence };
                    owner = tailOwner;
                }
            }
            // "van der Berg asked": the particles the detector left before a surname belong to the form met.
            if (const qsizetype from = detector::NameFormReadings::particlesBefore(text, entity.start);
                owner && from < entity.start && s->forms.ownerOf(text.mid(from, entity.end - from)) == owner) {
                entity = { text.mid(from, entity.end - from), from, entity.end, entity.type, entity.confidence };
            }
            // "Frau Brandt": the title stays as written, as where the detector leaves it out itself.
            while (owner) {
                const qsizetype blank = entity.text.indexOf(u' ');
                if (blank <= 0 || !detector::NameFormReadings::isTitle(QStringView(entity.text).left(blank))) {
                    break;
                }
                const QString rest = entity.text.mid(blank + 1);
                entity = { rest, entity.end - rest.size(), entity.end, entity.type, entity.confidence };
            }
        }
        if (entity.type == PIIEntityType::person && !entity.text.contains(u' ')
            && detector::NameFormReadings::followsATitle(text, entity.start)
            && !s->namesMetBehindATitle.contains(EntityMap::normalize(entity.text))) {
            s->namesMetBehindATitle.insert(EntityMap::normalize(entity.text));
            s->knownCount = -1;
        }
        // "Herr Brandt" in the question, "Johannes Brandt" in a passage: a person met first by a shorter form is
        // the same person when the full name comes, whichever part of a request is redacted first.
        if (!owner && entity.type == PIIEntityType::person && !s->map.mappings().contains(keyNow())) {
            if (const auto met = detail::placeholderOfAShortFormMetFirst(s->map, entity.text, s->sharedValues)) {
                owner = met->placeholder;
                s->map.joinPlaceholder(entity.text, *owner);
                // The forms met apart are one person from now on, in the turns sent before as well: each request
                // re-sends them, and the answers to them keep their meaning.
                for (const QString& retired : met->joined) {
                    s->map.mergePlaceholder(retired, *owner);
                    s->mentions.merge(retired, *owner);
                }
                if (!met->joined.isEmpty()) {
                    s->formsCount = -1;
                    s->knownCount = -1;
                    refreshForms();
                }
            }
        }
        if (!owner && entity.type == PIIEntityType::person) {
            owner = s->forms.fullNameOf(keyNow());
        }
        const QString placeholder
            = owner ? *owner : s->map.getOrCreatePlaceholder(entity.text, entity.type, sourceWords);
        if (entity.start < 0 || entity.end > text.size()
            || QStringView(text).mid(entity.start, entity.length()) != entity.text
            || !replacements.take(entity.start, entity.end, placeholder)) {
            return;
        }
        if (form && form->placeholder == placeholder) {
            stoodFor(*form);
        }
        ++count;
        items.insert(placeholder, { entity.text, placeholder, entity.type });
    };
    // A person named in full and by a shorter form in one text gets the full name's placeholder
    // first, whichever comes first in the text; the order of everything else is kept.
    QList<std::pair<QString, QString>> peopleHere;
    for (qsizetype i = 0; i < entities.size(); ++i) {
        if (entities[i].type == PIIEntityType::person) {
            peopleHere.append({ entities[i].text, QString::number(i) });
        }
    }
    const PersonNameForms formsHere = PersonNameForms::of(peopleHere);
    QList<qsizetype> shortFormsHere;
    refreshForms();
    for (qsizetype i = 0; i < entities.size(); ++i) {
        const DetectedPIIEntity& entity = entities[i];
        // A town's or a firm's word that is a form of someone this text names in full waits for that person too
        // ("Florence Martin joins; Florence said…").
        std::optional<PersonNameForms::Reading> here;
        if (entity.type == PIIEntityType::person || entity.type == PIIEntityType::place
            || entity.type == PIIEntityType::organization) {
            here = PersonNameForms::read(entity.text);
            const std::optional<QString> longer = formsHere.ownerOf(*here);
            // "Tom Brand and Mia Brand are here; ask Brand": a form two people of this text share waits for both.
            const bool waits
                = (longer && *longer != QString::number(i)) || !formsHere.sharersOf(entity.text, *here).isEmpty();
            if (waits) {
                const auto value = s->map.mappings().constFind(EntityMap::normalize(entity.text));
                if (value == s->map.mappings().cend() || value->type != PIIEntityType::person) {
                    shortFormsHere.append(i);
                    continue;
                }
            }
        }
        replaceEntity(entity, std::move(here));
    }
    if (!shortFormsHere.isEmpty()) {
        refreshForms();
        for (const qsizetype i : std::as_const(shortFormsHere)) {
            replaceEntity(entities[i], std::nullopt);
        }
    }

    // A text sent before under a placeholder since retired (the history each request carries again) leaves with the
    // one that person is now, so a request never names one person twice.
    int renamed = 0;
    for (const detail::RetiredToken& token : detail::retiredTokensOf(text, sourceWords, s->map)) {
        renamed += replacements.take(token.start, token.end, token.survivor) ? 1 : 0;
    }
    // One pass finds every known value: a long text is read once, not once per value.
    if (s->knownCount != s->map.entityCount()) {
        refreshForms();
        s->known = detail::knownValuesOf(s->map, s->forms, s->namesMetBehindATitle, s->sharedValues);
        s->knownCount = s->map.entityCount();
    }
    // Each value's item holds the text of its last occurrence, as written there.
    std::vector<std::pair<qsizetype, qsizetype>> lastTaken(std::size_t(s->known.order.size()), { -1, -1 });
    int matchedFromMap = 0;
    // The placeholders chosen where a value was read by where it stands: the replacements hold them by reference.
    std::deque<QString> chosen;
    detail::findKnownValues(
        s->known, text, [&](qsizetype start, qsizetype end) { return replacements.isFreeAfter(start, end); },
        [&](qsizetype start, qsizetype end, qsizetype index) {
            if (isNameKind(s->known.order[index].type) && isOwnWord(start, end)) {
                return false;
            }
            const QString* placeholder = &s->known.order[index].placeholder;
            const bool shared = s->known.sharedForm[std::size_t(index)];
            if (shared) {
                const QString written = text.mid(start, end - start);
                chosen.push_back(sharedFormStandsFor(start, end, written, s->known.sharers[std::size_t(index)]));
                placeholder = &chosen.back();
            } else if (const QString& person = s->known.personBehind[std::size_t(index)];
                       !person.isEmpty() && detector::NameFormReadings::standsWhereAPersonStands(text, start, end)) {
                placeholder = &person;
            }
            if (!replacements.takeInOrder(start, end, *placeholder)) {
                return false;
            }
            ++count;
            ++matchedFromMap;
            if (shared || placeholder != &s->known.order[index].placeholder) {
                items.insert(*placeholder, { text.mid(start, end - start), *placeholder, PIIEntityType::person });
                return true;
            }
            lastTaken[std::size_t(index)] = { start, end };
            if (s->known.shortForm[std::size_t(index)]) {
                stoodFor(s->known.order[index]);
            }
            return true;
        });
    if (matchedFromMap > 0) {
        std::vector<qsizetype> taken;
        for (std::size_t index = 0; index < lastTaken.size(); ++index) {
            if (lastTaken[index].first >= 0) {
                taken.push_back(qsizetype(index));
            }
        }
        // In the order of the text, so of two values with one placeholder the later one is kept.
        std::sort(taken.begin(), taken.end(), [&lastTaken](qsizetype a, qsizetype b) {
            return lastTaken[std::size_t(a)].first < lastTaken[std::size_t(b)].first;
        });
        for (const qsizetype index : taken) {
            const EntityMapping& mapping = s->known.order[index];
            const auto [start, end] = lastTaken[std::size_t(index)];
            items.insert(mapping.placeholder, { text.mid(start, end - start), mapping.placeholder, mapping.type });
        }
    }
    Replaced replaced;
    replaced.matchedFromMap = matchedFromMap;
    if (count == 0 && renamed == 0 && entities.isEmpty()) {
        // Looked through, nothing replaced: the text as it is, but a pass all the same.
        replaced.result = RedactionResult { text, 0, {}, scopeId, s };
        return replaced;
    }
    if (!s->map.mergedPlaceholders().isEmpty()) {
        replacements.renameRetired(s->map);
        QMap<QString, RedactedPIIItem> survivors;
        for (RedactedPIIItem& item : items) {
            item.placeholder = s->map.survivorOf(item.placeholder);
            survivors.insert(item.placeholder, item);
        }
        items = std::move(survivors);
    }
    std::vector<detail::Replacements::Placed> placed;
    QString anonymized = replacements.applyTo(text, &placed);
    s->mentions.beginText();
    bool namesSomeone = false;
    const QString personPrefix = placeholderPrefix(PIIEntityType::person) + u'_';
    for (const detail::Replacements::Placed& one : placed) {
        const QString written = text.mid(one.start, one.end - one.start);
        // A retired placeholder sent again is no way the user wrote the person: its mention was kept when it left.
        if (renamed == 0 || !s->map.mergedPlaceholders().contains(written)) {
            s->mentions.record(*one.with, written, anonymized, one.outStart, one.outEnd);
            if (one.with->startsWith(personPrefix) && !s->sharedPlaceholders.contains(*one.with)) {
                if (!namesSomeone) {
                    namesSomeone = true;
                    ++s->textsNaming;
                }
                s->lastNamedIn.insert(*one.with, s->textsNaming);
            }
        }
    }
    replaced.result = RedactionResult { std::move(anonymized), count, items.values(), scopeId, s };
    return replaced;
}

QList<RedactionResult> PIIRedactor::replaceAll(const QStringList& texts, QList<QList<DetectedPIIEntity>> entities,
    const QString& brainId, const QString& scopeId, const std::shared_ptr<Scope>& s, bool persistMap)
{
    QList<RedactionResult> results;
    results.reserve(texts.size());
    std::unique_lock lock(s->mutex);
    int looked = 0;
    int matchedFromMap = 0;
    // The summary and the statistics are the call's: every replaced value once in the summary,
    // every occurrence in the statistics, as text by text.
    QMap<QString, RedactedPIIItem> summaryItems;
    QList<RedactedPIIItem> counted;
    bool changed = false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // An answer of the scope sent back leaves as the model wrote it, anything it named itself looked for again.
        QString text = texts[i];
        if (!s->restoredAnswers.empty()) {
            const size_t hash = qHash(text.trimmed());
            const auto answer = std::find_if(s->restoredAnswers.crbegin(), s->restoredAnswers.crend(),
                [hash](const Scope::RestoredAnswer& restored) { return restored.hash == hash; });
            if (answer != s->restoredAnswers.crend()) {
                // The blanks around it are the sender's layout.
                qsizetype from = 0;
                while (from < text.size() && text[from].isSpace()) {
                    ++from;
                }
                qsizetype to = text.size();
                while (to > from && text[to - 1].isSpace()) {
                    --to;
                }
                QString written = text.left(from) + answer->written + text.mid(to);
                if (written != text) {
                    text = std::move(written);
                    entities[i] = find(text);
                }
            }
        }
        Replaced replaced = replaceInScope(text, entities[i], scopeId, s);
        if (!replaced.result) {
            results.append(RedactionResult { text, 0, {}, scopeId, s });
            continue;
        }
        ++looked;
        matchedFromMap += replaced.matchedFromMap;
        const bool replacedHere = replaced.result->redactedCount > 0 || !entities[i].isEmpty();
        changed = changed || replacedHere;
        if (replacedHere) {
            for (const RedactedPIIItem& item : replaced.result->redactedItems) {
                summaryItems.insert(item.placeholder, item);
            }
            counted += replaced.result->redactedItems;
        }
        results.append(std::move(*replaced.result));
    }
    if (looked == 0) {
        return results;
    }
    print(QStringLiteral("🛡️ Smart Redaction: map-consistency pass running (v2, ")
        + QString::number(s->map.entityCount()) + QStringLiteral(" known entities, ") + QString::number(looked)
        + (looked == 1 ? QStringLiteral(" text)") : QStringLiteral(" texts)")));
    if (matchedFromMap > 0) {
        print(QStringLiteral("🛡️ Smart Redaction (map-consistency): ") + QString::number(matchedFromMap)
            + QStringLiteral(" occurrences the NER missed, matched from entity map"));
    }
    if (!changed) {
        return results;
    }
    if (persistMap && m_services.settings && m_services.settings->shouldPersistMaps()) {
        persist(s);
    }
    lock.unlock();

    RedactionResult whole { QString(), 0, summaryItems.values(), scopeId, s };
    {
        std::lock_guard cacheLock(m_cacheMutex);
        s->summary = buildSummary(whole);
    }
    if (!counted.isEmpty()) {
        recordStatistics(brainId, counted);
    }
    return results;
}

std::vector<std::pair<qsizetype, qsizetype>> PIIRedactor::ownNameRanges(const QString& text) const
{
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    if (!m_services.brains) {
        return ranges;
    }
    QStringList names = m_services.brains->ownNames();
    for (const BrainRedactionEntry& brain : m_services.brains->brains()) {
        names.append(brain.name);
    }
    // By the first letter, folded: a long text is read once, each word's start looked up, not once per name.
    QHash<char16_t, QStringList> byFirst;
    for (const QString& written : std::as_const(names)) {
        const QString name = written.trimmed();
        if (name.size() >= 2) {
            byFirst[name.front().toCaseFolded().unicode()].append(name);
        }
    }
    if (byFirst.isEmpty()) {
        return ranges;
    }
    const auto isWordCharacter = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_';
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (at > 0 && isWordCharacter(text[at - 1])) {
            continue;
        }
        const auto starting = byFirst.constFind(text[at].toCaseFolded().unicode());
        if (starting == byFirst.constEnd()) {
            continue;
        }
        for (const QString& name : *starting) {
            const qsizetype end = at + name.size();
            if (end <= text.size() && (end == text.size() || !isWordCharacter(text[end]))
                && QStringView(text).sliced(at, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                ranges.emplace_back(at, end);
            }
        }
    }
    return ranges;
}

void PIIRedactor::persist(const std::shared_ptr<Scope>& s)
{
    // Called with the scope locked: the snapshot and its generation are consistent.
    const quint64 generation = ++s->generation;
    EntityMap snapshot = s->map.unsharedCopy();
    {
        std::lock_guard lock(m_writes->mutex);
        ++m_writes->pending;
    }
    std::lock_guard submitting(detail::poolHandover());
    workerPool().start([s, generation, snapshot = std::move(snapshot), files = m_services.files, writes = m_writes] {
        {
            std::lock_guard started(detail::poolHandover());
        }
        {
            std::lock_guard fileLock(s->fileMutex);
            if (!s->retired && generation > s->writtenGeneration) {
                if (auto saved = files.save(snapshot); !saved) {
                    print(QStringLiteral("⚠️ Failed to persist entity map: ") + saved.error().message());
                } else {
                    s->writtenGeneration = generation;
                }
            }
        }
        std::lock_guard lock(writes->mutex);
        if (--writes->pending == 0) {
            writes->idle.notify_all();
        }
    });
}

void PIIRedactor::waitForPendingWrites()
{
    std::unique_lock lock(m_writes->mutex);
    m_writes->idle.wait(lock, [this] { return m_writes->pending == 0; });
}

void PIIRedactor::recordStatistics(const QString& brainId, const QList<RedactedPIIItem>& items)
{
    if (!m_services.stats) {
        return;
    }
    QHash<PIIEntityType, qint64> counts;
    for (const RedactedPIIItem& item : items) {
        counts[item.type] += 1;
    }
    QUuid uuid = QUuid::fromString(brainId);
    if (uuid.isNull() && m_services.brains) {
        const QString trimmed = brainId.trimmed();
        const QString loose = looseBrainName(brainId);
        for (const BrainRedactionEntry& brain : m_services.brains->brains()) {
            if (brain.name.trimmed() == trimmed || (!loose.isEmpty() && looseBrainName(brain.name) == loose)) {
                uuid = brain.brainId;
                break;
            }
        }
    }
    if (!uuid.isNull()) {
        m_services.stats->increment(uuid, counts);
    }
}

QString PIIRedactor::deAnonymize(const QString& response, const QString& scopeId)
{
    const qsizetype separator = scopeId.indexOf(QStringLiteral("::"));
    const QString brain = separator < 0 ? scopeId : scopeId.left(separator);
    if (m_services.settings && !m_services.settings->effectivePolicy(brain).enabled) {
        return response;
    }
    return restoreScope(response, scopeId);
}

QString PIIRedactor::withSurvivingPlaceholders(const QString& text, const QString& scopeId)
{
    const std::shared_ptr<Scope> s = scope(scopeId);
    std::lock_guard lock(s->mutex);
    const std::vector<detail::RetiredToken> tokens = detail::retiredTokensOf(text, PlaceholderWords(text), s->map);
    if (tokens.empty()) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const detail::RetiredToken& token : tokens) {
        out += QStringView(text).sliced(from, token.start - from);
        out += token.survivor;
        from = token.end;
    }
    out += QStringView(text).sliced(from);
    return out;
}

QString PIIRedactor::restoreScope(const QString& response, const QString& scopeId)
{
    const std::shared_ptr<Scope> s = scope(scopeId);
    std::lock_guard lock(s->mutex);
    if (s->map.entityCount() < 1) {
        return response;
    }
    QString text = response;
    // Further passes restore placeholders that come back inside restored values.
    for (int pass = 0; pass < 3; ++pass) {
        const QString before = text;
        text = s->mentions.restore(text, s->map.reverseMap());
        if (text == before) {
            break;
        }
    }
    if (text != response) {
        // A streamed answer is restored again whole at each piece: the longer one takes the shorter one's place.
        if (!s->restoredAnswers.empty() && response.startsWith(s->restoredAnswers.back().written)) {
            s->restoredAnswers.pop_back();
        }
        s->restoredAnswers.push_back({ qHash(text.trimmed()), response.trimmed() });
        if (s->restoredAnswers.size() > 64) {
            s->restoredAnswers.pop_front();
        }
    }
    return text;
}

QString PIIRedactor::deAnonymize(
    const QString& response, const QString& brainId, const std::optional<QString>& contextId)
{
    return deAnonymize(response, scopeIdentifier(brainId, contextId));
}

RedactionSummary PIIRedactor::buildSummary(const RedactionResult& result)
{
    return { result.redactedItems, int(result.redactedItems.size()) };
}

std::optional<RedactionSummary> PIIRedactor::summary(const QString& scopeId) const
{
    std::lock_guard lock(m_cacheMutex);
    if (std::shared_ptr<Scope> found = m_live.value(scopeId).lock()) {
        return found->summary;
    }
    return std::nullopt;
}

EntityMap PIIRedactor::mapSnapshot(const QString& brainId, const std::optional<QString>& contextId)
{
    const std::shared_ptr<Scope> s = scope(scopeIdentifier(brainId, contextId));
    std::lock_guard lock(s->mutex);
    return s->map;
}

void PIIRedactor::clearCache(const std::optional<QString>& brainId)
{
    const QString conversationPrefix = brainId ? *brainId + QStringLiteral("::") : QString();
    auto belongs = [&](const QString& key) {
        return !brainId || key == *brainId || key.startsWith(conversationPrefix);
    };
    std::lock_guard lock(m_cacheMutex);
    for (auto it = m_live.begin(); it != m_live.end(); ++it) {
        if (!belongs(it.key())) {
            continue;
        }
        if (std::shared_ptr<Scope> live = it.value().lock()) {
            live->summary.reset();
        }
    }
    m_cached.removeIf([&](const auto& it) { return belongs(it.key()); });
    m_recency.remove_if(belongs);
}

void PIIRedactor::forgetBrain(const QString& brainId)
{
    const QString scopeId = scopeIdentifier(brainId, std::nullopt);
    std::shared_ptr<Scope> retired;
    {
        std::lock_guard lock(m_cacheMutex);
        retired = m_live.take(scopeId).lock();
        m_cached.remove(scopeId);
        m_recency.remove(scopeId);
    }
    clearCache(scopeId);
    if (retired) {
        // A write still queued for this brain must not bring the file back; a holder of the old
        // scope keeps its map in memory, and a new call of the brain starts a map of its own.
        std::lock_guard fileLock(retired->fileMutex);
        retired->retired = true;
    }
    if (auto removed = m_services.files.remove(scopeId); !removed) {
        print(QStringLiteral("⚠️ Failed to remove entity map: ") + removed.error().message());
    }
}

} // namespace corvane
