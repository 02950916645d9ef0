#pragma once

#include "dashboard/HomeDashboardViewModel.h"
#include "ui/dashboard/DashboardPainting.h"

#include <QPointer>

namespace corvane::ui::dashboard_view {

using corvane::dashboard::CategoryCounts;
using corvane::dashboard::DayActivity;
using corvane::dashboard::TopEventItem;

/// The fire, the streak and how to keep it.
class DayStreakCard : public QWidget
{
    Q_OBJECT
public:
    explicit DayStreakCard(QWidget* parent = nullptr);
    void setStreak(int streak);
    QString headline() const;
    QSize sizeHint() const override { return { 280, 64 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_streak = 0;
};

/// The first five events with a bar each, scaled to the largest count of all of them.
class TopEventsList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int shownEvents = 5;
    static constexpr qreal trackWidth = 60;
    static constexpr qreal minFill = 8;

    explicit TopEventsList(QWidget* parent = nullptr);
    void setEvents(QList<TopEventItem> events);
    /// The rows shown, in list order.
    QList<TopEventItem> shown() const;
    /// A shown row's bar fill.
    qreal fillWidth(int row) const;
    /// The row under the pointer, or -1.
    int hoveredRow() const { return m_hovered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<TopEventItem> m_events;
    int m_hovered = -1;
};

/// Each shown category's share of all the counts, as bars.
class ActivityProgressList : public QWidget
{
    Q_OBJECT
public:
    ActivityProgressList(QList<ActivityCategory> categories, QWidget* parent = nullptr);
    void setCounts(CategoryCounts counts);
    /// The fill of a category's bar in a track `trackWidth` wide: its share, at least 8 when it has
    /// any count.
    qreal fillWidth(ActivityCategory category, qreal trackWidth) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ActivityCategory> m_categories;
    CategoryCounts m_counts;
};

/// One day: its label, a chip per shown category it has counts of, or "No activity".
class DayBreakdownView : public QWidget
{
    Q_OBJECT
public:
    DayBreakdownView(QList<ActivityCategory> categories, QWidget* parent = nullptr);
    void setDay(std::optional<DayActivity> day);
    /// The chips shown: "<count> <category>".
    QStringList chips() const;
    bool saysNoActivity() const;
    QSize sizeHint() const override { return { 280, 64 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ActivityCategory> m_categories;
    std::optional<DayActivity> m_day;
};

/// The week at a glance: the streak, the day's breakdown, the categories' shares and the top
/// events.
class DashboardInsightsWidget : public DashboardCard
{
    Q_OBJECT
public:
    explicit DashboardInsightsWidget(corvane::dashboard::HomeDashboardViewModel& model, QWidget* parent = nullptr);

    DayStreakCard* streak() const { return m_streak; }
    TopEventsList* topEvents() const { return m_top; }
    ActivityProgressList* progress() const { return m_progress; }
    DayBreakdownView* today() const { return m_today; }

private:
    void refresh();

    QPointer<corvane::dashboard::HomeDashboardViewModel> m_model;
    DayStreakCard* m_streak = nullptr;
    TopEventsList* m_top = nullptr;
    ActivityProgressList* m_progress = nullptr;
    DayBreakdownView* m_today = nullptr;
};

} // namespace corvane::ui::dashboard_view
