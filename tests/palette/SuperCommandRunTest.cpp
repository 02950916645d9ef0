/*
 * Runs palette entries from the key press to what the user sees, copies or finds in a chat,
 * against a scripted server and a recording desk. `onEnter` starts a run and returns; its text,
 * loader, status and flags then change as events are processed, so tests wait for a condition and
 * check the rest afterwards. Many tests are about the end of a run: a new run, a reset or a closed
 * palette must keep late results of the old one out of the preview. The others cover brains, which
 * are told apart by id and not by name, snippets, workflows, page commands and notes.
 */
#include "PaletteTestSupport.h"

#include "ai/engine/BrainContext.h"
#include "ai/engine/BrainNotes.h"
#include "ai/engine/SnippetCommands.h"
#include "chat/ChatThreadStore.h"
#include "palette/PaletteCatalog.h"
#include "palette/PreviewRunner.h"

#include "redaction/ProgramText.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

namespace corvane::palette {
namespace {

using async_test::processEventsUntil;
using test::PaletteFixture;
using C = SuperCommandCategory;

// The palette fixture is not a test class itself, so the two are joined here. It is the first
// base, so its stores and engine exist before the test part is constructed and are still there
// when that part is destroyed.
class PaletteRunTest : public PaletteFixture, public ::testing::Test
{
public:
    /// A snippet of the palette's model at the scripted server.
    static SnippetItem shortenSnippet()
    {
        SnippetItem snippet;
        // A new id at each call, so two snippets made here are different records with the same
        // title.
        snippet.objectId = QUuid::createUuid();
        snippet.title = QStringLiteral("Shorten");
        snippet.instruction = QStringLiteral("Shorten it");
        snippet.modelPreference = corvane::test::openAI();
        return snippet;
    }

    /// The snippet commands over `rows` as they are when a snippet runs, and the palette's
    /// services with them.
    SuperCommandServices servicesWithSnippets(const QList<SnippetItem>& rows)
    {
        SnippetCommands::Services snippetServices;
        snippetServices.engine = engine.get();
        // The list is captured by reference and read again at each run, so later edits to it
        // count. It must be a named list that outlives the commands; a temporary would be gone by
        // the time a snippet runs.
        snippetServices.snippets = [&rows] {
            return rows;
        };
        snippets = std::make_unique<SnippetCommands>(snippetServices);
        SuperCommandServices s = services();
        // A plain pointer to the fixture's own object. A second call replaces that object and
        // leaves services from the first call pointing at the old one.
        s.snippets = snippets.get();
        return s;
    }

    std::unique_ptr<SnippetCommands> snippets;
};

/// Workflows as a recording: which one ran, with the texts its agents report.
class ScriptedWorkflows : public PaletteWorkflows
{
public:
    QList<QUuid> ran;
    QStringList inputs;
    QList<std::optional<QUuid>> brainIds;
    QStringList agentTexts;
    std::optional<AppError> failure;
    QStringList previewsSeen;
    // Has to be set before a run that has `agentTexts`, because each text is followed by a look at
    // this model's preview.
    SuperCommandVM* model = nullptr;

    QCoro::Task<Result<QString>> run(QUuid workflowId, QString input, QString, std::optional<QUuid> brainId,
        ModelPreference, CancelToken, std::function<void(const QString&)> progress) override
    {
        ran << workflowId;
        brainIds << brainId;
        inputs << input;
        for (const QString& text : agentTexts) {
            progress(text);
            // Read straight after the report, so the recording proves that each step is shown when
            // it is reported and not at the end.
            previewsSeen << model->commandRun().previewText.get();
        }
        // A failure comes after the progress texts, as with a workflow that breaks off midway.
        if (failure) {
            co_return *failure;
        }
        co_return QStringLiteral("Final answer");
    }
};

TEST_F(PaletteRunTest, QuestionsAreBuiltAsTheAnswerExpectsThem)
{
    // The instruction, a colon, a line break and the selection. The colon stays when the
    // instruction is empty.
    EXPECT_EQ(plainQuestion(QStringLiteral("I"), QStringLiteral("S")), QStringLiteral("I:\nS"));
    EXPECT_EQ(plainQuestion(QString(), QStringLiteral("S")), QStringLiteral(":\nS"));
    // The built question carries marks that tell the program's words from the user's; they are
    // taken out here to compare the plain text. Selection and instruction stand on separate lines,
    // and without a selection its line is left out.
    EXPECT_EQ(programText::unmarked(
                  brainQuestion(QStringLiteral("<Context>c</Context>"), QStringLiteral("S."), QStringLiteral("I"))),
        QStringLiteral("<Context>c</Context>\n\nNow, S.\nI\n"));
    EXPECT_EQ(
        programText::unmarked(brainQuestion(QStringLiteral("<Context>c</Context>"), QString(), QStringLiteral("I"))),
        QStringLiteral("<Context>c</Context>\n\nNow, I\n"));
    // The joint is the program's, the selection and the hint the user's.
    EXPECT_EQ(programText::unmarked(
                  programText::mapUserParts(brainQuestion(QString(), QStringLiteral("S."), QStringLiteral("I")),
                      [](const QString&) { return QString(); })),
        QStringLiteral("\n\nNow, "));
}

TEST_F(PaletteRunTest, TypedTextStreamsIntoThePreviewAndIsRecorded)
{
    // The answer comes in two pieces, so the full text proves that they were joined in order.
    serveAnswer({ QStringLiteral("Hello "), QStringLiteral("there") });
    SuperCommandVM& vm = model();
    vm.userSelectedText.set(QStringLiteral("the selection"));
    vm.onEnter(QStringLiteral("Explain"), QStringLiteral("default"), std::nullopt);
    // Checked before any event is processed: the loader and the progress flag are already up when
    // `onEnter` returns.
    EXPECT_TRUE(vm.commandRun().showLoader.get());
    EXPECT_TRUE(vm.commandRun().chatInProgress.get());
    ASSERT_TRUE(processEventsUntil([&] { return vm.commandRun().previewText.get() == QStringLiteral("Hello there"); }));
    // A wait of its own, because the last piece can be in the preview before the run has finished
    // and taken down the loader.
    ASSERT_TRUE(processEventsUntil([&] { return !vm.commandRun().showLoader.get(); }));
    EXPECT_EQ(vm.commandRun().previewTextRaw.get(), QStringLiteral("Hello there"));
    EXPECT_TRUE(vm.commandRun().canFollowInChat.get());
    EXPECT_FALSE(vm.commandRun().canReplace.get());
    EXPECT_EQ(sentUserText(), QStringLiteral("Explain:\nthe selection"));
    const QList<RecentsSuperCommand> rows = recents->fetchRecents();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].commandName, QStringLiteral("Explain"));
    // A typed question has no catalogue entry, so it is kept under this category with the typed
    // words as its name.
    EXPECT_EQ(rows[0].superCommandCategory, QStringLiteral("Custom Command"));
    EXPECT_EQ(rows[0].appName, QStringLiteral("gedit"));
    // No typed text or answer in the usage events.
    for (const auto& event : events) {
        for (const UsageValue& value : event.properties) {
            EXPECT_FALSE(value.toString().contains(QLatin1String("Explain"))) << event.name.toStdString();
        }
    }
}

/// A stream of these pieces, `gap` apart.
corvane::test::ScriptedResponse slowAnswer(std::initializer_list<const char*> pieces, std::chrono::milliseconds gap)
{
    std::vector<QByteArray> chunks;
    for (const char* piece : pieces) {
        chunks.push_back(corvane::test::sseChunk(piece));
    }
    chunks.push_back(corvane::test::sseDone());
    return corvane::test::ScriptedResponse::eventStream(std::move(chunks), gap);
}

TEST_F(PaletteRunTest, ASecondRunStartedAtOnceShowsOnlyItsOwnAnswer)
{
    // The second answer takes longer than what is left of the first, so by its end every piece
    // of the first would have been shown had it not been stopped.
    server.on("POST", chatPath,
        slowAnswer({ "first-1 ", "first-2 ", "first-3 ", "first-4 " }, std::chrono::milliseconds(60)));
    // Once "first-1" is shown, about three pieces of 60 ms, 180 ms, are left of the first answer,
    // while the second needs several steps of 120 ms.
    server.on("POST", chatPath,
        slowAnswer({ "second-1 ", "second-2 ", "second-3 ", "second-4" }, std::chrono::milliseconds(120)));
    SuperCommandVM& vm = model();
    QStringList shown;
    // Records each value the preview is given, so a piece of the old answer that shows for a
    // moment and is then overwritten is caught too.
    vm.commandRun().previewText.subscribe(&vm, [&shown](const QString& text) { shown << text; });
    vm.onEnter(QStringLiteral("one"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(
        processEventsUntil([&] { return vm.commandRun().previewText.get().contains(QLatin1String("first-1")); }));
    // Texts recorded before this position belong to the first run and may contain its pieces;
    // those from here on may not.
    const qsizetype secondStart = shown.size();
    vm.onEnter(QStringLiteral("two"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] {
        return !vm.commandRun().showLoader.get()
            && vm.commandRun().previewText.get().endsWith(QLatin1String("second-4"));
    }));
    EXPECT_EQ(vm.commandRun().previewText.get(), QStringLiteral("second-1 second-2 second-3 second-4"));
    for (qsizetype i = secondStart; i < shown.size(); ++i) {
        EXPECT_FALSE(shown[i].contains(QLatin1String("first"))) << shown[i].toStdString();
    }
}

TEST_F(PaletteRunTest, ClosingThePaletteStopsTheAnswer)
{
    server.on("POST", chatPath, slowAnswer({ "a ", "b ", "c ", "d ", "e " }, std::chrono::milliseconds(60)));
    // Five pieces 120 ms apart outlast the four pieces of 60 ms still to come from the first
    // answer, so anything that leaked from it would show up before the end.
    server.on("POST", chatPath,
        slowAnswer({ "next-1 ", "next-2 ", "next-3 ", "next-4 ", "next-5" }, std::chrono::milliseconds(120)));
    SuperCommandVM& vm = model();
    QSignalSpy closed(&vm, &SuperCommandVM::closeRequested);
    vm.onEnter(QStringLiteral("go"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return !vm.commandRun().previewText.get().isEmpty(); }));
    vm.paletteDisappeared();
    // No events are processed in between: the preview is cleared and the progress flag dropped by
    // the call itself.
    EXPECT_TRUE(vm.commandRun().previewText.get().isEmpty());
    EXPECT_FALSE(vm.commandRun().chatInProgress.get());
    vm.onEnter(QStringLiteral("again"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] {
        return !vm.commandRun().showLoader.get() && vm.commandRun().previewText.get().endsWith(QLatin1String("next-5"));
    }));
    EXPECT_EQ(vm.commandRun().previewText.get(), QStringLiteral("next-1 next-2 next-3 next-4 next-5"));
    // Stopping an answer is not an error, so no message may be left from the run that was closed.
    EXPECT_TRUE(vm.commandRun().statusText.get().isEmpty());
    // The palette has been told that it disappeared, and must not ask to be closed in return.
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(PaletteRunTest, AnErrorAfterThreePiecesKeepsThemAndIsShownApart)
{
    corvane::test::ScriptedResponse cut = corvane::test::ScriptedResponse::eventStream(
        { corvane::test::sseChunk("one "), corvane::test::sseChunk("two "), corvane::test::sseChunk("three") },
        std::chrono::milliseconds(5));
    // The connection ends after three chunks although the header announces 100000 bytes, so the
    // client sees a broken transfer and not a finished answer.
    cut.cutAfterChunks = true;
    cut.headers.emplace_back("Content-Length", "100000");
    cut.headers.emplace_back("Content-Type", "text/event-stream");
    server.on("POST", chatPath, cut);
    SuperCommandVM& vm = model();
    vm.onEnter(QStringLiteral("go"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return !vm.commandRun().statusText.get().isEmpty(); }));
    EXPECT_EQ(vm.commandRun().previewText.get(), QStringLiteral("one two three"));
    EXPECT_EQ(vm.commandRun().previewTextRaw.get(), QStringLiteral("one two three"));
    EXPECT_FALSE(vm.commandRun().showLoader.get());
    // What arrived before the error counts as an answer: it can be followed up in a chat and
    // copied, while the error stays in the status text.
    EXPECT_TRUE(vm.commandRun().canFollowInChat.get());
    vm.copyAction();
    EXPECT_EQ(desk.copied, QStringList { QStringLiteral("one two three") });
}

TEST_F(PaletteRunTest, PlaceholdersAreRestoredAlsoWhenTheAnswerFails)
{
    // The placeholder arrives before the break, so the name has to be put back on the path that
    // ends in an error as well.
    corvane::test::ScriptedResponse cut = corvane::test::ScriptedResponse::eventStream(
        { corvane::test::sseChunk("Dear PERSON_1, "), corvane::test::sseChunk("thanks") },
        std::chrono::milliseconds(5));
    cut.cutAfterChunks = true;
    cut.headers.emplace_back("Content-Length", "100000");
    cut.headers.emplace_back("Content-Type", "text/event-stream");
    server.on("POST", chatPath, cut);
    SuperCommandVM& vm = model();
    vm.userSelectedText.set(QStringLiteral("Write to Alice"));
    vm.onEnter(QStringLiteral("Reply"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return !vm.commandRun().statusText.get().isEmpty(); }));
    // The name was replaced before sending. Without this check the test would pass with no
    // redaction at all, as long as the preview looked right.
    EXPECT_FALSE(sentUserText().contains(QLatin1String("Alice")));
    EXPECT_EQ(vm.commandRun().previewText.get(), QStringLiteral("Dear Alice, thanks"));
}

TEST_F(PaletteRunTest, NoModelChosenStopsTheLoaderAndSaysSo)
{
    // Takes away the model the fixture chose in its constructor. It is done before `model()`
    // builds the palette.
    FeatureModelStorage(*store, defaults.get(), false).removeAllSelections();
    SuperCommandVM& vm = model();
    vm.onEnter(QStringLiteral("go"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return !vm.commandRun().statusText.get().isEmpty(); }));
    EXPECT_EQ(vm.commandRun().statusText.get(), PreviewRunner::noModelMessage);
    EXPECT_FALSE(vm.commandRun().showLoader.get());
    EXPECT_FALSE(vm.commandRun().canFollowInChat.get());
    // The missing model is noticed before anything is sent.
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty());
}

TEST_F(PaletteRunTest, FollowUpSavesTheThreadBeforeTheWindowOpens)
{
    serveAnswer({ QStringLiteral("The answer") });
    SuperCommandVM& vm = model();
    QSignalSpy closed(&vm, &SuperCommandVM::closeRequested);
    vm.userSelectedText.set(QStringLiteral("Selected 😀 text"));
    vm.onEnter(QStringLiteral("What is this about, in one long sentence?"), QStringLiteral("default"), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return vm.commandRun().previewText.get() == QStringLiteral("The answer"); }));
    // Passes on the question and brain kept from the run, which is what a follow-up continues.
    vm.followInChat(vm.currentPreviewHintText, vm.currentPreviewBrain);
    ASSERT_EQ(desk.threads.size(), 1u);
    EXPECT_EQ(closed.count(), 1);
    // The title is the selection, a blank and the question, cut: "Selected 😀 text" is 15
    // characters, the blank is the 16th and "What is t" fills it up to 25. Counted in UTF-16 units
    // the emoji would take two, and the last "t" would be lost.
    const ThreadOpening opening = desk.threads[0];
    // Cut at 25 characters as the user sees them: the emoji is one.
    EXPECT_EQ(opening.title, QStringLiteral("Selected 😀 text What is t"));

    // Read without processing events first: the thread must already be in the store when the desk
    // is asked to open it, or the window would find nothing.
    chat::ChatThreadStore threads(stacks->chat());
    const auto stored = threads.threadById(opening.threadId);
    // The outer value tells whether the lookup worked, the inner one whether there is such a
    // thread.
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((*stored)->selectedBrain, QStringLiteral("default"));
    EXPECT_EQ((*stored)->systemMsg, QStringLiteral("You are a helpful assistant."));
    const auto messages = threads.messages(**stored);
    ASSERT_TRUE(messages);
    // Question and answer share one message. Its sent text joins selection and question with a
    // line break, selection first, unlike the question sent to the model.
    ASSERT_EQ(messages->size(), 1);
    EXPECT_EQ(messages->at(0).responseText, QStringLiteral("The answer"));
    EXPECT_EQ(messages->at(0).sendText, QStringLiteral("Selected 😀 text\nWhat is this about, in one long sentence?"));
}

TEST_F(PaletteRunTest, EntriesRunByKind)
{
    SuperCommandVM& vm = model();
    QSignalSpy closed(&vm, &SuperCommandVM::closeRequested);
    const qsizetype preferences = indexOfCategory(vm.mainSuperCommandAndCategoryModel, C::preference);
    ASSERT_GE(preferences, 0);
    // Taken by position; the name check on the next line stops the test if the order of the panes
    // changes.
    const SuperCommandItem pane = vm.mainSuperCommandAndCategoryModel[preferences].superCommandItem[9];
    ASSERT_EQ(pane.name, QStringLiteral("Audio"));
    vm.onEnter(QString(), QStringLiteral("default"), pane);
    EXPECT_EQ(desk.preferences, QStringList { QStringLiteral("Audio") });
    EXPECT_EQ(closed.count(), 1);

    // The item keeps its address in `description`, and that is what gets opened. A file address is
    // turned down with a message before it reaches the desk.
    SuperCommandItem link
        = helpDocItems({ HelpDocument { 1, QStringLiteral("Bad"), QStringLiteral("file:///bin/sh") } })[0];
    vm.onEnter(QString(), QStringLiteral("default"), link);
    EXPECT_TRUE(desk.openedUrls.isEmpty());
    EXPECT_FALSE(vm.commandRun().statusText.get().isEmpty());
    link.description = QStringLiteral("https://support.corvane.app/x");
    vm.onEnter(QString(), QStringLiteral("default"), link);
    EXPECT_EQ(desk.openedUrls, QList<QUrl> { QUrl(QStringLiteral("https://support.corvane.app/x")) });
    // Links are not remembered as recent commands; the pane is.
    EXPECT_EQ(recents->fetchRecents().size(), 1);

    // The desk has gedit in front and no address, so there is no video to find. The message goes
    // into the status and the preview stays empty.
    SuperCommandItem video = suggestionItem(SuperSuggestion::summarizeYoutube);
    vm.onEnter(QString(), QStringLiteral("default"), video);
    EXPECT_EQ(vm.commandRun().statusText.get(), QStringLiteral("No video found on this page"));
    EXPECT_FALSE(vm.commandRun().showLoader.get());
    EXPECT_TRUE(vm.commandRun().previewText.get().isEmpty());

    vm.onEnter(QString(), QStringLiteral("default"), suggestionItem(SuperSuggestion::qaEmail));
    EXPECT_EQ(vm.commandRun().statusText.get(), QStringLiteral("Could not fetch email content."));
    EXPECT_TRUE(vm.commandRun().previewTextRaw.get().isEmpty());

    // The thread reply shows a view of the thread, which cannot be read here: the palette says so.
    vm.commandRun().statusText.set(QString());
    // The status was emptied first because the previous entry left the very same message there;
    // now it can come from this run alone.
    SuperCommandItem reply = suggestionItem(SuperSuggestion::replyThread);
    // Sends the entry down the path that shows a view. With no thread to read, the view must stay
    // closed and the message appear in its place.
    reply.outPuttype = OutputType::showView;
    vm.onEnter(QString(), QStringLiteral("default"), reply);
    EXPECT_EQ(vm.commandRun().statusText.get(), QStringLiteral("Could not fetch email content."));
    EXPECT_FALSE(vm.displayView.get().has_value());
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty());
}

// A question about the page needs more than 19 characters of it once trimmed; a summary needs any,
// and works on the text it was handed without reading the page. Nothing is asked about no page.
TEST_F(PaletteRunTest, PageCommandsAskOnlyAboutAPageWithText)
{
    desk.pageReadable = true;
    desk.app = QStringLiteral("firefox");
    struct Case
    {
        const char* name;
        SuperSuggestion entry;
        std::optional<QString> content;
        QString page;
        /// The user's message sent; empty: nothing is asked.
        QString sent;
        int pageReads;
    };
    // The two texts sit on either side of the limit. The first is used with two blanks in front
    // and a line break behind, 22 characters as read, so it fails only because it is counted after
    // trimming.
    const QString nineteen = QStringLiteral("Nineteen characters");
    const QString twenty = QStringLiteral("Twenty characters!!!");
    const QString summary
        = QStringLiteral("Summarize the following web page content parsed from a web page, in the same language.");
    // In the page question the text appears twice, once as context and once as the selection after
    // the colon. The desk has no address here, which leaves the gap after "fetched from".
    const QList<Case> cases {
        { "question, 19 characters", SuperSuggestion::qaWeb, std::nullopt, u"  "_qs + nineteen + u"\n"_qs, QString(),
            1 },
        { "question, 20 characters", SuperSuggestion::qaWeb, std::nullopt, twenty,
            u"Why?\nHere is the context to use (fetched from  )\n\n"_qs + twenty + u":\n"_qs + twenty, 1 },
        { "summary of an empty page", SuperSuggestion::summarizePage, std::nullopt, u" \n "_qs, QString(), 1 },
        { "summary of a short page", SuperSuggestion::summarizePage, std::nullopt, u"Tides"_qs,
            summary + u"Tides:\n"_qs, 1 },
        { "summary of the text handed in", SuperSuggestion::summarizePage, u"The field's text"_qs, twenty,
            summary + u"The field's text:\n"_qs, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted also for the cases that must ask nothing, so a request sent by mistake would be
        // answered and counted. Answers left over do no harm, as they all have the same text.
        serveAnswer({ QStringLiteral("The answer") });
        SuperCommandVM& vm = model();
        vm.userSelectedText.set(QString());
        desk.pageText = c.page;
        desk.pageReads = 0;
        // The server's log keeps the requests of earlier cases. This count is both the number
        // expected when nothing is asked and the position of this case's request.
        const std::size_t before = server.requestsTo("POST", chatPath).size();
        SuperCommandItem item = suggestionItem(c.entry);
        item.content = c.content;
        vm.onEnter(QStringLiteral("Why?"), QStringLiteral("default"), item);
        // Here the message about the missing content is the preview text itself, unlike the mail
        // and video entries, which use the status.
        const QString shown = c.sent.isEmpty() ? QStringLiteral("Could not fetch web page content.") : u"The answer"_qs;
        ASSERT_TRUE(processEventsUntil([&] {
            return vm.commandRun().previewText.get() == shown && !vm.commandRun().showLoader.get();
        })) << vm.commandRun().previewText.get().toStdString();
        EXPECT_EQ(desk.pageReads, c.pageReads);
        if (c.sent.isEmpty()) {
            EXPECT_EQ(server.requestsTo("POST", chatPath).size(), before);
            EXPECT_EQ(vm.commandRun().previewTextRaw.get(), shown);
        } else {
            EXPECT_EQ(sentUserText(chatPath, before), c.sent);
        }
        // The cases share one model. Closing it ends the run, so that text left in the preview
        // cannot meet the next case's wait before its own run has done anything.
        vm.paletteDisappeared();
    }
}

TEST_F(PaletteRunTest, WorkflowsRunByIdAndShowTheirProgressThenTheAnswer)
{
    ScriptedWorkflows workflows;
    SuperCommandServices s = services();
    s.workflows = &workflows;
    vm = std::make_unique<SuperCommandVM>(s);
    // The model needs the workflows to be built and the recorder needs the model, so this pointer
    // can be set only afterwards.
    workflows.model = vm.get();
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // Both have the same title, so running the second entry proves that the id is what chooses the
    // workflow.
    vm->setWorkflows({ { first, QStringLiteral("Digest") }, { second, QStringLiteral("Digest") } });
    const qsizetype at = indexOfCategory(vm->superCommandAndCategoryModel.get(), C::workFlow);
    ASSERT_GE(at, 0);
    const QList<SuperCommandItem> items = vm->superCommandAndCategoryModel.get()[at].superCommandItem;
    ASSERT_EQ(items.size(), 2);
    vm->userSelectedText.set(QStringLiteral("input text"));
    workflows.agentTexts = { QStringLiteral("step one"), QStringLiteral("step two") };
    vm->onEnter(QString(), QStringLiteral("default"), items[1]);
    ASSERT_TRUE(
        processEventsUntil([&] { return vm->commandRun().previewText.get() == QStringLiteral("Final answer"); }));
    EXPECT_EQ(workflows.ran, QList<QUuid> { second });
    EXPECT_EQ(workflows.inputs, QStringList { QStringLiteral("input text") });
    // Each report is added to the preview after a line break, so the second look sees both steps.
    // The final answer then replaces them.
    EXPECT_EQ(
        workflows.previewsSeen, (QStringList { QStringLiteral("\nstep one"), QStringLiteral("\nstep one\nstep two") }));
    EXPECT_TRUE(vm->commandRun().canFollowInChat.get());
    EXPECT_TRUE(vm->dontClose.get());
    EXPECT_FALSE(vm->commandRun().showLoader.get());

    // The progress texts are still set, so this run shows its steps first and fails after them.
    workflows.failure = AppError(QStringLiteral("Workflow"), 11, QStringLiteral("This workflow no longer exists"));
    vm->reset();
    vm->onEnter(QString(), QStringLiteral("default"), items[0]);
    ASSERT_TRUE(processEventsUntil([&] { return !vm->commandRun().statusText.get().isEmpty(); }));
    EXPECT_EQ(vm->commandRun().statusText.get(), QStringLiteral("This workflow no longer exists"));
    EXPECT_EQ(workflows.ran.last(), first);
    EXPECT_FALSE(vm->commandRun().canFollowInChat.get());
    EXPECT_FALSE(vm->commandRun().showLoader.get());
    // An empty list removes the whole group and does not leave a heading without entries.
    vm->setWorkflows({});
    EXPECT_EQ(indexOfCategory(vm->mainSuperCommandAndCategoryModel, C::workFlow), -1);
}

// A workflow run in a brain carries the brain's id, a brain called "default" included, so its model
// calls are redacted under that brain's setting; the general chat's run carries none.
TEST_F(PaletteRunTest, AWorkflowRunInABrainCarriesTheBrainsId)
{
    BrainItemNew mine = addBrain(QStringLiteral("default"));
    ScriptedWorkflows workflows;
    SuperCommandServices s = services();
    s.workflows = &workflows;
    vm = std::make_unique<SuperCommandVM>(s);
    workflows.model = vm.get();
    // The general chat and the new brain make two. The run below needs the brain in this list to
    // be told apart from the general chat.
    ASSERT_TRUE(processEventsUntil([&] { return vm->brains().listed().size() == 2; }));
    const QUuid flow = QUuid::createUuid();
    vm->setWorkflows({ { flow, QStringLiteral("Digest") } });
    const qsizetype at = indexOfCategory(vm->superCommandAndCategoryModel.get(), C::workFlow);
    ASSERT_GE(at, 0);
    const SuperCommandItem item = vm->superCommandAndCategoryModel.get()[at].superCommandItem[0];
    vm->userSelectedText.set(QStringLiteral("input text"));
    // Both runs pass the name "default" and differ in the last argument alone: the brain's id
    // here, a null id for the general chat below. The workflow gets the null id as no id.
    vm->onEnter(QString(), QStringLiteral("default"), item, *mine.brainId);
    ASSERT_TRUE(processEventsUntil([&] { return workflows.ran.size() == 1; }));
    vm->reset();
    vm->onEnter(QString(), QStringLiteral("default"), item, QUuid());
    ASSERT_TRUE(processEventsUntil([&] { return workflows.ran.size() == 2; }));
    EXPECT_EQ(workflows.brainIds, (QList<std::optional<QUuid>> { mine.brainId, std::nullopt }));
}

TEST_F(PaletteRunTest, ASnippetThatIsGoneStopsTheLoaderAndSaysSo)
{
    SnippetCommands::Services snippetServices;
    snippetServices.engine = engine.get();
    // The entry is still in hand while the list of snippets is empty, as when a snippet is deleted
    // after the palette was filled.
    snippetServices.snippets = [] {
        return QList<SnippetItem>();
    };
    SnippetCommands snippets(snippetServices);
    SuperCommandServices s = services();
    s.snippets = &snippets;
    vm = std::make_unique<SuperCommandVM>(s);
    SuperCommandItem gone;
    gone.name = QStringLiteral("Deleted snippet");
    gone.superCommandCategory = C::snippets;
    gone.outPuttype = OutputType::showPreview;
    vm->onEnter(QString(), QStringLiteral("default"), gone);
    ASSERT_TRUE(processEventsUntil([&] { return !vm->commandRun().statusText.get().isEmpty(); }));
    EXPECT_EQ(vm->commandRun().statusText.get(), QStringLiteral("Snippet not found"));
    EXPECT_FALSE(vm->commandRun().showLoader.get());
    EXPECT_FALSE(vm->commandRun().canFollowInChat.get());
    EXPECT_TRUE(vm->commandRun().previewText.get().isEmpty());
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty());
}

TEST_F(PaletteRunTest, ASnippetEntryRunsItsOwnRecordAtTheStoredTemperature)
{
    server.on("POST", chatPath,
        corvane::test::ScriptedResponse::json(corvane::test::wholeReply(QStringLiteral("Snippet answer"))));
    SnippetItem mine = shortenSnippet();
    // Zero is a temperature like any other and has to be sent, not taken for "not set".
    mine.snippetTemp = 0;
    QList<SnippetItem> rows { mine };
    vm = std::make_unique<SuperCommandVM>(servicesWithSnippets(rows));
    // Built before the changes below, so the entry holds the old title and the id of its record.
    const QList<SuperCommandItem> entries = snippetItems(rows);
    ASSERT_EQ(entries.size(), 1);
    // Renamed after the list was built, and a twin took the old name: the entry still runs its record.
    rows[0].title = QStringLiteral("Shorter");
    SnippetItem twin = mine;
    twin.objectId = QUuid::createUuid();
    twin.instruction = QStringLiteral("Twin instruction");
    // Put in front, so a search by the old title would find the twin first and send "Twin
    // instruction".
    rows.prepend(twin);
    vm->userSelectedText.set(QStringLiteral("A long text"));
    vm->onEnter(QString(), QStringLiteral("default"), entries[0]);
    ASSERT_TRUE(
        processEventsUntil([&] { return vm->commandRun().previewText.get() == QStringLiteral("Snippet answer"); }));
    EXPECT_TRUE(sentUserText().contains(u"Shorten it"));
    EXPECT_DOUBLE_EQ(sentBody(chatPath)["temperature"].get<double>(), 0.0);
    EXPECT_TRUE(vm->commandRun().statusText.get().isEmpty());
}

/// What ends a palette run before its answer is in, and what the palette shows afterwards.
struct RunEnd
{
    const char* name;
    std::function<void(SuperCommandVM&)> end;
    // Empty when the run is ended without starting another one.
    QString shown;
};

std::vector<RunEnd> runEnds()
{
    return {
        { "reset", [](SuperCommandVM& vm) { vm.reset(); }, QString() },
        { "close", [](SuperCommandVM& vm) { vm.closeSuperCommand(); }, QString() },
        { "new run",
            [](SuperCommandVM& vm) { vm.onEnter(QStringLiteral("Fresh"), QStringLiteral("default"), std::nullopt); },
            QStringLiteral("Fresh answer") },
    };
}

/// The palette's own model answers the typed question at once with "Fresh answer".
bool freshAnswerShown(SuperCommandVM& vm, const RunEnd& end)
{
    // With nothing to show there is nothing to wait for, and the answer is true at once. Otherwise
    // both the text and the end of the loader are awaited, so later checks do not meet a run that
    // is still going.
    return end.shown.isEmpty() || async_test::processEventsUntil([&] {
        return !vm.commandRun().showLoader.get() && vm.commandRun().previewText.get() == end.shown;
    });
}

/// After the run's late answer is in: only the run that ended it shows, and only its answer is copied.
void expectOnlyTheCurrentRun(SuperCommandVM& vm, test::RecordingDesk& desk, const RunEnd& end)
{
    // Gives what is already queued the chance to reach the model; a late result still waiting here
    // would otherwise be missed by the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(vm.commandRun().previewText.get(), end.shown);
    EXPECT_EQ(vm.commandRun().previewTextRaw.get(), end.shown);
    EXPECT_FALSE(vm.commandRun().showLoader.get());
    EXPECT_TRUE(vm.commandRun().statusText.get().isEmpty()) << vm.commandRun().statusText.get().toStdString();
    EXPECT_TRUE(vm.commandRun().helperMessageWhileLoading.get().isEmpty());
    // Emptied so that the list holds this copy alone. When nothing is shown, the copy is one empty
    // text, not an empty list.
    desk.copied.clear();
    vm.copyAction();
    EXPECT_EQ(desk.copied, QStringList { end.shown });
}

TEST_F(PaletteRunTest, ASlowSnippetAnswerAfterItsRunEndedIsNeitherShownNorCopied)
{
    // Named and kept for the whole test, because the snippet commands read it by reference at each
    // run.
    const QList<SnippetItem> rows { shortenSnippet() };
    const SuperCommandServices s = servicesWithSnippets(rows);
    const QList<SuperCommandItem> entries = snippetItems(rows);
    ASSERT_EQ(entries.size(), 1);
    // The snippet's answer comes slowly, well after its run is over; any other question at once.
    server.respond("POST", chatPath, [](const corvane::test::RecordedRequest& request) {
        // The answer is chosen by the text of the request and not by order, since the snippet's
        // request and the fresh question overlap in the "new run" round.
        if (request.body.contains("Shorten it")) {
            corvane::test::ScriptedResponse stale
                = corvane::test::ScriptedResponse::json(corvane::test::wholeReply(QStringLiteral("Stale answer")));
            stale.delay = std::chrono::milliseconds(300);
            return stale;
        }
        return slowAnswer({ "Fresh ", "answer" }, std::chrono::milliseconds(5));
    });
    for (const RunEnd& end : runEnds()) {
        SCOPED_TRACE(end.name);
        vm = std::make_unique<SuperCommandVM>(s);
        // Cleared in each round, so that the "off" awaited below is not one left from the round
        // before.
        host.busyChanges.clear();
        const std::size_t asked = server.requestsTo("POST", chatPath).size();
        vm->userSelectedText.set(QStringLiteral("A long text"));
        vm->onEnter(QString(), QStringLiteral("default"), entries[0]);
        // The run is ended only after its request has reached the server; ended earlier, there
        // would be no late answer to keep out.
        ASSERT_TRUE(processEventsUntil([&] { return server.requestsTo("POST", chatPath).size() == asked + 1; }));
        end.end(*vm);
        ASSERT_TRUE(freshAnswerShown(*vm, end));
        // The snippet's request ends (its busy mark goes) only once the slow answer is in.
        ASSERT_TRUE(processEventsUntil([&] { return host.busyChanges.contains(QStringLiteral("off")); }));
        expectOnlyTheCurrentRun(*vm, desk, end);
    }
}

/// The indexing lock, held while the note is indexed, telling when it was looked at once free.
class HeldIndexing : public IndexingLock
{
public:
    bool held = false;
    // Changed from the const `current()`, since being asked is the very thing it records.
    mutable bool lookedAtFree = false;
    IndexingActivity current() const override
    {
        // Once set it stays set until the next start of indexing clears it, so a test cannot miss
        // a look that fell between two of its checks.
        lookedAtFree = lookedAtFree || !held;
        IndexingActivity activity;
        activity.acquired = held;
        return activity;
    }

    /// Notes filed into `brain` under `folder`: each start of indexing takes this lock until the
    /// test lets go.
    BrainNotes::Services notesInto(AIEngine* engine, const QString& folder, const BrainItemNew& brain)
    {
        BrainNotes::Services services;
        services.engine = engine;
        services.brainsDirectory = [folder] {
            return folder;
        };
        // Gives the same brain whatever name is asked for.
        services.findBrain = [brain](const QString&) -> std::optional<BrainItemNew> {
            return brain;
        };
        // This outer function is not a coroutine, so the count and the lock change at the call
        // itself and not when the task is awaited. The inner one captures nothing, because the
        // temporary it belongs to is gone once the task is returned.
        services.startIndexing = [this](BrainItemNew, QStringList) -> QCoro::Task<bool> {
            ++filed;
            held = true;
            // Looks taken before the lock was held say nothing about this note, so they are
            // forgotten.
            lookedAtFree = false;
            return []() -> QCoro::Task<bool> {
                co_return true;
            }();
        };
        services.indexing = this;
        // Short waits, so that the filing notices a released lock within a few milliseconds.
        services.firstCheck = std::chrono::milliseconds(1);
        services.pollInterval = std::chrono::milliseconds(5);
        return services;
    }
    // How often indexing was started. Tests compare it with the count before a run to know that
    // the note got that far.
    int filed = 0;
};

TEST_F(PaletteRunTest, AnAddTextReportAfterItsRunEndedChangesNothing)
{
    QTemporaryDir brains;
    BrainItemNew work;
    work.name = QStringLiteral("Work");
    HeldIndexing indexing;
    // A reference, so the waits below see the count as it changes.
    const int& filed = indexing.filed;
    BrainNotes notes(indexing.notesInto(engine.get(), brains.path(), work));
    SuperCommandServices s = services();
    s.notes = &notes;
    server.respond("POST", chatPath, [](const corvane::test::RecordedRequest&) {
        return slowAnswer({ "Fresh ", "answer" }, std::chrono::milliseconds(5));
    });
    SuperCommandItem add;
    add.name = QStringLiteral("Work");
    add.brainName = QStringLiteral("Work");
    add.outPuttype = OutputType::addToBrain;
    add.superCommandCategory = C::duzevArizi;
    for (const RunEnd& end : runEnds()) {
        SCOPED_TRACE(end.name);
        vm = std::make_unique<SuperCommandVM>(s);
        vm->userSelectedText.set(QStringLiteral("A note to keep"));
        const int before = filed;
        vm->onEnter(QString(), QStringLiteral("default"), add);
        // At this point the note is being indexed and the lock is held, so the run is ended while
        // its report is still to come.
        ASSERT_TRUE(processEventsUntil([&] { return filed == before + 1; }));
        end.end(*vm);
        ASSERT_TRUE(freshAnswerShown(*vm, end));
        // The note is still filed: indexing ends and the filing reports back to a run that is over.
        indexing.held = false;
        ASSERT_TRUE(processEventsUntil([&] { return indexing.lookedAtFree; }));
        expectOnlyTheCurrentRun(*vm, desk, end);
    }
}

// Starting the note's run must not take down the loader the entry just put up: it stays until
// the note's indexing has ended.
TEST_F(PaletteRunTest, AddTextKeepsTheLoaderUntilTheNoteIsIndexed)
{
    QTemporaryDir brains;
    BrainItemNew work;
    work.name = QStringLiteral("Work");
    HeldIndexing indexing;
    BrainNotes notes(indexing.notesInto(engine.get(), brains.path(), work));
    SuperCommandServices s = services();
    s.notes = &notes;
    vm = std::make_unique<SuperCommandVM>(s);
    vm->userSelectedText.set(QStringLiteral("A note to keep"));
    SuperCommandItem add;
    add.name = QStringLiteral("Work");
    add.brainName = QStringLiteral("Work");
    add.outPuttype = OutputType::addToBrain;
    add.superCommandCategory = C::duzevArizi;
    vm->onEnter(QString(), QStringLiteral("default"), add);
    // The lock is taken when indexing starts, so from here until the test releases it the note is
    // in work and the loader has to stay.
    ASSERT_TRUE(processEventsUntil([&] { return indexing.held; }));
    EXPECT_TRUE(vm->commandRun().showLoader.get());
    EXPECT_EQ(vm->commandRun().helperMessageWhileLoading.get(),
        QStringLiteral("This progress runs in the background. Press ESC to close."));
    indexing.held = false;
    ASSERT_TRUE(processEventsUntil([&] { return !vm->commandRun().showLoader.get(); }));
    // The report replaces the loader once the lock is free. Here the run is still the current one,
    // so its message is shown.
    EXPECT_EQ(vm->commandRun().statusText.get(), QStringLiteral("Added to Work"));
}

TEST_F(PaletteRunTest, TheSmartReplyEntryShowsItsViewOnTheSelectionUntilTheReset)
{
    SuperCommandVM& vm = model();
    vm.userSelectedText.set(QStringLiteral("Can we meet on Tuesday?"));
    std::optional<SuperCommandItem> reply;
    // Searched by name through all groups of the full list, so the test does not depend on where
    // the entry stands.
    for (const SuperCommandAndCategoryModel& group : vm.mainSuperCommandAndCategoryModel) {
        for (const SuperCommandItem& item : group.superCommandItem) {
            if (item.name == u"Smart Reply") {
                reply = item;
            }
        }
    }
    ASSERT_TRUE(reply.has_value());
    vm.onEnter(QString(), QStringLiteral("default"), reply);
    ASSERT_TRUE(vm.displayView.get().has_value());
    EXPECT_EQ(vm.displayView.get()->kind, SuperCommandViews::smartReply);
    EXPECT_EQ(vm.displayView.get()->inputText, u"Can we meet on Tuesday?");
    EXPECT_EQ(vm.displayView.get()->appId, u"gedit");
    // The view counts as something in progress although no question was sent.
    EXPECT_TRUE(vm.commandRun().chatInProgress.get());
    EXPECT_TRUE(vm.commandRun().statusText.get().isEmpty());
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty()) << "the view asks nothing by itself";
    vm.reset();
    EXPECT_FALSE(vm.displayView.get().has_value());
}

TEST_F(PaletteRunTest, BrainGroupsFollowTheStoreAndDeletedBrainsLeaveNothing)
{
    // The model is taken before the brain is added, so the new group must come from a change in
    // the store and not from the first fill.
    SuperCommandVM& vm = model();
    EXPECT_EQ(indexOfCategory(vm.mainSuperCommandAndCategoryModel, C::chatWithbrain), -1);
    const BrainItemNew work = addBrain(QStringLiteral("Work"));
    // No events are processed after the save: the groups are already up to date when `addBrain`
    // returns.
    ASSERT_GE(indexOfCategory(vm.mainSuperCommandAndCategoryModel, C::chatWithbrain), 0);
    const qsizetype at = indexOfCategory(vm.superCommandAndCategoryModel.get(), C::chatWithbrain);
    ASSERT_GE(at, 0);
    EXPECT_EQ(vm.superCommandAndCategoryModel.get()[at].superCommandItem[0].brainId, work.brainId)
        << "the palette names a brain by the id the chat keeps its threads under";
    removeBrain(work);
    // All four groups are made from brains. With the last brain gone they must leave the full list
    // as well as the shown one.
    for (C category : { C::duzevArizi, C::chatWithbrain, C::continueWriteWithBrain, C::smartWriteWithBrain }) {
        EXPECT_EQ(indexOfCategory(vm.mainSuperCommandAndCategoryModel, category), -1);
        EXPECT_EQ(indexOfCategory(vm.superCommandAndCategoryModel.get(), category), -1);
    }
    // Adding and removing a brain rebuilt the groups, and a rebuild that added a group beside the
    // old one would show as a category seen twice.
    QSet<SuperCommandCategory> seen;
    for (const auto& group : vm.mainSuperCommandAndCategoryModel) {
        EXPECT_FALSE(seen.contains(group.superCommandCategory)) << rawValue(group.superCommandCategory).toStdString();
        seen << group.superCommandCategory;
    }
    EXPECT_EQ(vm.mainSuperCommandAndCategoryModel.last().superCommandCategory, C::tones);
}

// The picker tells a brain called "default" from the general chat by its id: the general chat
// answers plainly and follows into a thread without a brain, the brain is asked as a brain and
// its thread carries its id and its own system message.
TEST_F(PaletteRunTest, ABrainCalledDefaultIsAskedAsABrainBesideTheGeneralChat)
{
    SuperCommandVM& vm = model();
    BrainItemNew mine = addBrain(QStringLiteral("default"));
    mine.systemHeadline = QStringLiteral("Answer from my notes.");
    // The headline was set after the brain had been saved, so the record is updated and saved
    // again before any run uses it.
    stacks->main().viewContext().update(mine);
    ASSERT_TRUE(stacks->main().viewContext().save());
    ASSERT_TRUE(processEventsUntil([&] { return vm.brains().listed().size() == 2; }));
    // The general chat comes first and is known by its null id, as both entries have the same
    // name.
    EXPECT_TRUE(vm.brains().listed()[0].id.isNull());
    EXPECT_EQ(vm.brains().listed()[1].id, *mine.brainId);
    EXPECT_EQ(vm.brains().listed()[1].name, QStringLiteral("default"));

    serveAnswer({ QStringLiteral("Plain answer") });
    vm.userSelectedText.set(QStringLiteral("the selection"));
    vm.onEnter(QStringLiteral("Explain"), QStringLiteral("default"), std::nullopt, QUuid());
    ASSERT_TRUE(
        processEventsUntil([&] { return vm.commandRun().previewText.get() == QStringLiteral("Plain answer"); }));
    EXPECT_FALSE(vm.currentPreviewBrainId.has_value());
    // A run in the general chat keeps no brain id, and the null id given in its place again means
    // the general chat.
    vm.followInChat(vm.currentPreviewHintText, vm.currentPreviewBrain, vm.currentPreviewBrainId.value_or(QUuid()));
    ASSERT_EQ(desk.threads.size(), 1u);
    chat::ChatThreadStore threads(stacks->chat());
    const auto general = threads.threadById(desk.threads[0].threadId);
    ASSERT_TRUE(general && *general);
    EXPECT_FALSE((*general)->brainId.has_value());
    EXPECT_EQ((*general)->systemMsg, QStringLiteral("You are a helpful assistant."));

    // No brain context is served here, so the brain's run stops where it would ask its brain.
    vm.userSelectedText.set(QStringLiteral("the selection"));
    vm.onEnter(QStringLiteral("Explain"), QStringLiteral("default"), std::nullopt, *mine.brainId);
    // Known as soon as the run starts, so a follow-up finds its brain even though this run ends
    // with an error.
    EXPECT_EQ(vm.currentPreviewBrainId, mine.brainId);
    ASSERT_TRUE(
        processEventsUntil([&] { return vm.commandRun().statusText.get().contains(QLatin1String("Brains cannot")); }));
    EXPECT_EQ(server.requestsTo("POST", chatPath).size(), 1u) << "only the general chat's answer was asked for";
    // The run gave no answer, but a thread can still be opened from it, and it must belong to the
    // brain.
    vm.followInChat(vm.currentPreviewHintText, vm.currentPreviewBrain, vm.currentPreviewBrainId.value_or(QUuid()));
    ASSERT_EQ(desk.threads.size(), 2u);
    const auto brains = threads.threadById(desk.threads[1].threadId);
    ASSERT_TRUE(brains && *brains);
    EXPECT_EQ((*brains)->selectedBrain, QStringLiteral("default"));
    EXPECT_EQ((*brains)->brainId, mine.brainId) << "listed under the brain in the chat";
    EXPECT_EQ((*brains)->systemMsg, QStringLiteral("Answer from my notes."));
}

/// The brain's passages as the brain context service gives them.
class ScriptedBrainPassages : public BrainContextSource
{
public:
    // Set by the test and returned for any request, whichever brain or question it names.
    BrainContextResult answer;

    QCoro::Task<BrainContextResult> getBrainContextEnhancedWithMetadata(BrainContextRequest, CancelToken) override
    {
        BrainContextResult scripted = answer;
        co_return scripted;
    }
};

// A brain called "default" set to "Always On" while redaction is off everywhere else: the palette asks
// for the brain's setting by its id, so its question leaves with placeholders and the answer comes back
// with the names; the general chat of the same name keeps the global setting.
TEST_F(PaletteRunTest, ABrainCalledDefaultIsRedactedUnderItsOwnSetting)
{
    redactor.names = { QStringLiteral("Alice Moreau") };
    // The first value switches redaction on or off. It is off here and on for the brain below,
    // whose key is its id written without braces.
    redactor.policy = { false, QStringLiteral("global-off") };
    BrainItemNew mine = addBrain(QStringLiteral("default"));
    redactor.brainPolicies[mine.brainId->toString(QUuid::WithoutBraces)] = { true, QStringLiteral("brain-on") };
    QTemporaryDir brains;
    // The folder takes its name from the brain's name, not its id. One byte is enough for the
    // index file, since the passages come from the script.
    QDir().mkpath(brains.filePath(QStringLiteral("default_faiss_index_corvane")));
    QFile index(brains.filePath(QStringLiteral("default_faiss_index_corvane/index.faiss")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("x");
    index.close();
    ScriptedBrainPassages passages;
    // The name is in the passage as well as in the typed question, so the test also shows that the
    // context is redacted before it is sent.
    passages.answer.context = QStringLiteral("Context 1: Alice Moreau leads the launch.\n\n");
    BrainContextEntry::Services contextServices;
    contextServices.providers = factory;
    contextServices.retrieval = &passages;
    contextServices.brainsDirectory = [&brains] {
        return brains.path();
    };
    BrainContextEntry context(contextServices);
    SuperCommandServices withBrains = services();
    withBrains.preview.brainContext = &context;
    vm = std::make_unique<SuperCommandVM>(withBrains);
    ASSERT_TRUE(processEventsUntil([&] { return vm->brains().listed().size() == 2; }));

    // The server answers in the order scripted: the general chat's run first, then the brain's.
    serveAnswer({ QStringLiteral("Plain answer") });
    // The placeholder comes back in the first piece and has to read as the full name in the
    // finished preview.
    serveAnswer({ QStringLiteral("Ask PERSON_1 "), QStringLiteral("about it.") });
    vm->userSelectedText.set(QStringLiteral("Who is Alice Moreau?"));
    vm->onEnter(QStringLiteral("Explain"), QStringLiteral("default"), std::nullopt, QUuid());
    ASSERT_TRUE(
        processEventsUntil([&] { return vm->commandRun().previewText.get() == QStringLiteral("Plain answer"); }));
    EXPECT_TRUE(sentUserText(chatPath, 0).contains(QLatin1String("Alice Moreau"))) << "the global setting is off";

    vm->userSelectedText.set(QStringLiteral("Who leads the launch, Alice Moreau?"));
    vm->onEnter(QStringLiteral("Explain"), QStringLiteral("default"), std::nullopt, *mine.brainId);
    ASSERT_TRUE(processEventsUntil([&] {
        return vm->commandRun().previewText.get() == QStringLiteral("Ask Alice Moreau about it.");
    })) << vm->commandRun().previewText.get().toStdString()
        << vm->commandRun().statusText.get().toStdString();
    // Request 0 was the general chat's and request 1 is the brain's. Both went to the same server
    // with the name in their text, so the setting chosen by id makes the difference.
    const QString sent = sentUserText(chatPath, 1);
    EXPECT_TRUE(sent.contains(QLatin1String("PERSON_1 leads the launch"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(QLatin1String("Alice"))) << sent.toStdString();
}

TEST_F(PaletteRunTest, FilteringResetsAndTheBannerTimerRestarts)
{
    SuperCommandServices s = services();
    s.bannerDuration = std::chrono::milliseconds(300);
    vm = std::make_unique<SuperCommandVM>(s);
    SuperCommandVM& m = *vm;
    m.userSelectedText.set(QStringLiteral("text"));
    m.filterSuperCommands(QString());
    // With an empty filter text the list is shown and an entry is selected already.
    ASSERT_TRUE(m.selectedId.get());
    m.filterSuperCommands(QStringLiteral("grammar"));
    ASSERT_EQ(m.superCommandAndCategoryModel.get().size(), 1);
    EXPECT_EQ(m.superCommandAndCategoryModel.get()[0].superCommandItem[0].name, QStringLiteral("Fix Grammar"));
    EXPECT_EQ(m.placeHolder.get(), SuperCommandVM::resetPlaceholder);
    // "Fix Grammar" needs text to work on, so without a selection the same filter finds nothing.
    m.userSelectedText.set(QString());
    m.filterSuperCommands(QStringLiteral("grammar"));
    EXPECT_TRUE(m.superCommandAndCategoryModel.get().isEmpty());

    QElapsedTimer clock;
    clock.start();
    m.displayPopUpView();
    // Half of the banner's 300 ms pass before the second call. Were the first timer still running,
    // it would hide the banner about 150 ms after that call, too early for the check below.
    ASSERT_TRUE(processEventsUntil([&] { return clock.elapsed() >= 150; }));
    const qint64 second = clock.elapsed();
    m.displayPopUpView();
    ASSERT_TRUE(processEventsUntil([&] { return !m.displayBottomPopUp.get(); }));
    // Timers never fire early: hidden no sooner than the full time after the second call.
    EXPECT_GE(clock.elapsed(), second + 300);

    // The flag outlives a reset, which also happens while the palette stays open, and is dropped
    // when the palette disappears.
    m.dontClose.set(true);
    m.reset();
    EXPECT_TRUE(m.dontClose.get());
    m.paletteDisappeared();
    EXPECT_FALSE(m.dontClose.get());
}

} // namespace
} // namespace corvane::palette
