#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::chat {

/// The kinds of attachment record a stored turn carries (`ArtifactCD.type`).
namespace artifactKind {
inline const QString file = QStringLiteral("file");
inline const QString context = QStringLiteral("context");
inline const QString sourceUrl = QStringLiteral("sourceUrl");
inline const QString actionCard = QStringLiteral("actionCard");
inline const QString assistantReply = QStringLiteral("assistantReply");
inline const QString happyChips = QStringLiteral("happyChips");
} // namespace artifactKind

/// The separator of the pieces of a multi-piece attachment text.
inline const QString pieceSeparator = QStringLiteral("|||");

/// One source link of a reply.
struct SourceLink
{
    QString title;
    QString url;
    bool operator==(const SourceLink&) const = default;
};

/// A follow-up suggestion offered under a reply.
struct HappyChip
{
    QString label;
    QString command;
    bool operator==(const HappyChip&) const = default;
};

/// The retrieved contexts of a turn as one text: joined by "|||".
QString joinContexts(const QStringList& contexts);
/// The pieces of a multi-piece text, split at every "|||", empty pieces dropped.
QStringList splitPieces(const QString& text);

/// The source links of a turn as a JSON array of {"title", "url"} objects. Written as real JSON so
/// that titles with quotes, backslashes or line breaks come back as they were.
QString encodeSourceLinks(const QList<SourceLink>& links);
/// Reads what `encodeSourceLinks` writes, and the older form: compact `{"title":"…","url":"…"}`
/// entries joined by "|||", where only double quotes were escaped. An entry that cannot be read
/// is dropped.
QList<SourceLink> decodeSourceLinks(const QString& text);

/// The chips as a JSON array of {"label", "command"} objects.
QString encodeHappyChips(const QList<HappyChip>& chips);
/// Nothing for text that is not such an array.
std::optional<QList<HappyChip>> decodeHappyChips(const QString& text);

} // namespace corvane::chat
