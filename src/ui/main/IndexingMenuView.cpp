/*
 * Shows the progress of files being indexed as a card with a header, a search field and a list of
 * rows. The list model reads entries straight from the shared indexing model and announces them to
 * the list as they are added or rewritten, while the header, notice, search and expansion are
 * pulled together in one deferred refresh. A delegate paints the rows, and a single animation
 * moves the loading band in those that need it. The slot at the end creates the card when there
 * are entries to show for the brain on screen and removes it otherwise.
 */
#include "ui/main/IndexingMenuView.h"

#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>

namespace corvane::ui {

// The offset counts in track widths and the band is half a track wide. At -1.0 it lies wholly left
// of the track, it begins to enter at -0.5 and has left at 1.0. Of the 2.5 widths covered in 1500
// ms, 1.5 show some of the band, about 900 ms, and the rest is a pause between sweeps.
InfiniteLoadingView::InfiniteLoadingView(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setFixedHeight(5);
    m_animation->setStartValue(-1.0);
    m_animation->setEndValue(1.5);
    m_animation->setDuration(1500);
    // A loop count of -1 repeats until stop() is called, which hideEvent does.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toDouble();
        update();
    });
}

bool InfiniteLoadingView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

// Draws the track and the band at `offset` for both the standalone widget and the list rows, so
// the two look alike. On a track 200 wide an offset of 0.5 puts a band of 100 from 100 to 200,
// brightest at 150. The painter's state is saved and restored because the delegate goes on
// painting with it.
void paintLoadingBand(QPainter& painter, const QRectF& track, double offset, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The clip cuts off the part of the band that runs past either end; a radius of 2.5 gives
    // round ends on a track 5 high.
    clip.addRoundedRect(track, 2.5, 2.5);
    painter.setClipPath(clip);
    painter.fillRect(track, KitColor::primary31().resolve(dark));
    const QColor ink = AssetColor::activeTextLumeno().resolve(dark);
    const double bandWidth = track.width() / 2.0;
    const double x = track.left() + offset * track.width();
    QLinearGradient gradient(x, 0, x + bandWidth, 0);
    QColor faint = ink;
    faint.setAlphaF(0.3);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.25, faint);
    gradient.setColorAt(0.5, ink);
    gradient.setColorAt(0.75, faint);
    gradient.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(x, track.top(), bandWidth, track.height()), gradient);
    painter.restore();
}

void InfiniteLoadingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLoadingBand(painter, QRectF(rect()), m_offset, CorvaneTheme::isDarkAppearance());
}

// The offset is put back before the animation starts, so the first frame shows a bare track and
// not the band where it last stood.
void InfiniteLoadingView::showEvent(QShowEvent*)
{
    m_offset = -1.0;
    m_animation->start();
}

void InfiniteLoadingView::hideEvent(QHideEvent*)
{
    m_animation->stop();
    m_offset = -1.0;
}

// Holds no copy of the entries: m_count is the number of rows announced to the views, and the
// content is read from the indexing model on demand. Entries already present at construction count
// as announced.
IndexingFilesModel::IndexingFilesModel(mainwindow::IndexingMenuModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
    , m_count(int(model.progressingBrainfile.get().size()))
{
    connect(&m_model, &mainwindow::IndexingMenuModel::rowsApplied, this,
        [this](qsizetype firstAppended, const QList<qsizetype>& rewritten) { applied(firstAppended, rewritten); });
    connect(&m_model, &mainwindow::IndexingMenuModel::rowsCleared, this, [this] {
        beginResetModel();
        m_count = 0;
        endResetModel();
    });
}

// Turns one batch of changes into model signals. With 3 rows announced, rewritten rows 1 and 4 and
// a list now 6 long, row 1 gets dataChanged and rows 3 to 5 are inserted. Row 4 needs no change
// signal, since views first read it after the insertion. Rows are never removed here; a cleared
// list arrives through rowsCleared.
void IndexingFilesModel::applied(qsizetype firstAppended, const QList<qsizetype>& rewritten)
{
    for (qsizetype row : rewritten) {
        if (row < m_count) {
            const QModelIndex changed = index(int(row));
            Q_EMIT dataChanged(changed, changed);
        }
    }
    const int total = int(m_model.progressingBrainfile.get().size());
    if (total > m_count) {
        // Rows the view has not heard of yet may sit before `firstAppended` when this model was
        // made between two announcements.
        beginInsertRows({}, m_count, total - 1);
        // The count has to change between the begin and end calls: views must still see the old
        // row count when beginInsertRows is announced and the new one when it ends.
        m_count = total;
        endInsertRows();
    }
    Q_UNUSED(firstAppended);
}

int IndexingFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

// The row is checked against both the announced count and the list itself, because the list
// changes before this model has told its views. A row outside either gives an empty value.
QVariant IndexingFilesModel::data(const QModelIndex& index, int role) const
{
    const QList<mainwindow::FileIndexing>& entries = m_model.progressingBrainfile.get();
    if (!index.isValid() || index.row() >= m_count || index.row() >= entries.size()) {
        return {};
    }
    const mainwindow::FileIndexing& entry = entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.shownName();
    case PercentRole:
        // The fraction is cut, not rounded: 0.999 reads as 99, so 100 does not appear before the
        // file is complete.
        return int(entry.progressPercentage() * 100);
    // The upper half of the progress counts as indexing, without its end: 0.25 shows a bar at 25%,
    // 0.5 and 0.9 show the sweeping band, and 1.0 shows a full bar.
    case IndexingRole: {
        const double p = entry.progressPercentage();
        return p >= 0.5 && p < 1.0;
    }
    // The path and the name shown are searched as one text. The line break between them keeps a
    // one-line search from matching across the end of one and the start of the other.
    case SearchRole:
        return entry.displayName ? entry.path + u'\n' + *entry.displayName : entry.path;
    case FailureRole:
        return entry.failure;
    default:
        return {};
    }
}

namespace {

// The height and the gap add up to a pitch of 56 pixels for each row. The delegate's size hint,
// the list's height and sweepVisibleRows all count on that sum, so they have to change together.
constexpr int rowHeight = 46;
constexpr int rowGap = 10;
constexpr int listMargin = 8;

/// One file's row: the document symbol, the name, and a bar with its percentage, or the sweeping
/// band while the file is being indexed.
class IndexingRowDelegate : public QStyledItemDelegate
{
public:
    // The band's position comes through a callback asked at paint time, so rows being indexed
    // sweep in step without a timer of their own.
    IndexingRowDelegate(std::function<double()> sweepOffset, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_sweepOffset(std::move(sweepOffset))
        , m_nameFont(corvaneFont(TextStyleType::regularText, 12))
        , m_percentFont(corvaneFont(TextStyleType::mediumText, 11))
    { }

    // Only the height matters for the layout of the rows; paint takes its width from the rectangle
    // the list hands it.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return { 200, rowHeight + rowGap };
    }

    // Paints the icon and name, then one of three things under the name: the failure text, the
    // sweeping band or the bar with its percentage. Failure is tested first, so it wins whatever
    // progress the entry has reached.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool dark = CorvaneTheme::isDarkAppearance();
        const QRect row = option.rect.adjusted(listMargin, rowGap / 2, -listMargin, -rowGap / 2);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (m_icon.isNull() || m_iconDark != dark || m_iconRatio != ratio) {
            // Rendered once per look: an SVG render per row and update is what made long runs slow.
            m_icon = symbolPixmap(QStringLiteral("doc.text"), AssetColor::activeTextLumeno().resolve(dark), 20, ratio);
            m_iconDark = dark;
            m_iconRatio = ratio;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawPixmap(QPoint(row.left() + 6, row.top() + 7), m_icon);
        // The text starts after the icon's inset of 6, its 20 pixels and a gap of 6.
        const int left = row.left() + 6 + 20 + 6;
        const int right = row.right() - 6;
        QColor ink = AssetColor::activeTextLumeno().resolve(dark);
        QColor nameInk = ink;
        nameInk.setAlphaF(ink.alphaF() * 0.8);
        painter->setFont(m_nameFont);
        painter->setPen(nameInk);
        const QFontMetrics nameMetrics(m_nameFont);
        const QRect nameRect(left, row.top() + 7, right - left, nameMetrics.height());
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameRect.width()));
        // QRect::bottom() is the last row of pixels inside the name, so the 1 steps past it and 3
        // + 4 is the gap above the bar.
        const int barTop = nameRect.bottom() + 1 + 3 + 4;
        // A file that was not indexed says why instead of showing a full bar, which would read as done.
        const QString failure = index.data(IndexingFilesModel::FailureRole).toString();
        if (!failure.isEmpty()) {
            painter->setFont(m_percentFont);
            painter->setPen(CorvaneTheme::Semantic::error().resolve(dark));
            const QFontMetrics failureMetrics(m_percentFont);
            // A box 17 high that starts 6 above the bar has its middle at 2.5 below the bar's top,
            // which is the middle of the 5 pixel bar. The percentage uses the same numbers.
            const QRect failureRect(left, barTop - 6, right - left, 17);
            painter->drawText(failureRect, Qt::AlignLeft | Qt::AlignVCenter,
                failureMetrics.elidedText(failure, Qt::ElideRight, failureRect.width()));
        } else if (index.data(IndexingFilesModel::IndexingRole).toBool()) {
            paintLoadingBand(*painter, QRectF(left, barTop, right - left, 5), m_sweepOffset(), dark);
        } else {
            const int percent = index.data(IndexingFilesModel::PercentRole).toInt();
            const QString label = QString::number(percent) + u'%';
            painter->setFont(m_percentFont);
            const QFontMetrics percentMetrics(m_percentFont);
            // Room is kept for the widest label, so the track keeps its length as the number grows
            // from one digit to three.
            const int labelWidth = percentMetrics.horizontalAdvance(QStringLiteral("100%"));
            const QRectF track(left, barTop, right - left - labelWidth - 6, 5);
            painter->setPen(Qt::NoPen);
            painter->setBrush(KitColor::primary31().resolve(dark));
            painter->drawRoundedRect(track, 2.5, 2.5);
            // At zero nothing is filled. Otherwise the fill is a share of the track: 40% of a
            // track 300 wide is 120.
            if (percent > 0) {
                painter->setBrush(ink);
                painter->drawRoundedRect(
                    QRectF(track.left(), track.top(), track.width() * percent / 100.0, track.height()), 2.5, 2.5);
            }
            painter->setPen(ink);
            painter->drawText(
                QRectF(track.right() + 6, barTop - 6, labelWidth, 17), Qt::AlignRight | Qt::AlignVCenter, label);
        }
        painter->restore();
    }

private:
    std::function<double()> m_sweepOffset;
    QFont m_nameFont;
    QFont m_percentFont;
    // The icon cache is filled from paint, which is const. It is drawn again when the appearance
    // or the pixel ratio of the device differs from the stored one.
    mutable QPixmap m_icon;
    mutable bool m_iconDark = false;
    mutable qreal m_iconRatio = 0;
};

} // namespace

// Builds the widgets once and connects them. User actions write to the indexing model and do not
// touch the widgets' state directly; the change comes back through objectWillChange and refresh,
// so the card and the model cannot drift apart.
IndexingMenuView::IndexingMenuView(mainwindow::IndexingMenuModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("indexingMenu"));
    setMaximumWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);

    auto* headerRow = new QHBoxLayout;
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("indexingHeader"));
    m_header->setTextFormat(Qt::PlainText);
    QFont headerFont = corvaneBaseFont();
    headerFont.setPixelSize(14);
    headerFont.setWeight(QFont::DemiBold);
    m_header->setFont(headerFont);
    m_header->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter catches the mouse release and toggles the
    // card as the chevron does.
    m_header->installEventFilter(this);
    m_chevron = IconButtonLumenoView::midIcon(QStringLiteral("chevron.down"), QString(), this);
    m_chevron->setObjectName(QStringLiteral("indexingChevron"));
    connect(m_chevron, &QAbstractButton::clicked, this, [this] { m_model.toggleExpanded(); });
    headerRow->addWidget(m_header);
    headerRow->addStretch();
    headerRow->addWidget(m_chevron);
    layout->addLayout(headerRow);

    // A paused run says why, so a rate-limited service is not mistaken for a stuck one.
    m_waitNotice = new QLabel(this);
    m_waitNotice->setObjectName(QStringLiteral("indexingWaitNotice"));
    m_waitNotice->setTextFormat(Qt::PlainText);
    m_waitNotice->setWordWrap(true);
    QFont noticeFont = corvaneBaseFont();
    noticeFont.setPixelSize(12);
    m_waitNotice->setFont(noticeFont);
    QPalette noticeColour = m_waitNotice->palette();
    noticeColour.setColor(
        QPalette::WindowText, AssetColor::nonActiveTextLumeno().resolve(CorvaneTheme::isDarkAppearance()));
    m_waitNotice->setPalette(noticeColour);
    m_waitNotice->hide();
    layout->addWidget(m_waitNotice);

    m_filter = new QWidget(this);
    m_filter->setObjectName(QStringLiteral("indexingFilter"));
    auto* filterRow = new QHBoxLayout(m_filter);
    filterRow->setContentsMargins(8, 4, 8, 4);
    auto* glass = new QLabel(m_filter);
    glass->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"),
        AssetColor::nonActiveTextLumeno().resolve(CorvaneTheme::isDarkAppearance()), 12, devicePixelRatioF()));
    m_search = new QLineEdit(m_filter);
    m_search->setObjectName(QStringLiteral("indexingSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search files..."));
    m_search->setAccessibleName(QStringLiteral("Search files..."));
    m_search->setFrame(false);
    // textEdited fires for the user's typing but not for setText, so the text that refresh puts in
    // the field is not written back to the model.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.searchText.set(text); });
    m_clear = new QToolButton(m_filter);
    m_clear->setObjectName(QStringLiteral("indexingClear"));
    m_clear->setAccessibleName(QStringLiteral("Clear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(symbolIcon(
        QStringLiteral("xmark"), AssetColor::dimHeaderTextLumeno().resolve(CorvaneTheme::isDarkAppearance()), 12));
    connect(m_clear, &QToolButton::clicked, this, [this] { m_model.searchText.set(QString()); });
    filterRow->addWidget(glass);
    filterRow->addWidget(m_search, 1);
    filterRow->addWidget(m_clear);
    layout->addWidget(m_filter);

    m_files = new IndexingFilesModel(m_model, this);
    // The filter stands between the list and the rows only while there is a search: unfiltered,
    // each new row reaches the list directly.
    m_filtered = new QSortFilterProxyModel(this);
    m_filtered->setFilterRole(IndexingFilesModel::SearchRole);
    m_filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_listView = new QListView(this);
    m_listView->setObjectName(QStringLiteral("indexingList"));
    // Set up before it has rows: a list given its scroll mode over a model lays every row out at
    // once, which the first show does again; a card made halfway through a large run paid twice.
    m_listView->setUniformItemSizes(true);
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setFocusPolicy(Qt::NoFocus);
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setModel(m_files);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setMaximumHeight(280);
    m_listView->viewport()->setAutoFillBackground(false);
    m_listView->setAutoFillBackground(false);
    m_sweep = new QVariantAnimation(this);
    m_sweep->setStartValue(-1.0);
    m_sweep->setEndValue(1.5);
    m_sweep->setDuration(1500);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this] { sweepVisibleRows(); });
    // A view does not take ownership of its delegate, so the list is passed as its parent. While
    // the sweep is stopped the callback gives -1.0, which leaves the track bare.
    m_listView->setItemDelegate(new IndexingRowDelegate(
        [this] { return m_sweep->state() == QAbstractAnimation::Running ? m_sweep->currentValue().toDouble() : -1.0; },
        m_listView));
    layout->addWidget(m_listView);
    // As tall as its rows, up to the card's room: a run of three files shows a short card.
    const auto fit = [this] {
        // Three rows give 3 * 56 + 2 = 170; five would give 282 and are held at 280, from where
        // the list scrolls.
        m_listView->setFixedHeight(qMin(280, m_listView->model()->rowCount() * (rowHeight + rowGap) + 2));
    };
    // Both models are connected, as either may be the one in the list. The height is counted from
    // the model the list shows at that moment, so a signal from the other does no more than set
    // the same height again.
    for (QAbstractItemModel* rows : std::initializer_list<QAbstractItemModel*> { m_files, m_filtered }) {
        connect(rows, &QAbstractItemModel::rowsInserted, this, fit);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, fit);
        connect(rows, &QAbstractItemModel::modelReset, this, fit);
        connect(rows, &QAbstractItemModel::layoutChanged, this, fit);
    }
    m_fit = fit;
    fit();

    connect(&m_model, &ObservableObject::objectWillChange, this, [this] {
        if (m_pending) {
            return;
        }
        // Several announcements in one turn of the event loop lead to a single refresh, which runs
        // after the code that made the changes has finished. The flag is cleared before refresh,
        // so a change announced during it asks for another.
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            refresh();
        });
    });
    refresh();
}

bool IndexingMenuView::isSweeping() const
{
    return m_sweep->state() == QAbstractAnimation::Running;
}

// The sweep runs while the card is shown, even when no row is being indexed; sweepVisibleRows then
// asks for no repaint.
void IndexingMenuView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_sweep->start();
}

void IndexingMenuView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_sweep->stop();
}

// Repaints just the rows on screen that show the band. Scrolled to 100 with a viewport 280 high,
// it looks at rows 100 / 56 = 1 to 380 / 56 = 6, and row 1 starts at 56 - 100 = -44. With no rows
// the last index is -1 and the loop does not run.
void IndexingMenuView::sweepVisibleRows()
{
    // A collapsed card hides its list while the animation goes on.
    if (!m_listView->isVisible()) {
        return;
    }
    // The rows are of one height and scroll by the pixel, so which are on screen follows from the
    // scroll offset: asking the list where each row is searched its layout at every frame of the
    // band, which over a long run was more of the window's work than drawing the rows.
    const QAbstractItemModel* rows = m_listView->model();
    QWidget* viewport = m_listView->viewport();
    const int pitch = rowHeight + rowGap;
    const int offset = m_listView->verticalScrollBar()->value();
    const int last = std::min(rows->rowCount() - 1, (offset + viewport->height()) / pitch);
    for (int row = offset / pitch; row <= last; ++row) {
        if (rows->index(row, 0).data(IndexingFilesModel::IndexingRole).toBool()) {
            viewport->update(QRect(0, row * pitch - offset, viewport->width(), pitch));
        }
    }
}

bool IndexingMenuView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        m_model.toggleExpanded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void IndexingMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.fillPath(card, AssetColor::contentCardLumeno().resolve(CorvaneTheme::isDarkAppearance()));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.drawPath(card);
}

// Brings every changeable part of the card in line with the indexing model. It may run at any time
// and often, so the steps that would disturb typing, filtering or scrolling first check whether
// something differs.
void IndexingMenuView::refresh()
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    const bool expanded = m_model.isExpanded.get();
    m_header->setText(m_model.headerText());
    m_waitNotice->setText(m_model.waitNotice.get());
    m_waitNotice->setVisible(!m_model.waitNotice.get().isEmpty());
    if (m_chevronShown != int(expanded)) {
        m_chevron->setIconName(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"));
        m_chevronShown = int(expanded);
    }
    // The chevron takes the text colour around it: the dim one, half strength.
    QPalette chevronColour = m_chevron->palette();
    chevronColour.setColor(QPalette::WindowText, withOpacity(AssetColor::nonActiveTextLumeno().resolve(dark), 0.5));
    m_chevron->setPalette(chevronColour);
    m_filter->setVisible(expanded);
    m_listView->setVisible(expanded);
    // Setting the same text again would move the cursor to the end while the user is typing in the
    // middle.
    if (m_search->text() != m_model.searchText.get()) {
        m_search->setText(m_model.searchText.get());
    }
    m_clear->setVisible(!m_model.searchText.get().isEmpty());
    const QString& search = m_model.searchText.get();
    QAbstractItemModel* shown = search.isEmpty() ? static_cast<QAbstractItemModel*>(m_files) : m_filtered;
    if (m_listView->model() != shown) {
        // The proxy has a source only while there is a search, so without one it does no work for
        // new rows. The source and the filter are both set before the list is given the proxy, so
        // it never lays out unfiltered rows.
        m_filtered->setSourceModel(search.isEmpty() ? nullptr : m_files);
    }
    // setFilterFixedString stores the escaped text, so "a.b" is kept as "a\.b". Comparing with the
    // escaped search avoids filtering the whole list again at each refresh.
    if (m_filtered->filterRegularExpression().pattern() != QRegularExpression::escape(search)) {
        m_filtered->setFilterFixedString(search);
    }
    if (m_listView->model() != shown) {
        m_listView->setModel(shown);
        // Exchanging the model sends none of the row signals the height follows, so it is fitted
        // by hand.
        m_fit();
    }
    setMaximumHeight(expanded ? 382 : 50);
}

// The card's place in the window, empty until there is something to show. The callback tells
// whether the run belongs to the brain on screen; without one the slot stays hidden. A change in
// its answer alone is not noticed here and counts from the next reevaluate.
IndexingCardSlot::IndexingCardSlot(
    mainwindow::IndexingMenuModel& model, std::function<bool()> runsForShownBrain, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_runsForShownBrain(std::move(runsForShownBrain))
{
    setObjectName(QStringLiteral("indexingCardSlot"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    model.progressingBrainfile.subscribe(this, [this](const QList<mainwindow::FileIndexing>&) { reevaluate(); });
    // The first look covers a run that was already under way when the slot was made.
    reevaluate();
}

// Called on each change of the entries, so it has to be cheap to repeat: an existing card is kept
// as it is, with the user's search and collapsed state.
void IndexingCardSlot::reevaluate()
{
    const bool wanted = !m_model.progressingBrainfile.get().isEmpty() && m_runsForShownBrain && m_runsForShownBrain();
    if (!wanted) {
        if (m_card) {
            // The card is deleted later, so it is hidden now; clearing the pointer lets the next
            // run build a new one.
            m_card->hide();
            m_card->deleteLater();
            m_card = nullptr;
        }
        setVisible(false);
        return;
    }
    if (!m_card) {
        // Set before the card is built, as its constructor reads them: a new card opens expanded
        // and without an old search.
        m_model.searchText.set(QString());
        m_model.isExpanded.set(true);
        m_card = new IndexingMenuView(m_model, this);
        layout()->addWidget(m_card);
    }
    setVisible(true);
}

} // namespace corvane::ui

#include "moc_IndexingMenuView.cpp"
