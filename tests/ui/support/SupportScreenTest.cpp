// The support pane and its ticket sheet over the real conversation and client, against a scripted
// support service: what is sent, what is shown, and the look in both appearances.
#include "ai/provider/ProviderRedactor.h"
#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "support/SupportChatManager.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/support/CreateTicketView.h"
#include "ui/support/SupportChatScreenView.h"
#include "ui/support/SupportRows.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;
using test::ScriptedResponse;

// Hands text through unchanged in both directions, so the tests can compare what is sent and shown
// word for word. The context id goes back to the caller as it came.
class PassThroughRedactor : public ProviderRedactor
{
public:
    RedactionPolicy effectivePolicy(const std::optional<QString>&) const override { return {}; }
    RedactionOutcome redact(const QString& text, const QString&, const QString& contextId) override
    {
        return { text, 0, {}, contextId, {} };
    }
    QString deAnonymize(const QString& response, const QString&) const override { return response; }
};

// Builds a chat reply on thread "T": answer("fresh") gives {"threadId":"T","output":"fresh"}. The
// output is pasted into the JSON string without escaping, so a caller must pass quotes,
// backslashes and line breaks already escaped for JSON.
ScriptedResponse answer(const QByteArray& output, int delayMs = 0)
{
    ScriptedResponse response = ScriptedResponse::json(R"({"threadId":"T","output":")" + output + R"("})");
    response.delay = std::chrono::milliseconds(delayMs);
    return response;
}

// The member order matters. The manager is built from the defaults, so they come first. The screen
// comes last and is therefore destroyed first, while the manager, the alerts and the list of
// opened addresses that it refers to still exist.
struct SupportPane
{
    test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    ScriptedAlertService alerts;
    QList<QUrl> opened;
    support::SupportChatManager manager;
    std::unique_ptr<SupportChatScreenView> screen;

    // The manager and its client are built before the body runs, yet they share the defaults
    // object that the body fills in. The settings must therefore be written before the first
    // message is sent, not before the manager exists.
    SupportPane()
        : manager(defaults,
            std::make_shared<support::SupportChatAPI>(
                std::make_shared<HttpClient>(), defaults, std::make_shared<PassThroughRedactor>()))
    {
        // The base address ends in a slash, and requests built on it reach the server as /chat and
        // /ticket, the two paths the tests script.
        defaults->setValue(support::supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/"_s));
        defaults->setValue(support::supportSettings::accessValue, u"ACCESSVA"_s);
        defaults->setValue(support::supportSettings::tokenPrefix, u"CORVAN:"_s);
        defaults->setValue(support::supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
        SupportScreenServices services;
        services.defaults = defaults;
        services.alerts = &alerts;
        // Fixed facts keep the context and the ticket's system rows the same on every machine.
        services.facts = [] {
            return support::SupportSystemFacts { u"1.0"_s, u"Corvane"_s, u"Corvane AI"_s, u"ANON"_s, u"Linux"_s,
                u"CPU"_s };
        };
        services.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        // One https address and one javascript address, so that clicking both links shows which of
        // them gets through to openUrl.
        services.docsUrl = u"https://docs.example.org/"_s;
        services.videosUrl = u"javascript:alert(1)"_s;
        // Calling services.facts() beside std::move(services) works in either order of evaluation,
        // because make_unique takes its arguments by reference and the move happens only later,
        // inside the constructor.
        screen = std::make_unique<SupportChatScreenView>(manager,
            support::SupportChatContext::forPane(u"Support"_s, QDateTime::currentDateTimeUtc(), services.facts()),
            std::move(services));
        screen->resize(1000, 760);
        screen->show();
    }

    // Counts the chat requests the server has recorded, whether or not their replies have been
    // shown.
    size_t sent() const { return server.requestsTo("POST", u"/chat"_s).size(); }
};

TEST(SupportScreen, BlankInputSendsNothingAndACardSendsItsQuestionInsteadOfTheTypedText)
{
    SupportPane pane;
    pane.server.on("POST", u"/chat"_s, answer("Here is how."));
    QTest::keyClicks(pane.screen->input(), u"   "_s);
    QTest::keyClick(pane.screen->input(), Qt::Key_Return);
    // Return on blank text neither sends, clears the field nor adds a line: the three spaces are
    // still there.
    EXPECT_EQ(pane.screen->input()->toPlainText(), u"   ");
    EXPECT_FALSE(pane.screen->sendButton()->isEnabled());
    EXPECT_TRUE(pane.manager.messages.get().isEmpty());

    QTest::keyClick(pane.screen->input(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(pane.screen->input()->toPlainText().contains(u'\n')) << "Shift+Return starts a line";
    QTest::keyClicks(pane.screen->input(), u"unsent"_s);
    // Index 4 ties the test to the order of the cards: this one must ask the Apple Notes question
    // compared below. The word typed just before must be neither sent nor kept.
    QTest::mouseClick(pane.screen->faqCards()[4], Qt::LeftButton);
    // One row is the question and the other its reply, so two rows mean that the exchange is
    // complete.
    ASSERT_TRUE(processEventsUntil([&] { return pane.screen->rows().size() == 2; }));
    EXPECT_EQ(pane.manager.messages.get().first().content, u"Can I connect Apple Notes on Linux?");
    EXPECT_TRUE(pane.screen->input()->toPlainText().isEmpty());
    EXPECT_FALSE(pane.screen->showsLanding());
    EXPECT_TRUE(pane.screen->clearLink()->isEnabled());

    // The toolbar's pages open through the opener, and only web addresses.
    QTest::mouseClick(pane.screen->docsLink(), Qt::LeftButton);
    QTest::mouseClick(pane.screen->videosLink(), Qt::LeftButton);
    // Both links were clicked but one address is listed, so the javascript one was dropped before
    // it reached openUrl.
    EXPECT_EQ(pane.opened, QList<QUrl> { QUrl(u"https://docs.example.org/"_s) });
}

TEST(SupportScreen, RepliesAreMarkdownWithRawHtmlAsTextAndOnlyTheNewestOffersATicket)
{
    SupportPane pane;
    pane.server.on("POST", u"/chat"_s,
        answer(
            R"(**Bold** reply <script>steal()</script> [bad](javascript:alert(1)) [docs](https://docs.example.org/x))"));
    // Answers scripted for the same path are used in order: the first send gets the Markdown reply
    // and the second this 500.
    pane.server.on("POST", u"/chat"_s, ScriptedResponse::json("{}", 500));
    ASSERT_TRUE(pane.manager.send(u"**not bold** <b>mine</b>"_s, support::SupportChatContext()));
    // The wait relies on send raising isLoading before it returns; otherwise it could end before
    // the reply is there.
    ASSERT_TRUE(processEventsUntil([&] { return !pane.manager.isLoading.get(); }));
    ASSERT_EQ(pane.screen->rows().size(), 2);
    SupportMessageRow* mine = pane.screen->rows()[0];
    ASSERT_NE(mine->bubble(), nullptr);
    EXPECT_EQ(mine->bubble()->text(), u"**not bold** <b>mine</b>");
    // The plain text format is what keeps the user's own asterisks and tags from being read as
    // markup.
    EXPECT_EQ(mine->bubble()->textFormat(), Qt::PlainText);
    EXPECT_EQ(mine->ticketOffer(), nullptr);
    SupportReplyText* reply = pane.screen->rows()[1]->reply();
    ASSERT_NE(reply, nullptr);
    // The Markdown marks around "Bold" are gone, while the script tag stays visible as ordinary
    // characters.
    EXPECT_TRUE(reply->toPlainText().startsWith(u"Bold reply <script>steal()</script>"_s))
        << reply->toPlainText().toStdString();
    EXPECT_FALSE(reply->toHtml().contains(u"javascript:"_s));
    // The signal is emitted by hand to try the click handler alone. The rendered reply no longer
    // holds the javascript address, so a real click could not reach this case.
    Q_EMIT reply->anchorClicked(QUrl(u"javascript:alert(1)"_s));
    Q_EMIT reply->anchorClicked(QUrl(u"https://docs.example.org/x"_s));
    EXPECT_EQ(pane.opened, QList<QUrl> { QUrl(u"https://docs.example.org/x"_s) });
    EXPECT_NE(pane.screen->rows()[1]->ticketOffer(), nullptr);

    // A failure: the apology, which now carries the offer alone.
    ASSERT_TRUE(pane.manager.send(u"again"_s, {}));
    ASSERT_TRUE(processEventsUntil([&] { return !pane.manager.isLoading.get(); }));
    ASSERT_EQ(pane.screen->rows().size(), 4);
    EXPECT_EQ(pane.screen->rows()[3]->reply()->toPlainText(), support::supportApology);
    // The offer moves with the newest reply: row 1 had it a moment ago and loses it when row 3
    // arrives.
    EXPECT_EQ(pane.screen->rows()[1]->ticketOffer(), nullptr);
    EXPECT_NE(pane.screen->rows()[3]->ticketOffer(), nullptr);
}

TEST(SupportScreen, ClearChatWhileAReplyIsPendingDropsTheLateReply)
{
    SupportPane pane;
    // The 300 ms delay leaves time to clear the chat while the first reply is still on its way.
    pane.server.on("POST", u"/chat"_s, answer("late", 300));
    pane.server.on("POST", u"/chat"_s, answer("fresh"));
    QTest::keyClicks(pane.screen->input(), u"slow"_s);
    QTest::mouseClick(pane.screen->sendButton(), Qt::LeftButton);
    // Only the user's message counts as a row; the typing indicator is shown apart from rows().
    ASSERT_EQ(pane.screen->rows().size(), 1);
    EXPECT_TRUE(pane.screen->typingRow()->isVisible());
    EXPECT_FALSE(pane.screen->sendButton()->isEnabled());
    QTest::mouseClick(pane.screen->clearLink(), Qt::LeftButton);
    EXPECT_TRUE(pane.screen->showsLanding());
    EXPECT_FALSE(pane.screen->typingRow()->isVisible());
    // Clearing does not wait for the request, so the test does. Once the server has the first
    // question, the "late" answer belongs to it and the next question gets "fresh".
    ASSERT_TRUE(processEventsUntil([&] { return pane.sent() == 1; }));
    // The next question goes at once; the late reply, when it comes, is dropped.
    QSignalSpy appended(&pane.manager, &support::SupportChatManager::replyAppended);
    QTest::keyClicks(pane.screen->input(), u"new"_s);
    QTest::keyClick(pane.screen->input(), Qt::Key_Return);
    // The spy was set up after the clear, so it counts only replies appended since then. If the
    // late reply were let through first, the content below would read "late".
    ASSERT_TRUE(processEventsUntil([&] { return appended.count() == 1; }));
    // The two messages are "new" and "fresh"; "slow" went with the clear and must not come back.
    ASSERT_EQ(pane.manager.messages.get().size(), 2);
    EXPECT_EQ(pane.manager.messages.get()[1].content, u"fresh");
    EXPECT_EQ(pane.screen->rows().size(), 2);
}

TEST(SupportScreen, TheTicketSheetSubmitsAndConfirmsOrAlertsAndKeepsTheForm)
{
    SupportPane pane;
    // Neither answer sets a status of its own, so success is judged by the body: the first lists
    // the address under rejected with an empty messageId, and the second lists it under accepted
    // with an id.
    pane.server.on("POST", u"/ticket"_s,
        ScriptedResponse::json(R"({"accepted":[],"rejected":["x@y"],"messageId":"",)"
                               R"("ehlo":[],"envelopeTime":1,"messageTime":1,"messageSize":1,)"
                               R"("response":"550","envelope":{"from":"a","to":["b"]}})"));
    pane.server.on("POST", u"/ticket"_s,
        ScriptedResponse::json(R"({"accepted":["x@y"],"rejected":[],"messageId":"<r-9>",)"
                               R"("ehlo":[],"envelopeTime":1,"messageTime":1,"messageSize":1,)"
                               R"("response":"250","envelope":{"from":"a","to":["b"]}})"));
    QTest::mouseClick(pane.screen->createTicketButton(), Qt::LeftButton);
    CreateTicketView* sheet = pane.screen->ticketSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->isVisible(); }));
    EXPECT_EQ(sheet->subjectField()->text(), u"Corvane Support Request");
    // The subject is filled in beforehand, but the button stays disabled until the email and the
    // description have been typed as well.
    EXPECT_FALSE(sheet->submitButton()->isEnabled());
    EXPECT_FALSE(sheet->privacyNote()->isVisible()) << "no thread yet";
    EXPECT_FALSE(sheet->systemInfoRows()->isVisible());
    QTest::mouseClick(sheet->systemInfoToggle(), Qt::LeftButton);
    EXPECT_TRUE(sheet->systemInfoRows()->isVisible());
    QTest::keyClicks(sheet->emailField(), u"x@y"_s);
    QTest::keyClicks(sheet->descriptionField(), u"It broke."_s);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->submitButton()->isEnabled(); }));
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    // The alert service records each question instead of showing a dialog, so the failure can be
    // read from its list without blocking the test.
    ASSERT_TRUE(processEventsUntil([&] { return pane.alerts.questions().size() == 1; }));
    EXPECT_EQ(pane.alerts.questions().first().message,
        u"Ticket creation failed. Please check your email address and try again.");
    EXPECT_EQ(sheet->emailField()->text(), u"x@y");
    EXPECT_FALSE(sheet->showsConfirmation());

    // A click on a disabled button does nothing, so the test waits for the button to be ready
    // again before it sends the same form a second time.
    ASSERT_TRUE(processEventsUntil([&] { return sheet->submitButton()->isEnabled(); }));
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->showsConfirmation(); }));
    // The reference is the messageId of the accepted answer, shown with its angle brackets.
    EXPECT_EQ(sheet->referenceLabel()->text(), u"Reference: <r-9>");
    // text() returns the label's source, so the bold tags around the address are part of what is
    // compared.
    EXPECT_TRUE(sheet->confirmationText()->text().contains(u"<b>x@y</b>"_s));

    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(sheet, folder + u"/support-ticket-confirmation.png"_s);
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    // The screen's sheet pointer must become null once Done has closed it, so it does not point at
    // a sheet that is gone.
    EXPECT_TRUE(processEventsUntil([&] { return !pane.screen->ticketSheet(); }));
}

TEST(SupportScreen, TheLandingAndTheConversationInBothAppearances)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Applying a theme changes the whole application, so the palette is saved here and put back at
    // the end for the tests that follow.
    const QPalette before = QApplication::palette();
    SupportPane pane;
    // The doubled backslash leaves \n in the JSON text, which the client decodes to a line break.
    // The reply is then a numbered list of two lines, with bold and code in it.
    pane.server.on("POST", u"/chat"_s, answer("1. Open **Settings**\\n2. Choose `Sync`"));
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    QList<QImage> shots;
    // Light comes first, so shots[0] is the light picture and shots[1] the dark one. Events are
    // processed after each change to let the widgets restyle before the picture is taken.
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        shots.append(corvane::test::view_checks::checkedShot(
            pane.screen.get(), folder + (dark ? u"/support-landing-dark.png"_s : u"/support-landing-light.png"_s)));
    }
    // A margin of 60 rules out a dark look that is only slightly darker: for a light mean of 220,
    // the dark one must be below 160.
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the landing reads as light in the dark look";
    // The loop above ended in the dark look, so these rows are created dark. The next loop begins
    // with light, which also checks that existing rows follow a change of theme.
    ASSERT_TRUE(pane.manager.send(u"How do I sync?"_s, {}));
    ASSERT_TRUE(processEventsUntil([&] { return !pane.manager.isLoading.get(); }));
    QList<double> lightness;
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        lightness << corvane::test::view_checks::meanLightness(
            corvane::test::view_checks::checkedShot(pane.screen.get(),
                folder + (dark ? u"/support-conversation-dark.png"_s : u"/support-conversation-light.png"_s)));
    }
    EXPECT_LT(lightness[1] + 60, lightness[0]) << "the conversation reads as light in the dark look";
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(before);
}

} // namespace
} // namespace corvane::ui
