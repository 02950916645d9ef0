#pragma once

#include "dashboard/HomeDashboardViewModel.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/dashboard/DashboardIOSQRWidget.h"

#include <QPointer>
#include <QScrollArea>

#include <memory>

namespace corvane {
class KeyValueStore;
}

namespace corvane::ui::dashboard_view {

class DashboardActivityWidget;
class DashboardInsightsWidget;
class DashboardProtectionActivityWidget;
class DashboardStatsWidget;

/// Where the dashboard's clicks lead: the main window's bindings it writes first, then the seven
/// answers the window gives. GUI thread.
class DashboardNavigator
{
public:
    virtual ~DashboardNavigator();

    virtual void setSelectedBrainId(const std::optional<QUuid>& brainId) = 0;
    virtual void showChatRoute() = 0;
    /// The selected brain's knowledge panel with its add-sources sheet over it.
    virtual void showKnowledgeBaseWithSources() = 0;

    virtual void onBrainSelect(const QUuid& brainId) = 0;
    virtual void onBrainChatSelect(const QUuid& brainId, const QUuid& chatId, const QString& title) = 0;
    virtual void onBrainChatWithQuestion(const QUuid& brainId, const QString& question) = 0;
    virtual void onDefaultChatSelect(const QUuid& chatId, const QString& title) = 0;
    virtual void onNewBrain() = 0;
    virtual void onSuperCommand() = 0;
    virtual void onOpenPrivacySettings() = 0;
};

/// What the page needs besides its model and navigator.
struct HomeDashboardPageServices
{
    /// The synced store: "corvane_ios_app_used", set by the mobile app, hides the mobile-app card.
    std::shared_ptr<KeyValueStore> synced;
    DashboardGreetingWidget::Actions greeting;
    /// No card without the user defaults to keep its flags in.
    MobileAppCardServices mobileApp;
};

/// The dashboard: greeting, statistics, data protection, recent chats beside the week's activity,
/// brains and suggested questions, in one scrolling column. Refreshes its model each time it is
/// shown; turns every click into the window's bindings and one navigator call.
class HomeDashboardView : public QScrollArea
{
    Q_OBJECT
public:
    HomeDashboardView(corvane::dashboard::HomeDashboardViewModel& model, std::shared_ptr<DashboardNavigator> navigator,
        HomeDashboardPageServices services, QWidget* parent = nullptr);

    DashboardGreetingWidget* greeting() const { return m_greeting; }
    DashboardStatsWidget* stats() const { return m_stats; }
    DashboardProtectionActivityWidget* protection() const { return m_protection; }
    DashboardRecentChatsWidget* recentChats() const { return m_recent; }
    DashboardActivityWidget* activity() const { return m_activity; }
    DashboardInsightsWidget* insights() const { return m_insights; }
    DashboardBrainsWidget* brains() const { return m_brains; }
    DashboardSuggestionsWidget* suggestions() const { return m_suggestions; }
    /// The mobile-app card; none while the mobile app is in use.
    DashboardIOSQRWidget* mobileAppCard() const { return m_mobileApp; }
    inline static const QString mobileAppUsedKey = QStringLiteral("corvane_ios_app_used");

    // The page's actions, as the widgets call them.
    void openBrain(const BrainCardItem& card);
    void openFirstBrain();
    void addKnowledge(const QUuid& brainId);
    void openRecentChat(const RecentChatItem& chat);
    void askSuggestion(const SuggestionItem& suggestion);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<corvane::dashboard::HomeDashboardViewModel> m_model;
    std::shared_ptr<DashboardNavigator> m_navigator;
    DashboardGreetingWidget* m_greeting = nullptr;
    DashboardStatsWidget* m_stats = nullptr;
    DashboardProtectionActivityWidget* m_protection = nullptr;
    DashboardRecentChatsWidget* m_recent = nullptr;
    DashboardActivityWidget* m_activity = nullptr;
    DashboardInsightsWidget* m_insights = nullptr;
    DashboardBrainsWidget* m_brains = nullptr;
    DashboardSuggestionsWidget* m_suggestions = nullptr;
    QPointer<DashboardIOSQRWidget> m_mobileApp;
};

} // namespace corvane::ui::dashboard_view
