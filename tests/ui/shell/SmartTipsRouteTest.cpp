// The chat header's smart-tips card in the program as main() composes it: the lesson on writing
// styles is offered only to a user who has no snippets yet.
#include "program/Program.h"

#include "MainWindowLaunch.h"
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "support/SmartTips.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/support/SmartTipViews.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace smart_tips_route_test {

using async_test::processEventsUntil;

// Builds the JSON array by hand, one object per lesson id, in the order the test expects the
// lessons back. Each title is "T " followed by the id, so "Offline-Mode" gets "T Offline-Mode",
// which lets the test derive a card's title from its lesson id.
QByteArray catalogue()
{
    QByteArray body = "[";
    for (const char* id : { "Set-up-your-writing-style", "Offline-Mode" }) {
        // The body holds just "[" before the first entry, so its size is 1 and no comma is
        // written; later entries find it longer and are preceded by one.
        body += (body.size() > 1 ? "," : "") + QByteArray(R"({"id":")") + id + R"(","title":"T )" + id
            + R"(","urlforvideo":"https://www.youtube.com/watch?v=abc_DEF-1","urlformdfile":"https://cdn.example.org/)"
            + id + R"(.md"})";
    }
    return body + "]";
}

TEST(SmartTipsRoute, TheWritingStyleLessonIsOfferedOnlyWithoutSnippets)
{
    struct Case
    {
        const char* name;
        bool hasSnippet;
        // The ids expected on the card, in catalogue order; the first one also gives the expected
        // title.
        QStringList lessons;
    };
    const Case cases[] {
        { "no snippets", false, { u"Set-up-your-writing-style"_s, u"Offline-Mode"_s } },
        { "a snippet", true, { u"Offline-Mode"_s } },
    };
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Home, server and doubles are created anew for each case, so a snippet seeded for one is
        // not seen by another. They are declared before the program and so are destroyed after it.
        QTemporaryDir home;
        if (test.hasSnippet) {
            // The seeding store lives only in this block: the snippet is saved and the store
            // closed before the program starts over the same home.
            ObjectStore seed(mainStoreDefinition(), mainStoreProfile(), home.filePath(u"stores"_s));
            ASSERT_TRUE(seed.isLoaded());
            SnippetItem snippet;
            snippet.title = u"Sign-off"_s;
            snippet.instruction = u"Add my sign-off"_s;
            seed.viewContext().insert(snippet);
            ASSERT_TRUE(seed.viewContext().save());
        }
        test::ScriptedServer server;
        server.on("GET", u"/static/SmartTip.json"_s, test::ScriptedResponse::json(catalogue()));
        TestPlatformServices doubles = makeTestPlatformServices();
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        // Set before the environment is moved into the program. The trailing slash matters: the
        // catalogue is served at /static/SmartTip.json.
        environment.defaults->setValue(
            support::smartTipKeys::catalogueBaseUrl, QString(server.baseUrl().toString() + u"/static/"_s));
        Program shell(*application, std::move(environment));
        LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
        ASSERT_NE(main, nullptr);

        // The general chat's list, then a new chat: the conversation's header carries the card.
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openNewGeneralChat(main));
        SmartTipView* card = nullptr;
        // A visible card may still be empty while the catalogue is being fetched, so the wait
        // needs both, and looks the card up again on each pass.
        ASSERT_TRUE(processEventsUntil([&] {
            card = main_window_steps::visibleIn<SmartTipView>(main->window());
            return card && !card->model().smartTips.get().isEmpty();
        })) << "the chat header shows no lessons; catalogue requests: "
            << server.requestsTo("GET", u"/static/SmartTip.json"_s).size()
            << ", cards: " << main->window()->findChildren<SmartTipView*>().size();
        QStringList shown;
        for (const support::SmartTip& tip : card->model().smartTips.get()) {
            shown.append(tip.id);
        }
        // List equality covers order and count too, so an extra lesson fails as a missing one
        // does.
        EXPECT_EQ(shown, test.lessons);
        EXPECT_EQ(card->titleText(), u"T "_s + test.lessons.first());
    }
}

} // namespace smart_tips_route_test
} // namespace corvane::ui
