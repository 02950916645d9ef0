#pragma once

#include "dashboard/DashboardEvents.h"
#include "dashboard/DashboardPrivacy.h"
#include "dashboard/DashboardRecords.h"
#include "foundation/Observable.h"
#include "redaction/RedactionStats.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

namespace corvane {
class Accessibility;
class ArcQuestionGenerator;
class BrainViewModel;
class Clock;
class ObjectStore;
class RedactionSettings;
class SecretStore;
class SyncedKeyValueStore;
class UserDefaults;
} // namespace corvane

namespace corvane::dashboard {

/// The cache keys of the figures the page shows before anything loads.
namespace cacheKeys {
inline const QString docsCount = QStringLiteral("dashboard_cachedDocsCount");
inline const QString pagesSearchable = QStringLiteral("dashboard_cachedPagesSearchable");
inline const QString brainCount = QStringLiteral("dashboard_cachedBrainCount");
inline const QString questionsCount = QStringLiteral("dashboard_cachedQuestionsCount");
inline const QString hoursSaved = QStringLiteral("dashboard_cachedHoursSaved");
inline const QString superCommandCount = QStringLiteral("dashboard_cachedSuperCommandCount");
inline const QString protectedDocs = QStringLiteral("dashboard_protected_docs_count");
/// Chat counts per brain, keyed by the brain's id.
inline const QString chatCountsPerBrain = QStringLiteral("dashboard_cachedChatCountsPerBrain");
} // namespace cacheKeys

/// What the dashboard is built over. Every member is required except the brain controller, without
/// which the brains are read from the main store.
struct HomeDashboardServices
{
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<SyncedKeyValueStore> synced;
    QPointer<BrainViewModel> brains;
    QPointer<ObjectStore> mainStore;
    QPointer<ObjectStore> chatStore;
    std::shared_ptr<RedactionStatsManager> redactionStats;
    std::shared_ptr<RedactionSettings> redaction;
    std::shared_ptr<ActivitySource> activity;
    std::shared_ptr<Accessibility> accessibility;
    /// The generator whose kept questions the suggestions show.
    QPointer<ArcQuestionGenerator> questions;
    bool storeEdition = false;
    bool appStoreEdition = false;
    /// Where the "Custom AI" server's saved address is read from (with `synced`); without it the
    /// server counts as at its default address, on this computer.
    std::shared_ptr<SecretStore> secrets;
    /// The clock the figures' ages are read against; the system's without one.
    std::shared_ptr<const Clock> clock;
};

/// The figures of the dashboard page. Shows the cached figures at once, then refreshes them in one
/// load cycle whenever the page appears: the local stores, the usage statistics, the palette's
/// event count and the week's activity run side by side and each publishes as soon as it answers.
/// Every cycle is a run of its own: a cycle that a newer one replaced publishes nothing more, and
/// loading ends with the newest cycle. GUI thread.
class HomeDashboardViewModel : public ObservableObject
{
    Q_OBJECT
public:
    /// Throws `std::invalid_argument` when a required service is missing.
    explicit HomeDashboardViewModel(HomeDashboardServices services, QObject* parent = nullptr);
    ~HomeDashboardViewModel() override;

    Published<KnowledgeStats> knowledgeIndexed { this };
    Published<QuestionsStats> questionsAnswered { this };
    Published<SuperCommandStats> superCommandStats { this };
    Published<QList<RecentChatItem>> recentChats { this };
    Published<ActivityData> activityData { this };
    Published<DailyActivityData> dailyActivity { this };
    /// Newest update first.
    Published<QList<BrainCardItem>> duzevArizis { this };
    /// Display order: with documents first, then by name.
    Published<QList<BrainCardItem>> sortedDuzevArizis { this };
    Published<QList<SuggestionItem>> suggestedQuestions { this };
    Published<bool> hasBrains { this, false };
    Published<bool> hasBrainsWithQuestions { this, false };
    Published<AggregatedRedactionStats> redactionStats { this };
    Published<qint64> protectedDocsCount { this, 0 };
    Published<bool> isLoading { this, false };
    Published<bool> isLoadingAnalytics { this, false };
    Published<double> timeSavedHours { this, 0.0 };
    Published<bool> needsAccessibilityPermission { this, false };
    /// The global redaction switch, following its changes.
    Published<bool> redactionEnabled { this, true };

    /// The redaction totals, then a new load cycle. Returns at once.
    void refreshData();
    /// Starts a load cycle. Returns at once.
    void loadData();
    /// The application became active: the permission may have changed meanwhile.
    void applicationBecameActive();

    /// The pill's status over the brains on the dashboard.
    PrivacyStatus privacyStatus() const;
    /// "Tovalo" in the store edition, else "Direct".
    QString accessibilityBuildLabel() const;
    bool appStoreEdition() const { return m_services.appStoreEdition; }
    bool storeEdition() const { return m_services.storeEdition; }
    /// The present moment, in UTC, that the page words the figures' ages against.
    QDateTime now() const;
    /// Records that the permission's call to action was shown, once in this model's life.
    void reportAccessibilityCTAShown();
    bool hasReportedAccessibilityCTAShown() const { return m_reportedCTAShown; }
    void reportAccessibilityCTAClicked();

    static constexpr int recentChatsLimit = 5;
    static constexpr int storeEditionRecentChatsLimit = 6;
    static constexpr int preloadedFileCounts = 20;

private:
    bool isCurrent(int cycle) const { return cycle == m_cycle; }
    void recheckAccessibility();
    QList<BrainItemNew> brainList() const;

    QCoro::Task<void> runCycle(int cycle);
    QCoro::Task<void> loadRedactionTotals(int cycle);
    QCoro::Task<void> loadLocalFigures(int cycle);
    QCoro::Task<void> loadKnowledge(int cycle, QList<BrainItemNew> brains);
    QCoro::Task<void> loadChatFigures(int cycle, QList<BrainItemNew> brains);
    QCoro::Task<void> loadConnectedSources(int cycle, QList<BrainItemNew> brains);
    QCoro::Task<void> loadAnalyticsStats(int cycle);
    QCoro::Task<void> loadEventCount(int cycle);
    QCoro::Task<void> loadDailyActivity(int cycle);
    QCoro::Task<void> loadCustomServer(int cycle);
    void publishCards(const QList<BrainItemNew>& brains);
    void loadSuggestedQuestions(const QList<BrainItemNew>& brains);
    void updateCards(QList<BrainCardItem> cards);

    HomeDashboardServices m_services;
    int m_cycle = 0;
    int m_redactionCycle = 0;
    bool m_reportedCTAShown = false;
    bool m_customServerLocal = true;
};

} // namespace corvane::dashboard
