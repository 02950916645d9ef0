/*
 * Wraps stretches of a text in a pair of marks, runs a rewriting function over what lies outside
 * them, and strips the marks again. The functions share the one pair made by `marks()` on first
 * use and kept until the process ends, so a marked text has meaning only within the run that made
 * it. Marks go in through `ours`, `oursWherever` and `theUsers`, `mapUserParts` steers by them,
 * and `unmarked` has to come last.
 */
#include "redaction/ProgramText.h"

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace corvane::programText {

namespace program_text_detail {

struct Marks
{
    QString open;
    QString close;
};

// Noncharacters never appear in text that is exchanged; the private-use characters after them
// make the mark unguessable.
const Marks& marks()
{
    static const Marks made = [] {
        QString nonce;
        for (int i = 0; i < 4; ++i) {
            // `bounded(0x1900)` gives 0 to 0x18FF, so the characters run from U+E000 to U+F8FF.
            // Each is a single UTF-16 unit, which makes a mark five units long.
            nonce += QChar(char16_t(0xE000 + QRandomGenerator::system()->bounded(0x1900)));
        }
        // The two marks share the drawn characters and differ in their first unit, so a search for
        // one never hits the other.
        return Marks { QChar(char16_t(0xFDD0)) + nonce, QChar(char16_t(0xFDD1)) + nonce };
    }();
    return made;
}

} // namespace program_text_detail

using program_text_detail::marks;

QString ours(const QString& text)
{
    // Empty text gets no marks, so it does not make the text it is joined to count as marked.
    if (text.isEmpty()) {
        return {};
    }
    QString out;
    out.reserve(text.size() + 2 * marks().open.size());
    out += marks().open;
    // The program's text carries no marks of its own; nested ones would end the part early.
    out += unmarked(text);
    out += marks().close;
    return out;
}

QString oursWherever(const QString& text, QStringList parts)
{
    // An empty part would match at `from` and move it on by nothing, so the loop below would never
    // end.
    parts.removeAll(QString());
    // The search below replaces a hit only with an earlier one, so at equal places the first in
    // the list wins. With "ab" and "abc" on "abcd", "abc" is marked and the search goes on at "d".
    std::sort(parts.begin(), parts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString out;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype at = -1;
        const QString* found = nullptr;
        for (const QString& part : std::as_const(parts)) {
            const qsizetype index = text.indexOf(part, from);
            if (index >= 0 && (at < 0 || index < at)) {
                at = index;
                found = &part;
            }
        }
        if (!found) {
            break;
        }
        out += QStringView(text).mid(from, at - from);
        out += ours(*found);
        from = at + found->size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString theUsers(const QString& text)
{
    // `mapUserParts` copies the empty pair through and hands all the rest to its transform.
    return marks().open + marks().close + unmarked(text);
}

bool isMarked(QStringView text)
{
    return text.contains(marks().open);
}

QString unmarked(const QString& text)
{
    if (!text.contains(marks().open) && !text.contains(marks().close)) {
        return text;
    }
    QString out = text;
    out.remove(marks().open);
    out.remove(marks().close);
    return out;
}

QString trimmed(const QString& text)
{
    if (!isMarked(text) && !text.contains(marks().close)) {
        return text.trimmed();
    }
    // A mark is no white space and no text: the ends are found past the marks, which all stay.
    std::vector<bool> inMark(std::size_t(text.size()), false);
    for (const QString* mark : { &marks().open, &marks().close }) {
        for (qsizetype at = text.indexOf(*mark); at >= 0; at = text.indexOf(*mark, at + mark->size())) {
            std::fill_n(inMark.begin() + at, mark->size(), true);
        }
    }
    // Counting marks as blank lets the ends move across them: open, " a ", close, " " becomes
    // open, "a", close. If nothing but blanks and marks is there, `first` reaches the size and
    // only the marks are kept.
    const auto blank = [&](qsizetype i) {
        return inMark[std::size_t(i)] || text.at(i).isSpace();
    };
    qsizetype first = 0;
    while (first < text.size() && blank(first)) {
        ++first;
    }
    qsizetype last = text.size() - 1;
    while (last >= first && blank(last)) {
        --last;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (inMark[std::size_t(i)] || (i >= first && i <= last)) {
            out += text.at(i);
        }
    }
    return out;
}

QString mapUserParts(const QString& text, const std::function<QString(const QString&)>& transform)
{
    if (!isMarked(text)) {
        return transform(text);
    }
    const QString& open = marks().open;
    const QString& close = marks().close;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype start = text.indexOf(open, from);
        // The search for the end starts behind the opening mark, and the first closing mark found
        // ends the part, so parts do not nest.
        const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
        // An opening mark without its end protects nothing: the rest is the user's.
        if (start < 0 || end < 0) {
            out += transform(text.mid(from));
            break;
        }
        if (start > from) {
            out += transform(text.mid(from, start - from));
        }
        // Copied with both marks, so the result can be mapped again with the same parts still
        // protected.
        out += QStringView(text).mid(start, end + close.size() - start);
        from = end + close.size();
    }
    return out;
}

} // namespace corvane::programText
