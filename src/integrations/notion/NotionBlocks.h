#pragma once

#include "foundation/StrictJson.h"

#include <QList>
#include <QString>

namespace corvane::notionblocks {

/// A rich-text list made plain: the "plain_text" of each piece, in order, nothing between them.
QString plainText(const Json& richText);

/// What one block adds to its page's text: headings with number signs, list items with a dash or
/// "1.", code fenced, quotations with ">", the kinds without text as a line break. A table adds
/// nothing here; its rows come from `tableText`.
QString blockPiece(const Json& block);

/// Whether the block is a table, whose rows are read with a request of their own.
bool isTable(const Json& block);

/// The rows of a table, each row's cells joined by " | " and ended by a line break.
QString tableText(const QList<Json>& rows);

} // namespace corvane::notionblocks
