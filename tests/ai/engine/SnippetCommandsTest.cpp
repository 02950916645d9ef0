/*
 * Runs SnippetCommands against a scripted HTTP server and a recording host, from looking up a
 * snippet to pasting or returning the answer. The fixture supplies snippets and an optional brain
 * record through callbacks, and a fake retrieval source stands in for the service that finds a
 * brain's passages. Some tests stop at the WritingAction built by findMatchingSnippet, while
 * others run the whole request and inspect what was sent, what was pasted and whether the busy
 * state ended. Replies are queued on the server before the call that consumes them, so their order
 * has to match the order of requests. Several tests follow names through redaction: a placeholder
 * goes out, and the real name comes back in the answer.
 */
#include "ai/engine/SnippetCommands.h"
#include "ai/engine/BrainContext.h"
#include "redaction/ProgramText.h"
#include "store/BrainRecords.h"

#include "EngineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

// Sets only the title and the instruction; a test adds brain, tone, model or flags to the row
// afterwards. An empty QString passed as the instruction is still a present optional, which
// differs from std::nullopt.
SnippetItem snippet(QString title, std::optional<QString> instruction)
{
    SnippetItem item;
    item.title = std::move(title);
    item.instruction = std::move(instruction);
    return item;
}

// Fake retrieval source: it hands back whatever context and error the test has set, and records
// which brain was asked and with what question. Tests use the two lists to check both the text
// sent for retrieval and that no retrieval took place.
class ContextRetrieval : public BrainContextSource
{
public:
    QString context;
    std::optional<AppError> error;
    QStringList questions;
    QStringList brains;
    QCoro::Task<BrainContextResult> getBrainContextEnhancedWithMetadata(
        BrainContextRequest request, CancelToken) override
    {
        // Recorded before the result is built, so a call that returns an error is counted as well.
        brains << request.brainName;
        questions << request.textSelected;
        BrainContextResult result;
        result.context = context;
        result.error = error;
        co_return result;
    }
};

// Creates a small index file together with its parent folders. The ASSERT inside works because the
// function returns void; when it fails it leaves only this helper, and the calling test carries
// on.
void touchIndexFile(const QString& path)
{
    // QFile does not create missing folders when opening for writing, so the path has to exist
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(SnippetRequestTest, ReplySnippetsCarryTheThreadAndTheHintOnlyWhenThereIsOne)
{
    // The thread goes under a fixed introduction and the hint line appears only when a hint is
    // given; without one, just the blank lines remain before "My reply:". The comparison uses
    // unmarked text because the request also records which parts are the program's own wording.
    WritingAction reply;
    reply.isReply = true;
    reply.prompt = QStringLiteral("P");
    EXPECT_EQ(programText::unmarked(snippetRequestText(reply, QString(), QStringLiteral("THREAD"))),
        QStringLiteral("P\n\nHere is the current email thread to use to write the email reply. Write only the reply "
                       "body, i.e exclude subject in the output:\nTHREAD\n\n\n\nMy reply:"));
    EXPECT_TRUE(programText::unmarked(snippetRequestText(reply, QStringLiteral("say no"), QStringLiteral("THREAD")))
                    .endsWith(u"THREAD\n\n\n Use this hint to reply:say no\n\nMy reply:"));
    // Outside replies the prompt, the text and the trailing part are simply joined with newlines.
    // This result is compared without unmarked, so the join itself must add no marks.
    WritingAction normal;
    normal.prompt = QStringLiteral("P");
    normal.out = QStringLiteral("O");
    EXPECT_EQ(snippetRequestText(normal, QStringLiteral("T"), QString()), u"P\nT\nO");
}

TEST(SnippetRequestTest, OnlyTheUsersOwnTonesAskForTheWritingStyle)
{
    // An empty tone and "-NONE-" count as no tone, and "Casual" is built in. The match is exact,
    // so a change of case or a leading space is enough to make a name the user's own.
    EXPECT_FALSE(isCustomTone(QString()));
    EXPECT_FALSE(isCustomTone(QStringLiteral("Casual")));
    EXPECT_FALSE(isCustomTone(QStringLiteral("-NONE-")));
    EXPECT_TRUE(isCustomTone(QStringLiteral("casual")));
    EXPECT_TRUE(isCustomTone(QStringLiteral(" Casual"))) << "built-in names match exactly";
    EXPECT_TRUE(isCustomTone(QStringLiteral("My voice")));
}

// Connects SnippetCommands and BrainContextEntry to the shared engine fixture. The callbacks
// capture this and read the members when they are called, so a test can set or change rows, brain
// and retrieval after construction and the next command sees the new values.
class SnippetCommandsTest : public ::testing::Test, public EngineFixture
{
protected:
    SnippetCommandsTest()
    {
        SnippetCommands::Services services;
        services.engine = engine.get();
        // Returns a copy of the current rows on each call, which lets one test edit a row between
        // two runs.
        services.snippets = [this] {
            return rows;
        };
        // As the program finds them: by id, else (older snippets) by unique name.
        services.findBrain = [this](const QString& stored) -> std::optional<BrainItemNew> {
            // Text that is not a UUID parses to a null QUuid, so the null check sends a stored
            // name on to the name comparison and keeps it from matching a record by a null id.
            if (brain && !QUuid(stored).isNull() && brain->brainId == QUuid(stored)) {
                return brain;
            }
            // Both sides are stripped in the same way before comparing, so a stored "My Notes!"
            // still finds the brain named "My Notes".
            if (brain
                && removeSpecialCharsFromString(brain->name.value_or(QString()))
                    == removeSpecialCharsFromString(stored)) {
                return brain;
            }
            return std::nullopt;
        };
        // The brains these snippets name have their index here, so the entry asks the service.
        for (const char* name : { "mynotes", "renamednotes", "work" }) {
            // Folder names use the reduced form of the brain's name, such as "mynotes" for "My
            // Notes!". A test that uses another brain name has to create its index itself, as the
            // ones with "default" do.
            touchIndexFile(
                brainFolders.filePath(QString::fromLatin1(name) + QStringLiteral("_faiss_index_corvane/index.faiss")));
        }
        BrainContextEntry::Services context;
        context.providers = factory;
        context.retrieval = &retrieval;
        context.brainsDirectory = [this] {
            return brainFolders.path();
        };
        context.host = &host;
        // Has to exist before SnippetCommands is built, because the services carry a plain pointer
        // to it.
        brainContext = std::make_unique<BrainContextEntry>(context);
        services.brainContext = brainContext.get();
        commands = std::make_unique<SnippetCommands>(services);
        // The default selection contains a name, so a test that sends it can see whether redaction
        // took place.
        host.selection = QStringLiteral("Dear Alice, see you.");
    }

    // Turns a failure into std::nullopt and drops the error. Tests that care about the error call
    // findMatchingSnippet directly.
    std::optional<WritingAction> find(const QString& title, const QString& text = QStringLiteral("question"))
    {
        Result<WritingAction> found = awaitResult(commands->findMatchingSnippet(title, text));
        return found ? std::optional<WritingAction>(*found) : std::nullopt;
    }

    QList<SnippetItem> rows;
    // Left unset, it makes findBrain return nothing, which is the case of a snippet naming a brain
    // without a record.
    std::optional<BrainItemNew> brain;
    QTemporaryDir brainFolders;
    ContextRetrieval retrieval;
    // Declared ahead of commands, which points to it; members are destroyed in reverse order, so
    // the pointer stays valid for as long as commands lives.
    std::unique_ptr<BrainContextEntry> brainContext;
    std::unique_ptr<SnippetCommands> commands;
};

TEST_F(SnippetCommandsTest, TheFirstSnippetOfTheTitleWithAnInstructionIsUsed)
{
    // The first row has the right title but an empty instruction and is passed over. The second
    // wins over the third by position alone.
    rows = { snippet(QStringLiteral("Polish"), QString()), snippet(QStringLiteral("Polish"), QStringLiteral("Second")),
        snippet(QStringLiteral("Polish"), QStringLiteral("Third")) };
    rows[1].tone = QStringLiteral("Casual");
    // "NONE" means no brain: the action carries no brain name and the retrieval source is not
    // asked.
    rows[1].brain = QStringLiteral("NONE");
    const std::optional<WritingAction> action = find(QStringLiteral("Polish"));
    ASSERT_TRUE(action);
    EXPECT_EQ(programText::unmarked(action->prompt), u"I want you to respond in a Casual tone.\n\n\nNow, Second\n");
    EXPECT_TRUE(action->out.isEmpty());
    EXPECT_EQ(action->parent, u"Snippets");
    EXPECT_FALSE(action->brainName);
    // Titles are compared with their case, so "polish" does not find "Polish".
    EXPECT_FALSE(find(QStringLiteral("polish")));
    EXPECT_TRUE(retrieval.questions.isEmpty());
}

TEST_F(SnippetCommandsTest, ABrainSnippetCarriesTheBrainsInstructionAroundItsContext)
{
    rows = { snippet(QStringLiteral("Ask"), QStringLiteral("Answer it")) };
    rows[0].brain = QStringLiteral("My Notes!");
    rows[0].tone = QStringLiteral("My voice");
    // No brain record is set yet, so the generic system message is used and the stored name is
    // kept as the brain's name. Retrieval gets the reduced name and the trimmed text. The Context
    // tags are written even though nothing was found, and the custom tone puts the writing-style
    // line into the trailing part.
    const std::optional<WritingAction> withoutRecord = find(QStringLiteral("Ask"), QStringLiteral("  what now?\n"));
    ASSERT_TRUE(withoutRecord);
    EXPECT_EQ(retrieval.brains, QStringList { QStringLiteral("mynotes") });
    EXPECT_EQ(retrieval.questions, QStringList { QStringLiteral("what now?") });
    EXPECT_EQ(programText::unmarked(withoutRecord->prompt),
        genericSystemMessage() + QStringLiteral("\n <Context></Context>\n\nNow, Answer it\n"));
    EXPECT_EQ(programText::unmarked(withoutRecord->out), u"\n\nResponse (in my writing style):\n");
    EXPECT_EQ(withoutRecord->brainName, QStringLiteral("My Notes!"));

    // With a record present, its systemHeadline replaces the generic message, and the context
    // found is placed between the tags.
    brain = BrainItemNew();
    brain->name = QStringLiteral("My Notes");
    brain->systemHeadline = QStringLiteral("Be brief.");
    retrieval.context = QStringLiteral("CTX");
    EXPECT_TRUE(programText::unmarked(find(QStringLiteral("Ask"))->prompt)
                    .startsWith(u"Be brief.\n <Context>CTX</Context>\n\nNow, "));

    // A brain the service could not ask fails the snippet with the service's own error.
    retrieval.error = AppError(QStringLiteral("RAG"), 4, QStringLiteral("The brain is being indexed."));
    // Called without the find helper, which would lose the error message checked here.
    const Result<WritingAction> failed
        = awaitResult(commands->findMatchingSnippet(QStringLiteral("Ask"), QStringLiteral("q")));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message(), u"The brain is being indexed.");
}

TEST_F(SnippetCommandsTest, ASnippetKeepingTheBrainsIdFollowsTheBrainThroughARename)
{
    brain = BrainItemNew();
    brain->brainId = QUuid::createUuid();
    brain->name = QStringLiteral("Renamed Notes");
    brain->systemHeadline = QStringLiteral("Be brief.");
    rows = { snippet(QStringLiteral("Ask"), QStringLiteral("Answer it")) };
    // The snippet stores the id as text without braces, not a name. Both the retrieval name and
    // the action's brain name therefore come from the record's current name.
    rows[0].brain = brain->brainId->toString(QUuid::WithoutBraces);
    const std::optional<WritingAction> action = find(QStringLiteral("Ask"));
    ASSERT_TRUE(action);
    EXPECT_EQ(retrieval.brains, QStringList { QStringLiteral("renamednotes") });
    EXPECT_EQ(action->brainName, QStringLiteral("Renamed Notes"));
    EXPECT_TRUE(programText::unmarked(action->prompt).startsWith(u"Be brief.\n <Context>"));
}

TEST_F(SnippetCommandsTest, AReplyBrainSnippetAsksWithTheThreadAndAddsContextOnlyWhenFound)
{
    rows = { snippet(QStringLiteral("Reply"), QStringLiteral("Reply politely")) };
    rows[0].brain = QStringLiteral("work");
    rows[0].isReply = true;
    // With no passages found, a reply snippet leaves out the introduction and the Context tags
    // altogether, unlike an ordinary brain snippet, which writes empty tags.
    EXPECT_EQ(programText::unmarked(find(QStringLiteral("Reply"), QStringLiteral("hint"))->prompt),
        u"\n\nNow, Reply politely\n");
    // Once the host has a thread, that thread is the retrieval question in place of the hint, and
    // it is passed on with its surrounding spaces. The two recorded questions at the end show the
    // switch.
    host.thread = QStringLiteral("  From Bob: are we on?  ");
    retrieval.context = QStringLiteral("Meeting at 3");
    const QString prompt = find(QStringLiteral("Reply"), QStringLiteral("hint"))->prompt;
    EXPECT_EQ(programText::unmarked(prompt),
        u"Use the following content as the context to reply to the email. \n <Context>Meeting at 3</Context>\n\nNow, "
        u"Reply politely\n");
    // The program's sentences around the passages leave as written: only the passages and the snippet's own
    // instruction are scanned.
    QStringList scanned;
    // The callback returns each part unchanged, so the walk serves only to list the parts that
    // count as user text.
    programText::mapUserParts(prompt, [&](const QString& part) {
        scanned << part;
        return part;
    });
    // Empty parts say nothing about what is scanned, so they are removed before the comparison.
    // "Now, " is absent from the list because it is the program's own wording.
    scanned.removeAll(QString());
    EXPECT_EQ(scanned, (QStringList { u"Meeting at 3"_qs, u"Reply politely\n"_qs }));
    EXPECT_EQ(
        retrieval.questions, (QStringList { QStringLiteral("hint"), QStringLiteral("  From Bob: are we on?  ") }));
}

TEST_F(SnippetCommandsTest, TheSnippetsOwnModelIsAskedThroughRedactionAndTheAnswerWrittenBack)
{
    server.on("POST", groqPath, ScriptedResponse::json(wholeReply(QStringLiteral("Hello PERSON_1, see you soon."))));
    rows = { snippet(QStringLiteral("Friendlier"), QStringLiteral("Make it friendlier")) };
    // The model chosen on the snippet decides the provider: the request has to reach groqPath with
    // the Groq key, and chatPath must stay unused.
    rows[0].modelPreference = ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.1-8b-instant") };
    // With preserveText the answer is added after the selection instead of replacing it, which is
    // why the pasted text starts with the original sentence.
    rows[0].preserveText = true;
    rows[0].snippetTemp = 0.9;
    defaults->setValue(QStringLiteral("diffTimeout"), 5);
    EXPECT_TRUE(awaitResult(commands->snippetProcess(QStringLiteral("Friendlier"))));

    ASSERT_EQ(server.requestsTo("POST", groqPath).size(), 1u);
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty());
    EXPECT_EQ(server.requestsTo("POST", groqPath)[0].header("Authorization"), "Bearer sk-groq");
    const QString sent = sentUserText(groqPath);
    // A prompt without Markdown is taken as plain text, and plain requests are trimmed.
    EXPECT_EQ(sent, u"Now, Make it friendlier\n\nDear PERSON_1, see you.");
    EXPECT_FALSE(sent.contains(u"Alice"));
    // The stored 0.9 does not go out unchanged when the snippet is run by title: the request
    // carries 0.5. Running by id sends the stored value as it is.
    EXPECT_DOUBLE_EQ(sentBody(groqPath)["temperature"].get<double>(), 0.5);
    // The server answered with PERSON_1; the pasted text has Alice again, both in the preserved
    // selection and in the restored answer.
    EXPECT_EQ(host.pasted, QStringList { QStringLiteral("Dear Alice, see you. Hello Alice, see you soon.") });
    ASSERT_EQ(host.diffs.size(), 1u);
    // The busy state is switched on once and off once over the whole run.
    EXPECT_EQ(host.busyChanges, (QStringList { QStringLiteral("on"), QStringLiteral("off") }));
}

// A snippet drawing on a brain sends that brain's passages: the request leaves under the brain's own
// setting, found by its id, so a brain called "default" set to "Always On" sends no name while
// redaction is off elsewhere, and the answer comes back with the names.
TEST_F(SnippetCommandsTest, ABrainSnippetIsRedactedUnderTheBrainsOwnSetting)
{
    // General redaction is off, so a name that is masked below can only have been masked under the
    // brain's own policy. That policy is keyed by the brain's id without braces, the same form the
    // snippet stores.
    redactor.policy = { false, QStringLiteral("global-off") };
    brain = BrainItemNew();
    brain->brainId = QUuid::createUuid();
    brain->name = QStringLiteral("default");
    redactor.brainPolicies[brain->brainId->toString(QUuid::WithoutBraces)] = { true, QStringLiteral("brain-on") };
    // The fixture creates no index for a brain called "default", so this test adds one.
    touchIndexFile(brainFolders.filePath(QStringLiteral("default_faiss_index_corvane/index.faiss")));
    retrieval.context = QStringLiteral("Bob signed the lease.");
    server.on("POST", groqPath, ScriptedResponse::json(wholeReply(QStringLiteral("Ask PERSON_1 about it."))));
    rows = { snippet(QStringLiteral("From my notes"), QStringLiteral("Answer from the notes")) };
    rows[0].brain = brain->brainId->toString(QUuid::WithoutBraces);
    rows[0].modelPreference = ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.1-8b-instant") };
    EXPECT_TRUE(awaitResult(commands->snippetProcess(QStringLiteral("From my notes"))));

    ASSERT_EQ(server.requestsTo("POST", groqPath).size(), 1u);
    const QString sent = QString::fromUtf8(server.requestsTo("POST", groqPath)[0].body);
    // Alice comes from the selection and Bob from the retrieved passage, so this covers both
    // sources of names.
    EXPECT_FALSE(sent.contains(u"Alice") || sent.contains(u"Bob")) << sent.toStdString();
    EXPECT_TRUE(sent.contains(u"PERSON_1 signed the lease.")) << sent.toStdString();
    ASSERT_EQ(host.pasted.size(), 1);
    // The passage stands before the selected text in the prompt, and PERSON_1 in the answer is
    // restored to Bob.
    EXPECT_EQ(host.pasted[0], QStringLiteral("Ask Bob about it."));
}

// The completion-style interface carries a brain's passages too: the snippet's request and its
// answer go through the writing entry and the one-shot entry under that brain's setting, never the
// general chat's.
TEST_F(SnippetCommandsTest, ACompletionStyleBrainSnippetIsRedactedUnderTheBrainsOwnSetting)
{
    redactor.policy = { false, QStringLiteral("global-off") };
    brain = BrainItemNew();
    brain->brainId = QUuid::createUuid();
    brain->name = QStringLiteral("default");
    redactor.brainPolicies[brain->brainId->toString(QUuid::WithoutBraces)] = { true, QStringLiteral("brain-on") };
    touchIndexFile(brainFolders.filePath(QStringLiteral("default_faiss_index_corvane/index.faiss")));
    retrieval.context = QStringLiteral("Bob signed the lease.");
    rows = { snippet(QStringLiteral("Old notes"), QStringLiteral("Answer from the notes")) };
    rows[0].brain = brain->brainId->toString(QUuid::WithoutBraces);
    // This model is served by the completions endpoint, where the whole request travels in one
    // prompt field instead of a list of messages.
    rows[0].modelPreference = openAI(QStringLiteral("gpt-3.5-turbo-instruct"));
    // Two replies for two runs: the first is consumed by snippetProcess, which pastes, and the
    // second by snippetCompletionProcess, which returns its answer to the caller.
    server.on("POST", completionsPath, ScriptedResponse::json(completionReply(QStringLiteral("Ask PERSON_1."))));
    server.on("POST", completionsPath, ScriptedResponse::json(completionReply(QStringLiteral("PERSON_1 agreed."))));

    EXPECT_TRUE(awaitResult(commands->snippetProcess(QStringLiteral("Old notes"))));
    const Result<QString> given
        = awaitResult(commands->snippetCompletionProcess(QStringLiteral("Old notes"), QStringLiteral("Dear Alice")));

    ASSERT_EQ(server.requestsTo("POST", completionsPath).size(), 2u);
    // Both entry points have to mask the names, so the same checks run on each request.
    for (std::size_t i = 0; i < 2; ++i) {
        const QString prompt = QString::fromStdString(sentBody(completionsPath, i)["prompt"].get<std::string>());
        EXPECT_FALSE(prompt.contains(u"Alice") || prompt.contains(u"Bob")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(u"PERSON_1 signed the lease.")) << prompt.toStdString();
    }
    // Still one pasted text after two runs, since snippetCompletionProcess hands its answer back
    // without pasting it.
    ASSERT_EQ(host.pasted.size(), 1);
    EXPECT_EQ(host.pasted[0], u"Ask Bob.");
    ASSERT_TRUE(given);
    EXPECT_EQ(*given, u"Bob agreed.");

    // Without a brain the same interface keeps the general chat's setting, which is off here.
    rows[0].brain.reset();
    server.on("POST", completionsPath, ScriptedResponse::json(completionReply(QStringLiteral("Fine."))));
    EXPECT_TRUE(awaitResult(commands->snippetProcess(QStringLiteral("Old notes"))));
    ASSERT_EQ(server.requestsTo("POST", completionsPath).size(), 3u);
    // Index 2 is the third request on this path. Alice appears unmasked because, without a brain,
    // the general policy applies and it is off.
    EXPECT_TRUE(QString::fromStdString(sentBody(completionsPath, 2)["prompt"].get<std::string>()).contains(u"Alice"));
}

TEST_F(SnippetCommandsTest, AFailedSnippetRequestIsReportedAndEndsTheBusyState)
{
    // A server error has to become one reported error, with nothing pasted and the engine no
    // longer busy.
    server.on(
        "POST", chatPath, ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"overloaded"}})"), 503));
    rows = { snippet(QStringLiteral("S"), QStringLiteral("Do it")) };
    rows[0].modelPreference = openAI();
    EXPECT_FALSE(awaitResult(commands->snippetProcess(QStringLiteral("S"))));
    EXPECT_TRUE(host.pasted.isEmpty());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].title, u"Backend Error");
    EXPECT_FALSE(engine->isBusy());

    // An unknown title and an empty title also return false and must not leave the engine busy.
    EXPECT_FALSE(awaitResult(commands->snippetProcess(QStringLiteral("Missing"))));
    EXPECT_FALSE(awaitResult(commands->snippetProcess(QString())));
    EXPECT_FALSE(engine->isBusy());
}

TEST_F(SnippetCommandsTest, AWindowSnippetOpensThePaletteOnItself)
{
    rows = { snippet(QStringLiteral("Explore"), QStringLiteral("Explore it")) };
    // A window snippet makes no request of its own: it opens the palette with its title and the
    // selection and counts as successful. The recorded entry joins the two with a bar.
    rows[0].newWindow = true;
    EXPECT_TRUE(awaitResult(commands->snippetProcess(QStringLiteral("Explore"))));
    EXPECT_EQ(host.palettes, QStringList { QStringLiteral("Explore|Dear Alice, see you.") });
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(engine->isBusy());
}

TEST_F(SnippetCommandsTest, ACompletionStyleSnippetGoesThroughTheWritingEntry)
{
    server.on("POST", completionsPath, ScriptedResponse::json(completionReply(QStringLiteral("Done."))));
    rows = { snippet(QStringLiteral("Old"), QStringLiteral("Rewrite")) };
    rows[0].modelPreference = openAI(QStringLiteral("gpt-3.5-turbo-instruct"));
    EXPECT_TRUE(awaitResult(commands->snippetProcess(QStringLiteral("Old"))));
    // No temperature is set on this snippet, and the writing entry sends 0.2; the same omission
    // gives 0.3 when a chat model answers through snippetCompletionProcess.
    EXPECT_DOUBLE_EQ(sentBody(completionsPath)["temperature"].get<double>(), 0.2);
    EXPECT_EQ(host.pasted, QStringList { QStringLiteral("Done.") });
}

TEST_F(SnippetCommandsTest, ASnippetOnAGivenTextReturnsTheAnswerOrTheError)
{
    // The queued replies are a success and then a server error, used by the first and second call
    // below.
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Summary."))));
    server.on("POST", chatPath, ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"down"}})"), 500));
    rows = { snippet(QStringLiteral("Sum"), QStringLiteral("Summarise")) };
    rows[0].modelPreference = openAI();
    const Result<QString> answer
        = awaitResult(commands->snippetCompletionProcess(QStringLiteral("Sum"), QStringLiteral("Transcript")));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, u"Summary.");
    // A temperature of 0 means "none chosen".
    EXPECT_DOUBLE_EQ(sentBody(chatPath)["temperature"].get<double>(), 0.3);

    const Result<QString> failed
        = awaitResult(commands->snippetCompletionProcess(QStringLiteral("Sum"), QStringLiteral("T")));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(awaitResult(commands->snippetCompletionProcess(QStringLiteral("Nope"), QStringLiteral("T"))));
    EXPECT_FALSE(engine->isBusy());

    // For a window snippet the call succeeds with an empty string, because the answer appears in
    // the chat opened on the host. A caller can't take an empty result as a failure.
    rows[0].newWindow = true;
    const Result<QString> windowed
        = awaitResult(commands->snippetCompletionProcess(QStringLiteral("Sum"), QStringLiteral("T")));
    ASSERT_TRUE(windowed);
    EXPECT_TRUE(windowed->isEmpty());
    ASSERT_EQ(host.chats.size(), 1u);
    // The chat is opened with hideFirst set, and its question holds the instruction together with
    // the given text.
    EXPECT_TRUE(host.chats[0].hideFirst);
    EXPECT_EQ(host.chats[0].question, u"Now, Summarise\nT\n");
}

TEST_F(SnippetCommandsTest, ASnippetRunByIdIsThatRecordAtItsOwnTemperature)
{
    struct Case
    {
        double stored;
        double sent;
    };
    // By id a stored 0 is the user's choice, not "none chosen".
    const std::vector<Case> cases { { 0.0, 0.0 }, { 0.7, 0.7 } };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.stored);
        // Queued once per round, since each round sends one request. The server keeps earlier
        // requests, so the checks below read the request at index i.
        server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Mine."))));
        // Two snippets of one title: the id decides which one runs.
        rows = { snippet(QStringLiteral("Sum"), QStringLiteral("Other instruction")),
            snippet(QStringLiteral("Sum"), QStringLiteral("My instruction")) };
        rows[0].objectId = QUuid::createUuid();
        rows[1].objectId = QUuid::createUuid();
        // Set on the second row only; the first has the same title and would be picked if the
        // lookup went by title.
        rows[1].snippetTemp = c.stored;
        rows[1].modelPreference = openAI();
        const Result<QString> answer
            = awaitResult(commands->snippetCompletionById(rows[1].objectId, QStringLiteral("Transcript")));
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, u"Mine.");
        EXPECT_DOUBLE_EQ(sentBody(chatPath, i)["temperature"].get<double>(), c.sent);
        EXPECT_TRUE(sentUserText(chatPath, i).contains(u"My instruction"));
    }
    // An id that matches no row gives the error with domain "Snippets" and code 1, and the engine
    // does not stay busy.
    const Result<QString> gone = awaitResult(commands->snippetCompletionById(QUuid::createUuid(), QStringLiteral("T")));
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().domain(), u"Snippets");
    EXPECT_EQ(gone.error().code(), 1);
    EXPECT_FALSE(engine->isBusy());
}

TEST_F(SnippetCommandsTest, TopicSimilarityReadsAYesAnywhere)
{
    // Three replies for three calls. "YES." counts as yes in spite of its capitals and full stop,
    // "No" does not, and a server error also reads as not similar, so the caller can't tell a
    // failure from a plain no.
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("YES."))));
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("No"))));
    server.on("POST", chatPath, ScriptedResponse::json(QByteArrayLiteral("{}"), 500));
    EXPECT_TRUE(awaitResult(commands->findTopicSimilarity(QStringLiteral("a"), QStringLiteral("b"), openAI())));
    EXPECT_TRUE(sentUserText().endsWith(u"Text 1:a||Text 2: b||Result:"));
    EXPECT_FALSE(awaitResult(commands->findTopicSimilarity(QStringLiteral("a"), QStringLiteral("b"), openAI())));
    EXPECT_FALSE(awaitResult(commands->findTopicSimilarity(QStringLiteral("a"), QStringLiteral("b"), openAI())));
}

// Both questions are the user's: they travel in the message, which is redacted, and the system text
// is the instruction alone. The examples are the program's and leave as written.
TEST_F(SnippetCommandsTest, TopicSimilarityKeepsTheUsersQuestionsOutOfTheSystemText)
{
    // AlephZero occurs in the program's own examples. Making it a name the redactor knows means it
    // would be masked if those examples were scanned, and the later check would catch that.
    redactor.names << QStringLiteral("AlephZero");
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Yes"))));
    EXPECT_TRUE(awaitResult(commands->findTopicSimilarity(
        QStringLiteral("Is Alice coming?"), QStringLiteral("Will Bob drive her?"), openAI())));
    const QString system = sentSystemText();
    EXPECT_EQ(system.section(QStringLiteral("\n\n"), 0, 0),
        QStringLiteral("Identify if the the second question is talking about the same topic as the first one or not."));
    // "coming?" is a word redaction would leave alone, so it reveals the question in the system
    // text even when the names are masked.
    EXPECT_FALSE(system.contains(u"Alice") || system.contains(u"Bob") || system.contains(u"coming?"));
    const QString user = sentUserText();
    EXPECT_TRUE(user.endsWith(u"Text 1:Is PERSON_1 coming?||Text 2: Will PERSON_2 drive her?||Result:"))
        << qPrintable(user);
    EXPECT_TRUE(user.contains(u"Where is listed AlephZero?")) << "the program's examples are never redacted";
    // Looks at the raw request as well, so a name placed in a field other than the two messages is
    // also noticed.
    const QString body = QString::fromUtf8(server.requestsTo("POST", chatPath).front().body);
    EXPECT_FALSE(body.contains(u"Alice") || body.contains(u"Bob"));
}
