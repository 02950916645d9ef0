/*
 * Checks which threads a ThreadListController shows, finds, ticks and deletes, and which suggested
 * questions stand in for an empty list. The controller tests add threads to the store, pick a
 * brain through show(), which sets the session, fetches the list and loads the controller, and
 * then read the visible rows. Reloads come either from a direct loadData() or from the list's own
 * trigger. The last tests need no fixture: they call the question functions with hand-made
 * sources.
 */
#include "ChatTestSupport.h"

#include "chat/SuggestedQuestions.h"
#include "chat/ThreadListController.h"

using namespace corvane;
using namespace corvane::chat;
using namespace corvane::chat::test;

namespace {
class ThreadListControllerTest : public ChatFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the controller is built on its ops.
        ChatFixture::SetUp();
        controller = std::make_unique<ThreadListController>(*ops);
    }

    // The controller holds on to ops, so it is dropped while the fixture's objects still stand.
    void TearDown() override { controller.reset(); }

    // Moves the chat to a brain. The session is set before the fetch and the load, so both work
    // for the new brain. Without an id, "default" means the general chat.
    void show(const QString& brain, std::optional<QUuid> brainId = std::nullopt)
    {
        session.selectedBrain = brain;
        session.selectedBrainId = brainId;
        list->fetchBrainMessages(brain, brainId);
        controller->loadData();
    }

    // Keeps the controller's order, so a caller that does not care about order sorts the result. A
    // row without a title gives an empty string and is still counted.
    QStringList visibleTitles() const
    {
        QStringList titles;
        for (const ChatData& row : controller->visibleChatData()) {
            titles.append(row.title.value_or(QString()));
        }
        return titles;
    }

    std::unique_ptr<ThreadListController> controller;
};
} // namespace

TEST_F(ThreadListControllerTest, RowsFollowTheSessionsBrainByTheListRule)
{
    // Each thread is titled with its brain's name, so the titles show which brains were let
    // through.
    for (const char* brain : { "default", "DEFAULT", "xauto1", "Work" }) {
        addThread(QString::fromUtf8(brain), QString::fromUtf8(brain));
    }
    struct Case
    {
        const char* session;
        QStringList expected;
    };
    // "DEFAULT" is missing from the first case, so case matters here. The session "xauto7" has no
    // thread of its own name and gets the same rows as "default".
    const QList<Case> cases {
        { "default", { QStringLiteral("xauto1"), QStringLiteral("default") } },
        { "Work", { QStringLiteral("Work") } },
        { "xauto7", { QStringLiteral("xauto1"), QStringLiteral("default") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        show(QString::fromUtf8(c.session));
        QStringList titles = visibleTitles();
        titles.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(titles, expected);
    }
}

// The general chat is the one without a brain id: a brain the user called "default" lists, finds
// and deletes only its own threads, while threads written under "default" before brains were kept
// by id stay the general chat's.
TEST_F(ThreadListControllerTest, ABrainCalledDefaultListsOnlyItsOwnThreads)
{
    const QUuid mine = QUuid::createUuid();
    const QUuid work = QUuid::createUuid();
    addThread(QStringLiteral("default"), QStringLiteral("General plan"));
    addThread(QStringLiteral("xauto1"), QStringLiteral("Automatic plan"));
    addThread(QStringLiteral("default"), QStringLiteral("Brain plan"), 0, mine);
    addThread(QStringLiteral("Work"), QStringLiteral("Work plan"), 0, work);
    // Stored without an id, as threads were before ids were kept. The brain "Work" must still find
    // it by name.
    addThread(QStringLiteral("Work"), QStringLiteral("Older work plan"));
    struct Case
    {
        const char* name;
        QString brain;
        std::optional<QUuid> brainId;
        QStringList expected;
    };
    const QList<Case> cases {
        { "general chat", QStringLiteral("default"), std::nullopt,
            { QStringLiteral("Automatic plan"), QStringLiteral("General plan") } },
        { "brain called default", QStringLiteral("default"), mine, { QStringLiteral("Brain plan") } },
        { "brain by id and by its former name", QStringLiteral("Work"), work,
            { QStringLiteral("Older work plan"), QStringLiteral("Work plan") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.brain, c.brainId);
        QStringList titles = visibleTitles();
        titles.sort();
        EXPECT_EQ(titles, c.expected);
        EXPECT_EQ(list->totalCount(), c.expected.size());
        // All five titles contain "plan", so a search that ignored the brain would bring in extra
        // rows here.
        controller->setSearchText(QStringLiteral("plan"));
        titles = visibleTitles();
        titles.sort();
        EXPECT_EQ(titles, c.expected);
        // A reload keeps the search text, so it is cleared before the next case loads another
        // brain.
        controller->setSearchText(QString());
    }

    show(QStringLiteral("default"), mine);
    // The call names no brain: what it deletes follows from the session, which show() has just put
    // on the brain with the id. The general chat's two threads must survive it.
    ASSERT_TRUE(ops->deleteAllThreads().ok());
    show(QStringLiteral("default"), mine);
    EXPECT_TRUE(visibleTitles().isEmpty());
    show(QStringLiteral("default"));
    QStringList left = visibleTitles();
    left.sort();
    EXPECT_EQ(left, (QStringList { QStringLiteral("Automatic plan"), QStringLiteral("General plan") }));
}

// The search asks the store, so it finds a thread beyond the loaded page, and a reload keeps it.
TEST_F(ThreadListControllerTest, SearchReachesOlderThreadsAndSurvivesAReload)
{
    for (int i = 0; i < 60; ++i) {
        addThread(QStringLiteral("default"), QStringLiteral("Chat %1").arg(i), i);
    }
    // This is the 61st thread and the page holds 50. A search through the loaded rows alone would
    // miss it. The title's upper case also shows that the search ignores case.
    addThread(QStringLiteral("default"), QStringLiteral("Quarterly PLAN"), 500);
    show(QStringLiteral("default"));
    ASSERT_EQ(controller->chatData().size(), 50);

    controller->setSearchText(QStringLiteral("plan"));
    EXPECT_EQ(visibleTitles(), QStringList { QStringLiteral("Quarterly PLAN") });
    controller->loadData();
    EXPECT_EQ(controller->searchText(), QStringLiteral("plan"));
    EXPECT_EQ(visibleTitles(), QStringList { QStringLiteral("Quarterly PLAN") });

    controller->setSearchText(QStringLiteral("nothing like this"));
    EXPECT_TRUE(controller->visibleChatData().isEmpty());
    // An empty search result is not an empty chat list, so the suggestions stay away.
    EXPECT_FALSE(controller->showsSuggestions());
    controller->setSearchText(QString());
    EXPECT_EQ(controller->visibleChatData().size(), 50);
}

// Ticks hidden by a search are kept but not deleted: the bar and the alert count what is visible.
TEST_F(ThreadListControllerTest, BulkDeleteRemovesOnlyVisibleTickedThreads)
{
    const BrainMessages plan = addThread(QStringLiteral("default"), QStringLiteral("Plan A"), 1);
    const BrainMessages other = addThread(QStringLiteral("default"), QStringLiteral("Other"), 2);
    const BrainMessages third = addThread(QStringLiteral("default"), QStringLiteral("Plan B"), 3);
    show(QStringLiteral("default"));
    controller->enterSelectMode();
    controller->toggleSelection(plan.id);
    controller->toggleSelection(other.id);
    EXPECT_EQ(controller->selectedCount(), 2);

    // Of the two ticked threads, "Other" does not match. The count falls from 2 to 1, although its
    // tick is still held.
    controller->setSearchText(QStringLiteral("plan"));
    EXPECT_EQ(controller->selectedCount(), 1);
    EXPECT_EQ(controller->idsToDelete(), QList<QUuid> { *plan.id });
    controller->performBulkDelete();

    EXPECT_FALSE(stored(plan.id));
    EXPECT_TRUE(stored(other.id));
    // "Plan B" was visible but not ticked, so being visible alone does not get a thread deleted.
    EXPECT_TRUE(stored(third.id));
    EXPECT_FALSE(controller->isSelectMode());
    // The delete ends select mode and drops the remaining ticks too, including the hidden one on
    // "Other".
    EXPECT_TRUE(controller->selectedChatIDs().isEmpty());
    EXPECT_EQ(visibleTitles(), QStringList { QStringLiteral("Plan B") });
}

TEST_F(ThreadListControllerTest, SelectAllTogglesTheVisibleRowsAndSkipsRowsWithoutId)
{
    addThread(QStringLiteral("default"), QStringLiteral("a"), 1);
    addThread(QStringLiteral("default"), QStringLiteral("b"), 2);
    // Inserted straight into the store to get a row without an id. Ticks are kept by id, so this
    // row can be shown but not ticked.
    BrainMessages noId;
    noId.title = QStringLiteral("no id");
    noId.selectedBrain = QStringLiteral("default");
    noId.dateUpdated = start;
    threads->insertThread(noId);
    ASSERT_TRUE(store->viewContext().save().ok());
    show(QStringLiteral("default"));
    ASSERT_EQ(controller->visibleChatData().size(), 3);
    controller->enterSelectMode();

    controller->toggleSelectAll();
    EXPECT_EQ(controller->selectedChatIDs().size(), 2);
    // Counts as fully selected with 2 ticks on 3 rows. If the row without an id were expected to
    // be ticked, the second toggle would select again instead of clearing.
    EXPECT_TRUE(controller->allVisibleSelected());
    controller->toggleSelection(std::nullopt);
    EXPECT_EQ(controller->selectedChatIDs().size(), 2);
    controller->toggleSelectAll();
    EXPECT_TRUE(controller->selectedChatIDs().isEmpty());
}

TEST_F(ThreadListControllerTest, DeletingTheLastThreadsEndsSelectMode)
{
    const BrainMessages only = addThread(QStringLiteral("default"), QStringLiteral("only"));
    show(QStringLiteral("default"));
    controller->enterSelectMode();
    controller->toggleSelection(only.id);
    // Deleted through ops and not through the controller, which learns of it at the next load.
    // With no rows left, it has to leave select mode by itself.
    ops->deleteThread(*only.id);
    controller->loadData();
    EXPECT_FALSE(controller->isSelectMode());
    EXPECT_TRUE(controller->showsSuggestions());
}

TEST_F(ThreadListControllerTest, ReloadTriggersCloseTogetherGiveOneLoad)
{
    addThread(QStringLiteral("default"), QStringLiteral("a"));
    show(QStringLiteral("default"));
    int loads = 0;
    // Connected after show(), so the first load is not counted.
    QObject::connect(controller.get(), &ThreadListController::changed, controller.get(), [&] { ++loads; });
    list->toggleReloader();
    QTest::qWait(20);
    list->toggleReloader();
    // Still zero after the second trigger: a trigger does not load at once but waits a moment for
    // others.
    EXPECT_EQ(loads, 0);
    ASSERT_TRUE(processEventsUntil([&] { return loads > 0; }));
    // Leaves time for a second load to turn up, so that the count of one means the two triggers
    // were merged.
    QTest::qWait(80);
    EXPECT_EQ(loads, 1);
}

TEST_F(ThreadListControllerTest, AStoredTurnShowsInTheListAfterTheReload)
{
    const QUuid id = QUuid::createUuid();
    show(QStringLiteral("default"));
    EXPECT_TRUE(controller->showsSuggestions());
    // There is no loadData() after this call: storing the turn must itself set off the reload that
    // brings the row in.
    ops->updateThread(turn(QStringLiteral("hello")), id, {}, false);
    ASSERT_TRUE(processEventsUntil([&] { return controller->visibleChatData().size() == 1; }));
    EXPECT_EQ(controller->visibleChatData().first().origID, id);
    EXPECT_EQ(controller->summaries().getMessageCount(controller->visibleChatData().first()), 1);
}

TEST(SuggestedQuestionsTest, QuestionsComeFromTheDemoBrainTheCacheOrTheRole)
{
    const QList<SuggestedQuestion> cached { { QStringLiteral("Generated 1"), QStringLiteral("s") },
        { QStringLiteral("Generated 2"), QStringLiteral("s") } };
    QuestionSources sources;
    // The cache also answers for "default". The general chat case must still get the role's
    // questions, which shows that the brain's id decides and not its name.
    sources.cachedQuestions = [&](const QString& brain) -> std::optional<QList<SuggestedQuestion>> {
        return brain == QStringLiteral("Research") || brain == QStringLiteral("default") ? std::optional(cached)
                                                                                         : std::nullopt;
    };
    const QUuid brain = QUuid::createUuid();
    struct Case
    {
        const char* name;
        bool hasSelectedBrain;
        QString sessionBrain;
        std::optional<QUuid> sessionBrainId;
        QList<SuggestedQuestion> expected;
    };
    const QList<Case> cases {
        { "general chat", true, QStringLiteral("default"), std::nullopt, roleBasedQuestions({}, false) },
        { "brain called default", true, QStringLiteral("default"), brain, cached },
        { "no selected brain", false, QStringLiteral("Research"), brain, roleBasedQuestions({}, false) },
        { "demo brain in other case", true, QStringLiteral("corvane support (demo)"), brain, demoSupportQuestions() },
        { "demo brain without blanks", true, QStringLiteral("CorvaneSupport(Demo)"), brain, demoSupportQuestions() },
        { "cached questions in order", true, QStringLiteral("Research"), brain, cached },
        { "nothing cached", true, QStringLiteral("Other"), brain, roleBasedQuestions({}, true) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<SuggestedQuestion> shown
            = getQuestionsToDisplay(isFromBrain(c.hasSelectedBrain, c.sessionBrainId), c.sessionBrain, sources);
        // The loop below indexes both lists, so a difference in size has to end the test here.
        ASSERT_EQ(shown.size(), c.expected.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // The expected lists still hold raw placeholders, while the shown ones are already
            // filled, so the expected title is filled before comparing.
            EXPECT_EQ(shown[i].title, withPlaceholdersFilled(c.expected[i].title));
            EXPECT_FALSE(shown[i].title.contains(u'{')) << shown[i].title.toStdString();
        }
    }
}

TEST(SuggestedQuestionsTest, PlaceholdersAreFilledForTheScreen)
{
    // Single and double braces are filled alike, and a suffix such as _1 or _A turns into "the
    // first". Empty braces and a bare number are no placeholders and stay as they are.
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        { "Summarize recent documents on {topic} and export as PDF",
            "Summarize recent documents on this topic and export as PDF" },
        { "Summarize board meeting insights on {{topic}} as a table",
            "Summarize board meeting insights on this topic as a table" },
        { "Compare angles for {story} using web search", "Compare angles for this story using web search" },
        { "Find all references to {keyword} across my brains", "Find all references to this keyword across my brains" },
        { "Compare sprint velocity between {team_1} and {team_2}",
            "Compare sprint velocity between the first team and the second team" },
        { "Compare {study_A} and {study_B}", "Compare the first study and the second study" },
        { "No placeholder {} or {1} here", "No placeholder {} or {1} here" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withPlaceholdersFilled(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
    }
    // Every role's questions come out without a raw placeholder.
    for (const bool fromBrain : { true, false }) {
        for (const QString& role : { QString(), QStringLiteral("Writer"), QStringLiteral("Executive"),
                 QStringLiteral("Product Manager"), QStringLiteral("Researcher") }) {
            QuestionSources sources;
            sources.userRole = role;
            // No cachedQuestions function is set here, so this also covers sources that have none.
            for (const SuggestedQuestion& question : getQuestionsToDisplay(fromBrain, QStringLiteral("x"), sources)) {
                EXPECT_FALSE(question.title.contains(u'{') || question.title.contains(u'}'))
                    << question.title.toStdString();
            }
        }
    }
}
