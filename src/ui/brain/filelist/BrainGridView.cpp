#include "ui/brain/filelist/BrainGridView.h"
#include "foundation/CountText.h"

#include "brain/BrainFileQueries.h"
#include "brain/filelist/BrainFileListRules.h"
#include "brain/filelist/TilePicture.h"
#include "brain/indexing/FileTypeRules.h"
#include "ui/brain/filelist/FileMenu.h"
#include "ui/brain/filelist/TilePainting.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace corvane::ui {

namespace brain_grid_detail {

constexpr int pictureSide = 64;
constexpr int sealSide = 18;
constexpr int ellipsisSide = 20;

/// The seal of a tile: indexed, failed, or anything in between.
struct Seal
{
    QString symbol;
    QColor color;
};

Seal sealOf(const BrainFiles& row)
{
    const bool indexed = row.isFile ? row.isLoaded == brainfile::indexed
                                    : filelist::summaryStatus(row) == FileLoadedStatus::fullyIndexed;
    if (filelist::rowIsError(row)) {
        return { QStringLiteral("xmark.circle.fill"), CorvaneTheme::Semantic::error().current() };
    }
    if (indexed) {
        return { QStringLiteral("checkmark.seal"), CorvaneTheme::Semantic::success().current() };
    }
    return { QStringLiteral("exclamationmark.triangle"), CorvaneTheme::Semantic::warning().current() };
}

bool isCard(const BrainFiles& row)
{
    const QString type = row.type.value_or(QString());
    return row.isFile && (type == brainfile::typeWebURL || type == brainfile::typeYouTube);
}

constexpr int cardWidth = 200;
constexpr int cardPictureHeight = 130;

/// A preview filling the card's picture, cut to fit around its centre.
QPixmap filledCard(const QPixmap& preview)
{
    const QPixmap filled
        = preview.scaled(cardWidth, cardPictureHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return filled.copy(
        (filled.width() - cardWidth) / 2, (filled.height() - cardPictureHeight) / 2, cardWidth, cardPictureHeight);
}

/// A folder of the links tree: its card shows the folder over the grey preview, with its count.
std::pair<QPixmap, QString> folderCardPicture(const BrainFiles& row)
{
    QPixmap picture(cardWidth, cardPictureHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QString name = QStringLiteral("folder");
    QPixmap preview;
    if (row.nsPreviewData && preview.loadFromData(*row.nsPreviewData)) {
        painter.drawPixmap(0, 0, greyscalePicture(filledCard(preview)));
        name = QStringLiteral("preview+folder");
    }
    painter.setOpacity(0.9);
    painter.drawPixmap(QRect(cardWidth / 2 - 25, cardPictureHeight / 2 - 15, 50, 30),
        symbolPixmap(QStringLiteral("folder.fill"), AssetColor::iconColorLumeno().current(), 30));
    painter.end();
    return { picture, name };
}

QString fileCountText(int count)
{
    if (count == 0) {
        return {};
    }
    return countText(count, QStringLiteral("file"));
}

/// A page's card picture: its preview filling 200 × 130 (cut to fit), in colour once the page is
/// indexed and grey before; without a preview, the link symbol in grey.
std::pair<QPixmap, QString> cardPicture(const BrainFiles& row)
{
    QPixmap preview;
    if (row.nsPreviewData && preview.loadFromData(*row.nsPreviewData)) {
        QPixmap cut = filledCard(preview);
        const bool grey = row.isLoaded != brainfile::indexed;
        return { grey ? greyscalePicture(cut) : cut,
            grey ? QStringLiteral("preview+grey") : QStringLiteral("preview") };
    }
    QPixmap empty = symbolPixmap(QStringLiteral("link"), withOpacity(AssetColor::iconColorLumeno().current(), 0.8), 48);
    return { greyscalePicture(empty), QStringLiteral("link") };
}

/// The name of a tile in at most two lines, the second cut with "…" when the name goes on.
void drawTwoLines(QPainter& painter, const QRectF& box, const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    layout.beginLayout();
    qreal y = 0;
    QList<QTextLine> lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.append(line);
    }
    layout.endLayout();
    for (int i = 0; i < lines.size(); ++i) {
        const QTextLine& line = lines.at(i);
        const bool last = i == lines.size() - 1;
        const QString piece = text.mid(line.textStart(), last ? -1 : line.textLength());
        const QString shown = last ? metrics.elidedText(piece.trimmed(), Qt::ElideRight, box.width()) : piece.trimmed();
        painter.drawText(QRectF(box.left(), box.top() + line.y(), box.width(), line.height()), Qt::AlignHCenter, shown);
    }
}

} // namespace brain_grid_detail

/// The tile's status, 300 wide, its text selectable; it tells the grid when the pointer comes and
/// goes, so the grid can keep it open while the pointer travels into it.
class StatusPopover : public QFrame
{
public:
    StatusPopover(QWidget* parent, std::function<void(bool inside)> hovered)
        : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
        , m_hovered(std::move(hovered))
    {
        setObjectName(QStringLiteral("gridStatusPopover"));
        setFixedWidth(300);
        setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(this);
        m_text = new QLabel(this);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(m_text);
    }
    void setText(const QString& text)
    {
        m_text->setText(text);
        adjustSize();
    }
    QString text() const { return m_text->text(); }

protected:
    void enterEvent(QEnterEvent*) override { m_hovered(true); }
    void leaveEvent(QEvent*) override { m_hovered(false); }

private:
    std::function<void(bool)> m_hovered;
    QLabel* m_text = nullptr;
};

namespace brain_grid_detail {

class BrainTileDelegate : public QStyledItemDelegate
{
public:
    explicit BrainTileDelegate(BrainGridView* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect cell = option.rect.adjusted(4, 4, -4, -4);
        const bool hovered = m_grid->hoveredIndex() == index;
        if (hovered) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(cell), 8, 8);
            painter->fillPath(shape, AssetColor::selectedBGLumeno().current());
        }
        if (index.data(BrainGridModel::IsCardRole).toBool()) {
            paintCard(painter, option, index, cell, hovered);
            painter->restore();
            return;
        }
        if (index.data(BrainGridModel::IsFolderCardRole).toBool()) {
            paintFolderCard(painter, index, cell);
            painter->restore();
            return;
        }
        const QPixmap picture = index.data(BrainGridModel::PictureRole).value<QPixmap>();
        const QRect pictureBox(cell.center().x() - pictureSide / 2, cell.top() + 18, pictureSide, pictureSide);
        painter->drawPixmap(pictureBox, picture);
        const QString seal = index.data(BrainGridModel::SealRole).toString();
        const QColor sealTint = index.data(Qt::DecorationRole).value<QColor>();
        painter->drawPixmap(
            QRect(pictureBox.right() - sealSide / 2, pictureBox.bottom() - sealSide / 2, sealSide, sealSide),
            symbolPixmap(seal, sealTint, sealSide, painter->device()->devicePixelRatioF()));
        QFont font = corvaneFont(TextStyleType::regularText, 11);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Text));
        const QRectF nameBox(
            cell.left() + 6, pictureBox.bottom() + 14, cell.width() - 12, cell.bottom() - pictureBox.bottom() - 14);
        drawTwoLines(*painter, nameBox, index.data(BrainGridModel::NameRole).toString(), font);
        if (index.data(BrainGridModel::SyncsRole).toBool()) {
            painter->drawPixmap(QRect(cell.left() + 6, cell.top() + 6, 10, 10),
                symbolPixmap(QStringLiteral("arrow.triangle.2.circlepath"), CorvaneTheme::Semantic::success().current(),
                    10, painter->device()->devicePixelRatioF()));
        }
        // The menu of a tile is offered on hover, and only for rows that can be found again.
        if (hovered && index.data(BrainGridModel::HasIdRole).toBool()) {
            painter->drawPixmap(m_grid->ellipsisRect(index),
                symbolPixmap(QStringLiteral("ellipsis.vertical"), AssetColor::iconColorLumeno().current(), ellipsisSide,
                    painter->device()->devicePixelRatioF()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_grid->gridSize(); }

private:
    void paintFolderCard(QPainter* painter, const QModelIndex& index, const QRect& cell) const
    {
        const int width = qMin(cardWidth, cell.width() - 8);
        const QRect box(
            cell.center().x() - width / 2, cell.top() + 4, width, qMin(cardPictureHeight, cell.height() - 50));
        QPainterPath clip;
        clip.addRoundedRect(QRectF(box), 5, 5);
        painter->save();
        painter->setClipPath(clip);
        painter->drawPixmap(box, index.data(BrainGridModel::PictureRole).value<QPixmap>());
        painter->restore();
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QFont nameFont = corvaneFont(TextStyleType::regularText, 11);
        const QString name = index.data(BrainGridModel::NameRole).toString();
        int nameLeft = box.left();
        if (index.data(BrainGridModel::SyncsRole).toBool()) {
            painter->drawPixmap(QRect(box.left(), box.bottom() + 8, 14, 14),
                symbolPixmap(QStringLiteral("arrow.triangle.2.circlepath"), CorvaneTheme::Semantic::success().current(),
                    14, ratio));
            nameLeft += 18;
        }
        painter->setFont(nameFont);
        painter->setPen(KitColor::primary().current());
        const QRectF nameBox(nameLeft, box.bottom() + 6, box.right() - nameLeft, 30);
        drawTwoLines(*painter, nameBox, name, nameFont);
        const QString count = index.data(BrainGridModel::FileCountRole).toString();
        if (!count.isEmpty()) {
            const QFont countFont = corvaneFont(TextStyleType::regularText, 9);
            painter->setFont(countFont);
            painter->setPen(KitColor::primary1().current());
            painter->drawText(QRect(box.left(), int(nameBox.bottom()) + 1, box.width(), 12), Qt::AlignHCenter, count);
        }
    }

    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QRect& cell,
        bool hovered) const
    {
        const int width = qMin(cardWidth, cell.width() - 8);
        const QRect card(cell.center().x() - width / 2, cell.top() + 4, width, cell.height() - 8);
        const QPixmap picture = index.data(BrainGridModel::PictureRole).value<QPixmap>();
        const QRect pictureBox(card.left(), card.top(), width, qMin(cardPictureHeight, card.height() - 40));
        QPainterPath clip;
        clip.addRoundedRect(QRectF(pictureBox), 6, 6);
        painter->save();
        painter->setClipPath(clip);
        painter->fillRect(pictureBox, withOpacity(AssetColor::iconColorLumeno().current(), 0.08));
        if (index.data(BrainGridModel::PictureNameRole).toString().startsWith(u"preview")) {
            painter->drawPixmap(pictureBox, picture);
        } else {
            painter->drawPixmap(QRect(pictureBox.center() - QPoint(24, 24), QSize(48, 48)), picture);
        }
        painter->restore();
        const qreal ratio = painter->device()->devicePixelRatioF();
        if (index.data(BrainGridModel::FailedMarkRole).toBool()) {
            painter->drawPixmap(QRect(pictureBox.right() - 20, pictureBox.top() + 4, 16, 16),
                symbolPixmap(QStringLiteral("xmark"), CorvaneTheme::Semantic::error().current(), 16, ratio));
        }
        int textLeft = card.left();
        if (index.data(BrainGridModel::SyncsRole).toBool()) {
            painter->drawPixmap(QRect(card.left(), pictureBox.bottom() + 8, 10, 10),
                symbolPixmap(QStringLiteral("arrow.triangle.2.circlepath"), CorvaneTheme::Semantic::success().current(),
                    10, ratio));
            textLeft += 14;
        }
        const QFont title = corvaneFont(TextStyleType::semiBold, 11);
        painter->setFont(title);
        painter->setPen(option.palette.color(QPalette::Text));
        const QRectF titleBox(textLeft, pictureBox.bottom() + 6, card.right() - textLeft, 30);
        drawTwoLines(*painter, titleBox, index.data(Qt::ToolTipRole).toString(), title);
        const QFont small = corvaneFont(TextStyleType::regularText, 10);
        painter->setFont(small);
        painter->setPen(withOpacity(option.palette.color(QPalette::Text), 0.6));
        const QString description = QFontMetrics(small).elidedText(
            index.data(BrainGridModel::DescriptionRole).toString(), Qt::ElideRight, card.width());
        painter->drawText(QRect(card.left(), int(titleBox.bottom()) + 2, card.width(), 14), Qt::AlignLeft, description);
        if (hovered && index.data(BrainGridModel::HasIdRole).toBool()) {
            painter->drawPixmap(m_grid->ellipsisRect(index),
                symbolPixmap(
                    QStringLiteral("ellipsis.vertical"), AssetColor::iconColorLumeno().current(), ellipsisSide, ratio));
        }
    }

    BrainGridView* m_grid;
};

} // namespace brain_grid_detail

using namespace brain_grid_detail;

BrainGridModel::BrainGridModel(filelist::BrainFileListController& list, QObject* parent)
    : QAbstractListModel(parent)
    , m_list(list)
{ }

int BrainGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

QVariant BrainGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cells.size()) {
        return {};
    }
    const Cell& cell = m_cells.at(index.row());
    switch (role) {
    case ListIndexRole:
        return cell.listIndex;
    case NameRole:
    case Qt::DisplayRole:
        return filelist::displayNameOf(cell.row.urlTitle.value_or(cell.row.path.value_or(QString())));
    case Qt::ToolTipRole:
        return cell.row.urlTitle.value_or(cell.row.path.value_or(QString()));
    case PictureRole:
        return cell.picture;
    case PictureNameRole:
        return cell.pictureName;
    case SealRole:
        return sealOf(cell.row).symbol;
    case Qt::DecorationRole:
        return sealOf(cell.row).color;
    case HasIdRole:
        return cell.row.id.has_value();
    case SyncsRole:
        return cell.row.canSync;
    case IsCardRole:
        return isCard(cell.row);
    case IsFolderCardRole:
        return cell.folderCard;
    case FileCountRole:
        return fileCountText(cell.fileCount);
    case DescriptionRole:
        return cell.row.urlDescription.value_or(QString());
    case FailedMarkRole:
        return cell.row.isLoaded != brainfile::indexed
            && (cell.row.progressStatus == 1.0 || cell.pictureName == u"link");
    default:
        return {};
    }
}

void BrainGridModel::reload()
{
    beginResetModel();
    m_cells.clear();
    const QList<BrainFiles> rows = m_list.brainFilesArray.get();
    for (int listIndex : m_list.visibleIndexes()) {
        if (listIndex < 0 || listIndex >= rows.size()) {
            continue;
        }
        Cell cell;
        cell.listIndex = listIndex;
        cell.row = rows.at(listIndex);
        const indexing::BrainFileType kind = m_list.scope().kind;
        cell.folderCard
            = !cell.row.isFile && (kind == indexing::BrainFileType::WebURL || kind == indexing::BrainFileType::YouTube);
        if (isCard(cell.row)) {
            std::tie(cell.picture, cell.pictureName) = cardPicture(cell.row);
        } else if (cell.folderCard) {
            std::tie(cell.picture, cell.pictureName) = folderCardPicture(cell.row);
            cell.fileCount
                = BrainFileHub::getAllFilesCount(m_list.graph(), cell.row.objectId, cell.row.path.value_or(QString()));
        } else {
            // The disk is asked once per row and reload, never at each paint.
            const bool onDisk = QFileInfo(cell.row.path.value_or(QString())).isFile();
            const PaintedTile painted
                = paintTilePicture(cell.row, filelist::tilePicture(cell.row, onDisk), pictureSide, 1.0);
            cell.picture = painted.pixmap;
            cell.pictureName = painted.name;
        }
        m_cells.append(std::move(cell));
    }
    endResetModel();
}

BrainGridView::BrainGridView(filelist::BrainFileListController& list, QWidget* parent)
    : QListView(parent)
    , m_list(list)
    , m_cells(new BrainGridModel(list, this))
{
    setObjectName(QStringLiteral("brainGrid"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new BrainTileDelegate(this));
    setModel(m_cells);
    setGridSize(QSize(minimumColumnWidth(), rowHeight()));
    connect(&m_list, &ObservableObject::objectWillChange, this, &BrainGridView::scheduleReload);
    // One timer of each kind, owned by the grid: there is never more than one pending opening.
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(1000);
    connect(m_showTimer, &QTimer::timeout, this, &BrainGridView::openStatusPopover);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &BrainGridView::closeStatusPopover);
    m_cells->reload();
}

void BrainGridView::setHoverDelays(int show, int leaveTile, int leavePopover)
{
    m_showTimer->setInterval(show);
    m_leaveTileMs = leaveTile;
    m_leavePopoverMs = leavePopover;
}

QWidget* BrainGridView::statusPopover() const
{
    return m_popover && m_popover->isVisible() ? m_popover : nullptr;
}

QString BrainGridView::statusPopoverText() const
{
    return statusPopover() ? m_popover->text() : QString();
}

bool BrainGridView::wantsStatusPopover(const QModelIndex& index) const
{
    const int listIndex = index.data(BrainGridModel::ListIndexRole).toInt();
    const QList<BrainFiles> rows = m_list.brainFilesArray.get();
    if (!index.isValid() || listIndex < 0 || listIndex >= rows.size() || m_list.isIndexing()) {
        return false;
    }
    const BrainFiles& row = rows.at(listIndex);
    return !row.error.value_or(QString()).isEmpty() || row.isLoaded != brainfile::indexed || !row.isFile;
}

void BrainGridView::hoverMoved(const QModelIndex& index)
{
    if (index.isValid() && index == m_popoverIndex && statusPopover()) {
        m_hideTimer->stop();
        return;
    }
    m_showTimer->stop();
    if (statusPopover()) {
        m_hideTimer->start(m_leaveTileMs);
    }
    if (wantsStatusPopover(index)) {
        m_popoverIndex = index;
        m_showTimer->start();
    }
}

void BrainGridView::openStatusPopover()
{
    if (!m_popoverIndex.isValid() || !wantsStatusPopover(m_popoverIndex)) {
        return;
    }
    const int listIndex = m_popoverIndex.data(BrainGridModel::ListIndexRole).toInt();
    const BrainFiles row = m_list.brainFilesArray.get().at(listIndex);
    QString text = filelist::rowStatus(row, m_list.isIndexing()).message;
    if (!row.isFile) {
        const BrainFileHub::FileCounts counts = m_list.getFileCounts(row);
        text = QStringLiteral("Total files indexed: %1\nTotal files unindexed: %2")
                   .arg(counts.indexed)
                   .arg(counts.nonIndexed);
    }
    if (!m_popover) {
        QPointer<BrainGridView> self(this);
        m_popover = new StatusPopover(this, [self](bool inside) {
            if (!self) {
                return;
            }
            if (inside) {
                self->m_hideTimer->stop();
            } else {
                self->m_hideTimer->start(self->m_leavePopoverMs);
            }
        });
    }
    m_hideTimer->stop();
    m_popover->setText(text);
    const QRect tile = visualRect(m_popoverIndex);
    m_popover->move(viewport()->mapToGlobal(QPoint(tile.center().x() - 150, tile.bottom() - 8)));
    m_popover->show();
}

void BrainGridView::closeStatusPopover()
{
    if (m_popover) {
        m_popover->hide();
    }
    m_popoverIndex = QPersistentModelIndex();
}

int BrainGridView::rowHeight() const
{
    return minimumColumnWidth() == 250 ? cardHeight : tileHeight;
}

int BrainGridView::minimumColumnWidth() const
{
    const indexing::BrainFileType kind = m_list.scope().kind;
    return kind == indexing::BrainFileType::WebURL || kind == indexing::BrainFileType::YouTube ? 250 : 127;
}

QRect BrainGridView::ellipsisRect(const QModelIndex& index) const
{
    const QRect cell = visualRect(index).adjusted(4, 4, -4, -4);
    return QRect(cell.right() - ellipsisSide - 4, cell.top() + 4, ellipsisSide, ellipsisSide);
}

QMenu* BrainGridView::menuFor(int row, QWidget* parent) const
{
    const QModelIndex index = m_cells->index(row);
    if (!index.isValid()) {
        return nullptr;
    }
    return buildFileMenu(m_list.contextMenuItems(index.data(BrainGridModel::ListIndexRole).toInt()), parent);
}

void BrainGridView::showMenu(int row, const QPoint& globalPos)
{
    if (QMenu* menu = menuFor(row, this)) {
        menu->popup(globalPos);
    }
}

void BrainGridView::layoutColumns()
{
    const int available = qMax(1, viewport()->width());
    const int minimum = minimumColumnWidth();
    const int columns = qMax(1, available / minimum);
    // One pixel to spare: a row that fills the width exactly would wrap its last tile.
    const QSize size(qMax(minimum, available / columns - 1), rowHeight());
    if (gridSize() != size) {
        setGridSize(size);
    }
}

void BrainGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    layoutColumns();
}

void BrainGridView::scheduleReload()
{
    // The list announces before it writes: its rows are read a turn later, once.
    if (m_reloadScheduled) {
        return;
    }
    m_reloadScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadScheduled = false;
        m_hovered = QPersistentModelIndex();
        m_cells->reload();
    });
}

void BrainGridView::tileClicked(const QModelIndex& index)
{
    const int listIndex = index.data(BrainGridModel::ListIndexRole).toInt();
    const QList<BrainFiles> rows = m_list.brainFilesArray.get();
    if (listIndex < 0 || listIndex >= rows.size()) {
        return;
    }
    const BrainFiles& row = rows.at(listIndex);
    m_list.click(listIndex);
    // A page or video that was read opens in the browser; its address is checked where it opens.
    const QString path = row.path.value_or(QString());
    if (row.isFile && indexing::isWebURL(path) && row.error.value_or(QString()).isEmpty()) {
        m_list.openFile(listIndex);
    }
}

void BrainGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = indexAt(event->position().toPoint());
    }
    QListView::mousePressEvent(event);
}

void BrainGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool pressedHere = m_pressed.isValid() && QModelIndex(m_pressed) == index;
    if (event->button() == Qt::LeftButton) {
        m_pressed = QPersistentModelIndex();
    }
    if (event->button() == Qt::LeftButton && index.isValid() && pressedHere) {
        if (index.data(BrainGridModel::HasIdRole).toBool()
            && ellipsisRect(index).contains(event->position().toPoint())) {
            showMenu(index.row(), viewport()->mapToGlobal(ellipsisRect(index).bottomLeft()));
        } else {
            tileClicked(index);
        }
    }
    QListView::mouseReleaseEvent(event);
}

void BrainGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // The release that ends the double click clicks nothing, whatever tile is under it by then.
        m_pressed = QPersistentModelIndex();
        m_list.doubleClick(index.data(BrainGridModel::ListIndexRole).toInt());
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void BrainGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index != m_hovered) {
        m_hovered = index;
        viewport()->update();
        hoverMoved(index);
    }
    QListView::mouseMoveEvent(event);
}

void BrainGridView::leaveEvent(QEvent* event)
{
    m_hovered = QPersistentModelIndex();
    viewport()->update();
    m_showTimer->stop();
    if (statusPopover()) {
        m_hideTimer->start(m_leaveTileMs);
    }
    QListView::leaveEvent(event);
}

void BrainGridView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && index.data(BrainGridModel::HasIdRole).toBool()) {
        showMenu(index.row(), event->globalPos());
    }
}

} // namespace corvane::ui

#include "moc_BrainGridView.cpp"
