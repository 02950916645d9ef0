// The texts that go with support: the context record, the system block, the mail link, the FAQ
// tables and the ticket form's description, checks and submission.
#include "SupportTestDoubles.h"

#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "support/SupportFAQ.h"
#include "support/SupportTicketForm.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::support {
namespace {

using async_test::processEventsUntil;

// Fixed facts that let the tests compare whole texts. The initializers are positional: app
// version, platform, AI engine, anonymous ID, OS version and hardware, the order in which the
// system block prints them. Swapping two still compiles, because all six are strings, and shows
// only as wrong labels in that block.
SupportSystemFacts facts()
{
    return { u"3.2.1"_s, u"Corvane"_s, u"Corvane AI"_s, u"ANON-1"_s, u"Debian 12 (linux 6.1)"_s, u"Ryzen (x86_64)"_s };
}

TEST(SupportTexts, TheContextLeavesAbsentValuesOutAndKeepsAnEmptyPaneAndFileList)
{
    // A null pane name is still a known value: it goes out as an empty string, while the optional
    // fields that were not set have no key at all.
    SupportChatContext context = SupportChatContext::forPane(QString(), QDateTime::currentDateTimeUtc(), facts());
    Json json = context.toWireJson();
    EXPECT_EQ(json["currentPane"], "");
    for (const char* key : { "brainName", "brainId", "chatId", "openFiles", "selectedText" }) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    // An empty list differs from an unset one: set but empty goes out as [], unset leaves the key
    // out.
    context.openFiles = QStringList();
    // Both values are set here on purpose, so that their absence from the JSON below comes from
    // toWireJson() and not from a missing value.
    context.brainName = u"Family"_s;
    context.selectedText = u"private words"_s;
    json = context.toWireJson();
    EXPECT_EQ(json["openFiles"], Json::array());
    EXPECT_FALSE(json.contains("brainName")) << "the brain's name stays on this computer";
    EXPECT_FALSE(json.contains("selectedText"));
    EXPECT_EQ(json["appVersion"], "3.2.1");
}

TEST(SupportTexts, TheSystemBlockAndTheMailLink)
{
    const SupportChatContext context
        = SupportChatContext::forPane(u"Zazed Edod"_s, QDateTime::currentDateTimeUtc(), facts());
    const QString block = systemInformationBlock(context, facts());
    // The whole block is compared, so label order, the single line feeds and the missing line
    // break at the end are all fixed. The pane comes last and is the one line taken from the
    // context in addition to the six facts.
    EXPECT_EQ(block,
        u"App Version: 3.2.1\nPlatform: Corvane\nAI Engine: Corvane AI\nAnonymous ID: ANON-1\n"
        "OS Version: Debian 12 (linux 6.1)\nHardware: Ryzen (x86_64)\nCurrent Pane: Zazed Edod"_s);
    // The mail body leads with three line feeds, which leave room above the system heading. It is
    // built from the facts alone, so it ends at the hardware line and has no pane line.
    const QString body = supportEmailBody(facts());
    EXPECT_TRUE(body.startsWith(u"\n\n\n--- System Information"_s));
    EXPECT_TRUE(body.endsWith(u"Hardware: Ryzen (x86_64)"_s));

    const QUrl url = supportEmailUrl(u"help@corvane.app"_s, u"Q&A + more; really"_s, facts());
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), u"mailto");
    EXPECT_EQ(url.path(), u"help@corvane.app");
    // The encoded form is checked as well as the parsed one. A raw & would end the subject field
    // and start another, and some mail programs read a raw + as a space, so both must leave as
    // percent codes.
    const QString encoded = QString::fromLatin1(url.toEncoded());
    EXPECT_TRUE(encoded.contains(u"subject=Q%26A%20%2B%20more%3B%20really"_s)) << encoded.toStdString();
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Q&A + more; really");
    EXPECT_EQ(query.queryItemValue(u"body"_s, QUrl::FullyDecoded), body);
    // An address of blanks only gives an invalid URL. So does one that carries its own query,
    // since its ?cc= part would otherwise become a header field of the mail.
    EXPECT_FALSE(supportEmailUrl(u"  "_s, u"x"_s, facts()).isValid());
    EXPECT_FALSE(supportEmailUrl(u"a@b.c?cc=x@y.z"_s, u"x"_s, facts()).isValid());
    EXPECT_EQ(appVersionText(u"3.2.1"_s, u"412"_s), u"3.2.1 (412)");
    // Without a version the build number is dropped too: the text is "Unknown", not "Unknown
    // (412)".
    EXPECT_EQ(appVersionText(QString(), u"412"_s), u"Unknown");
}

TEST(SupportTexts, TheFAQTableFollowsTheEditionAndKeepsItsIds)
{
    EXPECT_EQ(supportFAQ::current(false).size(), 9);
    EXPECT_EQ(supportFAQ::current(true).size(), 4);
    EXPECT_EQ(supportFAQ::current(true).first().title, u"Some of the files are not indexed - why?");
    // Two separate calls must agree on the id of the first entry; ids generated afresh for each
    // table would fail here.
    EXPECT_EQ(supportFAQ::current(false)[0].id, supportFAQ::website()[0].id);
}

// Builds messages that alternate, starting with the user, one second apart from 17:41:07. A count
// of 5 gives q0, a1, q2, a3, q4, so the number in each text is also its offset in seconds.
QList<SupportMessage> conversation(int count)
{
    QList<SupportMessage> messages;
    const QDateTime start(QDate(2025, 12, 15), QTime(17, 41, 7));
    for (int i = 0; i < count; ++i) {
        SupportMessage message = i % 2 == 0 ? SupportMessage::user(u"q%1"_s.arg(i), {}, start.addSecs(i))
                                            : SupportMessage::reply(u"a%1"_s.arg(i), start.addSecs(i));
        messages.append(message);
    }
    return messages;
}

TEST(SupportTexts, TheTicketStartsWithTheLastFourMessages)
{
    // The stamps follow the locale's short format, so it is fixed here; the machine's own locale
    // could write the date another way.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // No messages give no text at all, not a heading and footer around nothing.
    EXPECT_EQ(recentConversationBlock({}, english), QString());
    EXPECT_EQ(recentConversationBlock(conversation(2), english),
        u"--- Recent Conversation History ---\n\n[12/15/25, 5:41:07 PM] User: q0\n\n"
        "[12/15/25, 5:41:08 PM] Support: a1\n\n--- End of Conversation History ---\n\nAdditional Information:\n"_s);
    // Five messages are one more than the block keeps: q0 falls out and a1 to q4 stay. Each stamp
    // closes with "] ", and the messages themselves contain none, so counting it counts the quoted
    // messages.
    const QString five = recentConversationBlock(conversation(5), english);
    EXPECT_FALSE(five.contains(u"q0"_s));
    EXPECT_TRUE(five.contains(u"] Support: a1"_s));
    EXPECT_EQ(five.count(u"] "_s), 4);
}

// A support manager wired to a local scripted server, temporary settings and the name redactor.
// The manager is declared last because its initializer uses the settings and the redactor, which
// must exist by then. It is also destroyed first, while they and the server are still alive.
struct TicketDesk
{
    corvane::test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<test::NameRedactor> redactor = std::make_shared<test::NameRedactor>();
    SupportChatManager manager;

    TicketDesk()
        : manager(defaults, std::make_shared<SupportChatAPI>(std::make_shared<HttpClient>(), defaults, redactor))
    {
        // These settings are written after the manager has been built, so the requests depend on
        // their being read later than construction. The base address ends in a slash, and the
        // tests expect the ticket at /ticket, without a doubled slash.
        defaults->setValue(supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/"_s));
        defaults->setValue(supportSettings::accessValue, u"ACCESSVA"_s);
        defaults->setValue(supportSettings::tokenPrefix, u"CORVAN:"_s);
        defaults->setValue(supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
    }

    // Makes a new form on each call, with the pane "Support" in its context. Set the stored
    // address and the manager's messages before calling it when the test needs a pre-filled form.
    std::unique_ptr<SupportTicketForm> form()
    {
        return std::make_unique<SupportTicketForm>(manager, defaults,
            SupportChatContext::forPane(u"Support"_s, QDateTime::currentDateTimeUtc(), facts()),
            [] { return facts(); });
    }
};

TEST(SupportTexts, TheTicketFormChecksItsFields)
{
    struct Case
    {
        const char* name;
        QString email, subject, body;
        bool valid;
    };
    // The first row marks how little the address check asks: "a@" passes with nothing after the
    // sign. The blank rows show that spaces and line breaks alone count as empty in all three
    // fields.
    const Case cases[] {
        { "minimal address", u"a@"_s, u"S"_s, u"B"_s, true },
        { "blank address", u"   "_s, u"S"_s, u"B"_s, false },
        { "no at sign", u"someone.example.org"_s, u"S"_s, u"B"_s, false },
        { "blank subject", u"a@b"_s, u" \n"_s, u"B"_s, false },
        { "blank description", u"a@b"_s, u"S"_s, u"\n \n"_s, false },
    };
    TicketDesk desk;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new form for each row keeps one row's fields from reaching the next.
        auto form = desk.form();
        form->email.set(test.email);
        form->subject.set(test.subject);
        form->body.set(test.body);
        EXPECT_EQ(form->isValid(), test.valid);
        // Only refused rows are submitted; sending the valid one would break the check after the
        // loop that the server got no request.
        if (!test.valid) {
            EXPECT_FALSE(form->submit());
        }
    }
    EXPECT_TRUE(desk.server.requests().empty());
}

TEST(SupportTexts, TheTicketStoresTheAddressBeforeSendingAndEndsWithTheSystemBlock)
{
    TicketDesk desk;
    // Must come before the form is made, which takes its address from this key.
    desk.defaults->setValue(u"support_email"_s, u"me@example.org"_s);
    desk.manager.messages.set(conversation(2));
    desk.server.on("POST", u"/ticket"_s, corvane::test::ScriptedResponse::json("{}", 500));
    desk.server.on("POST", u"/ticket"_s,
        corvane::test::ScriptedResponse::json(
            R"({"accepted":["new@example.org"],"rejected":[],"messageId":"<ref-1>",)"
            R"("ehlo":[],"envelopeTime":1,"messageTime":1,"messageSize":1,"response":"250",)"
            R"("envelope":{"from":"a","to":["b"]}})"));
    auto form = desk.form();
    EXPECT_EQ(form->email.get(), u"me@example.org");
    EXPECT_TRUE(form->isValid()) << "stored address, default subject and the pre-filled description";
    // The spaces around the address are deliberate: the check after submit() expects the setting
    // to hold the text exactly as typed, untrimmed.
    form->email.set(u" new@example.org "_s);
    // The spy has to be connected before submit(), or an early signal would be lost.
    QSignalSpy failed(form.get(), &SupportTicketForm::failed);
    ASSERT_TRUE(form->submit());
    // Read before events are processed, so the address is kept whether or not the ticket gets
    // through.
    EXPECT_EQ(desk.defaults->stringValue(u"support_email"_s), u" new@example.org ");
    ASSERT_TRUE(processEventsUntil([&] { return failed.count() == 1; }));
    // The 500 answer with an empty object reaches the user as this general text, without the
    // status code.
    EXPECT_EQ(failed.first().first().toString(), u"Invalid response from server");
    EXPECT_FALSE(form->showSuccess.get());
    const auto requests = desk.server.requestsTo("POST", u"/ticket"_s);
    ASSERT_EQ(requests.size(), 1u);
    const QString sent = QString::fromUtf8(requests.front().body);
    EXPECT_TRUE(form->composedBody().endsWith(systemInformationBlock(form->context(), facts())));
    // The search runs on the raw JSON, where a line break is the two characters \n, hence the
    // doubled backslash in the literal.
    EXPECT_TRUE(sent.contains(u"--- System Information ---\\nApp Version: 3.2.1"_s)) << sent.toStdString();

    desk.server.on("POST", u"/ticket"_s,
        corvane::test::ScriptedResponse::json(
            R"({"accepted":["new@example.org"],"rejected":[],"messageId":"<ref-1>",)"
            R"("ehlo":[],"envelopeTime":1,"messageTime":1,"messageSize":1,"response":"250",)"
            R"("envelope":{"from":"a","to":["b"]}})"));
    // The same form is sent again after its failure, with no field filled in anew; the messageId
    // of the answer becomes the ticket id.
    ASSERT_TRUE(form->submit());
    ASSERT_TRUE(processEventsUntil([&] { return form->showSuccess.get(); }));
    EXPECT_EQ(form->ticketId.get(), u"<ref-1>");
}

// The user's words in a ticket leave redacted; the system facts the program appends are its own
// words and leave as written, even where a detector would take them for a name.
TEST(SupportTexts, TheTicketRedactsWhatTheUserWroteAndNotTheSystemFacts)
{
    TicketDesk desk;
    // "Corvane" is listed because it also stands in the system facts. If those passed through the
    // redactor, "Platform: Corvane" would change and the comparison of the body would fail.
    desk.redactor->names = { u"Alice Moreau"_s, u"Corvane"_s };
    // The answer does not matter here: the failure it causes only tells the test that the request
    // has been made.
    desk.server.on("POST", u"/ticket"_s, corvane::test::ScriptedResponse::json("{}", 500));
    auto form = desk.form();
    form->email.set(u"alice@example.org"_s);
    form->subject.set(u"Alice Moreau: Corvane sync"_s);
    form->body.set(u"Alice Moreau cannot sync."_s);
    QSignalSpy failed(form.get(), &SupportTicketForm::failed);
    ASSERT_TRUE(form->submit());
    ASSERT_TRUE(processEventsUntil([&] { return failed.count() == 1; }));
    const auto requests = desk.server.requestsTo("POST", u"/ticket"_s);
    ASSERT_EQ(requests.size(), 1u);
    const Json body = test::bodyOf(requests.front());
    // The redactor double uses PERSON_1 for every name it knows, so two different names end up as
    // the same placeholder.
    EXPECT_EQ(body["subject"], "PERSON_1: PERSON_1 sync");
    EXPECT_EQ(QString::fromStdString(body["body"].get<std::string>()),
        u"PERSON_1 cannot sync.\n\n--- System Information ---\n"_s + systemInformationBlock(form->context(), facts()));
    // Searches the whole request, not just the two fields above, so the name cannot slip out
    // through another one.
    EXPECT_FALSE(QString::fromUtf8(requests.front().body).contains(u"Alice Moreau"_s));
}

// The description quotes the conversation with stamps the program wrote; the user may edit around
// them. A date the user wrote leaves redacted, the stamps' dates as written.
TEST(SupportTexts, TheTicketsConversationStampsAreTheProgramsAndLeaveAsWritten)
{
    TicketDesk desk;
    // The "name" is the very date the stamps carry, so any stamp that went through the redactor
    // would come out as PERSON_1.
    desk.redactor->names = { u"12/15/25"_s };
    desk.manager.messages.set(conversation(2));
    desk.server.on("POST", u"/ticket"_s, corvane::test::ScriptedResponse::json("{}", 500));
    // Built directly and not through desk.form(), because the stamps need the US English locale to
    // read 12/15/25.
    SupportTicketForm form(
        desk.manager, desk.defaults,
        SupportChatContext::forPane(u"Support"_s, QDateTime::currentDateTimeUtc(), facts()), [] { return facts(); },
        QLocale(QLocale::English, QLocale::UnitedStates));
    form.email.set(u"me@example.org"_s);
    // Appends to the pre-filled text instead of replacing it, so the quoted conversation and its
    // stamps stay in the description.
    form.body.set(form.body.get() + u"It broke again on 12/15/25."_s);
    QSignalSpy failed(&form, &SupportTicketForm::failed);
    ASSERT_TRUE(form.submit());
    ASSERT_TRUE(processEventsUntil([&] { return failed.count() == 1; }));
    const auto requests = desk.server.requestsTo("POST", u"/ticket"_s);
    ASSERT_EQ(requests.size(), 1u);
    const QString body = QString::fromStdString(test::bodyOf(requests.front())["body"].get<std::string>());
    EXPECT_TRUE(body.startsWith(u"--- Recent Conversation History ---\n\n[12/15/25, 5:41:07 PM] User: q0\n\n"
                                "[12/15/25, 5:41:08 PM] Support: a1\n\n"_s))
        << body.toStdString();
    EXPECT_TRUE(body.contains(u"Additional Information:\nIt broke again on PERSON_1."_s)) << body.toStdString();
}

} // namespace
} // namespace corvane::support
