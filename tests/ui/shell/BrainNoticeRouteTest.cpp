#include "ui/shell/ApplicationShell.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "platform/LocalNotifications.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace corvane::ui::brain_notice_route_test {

using async_test::processEventsUntil;

// Two brains may carry one name (a brain shared with the user keeps the name its owner gave it).
// The notice that a brain is ready is the notice of one brain: its click opens that brain's chat,
// whatever other brain has the same name.
TEST(BrainNoticeRoute, TheReadyNoticesClickOpensTheChatOfTheBrainThatWasIndexedNotItsNamesake)
{
    QTemporaryDir home;
    QTemporaryDir files;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    environment.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
    ApplicationShell shell(*application, std::move(environment));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell.delegate(), &AppDelegate::launchJobsFinished);
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);

    // Two brains, then the second given the first one's name, as a shared brain arrives.
    QList<BrainItemNew> made;
    for (const QString& name : { QStringLiteral("Harbour"), QStringLiteral("Harbour shared") }) {
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        draft.provider = QStringLiteral("Corvane");
        draft.model = modelPreference::bm25ModelId;
        ASSERT_TRUE(brains->saveBrain(draft).ok());
        made.append(*brains->selectedBrain.get());
    }
    StoreContext& context = shell.delegate().stores().main().viewContext();
    BrainItemNew namesake = made.at(1);
    namesake.name = QStringLiteral("Harbour");
    context.update(namesake);
    ASSERT_TRUE(context.save());
    ASSERT_TRUE(made.at(0).brainId && namesake.brainId);

    // Each in turn is indexed, its run's end posts its notice, and the notice is clicked while
    // the program's selection is on the other brain.
    const QList<BrainItemNew> both { made.at(0), namesake };
    for (qsizetype index = 0; index < both.size(); ++index) {
        const BrainItemNew& target = both.at(index);
        const BrainItemNew& other = both.at(1 - index);
        SCOPED_TRACE(index);
        const QString note = files.filePath(QStringLiteral("ferries-%1.txt").arg(index));
        {
            QFile file(note);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("The last ferry leaves the north pier at ten in the evening.");
        }
        const qsizetype noticesBefore = doubles.notifications->shown().size();
        brains->selectBrain(target.objectId);
        const IndexingStartOutcome outcome = QCoro::waitFor(brains->startIndexing({ note }));
        ASSERT_EQ(outcome.kind, IndexingStartOutcome::Kind::Started) << outcome.reason.toStdString();
        ASSERT_TRUE(outcome.ran && outcome.ran->indexed == 1);
        ASSERT_TRUE(processEventsUntil([&] { return doubles.notifications->shown().size() > noticesBefore; }));
        const LocalNotification notice = doubles.notifications->shown().last();
        EXPECT_TRUE(notice.body.startsWith(QStringLiteral("Harbour "))) << notice.body.toStdString();

        brains->selectBrain(other.objectId);
        doubles.notifications->click(notice.requestId);
        QWidget* window = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            window = shell.windows().window(WindowSlots::mainWindow);
            return window && window->isVisible();
        }));
        const chat::ChatSessionState& session = shell.delegate().chatThreads().session();
        EXPECT_EQ(session.selectedBrain, QStringLiteral("Harbour"));
        EXPECT_EQ(session.selectedBrainId, target.brainId) << "the chat opened on the other brain of that name";
        EXPECT_TRUE(processEventsUntil([&] {
            const std::optional<BrainItemNew>& shown = brains->selectedBrain.get();
            return shown && shown->objectId == target.objectId;
        })) << "the window shows the other brain of that name";
    }
}

} // namespace corvane::ui::brain_notice_route_test
