#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

/// The most characters of a server's reply that an error message carries.
inline constexpr qsizetype replyExcerptCharacters = 300;

/// A server's reply as an error message may quote it: runs of blanks and line breaks become one
/// space and at most `replyExcerptCharacters` characters are kept, followed by "…" and the size
/// of what was left out. A reply can be megabytes of anything (an undecodable body, a page of
/// HTML); its error travels to banners, the log and every failed file's stored row, so it must
/// stay short whatever the server sent. Only the head of a large reply is ever decoded.
QString replyExcerpt(const QByteArray& body);
/// The same for the head of a reply read only in part (a stream's first lines): `wholeBytes` is
/// the size of all that arrived, which the excerpt says when the head is not all of it.
QString replyExcerpt(const QByteArray& head, qint64 wholeBytes);
/// The same for a text already decoded (a message field of the reply's JSON).
QString replyExcerpt(const QString& text);

} // namespace corvane
