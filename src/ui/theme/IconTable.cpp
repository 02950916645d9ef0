/*
 * Maps symbol names to bundled SVG files and draws them as tinted pixmaps and icons. A request
 * runs from symbolIcon to symbolPixmap, which gets the path from iconResourcePath, looks in
 * QPixmapCache, and only on a miss reads, recolours and renders the SVG. Names absent from the
 * table produce an empty path, then a null pixmap, then an empty icon, and are noted in a
 * mutex-guarded record that can be listed and cleared. The table itself does not change once
 * built, so it is read without a lock.
 */
#include "ui/theme/IconTable.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>

namespace corvane::ui {

namespace {
// Keep in step with the list in scripts/refresh-icons.sh.
const QHash<QString, QString>& table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Keys are matched exactly, including case. Several symbols may share one icon, as
    // "doc" and "doc.fill" both give "file", so the mapping cannot be reversed. A key listed more
    // than once keeps the value of its last entry: "square.and.arrow.up" resolves to "upload".
    // Values are bare file names, because iconResourcePath adds the folder and the extension.
    static const QHash<QString, QString> symbols {
        { QStringLiteral("plus"), QStringLiteral("plus") },
        { QStringLiteral("xmark"), QStringLiteral("x") },
        { QStringLiteral("xmark.circle.fill"), QStringLiteral("circle-x") },
        { QStringLiteral("link"), QStringLiteral("link") },
        { QStringLiteral("info.circle"), QStringLiteral("info") },
        { QStringLiteral("gearshape"), QStringLiteral("settings") },
        { QStringLiteral("folder"), QStringLiteral("folder") },
        { QStringLiteral("text.book.closed"), QStringLiteral("book") },
        { QStringLiteral("book"), QStringLiteral("book") },
        { QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("triangle-alert") },
        { QStringLiteral("exclamationmark.triangle"), QStringLiteral("triangle-alert") },
        { QStringLiteral("doc.on.doc"), QStringLiteral("copy") },
        { QStringLiteral("highlighter"), QStringLiteral("pencil") },
        { QStringLiteral("chevron.left"), QStringLiteral("chevron-left") },
        { QStringLiteral("chevron.right"), QStringLiteral("chevron-right") },
        { QStringLiteral("chevron.up"), QStringLiteral("chevron-up") },
        { QStringLiteral("chevron.down"), QStringLiteral("chevron-down") },
        { QStringLiteral("checkmark"), QStringLiteral("check") },
        { QStringLiteral("checkmark.circle.fill"), QStringLiteral("circle-check") },
        { QStringLiteral("command"), QStringLiteral("command") },
        { QStringLiteral("option"), QStringLiteral("option") },
        { QStringLiteral("shift"), QStringLiteral("arrow-big-up") },
        { QStringLiteral("control"), QStringLiteral("chevron-up") },
        { QStringLiteral("return"), QStringLiteral("corner-down-left") },
        { QStringLiteral("arrow.left"), QStringLiteral("arrow-left") },
        { QStringLiteral("arrow.right"), QStringLiteral("arrow-right") },
        { QStringLiteral("arrow.up"), QStringLiteral("arrow-up") },
        { QStringLiteral("magnifyingglass"), QStringLiteral("search") },
        { QStringLiteral("brain"), QStringLiteral("brain") },
        { QStringLiteral("star.fill"), QStringLiteral("star") },
        { QStringLiteral("bell"), QStringLiteral("bell") },
        { QStringLiteral("trash"), QStringLiteral("trash-2") },
        { QStringLiteral("paperplane"), QStringLiteral("send") },
        { QStringLiteral("paperplane.fill"), QStringLiteral("send") },
        { QStringLiteral("sparkles"), QStringLiteral("sparkles") },
        { QStringLiteral("globe"), QStringLiteral("globe") },
        { QStringLiteral("safari"), QStringLiteral("globe") },
        { QStringLiteral("folder.fill"), QStringLiteral("folder") },
        { QStringLiteral("lock.shield"), QStringLiteral("shield-check") },
        { QStringLiteral("list.bullet.clipboard"), QStringLiteral("notebook-text") },
        { QStringLiteral("arrowshape.turn.up.right.fill"), QStringLiteral("share") },
        { QStringLiteral("ellipsis"), QStringLiteral("ellipsis") },
        { QStringLiteral("checkmark.circle"), QStringLiteral("circle-check") },
        { QStringLiteral("checkmark.square.fill"), QStringLiteral("square-check") },
        { QStringLiteral("square"), QStringLiteral("square") },
        { QStringLiteral("bubble.left"), QStringLiteral("message-square") },
        { QStringLiteral("eraser"), QStringLiteral("eraser") },
        { QStringLiteral("square.and.arrow.up"), QStringLiteral("share") },
        { QStringLiteral("paperclip"), QStringLiteral("paperclip") },
        { QStringLiteral("pencil"), QStringLiteral("pencil") },
        { QStringLiteral("ellipsis.vertical"), QStringLiteral("ellipsis-vertical") },
        { QStringLiteral("minus.square.fill"), QStringLiteral("square-minus") },
        { QStringLiteral("arrow.down"), QStringLiteral("arrow-down") },
        { QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("refresh-cw") },
        { QStringLiteral("arrow.clockwise"), QStringLiteral("refresh-cw") },
        { QStringLiteral("arrow.counterclockwise"), QStringLiteral("refresh-cw") },
        { QStringLiteral("doc"), QStringLiteral("file") },
        { QStringLiteral("doc.text"), QStringLiteral("file-text") },
        { QStringLiteral("doc.fill"), QStringLiteral("file") },
        { QStringLiteral("doc.richtext"), QStringLiteral("file-text") },
        { QStringLiteral("doc.plaintext"), QStringLiteral("file") },
        { QStringLiteral("doc.append"), QStringLiteral("pen-line") },
        { QStringLiteral("doc.text.image"), QStringLiteral("image") },
        { QStringLiteral("arrowshape.turn.up.right"), QStringLiteral("corner-down-left") },
        { QStringLiteral("tablecells"), QStringLiteral("file") },
        { QStringLiteral("photo"), QStringLiteral("image") },
        { QStringLiteral("xmark.doc"), QStringLiteral("file-x") },
        { QStringLiteral("folder.badge.minus"), QStringLiteral("folder-x") },
        // The chat screen's panel toggle and instruction tools, drawn with the nearest shapes the
        // committed set has.
        { QStringLiteral("sidebar.squares.trailing"), QStringLiteral("settings") },
        { QStringLiteral("eraser.line.dashed"), QStringLiteral("eraser") },
        { QStringLiteral("house"), QStringLiteral("house") },
        { QStringLiteral("message"), QStringLiteral("message-circle") },
        { QStringLiteral("message.badge"), QStringLiteral("message-circle") },
        { QStringLiteral("headset"), QStringLiteral("headset") },
        { QStringLiteral("questionmark.bubble"), QStringLiteral("message-circle-question") },
        { QStringLiteral("flowchart"), QStringLiteral("workflow") },
        { QStringLiteral("sidebar.squares.leading"), QStringLiteral("panel-left") },
        { QStringLiteral("person.2"), QStringLiteral("users") },
        { QStringLiteral("brain.head.profile"), QStringLiteral("brain") },
        { QStringLiteral("briefcase"), QStringLiteral("briefcase") },
        { QStringLiteral("note.text"), QStringLiteral("notebook-text") },
        // The note applications' own logos are theirs to ship; their rows show the nearest symbol.
        { QStringLiteral("AppleNotes"), QStringLiteral("notebook-text") },
        { QStringLiteral("notionIntegrationIcon"), QStringLiteral("book") },
        { QStringLiteral("ObsidianLogo"), QStringLiteral("pen-line") },
        { QStringLiteral("loqseqLogo"), QStringLiteral("list") },
        { QStringLiteral("RoamResearch"), QStringLiteral("network") },
        { QStringLiteral("DevonThinkLogo"), QStringLiteral("file-search") },
        { QStringLiteral("GoogleDrive"), QStringLiteral("cloud") },
        { QStringLiteral("Zoom"), QStringLiteral("video") },
        { QStringLiteral("lightbulb"), QStringLiteral("lightbulb") },
        { QStringLiteral("lock"), QStringLiteral("lock") },
        { QStringLiteral("checkmark.shield"), QStringLiteral("shield-check") },
        { QStringLiteral("icloud.and.arrow.up"), QStringLiteral("upload") },
        { QStringLiteral("play.rectangle"), QStringLiteral("play") },
        { QStringLiteral("folder.fill.badge.plus"), QStringLiteral("folder") },
        { QStringLiteral("sparkles.rectangle.stack"), QStringLiteral("sparkles") },
        { QStringLiteral("rectangle.on.rectangle"), QStringLiteral("copy") },
        { QStringLiteral("doc.text.fill"), QStringLiteral("file-text") },
        { QStringLiteral("tablecells.fill"), QStringLiteral("file") },
        { QStringLiteral("plus.circle.fill"), QStringLiteral("circle-plus") },
        { QStringLiteral("person.fill"), QStringLiteral("users") },
        { QStringLiteral("heart"), QStringLiteral("heart") },
        { QStringLiteral("star"), QStringLiteral("star") },
        { QStringLiteral("shield.lefthalf.filled"), QStringLiteral("shield-half") },
        { QStringLiteral("lock.shield"), QStringLiteral("shield-check") },
        { QStringLiteral("clock"), QStringLiteral("clock") },
        { QStringLiteral("lock.fill"), QStringLiteral("lock") },
        { QStringLiteral("lock.shield.fill"), QStringLiteral("shield-check") },
        { QStringLiteral("checkmark.shield.fill"), QStringLiteral("shield-check") },
        { QStringLiteral("briefcase.fill"), QStringLiteral("briefcase") },
        { QStringLiteral("icloud.fill"), QStringLiteral("cloud") },
        { QStringLiteral("internaldrive.fill"), QStringLiteral("hard-drive") },
        { QStringLiteral("bolt.fill"), QStringLiteral("zap") },
        { QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("file-search") },
        { QStringLiteral("bolt"), QStringLiteral("zap") },
        { QStringLiteral("network"), QStringLiteral("network") },
        { QStringLiteral("chart.pie"), QStringLiteral("chart-pie") },
        { QStringLiteral("pencil.and.outline"), QStringLiteral("pen-line") },
        { QStringLiteral("video"), QStringLiteral("video") },
        { QStringLiteral("mic"), QStringLiteral("mic") },
        { QStringLiteral("questionmark.circle"), QStringLiteral("circle-help") },
        { QStringLiteral("line.3.horizontal"), QStringLiteral("menu") },
        { QStringLiteral("line.3.horizontal.decrease"), QStringLiteral("list-filter") },
        { QStringLiteral("square.and.arrow.down"), QStringLiteral("download") },
        { QStringLiteral("square.and.arrow.up"), QStringLiteral("upload") },
        { QStringLiteral("gear"), QStringLiteral("settings") },
        { QStringLiteral("person.2.fill"), QStringLiteral("users") },
        { QStringLiteral("square.grid.2x2"), QStringLiteral("layout-grid") },
        { QStringLiteral("plus.circle"), QStringLiteral("circle-plus") },
        { QStringLiteral("minus.circle"), QStringLiteral("circle-minus") },
        { QStringLiteral("clock.arrow.circlepath"), QStringLiteral("history") },
        { QStringLiteral("play.fill"), QStringLiteral("play") },
        { QStringLiteral("play.circle.fill"), QStringLiteral("play") },
        { QStringLiteral("text.alignleft"), QStringLiteral("align-left") },
        { QStringLiteral("text.bubble"), QStringLiteral("message-square") },
        // The support pane, the ticket sheet and the release notes.
        { QStringLiteral("envelope"), QStringLiteral("send") },
        { QStringLiteral("play.rectangle.fill"), QStringLiteral("play") },
        { QStringLiteral("wand.and.stars"), QStringLiteral("sparkles") },
        { QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("message-square") },
        { QStringLiteral("checkmark.seal"), QStringLiteral("circle-check") },
        { QStringLiteral("shield.checkered"), QStringLiteral("shield-check") },
        { QStringLiteral("cpu"), QStringLiteral("cpu") },
        { QStringLiteral("rectangle.grid.2x2.fill"), QStringLiteral("layout-grid") },
        { QStringLiteral("paintbrush.fill"), QStringLiteral("pen-line") },
        { QStringLiteral("creditcard.circle"), QStringLiteral("message-circle") },
        { QStringLiteral("eye.slash"), QStringLiteral("eraser") },
        // The preferences: the pane list, appearance, privacy, offline AI, support and mobile panes.
        { QStringLiteral("wifi.slash"), QStringLiteral("wifi-off") },
        { QStringLiteral("paintpalette"), QStringLiteral("palette") },
        { QStringLiteral("text.quote"), QStringLiteral("text-quote") },
        { QStringLiteral("headphones"), QStringLiteral("headphones") },
        { QStringLiteral("iphone.rear.camera"), QStringLiteral("smartphone") },
        { QStringLiteral("desktopcomputer"), QStringLiteral("monitor") },
        { QStringLiteral("sun.max"), QStringLiteral("sun") },
        { QStringLiteral("moon"), QStringLiteral("moon") },
        { QStringLiteral("memorychip"), QStringLiteral("memory-stick") },
        { QStringLiteral("arrow.up.right"), QStringLiteral("arrow-up-right") },
        { QStringLiteral("qrcode.viewfinder"), QStringLiteral("scan-qr-code") },
        { QStringLiteral("app.badge"), QStringLiteral("app-window") },
        { QStringLiteral("person.badge.key"), QStringLiteral("key-round") },
        { QStringLiteral("shuffle"), QStringLiteral("shuffle") },
        { QStringLiteral("externaldrive.badge.timemachine"), QStringLiteral("hard-drive") },
        { QStringLiteral("calendar"), QStringLiteral("clock") },
        { QStringLiteral("forward.fill"), QStringLiteral("arrow-right") },
        { QStringLiteral("arrow.forward"), QStringLiteral("arrow-right") },
        { QStringLiteral("arrow.backward"), QStringLiteral("arrow-left") },
        { QStringLiteral("arrow.right.circle"), QStringLiteral("arrow-right") },
        { QStringLiteral("leaf.fill"), QStringLiteral("lightbulb") },
        // The classic preferences window's tabs (the program's mark for its own tab) and the
        // on-device model cards.
        { QStringLiteral("engine.combustion"), QStringLiteral("cpu") },
        { QStringLiteral("person.wave.2"), QStringLiteral("users") },
        { QStringLiteral("shield.lefthalf.fill"), QStringLiteral("shield-half") },
        { QStringLiteral("corvaneIcon"), QStringLiteral("sparkles") },
        { QStringLiteral("stop.fill"), QStringLiteral("square") },
        { QStringLiteral("tag"), QStringLiteral("info") },
        { QStringLiteral("function"), QStringLiteral("layout-grid") },
        { QStringLiteral("ellipsis.message"), QStringLiteral("message-circle") },
        { QStringLiteral("target"), QStringLiteral("brain") },
        { QStringLiteral("bolt.badge.shield.checkmark"), QStringLiteral("shield-half") },
        { QStringLiteral("person"), QStringLiteral("user") },
        { QStringLiteral("creditcard"), QStringLiteral("credit-card") },
        { QStringLiteral("shield"), QStringLiteral("shield") },
        { QStringLiteral("lock.slash.fill"), QStringLiteral("lock-open") },
        { QStringLiteral("shield.slash.fill"), QStringLiteral("shield-off") },
        { QStringLiteral("bubble.left.fill"), QStringLiteral("message-square") },
        { QStringLiteral("camera.viewfinder"), QStringLiteral("camera") },
        { QStringLiteral("minus"), QStringLiteral("minus") },
        { QStringLiteral("mic.fill"), QStringLiteral("mic") },
        { QStringLiteral("text.viewfinder"), QStringLiteral("scan-text") },
        { QStringLiteral("arrowshape.turn.up.left"), QStringLiteral("reply") },
        { QStringLiteral("wand.and.rays"), QStringLiteral("wand-sparkles") },
        { QStringLiteral("list.bullet"), QStringLiteral("list") },
        { QStringLiteral("list.bullet.circle"), QStringLiteral("list") },
        { QStringLiteral("hand.raised"), QStringLiteral("hand") },
        { QStringLiteral("keyboard.macwindow"), QStringLiteral("keyboard") },
        { QStringLiteral("keyboard"), QStringLiteral("keyboard") },
        { QStringLiteral("circle.lefthalf.filled"), QStringLiteral("contrast") },
        { QStringLiteral("arrow.down.circle"), QStringLiteral("circle-arrow-down") },
        { QStringLiteral("arrow.down.doc.fill"), QStringLiteral("file-down") },
        { QStringLiteral("text.document"), QStringLiteral("file-text") },
        { QStringLiteral("key"), QStringLiteral("key-round") },
    };
    return symbols;
}

// Names that were asked for but are not in the table. The mutex guards the set, and each function
// that touches the names holds it while doing so. Being a set, it keeps one entry however often a
// repaint asks for the same missing symbol.
struct Unresolved
{
    QMutex lock;
    QSet<QString> names;
};

// One record for the whole process, created at the first use. It is handed out by reference since
// a QMutex cannot be copied, and callers must take the lock themselves before reading or changing
// the names.
Unresolved& unresolved()
{
    static Unresolved record;
    return record;
}
} // namespace

// Looks the symbol up and builds a Qt resource path, or returns an empty string when there is no
// entry. It does not check that the resource exists; symbolPixmap finds that out when it opens the
// file.
QString iconResourcePath(const QString& symbolName)
{
    const auto found = table().constFind(symbolName);
    if (found == table().constEnd()) {
        // An empty name also gets an empty path but is not recorded, so the list of unresolved
        // names holds only real requests.
        if (!symbolName.isEmpty()) {
            Unresolved& record = unresolved();
            // The lock is taken only for a miss, so successful lookups never wait on one another.
            // It is released at the end of this block, before the function returns.
            const QMutexLocker locked(&record.lock);
            record.names.insert(symbolName);
        }
        return {};
    }
    // For example, "xmark.circle.fill" is stored as "circle-x" and becomes ":/icons/circle-x.svg".
    return QStringLiteral(":/icons/") + found.value() + QStringLiteral(".svg");
}

// Lists the symbol names the table knows, not the icon files behind them; each name appears once.
QStringList iconSymbolNames()
{
    QStringList names = table().keys();
    // QHash gives its keys in no fixed order, so sorting makes the result the same from one run to
    // the next.
    names.sort();
    return names;
}

// Returns a sorted copy of the misses so far. The caller can use it without the lock, and later
// misses do not appear in it.
QStringList unresolvedSymbolNames()
{
    Unresolved& record = unresolved();
    const QMutexLocker locked(&record.lock);
    // The set is copied while the lock is held, because an insert from another thread during the
    // iteration could invalidate the iterators.
    QStringList names(record.names.cbegin(), record.names.cend());
    names.sort();
    return names;
}

// Empties the record so that a new round of lookups starts from nothing. A symbol that is still
// missing is recorded again the next time it is asked for.
void forgetUnresolvedSymbolNames()
{
    Unresolved& record = unresolved();
    const QMutexLocker locked(&record.lock);
    record.names.clear();
}

// Draws a symbol as a square pixmap whose side is size in device-independent pixels, with
// devicePixelRatio deciding how many real pixels lie behind it. A null pixmap comes back for an
// unknown symbol, a size of zero or less, a resource that cannot be opened or an SVG that does not
// parse. Because it uses QPixmapCache, call it from the application's main thread; the mutex in
// this code covers only the record of missing names.
QPixmap symbolPixmap(const QString& symbolName, const QColor& color, int size, qreal devicePixelRatio)
{
    // The path is resolved before the size is checked, so an unknown name is recorded even when
    // the size is unusable.
    const QString path = iconResourcePath(symbolName);
    if (path.isEmpty() || size <= 0) {
        return {};
    }
    // Rows repaint their symbols on every update; parsing and drawing the SVG each time made the
    // painting of a busy window cost more than its work.
    const QString key = QStringLiteral("corvane.symbol|%1|%2|%3|%4")
                            .arg(path, color.name(QColor::HexArgb))
                            .arg(size)
                            .arg(devicePixelRatio);
    // The key holds everything that changes the pixels. It uses the path rather than the symbol
    // name, so "brain" and "brain.head.profile" share one entry. The colour is written with its
    // alpha, since two tints that differ only in opacity look different. The ratio is needed as
    // well: size 16 is 16 pixels wide at 1.0 and 32 at 2.0. Any new input that affects the drawing
    // must be added to the key, or stale pixmaps will be returned.
    QPixmap pixmap;
    // The cache has a size limit and may drop entries, so a miss is normal even for a symbol drawn
    // before, and the code below must be able to rebuild it.
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    QFile file(path);
    // Failures are not cached here or at the validity check below, so the next call tries again.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The set strokes with "currentColor"; the tint is the colour written in its place, and the
    // opacity is applied when painting so translucent tints keep their alpha.
    QByteArray svg = file.readAll();
    // The replacement has to happen before the renderer parses the data. The colour is written as
    // #RRGGBB without alpha: a half-transparent red goes in as "#ff0000" and its 0.5 is left to
    // the painter, so it is not applied twice. An SVG that never mentions currentColor keeps its
    // own colours but still gets the opacity.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        return {};
    }
    // Rounds to whole pixels: size 15 at ratio 1.5 is 22.5 and becomes 23. The lower bound of 1
    // covers small ratios, as size 1 at 0.25 would round to 0 and give a null pixmap.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    pixmap = QPixmap(pixels, pixels);
    // A new QPixmap starts with undefined contents, and the SVG covers only part of the square, so
    // the rest must be cleared first.
    pixmap.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, which ends the painting before the pixmap is
        // changed, cached and returned.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(color.alphaF());
        // The target rectangle is in real pixels, which is right only while the pixmap still has
        // its default ratio of 1. The drawing is stretched to fill this square.
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    // Set after painting on purpose. With a ratio of 2 already in place, the painter would scale
    // its coordinates and a 32-unit rectangle would cover 64 pixels of a 32-pixel pixmap. Set
    // here, those 32 pixels are shown as 16 units, and the cached copy carries the ratio with it.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Builds an icon from two renderings of the same symbol, so that QIcon has a sharp one for both
// normal and double-density screens; size 16 gives pixmaps of 16 and 32 pixels. The tint is fixed
// when the icon is made, so a change of appearance needs a new call with the newly resolved
// colour.
QIcon symbolIcon(const QString& symbolName, const QColor& color, int size)
{
    QIcon icon;
    const QPixmap one = symbolPixmap(symbolName, color, size, 1.0);
    // If the first rendering fails, the icon is returned empty and the second is not tried.
    // Callers can test for this with isNull.
    if (one.isNull()) {
        return icon;
    }
    icon.addPixmap(one);
    // Both pixmaps have the same logical size; the device pixel ratio set on each lets QIcon tell
    // them apart.
    icon.addPixmap(symbolPixmap(symbolName, color, size, 2.0));
    return icon;
}

} // namespace corvane::ui
