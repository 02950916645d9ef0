/*
 * Draws a card with a stacked bar chart of daily activity, a legend and a header text, and keeps
 * all three on the same day. The chart emits the day under the pointer, DashboardActivityWidget
 * stores a copy as picked or hovered, and refresh() pushes ids and counts back down to chart and
 * legend. New data arrives through the model's subscriptions, goes through followData() into the
 * chart and ends in refresh() too. The chart compares the pointer's day with the id handed back to
 * it, so hover signals stay quiet only while that round trip is completed.
 */
#include "ui/dashboard/DashboardActivityWidget.h"

#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::dashboard_view {

namespace {

constexpr int columnSpacing = 12;
constexpr int labelGap = 8;
// The bar takes 100 and the 30 below it hold the label, which starts labelGap (8) under the bar
// and is 16 high, so 24 of the 30 are used.
constexpr int chartHeight = StackedBarChart::maxBarHeight + 30;
constexpr int legendRowHeight = 20;
constexpr int legendSpacing = 8;

// Lets followData() tell a reload that brings equal days from one that brings new ones.
bool sameDays(const DailyActivityData& a, const DailyActivityData& b)
{
    return a.days == b.days;
}

} // namespace

StackedBarChart::StackedBarChart(QList<ActivityCategory> categories, QWidget* parent)
    : QWidget(parent)
    , m_categories(std::move(categories))
{
    // Without tracking, Qt delivers move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // 130 + 16 = 146. columnRect() starts 8 down, which leaves 8 free above and below; a bar
    // enlarged by 1.08 grows about 4 at each end and stays inside.
    setFixedHeight(chartHeight + 16);
}

void StackedBarChart::setData(const DailyActivityData& data)
{
    m_data = data;
    update();
}

// The mark is kept as an id, not an index, so it stays on its day when setData() replaces the
// list. An id that matches no day marks nothing.
void StackedBarChart::setSelectedDay(std::optional<QUuid> id)
{
    m_selected = id;
    update();
}

// Besides the repaint, this sets the value that mouseMoveEvent() and leaveEvent() test before they
// emit.
void StackedBarChart::setHoveredDay(std::optional<QUuid> id)
{
    m_hovered = id;
    update();
}

// Never below 1, so segments() can divide by it even when no day has any activity.
qint64 StackedBarChart::maxTotal() const
{
    return std::max<qint64>(1, m_data.maxDayTotal());
}

// Works through m_categories in order, which fixes the stacking order and leaves out categories
// the chart was not given. An index out of range gives an empty list.
QList<StackedBarChart::Segment> StackedBarChart::segments(int dayIndex) const
{
    QList<Segment> shown;
    if (dayIndex < 0 || dayIndex >= m_data.days.size()) {
        return shown;
    }
    const DayActivity& day = m_data.days.at(dayIndex);
    for (ActivityCategory category : m_categories) {
        const qint64 count = day.count(category);
        if (count > 0) {
            // With a busiest day of 200, a count of 50 gives 50 / 200 * 100 = 25, while a count of
            // 3 gives 1.5 and is raised to 2 so that it can still be seen.
            const qreal height = qreal(count) / qreal(maxTotal()) * maxBarHeight;
            shown.append({ category, std::max(minSegmentHeight, height) });
        }
    }
    return shown;
}

bool StackedBarChart::showsPlaceholder(int dayIndex) const
{
    return dayIndex >= 0 && dayIndex < m_data.days.size() && m_data.days.at(dayIndex).totalCount() == 0;
}

bool StackedBarChart::isOutlined(int dayIndex) const
{
    if (dayIndex < 0 || dayIndex >= m_data.days.size()) {
        return false;
    }
    const DayActivity& day = m_data.days.at(dayIndex);
    return day.isToday() || (m_selected && *m_selected == day.id);
}

// Columns share the full width evenly. With 7 days in 296 pixels each gets (296 - 72) / 7 = 32,
// and day 2 starts at 2 * (32 + 12) = 88. The range check also keeps a count of zero away from the
// division.
QRect StackedBarChart::columnRect(int dayIndex) const
{
    const int count = int(m_data.days.size());
    if (dayIndex < 0 || dayIndex >= count) {
        return {};
    }
    const qreal width = (qreal(this->width()) - columnSpacing * (count - 1)) / count;
    const int left = int(dayIndex * (width + columnSpacing));
    return QRect(left, 8, int(width), chartHeight);
}

// Room for at least seven bars even before data arrives: 7 * 32 + 6 * 12 = 296 wide. Ten days ask
// for 428.
QSize StackedBarChart::sizeHint() const
{
    const int count = std::max<int>(7, int(m_data.days.size()));
    return { count * barWidth + (count - 1) * columnSpacing, chartHeight + 16 };
}

// Gives -1 for a point in the spacing between two columns, or above or below them, so hover and
// click do nothing there.
int StackedBarChart::dayAt(const QPoint& point) const
{
    for (int i = 0; i < m_data.days.size(); ++i) {
        if (columnRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

void StackedBarChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_data.days.size(); ++i) {
        const DayActivity& day = m_data.days.at(i);
        const QRect column = columnRect(i);
        const bool selected = m_selected && *m_selected == day.id;
        const bool hovered = m_hovered && *m_hovered == day.id;
        const bool emphasised = day.isToday() || selected;
        const QRectF barArea(column.center().x() - barWidth / 2.0, column.top(), barWidth, maxBarHeight);

        painter.save();
        // Selection is tested first, so a day that is both picked and hovered grows by 1.05, not
        // 1.08.
        const qreal scale = selected ? 1.05 : hovered ? 1.08 : 1.0;
        // Moving the origin to the bar's centre and back makes the scaling grow the bar in place;
        // scaling alone would also shift it away from the top left corner.
        painter.translate(barArea.center());
        painter.scale(scale, scale);
        painter.translate(-barArea.center());
        painter.setOpacity(hovered ? 0.9 : 1.0);
        if (showsPlaceholder(i)) {
            const QRectF placeholder(barArea.left(), barArea.bottom() - placeholderHeight, barWidth, placeholderHeight);
            fillRounded(painter, placeholder, 4, tone(AssetColor::nonActiveIconLumeno(), 0.1));
        }
        qreal bottom = barArea.bottom();
        QRectF stack(barArea.left(), bottom, barWidth, 0);
        QPainterPath clip;
        qreal stackHeight = 0;
        // The total height is needed before any segment is filled, because the rounded clip spans
        // the whole stack. Segments of 25 and 50 on a bottom of 108 give a stack from 33 to 108,
        // filled as 83 to 108 and then 33 to 83.
        for (const Segment& segment : segments(i)) {
            stackHeight += segment.height;
        }
        stack.setTop(bottom - stackHeight);
        clip.addRoundedRect(stack, 4, 4);
        painter.save();
        painter.setClipPath(clip);
        for (const Segment& segment : segments(i)) {
            const QRectF piece(barArea.left(), bottom - segment.height, barWidth, segment.height);
            painter.fillRect(piece, tone(categoryColor(segment.category)));
            bottom -= segment.height;
        }
        // Drops the clip but keeps the scale: the outline is 2 wide and centred on the stack's
        // edge, so its outer half would be cut off under the clip.
        painter.restore();
        if (emphasised && stackHeight > 0) {
            painter.setPen(QPen(tone(CorvaneTheme::Primary::p500()), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(stack, 4, 4);
        }
        painter.restore();

        // Painted after the outer restore(), so the label keeps its size and full opacity while
        // its bar is enlarged or faded.
        painter.setFont(dashboardFont(11, emphasised ? QFont::DemiBold : QFont::Normal));
        painter.setPen(emphasised ? tone(CorvaneTheme::Primary::p500()) : tone(AssetColor::nonActiveTextLumeno(), 0.7));
        const QRectF label(column.left(), barArea.bottom() + labelGap, column.width(), 16);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, day.dayLabel());
    }
}

// Emits only when the pointer reaches another day or leaves the columns. The chart does not store
// the new day itself: the receiver has to call setHoveredDay(), or each further move in that
// column would emit again.
void StackedBarChart::mouseMoveEvent(QMouseEvent* event)
{
    const int index = dayAt(event->position().toPoint());
    const std::optional<QUuid> id = index >= 0 ? std::optional<QUuid>(m_data.days.at(index).id) : std::nullopt;
    if (id != m_hovered) {
        Q_EMIT dayHovered(index >= 0 ? std::optional<DayActivity>(m_data.days.at(index)) : std::nullopt);
    }
}

void StackedBarChart::mousePressEvent(QMouseEvent* event)
{
    const int index = dayAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        Q_EMIT dayClicked(m_data.days.at(index));
    }
}

// A pointer that leaves the widget sends no further move, so the hover is ended here; otherwise
// the last day would stay lit.
void StackedBarChart::leaveEvent(QEvent* event)
{
    if (m_hovered) {
        Q_EMIT dayHovered(std::nullopt);
    }
    QWidget::leaveEvent(event);
}

ActivityLegend::ActivityLegend(QList<ActivityCategory> categories, QWidget* parent)
    : QWidget(parent)
    , m_categories(std::move(categories))
{
    // The categories never change after construction, so the height can be fixed once. Five rows
    // take 5 * 20 + 4 * 8 = 132.
    setFixedHeight(sizeHint().height());
}

void ActivityLegend::setCounts(corvane::dashboard::CategoryCounts counts, corvane::dashboard::CategoryCounts hovered)
{
    m_counts = std::move(counts);
    m_hovered = std::move(hovered);
    update();
}

// The map may lack a category; its row is still painted, with 0.
qint64 ActivityLegend::count(ActivityCategory category) const
{
    const auto found = m_counts.find(category);
    return found == m_counts.end() ? 0 : found->second;
}

// An entry with a count of 0 does not light its row, just like a missing one.
bool ActivityLegend::isHighlighted(ActivityCategory category) const
{
    const auto found = m_hovered.find(category);
    return found != m_hovered.end() && found->second > 0;
}

QSize ActivityLegend::sizeHint() const
{
    const int rows = int(m_categories.size());
    return { 200, rows * legendRowHeight + std::max(0, rows - 1) * legendSpacing };
}

void ActivityLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int top = 0;
    for (ActivityCategory category : m_categories) {
        const bool lit = isHighlighted(category);
        const QRectF row(0, top, width(), legendRowHeight);
        const qreal swatch = lit ? 14.4 : 12;
        painter.setOpacity(lit ? 1.0 : 0.8);
        // The swatch is centred in a slot 14 wide, so it grows from 12 to 14.4 on the spot and the
        // name at 22 does not move.
        fillRounded(painter, QRectF(row.left() + (14 - swatch) / 2, row.center().y() - swatch / 2, swatch, swatch), 3,
            tone(categoryColor(category)));
        painter.setOpacity(1.0);
        painter.setFont(dashboardFont(13));
        painter.setPen(lit ? tone(AssetColor::activeTextLumeno()) : tone(AssetColor::nonActiveTextLumeno(), 0.8));
        painter.drawText(row.adjusted(22, 0, -48, 0), Qt::AlignLeft | Qt::AlignVCenter,
            corvane::dashboard::activityCategory::displayName(category));
        painter.setFont(dashboardFont(14, QFont::DemiBold));
        painter.setPen(lit ? tone(CorvaneTheme::Primary::p500()) : tone(AssetColor::activeTextLumeno()));
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(count(category)));
        top += legendRowHeight + legendSpacing;
    }
}

DashboardActivityWidget::DashboardActivityWidget(corvane::dashboard::HomeDashboardViewModel& model, QWidget* parent)
    : DashboardCard(AssetColor::contentCardLumeno(), 12, parent)
    , m_model(&model)
{
    setObjectName(QStringLiteral("dashboardActivity"));
    // Chart and legend get the same list, so each colour in a bar has its row in the legend.
    const QList<ActivityCategory> categories
        = corvane::dashboard::activityCategory::displayCategories(model.appStoreEdition());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(new DashboardLabel(
        QStringLiteral("Your Activity"), 16, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, this));
    header->addStretch();
    m_period = new DashboardLabel(QString(), 13, QFont::Normal, CorvaneTheme::Primary::p500(), 1.0, this);
    m_period->setObjectName(QStringLiteral("periodPill"));
    m_period->setContentsMargins(10, 4, 10, 4);
    m_period->setBackground(CorvaneTheme::Primary::subtle(), 6);
    header->addWidget(m_period);
    column->addLayout(header);

    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    loading->setFixedHeight(150);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->addStretch();
    auto* spinner = new ActivityIndicator(loading, 26);
    spinner->setObjectName(QStringLiteral("activitySpinner"));
    spinner->setAnimating(true);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* loadingText = new DashboardLabel(
        QStringLiteral("Loading activity..."), 12, QFont::Normal, AssetColor::nonActiveTextLumeno(), 0.6, loading);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(loadingText);
    loadingColumn->addStretch();
    // The chart has to be added first: refresh() switches pages by number, 0 for the chart and 1
    // for the loading block.
    m_chart = new StackedBarChart(categories, m_body);
    m_body->addWidget(m_chart);
    m_body->addWidget(loading);
    column->addWidget(m_body);

    column->addWidget(new DashboardDivider(0.2, this));

    m_legend = new ActivityLegend(categories, this);
    column->addWidget(m_legend);

    m_footer = new QWidget(this);
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(0, 8, 0, 0);
    footer->setSpacing(6);
    footer->addWidget(
        new SymbolView(QStringLiteral("lock.fill"), 11, CorvaneTheme::Semantic::success(), 1.0, m_footer));
    footer->addWidget(new DashboardLabel(QStringLiteral("All activity processed with data protection"), 12,
        QFont::Normal, AssetColor::nonActiveTextLumeno(), 0.7, m_footer));
    footer->addStretch();
    column->addWidget(m_footer);

    // A click replaces the picked day; no path here clears it again.
    connect(m_chart, &StackedBarChart::dayClicked, this, [this](const DayActivity& day) {
        m_selected = day;
        refresh();
    });
    connect(m_chart, &StackedBarChart::dayHovered, this, [this](const std::optional<DayActivity>& day) {
        m_hovered = day;
        refresh();
    });
    model.dailyActivity.subscribe(this, [this](const DailyActivityData& data) { followData(data); });
    model.isLoadingAnalytics.subscribe(this, [this](const bool&) { refresh(); });
    model.redactionEnabled.subscribe(this, [this](const bool&) { refresh(); });
    // refresh() passes the chart only ids, so the days already in the model have to be put in
    // here.
    m_chart->setData(model.dailyActivity.get());
    refresh();
}

void DashboardActivityWidget::followData(const DailyActivityData& data)
{
    // Compared before setData(), because the chart holds the only copy of the previous days.
    const bool changed = !sameDays(data, m_chart->data());
    m_chart->setData(data);
    // Today is preselected only while nothing is picked, so a reload never overrides the user's
    // choice. If the list has no today, nothing is selected.
    if (changed && !m_selected) {
        for (const DayActivity& day : data.days) {
            if (day.isToday()) {
                m_selected = day;
                break;
            }
        }
    }
    refresh();
}

// Follows the picked day only; hovering changes the legend but not this text.
QString DashboardActivityWidget::periodText() const
{
    return m_selected ? m_selected->dayLabel() : QStringLiteral("This week");
}

bool DashboardActivityWidget::isShowingLoading() const
{
    return m_body->currentWidget() != m_chart;
}

// isHidden() tells whether the note itself was hidden, so the answer holds even while the card is
// not on screen; isVisible() would be false then.
bool DashboardActivityWidget::isFooterShown() const
{
    return !m_footer->isHidden();
}

void DashboardActivityWidget::refresh()
{
    // The pointer is a QPointer and turns null when the model is destroyed before the widget.
    if (!m_model) {
        return;
    }
    const DailyActivityData& data = m_model->dailyActivity.get();
    // The loading block needs both the flag and an empty list, so a reload with days on show keeps
    // the chart in place.
    m_body->setCurrentIndex(m_model->isLoadingAnalytics.get() && data.days.isEmpty() ? 1 : 0);
    m_period->setText(periodText());
    m_chart->setSelectedDay(m_selected ? std::optional<QUuid>(m_selected->id) : std::nullopt);
    m_chart->setHoveredDay(m_hovered ? std::optional<QUuid>(m_hovered->id) : std::nullopt);
    corvane::dashboard::CategoryCounts counts;
    // A hovered day takes precedence over the picked one. With neither, the counts stay empty and
    // the legend shows zeros.
    if (m_hovered) {
        counts = m_hovered->counts;
    } else if (m_selected) {
        counts = m_selected->counts;
    }
    // The second argument stays empty unless a day is hovered, so a picked day fills in the
    // numbers without lighting rows.
    m_legend->setCounts(counts, m_hovered ? m_hovered->counts : corvane::dashboard::CategoryCounts {});
    // The note promises protection, so it shows only while redaction is on.
    m_footer->setHidden(!m_model->redactionEnabled.get());
}

} // namespace corvane::ui::dashboard_view

#include "moc_DashboardActivityWidget.cpp"
