#pragma once

#include <QList>
#include <QString>

namespace corvane {

/// The number of user-perceived characters (grapheme clusters): "é" written as e + accent is one,
/// and so is an emoji made of several code points, and "\r\n".
qsizetype graphemeCount(const QString& text);

/// The first `count` user-perceived characters; the whole text when it is shorter, nothing for a
/// count of 0 or less. A cut never splits an accent from its letter or a surrogate pair.
QString firstGraphemes(const QString& text, qsizetype count);

/// The text when it has at most `count` user-perceived characters; otherwise its first
/// `count` - 1, trailing spaces dropped, and "…", so that a cut text shows it was cut.
QString cutWithEllipsis(const QString& text, qsizetype count);

/// The text's user-perceived characters, in order.
QStringList graphemes(const QString& text);

/// `text` cut into consecutive pieces of `size` user-perceived characters each (the last one
/// shorter), walking the text once. An empty text or a size below 1 gives no piece.
QList<QString> graphemeChunks(const QString& text, qsizetype size);

} // namespace corvane
