#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace corvane::ui {

/// The one icon table: the design's symbol names ("plus", "chevron.left", "doc.on.doc" …) mapped to
/// the bundled SVGs of the Lucide set.

/// The resource path of the SVG for a symbol name, or an empty string when the table has none.
QString iconResourcePath(const QString& symbolName);
/// Every symbol name the table knows.
QStringList iconSymbolNames();

/// The names views asked the table for since the program started (or since
/// `forgetUnresolvedSymbolNames`) that the table has no symbol for, sorted: each is a symbol a user
/// does not see. The window checks read it after opening every window.
QStringList unresolvedSymbolNames();
void forgetUnresolvedSymbolNames();

/// The symbol drawn in `color` into a square of `size` device-independent pixels (at the device
/// pixel ratio given). An unknown name gives a null pixmap, never an assertion: the design's views
/// show nothing for a symbol they cannot find.
QPixmap symbolPixmap(const QString& symbolName, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon symbolIcon(const QString& symbolName, const QColor& color, int size);

} // namespace corvane::ui
