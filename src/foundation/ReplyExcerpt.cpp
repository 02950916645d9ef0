#include "foundation/ReplyExcerpt.h"

#include "foundation/Graphemes.h"

namespace corvane {

namespace {

// Enough of the head to fill an excerpt even when it is mostly blanks or multi-byte characters,
// so that a huge reply is never decoded or walked whole.
constexpr qsizetype excerptHeadUnits = replyExcerptCharacters * 8;

QString excerptWithBlanksFolded(const QString& text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank && !collapsed.isEmpty()) {
            collapsed += u' ';
        }
        blank = false;
        collapsed += c;
    }
    return collapsed;
}

QString excerptOfHead(const QString& head, bool headIsWhole, const QString& leftOutUnit, qsizetype wholeSize)
{
    const QString collapsed = excerptWithBlanksFolded(head);
    const QString kept = firstGraphemes(collapsed, replyExcerptCharacters);
    if (headIsWhole && kept.size() == collapsed.size()) {
        return kept;
    }
    return kept + QStringLiteral("… (%1 %2 in all)").arg(wholeSize).arg(leftOutUnit);
}

} // namespace

QString replyExcerpt(const QByteArray& body)
{
    return replyExcerpt(body, body.size());
}

QString replyExcerpt(const QByteArray& head, qint64 wholeBytes)
{
    const bool whole = head.size() <= excerptHeadUnits && wholeBytes <= head.size();
    QString text = QString::fromUtf8(head.size() <= excerptHeadUnits ? head : head.first(excerptHeadUnits));
    // A cut through a multi-byte character decodes to a replacement character at the end.
    if (!whole && text.endsWith(QChar::ReplacementCharacter)) {
        text.chop(1);
    }
    return excerptOfHead(text, whole, QStringLiteral("bytes"), std::max<qint64>(wholeBytes, head.size()));
}

QString replyExcerpt(const QString& text)
{
    const bool whole = text.size() <= excerptHeadUnits;
    return excerptOfHead(whole ? text : text.first(excerptHeadUnits), whole, QStringLiteral("characters"), text.size());
}

} // namespace corvane
