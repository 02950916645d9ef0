/*
 * Follows a writing command from the captured text to the place its answer goes. The first tests
 * call the separate steps directly: composing a prompt around the insertion point, joining the
 * answer to the text, and choosing the wording for errors, system prompts and tones. The later
 * ones run the engine against a scripted service, while a recording host notes what was pasted,
 * opened or reported and when the busy state changed. Prompts can carry marks that part the
 * program's words from the user's, which are scanned for personal data; unmarked() removes the
 * marks for comparison.
 */
#include "ai/engine/WritingPrompts.h"
#include "foundation/StrictJson.h"
#include "platform/Cld2LanguageIdentifier.h"

#include "EngineTestSupport.h"

#include "redaction/ProgramText.h"

#include <gtest/gtest.h>

namespace corvane::writing_commands_test {

using namespace corvane::test;
using async_test::awaitResult;

// ---- prompt composition and answer placement (no service involved) ----

TEST(WritingPromptTest, InsertionPointSplitsTheTextAndBrainContextGoesFirst)
{
    struct Case
    {
        const char* name;
        QString text;
        std::optional<QString> brainContext;
        QString before;
        std::optional<QString> after;
        QString prompt;
    };
    WritingAction action;
    action.prompt = QStringLiteral("Write: ");
    action.out = QStringLiteral(" <end>");
    // The capital marker is looked for first, so a small one in front of it stays in the text as
    // ordinary words. Where two markers make the pieces a, b and c, the prompt gets a, after gets
    // b, and c is lost.
    const Case cases[] = {
        { "no marker", QStringLiteral("  Hello there \n"), std::nullopt, QStringLiteral("Hello there"), std::nullopt,
            QStringLiteral("Write: Hello there <end>") },
        { "capital marker", QStringLiteral("Opening line\n[Insert]\nClosing line"), std::nullopt,
            QStringLiteral("Opening line"), QStringLiteral("Closing line"),
            QStringLiteral("Write: Opening line <end>") },
        { "small marker", QStringLiteral("One [insert] two"), std::nullopt, QStringLiteral("One"),
            QStringLiteral("two"), QStringLiteral("Write: One <end>") },
        { "both forms split at the capital one", QStringLiteral("a [insert] b [Insert] c"), std::nullopt,
            QStringLiteral("a [insert] b"), QStringLiteral("c"), QStringLiteral("Write: a [insert] b <end>") },
        { "pieces beyond the second are dropped", QStringLiteral("a [Insert] b [Insert] c"), std::nullopt,
            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Write: a <end>") },
        { "brain context", QStringLiteral("Question"), QStringLiteral("CTX"), QStringLiteral("Question"), std::nullopt,
            QStringLiteral(
                "CTXUse the following content as the context throughout this conversation.Write: Question <end>") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WritingPrompt parts = composeWritingPrompt(action, c.text, c.brainContext, nullptr);
        EXPECT_EQ(parts.before, c.before);
        EXPECT_EQ(parts.after, c.after);
        EXPECT_EQ(programText::unmarked(parts.prompt), c.prompt);
    }
    // The sentence that introduces the brain's passages is the program's: only the passages and what
    // follows them are scanned.
    QStringList scanned;
    programText::mapUserParts(
        composeWritingPrompt(action, u"Question"_qs, u"CTX"_qs, nullptr).prompt, [&](const QString& part) {
            scanned << part;
            return part;
        });
    EXPECT_EQ(scanned, (QStringList { u"CTX"_qs, u"Write: Question <end>"_qs }));
}

// The placeholder is filled in when the action's parent is Rewrite; with the parent cleared it
// goes out as written. The locale decides how the language is named, so a German text gives
// "German" under an English locale, not "Deutsch".
TEST(WritingPromptTest, RewritesNameTheLanguageOfTheText)
{
    LanguageIdDouble german(QStringLiteral("de"));
    WritingAction rewrite;
    rewrite.parent = QStringLiteral("Rewrite");
    rewrite.prompt = QStringLiteral("Answer in {language}: ");
    EXPECT_EQ(
        composeWritingPrompt(rewrite, QStringLiteral("Guten Tag"), std::nullopt, &german, QLocale(QLocale::English))
            .prompt,
        QStringLiteral("Answer in German: Guten Tag"));
    // This identifier recognises no language. The two blanks in the expected text belong there:
    // one ends the prompt's own words and one opens the fallback wording.
    LanguageIdDouble unknown;
    EXPECT_EQ(composeWritingPrompt(rewrite, QStringLiteral("123"), std::nullopt, &unknown).prompt,
        QStringLiteral("Answer in  the same language: 123"));
    WritingAction other = rewrite;
    other.parent.clear();
    EXPECT_EQ(composeWritingPrompt(other, QStringLiteral("Guten Tag"), std::nullopt, &german).prompt,
        QStringLiteral("Answer in {language}: Guten Tag"));
}

// Uses the real identifier, so the French text is a full sentence that it can recognise. An empty
// text and a null identifier both end in the fallback wording, and a prompt without the
// placeholder comes back unchanged.
TEST(WritingPromptTest, EveryPlaceholderNamesTheLanguageTheProgramRecognises)
{
    const Cld2LanguageIdentifier identifier;
    const QString french
        = QStringLiteral("Bonjour à tous, je voudrais réserver une table pour quatre personnes ce soir au restaurant.");
    EXPECT_EQ(languagePrompt(QStringLiteral("Reply in {language}. Only {language}."), french, &identifier,
                  QLocale(QLocale::English)),
        QStringLiteral("Reply in French. Only French."));
    EXPECT_EQ(languagePrompt(QStringLiteral("Write it in {language}."), QString(), &identifier),
        QStringLiteral("Write it in  the same language."))
        << "the fallback keeps its leading blank";
    EXPECT_EQ(
        languagePrompt(QStringLiteral("No placeholder."), french, &identifier), QStringLiteral("No placeholder."));
    EXPECT_EQ(
        languagePrompt(QStringLiteral("In {language}"), french, nullptr), QStringLiteral("In  the same language"));
}

// The pieces are joined by single spaces: "start [Insert] end" with the answer "middle" gives
// "start middle end". Keeping the original puts the text before the marker in front once more,
// hence "start start middle end".
TEST(AnswerPlacementTest, AnswersAreJoinedTrimmedAndSpacedAsTheCommandWants)
{
    struct Case
    {
        const char* name;
        QString title;
        bool retainOriginal;
        QString text;
        QString answer;
        QString pasted;
    };
    // In the nbsp row the outer white space goes first, which brings the last &nbsp; to the end.
    // One is then taken from each side, so the second leading one stays. In the Unix row the
    // trailing line breaks must go, because a line break pasted into a terminal can run the
    // command.
    const Case cases[] = {
        { "plain", QStringLiteral("Professional"), false, QStringLiteral("draft"), QStringLiteral("Better.  \t"),
            QStringLiteral("Better.") },
        { "original kept", QStringLiteral("Utility"), true, QStringLiteral("draft"), QStringLiteral("more"),
            QStringLiteral("draft more") },
        { "insertion point", QStringLiteral("Utility"), false, QStringLiteral("start [Insert] end"),
            QStringLiteral("middle"), QStringLiteral("start middle end") },
        { "insertion point with original", QStringLiteral("Utility"), true, QStringLiteral("start [Insert] end"),
            QStringLiteral("middle"), QStringLiteral("start start middle end") },
        { "one nbsp taken from each end", QStringLiteral("Utility"), false, QStringLiteral("x"),
            QStringLiteral("&nbsp;&nbsp;text&nbsp; "), QStringLiteral("&nbsp;text") },
        { "continue after a word", QStringLiteral("Continue writing"), false, QStringLiteral("It was"),
            QStringLiteral("a dark night"), QStringLiteral(" a dark night") },
        { "continue after a space", QStringLiteral("Continue writing"), false, QStringLiteral("It was "),
            QStringLiteral("a dark night"), QStringLiteral(" a dark night") },
        { "unix command is never submitted", QStringLiteral("Unix command"), false, QStringLiteral("list files"),
            QStringLiteral("ls -la\r\n\n"), QStringLiteral("ls -la") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritingAction action;
        action.title = c.title;
        action.retainOriginal = c.retainOriginal;
        // Composing trims the text, so "It was" with or without its last blank gives the same
        // parts. That is why both rows for Continue writing expect a leading space in the answer.
        const WritingPrompt parts = composeWritingPrompt(action, c.text, std::nullopt, nullptr);
        EXPECT_EQ(placedAnswer(c.answer, c.title, action, WritingAction(), parts), c.pasted);
    }
}

TEST(AnswerPlacementTest, ContinueWritingAfterATrailingSpaceInTheCapturedTextAddsNone)
{
    // The trimmed text ends in a letter; only a text whose kept part ends in a space is left alone.
    WritingAction action;
    action.title = QStringLiteral("Continue writing");
    // Filled in by hand, because composeWritingPrompt trims the text and would not leave the
    // trailing space this case needs.
    WritingPrompt parts;
    parts.before = QStringLiteral("It was ");
    EXPECT_EQ(
        placedAnswer(QStringLiteral("dark"), action.title, action, WritingAction(), parts), QStringLiteral("dark"));
}

// The quota text is recognised in capitals too and replaced by the program's own wording, with an
// image. A text without a special meaning passes through as it came, without an image.
TEST(ErrorReportTest, ServiceFailuresBecomeTheirMessages)
{
    const ErrorReport quota = chatErrorReport(
        QStringLiteral("You EXCEEDED YOUR CURRENT QUOTA, PLEASE CHECK YOUR PLAN AND BILLING DETAILS."));
    EXPECT_TRUE(quota.message.startsWith(u"You exceeded your OpenAI usage quota"));
    EXPECT_EQ(quota.image, u"OpenAIPayment");
    EXPECT_EQ(chatErrorReport(QStringLiteral("boom")).message, u"boom");
    EXPECT_TRUE(chatErrorReport(QStringLiteral("boom")).image.isEmpty());

    // The lower-case text comes back word for word. For the capital form, the same message gets
    // the modelOption image or none, depending on the second argument.
    const QString lowerDecode = QStringLiteral("the response could not be decoded because of x");
    EXPECT_EQ(completionErrorReport(lowerDecode, true).message, lowerDecode);
    EXPECT_EQ(
        completionErrorReport(QStringLiteral("Response could not be decoded because x"), true).image, u"modelOption");
    EXPECT_TRUE(
        completionErrorReport(QStringLiteral("Response could not be decoded because x"), false).image.isEmpty());
}

// Titles are compared exactly: "fix grammar" in small letters and an empty title both get the
// general sentence. Changing a command's title in one place therefore loses the instruction to
// send the result alone, without any error.
TEST(SystemPromptTest, FinalResultOnlyForTheRewritingTonesAndGrammar)
{
    EXPECT_TRUE(getSystemPrompt(QStringLiteral("Fix grammar")).contains(u"Only provide final result"));
    EXPECT_TRUE(getSystemPrompt(QStringLiteral("Professional")).contains(u"Only provide final result"));
    EXPECT_EQ(getSystemPrompt(QStringLiteral("fix grammar")), u"You are a helpful assistant.");
    EXPECT_EQ(getSystemPrompt(QString()), u"You are a helpful assistant.");
}

// A tone store in memory. No value means that the tone does not exist, an empty list that it
// exists without samples. getTrainingExamples treats them differently: it gives nothing for the
// first and a sample block with no examples for the second.
class SavedTones : public ToneRepository
{
public:
    std::map<QString, QStringList> tones;
    std::optional<QStringList> examplesForTone(const QString& title) const override
    {
        auto it = tones.find(title);
        return it == tones.end() ? std::nullopt : std::optional<QStringList>(it->second);
    }
};

TEST(TrainingExamplesTest, ToneInstructionsByKindOfTone)
{
    SavedTones saved;
    saved.tones[QStringLiteral("Mine")] = { QStringLiteral("First sample"), QStringLiteral("Second") };
    saved.tones[QStringLiteral("casual")] = {};
    for (const QString& none : { QString(), QStringLiteral("NONE"), QStringLiteral("-None-") }) {
        EXPECT_TRUE(getTrainingExamples(none, &saved).isEmpty()) << none.toStdString();
    }
    EXPECT_EQ(programText::unmarked(getTrainingExamples(QStringLiteral("Casual"), &saved)),
        u"I want you to respond in a Casual tone.\n");
    // Built-in names compare exactly: the lower-case word is a saved tone (here without samples).
    EXPECT_TRUE(programText::unmarked(getTrainingExamples(QStringLiteral("casual"), &saved))
                    .endsWith(u"# Sample Text Follows\n\n# Sample Text Ends\n"));
    const QString block = getTrainingExamples(QStringLiteral("Mine"), &saved);
    EXPECT_TRUE(programText::unmarked(block).startsWith(u"Given the following sample text"));
    EXPECT_TRUE(programText::unmarked(block).endsWith(
        u"# Sample Text Follows\nExample 1 :First sample\nExample 2 :Second\n\n# Sample Text Ends\n"));
    // Only the samples are the user's writing, scanned for personal data; a built-in tone's sentence,
    // its name in it, is the program's.
    const auto usersParts = [](const QString& text) {
        QStringList parts;
        programText::mapUserParts(text, [&](const QString& part) {
            parts << part;
            return part;
        });
        // Empty parts hold nothing to scan, so they are dropped before comparing. Qt treats a null
        // and an empty QString as equal, so this call removes both.
        parts.removeAll(QString());
        return parts;
    };
    EXPECT_EQ(usersParts(block), (QStringList { u"First sample"_qs, u"Second"_qs }));
    EXPECT_TRUE(usersParts(getTrainingExamples(QStringLiteral("Casual"), &saved)).isEmpty());
    EXPECT_TRUE(getTrainingExamples(QStringLiteral("Unknown"), &saved).isEmpty());
}

// ---- the entry against the scripted service ----

class WritingCommandTest : public ::testing::Test, public EngineFixture
{
protected:
    // Returns once the command has ended, so the host's records and the sent requests can be
    // checked right after it. With no action supplied, the engine finds one by the title.
    void run(QString title, QString text, WritingAction supplied = {},
        std::optional<ModelPreference> preference = openAI(), std::optional<QString> brainContext = std::nullopt)
    {
        async_test::waitForOutcome(engine->getCompletion(title, text, supplied, preference, brainContext));
    }
};

// Two lookups are at work. No action is supplied, so it comes from the stored ones by title, and
// the model comes from the feature's stored choice. If the caller's model won, the service would
// be asked for "ignored".
TEST_F(WritingCommandTest, GrammarFixIsAskedWithItsSystemPromptAndPastedBackWithTheDifference)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("She goes home."))));
    defaults->setValue(QStringLiteral("diffTimeout"), 3.7);
    WritingAction fix;
    fix.title = QStringLiteral("Fix grammar");
    fix.prompt = QStringLiteral("Fix: ");
    actions[fix.title] = fix;
    // The action is looked up by its title, and the feature's stored model wins over the caller's.
    storeFeatureModel(QStringLiteral("accuracyGrammar"), openAI(QStringLiteral("gpt-4o-mini")));
    run(QStringLiteral("Fix grammar"), QStringLiteral("She go home."), WritingAction(),
        openAI(QStringLiteral("ignored")));

    ASSERT_EQ(server.requestsTo("POST", chatPath).size(), 1u);
    EXPECT_EQ(QString::fromStdString(sentBody(chatPath)["model"].get<std::string>()), u"gpt-4o-mini");
    EXPECT_TRUE(sentSystemText().contains(u"Only provide final result"));
    EXPECT_EQ(sentUserText(), u"Fix: She go home.");
    EXPECT_EQ(host.pasted, QStringList { QStringLiteral("She goes home.") });
    // The difference is taken against the captured text, without the prompt that was sent in front
    // of it.
    ASSERT_EQ(host.diffs.size(), 1u);
    EXPECT_EQ(host.diffs[0].first, u"She go home.");
    EXPECT_TRUE(host.errors.empty());
    EXPECT_FALSE(engine->isBusy());
}

// The quota message in the reply leads to the payment image. The busy changes must read on, then
// off, because a failure that skipped the second step would leave the command shown as running.
TEST_F(WritingCommandTest, AServiceErrorIsReportedNeverPastedAndEndsTheBusyState)
{
    server.on("POST", chatPath,
        ScriptedResponse::json(
            QByteArrayLiteral(
                R"({"error":{"message":"You exceeded your current quota, please check your plan and billing details."}})"),
            429));
    WritingAction action;
    action.title = QStringLiteral("Write an email");
    run(QStringLiteral("Write an email"), QStringLiteral("to Bob"), action);

    EXPECT_TRUE(host.pasted.isEmpty());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].title, u"Backend Error");
    EXPECT_EQ(host.errors[0].image, u"OpenAIPayment");
    EXPECT_EQ(host.busyChanges, (QStringList { QStringLiteral("on"), QStringLiteral("off") }));
    EXPECT_EQ(defaults->stringValue(QStringLiteral("lastFailedActionAndModel")), u"Write an email - gpt-4o - OpenAI");
    EXPECT_EQ(eventCount(QStringLiteral("AI.Error")), 1);
}

// A completion-style model is asked on another path and with a limit of its own: max_tokens is
// 2500 although the action says 100, while the action's temperature of 0.9 is sent. White space
// around the answer is removed before the paste.
TEST_F(WritingCommandTest, TheCompletionStyleModelGoesToTheCompletionsInterface)
{
    // The doubled backslash leaves a backslash and an n in the reply's text, which become a line
    // break when the JSON is read.
    server.on("POST", completionsPath, ScriptedResponse::json(completionReply(QStringLiteral("\\n  Written.  \\n"))));
    WritingAction smart;
    smart.title = QStringLiteral("Smart write");
    smart.temperature = 0.9;
    smart.maxTokens = 100;
    run(QStringLiteral("Smart write"), QStringLiteral("a note"), smart,
        openAI(QStringLiteral("gpt-3.5-turbo-instruct")));

    const nlohmann::json body = sentBody(completionsPath);
    EXPECT_EQ(body["max_tokens"], 2500);
    EXPECT_DOUBLE_EQ(body["temperature"].get<double>(), 0.9);
    EXPECT_EQ(server.requestsTo("POST", completionsPath)[0].header("Authorization"), "Bearer sk-openai");
    EXPECT_EQ(host.pasted, QStringList { QStringLiteral("Written.") });
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty());
}

// Pairs a completion-style model name with a service that has no such interface. The command has
// to end by itself with an error, before any request. A task that never finished would keep the
// busy state on and leave run() waiting.
TEST_F(WritingCommandTest, ACompletionStyleModelOfAServiceWithoutThatInterfaceFailsInsteadOfHanging)
{
    WritingAction action;
    action.title = QStringLiteral("Utility");
    run(QStringLiteral("Utility"), QStringLiteral("text"), action,
        ModelPreference { QStringLiteral("Groq"), QStringLiteral("gpt-3.5-turbo-instruct") });
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].message.contains(u"completion interface"));
    EXPECT_FALSE(engine->isBusy());
    EXPECT_TRUE(server.requests().empty());
}

// The keychain answers a completion's key read after the user quit and the engine went with the
// program: the request ends there, reading nothing of the engine and sending nothing.
TEST_F(WritingCommandTest, ACompletionWhoseEngineGoesWhileItsKeyIsReadEndsAsStoppedAndSendsNothing)
{
    server.on("POST", completionsPath, ScriptedResponse::json(completionReply(QStringLiteral("late"))));
    async_test::Outcome<Result<QString>> outcome;
    QCoro::Task<void> asking = async_test::captureOutcome(
        engine->completionResponse(openAI(QStringLiteral("gpt-3.5-turbo-instruct")), QStringLiteral("a note"), 0.5, 20),
        &outcome);
    // The account under which the key is read. Finding it among the pending reads proves that the
    // request is halfway, waiting for its key, when the engine goes.
    const QString record = ProviderMetaManager::defaultKey + u'_' + aiProvider::rawValue(AIProviderEnum::openAI);
    ASSERT_TRUE(secrets.pendingAccounts().contains(record));
    // From here on the task outlives the engine, so whatever it does after the key read must not
    // touch an engine member.
    engine.reset();

    ASSERT_TRUE(async_test::processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
    // Stopping is reported as an error inside the returned result. The task itself must still
    // complete normally.
    ASSERT_FALSE(outcome.failed());
    ASSERT_FALSE(outcome.value->ok());
    EXPECT_EQ(outcome.value->error().domain(), providerFactoryErrorDomain);
    EXPECT_EQ(outcome.value->error().code(), int(ProviderFactoryError::stopped));
    EXPECT_EQ(outcome.value->error().message(), u"Connecting to OpenAI stopped: the program is quitting");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WritingCommandTest, AnswersForWindowsOpenAWindowAndSomeCommandsSendNothing)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Long answer"))));
    WritingAction windowed;
    windowed.title = QStringLiteral("Write a blog");
    windowed.openWindow = true;
    run(QStringLiteral("Write a blog"), QStringLiteral("topic"), windowed);
    EXPECT_EQ(host.genericWindows, QStringList { QStringLiteral("Corvane - Write a blog|Long answer") });
    EXPECT_TRUE(host.pasted.isEmpty());

    // The first command has already recorded an on and an off. Without clearing them, the check
    // that the next commands leave the busy state alone would fail.
    host.busyChanges.clear();
    for (const char* title : { "Create a presentation", "Repurpose", "Smart reply", "Recipes" }) {
        run(QString::fromUtf8(title), QStringLiteral("A line that is long enough to be kept\nshort"));
    }
    // Four commands leave three entries, as Recipes adds none. Repurpose drops the line "short"
    // and keeps the long one, while the reply window gets both lines.
    EXPECT_EQ(host.opened,
        (QStringList { QStringLiteral("presentation:Presentation"),
            QStringLiteral("repurpose:Corvane - Repurpose Content|A line that is long enough to be kept"),
            QStringLiteral("reply:Smart Reply|A line that is long enough to be kept\nshort") }));
    EXPECT_TRUE(host.busyChanges.isEmpty());
    EXPECT_EQ(server.requestsTo("POST", chatPath).size(), 1u);
}

// The engine hands the composed question and the model to the chat and sends nothing itself, so no
// reply is scripted. Its busy state has to end at that handover, since no answer comes back to it.
TEST_F(WritingCommandTest, SummariesOpenTheChatAndEndTheBusyState)
{
    WritingAction summarize;
    summarize.title = QStringLiteral("Summarize");
    summarize.prompt = QStringLiteral("Summarize: ");
    run(QStringLiteral("Summarize"), QStringLiteral("Long text"), summarize);
    ASSERT_EQ(host.chats.size(), 1u);
    EXPECT_EQ(host.chats[0].question, u"Summarize: Long text");
    EXPECT_EQ(host.chats[0].model, u"gpt-4o");
    EXPECT_FALSE(host.chats[0].explainInstruction.has_value()) << "a summary stays in the chat";
    EXPECT_EQ(host.busyChanges, (QStringList { QStringLiteral("on"), QStringLiteral("off") }));
    EXPECT_TRUE(server.requests().empty());
}

// "Explain code", like the summaries, is answered in the main window's chat, not pasted; the chat
// is told to open the answer in the explain window too, with the command's instruction.
TEST_F(WritingCommandTest, AnExplanationOpensTheChatWithTheCodeAsTheQuestion)
{
    WritingAction explain;
    explain.title = QStringLiteral("Explain code");
    explain.prompt = QStringLiteral("Explain the following code,\n");
    run(QStringLiteral("Explain code"), QStringLiteral("x += 1"), explain);
    ASSERT_EQ(host.chats.size(), 1u);
    EXPECT_EQ(host.chats[0].question, u"Explain the following code,\nx += 1");
    // The instruction travels twice: at the head of the question and by itself here, with its
    // trailing line break kept.
    EXPECT_EQ(
        host.chats[0].explainInstruction, std::optional<QString>(QStringLiteral("Explain the following code,\n")));
    EXPECT_TRUE(host.pasted.isEmpty());
    EXPECT_TRUE(server.requests().empty());
}

// The marker in the text changes the request: the user message then opens with an instruction to
// replace the brackets. The blanks around the reply are trimmed before it is pasted.
TEST_F(WritingCommandTest, FillInTextIsCompletedByTheFeatureModel)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral(" Dear Ann, thanks! "))));
    WritingAction action;
    action.title = QStringLiteral("Write an email");
    run(QStringLiteral("Write an email"), QStringLiteral("Dear [AI WILL FILL UP HERE]"), action);
    EXPECT_TRUE(sentUserText().startsWith(u"Replace [] with suitable content."));
    EXPECT_EQ(host.pasted, QStringList { QStringLiteral("Dear Ann, thanks!") });
    EXPECT_FALSE(engine->isBusy());
}

// Both commands start before either is waited for, and one reply comes 200 ms late, so they
// overlap. The list must hold one on and one off. Commands that switched the state each for itself
// would record two of each and show the program idle while the second still ran.
TEST_F(WritingCommandTest, TwoCommandsShareTheIndicatorsUntilTheLastEnds)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("one"))));
    ScriptedResponse slow = ScriptedResponse::json(wholeReply(QStringLiteral("two")));
    slow.delay = std::chrono::milliseconds(200);
    server.on("POST", chatPath, slow);
    WritingAction action;
    action.title = QStringLiteral("Utility");
    auto first = engine->getCompletion(QStringLiteral("Utility"), QStringLiteral("a"), action, openAI());
    auto second = engine->getCompletion(QStringLiteral("Utility"), QStringLiteral("b"), action, openAI());
    async_test::waitForOutcome(std::move(first));
    async_test::waitForOutcome(std::move(second));
    EXPECT_EQ(host.busyChanges, (QStringList { QStringLiteral("on"), QStringLiteral("off") }));
    EXPECT_EQ(host.pasted.size(), 2);
}

// The reply is scripted with the placeholder, as a model that saw the redacted text would answer.
// The name must be put back before the paste, or the user would get PERSON_1 in the document.
TEST_F(WritingCommandTest, PersonalDataLeavesRedactedAndComesBackRestored)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Hi PERSON_1!"))));
    WritingAction action;
    action.title = QStringLiteral("Utility");
    run(QStringLiteral("Utility"), QStringLiteral("Greet Alice"), action);
    EXPECT_FALSE(sentUserText().contains(u"Alice"));
    EXPECT_EQ(host.pasted, QStringList { QStringLiteral("Hi Alice!") });
}

// ---- template windows and the classic calls ----

// A template window's request is recorded under its kind; its failure comes back to the window
// that asked, never through the error window.
TEST_F(WritingCommandTest, TheTemplateWindowsAskWithTheirTypeAndAreToldOfFailures)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Subject\\nBody"))));
    server.on("POST", chatPath, ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"down"}})"), 500));
    const Result<QString> answer = awaitResult(engine->getCompletionDataAsync(
        openAI(), QStringLiteral("Write"), 0.5, QStringLiteral("email"), 100, QString()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, u"Subject\nBody");
    // The kind "email" in small letters is counted as EmailTemplate, while "Email" below is
    // counted under its own name. The second request is counted although it fails.
    EXPECT_EQ(eventCount(QStringLiteral("EmailTemplate")), 1);

    const Result<QString> failed = awaitResult(engine->getCompletionDataAsync(
        openAI(), QStringLiteral("Write"), 0.5, QStringLiteral("Email"), 100, QString()));
    EXPECT_FALSE(failed);
    EXPECT_EQ(eventCount(QStringLiteral("Email")), 1);
    EXPECT_TRUE(host.errors.empty()) << "the window that asked shows the failure";
    EXPECT_FALSE(engine->isBusy());
}

// A chat answer comes back as it is, blanks included, while a completions answer is trimmed. The
// temperature differs as well: chat sends the 0.8 it was given, but the completions request sends
// 0.5 for the same argument. That is not so for getCompletion, which passes the action's
// temperature on.
TEST_F(WritingCommandTest, TheAsyncCallTellsAFailureFromAnAnswer)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral(" spaced "))));
    server.on("POST", chatPath, ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"down"}})"), 500));
    const Result<QString> answer
        = awaitResult(engine->getCompletionDataAsync(openAI(), QStringLiteral("p"), 0.8, QString(), 10, QString()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, u" spaced ");
    EXPECT_DOUBLE_EQ(sentBody(chatPath)["temperature"].get<double>(), 0.8);
    const Result<QString> failed
        = awaitResult(engine->getCompletionDataAsync(openAI(), QStringLiteral("p"), 0.8, QString(), 10, QString()));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(engine->isBusy());

    server.on("POST", completionsPath, ScriptedResponse::json(completionReply(QStringLiteral("  ok \\n"))));
    const Result<QString> completed = awaitResult(engine->getCompletionDataAsync(
        openAI(QStringLiteral("gpt-3.5-turbo-instruct")), QStringLiteral("p"), 0.8, QString(), 12.9, QString()));
    ASSERT_TRUE(completed);
    EXPECT_EQ(*completed, u"ok");
    // The limit comes in as a fraction and is cut, not rounded: 12.9 gives 12, where rounding
    // would give 13.
    EXPECT_EQ(sentBody(completionsPath)["max_tokens"], 12);
    EXPECT_DOUBLE_EQ(sentBody(completionsPath)["temperature"].get<double>(), 0.5);
}

} // namespace corvane::writing_commands_test
