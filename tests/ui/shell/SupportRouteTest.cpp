// The support pane reached as a user reaches it: the program composed as `main()` composes it, the
// sidebar's Support button, a question typed and sent with Return (twice), the service's reply shown
// as Markdown with its raw HTML as text, and the ticket sheet.
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"
#include "support/SupportChatAPI.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ConversationTable.h"
#include "testing/ScriptedServer.h"
#include "testing/TracedLog.h"
#include "testing/ViewChecks.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/support/CreateTicketView.h"
#include "ui/support/SupportChatScreenView.h"
#include "ui/support/SupportChatWindow.h"
#include "ui/support/SupportRows.h"
#include "ui/support/SupportServiceNotice.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace corvane::ui {

/// Takes the "mailto:" addresses the program hands to the desktop, as a mail program would; or,
/// made with `answers` false, a desktop where no mail program takes them.
class MailProgram : public QObject
{
    Q_OBJECT
public:
    explicit MailProgram(bool answers)
    {
        QDesktopServices::setUrlHandler(u"mailto"_s, this, answers ? "open" : "noMailProgramHere");
    }
    ~MailProgram() override { QDesktopServices::unsetUrlHandler(u"mailto"_s); }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

namespace ui_shell_support_route_test {

using async_test::processEventsUntil;

/// The settings a deployer agrees with the support service, here pointing at the scripted server.
void agreeWithTheService(UserDefaults& defaults, const test::ScriptedServer& server)
{
    defaults.setValue(support::supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/support/"_s));
    defaults.setValue(support::supportSettings::accessValue, u"ACCESSVA"_s);
    defaults.setValue(support::supportSettings::tokenPrefix, u"CORVAN:"_s);
    defaults.setValue(support::supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
}

/// The support pane the sidebar's Support button shows; null when none shows.
SupportChatScreenView* openSupportPane(LumenoMainView* main)
{
    QTest::mouseClick(main->sidebar()->supportButton(), Qt::LeftButton);
    SupportChatScreenView* screen = nullptr;
    processEventsUntil([&] { return (screen = program_over_home::findVisibleAnywhere<SupportChatScreenView>()); });
    return screen;
}

/// Types `text` key by key, letters beyond ASCII ("é", "ñ") as a keyboard layout that has them sends them.
void typeInto(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n') {
            // A pasted mail's lines: the user breaks a line with Shift+Return, as Return sends.
            QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        } else if (c.unicode() < 0x80) {
            QTest::keyClick(field, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

/// Types `question` into the pane and sends it with Return; true once its answer row shows.
bool ask(SupportChatScreenView* screen, const QString& question)
{
    const qsizetype before = screen->rows().size();
    screen->input()->setFocus();
    typeInto(screen->input(), question);
    QTest::keyClick(screen->input(), Qt::Key_Return);
    return processEventsUntil([&] { return screen->rows().size() == before + 2; });
}

/// The program as `main()` composes it over a fresh home, its support settings agreed with the
/// scripted service; the test scripts the service's answers before `launch`.
class SupportRoute : public ::testing::Test
{
protected:
    /// `agreed` false: a fresh install's settings, where no support service is set up.
    void launch(bool agreed = true)
    {
        ASSERT_NE(application, nullptr);
        shell = std::make_unique<Program>(
            *application, program_over_home::environment(home, doubles.services, server.baseUrl()));
        if (agreed) {
            agreeWithTheService(*shell->delegate().environment().defaults, server);
        }
        main = main_window_launch::openPastRoleSheet(*shell);
        ASSERT_NE(main, nullptr);
    }

    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
};

TEST_F(SupportRoute, TheSidebarOpensTheSupportPaneWhoseQuestionGoesOnceAndWhoseReplyIsShownSafely)
{
    test::ScriptedResponse slow = test::ScriptedResponse::json(
        R"({"threadId":"T-1","output":"Open **Settings**.\n\n<script>alert(1)</script> <img src=\"http://127.0.0.1/x.png\">"})");
    slow.delay = std::chrono::milliseconds(150);
    server.on("POST", u"/support/chat"_s, slow);
    ASSERT_NO_FATAL_FAILURE(launch());
    QWidget* window = main->window();

    SupportChatScreenView* screen = openSupportPane(main);
    ASSERT_NE(screen, nullptr) << "the support route shows no pane";
    EXPECT_TRUE(screen->showsLanding());
    EXPECT_EQ(screen->faqCards().size(), 9);
    // The questions a Linux user would ask: folders rather than another system's file browser, and
    // syncing named for what it joins.
    QStringList faq;
    for (const FAQCardView* card : screen->faqCards()) {
        faq << card->item().title << card->item().subtitle;
    }
    EXPECT_TRUE(faq.contains(u"How to sync my folders to Corvane every 6 hours?"_s)) << faq.join(u'|').toStdString();
    // What this desktop cannot do is asked as such, not promised.
    EXPECT_TRUE(faq.contains(u"Does the iPhone app sync with Corvane on Linux?"_s));
    EXPECT_TRUE(faq.contains(u"Can I connect Apple Notes on Linux?"_s));
    EXPECT_TRUE(faq.contains(u"Unavailable on this system"_s));
    // The offline models read in whole words.
    EXPECT_TRUE(faq.contains(u"How to connect Corvane's built-in offline models?"_s));
    for (const QString& text : faq) {
        for (const QString& other : { u"Mac"_s, u"Finder"_s, u"iCloud"_s, u"Corvane' "_s, u"inbuilt"_s }) {
            EXPECT_FALSE(text.contains(other)) << text.toStdString();
        }
    }
    EXPECT_FALSE(screen->clearLink()->isEnabled());

    // Return twice while the reply is pending: one request.
    screen->input()->setFocus();
    QTest::keyClicks(screen->input(), u"Why is my PDF not indexed?"_s);
    QTest::keyClick(screen->input(), Qt::Key_Return);
    QTest::keyClicks(screen->input(), u"again"_s);
    QTest::keyClick(screen->input(), Qt::Key_Return);
    EXPECT_FALSE(screen->showsLanding());
    EXPECT_TRUE(screen->typingRow()->isVisible());
    EXPECT_EQ(screen->input()->toPlainText(), u"again") << "a refused send keeps its text";
    ASSERT_TRUE(processEventsUntil([&] { return screen->rows().size() == 2; }));
    EXPECT_EQ(server.requestsTo("POST", u"/support/chat"_s).size(), 1u);
    EXPECT_FALSE(screen->typingRow()->isVisible());

    SupportMessageRow* answer = screen->rows().last();
    ASSERT_NE(answer->reply(), nullptr);
    const QString shown = answer->reply()->toPlainText();
    EXPECT_TRUE(shown.contains(u"<script>alert(1)</script>"_s)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"**"_s)) << "Markdown is rendered";
    EXPECT_NE(answer->ticketOffer(), nullptr);
    EXPECT_EQ(screen->rows().first()->bubble()->text(), u"Why is my PDF not indexed?");

    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        corvane::test::view_checks::checkedShot(
            window, folder + (dark ? u"/support-route-dark.png"_s : u"/support-route-light.png"_s));
    }
    applyCorvaneTheme(*application, false);

    // The reply's ticket offer opens the ticket sheet over the window.
    QTest::mouseClick(screen->rows().last()->ticketOffer(), Qt::LeftButton);
    CreateTicketView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = screen->ticketSheet()) && sheet->isVisible(); }));
    EXPECT_TRUE(sheet->descriptionField()->toPlainText().contains(u"] User: Why is my PDF not indexed?"_s));
    EXPECT_TRUE(sheet->privacyNote()->isVisible());
    sheet->reject();
}

// The support service is a server of ours, not this computer: what the user types leaves redacted,
// and a later answer that names someone of an earlier question shows the name again.
TEST_F(SupportRoute, TheQuestionsLeaveRedactedAndALaterAnswerShowsTheNameOfAnEarlierOne)
{
    // The service answers the second question with the placeholder the first one arrived with. It
    // runs on the server's threads.
    auto messageOf = [](const test::RecordedRequest& request) {
        return QString::fromStdString(
            nlohmann::json::parse(request.body.toStdString(), nullptr, false).value("message", std::string()));
    };
    auto placeholder = std::make_shared<std::pair<std::mutex, QString>>();
    server.respond("POST", u"/support/chat"_s, [placeholder, messageOf](const test::RecordedRequest& request) {
        std::lock_guard lock(placeholder->first);
        QString output = u"Thanks."_s;
        if (placeholder->second.isEmpty()) {
            placeholder->second = QRegularExpression(u"PERSON_\\d+"_s).match(messageOf(request)).captured();
        } else {
            output = placeholder->second + u" can open Settings, then Sync."_s;
        }
        return test::ScriptedResponse::json(
            QString(u"{\"threadId\":\"T-1\",\"output\":\""_s + output + u"\"}"_s).toUtf8());
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    SupportChatScreenView* screen = openSupportPane(main);
    ASSERT_NE(screen, nullptr);

    ASSERT_TRUE(ask(screen, u"My colleague Thomas Schneider cannot sync his notes."_s));
    ASSERT_TRUE(ask(screen, u"What should he do?"_s));

    const auto requests = server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(requests.size(), 2u);
    const QString first = messageOf(requests[0]);
    EXPECT_FALSE(first.contains(u"Schneider"_s)) << first.toStdString();
    EXPECT_TRUE(first.contains(u"PERSON_"_s)) << first.toStdString();
    ASSERT_NE(screen->rows().last()->reply(), nullptr);
    EXPECT_EQ(
        screen->rows().last()->reply()->toPlainText().trimmed(), u"Thomas Schneider can open Settings, then Sync."_s);
}

// With the tracing switch on and every area's log enabled, a support conversation about a person
// leaves neither the question nor the service's answer in the log, nor the settings agreed with it.
TEST_F(SupportRoute, TheTracedLogHoldsNeitherTheQuestionNorTheAnswer)
{
    server.on("POST", u"/support/chat"_s,
        test::ScriptedResponse::json(
            R"({"threadId":"T-1","output":"Tell Kowalski to open Settings, then Vesper Sync."})"));
    test::TracedLog log;
    ASSERT_NE(application, nullptr);
    shell = std::make_unique<Program>(
        *application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    agreeWithTheService(*shell->delegate().environment().defaults, server);
    shell->delegate().environment().defaults->setValue(AppDelegate::traceSwitchKey, u"1"_s);
    main = main_window_launch::openPastRoleSheet(*shell);
    ASSERT_NE(main, nullptr);
    SupportChatScreenView* screen = openSupportPane(main);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ask(screen, u"Anna Kowalski (anna.kowalski@example.org) cannot sync her Szymborska notes."_s));
    ASSERT_GT(log.lines().size(), 10);
    log.expectNoLineHolds({ u"Kowalski"_s, u"example.org"_s, u"Szymborska"_s, u"Vesper"_s, u"ACCESSVA"_s, u"saltsalt"_s,
        u"CORVAN:"_s, server.baseUrl().authority(), home.path() });
    // The program ends before the log it wrote to.
    shell.reset();
}

// A ticket filed from the pane after a conversation: what reaches the service quotes the
// conversation with the stamps the program wrote, unchanged, while the names and the address the
// user wrote leave as the same placeholders the questions left with. The address typed for the
// answer is the service's to write back to, and goes as typed.
TEST_F(SupportRoute, ATicketQuotesTheConversationWithItsStampsAndTheUsersWordsRedacted)
{
    // The service names back what the question named; it runs on the server's threads.
    server.respond("POST", u"/support/chat"_s, [](const test::RecordedRequest& request) {
        const QString message = QString::fromStdString(
            nlohmann::json::parse(request.body.toStdString(), nullptr, false).value("message", std::string()));
        QStringList named;
        auto found = QRegularExpression(u"\\b(PERSON|EMAIL)_\\d+\\b"_s).globalMatch(message);
        while (found.hasNext()) {
            named << found.next().captured();
        }
        const std::string output = QString(u"Noted about "_s + named.join(u", "_s) + u"."_s).toStdString();
        return test::ScriptedResponse::json(
            QByteArray::fromStdString(nlohmann::json { { "threadId", "T-1" }, { "output", output } }.dump()));
    });
    server.on("POST", u"/support/ticket"_s, test::ScriptedResponse::ticketAccepted());
    ASSERT_NO_FATAL_FAILURE(launch());
    SupportChatScreenView* screen = openSupportPane(main);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ask(screen, u"My colleague Thomas Schneider (thomas.schneider@example.com) cannot sync."_s));
    ASSERT_TRUE(ask(screen, u"What should Thomas Schneider do?"_s));
    ASSERT_NE(screen->rows().last()->reply(), nullptr);
    EXPECT_EQ(screen->rows().last()->reply()->toPlainText().trimmed(), u"Noted about Thomas Schneider."_s);

    QTest::mouseClick(screen->createTicketButton(), Qt::LeftButton);
    CreateTicketView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = screen->ticketSheet()) && sheet->isVisible(); }));
    const QString quoted = sheet->descriptionField()->toPlainText();
    QTest::keyClicks(sheet->emailField(), u"walker@example.org"_s);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->submitButton()->isEnabled(); }));
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->doneButton() && sheet->doneButton()->isVisible(); }));

    const auto chats = server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(chats.size(), 2u);
    const std::string asked
        = nlohmann::json::parse(chats[0].body.toStdString(), nullptr, false).value("message", std::string());
    EXPECT_EQ(asked, "My colleague PERSON_1 (EMAIL_1) cannot sync.");
    const auto tickets = server.requestsTo("POST", u"/support/ticket"_s);
    ASSERT_EQ(tickets.size(), 1u);
    const nlohmann::json ticket = nlohmann::json::parse(tickets[0].body.toStdString(), nullptr, false);
    EXPECT_EQ(ticket.value("email", std::string()), "walker@example.org");
    const QString body = QString::fromStdString(ticket.value("body", std::string()));
    // The quoted conversation as the sheet showed it, the user's values replaced as in the questions.
    QString expected = quoted;
    expected.replace(u"Thomas Schneider"_s, u"PERSON_1"_s).replace(u"thomas.schneider@example.com"_s, u"EMAIL_1"_s);
    EXPECT_TRUE(body.startsWith(expected)) << body.toStdString() << "\n---\n" << expected.toStdString();
    // Every stamp the program wrote leaves as written: "[<date>, <time>] User:" and "... Support:".
    const QRegularExpression stamp(u"^\\[[^\\]]+\\] (User|Support):"_s, QRegularExpression::MultilineOption);
    QStringList stamps;
    for (auto it = stamp.globalMatch(quoted); it.hasNext();) {
        stamps << it.next().captured();
    }
    ASSERT_EQ(stamps.size(), 4) << quoted.toStdString();
    for (const QString& written : std::as_const(stamps)) {
        EXPECT_TRUE(body.contains(written)) << written.toStdString() << "\n" << body.toStdString();
    }
    for (const char* value : { "Thomas", "Schneider", "thomas.schneider@example.com" }) {
        EXPECT_FALSE(body.contains(QString::fromUtf8(value))) << value << "\n" << body.toStdString();
    }
    EXPECT_TRUE(body.contains(u"--- Recent Conversation History ---"_s));
    EXPECT_TRUE(body.contains(u"--- System Information ---"_s));
}

TEST_F(SupportRoute, OpenInWindowShowsTheSameConversationInTheSupportWindow)
{
    server.on(
        "POST", u"/support/chat"_s, test::ScriptedResponse::json(R"({"threadId":"T-1","output":"Try **Sync**."})"));
    server.on("POST", u"/support/chat"_s, test::ScriptedResponse::json(R"({"threadId":"T-1","output":"Done."})"));
    ASSERT_NO_FATAL_FAILURE(launch());

    SupportChatScreenView* screen = openSupportPane(main);
    ASSERT_NE(screen, nullptr);
    QTest::keyClicks(screen->input(), u"How do I sync?"_s);
    QTest::keyClick(screen->input(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return screen->rows().size() == 2; }));

    QTest::mouseClick(screen->windowLink(), Qt::LeftButton);
    SupportChatWindow* floating = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        return (floating = program_over_home::findVisibleAnywhere<SupportChatWindow>());
    })) << "Open in Window shows no support window";
    EXPECT_TRUE(floating->isWindow());
    SupportChatContentView* panel = floating->content();
    ASSERT_EQ(panel->bubbles().size(), 2) << "the pane's conversation";
    EXPECT_EQ(panel->bubbles()[0]->userText()->text(), u"How do I sync?");
    EXPECT_EQ(panel->paneLabel()->text(), u"Support:");

    // A question from the window continues the same thread and shows in the pane as well.
    QTest::keyClicks(panel->input(), u"And then?"_s);
    QTest::keyClick(panel->input(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return screen->rows().size() == 4; }));
    EXPECT_EQ(panel->bubbles().size(), 4);
    const auto requests = server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].body.contains("\"threadId\":\"T-1\"")) << requests[1].body.toStdString();

    // The button shows the one window again rather than a second.
    floating->toggleWindow();
    EXPECT_FALSE(floating->isVisible());
    QTest::mouseClick(screen->windowLink(), Qt::LeftButton);
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(main->window()->findChildren<SupportChatWindow*>().size(), 1);

    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        corvane::test::view_checks::checkedShot(
            floating, folder + (dark ? u"/support-window-route-dark.png"_s : u"/support-window-route-light.png"_s));
    }
    applyCorvaneTheme(*application, false);
}

/// The mail's field `name` ("subject", "body") as the mail program reads it.
QString mailField(const QUrl& mail, const QString& name)
{
    return QUrlQuery(mail).queryItemValue(name, QUrl::FullyDecoded);
}

// A fresh install has no support service: the pane and its window say so before anything is
// typed, take no question, and offer what works, the FAQ page and an e-mail to the support address
// with the system information; the ticket is written as that e-mail, and where no mail program
// takes it, its fields are copied and the sheet says so. Nothing is sent anywhere.
TEST_F(SupportRoute, WithoutASupportServiceThePaneSaysSoAndOffersTheFAQAndAnEmail)
{
    ASSERT_NO_FATAL_FAILURE(launch(false));
    SupportChatScreenView* screen = openSupportPane(main);
    ASSERT_NE(screen, nullptr);
    SupportServiceNotice* notice = screen->serviceNotice();
    ASSERT_TRUE(processEventsUntil([&] { return notice->isVisible(); })) << "the pane says nothing before typing";
    EXPECT_EQ(notice->heading()->text(), u"No support service is set up in this copy of Corvane."_s);
    EXPECT_TRUE(notice->text()->text().contains(u"support@corvane.app"_s)) << notice->text()->text().toStdString();
    EXPECT_FALSE(screen->input()->isEnabled()) << "a question typed here would go nowhere";
    for (FAQCardView* card : screen->faqCards()) {
        EXPECT_FALSE(card->isEnabled()) << card->item().title.toStdString();
    }
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(main->window(), folder + u"/support-route-no-service.png"_s);

    {
        MailProgram mail(true);
        QTest::mouseClick(notice->mailButton(), Qt::LeftButton);
        ASSERT_EQ(mail.opened.size(), 1);
        EXPECT_EQ(mail.opened[0].path(), u"support@corvane.app"_s);
        EXPECT_TRUE(mailField(mail.opened[0], u"body"_s).contains(u"App Version: "_s));
        EXPECT_FALSE(notice->outcome()->isVisible());

        // The ticket goes as an e-mail with what the user wrote.
        QTest::mouseClick(screen->createTicketButton(), Qt::LeftButton);
        CreateTicketView* sheet = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (sheet = screen->ticketSheet()) && sheet->isVisible(); }));
        EXPECT_TRUE(sheet->mailNote()->isVisible());
        EXPECT_TRUE(sheet->mailNote()->text().startsWith(u"No support service is set up in this copy of Corvane."_s));
        EXPECT_EQ(sheet->submitButton()->text(), u"Write E-mail"_s);
        QTest::keyClicks(sheet->emailField(), u"walker@example.org"_s);
        QTest::keyClicks(sheet->descriptionField(), u"The sync stopped on Tuesday."_s);
        ASSERT_TRUE(processEventsUntil([&] { return sheet->submitButton()->isEnabled(); }));
        corvane::test::view_checks::checkedShot(sheet, folder + u"/support-ticket-by-mail.png"_s);
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        ASSERT_EQ(mail.opened.size(), 2);
        EXPECT_EQ(mail.opened[1].path(), u"support@corvane.app"_s);
        EXPECT_EQ(mailField(mail.opened[1], u"subject"_s), u"Corvane Support Request"_s);
        const QString body = mailField(mail.opened[1], u"body"_s);
        EXPECT_TRUE(body.contains(u"walker@example.org"_s)) << body.toStdString();
        EXPECT_TRUE(body.contains(u"The sync stopped on Tuesday."_s)) << body.toStdString();
        EXPECT_TRUE(body.contains(u"--- System Information ---"_s)) << body.toStdString();
        EXPECT_TRUE(processEventsUntil([&] { return !screen->ticketSheet(); })) << "the mail program has the ticket";
    }

    // No mail program on this desktop: the e-mail's fields are copied, and the sheet says so.
    MailProgram none(false);
    QTest::mouseClick(screen->createTicketButton(), Qt::LeftButton);
    CreateTicketView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = screen->ticketSheet()) && sheet->isVisible(); }));
    QTest::keyClicks(sheet->descriptionField(), u"The sync stopped on Tuesday."_s);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->submitButton()->isEnabled(); }));
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->mailOutcome()->isVisible(); }));
    EXPECT_EQ(sheet->mailOutcome()->text(), SupportServiceNotice::copiedText());
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(u"To: support@corvane.app\nSubject: Corvane Support Request\n"_s))
        << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"The sync stopped on Tuesday."_s));
    EXPECT_TRUE(sheet->isVisible()) << "the sheet keeps what was written";
    corvane::test::view_checks::checkedShot(sheet, folder + u"/support-ticket-mail-copied.png"_s);
    sheet->reject();

    // The support window says the same.
    QTest::mouseClick(screen->windowLink(), Qt::LeftButton);
    SupportChatWindow* floating = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (floating = program_over_home::findVisibleAnywhere<SupportChatWindow>()); }));
    EXPECT_TRUE(floating->content()->serviceNotice()->isVisible());
    EXPECT_FALSE(floating->content()->input()->isEnabled());
    corvane::test::view_checks::checkedShot(floating, folder + u"/support-window-no-service.png"_s);
    // No label anywhere holds a raw error.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QLabel* label : top->findChildren<QLabel*>()) {
            EXPECT_FALSE(label->text().contains(u"Invalid API URL"_s));
            EXPECT_FALSE(label->text().contains(u"connect to support"_s)) << label->text().toStdString();
        }
    }
    EXPECT_TRUE(server.requestsTo("POST", u"/support/chat"_s).empty());
    EXPECT_TRUE(server.requestsTo("POST", u"/support/ticket"_s).empty());
}

/// The written table's conversations the support chat is sent: those the program runs, and those written to support.
QList<test::TableConversation> writtenToSupport()
{
    QList<test::TableConversation> rows
        = test::readConversationTable(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/conversations.txt"));
    rows.removeIf([](const test::TableConversation& c) {
        return !c.throughTheProgram && !QString::fromStdString(c.name).startsWith(u"support-"_s);
    });
    return rows;
}

class WrittenToSupport : public SupportRoute, public ::testing::WithParamInterface<test::TableConversation>
{
};

// Each conversation typed turn by turn into the support pane: every message the support service is sent holds no name
// in clear, one placeholder per person from the turn that first names them in full on, and the ordinary words as
// written; each reply, naming back the placeholders it was sent, shows names on screen and no placeholder.
TEST_P(WrittenToSupport, EveryMessageHoldsNoNameInClearAndOnePlaceholderPerPerson)
{
    server.respond("POST", u"/support/chat"_s, [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const QString message = QString::fromStdString(body.value("message", std::string()));
        QStringList named;
        for (const QRegularExpressionMatch& m : QRegularExpression(u"PERSON_\\d+"_s).globalMatch(message)) {
            if (!named.contains(m.captured())) {
                named << m.captured();
            }
        }
        const nlohmann::json reply { { "threadId", "T-1" },
            { "output", QString(u"Noted: "_s + named.join(u" and "_s) + u'.').toStdString() } };
        return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    SupportChatScreenView* screen = openSupportPane(main);
    ASSERT_NE(screen, nullptr);
    const test::TableConversation& c = GetParam();
    QList<QStringList> requests;
    for (const QString& turn : c.turns) {
        const std::size_t before = server.requestsTo("POST", u"/support/chat"_s).size();
        ASSERT_TRUE(ask(screen, turn)) << turn.toStdString();
        const auto all = server.requestsTo("POST", u"/support/chat"_s);
        ASSERT_EQ(all.size(), before + 1);
        const nlohmann::json body = nlohmann::json::parse(all.back().body.toStdString(), nullptr, false);
        requests << QStringList { QString::fromStdString(body.value("message", std::string())) };
        ASSERT_NE(screen->rows().last()->reply(), nullptr);
        const QString shown = screen->rows().last()->reply()->toPlainText().trimmed();
        EXPECT_TRUE(shown.startsWith(u"Noted: "_s)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u"PERSON_"_s)) << shown.toStdString();
        EXPECT_EQ(screen->rows().at(screen->rows().size() - 2)->bubble()->text(), turn);
    }
    test::expectSentAsTheTableSays(c, requests);
}

INSTANTIATE_TEST_SUITE_P(AsPeopleWrite, WrittenToSupport, ::testing::ValuesIn(writtenToSupport()),
    [](const ::testing::TestParamInfo<test::TableConversation>& info) { return test::tableTestName(info.param); });

} // namespace ui_shell_support_route_test
} // namespace corvane::ui

#include "SupportRouteTest.moc"
