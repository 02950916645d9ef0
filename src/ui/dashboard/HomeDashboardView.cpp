/*
 * Builds the dashboard column once, in the constructor, and hands each section the shared model,
 * with callbacks for those whose clicks lead elsewhere. A callback goes either straight to the
 * navigator or to one of the page methods below, which look at the clicked item first. Where such
 * a method opens a chat, it writes the selected brain and the route before its final navigator
 * call. The model is held weakly and checked before the page methods use it, while the navigator
 * is called unchecked and so must not be null.
 */
#include "ui/dashboard/HomeDashboardView.h"

#include "foundation/KeyValueStore.h"
#include "ui/dashboard/DashboardActivityWidget.h"
#include "ui/dashboard/DashboardInsightsWidget.h"
#include "ui/dashboard/DashboardStatsWidgets.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::ui::dashboard_view {

// Defined out of line so that the abstract class has one home for its virtual table.
DashboardNavigator::~DashboardNavigator() = default;

namespace {

/// The page's background: the card colour of the current appearance.
class PageCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The colour is looked up at each paint and not stored, so a repaint picks up the current one.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), tone(AssetColor::contentCardLumeno()));
    }
};

} // namespace

HomeDashboardView::HomeDashboardView(corvane::dashboard::HomeDashboardViewModel& model,
    std::shared_ptr<DashboardNavigator> navigator, HomeDashboardPageServices services, QWidget* parent)
    : QScrollArea(parent)
    , m_model(&model)
    , m_navigator(std::move(navigator))
{
    setObjectName(QStringLiteral("homeDashboard"));
    // The canvas follows the viewport's width; with the horizontal bar off, anything wider would
    // be cut off with no bar to reach it.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new PageCanvas(this);
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(40);
    // The welcome card stands beside the sidebar's Home entry, level with the greeting: below
    // Home lie the sidebar's rows, so the greeting steps down out of the card's way instead.
    makeRoomForTip(canvas, chat::InAppTip::DashboardWelcomeTip);

    // Actions the caller has filled in are kept, except the three assigned below.
    DashboardGreetingWidget::Actions greeting = std::move(services.greeting);
    // The callbacks hold a plain pointer; m_navigator shares ownership and keeps the object alive
    // for as long as the view lives.
    DashboardNavigator* nav = m_navigator.get();
    greeting.onNewBrain = [nav] {
        nav->onNewBrain();
    };
    greeting.onSuperCommand = [nav] {
        nav->onSuperCommand();
    };
    greeting.onOpenPrivacySettings = [nav] {
        nav->onOpenPrivacySettings();
    };
    m_greeting = new DashboardGreetingWidget(model, std::move(greeting), canvas);
    column->addWidget(m_greeting);

    m_stats = new DashboardStatsWidget(
        model, [this] { openFirstBrain(); }, [nav] { nav->onOpenPrivacySettings(); }, canvas);
    column->addWidget(m_stats);
    m_protection = new DashboardProtectionActivityWidget(model, canvas);
    column->addWidget(m_protection);

    auto* mobileRow = new QHBoxLayout;
    mobileRow->setSpacing(16);
    mobileRow->addStretch();
    column->addLayout(mobileRow);
    // Copied out of services, since the lambda below outlives this constructor's parameters.
    std::shared_ptr<KeyValueStore> synced = services.synced;
    MobileAppCardServices mobileApp = std::move(services.mobileApp);
    // The card goes for good once the mobile app reports itself in use, also from another machine.
    const auto followMobileApp = [this, canvas, mobileRow, synced, mobileApp] {
        // Without a store the app counts as unused, so the card's presence then depends on
        // defaults alone.
        const bool used = synced && synced->boolValue(mobileAppUsedKey, false);
        if (used && m_mobileApp) {
            // Deleting the card also clears the QPointer, so if the flag turned false again the
            // next branch would build a new one.
            delete m_mobileApp;
        } else if (!used && !m_mobileApp && mobileApp.defaults) {
            m_mobileApp = new DashboardIOSQRWidget(mobileApp, canvas);
            // Index 0 puts the card before the row's stretch, which keeps it at the leading edge.
            mobileRow->insertWidget(0, m_mobileApp);
        }
    };
    // Run once by hand, because the signal reports later changes and not the value already stored.
    followMobileApp();
    if (synced) {
        // With the view as context, the connection ends when the view is destroyed, so the
        // captured pointers are not used after it.
        connect(synced.get(), &KeyValueStore::changed, this, [followMobileApp](const QString& key) {
            if (key == mobileAppUsedKey) {
                followMobileApp();
            }
        });
    }

    auto* row = new DashboardFoldingRow(16, canvas);
    row->setObjectName(QStringLiteral("dashboardChatsRow"));
    m_recent = new DashboardRecentChatsWidget(
        model, [this](RecentChatItem chat) { openRecentChat(chat); }, row);
    m_activity = new DashboardActivityWidget(model, row);
    m_activity->setFixedWidth(340);
    row->addWidget(m_recent, 1);
    row->addWidget(m_activity, 0);
    column->addWidget(row);
    m_insights = new DashboardInsightsWidget(model, canvas);
    column->addWidget(m_insights);

    m_brains = new DashboardBrainsWidget(
        model, [this](BrainCardItem card) { openBrain(card); }, [this](QUuid id) { addKnowledge(id); }, canvas);
    column->addWidget(m_brains);
    m_suggestions = new DashboardSuggestionsWidget(
        model, [this](SuggestionItem item) { askSuggestion(item); }, [nav] { nav->onNewBrain(); }, canvas);
    column->addWidget(m_suggestions);
    // Takes up spare height, so the sections stay at the top of a tall window.
    column->addStretch();
    // Comes last, once the layout is filled; the scroll area owns the canvas from here on.
    setWidget(canvas);
}

void HomeDashboardView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (m_model) {
        m_model->refreshData();
    }
}

void HomeDashboardView::openBrain(const BrainCardItem& card)
{
    m_navigator->setSelectedBrainId(card.id);
    m_navigator->showChatRoute();
    m_navigator->onBrainSelect(card.id);
}

void HomeDashboardView::openFirstBrain()
{
    // With the model gone or no brains the click does nothing; constFirst() needs a non-empty
    // list.
    if (!m_model || m_model->duzevArizis.get().isEmpty()) {
        return;
    }
    openBrain(m_model->duzevArizis.get().constFirst());
}

void HomeDashboardView::addKnowledge(const QUuid& brainId)
{
    if (!m_model) {
        return;
    }
    // By id: two brains may share a name, and the sheet must open on the card that was clicked.
    for (const BrainCardItem& card : m_model->duzevArizis.get()) {
        // Stops at the first match; an id no longer in the list falls through with no navigator
        // call.
        if (card.id == brainId) {
            m_navigator->setSelectedBrainId(card.id);
            m_navigator->showKnowledgeBaseWithSources();
            m_navigator->showChatRoute();
            m_navigator->onBrainSelect(card.id);
            return;
        }
    }
}

void HomeDashboardView::openRecentChat(const RecentChatItem& chat)
{
    // Written for both kinds of chat: one without a brain passes an empty id, so an earlier
    // brain's id is not simply left standing.
    m_navigator->setSelectedBrainId(chat.brainId);
    m_navigator->showChatRoute();
    if (chat.brainId) {
        m_navigator->onBrainChatSelect(*chat.brainId, chat.id, chat.title);
    } else {
        m_navigator->onDefaultChatSelect(chat.id, chat.title);
    }
}

void HomeDashboardView::askSuggestion(const SuggestionItem& suggestion)
{
    // A suggestion without a brain is ignored. Unlike the methods above, this one sets neither
    // selection nor route itself.
    if (suggestion.brainId) {
        m_navigator->onBrainChatWithQuestion(*suggestion.brainId, suggestion.question);
    }
}

} // namespace corvane::ui::dashboard_view

#include "moc_HomeDashboardView.cpp"
