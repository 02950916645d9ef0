#pragma once

#include <QList>
#include <QString>

namespace corvane::graphemes {

/// The number of user-perceived characters (extended grapheme clusters) in `text`: "\r\n" and a
/// letter with its combining marks count as one. Plain ASCII is counted without a boundary scan.
qsizetype count(const QString& text);

/// `text` cut into consecutive pieces of `size` characters each (the last one shorter), walking the
/// text once. `size` must be positive; an empty text gives no piece.
QList<QString> cut(const QString& text, qsizetype size);

} // namespace corvane::graphemes
