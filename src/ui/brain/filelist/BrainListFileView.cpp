/*
 * Builds one row of the file list and the two popovers that open from it. The row works out its
 * status once, in the constructor, and lays out icon, name, pill and date from that. Enter and
 * leave events on the name and the status cell arrive through an event filter and drive timers,
 * which show or hide the popovers. A popover is made on first use as a child of the window, so the
 * row has to place it, move it along and delete it. Hover flags keep it open while the pointer
 * passes from the control into it.
 */
#include "ui/brain/filelist/BrainListFileView.h"

#include "brain/filelist/TilePicture.h"
#include "ui/brain/filelist/TilePainting.h"

#include "brain/indexing/FileTypeRules.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/PlaceWatch.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace filelist_row_detail {

constexpr int iconSize = 30;

/// "Dec 16, 2025": the abbreviated date without time, month names from the locale.
QString abbreviatedDate(const QDateTime& date)
{
    // Converted to local time before the day is taken: 23:30 UTC on December 16 reads "Dec 17" one
    // hour east of UTC.
    return QLocale().toString(date.toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

} // namespace filelist_row_detail

AdaptiveColor fileStatusColor(filelist::StatusColorRole role)
{
    // There is no default case, so a compiler can warn when a role is added without a colour; the
    // return after the switch covers a value outside the enumerators.
    switch (role) {
    case filelist::StatusColorRole::success:
        return CorvaneTheme::Semantic::success();
    case filelist::StatusColorRole::error:
        return CorvaneTheme::Semantic::error();
    case filelist::StatusColorRole::warning:
        return CorvaneTheme::Semantic::warning();
    }
    return CorvaneTheme::Semantic::warning();
}

// Keeps both the full message and its one-line form; what is displayed gets cut from the one-line
// form as the width changes, so neither stored text is ever shortened by the layout.
ErrorStatusCapsuleLumeno::ErrorStatusCapsuleLumeno(const QString& errorMsg, AdaptiveColor color, QWidget* parent)
    : QLabel(parent)
    , m_errorMsg(errorMsg)
    , m_color(color)
{
    setTextFormat(Qt::PlainText);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    // One line: a line break kept inside a word is shown as a space.
    m_short = filelist::shortError(errorMsg);
    m_short.replace(u'\n', u' ').replace(u'\r', u' ');
    setText(m_short);
    setAlignment(Qt::AlignCenter);
    // With the horizontal hint ignored, the label takes whatever width the pill offers. In the row
    // that is 100 for the cell less 2 * 10 of pill margins, so 80 pixels, however long the message
    // is.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    applyColor();
}

// Measured from `m_short`, not from the text on display. If it followed the elided text, each cut
// would shrink the hint and a label narrowed once would go on asking for less.
QSize ErrorStatusCapsuleLumeno::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(m_short) + 2, fontMetrics().height() };
}

QSize ErrorStatusCapsuleLumeno::minimumSizeHint() const
{
    return { 0, fontMetrics().height() };
}

// Cuts from `m_short` each time rather than from the current text, so a label that grows again
// gets back the words it had lost.
void ErrorStatusCapsuleLumeno::resizeEvent(QResizeEvent* event)
{
    // Still too wide for the cell: cut at the end, as one line.
    setText(fontMetrics().elidedText(m_short, Qt::ElideRight, width()));
    QLabel::resizeEvent(event);
}

void ErrorStatusCapsuleLumeno::changeEvent(QEvent* event)
{
    // The palette holds a resolved colour, so it has to be set again when the appearance changes.
    // Setting it raises one more PaletteChange; that pass sets an equal palette, which raises
    // none, and the recursion ends.
    if (event->type() == QEvent::PaletteChange) {
        applyColor();
    }
    QLabel::changeEvent(event);
}

void ErrorStatusCapsuleLumeno::applyColor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_color.current());
    setPalette(palette);
}

FileRowPopover::FileRowPopover(QWidget* parent)
    : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    // `oneLineWidth` counts these side margins as 2 * 8; change both together, or a path that
    // should fit on one line will wrap.
    layout->setContentsMargins(8, 8, 8, 8);
}

// Each call adds a new body to the layout and leaves earlier ones in place, so the row fills a
// popover once, right after making it. `m_text` collects the message and the extra lines, joined
// by line breaks, for `text()`. An empty message or an empty list simply leaves its block out.
void FileRowPopover::setContent(const QString& message, const QStringList& extraLines, int width)
{
    m_text = message;
    for (const QString& line : extraLines) {
        m_text += (m_text.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!message.isEmpty()) {
        auto* text = new QLabel(message);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font = text->font();
        font.setPixelSize(12);
        text->setFont(font);
        column->addWidget(text);
    }
    if (!extraLines.isEmpty()) {
        auto* counts = new QVBoxLayout;
        counts->setSpacing(6);
        for (const QString& line : extraLines) {
            auto* label = new CorvaneText(line, TextStyleType::regularText, 10, AssetColor::activeTextLumeno(), 0.8);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            counts->addWidget(label);
        }
        column->addLayout(counts);
    }
    // Only the message's lines are counted, not the extra ones, but the whole body scrolls. The
    // popover then comes out 176 high: 160 for the scroll area plus the two margins of 8.
    if (filelist::lineCount(message) >= 7) {
        m_scroll = new QScrollArea;
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scroll->setWidget(body);
        m_scroll->setFixedHeight(160);
        layout()->addWidget(m_scroll);
    } else {
        layout()->addWidget(body);
    }
    // The width is fixed before the height is asked for, because the height depends on where the
    // text wraps.
    setFixedWidth(width);
    // Wrapped text is as tall as it is at this width; measured at another, one line came out three.
    setFixedHeight(layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height());
}

// Uses the same 12-pixel size as the message label in `setContent`; with another size the measured
// width would not match the drawn text. An advance of 400 gives 400 + 16 + 4 = 420.
int FileRowPopover::oneLineWidth(const QString& message)
{
    QFont font;
    font.setPixelSize(12);
    // The text's advance, the popover's margins, and a little for the label's own rounding.
    return QFontMetrics(font).horizontalAdvance(message) + 2 * 8 + 4;
}

QString FileRowPopover::text() const
{
    return m_text;
}

void FileRowPopover::enterEvent(QEnterEvent* event)
{
    Q_EMIT hoverChanged(true);
    QFrame::enterEvent(event);
}

void FileRowPopover::leaveEvent(QEvent* event)
{
    Q_EMIT hoverChanged(false);
    QFrame::leaveEvent(event);
}

void FileRowPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(CorvaneTheme::border().current());
    painter.setBrush(AssetColor::contentCardLumeno().current());
    // The half-pixel inset puts the one-pixel border on pixel centres, so its straight edges are
    // drawn sharp and stay inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// One set of values shared by all rows and open to change through the reference. A delay is read
// when its timer is started, so a change does not affect timers already running.
PopoverDelays& BrainListFileView::delays()
{
    static PopoverDelays values;
    return values;
}

// The status is computed from `m_file`, not from the parameter, which has been moved from by then.
// That relies on `m_file` being declared before `m_status`. Rows do not update themselves: a
// changed file or count needs a new row.
BrainListFileView::BrainListFileView(
    BrainFiles brainFile, int indexedCount, int nonIndexedCount, bool indexingInProgress, QWidget* parent)
    : QWidget(parent)
    , m_file(std::move(brainFile))
    , m_indexedCount(indexedCount)
    , m_nonIndexedCount(nonIndexedCount)
    , m_status(filelist::rowStatus(m_file, indexingInProgress))
{
    const QString path = m_file.path.value_or(QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);

    auto* nameBlock = new QWidget;
    nameBlock->setFixedWidth(400);
    auto* name = new QHBoxLayout(nameBlock);
    name->setContentsMargins(0, 0, 0, 0);
    name->setSpacing(15);
    m_icon = new QLabel;
    m_icon->setFixedSize(filelist_row_detail::iconSize, filelist_row_detail::iconSize);
    buildIcon();
    name->addWidget(m_icon);
    auto* titleGroup = new QHBoxLayout;
    titleGroup->setSpacing(4);
    if (m_file.canSync) {
        m_syncBadge = new QLabel;
        m_syncBadge->setFixedWidth(12);
        followAppearance(m_syncBadge, [badge = m_syncBadge] {
            badge->setPixmap(symbolPixmap(QStringLiteral("arrow.triangle.2.circlepath"),
                CorvaneTheme::Semantic::success().current(), 8, badge->devicePixelRatioF()));
        });
        titleGroup->addWidget(m_syncBadge);
    }
    // The title prefers the URL title, then the path, then nothing. `setPathShown` uses the same
    // order, so the popover spells out the name that is shortened here.
    const QString fullName = m_file.urlTitle.value_or(path);
    m_title = new CorvaneText(filelist::displayNameOf(fullName), TextStyleType::regularText, 11, KitColor::primary());
    m_title->setTextFormat(Qt::PlainText);
    m_title->installEventFilter(this);
    titleGroup->addWidget(m_title);
    titleGroup->addStretch();
    name->addLayout(titleGroup, 1);
    row->addWidget(nameBlock);
    row->addStretch();

    m_statusCell = new QWidget;
    m_statusCell->setFixedWidth(100);
    m_statusCell->installEventFilter(this);
    auto* cell = new QHBoxLayout(m_statusCell);
    cell->setContentsMargins(0, 0, 0, 0);
    auto* pill = new QFrame;
    pill->setObjectName(QStringLiteral("statusPill"));
    followAppearance(pill, [pill, color = fileStatusColor(m_status.color)] {
        const QColor tint = color.current();
        pill->setStyleSheet(QStringLiteral("#statusPill { background: rgba(%1,%2,%3,26); border-radius: 6px; }")
                                .arg(tint.red())
                                .arg(tint.green())
                                .arg(tint.blue()));
    });
    auto* pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(10, 4, 10, 4);
    // Three forms of the pill: a message capsule, the word "Indexed", or a bare tinted strip. The
    // strip has no content to give it a height, hence the fixed 20.
    if (m_status.showsCapsule) {
        m_capsule = new ErrorStatusCapsuleLumeno(m_status.message, fileStatusColor(m_status.color));
        pillLayout->addWidget(m_capsule);
    } else if (m_status.showsIndexedLabel) {
        m_indexedLabel = new QLabel(QStringLiteral("Indexed"));
        QFont font = m_indexedLabel->font();
        font.setPixelSize(12);
        font.setWeight(QFont::Medium);
        m_indexedLabel->setFont(font);
        setAdaptiveRole(m_indexedLabel, QPalette::WindowText, CorvaneTheme::Semantic::success());
        pillLayout->addWidget(m_indexedLabel);
    } else {
        pill->setFixedHeight(20);
    }
    // A capsule ignores its width hint, so its pill is added without alignment and fills the cell.
    // The other two forms are centred at their own size.
    cell->addWidget(pill, 0, m_status.showsCapsule ? Qt::Alignment() : Qt::AlignCenter);
    row->addWidget(m_statusCell);
    row->addStretch();

    // A file without a creation time shows today's date.
    m_date = new CorvaneText(
        filelist_row_detail::abbreviatedDate(m_file.createdTime.value_or(QDateTime::currentDateTime())),
        TextStyleType::regularText, 12, AssetColor::activeTextLumeno(), 0.5);
    m_date->setFixedWidth(90);
    row->addWidget(m_date);
    row->addStretch();

    m_pathHoverTimer.setSingleShot(true);
    connect(&m_pathHoverTimer, &QTimer::timeout, this, [this] { setPathShown(true); });
    m_statusHoverTimer.setSingleShot(true);
    connect(&m_statusHoverTimer, &QTimer::timeout, this, [this] { setStatusShown(true); });
}

// The disk check is true for a regular file only; a folder, like a path that no longer exists,
// counts as not on disk when the picture is chosen.
void BrainListFileView::buildIcon()
{
    // One look at the disk per row, when it is built, not at every repaint.
    const bool onDisk = QFileInfo(m_file.path.value_or(QString())).isFile();
    const PaintedTile painted = paintTilePicture(
        m_file, filelist::tilePicture(m_file, onDisk), filelist_row_detail::iconSize, devicePixelRatioF());
    m_icon->setPixmap(painted.pixmap);
    m_iconName = painted.name;
    m_greyIcon = painted.greyscale;
}

// If the window has already destroyed a popover, its QPointer is null and the delete does nothing,
// so either order of destruction works.
BrainListFileView::~BrainListFileView()
{
    // The popovers live in the window, above every row; they go with the row that made them.
    delete m_pathPopover.data();
    delete m_statusPopover.data();
}

bool BrainListFileView::isPathPopoverShown() const
{
    return m_isHovered && m_pathPopover && m_pathPopover->isVisible();
}

bool BrainListFileView::isStatusPopoverShown() const
{
    return m_showErrorPopover && m_statusPopover && m_statusPopover->isVisible();
}

bool BrainListFileView::hasStatusDetails() const
{
    return !m_status.message.isEmpty();
}

// Hiding keeps the popover for the next hover, so its text and width stay as they were at the
// first show; only its position is worked out again each time.
void BrainListFileView::setPathShown(bool shown)
{
    m_isHovered = shown;
    if (!shown) {
        if (m_pathPopover) {
            m_pathPopover->hide();
        }
        return;
    }
    if (!m_pathPopover) {
        const QPoint titleAt = m_title->mapTo(window(), QPoint(0, 0));
        const QRect row(mapTo(window(), QPoint(0, 0)), size());
        // Parented to the window because a child of the row would be clipped to the row's own
        // rectangle.
        m_pathPopover = new FileRowPopover(window());
        const QString full = m_file.urlTitle.value_or(m_file.path.value_or(QString()));
        // As wide as the path on one line, up to the row's end: a wrapped path would be taller than
        // the row and lie over its neighbour.
        const int room = std::max(160, row.right() - titleAt.x());
        // With the title at x 70 and the row ending at 900 there is room for 830. A path 400 wide
        // gets a popover of 420; one 1000 wide is held to 830 and wraps.
        m_pathPopover->setContent(full, {}, std::min(room, FileRowPopover::oneLineWidth(full)));
        connect(m_pathPopover, &FileRowPopover::hoverChanged, this, &BrainListFileView::pathPopoverHovered);
    }
    placePathPopover();
    m_pathPopover->show();
    m_pathPopover->raise();
    followRow();
}

void BrainListFileView::placePathPopover()
{
    // Over the row's own name, centred on the row: hanging below, it covered the next row's name.
    const QPoint titleAt = m_title->mapTo(window(), QPoint(0, 0));
    const QRect row(mapTo(window(), QPoint(0, 0)), size());
    // Needs an existing popover with its final height. A row at y 200 that is 46 high has its
    // centre at 222, so a popover 32 high goes to 206.
    m_pathPopover->move(titleAt.x(), row.center().y() - m_pathPopover->height() / 2);
}

// Called at every show but makes the watcher once. Each report moves only the popovers that are
// showing at that moment.
void BrainListFileView::followRow()
{
    if (m_placeWatch) {
        return;
    }
    m_placeWatch = new PlaceWatch(this, this);
    connect(m_placeWatch, &PlaceWatch::placeChanged, this, [this] {
        if (isPathPopoverShown()) {
            placePathPopover();
        }
        if (isStatusPopoverShown()) {
            placeStatusPopover();
        }
    });
}

void BrainListFileView::setStatusShown(bool shown)
{
    m_showErrorPopover = shown;
    if (!shown) {
        if (m_statusPopover) {
            m_statusPopover->hide();
        }
        return;
    }
    if (!m_statusPopover) {
        m_statusPopover = new FileRowPopover(window());
        QStringList counts;
        // Counts are for entries that are not plain files, and only when there is something to
        // count: 3 and 2 add two lines, 0 and 0 add none.
        if (!m_file.isFile && m_indexedCount + m_nonIndexedCount >= 1) {
            counts << QStringLiteral("Total files indexed: %1").arg(m_indexedCount)
                   << QStringLiteral("Total files unindexed: %1").arg(m_nonIndexedCount);
        }
        m_statusPopover->setContent(m_status.message, counts, 300);
        connect(m_statusPopover, &FileRowPopover::hoverChanged, this, &BrainListFileView::statusPopoverHovered);
    }
    placeStatusPopover();
    m_statusPopover->show();
    m_statusPopover->raise();
    followRow();
}

void BrainListFileView::placeStatusPopover()
{
    // Beside the pill, over the row's own name and level with the row: hanging below the pill, it
    // lay over the next row's status and date. Kept inside the window it is drawn in.
    const QRect row(mapTo(window(), QPoint(0, 0)), size());
    const QPoint cell = m_statusCell->mapTo(window(), QPoint(0, 0));
    const QSize card = m_statusPopover->size();
    // With the cell at x 700, a card 300 wide starts at 396, leaving a gap of 4.
    QPoint at(cell.x() - 4 - card.width(), row.center().y() - card.height() / 2);
    // The inner `max` keeps the upper bound from falling below 0 when the card is larger than the
    // window, since `std::clamp` needs its bounds in order. Such a card is pinned to the left or
    // top edge.
    at.setX(std::clamp(at.x(), 0, std::max(0, window()->width() - card.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, window()->height() - card.height())));
    m_statusPopover->move(at);
}

// Opening waits for the full delay, and leaving before it ends cancels it, so sweeping the pointer
// down the list opens nothing.
void BrainListFileView::pathHovered(bool inside)
{
    if (inside) {
        m_pathHoverTimer.start(delays().showMs);
        return;
    }
    m_pathHoverTimer.stop();
    // The wait gives the pointer time to reach the popover; the flag is read when the timer fires,
    // not when it starts. With `this` as context the call is dropped if the row is gone by then.
    QTimer::singleShot(delays().pathCloseMs, this, [this] {
        if (!m_isPopoverHovered) {
            setPathShown(false);
        }
    });
}

void BrainListFileView::pathPopoverHovered(bool inside)
{
    m_isPopoverHovered = inside;
    if (!inside) {
        QTimer::singleShot(delays().pathPopoverCloseMs, this, [this] { setPathShown(false); });
    }
}

void BrainListFileView::statusHovered(bool inside)
{
    // A plain file with nothing to explain never opens the popover.
    if (!hasStatusDetails() && m_file.isFile) {
        return;
    }
    m_isErrorHovered = inside;
    if (inside) {
        m_statusHoverTimer.start(delays().showMs);
        return;
    }
    m_statusHoverTimer.stop();
    QTimer::singleShot(delays().statusCloseMs, this, [this] { closeStatusUnlessHovered(); });
}

void BrainListFileView::statusPopoverHovered(bool inside)
{
    m_isErrorPopoverHovered = inside;
    if (!inside) {
        QTimer::singleShot(delays().statusCloseMs, this, [this] { closeStatusUnlessHovered(); });
    }
}

// Both ways of leaving end here, and the flags are read late. If the pointer leaves the cell and
// enters the card 60 ms later, the check at 100 ms finds the card hovered and leaves it open.
void BrainListFileView::closeStatusUnlessHovered()
{
    if (!m_isErrorHovered && !m_isErrorPopoverHovered) {
        setStatusShown(false);
    }
}

// Events are only observed, never consumed: the base class lets them go on to the watched widget.
bool BrainListFileView::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = event->type() == QEvent::Enter;
    const bool leave = event->type() == QEvent::Leave;
    if (enter || leave) {
        if (watched == m_title) {
            pathHovered(enter);
        } else if (watched == m_statusCell) {
            statusHovered(enter);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The popovers belong to the window, so they would stay on screen if the row were hidden without
// closing them here.
void BrainListFileView::hideEvent(QHideEvent* event)
{
    // A row that leaves the screen never opens a popover later.
    m_pathHoverTimer.stop();
    m_statusHoverTimer.stop();
    setPathShown(false);
    setStatusShown(false);
    QWidget::hideEvent(event);
}

} // namespace corvane::ui

#include "moc_BrainListFileView.cpp"
