// The support window and its compact panel over the real conversation and client, against a
// scripted support service, and the support theme the panel draws replies in.
#include "ai/provider/ProviderRedactor.h"
#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "support/SupportChatManager.h"
#include "testing/AppearanceReading.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/support/CreateTicketView.h"
#include "ui/support/SupportChatWindow.h"
#include "ui/support/SupportMarkdown.h"
#include "ui/support/SupportRows.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace support_window_test {

using async_test::processEventsUntil;
using test::ScriptedResponse;

// Hands text through unchanged in both directions, so the expectations below can compare typed
// questions, request bodies and shown replies as literal strings.
class PassThroughRedactor : public ProviderRedactor
{
public:
    RedactionPolicy effectivePolicy(const std::optional<QString>&) const override { return {}; }
    RedactionOutcome redact(const QString& text, const QString&, const QString& contextId) override
    {
        // Echoes the caller's context id beside the untouched text. The braces fill the outcome by
        // position, so the order of its fields matters here.
        return { text, 0, {}, contextId, {} };
    }
    QString deAnonymize(const QString& response, const QString&) const override { return response; }
};

// Pastes both arguments into the JSON as they stand, so a caller must pass text already escaped
// for a JSON string. A line break is written \\n in C++, which leaves \n in the JSON for the
// parser to turn into a real break. With the default delay of 0 the reply is not held back.
ScriptedResponse answer(const QByteArray& output, const QByteArray& thread = "T", int delayMs = 0)
{
    ScriptedResponse response
        = ScriptedResponse::json(R"({"threadId":")" + thread + R"(","output":")" + output + R"("})");
    response.delay = std::chrono::milliseconds(delayMs);
    return response;
}

// Members are built from top to bottom and destroyed in reverse. The manager takes the defaults in
// its initializer, so it has to stay below them, and it is gone before the server it talks to.
// Tests declare the fixture before their windows, so a window goes before the manager and alerts
// it was given.
struct SupportWindowFixture
{
    test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    ScriptedAlertService alerts;
    support::SupportChatManager manager;

    // The settings are written in the body, after the manager and its client exist, because the
    // address comes from the running server. The tests therefore depend on the client looking them
    // up when it sends, not when it is constructed.
    SupportWindowFixture()
        : manager(defaults,
            std::make_shared<support::SupportChatAPI>(
                std::make_shared<HttpClient>(), defaults, std::make_shared<PassThroughRedactor>()))
    {
        defaults->setValue(support::supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/"_s));
        defaults->setValue(support::supportSettings::accessValue, u"ACCESSVA"_s);
        defaults->setValue(support::supportSettings::tokenPrefix, u"CORVAN:"_s);
        defaults->setValue(support::supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
    }

    // The alerts pointer leads into this fixture, so the result must not outlive it. The facts are
    // fixed strings, which keeps the context independent of the machine, and openUrl reports
    // success without opening anything.
    SupportScreenServices services()
    {
        SupportScreenServices made;
        made.defaults = defaults;
        made.alerts = &alerts;
        made.facts = [] {
            return support::SupportSystemFacts { u"1.0"_s, u"Corvane"_s, u"Corvane AI"_s, u"ANON"_s, u"Linux"_s,
                u"CPU"_s };
        };
        made.openUrl = [](const QUrl&) {
            return true;
        };
        return made;
    }

    // Leaving out the brain stores an empty optional as its name, the case in which the context
    // bar shows its default text.
    support::SupportChatContext context(std::optional<QString> brain = std::nullopt)
    {
        support::SupportChatContext made
            = support::SupportChatContext::forPane(u"Support"_s, QDateTime::currentDateTimeUtc(), services().facts());
        made.brainName = std::move(brain);
        return made;
    }

    // A new window over the same manager and defaults on each call. Two windows from one fixture
    // thus share the conversation and the remembered frame, which the frame test uses to stand in
    // for a second opening.
    std::unique_ptr<SupportChatWindow> window(std::optional<QString> brain = std::nullopt)
    {
        return std::make_unique<SupportChatWindow>(manager, context(std::move(brain)), services());
    }

    // Keeps the order in which the server lists its requests. A body that is not a JSON object
    // becomes an empty object and is not skipped, so the size of the result is still the number of
    // chat requests.
    std::vector<QJsonObject> sentBodies() const
    {
        std::vector<QJsonObject> bodies;
        for (const test::RecordedRequest& request : server.requestsTo("POST", u"/chat"_s)) {
            bodies.push_back(QJsonDocument::fromJson(request.body).object());
        }
        return bodies;
    }
};

// The origin is the far edge of the free area less the window size and 20. For the first case x is
// 0 + 1440 - 400 - 20 = 1020 and y is 25 + 805 - 600 - 20 = 210. In the second the screen's own
// offset counts: 1920 + 1280 - 400 - 20 = 2780.
TEST(SupportChatWindow, OpensTwentyInFromTheBottomRightOfTheFreeArea)
{
    struct Case
    {
        QRect available;
        QSize size;
        QPoint origin;
    };
    // A 1440 × 900 screen with a 70-high panel at the bottom and 25 at the top (in the design's
    // bottom-up coordinates the origin is 1020, 90); a second screen to the right of a first.
    const Case cases[] = {
        { QRect(0, 25, 1440, 805), QSize(400, 600), QPoint(1020, 210) },
        { QRect(1920, 0, 1280, 1024), QSize(400, 600), QPoint(2780, 404) },
        { QRect(0, 0, 1280, 800), QSize(500, 700), QPoint(760, 80) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SupportChatWindow::bottomRightOrigin(c.available, c.size), c.origin) << c.available.x();
    }
}

TEST(SupportChatWindow, KeepsItsSizeLimitsTogglesWithoutClosingAndRemembersItsFrame)
{
    SupportWindowFixture fixture;
    auto window = fixture.window();
    EXPECT_EQ(window->size(), QSize(400, 600));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->header()->text(), u"Support Chat");
    EXPECT_FALSE(window->isVisible()) << "made hidden";
    // Width and height are each held to a range: 100 × 100 is raised to 350 × 400, and 2000 × 2000
    // further down is cut to 800 × 1000.
    window->resize(100, 100);
    EXPECT_EQ(window->size(), QSize(350, 400));
    window->resize(2000, 2000);
    EXPECT_EQ(window->size(), QSize(800, 1000));

    // A QPointer turns null when its object is destroyed, so it can tell a window that was hidden
    // from one that was closed and deleted.
    QPointer<SupportChatWindow> alive(window.get());
    window->toggleWindow();
    EXPECT_TRUE(window->isVisible());
    // This size lies inside the limits, so nothing clamps it and the second window can be compared
    // with the same numbers.
    window->resize(520, 640);
    window->move(40, 50);
    window->toggleWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(alive) << "hidden, not closed";
    window->toggleWindow();
    EXPECT_TRUE(window->isVisible());
    window->hideWindow();
    EXPECT_TRUE(fixture.defaults->contains(SupportChatWindow::frameKey));

    // Never shown: the remembered size must already be in place when the constructor returns. The
    // first window still exists, so the frame has to come from the defaults written by hiding, not
    // from its destruction.
    auto again = fixture.window();
    EXPECT_EQ(again->size(), QSize(520, 640)) << "the frame the user left";
}

// The pane title \"Support\" gets a colon in the bar. Without a brain name the label falls back to
// a fixed text and is not left blank.
TEST(SupportChatContent, TheContextBarNamesThePaneAndTheBrainOrTheDefault)
{
    SupportWindowFixture fixture;
    auto none = fixture.window();
    EXPECT_EQ(none->content()->paneLabel()->text(), u"Support:");
    EXPECT_EQ(none->content()->brainLabel()->text(), u"Zazed Edod");
    auto named = fixture.window(u"Tax papers"_s);
    EXPECT_EQ(named->content()->brainLabel()->text(), u"Tax papers");
    EXPECT_EQ(named->content()->ticketButton()->toolTip(), u"Create support ticket");
}

// Follows one question from typing to its reply. The checks between the first accepted Return and
// the wait for two bubbles describe the pending state, so they must run before the reply arrives.
TEST(SupportChatContent, SendsTheTrimmedTextOnceShowsItAsTypedAndTheReplyAsMarkdown)
{
    SupportWindowFixture fixture;
    // The 150 ms delay holds the pending state open long enough for the typing row and the
    // disabled button to be checked.
    fixture.server.on("POST", u"/chat"_s, answer("Use **Sync** <script>x()</script>", "T-1", 150));
    // A spare reply, which should stay unused. If the second Return did send something, the count
    // of sent bodies would show it.
    fixture.server.on("POST", u"/chat"_s, answer("fresh", "T-2"));
    auto window = fixture.window();
    // Needed before the visibility checks: isVisible is false for a child of a window that is not
    // shown, whatever the child's own state.
    window->showWindow();
    SupportChatContentView* panel = window->content();
    EXPECT_TRUE(panel->emptyState()->isVisible());

    // Blanks only: nothing goes and the text stays.
    QTest::keyClicks(panel->input(), u"   "_s);
    EXPECT_FALSE(panel->sendButton()->isEnabled());
    QTest::keyClick(panel->input(), Qt::Key_Return);
    EXPECT_EQ(panel->input()->toPlainText(), u"   ");
    EXPECT_TRUE(fixture.manager.messages.get().isEmpty());

    panel->input()->clear();
    // Blanks outside the text are trimmed and the asterisks stay, so the bubble is expected to
    // read \"**bold** question\".
    QTest::keyClicks(panel->input(), u"  **bold** question  "_s);
    QTest::keyClick(panel->input(), Qt::Key_Return);
    EXPECT_TRUE(panel->input()->toPlainText().isEmpty());
    EXPECT_FALSE(panel->emptyState()->isVisible());
    EXPECT_TRUE(panel->typingRow()->isVisible());
    EXPECT_FALSE(panel->sendButton()->isEnabled());
    // Return again while the reply is pending sends nothing and keeps the text.
    QTest::keyClicks(panel->input(), u"more"_s);
    QTest::keyClick(panel->input(), Qt::Key_Return);
    EXPECT_EQ(panel->input()->toPlainText(), u"more");
    // The user's bubble comes first and the reply's second, so a count of two means that the reply
    // has arrived.
    ASSERT_TRUE(processEventsUntil([&] { return panel->bubbles().size() == 2; }));
    EXPECT_EQ(fixture.sentBodies().size(), 1u);
    EXPECT_FALSE(panel->typingRow()->isVisible());

    MessageBubbleView* mine = panel->bubbles()[0];
    ASSERT_TRUE(mine->isUser());
    EXPECT_EQ(mine->userText()->text(), u"**bold** question");
    // Plain text has to be set explicitly. A QLabel left on its automatic format would render
    // typed text that looks like HTML.
    EXPECT_EQ(mine->userText()->textFormat(), Qt::PlainText);
    EXPECT_LE(mine->bubble()->width(), 280);
    MessageBubbleView* reply = panel->bubbles()[1];
    ASSERT_NE(reply->reply(), nullptr);
    const QString shown = reply->reply()->toPlainText();
    // The Markdown asterisks are gone while the script tag survives as visible characters, so HTML
    // in a reply is shown as text and not interpreted.
    EXPECT_TRUE(shown.startsWith(u"Use Sync <script>x()</script>"_s)) << shown.toStdString();
    // The cursor returned by find has the match selected, and charFormat gives the format of the
    // character before its position, here the last letter of the word.
    QTextCursor at(reply->reply()->document()->find(u"Sync"_s));
    EXPECT_GE(at.charFormat().fontWeight(), QFont::DemiBold);
    EXPECT_FALSE(reply->time()->text().isEmpty());
    // Replies lie at the left edge, the user's text at the right.
    EXPECT_GT(mine->bubble()->mapTo(panel, QPoint()).x(), reply->bubble()->mapTo(panel, QPoint()).x());
}

// Three replies are queued for three questions. The second is still on its way when the
// conversation is restarted, and its text must not turn up among the bubbles of the new one.
TEST(SupportChatContent, StartingOverShowsTheEmptyStateDropsTheLateReplyAndStartsANewThread)
{
    SupportWindowFixture fixture;
    fixture.server.on("POST", u"/chat"_s, answer("first", "T-1"));
    // Held for 300 ms, so that starting over happens while this request is unanswered.
    fixture.server.on("POST", u"/chat"_s, answer("late", "T-1", 300));
    fixture.server.on("POST", u"/chat"_s, answer("new", "T-9"));
    auto window = fixture.window();
    window->showWindow();
    SupportChatContentView* panel = window->content();
    QTest::keyClicks(panel->input(), u"one"_s);
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return panel->bubbles().size() == 2; }));
    QTest::keyClicks(panel->input(), u"two"_s);
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->typingRow()->isVisible());
    QTest::mouseClick(panel->startOverButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->emptyState()->isVisible());
    EXPECT_FALSE(panel->typingRow()->isVisible());
    // The second request must have reached the server before the third goes out. Otherwise the
    // third could take the \"late\" reply from the queue and the test would check the wrong
    // pairing.
    ASSERT_TRUE(processEventsUntil([&] { return fixture.sentBodies().size() == 2; }));

    // Attached after the first reply, so the first signal it counts should be the answer to
    // \"three\".
    QSignalSpy appended(&fixture.manager, &support::SupportChatManager::replyAppended);
    QTest::keyClicks(panel->input(), u"three"_s);
    QTest::keyClick(panel->input(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return appended.count() == 1; }));
    // Longer than the 300 ms delay. Without this wait the count below would pass merely because
    // the late reply had not arrived yet.
    QTest::qWait(350);
    ASSERT_EQ(panel->bubbles().size(), 2) << "the late reply of the ended conversation is not shown";
    EXPECT_EQ(panel->bubbles()[1]->reply()->toPlainText(), u"new");
    const std::vector<QJsonObject> bodies = fixture.sentBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // The thread id given by the first reply travels with the second question. Starting over drops
    // it, so the third body has none, and it carries another session id than the first.
    EXPECT_EQ(bodies[1].value(u"threadId"_s).toString(), u"T-1");
    EXPECT_FALSE(bodies[2].contains(u"threadId"_s)) << "a new conversation has no thread";
    EXPECT_NE(bodies[2].value(u"sessionId"_s), bodies[0].value(u"sessionId"_s));
    EXPECT_EQ(fixture.manager.currentThreadId.get(), std::optional<QString>(u"T-9"_s));
}

// Covers the ticket sheet from both buttons. The one in the empty state has to be pressed first,
// because sending a question hides that state.
TEST(SupportChatContent, AFailedRequestShowsTheApologyAndBothTicketButtonsOpenTheSheet)
{
    SupportWindowFixture fixture;
    fixture.server.on("POST", u"/chat"_s, ScriptedResponse::json("{}", 500));
    auto window = fixture.window();
    window->showWindow();
    SupportChatContentView* panel = window->content();

    QTest::mouseClick(panel->emptyTicketButton(), Qt::LeftButton);
    // The sheet pointer is tested before use, as it is null while no sheet is open. Opening is
    // left to the event loop, so the check is polled.
    ASSERT_TRUE(processEventsUntil([&] { return panel->ticketSheet() && panel->ticketSheet()->isVisible(); }));
    panel->ticketSheet()->reject();
    // The first sheet has to be gone before the second button is pressed, or the later wait could
    // be satisfied by the old sheet.
    ASSERT_TRUE(processEventsUntil([&] { return !panel->ticketSheet(); }));

    QTest::keyClicks(panel->input(), u"help"_s);
    QTest::keyClick(panel->input(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return panel->bubbles().size() == 2; }));
    EXPECT_EQ(panel->bubbles()[0]->userText()->text(), u"help");
    // A status of 500 ends up as an ordinary reply bubble with the fixed apology, so the
    // conversation still has two entries.
    EXPECT_EQ(panel->bubbles()[1]->reply()->toPlainText(), support::supportApology);
    EXPECT_TRUE(panel->input()->toPlainText().isEmpty()) << "the question is not put back";

    QTest::mouseClick(panel->ticketButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return panel->ticketSheet() && panel->ticketSheet()->isVisible(); }));
    // The sheet opened from a running conversation comes with its text filled in, the user's line
    // marked \"User:\".
    EXPECT_TRUE(panel->ticketSheet()->descriptionField()->toPlainText().contains(u"User: help"_s));
    panel->ticketSheet()->reject();
}

// Heights are compared with one another and not with pixel numbers, so the test holds for any
// font. They are read right after setPlainText, so the field must resize at once, without a turn
// of the event loop.
TEST(SupportChatContent, TheFieldGrowsToFourLinesThenScrolls)
{
    SupportWindowFixture fixture;
    auto window = fixture.window();
    window->showWindow();
    SupportInputEdit* input = window->content()->input();
    const int oneLine = input->height();
    input->setPlainText(u"a\nb"_s);
    const int twoLines = input->height();
    EXPECT_GT(twoLines, oneLine);
    input->setPlainText(u"a\nb\nc\nd"_s);
    const int fourLines = input->height();
    // Seven lines must give the height of four; the rest is reached by scrolling.
    input->setPlainText(u"a\nb\nc\nd\ne\nf\ng"_s);
    EXPECT_EQ(input->height(), fourLines);
    EXPECT_GT(fourLines, twoLines);
}

// Takes the first match from the start of the document, and find ignores case by default, so the
// sample must not contain the searched text earlier in another role. A missing text is recorded as
// a failure and a default format is returned, so the remaining checks still run.
QTextCharFormat formatAt(QTextDocument& document, const QString& text)
{
    QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    return found.charFormat();
}

// One sample with headings, code, a link, tasks, a table, a quote and an image is rendered once
// per appearance into a new document, so no format carries over from light to dark.
TEST(SupportMarkdownTheme, DrawsTablesTasksCodeAndQuotesInTheNamedColours)
{
    for (const bool dark : { false, true }) {
        QTextDocument document;
        setSupportMarkdown(document,
            u"# Title\n\n#### Deep\n\nSome `inline` text and [a link](https://x.example/).\n\n"
            "- [x] done item\n- [ ] open item\n\n| Head | Other |\n|---|---|\n| cell | more |\n\n"
            "> quoted words\n\n```\nlong code line\n```\n\n![secret](file:///etc/passwd)\n"_s,
            markdown_theme::customSupport(dark));
        const QString plain = document.toPlainText();
        SCOPED_TRACE(dark ? "dark" : "light");
        // Three sizes are told apart: 18 for the top heading, 13 for running text and 11 for code,
        // inline or in a block.
        EXPECT_EQ(formatAt(document, u"Title"_s).font().pixelSize(), 18);
        EXPECT_EQ(formatAt(document, u"inline"_s).font().pixelSize(), 11);
        EXPECT_EQ(formatAt(document, u"inline"_s).foreground().color(), AssetColor::activeIconLumeno().resolve(dark));
        EXPECT_EQ(formatAt(document, u"Some"_s).font().pixelSize(), 13);
        EXPECT_EQ(formatAt(document, u"Some"_s).foreground().color(), AssetColor::activeTextLumeno().resolve(dark));
        EXPECT_EQ(formatAt(document, u"a link"_s).foreground().color(), AssetColor::activeIconLumeno().resolve(dark));
        EXPECT_TRUE(formatAt(document, u"a link"_s).fontUnderline());
        // Task boxes: ticked in the icon colour, open in the secondary text colour.
        EXPECT_TRUE(plain.contains(u"\u2611 done item"_s)) << plain.toStdString();
        EXPECT_TRUE(plain.contains(u"\u2610 open item"_s));
        EXPECT_EQ(formatAt(document, u"\u2611"_s).foreground().color(), AssetColor::activeIconLumeno().resolve(dark));
        EXPECT_EQ(
            formatAt(document, u"\u2610"_s).foreground().color(), AssetColor::secondaryTextLumeno().resolve(dark));
        // Only the header row of a table is semibold.
        EXPECT_GE(formatAt(document, u"Head"_s).fontWeight(), QFont::DemiBold);
        EXPECT_LT(formatAt(document, u"cell"_s).fontWeight(), QFont::DemiBold);
        EXPECT_TRUE(formatAt(document, u"quoted words"_s).fontItalic());
        EXPECT_EQ(formatAt(document, u"quoted words"_s).foreground().color(),
            AssetColor::secondaryTextLumeno().resolve(dark));
        EXPECT_EQ(formatAt(document, u"long code line"_s).font().pixelSize(), 11);
        // An image is its alternative text: nothing is read from its source.
        EXPECT_TRUE(plain.contains(u"secret"_s));
        EXPECT_FALSE(document.toHtml().contains(u"passwd"_s));
    }
    // Compares addresses: asking twice for one appearance must return the same object. The next
    // line compares values, so the two appearances must really differ.
    EXPECT_EQ(&markdown_theme::customSupport(false), &markdown_theme::customSupport(false)) << "built once";
    EXPECT_NE(markdown_theme::customSupport(false), markdown_theme::customSupport(true));
}

// Takes pictures of the empty window and of a conversation in both looks, and checks that each
// follows a theme change made after it was built.
TEST(SupportChatWindow, TheConversationInBothAppearances)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The theme is set on the whole application, so the palette is kept here and put back at the
    // end for the tests that follow.
    const QPalette before = QApplication::palette();
    SupportWindowFixture fixture;
    fixture.server.on("POST", u"/chat"_s,
        answer("To sync, open **Settings**:\\n\\n- [x] sign in\\n- [ ] choose `Sync`\\n\\n> It takes a minute."));
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    auto window = fixture.window(u"Tax papers"_s);
    window->showWindow();
    QList<QImage> empty;
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        // Lets the widgets handle the palette change before the picture is taken.
        QApplication::processEvents();
        empty.append(corvane::test::view_checks::checkedShot(window.get(),
            folder + (dark ? u"/support-window-empty-dark.png"_s : u"/support-window-empty-light.png"_s)));
        // The panel was built in the light look: its greeting takes the new one too.
        EXPECT_EQ(
            appearance_reading::unreadableLabels(window->content()->emptyState(), dark).join(u" | "_s).toStdString(),
            "")
            << (dark ? "dark" : "light");
    }
    // The list follows the loop, so index 0 is light and index 1 dark. The dark picture must be
    // more than 60 darker on average, a margin that a few restyled widgets alone would hardly
    // reach.
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(empty[1]) + 60, corvane::test::view_checks::meanLightness(empty[0]))
        << "the empty window reads as light in the dark look";
    // Back to light before sending, so that the bubbles are built in the light look and the dark
    // pass tests their restyling.
    applyCorvaneTheme(*application, false);
    // Goes to the manager directly and not through the input field; the window has to pick up the
    // conversation from the manager it shares.
    ASSERT_TRUE(fixture.manager.send(u"How do I sync my notes between computers?"_s, fixture.context()));
    ASSERT_TRUE(processEventsUntil([&] { return !fixture.manager.isLoading.get(); }));
    QList<double> lightness;
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        lightness << corvane::test::view_checks::meanLightness(corvane::test::view_checks::checkedShot(window.get(),
            folder
                + (dark ? u"/support-window-conversation-dark.png"_s : u"/support-window-conversation-light.png"_s)));
    }
    EXPECT_LT(lightness[1] + 60, lightness[0]) << "the conversation reads as light in the dark look";
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(before);
}

} // namespace support_window_test
} // namespace corvane::ui
