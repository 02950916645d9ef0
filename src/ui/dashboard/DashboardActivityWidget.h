#pragma once

#include "dashboard/HomeDashboardViewModel.h"
#include "ui/dashboard/DashboardPainting.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace corvane::ui::dashboard_view {

using corvane::dashboard::DailyActivityData;
using corvane::dashboard::DayActivity;

/// The week's days as stacked bars, oldest left: one segment per shown category, scaled against the
/// busiest day, at least 2 high; an empty day shows a low placeholder; today and the picked day are
/// outlined. Hover and click report the day under the pointer.
class StackedBarChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxBarHeight = 100;
    static constexpr int barWidth = 32;
    static constexpr int placeholderHeight = 4;
    static constexpr qreal minSegmentHeight = 2;

    struct Segment
    {
        ActivityCategory category;
        qreal height = 0;
    };

    StackedBarChart(QList<ActivityCategory> categories, QWidget* parent = nullptr);

    void setData(const DailyActivityData& data);
    void setSelectedDay(std::optional<QUuid> id);
    void setHoveredDay(std::optional<QUuid> id);
    const DailyActivityData& data() const { return m_data; }

    /// The segments of a day's bar, bottom first.
    QList<Segment> segments(int dayIndex) const;
    bool showsPlaceholder(int dayIndex) const;
    bool isOutlined(int dayIndex) const;
    /// A day's column (its bar, label and the space around them): where it takes clicks.
    QRect columnRect(int dayIndex) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void dayClicked(const corvane::dashboard::DayActivity& day);
    void dayHovered(const std::optional<corvane::dashboard::DayActivity>& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int dayAt(const QPoint& point) const;
    qint64 maxTotal() const;

    QList<ActivityCategory> m_categories;
    DailyActivityData m_data;
    std::optional<QUuid> m_selected;
    std::optional<QUuid> m_hovered;
};

/// The legend under the chart: one row per shown category with its count; rows of the hovered
/// day's categories are highlighted.
class ActivityLegend : public QWidget
{
    Q_OBJECT
public:
    ActivityLegend(QList<ActivityCategory> categories, QWidget* parent = nullptr);
    void setCounts(corvane::dashboard::CategoryCounts counts, corvane::dashboard::CategoryCounts hovered);
    qint64 count(ActivityCategory category) const;
    bool isHighlighted(ActivityCategory category) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ActivityCategory> m_categories;
    corvane::dashboard::CategoryCounts m_counts;
    corvane::dashboard::CategoryCounts m_hovered;
};

/// "Your Activity": the period pill, the chart (or a loading block while nothing has loaded), the
/// legend and, while redaction is on, the data-protection note.
class DashboardActivityWidget : public DashboardCard
{
    Q_OBJECT
public:
    explicit DashboardActivityWidget(corvane::dashboard::HomeDashboardViewModel& model, QWidget* parent = nullptr);

    StackedBarChart* chart() const { return m_chart; }
    ActivityLegend* legend() const { return m_legend; }
    QString periodText() const;
    bool isShowingLoading() const;
    bool isFooterShown() const;
    const std::optional<DayActivity>& selectedDay() const { return m_selected; }
    const std::optional<DayActivity>& hoveredDay() const { return m_hovered; }

private:
    void followData(const DailyActivityData& data);
    void refresh();

    QPointer<corvane::dashboard::HomeDashboardViewModel> m_model;
    std::optional<DayActivity> m_selected;
    std::optional<DayActivity> m_hovered;
    DashboardLabel* m_period = nullptr;
    QStackedWidget* m_body = nullptr;
    StackedBarChart* m_chart = nullptr;
    ActivityLegend* m_legend = nullptr;
    QWidget* m_footer = nullptr;
};

} // namespace corvane::ui::dashboard_view
