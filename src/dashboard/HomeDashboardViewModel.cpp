#include "dashboard/HomeDashboardViewModel.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderConnections.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainViewModel.h"
#include "brain/ConnectedSource.h"
#include "dashboard/DashboardLoaders.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "foundation/WhenAll.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "vocabulary/ModelPreference.h"

#include <stdexcept>

namespace corvane::dashboard {

namespace {

constexpr int statsDays = 7;
constexpr int totalsDays = 30;
const QString superCommandEvent = QStringLiteral("SuperCommand.Enter");

FeatureChoice choiceOf(const std::optional<ModelPreference>& preference)
{
    if (!preference) {
        return {};
    }
    return { preference->model, preference->provider };
}

QHash<QUuid, qint64> readChatCountCache(const UserDefaults& defaults)
{
    QHash<QUuid, qint64> counts;
    const QVariantMap stored = defaults.dictionaryValue(cacheKeys::chatCountsPerBrain);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const QUuid id(it.key());
        bool ok = false;
        const qint64 count = it.value().toLongLong(&ok);
        if (!id.isNull() && ok) {
            counts.insert(id, count);
        }
    }
    return counts;
}

void writeChatCountCache(UserDefaults& defaults, const QHash<QUuid, qint64>& counts)
{
    QVariantMap stored;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        stored.insert(it.key().toString(QUuid::WithoutBraces), it.value());
    }
    defaults.setValue(cacheKeys::chatCountsPerBrain, stored);
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

HomeDashboardViewModel::HomeDashboardViewModel(HomeDashboardServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.defaults || !m_services.synced || !m_services.mainStore || !m_services.chatStore
        || !m_services.redactionStats || !m_services.redaction || !m_services.activity || !m_services.accessibility) {
        throw std::invalid_argument("the dashboard needs its stores, settings, statistics and activity source");
    }
    const UserDefaults& defaults = *m_services.defaults;
    knowledgeIndexed.set({ defaults.integerValue(cacheKeys::docsCount),
        defaults.integerValue(cacheKeys::pagesSearchable), defaults.integerValue(cacheKeys::brainCount) });
    questionsAnswered.set(
        { defaults.integerValue(cacheKeys::questionsCount), defaults.doubleValue(cacheKeys::hoursSaved) });
    superCommandStats.set({ defaults.integerValue(cacheKeys::superCommandCount) });
    protectedDocsCount.set(defaults.integerValue(cacheKeys::protectedDocs));
    redactionEnabled.set(m_services.redaction->readEnabled());
    connect(m_services.defaults.get(), &KeyValueStore::changed, this, [this](const QString& key) {
        if (key == RedactionSettings::enabledKey || key == RedactionSettings::explicitChoiceKey) {
            redactionEnabled.set(m_services.redaction->readEnabled());
        }
    });
    recheckAccessibility();
}

HomeDashboardViewModel::~HomeDashboardViewModel() = default;

QDateTime HomeDashboardViewModel::now() const
{
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTimeUtc();
}

QString HomeDashboardViewModel::accessibilityBuildLabel() const
{
    return m_services.storeEdition ? QStringLiteral("Tovalo") : QStringLiteral("Direct");
}

void HomeDashboardViewModel::recheckAccessibility()
{
    const bool wasMissing = needsAccessibilityPermission.get();
    const bool trusted = m_services.accessibility->isTrusted(false);
    needsAccessibilityPermission.set(!trusted);
    if (trusted && wasMissing) {
        trackLog(QStringLiteral("Permission.Accessibility.Granted"),
            { { QStringLiteral("Build"), accessibilityBuildLabel() } });
    }
}

void HomeDashboardViewModel::applicationBecameActive()
{
    recheckAccessibility();
}

void HomeDashboardViewModel::reportAccessibilityCTAShown()
{
    if (m_reportedCTAShown) {
        return;
    }
    m_reportedCTAShown = true;
    trackLog(QStringLiteral("Permission.Accessibility.CTA.Shown"),
        { { QStringLiteral("Build"), accessibilityBuildLabel() } });
}

void HomeDashboardViewModel::reportAccessibilityCTAClicked()
{
    trackLog(QStringLiteral("Permission.Accessibility.CTA.Clicked"),
        { { QStringLiteral("Build"), accessibilityBuildLabel() } });
}

PrivacyStatus HomeDashboardViewModel::privacyStatus() const
{
    QList<BrainPrivacyFacts> facts;
    for (const BrainCardItem& card : duzevArizis.get()) {
        facts.append({ card.chatProvider, card.embeddingProvider, card.redactionForcedOff,
            card.embeddingModel == modelPreference::bm25ModelId });
    }
    return resolvePrivacy(redactionEnabled.get(), facts, m_customServerLocal);
}

QList<BrainItemNew> HomeDashboardViewModel::brainList() const
{
    if (m_services.brains) {
        return m_services.brains->brain.get();
    }
    // Without a controller the main store answers; a failed read counts as no brains.
    if (!m_services.mainStore) {
        return {};
    }
    Result<QList<BrainItemNew>> stored = m_services.mainStore->viewContext().fetch<BrainItemNew>();
    return stored ? *stored : QList<BrainItemNew>();
}

void HomeDashboardViewModel::refreshData()
{
    auto totals = loadRedactionTotals(++m_redactionCycle);
    detach(std::move(totals), QStringLiteral("Dashboard redaction totals"));
    loadData();
}

QCoro::Task<void> HomeDashboardViewModel::loadRedactionTotals(int cycle)
{
    QPointer<HomeDashboardViewModel> self(this);
    std::shared_ptr<RedactionStatsManager> stats = m_services.redactionStats;
    auto reading = stats->aggregatedStats();
    AggregatedRedactionStats totals = co_await std::move(reading);
    if (self && cycle == m_redactionCycle) {
        redactionStats.set(std::move(totals));
    }
}

void HomeDashboardViewModel::loadData()
{
    print("[Dashboard] loadData() called");
    isLoading.set(true);
    auto cycle = runCycle(++m_cycle);
    detach(std::move(cycle), QStringLiteral("Dashboard load cycle"));
}

QCoro::Task<void> HomeDashboardViewModel::runCycle(int cycle)
{
    QPointer<HomeDashboardViewModel> self(this);
    auto local = loadLocalFigures(cycle);
    auto analytics = loadAnalyticsStats(cycle);
    auto events = loadEventCount(cycle);
    auto daily = loadDailyActivity(cycle);
    auto all = whenAll(std::move(local), std::move(analytics), std::move(events), std::move(daily));
    co_await std::move(all);
    if (self && isCurrent(cycle)) {
        isLoading.set(false);
        print("[Dashboard] All tasks completed, isLoading = false");
    }
}

QCoro::Task<void> HomeDashboardViewModel::loadLocalFigures(int cycle)
{
    const QList<BrainItemNew> brains = newestFirst(brainList());
    publishCards(brains);
    loadSuggestedQuestions(brains);
    auto knowledge = loadKnowledge(cycle, brains);
    auto chats = loadChatFigures(cycle, brains);
    auto sources = loadConnectedSources(cycle, brains);
    auto custom = loadCustomServer(cycle);
    auto all = whenAll(std::move(knowledge), std::move(chats), std::move(sources), std::move(custom));
    co_await std::move(all);
}

void HomeDashboardViewModel::publishCards(const QList<BrainItemNew>& brains)
{
    QHash<QUuid, qint64> fileCounts;
    QHash<QUuid, bool> forcedOff;
    QList<QUuid> ids;
    for (const BrainItemNew& brain : brains) {
        if (!brain.brainId) {
            continue;
        }
        ids.append(*brain.brainId);
        if (m_services.brains) {
            if (std::optional<int> cached
                = m_services.brains->fileCountBadges().cachedTotalFileCountForBrain(*brain.brainId)) {
                fileCounts.insert(*brain.brainId, *cached);
            }
        }
        forcedOff.insert(*brain.brainId,
            m_services.redaction->effectivePolicy(idText(*brain.brainId)).reason == QLatin1String("brain-forced-off"));
    }
    FeatureModelStorage choices(*m_services.synced, m_services.defaults.get(), m_services.storeEdition);
    const FeatureChoice chat = choiceOf(choices.getSelection(QStringLiteral("accuracyZazedEdod")));
    const FeatureChoice indexing = choiceOf(choices.getSelection(QStringLiteral("indexingModel")));
    QList<BrainCardItem> cards = buildBrainCards(brains, fileCounts, readChatCountCache(*m_services.defaults), chat,
        indexing, forcedOff, QDateTime::currentDateTimeUtc());
    // Keep what the previous cycle already counted of each brain's sources.
    for (BrainCardItem& card : cards) {
        for (const BrainCardItem& shown : duzevArizis.get()) {
            if (shown.id == card.id) {
                card.connectedSources = shown.connectedSources;
                card.sourceIcons = shown.sourceIcons;
            }
        }
    }
    if (m_services.brains && !ids.isEmpty()) {
        auto preload = m_services.brains->fileCountBadges().preloadBrainFileCounts(ids.mid(0, preloadedFileCounts));
        detach(std::move(preload), QStringLiteral("Dashboard file count preload"));
    }
    updateCards(std::move(cards));
    print("[Dashboard] Loaded ", duzevArizis.get().size(), " brain cards (instant with cached counts)");
}

void HomeDashboardViewModel::updateCards(QList<BrainCardItem> cards)
{
    duzevArizis.set(cards);
    sortedDuzevArizis.set(sortedForDisplay(std::move(cards)));
}

void HomeDashboardViewModel::loadSuggestedQuestions(const QList<BrainItemNew>& brains)
{
    hasBrains.set(!brains.isEmpty());
    if (brains.isEmpty() || !m_services.questions) {
        hasBrainsWithQuestions.set(false);
        suggestedQuestions.set({});
        return;
    }
    QList<std::pair<BrainItemNew, QString>> latest;
    for (const auto& [brain, question] : m_services.questions->getLatestBrainsWithQuestions(brains, 3)) {
        latest.append({ brain, question.title });
    }
    hasBrainsWithQuestions.set(!latest.isEmpty());
    suggestedQuestions.set(suggestionsFrom(latest));
}

QCoro::Task<void> HomeDashboardViewModel::loadKnowledge(int cycle, QList<BrainItemNew> brains)
{
    QPointer<HomeDashboardViewModel> self(this);
    QPointer<BrainViewModel> controller = m_services.brains;
    std::shared_ptr<RedactionSettings> redaction = m_services.redaction;
    qint64 documents = 0;
    qint64 protectedDocuments = 0;
    qint64 brainsWithId = 0;
    for (const BrainItemNew& brain : brains) {
        if (!brain.brainId) {
            continue;
        }
        ++brainsWithId;
        if (!controller) {
            continue;
        }
        auto counting = controller->fileCountBadges().loadTotalFileCountForBrain(*brain.brainId, false);
        const qint64 count = co_await std::move(counting);
        if (!self) {
            co_return;
        }
        documents += count;
        if (redaction->effectivePolicy(idText(*brain.brainId)).enabled) {
            protectedDocuments += count;
        }
    }
    if (!self || !isCurrent(cycle)) {
        co_return;
    }
    knowledgeIndexed.set({ documents, documents * 10, brainsWithId });
    protectedDocsCount.set(protectedDocuments);
    UserDefaults& defaults = *m_services.defaults;
    defaults.setValue(cacheKeys::docsCount, documents);
    defaults.setValue(cacheKeys::pagesSearchable, documents * 10);
    defaults.setValue(cacheKeys::brainCount, brainsWithId);
    defaults.setValue(cacheKeys::protectedDocs, protectedDocuments);
}

QCoro::Task<void> HomeDashboardViewModel::loadChatFigures(int cycle, QList<BrainItemNew> brains)
{
    QPointer<HomeDashboardViewModel> self(this);
    const QString path = m_services.chatStore->filePath();
    const int limit = m_services.storeEdition ? storeEditionRecentChatsLimit : recentChatsLimit;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto reading = offload([path, brains, limit, now] { return readChatStoreFigures(path, brains, limit, now); });
    Result<ChatStoreFigures> figures = co_await std::move(reading);
    if (!self || !isCurrent(cycle)) {
        co_return;
    }
    if (!figures) {
        print("Error fetching questions stats: ", figures.error());
        co_return;
    }
    const double hours = double(figures->answeredQuestions) * 10.0 / 60.0;
    questionsAnswered.set({ figures->answeredQuestions, hours });
    timeSavedHours.set(hours);
    m_services.defaults->setValue(cacheKeys::questionsCount, figures->answeredQuestions);
    m_services.defaults->setValue(cacheKeys::hoursSaved, hours);
    recentChats.set(figures->recentChats);

    const QHash<QUuid, qint64> cached = readChatCountCache(*m_services.defaults);
    writeChatCountCache(*m_services.defaults, figures->chatsPerBrain);
    if (figures->chatsPerBrain == cached) {
        co_return;
    }
    QList<BrainCardItem> cards = duzevArizis.get();
    bool changed = false;
    for (BrainCardItem& card : cards) {
        const qint64 fresh = figures->chatsPerBrain.value(card.id, 0);
        if (card.chatsCount != fresh) {
            card.chatsCount = fresh;
            changed = true;
        }
    }
    if (changed) {
        updateCards(std::move(cards));
        print("[Dashboard] Updated brain cards with fresh chat counts");
    }
}

QCoro::Task<void> HomeDashboardViewModel::loadConnectedSources(int cycle, QList<BrainItemNew> brains)
{
    QPointer<HomeDashboardViewModel> self(this);
    std::shared_ptr<StoreContext> context = m_services.mainStore->newBackgroundContext();
    auto counting = offload([context, brains] {
        QHash<QUuid, QList<ConnectedSource>> sources;
        for (const BrainItemNew& brain : brains) {
            if (!brain.brainId) {
                continue;
            }
            if (Result<QList<ConnectedSource>> found = computeConnectedSourcesForBrain(*context, brain)) {
                sources.insert(*brain.brainId, *found);
            }
        }
        return sources;
    });
    const QHash<QUuid, QList<ConnectedSource>> sources = co_await std::move(counting);
    if (!self || !isCurrent(cycle)) {
        co_return;
    }
    QList<BrainCardItem> cards = duzevArizis.get();
    for (BrainCardItem& card : cards) {
        const auto found = sources.constFind(card.id);
        if (found == sources.cend()) {
            continue;
        }
        card.connectedSources = *found;
        const ConnectedSource* apps = connectedSourceOf(*found, indexing::BrainFileType::Integrations);
        card.sourceIcons
            = sourceIconsFor(card.sourcesCount, apps && (apps->fileCount > 0 || !apps->integrationNames.isEmpty()));
    }
    updateCards(std::move(cards));
    print("[Dashboard] Updated brain cards with connected sources");
}

QCoro::Task<void> HomeDashboardViewModel::loadCustomServer(int cycle)
{
    QPointer<HomeDashboardViewModel> self(this);
    // The read outlives this model when the window closes meanwhile: it keeps its stores alive.
    std::shared_ptr<SecretStore> secrets = m_services.secrets;
    std::shared_ptr<SyncedKeyValueStore> synced = m_services.synced;
    if (!secrets) {
        co_return;
    }
    auto reading = aiProvider::getAPIurl(AIProviderEnum::lmStudio, { secrets.get(), synced.get() });
    const QString address = co_await std::move(reading);
    if (!self || !isCurrent(cycle)) {
        co_return;
    }
    // The pill reads it: a server elsewhere on the network is a cloud as far as the text goes.
    m_customServerLocal = isOnThisMachine(address);
    sendWillChange();
}

QCoro::Task<void> HomeDashboardViewModel::loadAnalyticsStats(int cycle)
{
    QPointer<HomeDashboardViewModel> self(this);
    std::shared_ptr<ActivitySource> activity = m_services.activity;
    isLoadingAnalytics.set(true);
    const auto finish = [self, cycle] {
        if (self && self->isCurrent(cycle)) {
            self->isLoadingAnalytics.set(false);
        }
    };
    auto fetchingStats = activity->fetchUserStats();
    Result<UserAnalytics> stats = co_await std::move(fetchingStats);
    if (!self) {
        co_return;
    }
    if (!stats) {
        print("Error fetching analytics: ", stats.error());
        finish();
        co_return;
    }
    if (isCurrent(cycle)) {
        superCommandStats.set({ stats->superCommandCount });
    }
    auto fetchingTop = activity->fetchTopEvents(statsDays);
    Result<QList<EventCount>> top = co_await std::move(fetchingTop);
    if (!self) {
        co_return;
    }
    if (!top) {
        print("Error fetching analytics: ", top.error());
        finish();
        co_return;
    }
    if (isCurrent(cycle)) {
        ActivityData data;
        for (const EventCount& event : *top) {
            TopEventItem item;
            item.eventName = event.displayName();
            item.count = event.count;
            item.icon = TopEventItem::iconForEvent(event.event);
            data.totalEventsCount += event.count;
            data.topEvents.append(std::move(item));
        }
        activityData.set(std::move(data));
    }
    finish();
}

QCoro::Task<void> HomeDashboardViewModel::loadEventCount(int cycle)
{
    QPointer<HomeDashboardViewModel> self(this);
    std::shared_ptr<ActivitySource> activity = m_services.activity;
    print("[Dashboard] PostHog task started");
    auto fetching = activity->fetchEventTotals(totalsDays);
    Result<QList<EventCount>> totals = co_await std::move(fetching);
    if (!self || !isCurrent(cycle)) {
        co_return;
    }
    print("[PostHog] Fetched ", totals ? totals->size() : 0, " events");
    if (!totals) {
        co_return;
    }
    for (const EventCount& event : *totals) {
        if (event.event == superCommandEvent) {
            superCommandStats.set({ event.count });
            m_services.defaults->setValue(cacheKeys::superCommandCount, event.count);
            co_return;
        }
    }
}

QCoro::Task<void> HomeDashboardViewModel::loadDailyActivity(int cycle)
{
    QPointer<HomeDashboardViewModel> self(this);
    std::shared_ptr<ActivitySource> activity = m_services.activity;
    print("[Dashboard] Daily activity task started");
    auto fetching = activity->fetchDailyActivity(statsDays);
    Result<DailyActivityData> daily = co_await std::move(fetching);
    if (!self || !isCurrent(cycle)) {
        co_return;
    }
    if (!daily) {
        print("[PostHog] Error fetching daily activity: ", daily.error());
        co_return;
    }
    print("[PostHog] Fetched daily activity: ", daily->days.size(), " days, streak: ", daily->dayStreak);
    dailyActivity.set(std::move(*daily));
}

} // namespace corvane::dashboard

#include "moc_HomeDashboardViewModel.cpp"
