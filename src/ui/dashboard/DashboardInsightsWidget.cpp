#include "ui/dashboard/DashboardInsightsWidget.h"

#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::dashboard_view {

namespace {

constexpr int topRowHeight = 40;
constexpr int topRowSpacing = 10;
constexpr int progressRowHeight = 20;
constexpr int progressRowSpacing = 10;

const AdaptiveColor& orange()
{
    static const AdaptiveColor color = AdaptiveColor::fixed(QColor(0xFF, 0x95, 0x00));
    return color;
}

} // namespace

DayStreakCard::DayStreakCard(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(64);
}

void DayStreakCard::setStreak(int streak)
{
    m_streak = streak;
    update();
}

QString DayStreakCard::headline() const
{
    return QString::number(m_streak) + QStringLiteral(" Day Streak");
}

void DayStreakCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(painter, shape, 10, withOpacity(QColor(0xFF, 0xCC, 0x00), 0.2));
    painter.setPen(QPen(tone(orange(), 0.3), 1));
    painter.drawRoundedRect(shape, 10, 10);
    painter.setFont(dashboardFont(24));
    painter.drawText(QRectF(12, 0, 32, height()), Qt::AlignCenter, QStringLiteral("🔥"));
    painter.setFont(dashboardFont(16, QFont::DemiBold));
    painter.setPen(tone(orange()));
    painter.drawText(QRectF(52, 12, width() - 64, 20), Qt::AlignLeft | Qt::AlignVCenter, headline());
    painter.setFont(dashboardFont(12));
    painter.setPen(tone(AssetColor::nonActiveTextLumeno(), 0.7));
    painter.drawText(QRectF(52, 34, width() - 64, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Keep using Corvane daily to maintain your streak"));
}

TopEventsList::TopEventsList(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void TopEventsList::setEvents(QList<TopEventItem> events)
{
    m_events = std::move(events);
    m_hovered = -1;
    updateGeometry();
    update();
}

QList<TopEventItem> TopEventsList::shown() const
{
    return m_events.mid(0, shownEvents);
}

qreal TopEventsList::fillWidth(int row) const
{
    // Scaled against every event, not only the five shown.
    qint64 largest = 0;
    for (const TopEventItem& event : m_events) {
        largest = std::max(largest, event.count);
    }
    if (row < 0 || row >= shown().size() || largest <= 0) {
        return minFill;
    }
    return std::max(minFill, trackWidth * qreal(m_events.at(row).count) / qreal(largest));
}

QSize TopEventsList::sizeHint() const
{
    const int rows = int(shown().size());
    return { 320, rows * topRowHeight + std::max(0, rows - 1) * topRowSpacing };
}

void TopEventsList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<TopEventItem> rows = shown();
    for (int i = 0; i < rows.size(); ++i) {
        const TopEventItem& event = rows.at(i);
        const QRectF row(0, i * (topRowHeight + topRowSpacing), width(), topRowHeight);
        if (i == m_hovered) {
            fillRounded(painter, row, 8, tone(AssetColor::selectedBGLumeno()));
        }
        const QRectF tile(row.left() + 8, row.center().y() - 16, 32, 32);
        fillRounded(painter, tile, 8, tone(CorvaneTheme::Primary::subtle()));
        painter.drawPixmap(tile.adjusted(9, 9, -9, -9).toRect(),
            symbolPixmap(event.icon, tone(CorvaneTheme::Primary::p500()), 14, devicePixelRatioF()));
        const qreal countLeft = row.right() - 8 - 40;
        const QRectF track(countLeft - 12 - trackWidth, row.center().y() - 3, trackWidth, 6);
        fillRounded(painter, track, 3, tone(AssetColor::selectedBGLumeno()));
        fillRounded(
            painter, QRectF(track.left(), track.top(), fillWidth(i), 6), 3, tone(CorvaneTheme::Primary::p500(), 0.6));
        painter.setFont(dashboardFont(13, QFont::Medium));
        painter.setPen(tone(AssetColor::activeTextLumeno()));
        const QRectF name(tile.right() + 12, row.top(), track.left() - tile.right() - 24, row.height());
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(painter.font()).elidedText(event.eventName, Qt::ElideRight, int(name.width())));
        painter.setFont(dashboardFont(13, QFont::DemiBold));
        painter.drawText(QRectF(countLeft, row.top(), 40, row.height()), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(event.count));
    }
}

void TopEventsList::mouseMoveEvent(QMouseEvent* event)
{
    const int row = int(event->position().y()) / (topRowHeight + topRowSpacing);
    const int hovered = row < shown().size() ? row : -1;
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void TopEventsList::leaveEvent(QEvent* event)
{
    m_hovered = -1;
    update();
    QWidget::leaveEvent(event);
}

ActivityProgressList::ActivityProgressList(QList<ActivityCategory> categories, QWidget* parent)
    : QWidget(parent)
    , m_categories(std::move(categories))
{ }

void ActivityProgressList::setCounts(CategoryCounts counts)
{
    m_counts = std::move(counts);
    update();
}

qreal ActivityProgressList::fillWidth(ActivityCategory category, qreal trackWidth) const
{
    // The total counts every category, shown or not, so the shown bars can add up to less than a
    // full one.
    qint64 total = 0;
    for (const auto& [each, count] : m_counts) {
        total += count;
    }
    const auto found = m_counts.find(category);
    const qint64 count = found == m_counts.end() ? 0 : found->second;
    const qreal share = total >= 1 ? trackWidth * qreal(count) / qreal(total) : 0;
    return std::max(share, count > 0 ? 8.0 : 0.0);
}

QSize ActivityProgressList::sizeHint() const
{
    const int rows = int(m_categories.size());
    return { 320, rows * progressRowHeight + std::max(0, rows - 1) * progressRowSpacing };
}

void ActivityProgressList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_categories.size(); ++i) {
        const ActivityCategory category = m_categories.at(i);
        const QRectF row(0, i * (progressRowHeight + progressRowSpacing), width(), progressRowHeight);
        fillRounded(painter, QRectF(row.left(), row.center().y() - 7, 14, 14), 4, tone(categoryColor(category)));
        painter.setFont(dashboardFont(13, QFont::Medium));
        painter.setPen(tone(AssetColor::activeTextLumeno()));
        painter.drawText(QRectF(row.left() + 26, row.top(), 80, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
            corvane::dashboard::activityCategory::displayName(category));
        const QRectF track(row.left() + 118, row.center().y() - 3, std::max<qreal>(0, row.width() - 118 - 52), 6);
        fillRounded(painter, track, 3, tone(AssetColor::selectedBGLumeno()));
        fillRounded(painter, QRectF(track.left(), track.top(), fillWidth(category, track.width()), 6), 3,
            tone(categoryColor(category), 0.8));
        const auto found = m_counts.find(category);
        painter.setFont(dashboardFont(13, QFont::DemiBold));
        painter.drawText(QRectF(row.right() - 40, row.top(), 40, row.height()), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(found == m_counts.end() ? 0 : found->second));
    }
}

DayBreakdownView::DayBreakdownView(QList<ActivityCategory> categories, QWidget* parent)
    : QWidget(parent)
    , m_categories(std::move(categories))
{
    setMinimumHeight(64);
}

void DayBreakdownView::setDay(std::optional<DayActivity> day)
{
    m_day = std::move(day);
    update();
}

QStringList DayBreakdownView::chips() const
{
    QStringList shown;
    if (!m_day) {
        return shown;
    }
    for (ActivityCategory category : m_categories) {
        if (const qint64 count = m_day->count(category); count > 0) {
            shown.append(
                QStringLiteral("%1 %2").arg(count).arg(corvane::dashboard::activityCategory::displayName(category)));
        }
    }
    return shown;
}

bool DayBreakdownView::saysNoActivity() const
{
    return m_day && m_day->totalCount() == 0;
}

void DayBreakdownView::paintEvent(QPaintEvent*)
{
    if (!m_day) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(painter, shape, 8, tone(AssetColor::selectedBGLumeno(), 0.8));
    painter.setPen(QPen(tone(AssetColor::nonActiveIconLumeno(), 0.1), 1));
    painter.drawRoundedRect(shape, 8, 8);
    painter.setFont(dashboardFont(13, QFont::DemiBold));
    painter.setPen(tone(AssetColor::activeTextLumeno()));
    painter.drawText(QRectF(10, 10, width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter, m_day->dayLabel());
    qreal left = 10;
    for (ActivityCategory category : m_categories) {
        const qint64 count = m_day->count(category);
        if (count <= 0) {
            continue;
        }
        painter.setBrush(tone(categoryColor(category)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(left, 40, 8, 8));
        left += 12;
        painter.setFont(dashboardFont(12, QFont::Medium));
        painter.setPen(tone(AssetColor::activeTextLumeno()));
        const QString number = QString::number(count);
        painter.drawText(QPointF(left, 48), number);
        left += QFontMetrics(painter.font()).horizontalAdvance(number) + 4;
        painter.setFont(dashboardFont(11));
        painter.setPen(tone(AssetColor::nonActiveTextLumeno(), 0.8));
        const QString label = corvane::dashboard::activityCategory::displayName(category);
        painter.drawText(QPointF(left, 48), label);
        left += QFontMetrics(painter.font()).horizontalAdvance(label) + 16;
    }
    if (saysNoActivity()) {
        painter.setFont(dashboardFont(12));
        painter.setPen(tone(AssetColor::nonActiveTextLumeno(), 0.6));
        painter.drawText(QPointF(10, 48), QStringLiteral("No activity"));
    }
}

DashboardInsightsWidget::DashboardInsightsWidget(corvane::dashboard::HomeDashboardViewModel& model, QWidget* parent)
    : DashboardCard(AssetColor::contentCardLumeno(), 12, parent)
    , m_model(&model)
{
    setObjectName(QStringLiteral("dashboardInsights"));
    const QList<ActivityCategory> categories
        = corvane::dashboard::activityCategory::displayCategories(model.appStoreEdition());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(12);
    m_streak = new DayStreakCard(this);
    left->addWidget(m_streak);
    m_today = new DayBreakdownView(categories, this);
    left->addWidget(m_today);
    m_progress = new ActivityProgressList(categories, this);
    left->addWidget(m_progress);
    left->addStretch();
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addWidget(new DashboardLabel(
        QStringLiteral("Top Events"), 16, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, this));
    m_top = new TopEventsList(this);
    right->addWidget(m_top);
    right->addStretch();
    row->addLayout(right, 1);
    model.dailyActivity.subscribe(this, [this](const corvane::dashboard::DailyActivityData&) { refresh(); });
    model.activityData.subscribe(this, [this](const corvane::dashboard::ActivityData&) { refresh(); });
    refresh();
}

void DashboardInsightsWidget::refresh()
{
    if (!m_model) {
        return;
    }
    const corvane::dashboard::DailyActivityData& daily = m_model->dailyActivity.get();
    m_streak->setStreak(daily.dayStreak);
    m_progress->setCounts(daily.totals);
    std::optional<DayActivity> today;
    for (const DayActivity& day : daily.days) {
        if (day.isToday()) {
            today = day;
        }
    }
    m_today->setDay(today);
    m_top->setEvents(m_model->activityData.get().topEvents);
}

} // namespace corvane::ui::dashboard_view
