#include "redaction/WrittenMentions.h"

#include "detector/NameFormReadings.h"

#include <algorithm>

namespace corvane {

namespace {

/// How much of the text on each side of a placeholder tells one mention from another: a clause or so.
constexpr qsizetype contextLength = 32;
/// The letters and digits around a placeholder an answer must repeat of a mention to take its form.
constexpr qsizetype minimumTelling = 5;
/// A person's mentions beyond this are let go, oldest first.
constexpr std::size_t maxMentions = 64;
/// Where a text began or ended, so an answer that is the text sent matches on its ends too.
constexpr char16_t textStart = u'\u0002';
constexpr char16_t textEnd = u'\u0003';

QString contextBefore(QStringView text, qsizetype start)
{
    return start <= contextLength ? QChar(textStart) + text.left(start).toString()
                                  : text.sliced(start - contextLength, contextLength).toString();
}

QString contextAfter(QStringView text, qsizetype end)
{
    return text.size() - end <= contextLength ? text.sliced(end).toString() + QChar(textEnd)
                                              : text.sliced(end, contextLength).toString();
}

bool tellsApart(QChar c)
{
    return c.isLetterOrNumber() || c == QChar(textStart) || c == QChar(textEnd);
}

bool isPlaceholderLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

void WrittenMentions::record(
    const QString& placeholder, const QString& written, QStringView sent, qsizetype start, qsizetype end)
{
    if (written.trimmed().isEmpty() || start < 0 || end > sent.size() || start > end) {
        return;
    }
    Mention mention { written, contextBefore(sent, start), contextAfter(sent, end), false, 0, m_texts };
    mention.afterTitle = detector::NameFormReadings::endsWithATitle(mention.before);
    mention.fingerprint = qHashMulti(0, mention.written, mention.before, mention.after);
    std::deque<Mention>& mentions = m_mentions[placeholder];
    const auto same = std::find_if(mentions.begin(), mentions.end(), [&mention](const Mention& kept) {
        return kept.fingerprint == mention.fingerprint && kept.written == mention.written
            && kept.before == mention.before && kept.after == mention.after;
    });
    if (same == mentions.end() && m_inAnswer) {
        return;
    }
    if (same != mentions.end()) {
        // Kept as the latest: the text was sent again.
        mention.text = same->text;
        mentions.erase(same);
    }
    mentions.push_back(std::move(mention));
    if (mentions.size() > maxMentions) {
        mentions.pop_front();
    }
}

void WrittenMentions::merge(const QString& retired, const QString& survivor)
{
    if (retired == survivor || !m_mentions.contains(retired)) {
        return;
    }
    // The survivor's entry first: making it may move the others, so the retired one is looked up after.
    std::deque<Mention>& into = m_mentions[survivor];
    const std::deque<Mention>& older = *m_mentions.constFind(retired);
    into.insert(into.begin(), older.cbegin(), older.cend());
    while (into.size() > maxMentions) {
        into.pop_front();
    }
}

QString WrittenMentions::chosenFor(
    const QString& placeholder, QStringView response, qsizetype start, qsizetype end, const QString& value) const
{
    const QString before = contextBefore(response, start);
    const QString after = contextAfter(response, end);
    const Mention* matched = nullptr;
    qsizetype bestScore = -1;
    const auto kept = m_mentions.constFind(placeholder);
    if (kept == m_mentions.constEnd() || kept->empty()) {
        return value;
    }
    const Mention* behindTitle = nullptr;
    for (const Mention& mention : *kept) {
        if (mention.afterTitle) {
            behindTitle = &mention;
        }
        qsizetype left = 0;
        while (left < before.size() && left < mention.before.size()
            && before[before.size() - 1 - left] == mention.before[mention.before.size() - 1 - left]) {
            ++left;
        }
        qsizetype right = 0;
        while (right < after.size() && right < mention.after.size() && after[right] == mention.after[right]) {
            ++right;
        }
        // Blanks and punctuation stand around every name, and a short word ("and") beside many: only a few words
        // (or a text's ends) repeated tell the place.
        const qsizetype telling = std::count_if(before.cend() - left, before.cend(), tellsApart)
            + std::count_if(after.cbegin(), after.cbegin() + right, tellsApart);
        // The later of two mentions alike wins: the latest text is the one answered.
        if (telling >= minimumTelling && left + right >= bestScore) {
            matched = &mention;
            bestScore = left + right;
        }
    }
    if (matched) {
        return matched->written;
    }
    // The person as the latest text that named them did: "Whitaker" asked about after "Rose Whitaker" is Whitaker in
    // the answer; a text that named them by several forms is the map's value, the name in full.
    quint64 latest = 0;
    for (const Mention& mention : *kept) {
        latest = std::max(latest, mention.text);
    }
    const Mention* only = nullptr;
    for (const Mention& mention : *kept) {
        if (mention.text != latest) {
            continue;
        }
        if (only && only->written.compare(mention.written, Qt::CaseInsensitive) != 0) {
            only = nullptr;
            break;
        }
        only = &mention;
    }
    const QString& chosen = only && only->written.compare(value, Qt::CaseInsensitive) != 0 ? only->written : value;
    if (detector::NameFormReadings::endsWithATitle(before)) {
        return behindTitle ? behindTitle->written : detector::NameFormReadings::surnameOf(chosen);
    }
    return chosen;
}

QString WrittenMentions::restore(const QString& response, const QHash<QString, QString>& values) const
{
    if (values.isEmpty()) {
        return response;
    }
    QString out;
    qsizetype from = 0;
    for (qsizetype under = response.indexOf(u'_'); under >= 0; under = response.indexOf(u'_', under + 1)) {
        qsizetype end = under + 1;
        while (end < response.size() && response[end].isDigit()) {
            ++end;
        }
        if (end == under + 1) {
            continue;
        }
        qsizetype letters = under;
        while (letters > from && isPlaceholderLetter(response[letters - 1])) {
            --letters;
        }
        // The longest placeholder the capitals before the underscore end in: a model that glued a letter to one still
        // names it.
        for (qsizetype start = letters; start < under; ++start) {
            const QString token = response.sliced(start, end - start);
            const auto value = values.constFind(token);
            if (value == values.constEnd()) {
                continue;
            }
            out += QStringView(response).sliced(from, start - from);
            out += chosenFor(token, response, start, end, *value);
            from = end;
            break;
        }
        under = end - 1;
    }
    if (from == 0) {
        return response;
    }
    out += QStringView(response).sliced(from);
    return out;
}

} // namespace corvane
