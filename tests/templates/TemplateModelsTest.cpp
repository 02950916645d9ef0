/*
 * Drives the template window models against scripted services and checks what each window shows,
 * sends and stores. A test queues replies, fills in a model and submits it, then runs the event
 * loop until the model is no longer busy. Queued replies are handed out in the order the requests
 * are made, so the order of submits decides who gets which text. Replies held behind a gate let a
 * test choose the order of arrival. The services also record requests, decks, insertions and
 * copies, which the tests compare with the models' own state.
 */
#include "templates/ShortFormModels.h"
#include "templates/WriterModels.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedTemplateServices.h"

#include <gtest/gtest.h>

namespace corvane::templates {
namespace {

using async_test::processEventsUntil;
using test::ScriptedTemplateServices;

// GoogleTest builds a new fixture for each test, so queues, records and settings start afresh. The
// models are locals of the test bodies and are destroyed before the services they were given.
class TemplateModelsTest : public ::testing::Test
{
protected:
    ScriptedTemplateServices services;
};

// Two windows ask at once: each reply lands in the window that asked, and neither touches the
// other's output.
TEST_F(TemplateModelsTest, EachReplyLandsInTheWindowThatAsked)
{
    EmailTemplateModel email(services);
    BookTemplateModel book(services);
    // Queued first, so it belongs to the e-mail model, which submits first below. It stays held
    // until its gate is opened, while the book's reply can arrive.
    const auto emailGate = services.replyLater(QStringLiteral("Launch day\nWe are live."));
    services.reply(QStringLiteral("  1. Keep going  \n"));
    email.entries.purpose = QStringLiteral("Launch");
    email.submit();
    book.title = QStringLiteral("Dune");
    book.submit();
    ASSERT_TRUE(processEventsUntil([&] { return !book.isBusy(); }));
    // The blanks around the reply are trimmed, but the list number stays, unlike in the blog's
    // ideas.
    EXPECT_EQ(book.output(), u"1. Keep going");
    EXPECT_TRUE(email.isBusy());
    EXPECT_TRUE(email.body().isEmpty());
    ScriptedTemplateServices::open(emailGate);
    ASSERT_TRUE(processEventsUntil([&] { return !email.isBusy(); }));
    // The first line of the reply becomes the subject and the rest the body.
    EXPECT_EQ(email.subject(), u"Launch day");
    EXPECT_EQ(email.body(), u"We are live.");
    EXPECT_EQ(book.output(), u"1. Keep going") << "the e-mail reply stayed in its window";
    ASSERT_EQ(services.requests.size(), 2u);
    EXPECT_EQ(services.requests[0].type, u"email");
    EXPECT_EQ(services.requests[1].feature, TemplateFeature::utility);
}

// A Submit made while an earlier one is still out wins: the earlier reply, arriving later, is
// dropped, and the window stays busy until its latest request is answered.
TEST_F(TemplateModelsTest, ANewerSubmitSupersedesADelayedOne)
{
    BookTemplateModel book(services);
    const auto first = services.replyLater(QStringLiteral("Old answer"));
    const auto second = services.replyLater(QStringLiteral("New answer"));
    book.title = QStringLiteral("Dune");
    book.submit();
    book.level = QStringLiteral("Quotes");
    book.submit();
    // Opens the gates in reverse, so the newer answer arrives while the older request is still
    // out.
    ScriptedTemplateServices::open(second);
    ASSERT_TRUE(processEventsUntil([&] { return !book.isBusy(); }));
    EXPECT_EQ(book.output(), u"New answer");
    ScriptedTemplateServices::open(first);
    // Waits on the services' own count: the model is already idle and a dropped reply changes
    // nothing in it, so without this the checks could run before the old answer came in.
    ASSERT_TRUE(processEventsUntil([&] { return services.answered == 2; }));
    EXPECT_EQ(book.output(), u"New answer");
    EXPECT_FALSE(book.isBusy());
    // The run number counts submits, not answers shown: two submits give 2, although one reply was
    // dropped.
    EXPECT_EQ(book.runId(), 2u);
}

TEST_F(TemplateModelsTest, AFailureShowsInTheWindowAndKeepsTheOutput)
{
    RepurposeTemplateModel repurpose(services);
    repurpose.setInput(QStringLiteral("A text that is long enough to repurpose"));
    services.reply(QStringLiteral("\nFirst post\n"));
    repurpose.request(3);
    ASSERT_TRUE(processEventsUntil([&] { return !repurpose.isBusy(); }));
    EXPECT_EQ(repurpose.output(), u"\nFirst post\n") << "shown as it came";
    services.fail(QStringLiteral("The service is down."));
    repurpose.request(4);
    ASSERT_TRUE(processEventsUntil([&] { return !repurpose.isBusy(); }));
    // The failed request leaves the earlier text in place but still moves the active position,
    // from 3 to 4.
    EXPECT_EQ(repurpose.error(), u"The service is down.");
    EXPECT_EQ(repurpose.output(), u"\nFirst post\n");
    EXPECT_EQ(repurpose.activePosition(), 4);
}

TEST_F(TemplateModelsTest, RepurposeSendsItsInputOnceCleanedAndRefusesNone)
{
    // Has to be stored before the model is built, which picks up its language from this setting.
    services.defaults->setValue(languageKey, QStringLiteral("Dutch"));
    RepurposeTemplateModel repurpose(services);
    EXPECT_EQ(repurpose.language, u"Dutch");
    // Input of nothing but blanks is refused with an error before any request is made.
    repurpose.setInput(QStringLiteral("  \n "));
    repurpose.request(2);
    EXPECT_FALSE(repurpose.error().isEmpty());
    EXPECT_TRUE(services.requests.empty());

    repurpose.setInput(QStringLiteral("Short line"));
    repurpose.language = QStringLiteral("Greek");
    services.reply(QStringLiteral("tweet"));
    repurpose.request(1);
    ASSERT_TRUE(processEventsUntil([&] { return !repurpose.isBusy(); }));
    ASSERT_EQ(services.requests.size(), 1u);
    EXPECT_TRUE(services.requests[0].prompt.contains(u"\nShort line\n")) << "not cleaned a second time";
    EXPECT_EQ(services.defaults->stringValue(languageKey), u"Dutch") << "a single tweet keeps no language";
    EXPECT_TRUE(repurpose.error().isEmpty());
}

TEST_F(TemplateModelsTest, TheBlogWalksItsStagesAndRepliesFillTheStageAsked)
{
    BlogTemplateModel blog(services);
    // With no language stored, the blog starts in English.
    EXPECT_EQ(blog.language(), u"English");
    blog.submit();
    EXPECT_EQ(blog.error(), u"Describe your blog first.");
    EXPECT_TRUE(services.requests.empty());

    blog.setDescription(QStringLiteral("Sleep"));
    blog.setLanguage(QStringLiteral("Spanish"));
    // The numbering is taken off each line and the last line break adds no empty idea: "1.
    // Rest\n2. Dream\n" gives Rest and Dream.
    services.reply(QStringLiteral("1. Rest\n2. Dream\n"));
    blog.submit();
    ASSERT_TRUE(processEventsUntil([&] { return !blog.isBusy(); }));
    EXPECT_EQ(blog.ideas(), (QStringList { QStringLiteral("Rest"), QStringLiteral("Dream") }));
    EXPECT_EQ(services.defaults->stringValue(languageKey), u"Spanish");
    // Having ideas is not enough to move on; a title must be set first.
    EXPECT_FALSE(blog.canGoNext());
    blog.setTitle(QStringLiteral("Dream"));
    EXPECT_TRUE(blog.canGoNext());
    EXPECT_EQ(blog.copyText(), u"Dream");
    blog.next();
    EXPECT_EQ(blog.stage(), blogStage::outline);

    // Held back so that the stage can change between the request and its reply.
    const auto outline = services.replyLater(QStringLiteral("1. One\n2. Two\n3. Three"));
    blog.submit();
    blog.setStage(blogStage::ideas);
    ScriptedTemplateServices::open(outline);
    ASSERT_TRUE(processEventsUntil([&] { return !blog.isBusy(); }));
    EXPECT_EQ(blog.headings().size(), 3) << "the outline went to its stage though the user moved on";
    EXPECT_EQ(blog.ideas().size(), 2);
    // Positions count from zero, so 1 removes "Two".
    blog.removeHeading(1);
    EXPECT_EQ(blog.headings(), (QStringList { QStringLiteral("One"), QStringLiteral("Three") }));
    EXPECT_EQ(blog.outlineText(), u"One\nThree");

    blog.setStage(blogStage::full);
    // The full stage has a fixed level: the attempt to set "Default" below has no effect, and the
    // request goes out with temperature 0.9.
    EXPECT_EQ(blog.creativity(), u"Highly Creative");
    blog.setCreativity(QStringLiteral("Default"));
    EXPECT_EQ(blog.creativity(), u"Highly Creative");
    EXPECT_FALSE(blog.canGoNext());
    services.reply(QStringLiteral("  The post.  "));
    blog.submit();
    ASSERT_TRUE(processEventsUntil([&] { return !blog.isBusy(); }));
    EXPECT_EQ(blog.fullBlog(), u"The post.");
    // The first heading left becomes the title of the request. The prompt ends with the remaining
    // headings, a blank line and that first heading with a colon, so the removed "Two" must not
    // appear there.
    EXPECT_EQ(services.requests.back().title, u"One");
    EXPECT_TRUE(services.requests.back().prompt.endsWith(u"One\nThree\n\nOne:\n"));
    EXPECT_DOUBLE_EQ(services.requests.back().temperature, 0.9);
    blog.setStage(blogStage::ideas);
    EXPECT_EQ(blog.creativity(), u"Highly Creative") << "leaving the stage keeps the level";
}

TEST_F(TemplateModelsTest, CopyRefusesAnEmptyDescriptionAndEndsItWithAPeriod)
{
    CopyTemplateModel copy(services);
    // Even an empty result reads as one line break, and the finished text below also ends with
    // one.
    EXPECT_EQ(copy.output(), u"\n");
    EXPECT_EQ(copy.placeholder(), u"Type the blog information.");
    copy.submit();
    EXPECT_FALSE(copy.error().isEmpty());
    EXPECT_TRUE(services.requests.empty());
    copy.setKind(copyKind::googleAd);
    EXPECT_EQ(copy.label(), u"Describe your product or service");
    copy.setDescription(QStringLiteral("HR tool"));
    services.reply(QStringLiteral("Ad Title 1: Easy HR\nAd Title 2: Paperless"));
    copy.submit();
    // Checked before the reply is awaited: the period is added to the field itself during
    // submit().
    EXPECT_EQ(copy.description(), u"HR tool.");
    ASSERT_TRUE(processEventsUntil([&] { return !copy.isBusy(); }));
    // The "Ad Title 1:" labels are cut off and only the texts stay, one to a line.
    EXPECT_EQ(copy.output(), u"Easy HR\nPaperless\n");
    EXPECT_TRUE(copy.error().isEmpty()) << "a new Submit clears the earlier refusal";
}

TEST_F(TemplateModelsTest, AnEmailReplyWithoutALineBreakKeepsTheSubject)
{
    EmailTemplateModel email(services);
    email.entries.language = QString();
    // Two replies for two submits. The second has no line break, so it is taken wholly as body and
    // the subject "Hello" stays from the first.
    services.reply(QStringLiteral("Hello\nBody"));
    services.reply(QStringLiteral("Only a body"));
    email.submit();
    ASSERT_TRUE(processEventsUntil([&] { return !email.isBusy(); }));
    email.submit();
    ASSERT_TRUE(processEventsUntil([&] { return !email.isBusy(); }));
    EXPECT_EQ(email.subject(), u"Hello");
    EXPECT_EQ(email.body(), u"Only a body");
    EXPECT_FALSE(services.defaults->contains(languageKey)) << "an empty language is not kept";
}

TEST_F(TemplateModelsTest, RepliesAreInsertedAndCopiedAsEdited)
{
    services.defaults->setValue(languageKey, QString());
    ReplyEmailModel reply(services, QStringLiteral("Gmail"));
    reply.setIncoming(QStringLiteral("Can we meet?"));
    services.reply(QStringLiteral(" Sure! "));
    reply.reply(true);
    // The position is set as soon as the request is made, before any reply has come.
    EXPECT_EQ(reply.activePosition(), 1);
    ASSERT_TRUE(processEventsUntil([&] { return !reply.isBusy(); }));
    EXPECT_EQ(reply.output(), u"Sure!");
    EXPECT_TRUE(services.requests[0].prompt.startsWith(u"You are an email reply bot."));
    // Changes the text after the reply, so that insert() and copy() are seen to take the current
    // output and not the reply as received.
    reply.setOutput(QStringLiteral("Sure, Tuesday."));
    reply.insert();
    reply.copy();
    EXPECT_EQ(services.inserted, QStringList { QStringLiteral("Sure, Tuesday.") });
    EXPECT_EQ(services.copied, QStringList { QStringLiteral("Sure, Tuesday.") });
}

// A deck is routed by its kind: one titled "Repurpose" is still written as a deck.
TEST_F(TemplateModelsTest, PresentationsGoToTheDeckWriterWhateverTheirTitle)
{
    PresentationModel deck(services);
    deck.title = QStringLiteral("Repurpose");
    deck.language = QStringLiteral("Italian");
    services.reply(QStringLiteral("[{\"Title\":\"A\",\"Body\":\"B\",\"Type\":\"Text\"}]"));
    deck.submit();
    ASSERT_TRUE(processEventsUntil([&] { return !deck.isBusy(); }));
    ASSERT_EQ(services.decks.size(), 1u);
    EXPECT_EQ(services.decks[0].second, u"Repurpose");
    EXPECT_EQ(deck.savedDeck(), u"/exports/Repurpose.pptx");
    EXPECT_EQ(services.defaults->stringValue(languageKey), u"Italian");

    // From here on the deck writer reports this error. The reply itself still arrives, so the
    // failure comes from the writing step, and the path saved by the first run must be cleared.
    services.deckError = QStringLiteral("Could not format slides for presentation. Please check your content.");
    services.reply(QStringLiteral("[]"));
    deck.submit();
    ASSERT_TRUE(processEventsUntil([&] { return !deck.isBusy(); }));
    EXPECT_TRUE(deck.savedDeck().isEmpty());
    EXPECT_EQ(deck.error(), services.deckError);
}

} // namespace
} // namespace corvane::templates
