#include "templates/TemplatePrompts.h"
#include "templates/TemplateForms.h"

#include "ai/engine/Presentation.h"
#include "foundation/UserDefaults.h"
#include "redaction/ProgramText.h"

#include <gtest/gtest.h>

namespace corvane::templates {
namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(TemplateFormsTest, TheLanguageStartsFromTheLastStoredOne)
{
    struct Case
    {
        const char* name;
        std::optional<QVariant> stored;
        const char* expected;
    };
    const Case cases[] = {
        { "nothing stored", std::nullopt, "English" },
        { "a language", QVariant(QStringLiteral("French")), "French" },
        { "empty text stays empty", QVariant(QString()), "" },
        { "not a text", QVariant(42), "English" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        if (c.stored) {
            defaults->setValue(languageKey, *c.stored);
        }
        EXPECT_EQ(defaultLanguage(*defaults), q(c.expected));
    }
    const std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    rememberLanguage(*defaults, QString());
    EXPECT_FALSE(defaults->contains(languageKey)) << "an empty language is not kept";
    rememberLanguage(*defaults, QStringLiteral(" Dutch "));
    EXPECT_EQ(defaultLanguage(*defaults), u" Dutch ");
}

TEST(TemplateFormsTest, OptionListsAndCopyTables)
{
    EXPECT_EQ(tones().join(u','), u"Friendly,Professional,Polite,Confident,Academical,Childish");
    EXPECT_EQ(sectionCounts().size(), 23);
    EXPECT_EQ(sectionCounts().first(), u"4");
    EXPECT_EQ(sectionCounts().last(), u"26");
    EXPECT_EQ(copyKinds().join(u','), u"Email Subject,Blog Headline,Google Ad");
    EXPECT_EQ(copyAnswerStem(copyKind::googleAd), u"Ad Title 1");
    EXPECT_EQ(copyPlaceholder(copyKind::emailSubject), u"Type the email information.");
    EXPECT_EQ(copyLabel(copyKind::googleAd), u"Describe your product or service");
    EXPECT_FALSE(copyTemplate(QStringLiteral("blog headline"))) << "kinds match exactly";
    EXPECT_FALSE(copyAnswerStem(QStringLiteral("Tweet")));

    struct Shape
    {
        const QString& kind;
        qsizetype lines;
        qsizetype bytes;
    };
    for (const Shape& shape : { Shape { copyKind::blogHeadline, 16, 0 }, Shape { copyKind::emailSubject, 15, 686 },
             Shape { copyKind::googleAd, 10, 863 } }) {
        SCOPED_TRACE(shape.kind.toStdString());
        const QString text = copyTemplate(shape.kind).value();
        EXPECT_EQ(text.split(u'\n').size(), shape.lines);
        if (shape.bytes > 0) {
            EXPECT_EQ(text.toUtf8().size(), shape.bytes);
        }
    }
    const QString blog = copyTemplate(copyKind::blogHeadline).value();
    EXPECT_TRUE(blog.startsWith(u'\n'));
    EXPECT_TRUE(blog.contains(u"isn\u2019t just about what you say; it\u2019s about")) << "typographic apostrophes";
    EXPECT_TRUE(blog.contains(u"blog post's provided description"));
}

struct BlogCase
{
    const char* name;
    BlogEntries entries;
    std::optional<QString> prompt;
    int tokens = 450;
    QString title;
};

TEST(TemplatePromptsTest, BlogStages)
{
    auto entries = [](const QString& stage) {
        BlogEntries made;
        made.stage = stage;
        made.language = QStringLiteral("English");
        return made;
    };
    BlogEntries ideas = entries(blogStage::ideas);
    ideas.description = QStringLiteral("Sleep for founders");
    ideas.keywords = QStringLiteral("Sleep, Eat");
    ideas.audience = QStringLiteral(" ");
    BlogEntries ideasPlain = entries(blogStage::ideas);
    ideasPlain.description = QStringLiteral("Tea");
    ideasPlain.language = QStringLiteral("  ");
    BlogEntries ideasBlank = entries(blogStage::ideas);
    ideasBlank.description = QStringLiteral(" \n ");
    BlogEntries outline = entries(blogStage::outline);
    outline.title = QStringLiteral("Night owls");
    outline.keywords = QStringLiteral("a, ,b");
    outline.audience = QStringLiteral("  ");
    BlogEntries outlineAudience = entries(blogStage::outline);
    outlineAudience.title = QStringLiteral("T");
    outlineAudience.sectionCount = QStringLiteral("4");
    outlineAudience.audience = QStringLiteral("Parents");
    outlineAudience.language = QString();
    BlogEntries full = entries(blogStage::full);
    full.title = QStringLiteral("Night owls");
    full.language = QStringLiteral(" ");
    full.outline = QStringLiteral("Why we stay up\nHow to stop");
    BlogEntries fullEmpty = entries(blogStage::full);
    fullEmpty.title = QStringLiteral("X");
    BlogEntries noTitle = entries(blogStage::outline);
    BlogEntries unknown = entries(QStringLiteral("Blog ideas"));
    unknown.description = QStringLiteral("x");

    const BlogCase cases[] = {
        { "ideas with keywords and an audience of a space", ideas,
            q("Generate blog topics for  \"Sleep for founders\". Each topic should be about one thing, should be "
              "catchy, and a maximum of 120 characters. Write it in English.\nKeywords to focus: Sleep, Eat\n"
              "Target audience: \n") },
        { "ideas with a blank language", ideasPlain,
            q("Generate blog topics for  \"Tea\". Each topic should be about one thing, should be catchy, and a "
              "maximum of 120 characters.\n") },
        { "ideas without a description", ideasBlank, std::nullopt },
        { "outline with an empty keyword", outline,
            q("Write a blog outline for \"Night owls\". Write at least 6 headings. Each heading should talk about a "
              "specific thing and be within 90 characters. It should talk about topics such as : \"a\", \"\", "
              "\"b\". Write it in English.\n") },
        { "outline with an audience", outlineAudience,
            q("Write a blog outline for \"T\". Write at least 4 headings. Each heading should talk about a specific "
              "thing and be within 90 characters.\nTarget audience:Parents.\n") },
        { "outline without a title", noTitle, std::nullopt },
        { "full post", full,
            q("I am a professional blog writer. I am going to write a detailed blog for the title \"Night owls\" in "
              "1000 words. I will write it in  . The outline given is,\nWhy we stay up\nHow to stop\n\nWhy we stay "
              "up:\n"),
            2500, QStringLiteral("Why we stay up") },
        { "full post without an outline", fullEmpty,
            q("I am a professional blog writer. I am going to write a detailed blog for the title \"X\" in 1000 "
              "words. I will write it in English. The outline given is,\n\n\n:\n"),
            2500, QString() },
        { "a stage spelt otherwise", unknown, std::nullopt },
    };
    for (const BlogCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TemplateRequest> request = blogRequest(c.entries);
        ASSERT_EQ(request.has_value(), c.prompt.has_value());
        if (!request) {
            continue;
        }
        EXPECT_EQ(programText::unmarked(request->prompt), *c.prompt);
        EXPECT_EQ(request->type, c.entries.stage);
        EXPECT_EQ(request->tokens, c.tokens);
        EXPECT_EQ(request->title, c.title);
        EXPECT_EQ(request->feature, TemplateFeature::content);
    }
}

TEST(TemplatePromptsTest, ListItemsLoseOneLeadingNumber)
{
    struct Case
    {
        const char* name;
        const char* reply;
        QStringList items;
    };
    const Case cases[] = {
        { "numbered with a blank line", "1. Alpha\n2. Beta\n\n3. Gamma", { q("Alpha"), q("Beta"), q("Gamma") } },
        { "numbers that are not list numbers", " 1. Space first\n2.No gap\n3) Parenthesis\n   \n\t",
            { q(" 1. Space first"), q("2.No gap"), q("3) Parenthesis") } },
        { "carriage returns", "1. A\r\n2. B\r\n", { q("A"), q("B") } },
        { "only one number goes", "10.  11. Eleven", { q("11. Eleven") } },
        { "other line separators", "1. A\u20282. B\u0085 3. C", { q("A"), q("B"), q(" 3. C") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listWithoutNumbers(q(c.reply)), c.items);
    }
}

TEST(TemplatePromptsTest, EmailPromptAndReplySplit)
{
    const EmailEntries defaults { QStringLiteral("Professional"), QString(), QStringLiteral("English"), QString(),
        QString() };
    const TemplateRequest request = emailRequest(defaults);
    EXPECT_EQ(programText::unmarked(request.prompt),
        u"Write a Professional email for \"\" in English.\nMore info below,\n    \nSubject:");
    EXPECT_EQ(request.type, u"email");
    EXPECT_EQ(request.tokens, 450);
    EXPECT_TRUE(request.title.isEmpty());

    const EmailEntries filled { QStringLiteral("Childish"), QStringLiteral("Launch"), QString(),
        QStringLiteral("New app"), QStringLiteral("  ") };
    EXPECT_EQ(programText::unmarked(emailRequest(filled).prompt),
        u"Write a Childish email for \"Launch\" in .\nMore info below,\nNew app\nTarget audience:       \nSubject:");

    struct Case
    {
        const char* name;
        const char* reply;
        std::optional<QString> subject;
        const char* body;
    };
    const Case cases[] = {
        { "subject, blank line, two lines", " Big news \n\nLine one\nLine two\n", q("Big news"), "Line one\nLine two" },
        { "starts with a line break", "\n Body only ", q(""), "Body only" },
        { "no line break", "  All body  ", std::nullopt, "All body" },
        { "the word Subject stays", "Subject: Hi\nThere", q("Subject: Hi"), "There" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitEmailReply(q(c.reply)), (EmailReply { c.subject, q(c.body) }));
    }
}

TEST(TemplatePromptsTest, CopyPromptsPerKind)
{
    struct Case
    {
        const char* name;
        QString kind;
        const char* description;
        const char* mode;
        const char* language;
        const char* tail;
        const char* sentDescription;
    };
    const Case cases[] = {
        { "blog headline", copyKind::blogHeadline, "Tips for sleep", "Question", "French",
            "Tips for sleep. Write it in French.\nPost title 1:", "Tips for sleep." },
        { "e-mail subject", copyKind::emailSubject, "Spring sale.", "Command", " English ",
            "Spring sale. Write it in  English .\nType:Command\nSubject 1:", "Spring sale." },
        { "google ad", copyKind::googleAd, "HR tool", "Curiosity", "German",
            "HR tool.Type:Curiosity\nAd Title 1:", "HR tool." },
        { "period after a final line break", copyKind::blogHeadline, "Two lines\n", "Descriptive", "",
            "Two lines\n. Write it in .\nPost title 1:", "Two lines\n." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyEntries entries { c.kind, q(c.description), q(c.language), q(c.mode) };
        const std::optional<TemplateRequest> request = copyRequest(entries);
        ASSERT_TRUE(request);
        EXPECT_EQ(programText::unmarked(request->prompt), copyTemplate(c.kind).value() + q(c.tail));
        EXPECT_EQ(request->type, QStringLiteral("Headline") + c.kind);
        EXPECT_EQ(request->tokens, 150);
        EXPECT_EQ(entries.description, q(c.sentDescription));
    }
    CopyEntries blank { copyKind::blogHeadline, QStringLiteral("  "), QStringLiteral("English"), QString() };
    EXPECT_FALSE(copyRequest(blank)) << "an empty description is refused";
    CopyEntries unknown { QStringLiteral("Tweet"), QStringLiteral("x"), QString(), QString() };
    EXPECT_FALSE(copyRequest(unknown));
}

TEST(TemplatePromptsTest, HeadlineRepliesKeepTheTextBetweenColons)
{
    struct Case
    {
        const char* name;
        const char* reply;
        const char* list;
    };
    const Case cases[] = {
        { "numbered stems and plain lines", "1: Alpha :x\nTitle: Beta \n  plain line ",
            "Alpha\nBeta\n  plain line \n" },
        { "continuation of the stem", " A guide to sleep\nPost title 2: Rest well", " A guide to sleep\nRest well\n" },
        { "empty lines stay", "a: b\n\nc: d", "b\n\nd\n" },
        { "an empty reply", "", "\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(headlineList(q(c.reply)), q(c.list));
    }
}

TEST(TemplatePromptsTest, BookLevels)
{
    struct Case
    {
        const char* level;
        const char* prompt;
        int tokens;
    };
    const Case cases[] = {
        { "Takeaways", "Write the important takeaways based on the book \"Dune \"\". Write a maximum of 20 points.",
            450 },
        { "Summary",
            "Summarize the book \"Dune \"\" by chapters. Each summary should consist of a maximum of 300 "
            "words.\nChapter",
            1500 },
        { "Quotes", "Write popular but unique quotes from the book \"Dune \"\". Write a maximum of 20 quotes.", 600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::optional<TemplateRequest> request = bookRequest(q(c.level), QStringLiteral("Dune \""));
        ASSERT_TRUE(request);
        EXPECT_EQ(programText::unmarked(request->prompt), q(c.prompt));
        EXPECT_EQ(request->tokens, c.tokens);
        EXPECT_EQ(request->type, u"book");
        EXPECT_EQ(request->feature, TemplateFeature::utility);
    }
    EXPECT_FALSE(bookRequest(QStringLiteral("takeaways"), QStringLiteral("Dune")));
}

TEST(TemplatePromptsTest, RepurposeKindsEndDifferently)
{
    struct Case
    {
        const char* name;
        int position;
        const char* language;
        const char* prompt;
        const char* type;
        int tokens;
    };
    const Case cases[] = {
        { "single tweet in English", 1, "ENGLISH", "Summarize this for a tweet. Write it in ENGLISH.\nText here\n",
            "tweet", 70 },
        { "single tweet, English and a space", 1, "English ",
            "Summarize this for a tweet. Write it in English .\nText here\n", "tweet", 140 },
        { "single tweet without a language", 1, "", "Summarize this for a tweet. Write it in .\nText here\n", "tweet",
            140 },
        { "five tweets", 2, "French",
            "I am a professional content writer. I rewrite the given content into five tweets to repurpose that on "
            "Twitter. Each tweet should be tailored for the Twitter platform. Write it in French.\nInput:\nText "
            "here\nTweets:",
            "tweet", 600 },
        { "linkedin", 3, "French", "Summarize this to a LinkedIn post. Write it in French.\nText here\n\n", "linkedin",
            600 },
        { "facebook", 4, "French", "Summarize this to a Facebook post. Write it in French.\nText here\n\n\n",
            "facebook", 600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TemplateRequest> request
            = repurposeRequest(c.position, q(c.language), QStringLiteral("Text here"));
        ASSERT_TRUE(request);
        EXPECT_EQ(programText::unmarked(request->prompt), q(c.prompt));
        EXPECT_EQ(request->type, q(c.type));
        EXPECT_EQ(request->tokens, c.tokens);
        EXPECT_EQ(request->title, u"Repurpose");
    }
    EXPECT_FALSE(repurposeRequest(5, QString(), QString()));
    EXPECT_FALSE(repurposeStoresLanguage(1));
    EXPECT_TRUE(repurposeStoresLanguage(4));
}

TEST(TemplatePromptsTest, ReplyPrompts)
{
    struct Case
    {
        const char* name;
        bool positive;
        ReplyEntries entries;
        const char* prompt;
        int tokens;
    };
    const Case cases[] = {
        { "positive for Gmail", true, { q("Gmail"), q(""), q("Friendly"), q("Hi Ann") },
            "You are an email reply bot. Reply to the following content, using a Friendly tone. Reply "
            "positively.\n\nIncoming content: Hi Ann\n\nMy reply in the same language:",
            500 },
        { "positive from an unknown application, with a hint", true,
            { q("Slack"), q("say yes"), q("Casual"), q("Lunch?") },
            "You are an email reply bot. Reply to the following content using the hint \"say yes\" provided by our "
            "user, using a Casual tone. Reply positively.\n\nIncoming content: Lunch?\n\nMy reply in the same "
            "language:",
            500 },
        { "negative names e-mail whatever the application", false,
            { q("LinkedIn"), q(""), q("Professional"), q("Job") },
            "You are an email reply bot. Reply to the following email, using a Professional tone. Reply "
            "negatively.\nIncoming email: Job\n\nMy reply in the same language:",
            300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateRequest request = replyRequest(c.positive, c.entries);
        EXPECT_EQ(programText::unmarked(request.prompt), q(c.prompt));
        EXPECT_EQ(request.tokens, c.tokens);
        EXPECT_EQ(request.type, u"replyEmail");
        EXPECT_EQ(request.title, u"replyEmail");
    }
    for (const auto& [app, role] : { std::pair { "OutlookWeb", "email" }, std::pair { "TwitterTweet", "Twitter" },
             std::pair { "Reddit", "Reddit" }, std::pair { "gmail", "email" }, std::pair { "Email", "email" },
             std::pair { "", "email" } }) {
        EXPECT_EQ(replyRoleWord(q(app)), q(role)) << app;
    }
}

// The generator's own worked example is a deck the reader takes: what the model is taught to
// write is what the deck writer understands.
// Redaction rewrites only what is not the program's: every word of a template is marked as the
// program's, and each entry the user wrote stays the user's, whole.
TEST(TemplatePromptsTest, OnlyTheUsersEntriesAreLeftForRedaction)
{
    const auto shout = [](const QString& part) {
        return part.toUpper();
    };
    const QString incoming = u"Margaret wrote from LinkedIn"_qs;
    const ReplyEntries entries { u"LinkedIn"_qs, u"thank Tom"_qs, u"Friendly"_qs, incoming };
    const QString reply = programText::unmarked(programText::mapUserParts(replyRequest(true, entries).prompt, shout));
    EXPECT_EQ(reply,
        u"You are an LinkedIn reply bot. Reply to the following content using the hint \"THANK TOM\" provided by our "
        "user, using a FRIENDLY tone. Reply positively.\n\nIncoming content: MARGARET WROTE FROM LINKEDIN\n\nMy reply "
        "in the same language:"_qs);
    const std::optional<TemplateRequest> post = repurposeRequest(3, u"English"_qs, incoming);
    ASSERT_TRUE(post);
    EXPECT_EQ(programText::unmarked(programText::mapUserParts(post->prompt, shout)),
        u"Summarize this to a LinkedIn post. Write it in ENGLISH.\nMARGARET WROTE FROM LINKEDIN\n\n"_qs);
    BlogEntries blog;
    blog.stage = blogStage::ideas;
    blog.description = u"the Holloway lighthouse"_qs;
    blog.language = u"English"_qs;
    const std::optional<TemplateRequest> ideas = blogRequest(blog);
    ASSERT_TRUE(ideas);
    EXPECT_TRUE(programText::unmarked(programText::mapUserParts(ideas->prompt, shout))
                    .startsWith(u"Generate blog topics for  \"THE HOLLOWAY LIGHTHOUSE\". Each topic"_qs));
}

TEST(TemplatePromptsTest, ThePresentationExampleDecodesToSlides)
{
    const TemplateRequest request = presentationRequest(QStringLiteral("Orion \"launch\""), QString());
    EXPECT_EQ(request.type, u"presentation");
    EXPECT_EQ(request.tokens, 1000);
    EXPECT_EQ(request.title, u"Orion \"launch\"");
    EXPECT_EQ(request.feature, TemplateFeature::utility);
    EXPECT_TRUE(programText::unmarked(request.prompt).endsWith(u"for the topic \"Orion \"launch\"\"\nOutput ():"));
    EXPECT_TRUE(presentationRequest(QStringLiteral("T"), QStringLiteral("Greek"))
                    .prompt.endsWith(u"\"T\"\nOutput (Write it in Greek.):"));

    const qsizetype start = request.prompt.indexOf(u"Output:[") + 7;
    const qsizetype end = request.prompt.indexOf(u"}]", start) + 2;
    const Result<QList<presentation::Slide>> slides
        = presentation::decodeSlides(request.prompt.mid(start, end - start));
    ASSERT_TRUE(slides) << slides.error().describe().toStdString();
    ASSERT_EQ(slides.value().size(), 10);
    EXPECT_EQ(slides.value().first().title, u"What is Particulate Matter?");
    EXPECT_EQ(slides.value().at(2).type, u"Points");
    EXPECT_TRUE(slides.value().at(2).body.startsWith(u"Weather patterns\nWind\n"));
    EXPECT_EQ(slides.value().last().title, u"Any questions?");
}

} // namespace
} // namespace corvane::templates
