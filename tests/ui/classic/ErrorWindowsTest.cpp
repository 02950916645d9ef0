/*
 * Checks the classic error, explain and try-it views from the outside: a test puts text into
 * AppState or UserDefaults, builds a view on them, and reads back labels, button states, usage
 * events and the URLs handed to the opener. Mail and compose URLs are parsed again with QUrlQuery,
 * so the comparison is on the text a receiver gets and not on its escaped form. Some tests change
 * the state or defaults while a view is alive, so the view has to follow them and not keep what it
 * saw at construction. The splitting of a failure text is tested alone and then on the window.
 */
#include "ui/classic/ErrorWindows.h"
#include "ui/classic/CorvaneTryView.h"

#include "ai/engine/AIEngine.h"
#include "ai/provider/ProviderFailureWords.h"

#include "ClassicTestSupport.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "mainwindow/InstallationMail.h"
#include "process/AppState.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrlQuery>

namespace corvane::ui {
namespace {

using classic_test::OpenedUrls;

// QUrlQuery leaves a "+" as a plus and does not read it as a space, so a body whose spaces were
// written as "+" would come back with pluses and fail the comparisons. FullyDecoded turns percent
// escapes back into plain characters, those of "&" and "=" included.
QString bodyOf(const QUrl& mail)
{
    return QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}

// The views are locals of the test bodies, so they are gone before state, defaults and opened,
// which they go on using after construction. An address, a support ID and an error are preset, so
// a test sets just what it is about.
class ErrorViewTest : public ::testing::Test
{
protected:
    ErrorViewTest()
    {
        defaults->setValue(supportEmailAddressKey, QStringLiteral("help@corvane.example"));
        defaults->setValue(QStringLiteral("anonymousId"), QStringLiteral("anon-7"));
        state.setErrorTitle(QStringLiteral("Backend Error"));
        // These characters have a meaning in a query: with a bare "&" the body would end after
        // "Rates ", and " limits: a+b" would be read as the name of another parameter.
        state.setErrorText(QStringLiteral("Rates & limits: a+b=c"));
    }
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AppState state;
    OpenedUrls opened;
};

// The mail carries the error whole ("&", "=" and "+" included), the edition's provider line, the
// last failed action once, and the diagnostic as its last line only when there is one.
TEST_F(ErrorViewTest, TheSupportMailCarriesTheErrorAndItsDiagnosticLines)
{
    struct Case
    {
        const char* name;
        bool tovalo;
        const char* metaData;
        const char* lastFailed;
        // Compared with endsWith, so a line added after it in the mail fails the case.
        const char* expectedTail;
    };
    // The order matters, because the cases share the fixture's defaults. The first stores a last
    // failed action and the later two expect none, which holds because composing the first mail
    // removes the key.
    const Case cases[] = {
        { "plain", false, "", "Rewrite - gpt-4o - openAI", "\n lastFailedActionAndModel - Rewrite - gpt-4o - openAI" },
        { "with model", false, "claude-3", "", "\n lastFailedActionAndModel - \n Model - claude-3" },
        { "tovalo", true, "", "", "\n Provider - Tovalo\n lastFailedActionAndModel - " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string leaves the key absent instead of storing an empty value, so the later
        // cases cover a user with no failed action on record.
        if (*c.lastFailed) {
            defaults->setValue(QStringLiteral("lastFailedActionAndModel"), QString::fromUtf8(c.lastFailed));
        }
        ErrorView view(state, *defaults, c.tovalo, opened.opener(), QString(), QString::fromUtf8(c.metaData));
        const QUrl mail = view.composeSupportMail();
        // A failed ASSERT leaves the whole test, not just this case, so the cases after it do not
        // run.
        ASSERT_TRUE(mail.isValid());
        EXPECT_EQ(mail.scheme(), u"mailto");
        EXPECT_EQ(mail.path(), u"help@corvane.example");
        const QUrlQuery query(mail);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), u"Corvane Help");
        const QString body = bodyOf(mail);
        // The comparison stops before the version number, which changes from build to build.
        EXPECT_TRUE(body.startsWith(u"Hi Corvane Support,\n\nError message:Rates & limits: a+b=c\n\n App version: "))
            << body.toStdString();
        EXPECT_TRUE(body.contains(u"\n Anonymous Support ID - anon-7\n OS Version - "));
        EXPECT_TRUE(body.endsWith(QString::fromUtf8(c.expectedTail))) << body.toStdString();
        EXPECT_FALSE(defaults->contains(QStringLiteral("lastFailedActionAndModel"))) << "read once";
    }
}

// A writing command's failure, as the sends describe it, in the words the window shows.
TEST(ErrorViewWords, AServicesFailureIsTitledInWordsAboveItsOwnWords)
{
    // The description is the raw failure text; heading, words and caption are the three parts it
    // must be split into.
    struct Case
    {
        const char* description;
        const char* heading;
        const char* words;
        const char* caption;
    };
    // The reason may follow the status after a comma or a line break: "Bad Response: 401, invalid
    // key" and "Bad Response: 429\nSlow down. ..." both give the text behind the separator as the
    // words. A status with no reason gets a stock sentence. Without a status the whole text
    // becomes the words, under a general heading and with an empty caption.
    const Case cases[] = {
        { "Bad Response: 503\n\u201cThe model is busy\u201d", "The AI service is unavailable right now",
            "\u201cThe model is busy\u201d", "HTTP status 503" },
        { "Bad Response: 401, invalid key", "The AI service refused the key", "invalid key", "HTTP status 401" },
        { "Bad Response: 404", "The AI service does not know this model or address", "The service gave no reason.",
            "HTTP status 404" },
        { "Bad Response: 429\nSlow down. Try again in 20 seconds.", "The AI service asks to slow down",
            "Slow down. Try again in 20 seconds.", "HTTP status 429" },
        { "Bad Response: 500", "The AI service failed to answer", "The service gave no reason.", "HTTP status 500" },
        { "The server refused the connection.", "The AI provider could not answer",
            "The server refused the connection.", "" },
        // The server a failure names is said beside the status, never among the service's words.
        { "Bad Response: 401, invalid key\n\nServer: api.example.com", "The AI service refused the key", "invalid key",
            "HTTP status 401 from api.example.com" },
        { "The server refused the connection.\n\nServer: 127.0.0.1:1234", "The AI provider could not answer",
            "The server refused the connection.", "Server: 127.0.0.1:1234" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const ProviderFailureWords words = ProviderFailureWords::from(QString::fromUtf8(c.description));
        EXPECT_EQ(words.heading, QString::fromUtf8(c.heading));
        EXPECT_EQ(words.words, QString::fromUtf8(c.words));
        EXPECT_EQ(words.caption, QString::fromUtf8(c.caption));
    }
}

// A writing command's failure names the server that failed on the window, as its caption, and
// keeps the line out of the service's words.
TEST_F(ErrorViewTest, AFailedCommandsWindowNamesTheServerThatFailed)
{
    state.setErrorTitle(AIEngine::backendErrorTitle);
    state.setErrorText(QStringLiteral("Bad Response: 503\nThe model is busy\n\nServer: 127.0.0.1:8081"));
    ErrorView view(state, *defaults, false, opened.opener(), QString(), QString());
    // isVisible() is true just for a widget whose parents are shown too, so the check on the
    // caption needs the window on screen.
    view.show();
    // findChild matches both type and object name and gives null otherwise, so renaming a label in
    // the view breaks the lookup; the ASSERT below stops the test before a null is used.
    auto* caption = view.findChild<QLabel*>(QStringLiteral("errorCaption"));
    auto* message = view.findChild<QLabel*>(QStringLiteral("errorMessage"));
    ASSERT_TRUE(caption && message);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("HTTP status 503 from 127.0.0.1:8081"));
    EXPECT_EQ(message->text(), QStringLiteral("The model is busy"));
}

// The error text can come from a remote service, so its markup has to reach the user as typed
// characters, on the window and in the mail alike.
TEST_F(ErrorViewTest, ShowsTheSharedErrorAsPlainTextAndContactSupportOpensTheMail)
{
    // A QLabel left on its default format would detect the tags and render "brain" in bold,
    // without the tags.
    state.setErrorText(QStringLiteral("<b>brain</b> [link](https://x.example)"));
    ErrorView view(state, *defaults, false, opened.opener(), QStringLiteral("book"), QString());
    auto* message = view.findChild<QLabel*>(QStringLiteral("errorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_TRUE(message->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(view.messageText(), u"<b>brain</b> [link](https://x.example)");
    EXPECT_TRUE(view.showsImage());
    // An empty name takes away the picture given to the constructor, so details can be replaced on
    // a live view.
    view.setDetails(QString(), QString());
    EXPECT_FALSE(view.showsImage());
    view.setDetails(QStringLiteral("no-such-picture"), QString());
    EXPECT_FALSE(view.showsImage()) << "an unknown picture shows nothing";

    state.setErrorTitle(QStringLiteral("Brain error"));
    EXPECT_EQ(view.titleText(), u"Brain error") << "the view follows the shared state";
    view.show();
    QTest::mouseClick(view.contactButton(), Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    // The body is built from the shared error, so the tags must arrive in the mail unchanged as
    // well.
    EXPECT_TRUE(bodyOf(opened.urls.first()).contains(u"Error message:<b>brain</b>"));

    // The address is changed after the view was built, so the click has to read it anew. Two
    // spaces count as no address, and the count stays at the 1 of the earlier click.
    defaults->setValue(supportEmailAddressKey, QStringLiteral("  "));
    QTest::mouseClick(view.contactButton(), Qt::LeftButton);
    EXPECT_EQ(opened.urls.size(), 1) << "a mail without an address opens nothing";
}

// There is no expectation in this body; it lays out both views with typical content and hands them
// over for the shots. The fixed sizes keep the layout independent of the size hints.
TEST_F(ErrorViewTest, ErrorAndExplainWindowsInTheLightAndTheDarkLook)
{
    ErrorView error(state, *defaults, false, opened.opener(), QStringLiteral("book"), QString());
    error.resize(480, 300);
    classic_test::shootLightAndDark(error, QStringLiteral("classic-error"));

    state.setExplainText(QStringLiteral("This function sorts the list in place and returns nothing."));
    ExplainView explain(state, nullptr, QStringLiteral("Explain the following code,\n"));
    explain.resize(540, 400);
    classic_test::shootLightAndDark(explain, QStringLiteral("classic-explain"));
}

// Covers both directions between the editor and AppState: an edit goes into the shared text, and a
// new shared text replaces what the editor holds.
TEST(ExplainViewTest, EditsGoToTheSharedTextAndTheFollowUpIsBuiltFromThem)
{
    AppState state;
    state.setExplainText(QStringLiteral("It sorts."));
    ExplainView view(state, nullptr, QStringLiteral("Explain the following code,\n"));
    EXPECT_EQ(view.editor()->string(), u"It sorts.");
    // QPlainTextEdit emits textChanged for setPlainText as it does for typing, so this takes the
    // path of a user's edit.
    view.editor()->editor()->setPlainText(QStringLiteral("It sorts, in place."));
    EXPECT_EQ(state.explainText(), u"It sorts, in place.");
    // Built from the edited text, a blank line and the question. The command given to the
    // constructor is not part of it.
    EXPECT_EQ(view.followUpRequest(), u"It sorts, in place.\n\nHow does it do that?");
    state.setExplainText(QStringLiteral("A newer answer"));
    EXPECT_EQ(view.editor()->string(), u"A newer answer") << "a new answer shows in the open window";
    EXPECT_TRUE(view.tellMeMoreButton()->isActionDisabled()) << "nothing to ask without an engine";
}

// The compose page receives the exact sample: "+" stays a plus, line breaks and typographic
// quotes arrive whole.
TEST(CorvaneTryViewTest, TheGmailAddressParsesBackToTheExactSample)
{
    // Has spaces and pluses side by side, the two characters that form-style encoding mixes up.
    const QString keys = QStringLiteral("Ctrl + Alt + Space");
    const QUrl url = tryIt::gmailComposeUrl(
        QUrl(QStringLiteral("https://mail.google.com/mail/u/0/")), QStringLiteral("help@corvane.example"), keys);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.host(), u"mail.google.com");
    EXPECT_EQ(url.path(), u"/mail/u/0/");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("fs")), u"1");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("tf")), u"cm");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("source")), u"mailto");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("su"), QUrl::FullyDecoded), tryIt::subject);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), u"help@corvane.example");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), tryIt::mailSample(keys));
    // In the encoded address a space must be %20 and a plus %2B, so " + " becomes "%20%2B%20". A
    // bare "+" could be read as a space by the receiving page.
    EXPECT_FALSE(url.toEncoded().contains("Ctrl + Alt + Space")) << "no raw plus or space in the address";
    EXPECT_TRUE(url.toEncoded().contains("Ctrl%20%2B%20Alt%20%2B%20Space"));
    EXPECT_TRUE(tryIt::mailSample(keys).contains(u"(Ctrl + Alt + Space)"));
    // The sample ends in a typographic quote and a line break; the body comparison above therefore
    // also covers a trailing break that trimming would lose.
    EXPECT_TRUE(tryIt::mailSample(keys).endsWith(u"Switzerland\u201D\n"));
    EXPECT_EQ(tryIt::notesSample(keys).count(u'\n'), 15);

    // The result for a file address is an invalid QUrl, which a caller can tell from a usable one
    // with isValid().
    EXPECT_FALSE(tryIt::gmailComposeUrl(QUrl(QStringLiteral("file:///etc/passwd")), QString(), keys).isValid());
}

// The click on Notes comes first, while the event list is still empty, so the later comparison of
// the whole list shows that the Mail event is the single one sent.
TEST(CorvaneTryViewTest, NotesIsUnavailableHereAndGmailOpensTheComposePageWithItsEvent)
{
    QList<QString> events;
    // The log is installed for the code at large and its sink writes into the local list by
    // reference, so it is taken out again once the events are compared.
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&events](const QString& name, const UsageProperties& properties) {
            const auto info = properties.constFind(QStringLiteral("info"));
            // Flattens an event to "name:info"; one without an info property ends in the bare
            // colon, so a missing property shows up in the comparison.
            events.append(name + QStringLiteral(":") + (info == properties.cend() ? QString() : info->toString()));
        }));
    OpenedUrls opened;
    CorvaneTryView view(opened.opener(), QUrl(tryIt::defaultComposePage), QStringLiteral("help@corvane.example"),
        QStringLiteral("Ctrl + Alt + Space"), false);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.notesButton()->isEnabled());
    auto* unavailable = view.findChild<QLabel*>(QStringLiteral("notesUnavailable"));
    ASSERT_NE(unavailable, nullptr);
    EXPECT_EQ(unavailable->text(), u"Not available on Linux");
    // Qt does not deliver mouse clicks to a disabled widget, so neither a signal nor an event may
    // come from this one.
    QTest::mouseClick(view.notesButton(), Qt::LeftButton);
    EXPECT_TRUE(events.isEmpty()) << "a disabled Notes sends no event";

    QTest::mouseClick(view.gmailButton(), Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(QUrlQuery(opened.urls.first()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
        tryIt::mailSample(QStringLiteral("Ctrl + Alt + Space")));
    EXPECT_EQ(events, QList<QString> { QStringLiteral("User.Onboarding.Try.Mail:Mail") });
    installUsageLog(nullptr);

    view.hide();
    classic_test::shootLightAndDark(view, QStringLiteral("classic-try"));
}

} // namespace
} // namespace corvane::ui
