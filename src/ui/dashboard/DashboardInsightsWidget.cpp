#include "ui/dashboard/DashboardInsightsWidget.h"

#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::ui::dashboard_view {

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
    m_streak = new DayStreakCard(0, this);
    left->addWidget(m_streak);
    m_today = new DayBreakdownView(categories, {}, this);
    left->addWidget(m_today);
    m_progress = new ActivityProgressList(categories, {}, this);
    left->addWidget(m_progress);
    left->addStretch();
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addWidget(new DashboardLabel(
        QStringLiteral("Top Events"), 16, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, this));
    m_top = new TopEventsList({}, this);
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

#include "moc_DashboardInsightsWidget.cpp"
