/*
 * Exercises the compact thread list at three levels: the static description helper on plain
 * strings, the list view over a store in a temporary folder, and the header alone. In the list
 * test, threads pass from the store through the list model and the controller to the rows, so the
 * test saves, fetches and loads in that order before it waits for them. A click goes the other way
 * and ends in the session's current thread.
 */
#include "ui/chat/CompactThreadList.h"
#include "chat/ThreadListController.h"
#include "store/StoreSchemas.h"
#include "ui/kit/ActionButtons.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui {
namespace {

using namespace corvane::chat;
using namespace corvane::ui::viewtest;

TEST(CompactThreadListTest, DescriptionIsTheFirstHundredCharactersTrimmed)
{
    struct Case
    {
        const char* name;
        QString systemMsg;
        std::optional<QString> expected;
    };
    // Ninety-nine letters and a blank fill the hundred exactly. Cutting first leaves the blank at
    // the end for the trim to take, giving 99 letters; trimming first would find no outer blank
    // and the cut would keep it.
    const QString hundred = QString(99, u'a') + u' ';
    const QList<Case> cases {
        { "none", QString(), std::nullopt },
        { "blanks only: empty but present", QStringLiteral("   "), QString() },
        { "cut before trimming", hundred + QStringLiteral("tail"), QString(99, u'a') },
        // The hundredth letter keeps its accent: a letter with its marks is one character.
        { "accented letters count once", QString(100, u'e') + QStringLiteral("\u0301x"),
            QString(100, u'e') + QStringLiteral("\u0301") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null and an empty QString compare equal, so the blanks case checks that a value is
        // present and empty, while the first case demands no value at all.
        EXPECT_EQ(ChatListItemView::getDescription(c.systemMsg), c.expected);
    }
    // An emoji is one character however many code units it takes.
    const QString emoji = QStringLiteral("\U0001F600").repeated(101);
    // Each of these emoji takes two UTF-16 units, so 101 of them are 202 units and the hundred
    // that remain are 200.
    EXPECT_EQ(ChatListItemView::getDescription(emoji)->size(), 200);
}

TEST(CompactThreadListTest, RowsHaveHairlinesBetweenThemAndOpenTheirThread)
{
    QTemporaryDir dir;
    ObjectStore store(chatStoreDefinition(), chatStoreProfile(), dir.path());
    ChatThreadStore threads(store);
    ChatListModel list(threads);
    ChatSessionState session;
    ChatThreadOps ops(threads, list, session, {});
    ThreadListController controller(ops);
    ChatListContentView content(controller);
    content.resize(400, 300);
    content.show();
    settle();
    EXPECT_TRUE(content.rows().isEmpty());
    EXPECT_EQ(content.hairlineCount(), 0);

    QList<QUuid> ids;
    for (const char* title : { "first", "second" }) {
        BrainMessages thread;
        thread.id = QUuid::createUuid();
        thread.title = QString::fromUtf8(title);
        thread.selectedBrain = QStringLiteral("default");
        thread.systemMsg = QStringLiteral("  Be brief.  ");
        // ids is empty for the first thread and holds one entry for the second, which makes the
        // second one second older. Row 1 is therefore expected to be ids.at(1) when it is clicked
        // below.
        thread.dateUpdated = QDateTime::currentDateTimeUtc().addSecs(-ids.size());
        threads.insertThread(thread);
        ids.append(*thread.id);
    }
    ASSERT_TRUE(store.viewContext().save().ok());
    list.fetchBrainMessages(QStringLiteral("default"));
    controller.loadData();
    ASSERT_TRUE(processEventsUntil([&] { return content.rows().size() == 2; }));
    EXPECT_EQ(content.hairlineCount(), 1);
    EXPECT_EQ(content.rows().at(0)->findChild<QLabel*>(QStringLiteral("preview"))->text(), QStringLiteral("Be brief."));
    EXPECT_FALSE(content.rows().at(1)->isSelected());

    QTest::mouseClick(content.rows().at(1), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return session.currentUUID == ids.at(1); }));
    EXPECT_TRUE(content.rows().at(1)->isSelected());
    EXPECT_FALSE(content.rows().at(0)->isSelected());
}

TEST(CompactThreadListTest, HeaderShowsTheDefaultChatAndItsButtonsDoNothing)
{
    ChatListHeaderView header;
    header.setSelectedBrain(std::nullopt);
    EXPECT_TRUE(header.brainView()->isDefaultChat());
    header.setSelectedBrain(SelectedBrainInfo { QStringLiteral("Research"), QString() });
    EXPECT_EQ(header.brainView()->shownName(), QStringLiteral("Research"));
    // The name is read again after both clicks, so a button that changed the selection would show
    // up here.
    header.shareButton()->click();
    header.moreButton()->click();
    EXPECT_EQ(header.brainView()->shownName(), QStringLiteral("Research"));
}

} // namespace
} // namespace corvane::ui
