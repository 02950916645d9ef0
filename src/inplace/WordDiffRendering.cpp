#include "inplace/WordDiffRendering.h"

namespace corvane::inplace {

QList<DiffWord> mergeWordChanges(const QList<AttributedText>& oldWords, const std::vector<WordChange>& changes)
{
    QList<DiffWord> merged;
    merged.reserve(oldWords.size());
    for (const AttributedText& word : oldWords) {
        merged.append(DiffWord { DiffWord::Kind::Unchanged, word, {} });
    }
    // Struck words stay in the list, so an old position moves by the insertions before it and a
    // new position by the deletions before it; the changes come in text order.
    qsizetype insertions = 0;
    qsizetype deletions = 0;
    for (const WordChange& change : changes) {
        switch (change.kind) {
        case WordChange::Kind::Insert: {
            const qsizetype at = change.index + deletions;
            if (at >= 0 && at <= merged.size()) {
                merged.insert(at, DiffWord { DiffWord::Kind::Inserted, change.word, {} });
                ++insertions;
            }
            break;
        }
        case WordChange::Kind::Delete: {
            const qsizetype at = change.index + insertions;
            if (at >= 0 && at < merged.size()) {
                merged[at].kind = DiffWord::Kind::Deleted;
            }
            ++deletions;
            break;
        }
        case WordChange::Kind::Replace: {
            const qsizetype at = change.index + insertions;
            if (at >= 0 && at < merged.size()) {
                merged[at].kind = DiffWord::Kind::Replaced;
                merged[at].replacement = change.word;
            }
            break;
        }
        }
    }
    return merged;
}

QList<AttributedText> rewrittenWords(const QList<DiffWord>& merged)
{
    QList<AttributedText> words;
    for (const DiffWord& place : merged) {
        switch (place.kind) {
        case DiffWord::Kind::Unchanged:
        case DiffWord::Kind::Inserted:
            words.append(place.word);
            break;
        case DiffWord::Kind::Replaced:
            words.append(place.replacement);
            break;
        case DiffWord::Kind::Deleted:
            break;
        }
    }
    return words;
}

namespace word_diff_detail {

// The runs of a word keep its look from the Markdown; the colour is the view's.
void appendWord(QList<StyledRun>& runs, const AttributedText& word, DiffRunStyle style)
{
    for (const AttributedRun& run : word.runs()) {
        TextAttributes attributes = run.attributes;
        attributes.foreground.reset();
        runs.append(StyledRun { word.text().mid(run.start, run.length), style, attributes });
    }
    if (word.runs().empty() && !word.isEmpty()) {
        runs.append(StyledRun { word.text(), style, {} });
    }
}

} // namespace word_diff_detail

QList<StyledRun> renderDiff(const QList<AttributedText>& oldWords, const std::vector<WordChange>& changes)
{
    using Kind = DiffWord::Kind;
    QList<StyledRun> runs;
    bool previousStruck = false;
    for (DiffWord place : mergeWordChanges(oldWords, changes)) {
        // A replacement of or by an empty word (a run of blanks) reads as an insertion or a deletion;
        // one that only changed the look reads as the old word.
        if (place.kind == Kind::Replaced) {
            if (place.word.isEmpty()) {
                place = DiffWord { Kind::Inserted, place.replacement, {} };
            } else if (place.replacement.isEmpty()) {
                place.kind = Kind::Deleted;
            } else if (place.word.text() == place.replacement.text()) {
                place.kind = Kind::Unchanged;
            }
        }
        if (place.word.isEmpty()) {
            previousStruck = false;
            continue;
        }
        if (!runs.isEmpty()) {
            runs.append(StyledRun {
                QStringLiteral(" "), previousStruck ? DiffRunStyle::StruckSeparator : DiffRunStyle::Separator, {} });
        }
        switch (place.kind) {
        case Kind::Unchanged:
            word_diff_detail::appendWord(runs, place.word, DiffRunStyle::Unchanged);
            break;
        case Kind::Deleted:
            runs.append(StyledRun { place.word.text(), DiffRunStyle::Removed, {} });
            break;
        case Kind::Inserted:
            word_diff_detail::appendWord(runs, place.word, DiffRunStyle::Inserted);
            break;
        case Kind::Replaced:
            runs.append(StyledRun { place.word.text(), DiffRunStyle::Removed, {} });
            runs.append(StyledRun { QStringLiteral(" "), DiffRunStyle::InnerSpace, {} });
            word_diff_detail::appendWord(runs, place.replacement, DiffRunStyle::Replacement);
            break;
        }
        previousStruck = place.kind == Kind::Deleted;
    }
    // Words may carry blanks of their own (a line break kept inside a word): none shows at the ends.
    while (!runs.isEmpty() && runs.first().text.trimmed().isEmpty()) {
        runs.removeFirst();
    }
    while (!runs.isEmpty() && runs.last().text.trimmed().isEmpty()) {
        runs.removeLast();
    }
    if (!runs.isEmpty()) {
        QString& first = runs.first().text;
        qsizetype start = 0;
        while (start < first.size() && first[start].isSpace()) {
            ++start;
        }
        first.remove(0, start);
        QString& last = runs.last().text;
        qsizetype end = last.size();
        while (end > 0 && last[end - 1].isSpace()) {
            --end;
        }
        last.truncate(end);
    }
    return runs;
}

QString plainText(const QList<StyledRun>& runs)
{
    QString text;
    for (const StyledRun& run : runs) {
        text += run.text;
    }
    return text;
}

} // namespace corvane::inplace
