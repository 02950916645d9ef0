/*
 * Settles two kinds of overlap by editing the list of findings in place. Both functions first
 * gather positions from the dates or the records, and return early if there are none. After that
 * they change or remove only findings of a name kind.
 */
#include "detector/OverlapReadings.h"

#include "detector/Lexicon.h"
#include "foundation/Graphemes.h"

#include <algorithm>
#include <vector>

namespace corvane::detector {

void OverlapReadings::endNamesBeforeDates(QList<Finding>& found)
{
    std::vector<qsizetype> dayStarts;
    for (const Finding& f : std::as_const(found)) {
        if (f.kind == FindingKind::date && !f.text.isEmpty() && f.text.front().isLetter()) {
            dayStarts.push_back(f.start);
        }
    }
    if (dayStarts.empty()) {
        return;
    }
    std::sort(dayStarts.begin(), dayStarts.end());
    for (Finding& f : found) {
        if (!isNameKind(f.kind)) {
            continue;
        }
        // Strictly after the name's start, so a name that starts with the date is not cut to
        // nothing. In "Stand-up Dienstag, 19. Mai" the name covers 0 to 17 and the date starts at
        // 9; stepping back over the blank ends the name at 8.
        const auto day = std::upper_bound(dayStarts.begin(), dayStarts.end(), f.start);
        if (day == dayStarts.end() || *day >= f.end) {
            continue;
        }
        qsizetype end = *day;
        while (end > f.start && !f.text[end - f.start - 1].isLetterOrNumber()) {
            --end;
        }
        f.text.truncate(end - f.start);
        f.end = end;
    }
    found.removeIf([](const Finding& f) { return isNameKind(f.kind) && graphemeCount(f.text) < 2; });
}

void OverlapReadings::dropNamesLabellingTheirRecord(const QString& text, QList<Finding>& found)
{
    static const WordSet& numberWords = wordList(u"reading.recordNumberWords");
    std::vector<qsizetype> labelEnds;
    for (const Finding& f : std::as_const(found)) {
        if (f.kind != FindingKind::healthRecord) {
            continue;
        }
        // In "CHI no. 1203661234" the record starts at 8: `at` stops at 6, `word` at 4, and past
        // the blank the label ends at 3, where "CHI" does.
        qsizetype at = f.start;
        while (at > 0 && (text[at - 1].isSpace() || QStringView(u":#-.").contains(text[at - 1]))) {
            --at;
        }
        qsizetype word = at;
        while (word > 0 && (text[word - 1].isLetter() || text[word - 1] == u'°' || text[word - 1] == u'º')) {
            --word;
        }
        if (!numberWords.contains(QStringView(text.mid(word, at - word).toLower()))) {
            continue;
        }
        while (word > 0 && text[word - 1].isSpace()) {
            --word;
        }
        labelEnds.push_back(word);
    }
    if (labelEnds.empty()) {
        return;
    }
    found.removeIf([&labelEnds](const Finding& f) {
        // A blank, a digit or a small letter fails this test, so a longer name that merely ends in
        // the capitals stays.
        const bool acronym = f.text.size() >= 2 && f.text.size() <= 6
            && std::all_of(f.text.begin(), f.text.end(), [](QChar c) { return c.isUpper(); });
        return isNameKind(f.kind) && acronym && std::find(labelEnds.begin(), labelEnds.end(), f.end) != labelEnds.end();
    });
}

} // namespace corvane::detector
