#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::chat {

/// One card of the references side bar: a retrieved passage, its number and where it came from.
struct ReferenceCard
{
    /// The passage's position in the session's passage list (the card's identity).
    int index = 0;
    /// The reference number shown on the card.
    int displayNumber = 1;
    /// The passage as shown: its source line taken out and a leading "Context…:" label dropped.
    QString text;
    /// The source's display name and its full path or address: the chunk's stored source, which the
    /// retrieval writes as the passage's final "Source: " line (empty when it wrote none).
    QString fileName;
    QString fileNameFullPath;
    /// "Web", "Note", the file's extension in upper case, or "File".
    QString fileType;
};

/// The passage positions in the order of their reference numbers (a position without a number
/// counts as its position + 1); equal numbers keep their positions' order.
QList<int> referenceDisplayOrder(const QStringList& contentList, const QHash<int, int>& displayIndices);

/// The card of one position; none when the position is outside the list or its passage is blank.
std::optional<ReferenceCard> makeReferenceCard(
    const QStringList& contentList, const QHash<int, int>& displayIndices, int index);

/// The kind of a source path: "Web" for web addresses, "Note" for note references, else the
/// extension in upper case, or "File" without one.
QString referenceSourceKind(const QString& path);

/// "Context 3: the text: more" reads " the text"; text whose first piece does not name a context
/// is kept whole.
QString referenceContextLabel(const QString& text);

/// Side of the square number badge: 20 points up to two digits, 6 more per further digit.
int referenceBadgeSide(int number);

} // namespace corvane::chat
