/*
 * Turns retrieved passages into the cards shown as a chat answer's references. makeReferenceCard
 * takes one passage, reads the source from its last line, and derives the card's file name, kind
 * and text from it. referenceDisplayOrder gives the order of the passages by the same display
 * numbers the cards carry, so both must be given the same displayIndices.
 */
#include "chat/screen/ReferenceCards.h"

#include "text/FileUtilities.h"
#include "text/StringHelpers.h"

#include <QFileInfo>

#include <algorithm>

namespace corvane::chat {

namespace reference_cards_detail {
const QString sourcePrefix = QStringLiteral("Source: ");
const QString noteReference = QStringLiteral("x-coredata://");

int displayNumberOf(const QHash<int, int>& displayIndices, int index)
{
    // An index without an entry falls back to its one-based position: index 0 shows 1.
    return displayIndices.value(index, index + 1);
}

/// The name a source path shows: for a note, the last piece of the part before its reference.
QString sourceDisplayName(const QString& path)
{
    const qsizetype note = path.indexOf(noteReference);
    if (note >= 0) {
        QString head = path.left(note);
        while (head.startsWith(u'/')) {
            head.remove(0, 1);
        }
        while (head.endsWith(u'/')) {
            head.chop(1);
        }
        const QString last = head.split(u'/').last();
        return last.isEmpty() ? QStringLiteral("Apple Note") : last;
    }
    return getFileName(path);
}
} // namespace reference_cards_detail

using namespace reference_cards_detail;

QList<int> referenceDisplayOrder(const QStringList& contentList, const QHash<int, int>& displayIndices)
{
    QList<int> order;
    order.reserve(contentList.size());
    for (int i = 0; i < contentList.size(); ++i) {
        order.append(i);
    }
    // Stability keeps passages with equal numbers in list order. Three passages with
    // displayIndices {0: 3, 1: 1} get the numbers 3, 1, 3 and come out as 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return displayNumberOf(displayIndices, a) < displayNumberOf(displayIndices, b); });
    return order;
}

QString referenceSourceKind(const QString& path)
{
    if (path.startsWith(QStringLiteral("http://")) || path.startsWith(QStringLiteral("https://"))) {
        return QStringLiteral("Web");
    }
    if (path.contains(noteReference)) {
        return QStringLiteral("Note");
    }
    // Takes what follows the last dot: "report.pdf" gives "PDF" and "a.tar.gz" gives "GZ".
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper();
}

QString referenceContextLabel(const QString& text)
{
    const QStringList pieces = text.split(u':');
    if (pieces.size() >= 2 && pieces.first().contains(QStringLiteral("Context"))) {
        return pieces.at(1);
    }
    return text;
}

int referenceBadgeSide(int number)
{
    const qsizetype characters = QString::number(number).size();
    // One or two characters fit the base side of 20, and each further one adds 6: 42 gives 20, 100
    // gives 26, 1000 gives 32.
    return characters <= 2 ? 20 : 20 + 6 * int(characters - 2);
}

std::optional<ReferenceCard> makeReferenceCard(
    const QStringList& contentList, const QHash<int, int>& displayIndices, int index)
{
    if (index < 0 || index >= contentList.size()) {
        return std::nullopt;
    }
    // Trimming first keeps trailing line breaks from making the last line empty, which would hide
    // the source.
    const QString passage = contentList.at(index).trimmed();
    if (passage.isEmpty()) {
        return std::nullopt;
    }
    ReferenceCard card;
    card.index = index;
    card.displayNumber = displayNumberOf(displayIndices, index);
    // The retrieval writes the chunk's stored source after its text, as the passage's final line.
    // A "Source:" line anywhere else is the document's own words: it names nothing and stays.
    const QString line = trimTrailingSpaces(passage.section(u'\n', -1));
    if (line.startsWith(sourcePrefix)) {
        QString path = line;
        path.remove(sourcePrefix);
        card.fileName = sourceDisplayName(path);
        card.fileNameFullPath = path;
        card.fileType = referenceSourceKind(path);
    }
    QString text = passage;
    text.remove(sourcePrefix + card.fileNameFullPath);
    // Taking out the source line leaves the line break before it, which the trim removes:
    // "Hello\nSource: /docs/a.pdf" ends as "Hello".
    card.text = referenceContextLabel(text.trimmed());
    return card;
}

} // namespace corvane::chat
