/*
 * Holds a string together with the ordered attribute runs that cover it. append() is the building
 * step: mid(), setAttributes() and replaceAll() assemble a fresh value through it, so offsets and
 * the merging of equal neighbours are settled there. The two editing methods then move that value
 * over the current one, while normalize() repairs the run list after attributes were changed in
 * place.
 */
#include "text/AttributedText.h"

#include <QCryptographicHash>

#include <algorithm>

namespace corvane {

AttributedText::AttributedText(QString text, TextAttributes attributes)
    : m_text(std::move(text))
{
    // An empty text gets no run and its attributes are dropped. length() reads the member, as the
    // parameter has already been moved from.
    if (!m_text.isEmpty()) {
        m_runs.push_back({ 0, length(), std::move(attributes) });
    }
}

void AttributedText::append(const QString& text, const TextAttributes& attributes)
{
    if (text.isEmpty()) {
        return;
    }
    // Taken before the text grows, since it is the offset of a new run. Adding "cd" to "ab"
    // extends the run to length 4 if the attributes are equal, else adds a run at 2 with length 2.
    const int start = length();
    m_text += text;
    if (!m_runs.empty() && m_runs.back().attributes == attributes) {
        m_runs.back().length += static_cast<int>(text.size());
    } else {
        m_runs.push_back({ start, static_cast<int>(text.size()), attributes });
    }
}

void AttributedText::append(const AttributedText& other)
{
    for (const AttributedRun& run : other.m_runs) {
        // Going through the other overload recomputes the offsets for this text and merges the
        // runs that meet at the seam.
        append(other.m_text.mid(run.start, run.length), run.attributes);
    }
}

TextAttributes AttributedText::attributesAt(int index) const
{
    for (const AttributedRun& run : m_runs) {
        if (index >= run.start && index < run.start + run.length) {
            return run.attributes;
        }
    }
    return {};
}

AttributedText AttributedText::mid(int start, int count) const
{
    AttributedText result;
    start = std::clamp(start, 0, length());
    // A negative count means up to the end. `start` is clamped first, so it is a valid lower bound
    // here: in ten characters, start 8 and count 5 give an end of 10.
    const int end = std::clamp(count < 0 ? length() : start + count, start, length());
    for (const AttributedRun& run : m_runs) {
        const int from = std::max(start, run.start);
        const int to = std::min(end, run.start + run.length);
        // Runs wholly outside the range end up with `from` at or past `to` and add nothing.
        if (from < to) {
            result.append(m_text.mid(from, to - from), run.attributes);
        }
    }
    return result;
}

void AttributedText::setAttributes(int start, int count, const TextAttributes& attributes)
{
    start = std::clamp(start, 0, length());
    // Unlike in mid(), a negative count gives an empty range, and nothing changes.
    const int end = std::clamp(start + count, start, length());
    if (start == end) {
        return;
    }
    AttributedText rebuilt = mid(0, start);
    // The new attributes replace the old ones entirely, they are not combined. For start 3 and
    // count 4 in ten characters, the pieces are 0 to 3, 3 to 7 and 7 to 10.
    rebuilt.append(m_text.mid(start, end - start), attributes);
    rebuilt.append(mid(end, length() - end));
    *this = std::move(rebuilt);
}

void AttributedText::replaceAll(const QString& from, const QString& to)
{
    // An empty `from` would match at every position without moving forward, so the loop would
    // never end.
    if (from.isEmpty() || !m_text.contains(from)) {
        return;
    }
    AttributedText rebuilt;
    int position = 0;
    while (position < length()) {
        const int hit = static_cast<int>(m_text.indexOf(from, position));
        if (hit < 0) {
            break;
        }
        rebuilt.append(mid(position, hit - position));
        // Attributes are read from the unchanged original, where `hit` is still a valid index. An
        // empty `to` adds nothing, which deletes the match.
        rebuilt.append(to, attributesAt(hit));
        // Continues behind the match in the original, so inserted text is not searched again and
        // replacing "a" by "aa" ends.
        position = hit + static_cast<int>(from.size());
    }
    rebuilt.append(mid(position, length() - position));
    *this = std::move(rebuilt);
}

QString AttributedText::diffId() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Two bytes per UTF-16 code unit. The runs are hashed after the text, and since equal
    // neighbours are merged, equal content gives the same list of runs.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(m_text.utf16()), m_text.size() * 2));
    for (const AttributedRun& run : m_runs) {
        const TextAttributes& a = run.attributes;
        QString description = QString::number(run.start) + u':' + QString::number(run.length);
        if (a.font) {
            description += u"|f:" + a.font->family + u':' + QString::number(a.font->pointSize) + u':'
                + QString::number(int(a.font->bold)) + QString::number(int(a.font->italic));
        }
        if (a.foreground) {
            description += u"|c:" + QString::number(a.foreground->red) + u',' + QString::number(a.foreground->green)
                + u',' + QString::number(a.foreground->blue) + u',' + QString::number(a.foreground->alpha);
        }
        if (a.link) {
            description += u"|l:" + *a.link;
        }
        if (a.strikethrough) {
            description += u"|s";
        }
        hash.addData(description.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

void AttributedText::normalize()
{
    std::vector<AttributedRun> merged;
    for (AttributedRun& run : m_runs) {
        if (run.length <= 0) {
            continue;
        }
        // Comparing with the last merged run lets a chain collapse: three equal runs of length 2
        // become one of length 6 that keeps the first start.
        if (!merged.empty() && merged.back().attributes == run.attributes) {
            merged.back().length += run.length;
        } else {
            merged.push_back(std::move(run));
        }
    }
    m_runs = std::move(merged);
}

} // namespace corvane
