// The in-app tips' engine over its table: eligibility, the hand-on along the chains, persistence
// across a relaunch, and the chat screen's parameters kept in step.
#include "engagement/TipEngine.h"

#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::engagement {
namespace {

using async_test::processEventsUntil;
using chat::InAppTip;

// Casts each index below count to a tip, so the list is complete only while the enumerators run
// from 0 without gaps.
QList<InAppTip> allTips()
{
    QList<InAppTip> tips;
    for (int i = 0; i < chat::inAppTip::count; ++i) {
        tips.append(InAppTip(i));
    }
    return tips;
}

// The expected count stands here as a number, so a tip added to or dropped from the catalogue has
// to be matched in both places that say 45.
TEST(TipCatalogue, EveryTipHasItsRowKeysAndEdge)
{
    ASSERT_EQ(tipCatalogue().size(), 45);
    QSet<QString> names;
    for (InAppTip tip : allTips()) {
        const TipSpec& spec = tipSpec(tip);
        SCOPED_TRACE(chat::inAppTip::name(tip).toStdString());
        // The row has to carry the id it was looked up by; a lookup that landed on a neighbour's
        // row would show here.
        EXPECT_EQ(spec.id, tip);
        EXPECT_TRUE(spec.titleKey.startsWith(u"Localized_"_s) && spec.titleKey.endsWith(u"_header"_s));
        EXPECT_TRUE(spec.messageKey.endsWith(u"_message"_s));
        // A key that comes back unchanged is taken as the sign that no text was found for it.
        EXPECT_NE(tipText(spec.titleKey), spec.titleKey) << "every title has a text";
        EXPECT_NE(tipText(spec.messageKey), spec.messageKey) << "every message has a text";
        EXPECT_EQ(chat::inAppTip::fromName(chat::inAppTip::name(tip)), tip);
        names.insert(chat::inAppTip::name(tip));
    }
    // The set drops duplicates, so two tips sharing a name would leave 44 entries, and reading
    // that name back could give only one of the two.
    EXPECT_EQ(names.size(), 45);
    struct Row
    {
        InAppTip tip;
        const char* title;
        const char* message;
        const char* action;
        chat::TipArrowEdge edge;
    };
    // These rows are spelled out because the keys follow neither the enumerator nor each other:
    // AutoSyncIntegrationViewTip has "IntegrationsAutoSync" in its title key but
    // "IntegrationAutoSync" in its message key. Each arrow edge occurs at least once.
    const Row rows[] {
        { InAppTip::fileViewTip, "Localized_File&Folders_header", "Localized_File&Folders_message", "Next",
            chat::TipArrowEdge::top },
        { InAppTip::AutoSyncIntegrationViewTip, "Localized_IntegrationsAutoSyncViewTip_header",
            "Localized_IntegrationAutoSyncViewTip_message", "Next", chat::TipArrowEdge::top },
        { InAppTip::WorkFlowViewTip, "Localized_WorkflowsViewTip_header", "Localized_WorkflowsViewTip_message", "Done",
            chat::TipArrowEdge::top },
        { InAppTip::BrainTabViewTip, "Localized_BrainTabViewTip_header", "Localized_BrainTabViewTip_message", "Next",
            chat::TipArrowEdge::leading },
        { InAppTip::DefaultChatViewTip, "Localized_DefaultChatViewTip_header", "Localized_DefaultChatViewTip_message",
            "Next", chat::TipArrowEdge::trailing },
        { InAppTip::NewChatTip, "Localized_NewChatTip_header", "Localized_NewChatTip_message", "Next",
            chat::TipArrowEdge::bottom },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(tipSpec(row.tip).titleKey, QString::fromUtf8(row.title));
        EXPECT_EQ(tipSpec(row.tip).messageKey, QString::fromUtf8(row.message));
        EXPECT_EQ(tipSpec(row.tip).actionTitle, QString::fromUtf8(row.action));
        EXPECT_EQ(chat::inAppTip::arrowEdge(row.tip), row.edge);
    }
}

TEST(TipEngine, EachButtonMakesExactlyItsSuccessorsEligible)
{
    for (InAppTip tip : allTips()) {
        SCOPED_TRACE(chat::inAppTip::name(tip).toStdString());
        // Each tip gets its own store and engine. With a shared store, the successors enabled in
        // one round would still be eligible in the next and spoil the comparison.
        auto store = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
        TipEngine engine(store);
        engine.setFlag(tip, TipEngine::canShow, true);
        // A new store makes no tip eligible by itself, so the flag comes first; the assertion
        // stops the test if the action would start from a tip that was not showing.
        ASSERT_TRUE(engine.eligible(tip));
        engine.performAction(tip);
        EXPECT_TRUE(engine.isInvalidated(tip));
        EXPECT_FALSE(engine.eligible(tip));
        QSet<InAppTip> eligible;
        // All tips are scanned, not just the expected ones, so that a tip enabled by mistake is
        // caught as well as a successor left out.
        for (InAppTip other : allTips()) {
            if (engine.eligible(other)) {
                eligible.insert(other);
            }
        }
        // The expectation comes from the engine's own successor table, so the loop proves only
        // that the action and the table agree. The literal lists after it pin the table itself.
        const QList<InAppTip> expected = engine.successorsOf(tip);
        EXPECT_EQ(eligible, QSet<InAppTip>(expected.begin(), expected.end()));
    }
    auto store = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
    TipEngine engine(store);
    // Compared as a list, so the order counts here, while the set comparison in the loop ignores
    // it.
    EXPECT_EQ(engine.successorsOf(InAppTip::SystemMessageViewTip),
        (QList<InAppTip> { InAppTip::DefaultChatAddFileViewTip, InAppTip::ChatFileFilterViewTip }));
    // This tip ends its chain, which matches its "Done" button in the catalogue rows above; the
    // tips there with a "Next" button lead on.
    EXPECT_TRUE(engine.successorsOf(InAppTip::WorkFlowViewTip).isEmpty());
}

TEST(TipEngine, NewChatLeadsToSmartTipsOnlyWhileThereAreSmartTips)
{
    auto store = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
    TipEngine engine(store);
    // Without the flag the chain passes over SmartTipsTip and goes straight to the knowledge base
    // tip.
    EXPECT_EQ(engine.successorsOf(InAppTip::NewChatTip), QList<InAppTip> { InAppTip::OpenKnowledgeBaseViewTip });
    // The flag is set on SmartTipsTip but changes the answer for NewChatTip, so the successors are
    // worked out at the time of asking and not fixed when the engine is built.
    engine.setFlag(InAppTip::SmartTipsTip, TipEngine::hasSmartTips, true);
    EXPECT_EQ(engine.successorsOf(InAppTip::NewChatTip), QList<InAppTip> { InAppTip::SmartTipsTip });
    EXPECT_FALSE(engine.eligible(InAppTip::SmartTipsTip)) << "the second parameter is no part of the rule";
}

TEST(TipEngine, InvalidationIsFinalAcrossARelaunchAndWritesReachTheChatScreensParameters)
{
    // The store is held outside the inner block, so it outlives the first engine and plays the
    // part of the settings kept between two launches.
    auto store = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
    {
        TipEngine engine(store);
        QSignalSpy changed(&engine, &TipEngine::eligibilityChanged);
        // The write goes through the chat screen's parameters and names no engine; the living
        // engine has to pick it up and signal once.
        chat::tipParameters::setCanShow(InAppTip::PromptLibraryTip, true);
        EXPECT_TRUE(engine.eligible(InAppTip::PromptLibraryTip)) << "a screen's write reaches the engine";
        EXPECT_EQ(changed.count(), 1);
        engine.performAction(InAppTip::PromptLibraryTip);
        // Setting the flag again after the action must not revive the tip: invalidation outweighs
        // canShow.
        engine.setFlag(InAppTip::PromptLibraryTip, TipEngine::canShow, true);
        EXPECT_FALSE(engine.eligible(InAppTip::PromptLibraryTip));
        // The action on PromptLibraryTip handed on to this tip, and that is the state the second
        // engine has to find in the store.
        EXPECT_TRUE(engine.eligible(InAppTip::NewBrainSearchViewTip));
    }
    // Written while no engine lives, so the store still says true and the parameter says false.
    // Building the next engine has to settle the difference in the store's favour, or the last
    // check would read false.
    chat::tipParameters::setCanShow(InAppTip::NewBrainSearchViewTip, false);
    TipEngine again(store);
    EXPECT_FALSE(again.eligible(InAppTip::PromptLibraryTip));
    EXPECT_TRUE(again.eligible(InAppTip::NewBrainSearchViewTip)) << "the walk resumes where it stopped";
    EXPECT_TRUE(chat::tipParameters::canShow(InAppTip::NewBrainSearchViewTip)) << "the screens read what was kept";
}

TEST(TipEngine, WithoutTipsNothingIsEligibleOrWritten)
{
    auto store = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
    // The second argument switches tips off for this engine.
    TipEngine engine(store, false);
    engine.setFlag(InAppTip::DashboardWelcomeTip, TipEngine::canShow, true);
    engine.performAction(InAppTip::DashboardWelcomeTip);
    for (InAppTip tip : allTips()) {
        EXPECT_FALSE(engine.eligible(tip));
    }
    // Both calls above would write in an engine with tips on. The store must hold no keys at all,
    // so even a flag stored as false would fail.
    EXPECT_TRUE(store->keys().isEmpty());
}

TEST(TipEngine, ADelayedEnablerOutlivesTheScreenThatAsked)
{
    auto store = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
    TipEngine engine(store);
    {
        QObject screen;
        engine.enableAfter(InAppTip::PromptLibraryTip, std::chrono::milliseconds(20));
    }
    // Checked before events are processed again, so the enabler must not act at once; the wait
    // that follows gives the delay time to run out.
    EXPECT_FALSE(engine.eligible(InAppTip::PromptLibraryTip));
    EXPECT_TRUE(processEventsUntil([&] { return engine.eligible(InAppTip::PromptLibraryTip); }));
}

} // namespace
} // namespace corvane::engagement
