/*
 * Exercises the onboarding brain and its file chat through a full OnboardingState, with scripted
 * stores standing behind it. Tests set up `road` with other brains, progress, documents and
 * passages, act through `state`, then compare what the state shows with what the road recorded.
 * Dropped files create the brain when needed and start a run; ending that run completes the
 * intake, which leads to suggested questions and an open chat panel. The chat tests add a scripted
 * HTTP server, so the request body that would leave the machine can be read back. Most of these
 * steps finish on the event loop, so the checks poll for them.
 */
#include "testing/OnboardingFixture.h"

#include "ai/ProviderTestSupport.h"
#include "redaction/ProgramText.h"
#include "testing/AsyncTestSupport.h"
#include "testing/RememberingModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::onboarding;
using corvane::onboarding::testing::OnboardingStores;
using corvane::onboarding::testing::ScriptedOnboardingBrain;

namespace {

// Uses EXPECT and not ASSERT because a fatal assertion needs a function returning void. The file
// is closed when `file` goes out of scope, so the bytes are on disk when the caller gets the path.
QString writeDropFile(const QString& folder, const QString& name, const QByteArray& bytes = "content")
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

class OnboardingBrainTest : public ::testing::Test
{
protected:
    OnboardingStores stores;
    // An alias into `stores`, which must therefore be declared first; `state` is made from the
    // same stores and sees whatever a test scripts here.
    ScriptedOnboardingBrain& road = stores.brainRoad;
    std::unique_ptr<OnboardingState> state = stores.makeState();
    QTemporaryDir home;

    /// Drops files, lets the run end with every file indexed.
    void dropAndIndex(const QStringList& names)
    {
        QList<QUrl> urls;
        for (const QString& name : names) {
            urls << QUrl::fromLocalFile(writeDropFile(home.path(), name));
        }
        // A fatal assertion here leaves just this helper, not the test that called it.
        ASSERT_EQ(state->brain().handleDroppedFile(urls), int(names.size()));
        // Ends the newest run, so the helper also works after earlier drops in the same test.
        road.finish(road.runs.size() - 1, IntakeRunOutcome { int(names.size()), 0 });
        ASSERT_TRUE(
            async_test::processEventsUntil([&] { return state->brain().fileIntake().isIndexingComplete.get(); }));
    }
};

TEST_F(OnboardingBrainTest, TheBrainTakesAFreeFormOfTheTypedName)
{
    // The typed name is trimmed and compared without regard to letter case. "My Work" collides
    // with "my work", then "My Work 2" is taken as well, which leaves "My Work 3"; the chosen name
    // is written back to the field.
    road.otherBrainNames = { u"my work"_qs, u"My Work 2"_qs };
    state->brain().selectedBrainName.set(u"  My Work "_qs);
    ASSERT_TRUE(state->brain().ensureOnboardingBrainCreatedIfNeeded());
    EXPECT_EQ(state->brain().onboardingBrain.get()->name, u"My Work 3"_qs);
    EXPECT_EQ(state->brain().selectedBrainName.get(), u"My Work 3"_qs);
    // Calling again succeeds without creating anything, so callers need not check first whether
    // the brain exists.
    EXPECT_TRUE(state->brain().ensureOnboardingBrainCreatedIfNeeded());
    EXPECT_EQ(road.created.size(), 1u) << "one brain per onboarding";
    const auto created = stores.eventsNamed(u"User.Onboarding.PrivacyFlow.Brain.Created"_qs);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(created[0].properties.isEmpty()) << "events carry no brain names";

    // Separate stores and state, because the fixture's own state already holds a brain. A refused
    // creation reports false and leaves no half-made brain behind.
    OnboardingStores refusing;
    refusing.brainRoad.refuseCreate = true;
    std::unique_ptr<OnboardingState> other = refusing.makeState();
    EXPECT_FALSE(other->brain().ensureOnboardingBrainCreatedIfNeeded());
    EXPECT_FALSE(other->brain().onboardingBrain.get().has_value());
}

TEST_F(OnboardingBrainTest, RenamingWaitsForTheFinishedNameAndStopsOnceSourcesArrive)
{
    road.otherBrainNames = { u"A"_qs };
    ASSERT_TRUE(state->brain().ensureOnboardingBrainCreatedIfNeeded());
    // Typed key by key, as the field writes it: nothing is renamed or rewritten meanwhile.
    for (const QString& typed : { u"M"_qs, u"My"_qs, u"My "_qs, u"My W"_qs, u"My Work"_qs }) {
        state->brain().selectedBrainName.set(typed);
        EXPECT_EQ(state->brain().selectedBrainName.get(), typed);
    }
    // Setting the name changes the field alone; saving and adjusting it wait for
    // syncOnboardingBrainIdentityIfNeeded. Adjusting on each key would change the text under the
    // user's cursor.
    EXPECT_TRUE(road.saved.empty());
    state->brain().syncOnboardingBrainIdentityIfNeeded();
    EXPECT_EQ(state->brain().onboardingBrain.get()->name, u"My Work"_qs);
    EXPECT_EQ(state->brain().selectedBrainName.get(), u"My Work"_qs);

    // Whole names are compared, so "AB" is free although another brain is called "A". The icon is
    // saved by the same sync.
    state->brain().selectedBrainName.set(u"AB"_qs);
    state->brain().selectedBrainIcon.set(u"book"_qs);
    state->brain().syncOnboardingBrainIdentityIfNeeded();
    EXPECT_EQ(state->brain().onboardingBrain.get()->name, u"AB"_qs) << "beside a brain \"A\"";
    EXPECT_EQ(road.saved.back().icon, u"book"_qs);

    // This one does collide: "a" equals "A" once case is ignored, so the number 2 is added and the
    // typed letter case is kept.
    state->brain().selectedBrainName.set(u"a"_qs);
    state->brain().syncOnboardingBrainIdentityIfNeeded();
    EXPECT_EQ(state->brain().onboardingBrain.get()->name, u"a 2"_qs);
    EXPECT_EQ(state->brain().selectedBrainName.get(), u"a 2"_qs);

    dropAndIndex({ u"notes.md"_qs });
    EXPECT_TRUE(state->brain().isBrainIdentityLocked());
    // Taken after the drop, so that the comparison below covers the sync alone. Once the identity
    // is locked, a new name in the field must neither be saved nor reach the brain record.
    const std::size_t saves = road.saved.size();
    state->brain().selectedBrainName.set(u"Later"_qs);
    state->brain().syncOnboardingBrainIdentityIfNeeded();
    EXPECT_EQ(road.saved.size(), saves);
    EXPECT_EQ(state->brain().onboardingBrain.get()->name, u"a 2"_qs);
}

TEST_F(OnboardingBrainTest, CompletionComesFromThisBrainsRunNotTheProgressMap)
{
    const QString file = writeDropFile(home.path(), u"plan.pdf"_qs);
    EXPECT_EQ(state->brain().handleDroppedFile({ QUrl(u"https://example.com/page"_qs) }), 0);
    EXPECT_FALSE(state->brain().onboardingBrain.get().has_value()) << "a link alone creates no brain";
    // The link is skipped and the file beside it is counted, so a mixed drop returns 1 and now
    // does create the brain.
    ASSERT_EQ(state->brain().handleDroppedFile({ QUrl(u"https://example.com/page"_qs), QUrl::fromLocalFile(file) }), 1);
    ASSERT_TRUE(state->brain().onboardingBrain.get().has_value());
    const QString key = state->brain().onboardingBrain.get()->indexingKey;
    ASSERT_EQ(road.runs.size(), 1u);
    EXPECT_EQ(road.runs[0]->brain, *state->brain().onboardingBrain.get()) << "the run is bound to the onboarding brain";
    EXPECT_EQ(road.runs[0]->paths, QStringList { QFileInfo(file).absoluteFilePath() });

    // Two entries with different keys: the one under this brain's indexing key must survive the
    // filter, the other must appear neither in the progress nor among the source rows.
    road.progress = { { u"OTHER"_qs, u"/elsewhere/x.pdf"_qs, std::nullopt, OnboardingFileStatus::queued },
        { key, file, std::nullopt, OnboardingFileStatus::beginIndexing } };
    state->brain().checkIndexingStatus();
    ASSERT_EQ(state->brain().brainProgress.get().size(), 1);
    EXPECT_EQ(state->brain().brainProgress.get().first().path, file);
    for (const sources::SourceRow& row : state->brain().sourceRows()) {
        EXPECT_NE(row.id, u"/elsewhere/x.pdf"_qs) << "another brain's file is no onboarding source";
    }
    // The map empties and the store already counts documents: still not complete without the run.
    road.progress.clear();
    // An empty map together with a non-zero document count could look like a finished run. The run
    // is still held at its gate, so completion has to stay false.
    road.documents = 5;
    state->brain().checkIndexingStatus();
    EXPECT_FALSE(state->brain().fileIntake().isIndexingComplete.get());
    // Another brain's entries stay in the map: the run's own end completes all the same.
    road.progress = { { u"OTHER"_qs, u"/elsewhere/x.pdf"_qs, std::nullopt, OnboardingFileStatus::queued } };
    road.finish(0, IntakeRunOutcome { 1, 0 });
    road.progress = { { u"OTHER"_qs, u"/elsewhere/x.pdf"_qs, std::nullopt, OnboardingFileStatus::queued } };
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->brain().fileIntake().isIndexingComplete.get(); }));
    // The panel opens in a later step than completion, hence a second wait.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->fileChat().isRightPanelActive.get(); }));
    EXPECT_EQ(state->brain().brainChunkCount.get(), 3);
    // The file is called plan.pdf, so "plan" in any property would mean that a file name had got
    // into an event.
    for (const auto& event : stores.events) {
        for (auto it = event.properties.constBegin(); it != event.properties.constEnd(); ++it) {
            EXPECT_FALSE(it.value().toString().contains(u"plan"_qs)) << event.name.toStdString();
        }
    }
}

// The store lists a file as soon as its row is written, and its run saves the full-text index after:
// a count taken in between reads no documents, and the brain must not stay "almost ready" for it.
TEST_F(OnboardingBrainTest, SourcesAddedThroughTheSheetBecomeSearchableOnceTheirDocumentsAreSaved)
{
    ASSERT_TRUE(state->brain().ensureOnboardingBrainCreatedIfNeeded());
    const QString file = home.filePath(u"keeper-notes.md"_qs);
    // Puts the file straight into the road's list without a drop, so no intake run exists whose
    // end could trigger a new count.
    road.files = { { file, u"keeper-notes.md"_qs, u"md"_qs, QDateTime::currentDateTime() } };
    road.documents = 0;
    state->brain().checkIndexingStatus();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->brain().totalIndexedFileCount.get() == 1; }));
    // Gives any pending count several turns of the event loop to arrive, so the check below does
    // not pass merely because it came too early.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(state->brain().sourcesSearchable()) << "nothing is searchable before the save";

    road.documents = 2;
    // The watch's next ticks find the same file and the same run state.
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        // The status is checked anew on each poll because the file list no longer changes: the
        // count has to be read again even when the same single file is found, or it would stay at
        // 0.
        state->brain().checkIndexingStatus();
        return state->brain().sourcesSearchable();
    })) << "the chunk count stays "
        << state->brain().brainChunkCount.get();
    EXPECT_EQ(state->brain().brainChunkCount.get(), 2);
}

TEST_F(OnboardingBrainTest, SamplesAreCopiedIntoTheBrainsOwnFolderNeverOverAFile)
{
    // The name tries to climb out of the data folder. The samples folder carries the brain's
    // object id, so the checks below hold whatever the user typed.
    state->brain().selectedBrainName.set(u"../../etc"_qs);
    // The middle entry names an asset that does not exist. It is left out, and the other two are
    // still handed over in their given order as one run.
    state->brain().addSampleDocuments({ { u"OnboardingSampleProjectBrief"_qs, u"Project Brief.md"_qs },
        { u"NoSuchAsset"_qs, u"Missing.pdf"_qs }, { u"OnboardingSampleResearchPaper"_qs, u"Research Paper.pdf"_qs } });
    ASSERT_TRUE(state->brain().onboardingBrain.get().has_value());
    const QString folder = state->brain().samplesFolder();
    EXPECT_TRUE(folder.startsWith(road.dataFolder() + u'/'));
    EXPECT_TRUE(folder.contains(state->brain().onboardingBrain.get()->objectId.toString(QUuid::WithoutBraces)));
    ASSERT_EQ(road.runs.size(), 1u);
    EXPECT_EQ(
        road.runs[0]->paths, (QStringList { folder + u"/Project Brief.md"_qs, folder + u"/Research Paper.pdf"_qs }));
    QFile brief(folder + u"/Project Brief.md"_qs);
    ASSERT_TRUE(brief.open(QIODevice::ReadOnly));
    EXPECT_TRUE(brief.readAll().startsWith("# Project Brief"));

    // A file the user put there keeps its content; it is handed over all the same.
    QFile mine(folder + u"/Meeting Notes.docx"_qs);
    // Opening for writing does not create folders, so this depends on the first addSampleDocuments
    // call having made the samples folder.
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    // The target name is already taken: the copy is skipped, but the existing file still goes to a
    // second run.
    state->brain().addSampleDocuments({ { u"OnboardingSampleMeetingNotes"_qs, u"Meeting Notes.docx"_qs } });
    ASSERT_EQ(road.runs.size(), 2u);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
}

TEST_F(OnboardingBrainTest, BrowsingCancelledCreatesNoBrain)
{
    // No choice has been scripted yet, so the chooser returns nothing and the browse ends without
    // a brain.
    auto browsing = state->brain().browseFiles(FileChoiceKind::Files);
    async_test::waitForOutcome(std::move(browsing));
    EXPECT_FALSE(state->brain().onboardingBrain.get().has_value());
    const QString chosen = writeDropFile(home.path(), u"chosen.txt"_qs);
    // With a choice set, the same call creates a run holding exactly the chosen path.
    road.chooser.setNextChoice({ chosen });
    auto again = state->brain().browseFiles(FileChoiceKind::Files);
    async_test::waitForOutcome(std::move(again));
    ASSERT_EQ(road.runs.size(), 1u);
    EXPECT_EQ(road.runs[0]->paths, QStringList { chosen });
}

// Adds a provider backed by the scripted server and a privacy choice that has been confirmed, so
// that questions come from the cloud list and answers travel over HTTP.
class OnboardingFileChatTest : public OnboardingBrainTest
{
protected:
    test::ProviderFixtureBase ai;

    void SetUp() override
    {
        // The provider carries the system text it was asked with, as the program's do.
        stores.host.noProviders.provider = [this] {
            // The lambda runs when a provider is asked for, not here. last() needs a non-empty
            // list, so the system prompt must have been recorded by then.
            return ai.provider(
                AIProviderEnum::openAI, QStringLiteral("gpt-4o"), stores.host.noProviders.systemPrompts.last());
        };
        road.context = u"Alice owns the launch plan."_qs;
        state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
        // Selecting hybrid is not enough: without this step the mode counts as proposed and the
        // questions are made locally.
        state->continueAfterPrivacyChoice();
        road.cloudQuestionList = QList<GeneratedQuestion> { { u"What is the plan?"_qs, u"Summary"_qs } };
    }
};

TEST_F(OnboardingFileChatTest, QuestionsWaitForTheIndexAndOneAnswerRunsAtATime)
{
    // Refused because nothing has been indexed yet; the same call succeeds once dropAndIndex has
    // completed.
    EXPECT_FALSE(state->fileChat().sendFileMessage(u"too early"_qs));
    dropAndIndex({ u"launch-plan.md"_qs });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->fileChat().isRightPanelActive.get(); }));
    EXPECT_EQ(state->fileChat().generatedQuestions.get().size(), 1);
    // The chunks come 20 ms apart, which keeps the answer in progress long enough for the second
    // tap and the loading state to be checked.
    ai.server.on("POST", u"/v1/chat/completions"_qs,
        test::ScriptedResponse::eventStream(
            { test::sseChunk("Hel"), test::sseChunk("lo"), test::sseDone() }, std::chrono::milliseconds(20)));

    EXPECT_FALSE(state->fileChat().sendFileMessage(u"   "_qs));
    // The second argument marks a suggested question; it comes out as "preloaded_question" in the
    // event checked at the end.
    ASSERT_TRUE(state->fileChat().sendFileMessage(u"Who owns the plan?"_qs, true));
    EXPECT_FALSE(state->fileChat().sendFileMessage(u"Who owns the plan?"_qs, true)) << "a second tap while answering";
    // The question and an empty answer marked as loading are both added at once. The streamed text
    // then fills that second message, so the list still holds two when the answer is done.
    ASSERT_EQ(state->fileChat().fileIndexingChatMessages.get().size(), 2);
    EXPECT_TRUE(state->fileChat().fileIndexingChatMessages.get()[1].isLoading);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !state->fileChat().isLoadingFileResponse.get(); }));
    const QList<OnboardingChatMessage> messages = state->fileChat().fileIndexingChatMessages.get();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, u"Hello"_qs);
    EXPECT_EQ(messages[1].sources, QStringList { u"launch-plan.md"_qs });
    ASSERT_EQ(ai.server.requestsTo("POST", u"/v1/chat/completions"_qs).size(), 1u);
    const QByteArray sent = ai.server.requestsTo("POST", u"/v1/chat/completions"_qs)[0].body;
    EXPECT_TRUE(sent.contains("Who owns the plan?"));
    EXPECT_TRUE(sent.contains("<Context>"));
    // The name comes from `road.context`, set in SetUp, and the question itself does not contain
    // it. Its absence therefore shows that the passages are redacted too.
    EXPECT_FALSE(sent.contains("Alice")) << "the context is redacted before it leaves";
    ASSERT_EQ(stores.host.noProviders.systemPrompts.size(), 1);
    // The recorded prompt carries marks around the program's own words, which are removed before
    // comparing. The request body is JSON, so there the same quotes are searched for with
    // backslashes.
    EXPECT_TRUE(programText::unmarked(stores.host.noProviders.systemPrompts[0])
                    .contains(u"a source called \"launch-plan.md\""_qs));
    EXPECT_TRUE(sent.contains("a source called \\\"launch-plan.md\\\"")) << "the program's words as written";
    // The provider fixture's log is the one installed last.
    const auto sentEvents = ai.eventsNamed(u"User.Onboarding.TryWithFile.MessageSent"_qs);
    ASSERT_EQ(sentEvents.size(), 1u);
    const auto type = sentEvents[0].properties.constFind(u"message_type"_qs);
    ASSERT_NE(type, sentEvents[0].properties.constEnd());
    EXPECT_EQ(type->toString(), u"preloaded_question"_qs);
}

// The system text names the user's sources, and a file may be named after a person: the names leave
// redacted like the rest of the user's text.
TEST_F(OnboardingFileChatTest, TheSourcesNamesInTheSystemTextLeaveRedacted)
{
    dropAndIndex({ u"Bob interview.md"_qs, u"Alice notes.md"_qs });
    // The model answers with a placeholder, as it would after seeing redacted text; the shown
    // message must have it replaced.
    ai.server.on("POST", u"/v1/chat/completions"_qs,
        test::ScriptedResponse::eventStream({ test::sseChunk("Ask PERSON_1."), test::sseDone() }));
    ASSERT_TRUE(state->fileChat().sendFileMessage(u"Who was interviewed?"_qs));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !state->fileChat().isLoadingFileResponse.get(); }));

    ASSERT_EQ(ai.server.requestsTo("POST", u"/v1/chat/completions"_qs).size(), 1u);
    const nlohmann::json body
        = nlohmann::json::parse(ai.server.requestsTo("POST", u"/v1/chat/completions"_qs)[0].body.toStdString());
    // The system text is the first message of the request. Parsing the JSON lets the checks below
    // compare plain text without escapes.
    const QString system = QString::fromStdString(body["messages"][0]["content"].get<std::string>());
    EXPECT_FALSE(system.contains(u"Alice"_qs) || system.contains(u"Bob"_qs)) << system.toStdString();
    EXPECT_TRUE(system.startsWith(u"You are a helpful AI assistant. The user has indexed 2 sources: "_qs))
        << system.toStdString();
    // Only the person's name is replaced: the rest of "Bob interview.md" and the comma before the
    // second source are still there.
    EXPECT_TRUE(system.contains(u" interview.md, "_qs)) << system.toStdString();
    const QList<OnboardingChatMessage> messages = state->fileChat().fileIndexingChatMessages.get();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_FALSE(messages[1].text.contains(u"PERSON_"_qs)) << messages[1].text.toStdString();
}

// Every answer of the file chat is sent from a copy of its conversation; the copies share one
// redaction scope, so an answer the history keeps still names the person it named when it was given.
TEST_F(OnboardingFileChatTest, EachTurnNamesTheRightPersonWhateverTheTurnsPassagesSay)
{
    dropAndIndex({ u"harbour.md"_qs });
    test::RememberingModel::serve(ai.server, u"/v1/chat/completions"_qs);
    struct Turn
    {
        QString passages;
        QString question;
        QString shown;
    };
    // The second turn swaps the order of the two people and the third leaves the keeper out of its
    // passages. A mapping built afresh from each turn's passages could tie a placeholder in the
    // history to the wrong person; a shared one still gives the first answer's name in the third
    // turn.
    const QList<Turn> turns {
        { u"Alice keeps the lighthouse. Bob rows the boat.\n\nSource: /home/sam/notes/harbour.md"_qs,
            u"Who keeps the lighthouse?"_qs, u"The keeper is Alice."_qs },
        { u"Bob rows the boat. Alice keeps the lighthouse."_qs, u"Who rows the boat?"_qs, u"The rower is Bob."_qs },
        { u"Bob rows the boat."_qs, u"Who keeps the lighthouse, again?"_qs, u"As I said, the keeper is Alice."_qs },
    };
    for (const Turn& turn : turns) {
        road.context = turn.passages;
        ASSERT_TRUE(state->fileChat().sendFileMessage(turn.question));
        // Each answer must end before the next question, since a message sent while one is loading
        // is refused.
        ASSERT_TRUE(async_test::processEventsUntil([&] { return !state->fileChat().isLoadingFileResponse.get(); }));
        EXPECT_EQ(state->fileChat().fileIndexingChatMessages.get().last().text.toStdString(), turn.shown.toStdString())
            << qPrintable(turn.question);
    }
    const auto sent = ai.server.requestsTo("POST", u"/v1/chat/completions"_qs);
    ASSERT_EQ(sent.size(), 3u);
    // Every request is checked and not just the last, because each turn sends its own passages and
    // question.
    for (const auto& request : sent) {
        EXPECT_FALSE(request.body.contains("Alice") || request.body.contains("Bob")) << request.body.toStdString();
        EXPECT_FALSE(request.body.contains("/home/")) << "a passage's file leaves as its name alone";
    }
    // "/home/sam/notes/harbour.md" is cut down to "harbour.md", so the source can still be cited
    // without revealing the folder.
    EXPECT_TRUE(sent[0].body.contains("Source: harbour.md")) << sent[0].body.toStdString();
}

TEST_F(OnboardingFileChatTest, AFailedAnswerSaysSoAndPrivateModeWaitsForTheModel)
{
    dropAndIndex({ u"notes.md"_qs });
    // A server error must still end the loading state, or the wait below would run out. The fixed
    // failure text takes the place of the answer, and no sources are listed for it.
    ai.server.on("POST", u"/v1/chat/completions"_qs, test::ScriptedResponse::json("{}", 500));
    ASSERT_TRUE(state->fileChat().sendFileMessage(u"What is in it?"_qs));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !state->fileChat().isLoadingFileResponse.get(); }));
    EXPECT_EQ(state->fileChat().fileIndexingChatMessages.get().last().text, OnboardingFileChat::fileChatFailureText);
    EXPECT_TRUE(state->fileChat().fileIndexingChatMessages.get().last().sources.isEmpty());

    // Switching the mode takes effect on the next check. The indexed file is still there, so the
    // refusal comes from the model that is not loaded.
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    EXPECT_FALSE(state->fileChat().canAskQuestionsNow());
    EXPECT_FALSE(state->fileChat().sendFileMessage(u"Anything?"_qs)) << "nothing is taken until the model can answer";
    EXPECT_EQ(state->fileChat().chatEmptyState().title, u"The private model is still loading."_qs);
    // Loading the model currently selected is enough to allow questions again; the chat needs no
    // further call.
    stores.models.setState(state->modelChoice().selectedLocalModelId.get(), OfflineModelState::loaded);
    EXPECT_TRUE(state->fileChat().canAskQuestionsNow());
}

// Before the privacy-mode page the cloud is only proposed, never chosen: the suggested questions are
// made here from the sources' names, and nothing of them is asked of any service.
TEST_F(OnboardingBrainTest, BeforeThePrivacyChoiceTheQuestionsAreMadeHere)
{
    // A cloud answer is ready on purpose: if the cloud were asked, the counter would rise and this
    // question would show up instead of the local ones.
    road.cloudQuestionList = QList<GeneratedQuestion> { { u"What is the plan?"_qs, u"Summary"_qs } };
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    dropAndIndex({ u"launch-plan.md"_qs });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->fileChat().isRightPanelActive.get(); }));
    EXPECT_EQ(road.cloudQuestionsAsked, 0);
    EXPECT_EQ(state->fileChat().generatedQuestions.get(), OnboardingFileChat::localQuestions({ u"launch-plan.md"_qs }));
}

// Questions made here replace whatever a cloud model made for the brain earlier; questions the
// chosen cloud model makes are kept for the surfaces that offer them.
TEST_F(OnboardingBrainTest, QuestionsMadeHereDropTheBrainsKeptQuestionsAndCloudOnesKeepThem)
{
    road.cloudQuestionList = QList<GeneratedQuestion> { { u"What is the plan?"_qs, u"Summary"_qs } };
    dropAndIndex({ u"launch-plan.md"_qs });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->fileChat().isRightPanelActive.get(); }));
    // No privacy choice has been confirmed, so this first set is made locally, and making it
    // clears the kept questions once.
    EXPECT_EQ(road.questionsCleared, 1);

    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    state->continueAfterPrivacyChoice();
    // Empties the result of the first round, so that what is found afterwards must come from the
    // explicit generation below.
    state->fileChat().generatedQuestions.set({});
    state->fileChat().isRightPanelActive.set(false);
    EXPECT_FALSE(async_test::waitForOutcome(state->fileChat().generateQuestionsFromFile()).failed());
    EXPECT_EQ(road.cloudQuestionsAsked, 1);
    EXPECT_EQ(road.questionsCleared, 1) << "the cloud's questions are the ones kept";
    EXPECT_EQ(state->fileChat().generatedQuestions.get(), *road.cloudQuestionList);
}

TEST(OnboardingLocalQuestions, TopicsAndKeywordComeFromTheNames)
{
    // The extension goes and underscores and hyphens become spaces: "2024_budget-review.xlsx"
    // turns into "2024 budget review". The keyword of the third question is "budget", so the
    // leading number is passed over.
    const QList<GeneratedQuestion> two
        = OnboardingFileChat::localQuestions({ u"2024_budget-review.xlsx"_qs, u"team notes.md"_qs });
    ASSERT_EQ(two.size(), 4);
    EXPECT_EQ(two[0].title, u"What is covered in 2024 budget review?"_qs);
    EXPECT_EQ(two[1].title, u"How do 2024 budget review and team notes connect?"_qs);
    EXPECT_EQ(two[2].title, u"Which source mentions budget?"_qs);
    // Without sources, general wording replaces the topic, the pair of names and the keyword, so
    // the list is not empty and can be indexed as below.
    const QList<GeneratedQuestion> none = OnboardingFileChat::localQuestions({});
    EXPECT_EQ(none[0].title, u"What is covered in my documents?"_qs);
    EXPECT_EQ(none[1].title, u"What are the main ideas across my sources?"_qs);
    EXPECT_EQ(none[2].title, u"What facts should I notice first?"_qs);
}

} // namespace

namespace {

TEST_F(OnboardingBrainTest, StarterBrainsAreMadeOncePerFreeNameThenTheExampleBrainAndTheNextPage)
{
    state->navigation().currentPage.set(BoardingPageNFEnum::meetDuzevAriziPage);
    EXPECT_EQ(state->brain().brainNameArray.get(),
        (QStringList { u"Personal"_qs, u"Work"_qs, u"Bookmarks"_qs, u"Project - 01"_qs }));
    // A brain kept from an earlier run holds "Notes".
    road.otherBrainNames = { u"notes"_qs };
    // Seven entries shrink to five once exact repeats go, the second empty one included. Of those,
    // the empty name makes no brain, "work" collides with the "Work" just made and "Notes" with
    // the existing "notes", which leaves "Work" and "Ideas".
    state->brain().brainNameArray.set(
        { u"Work"_qs, u"Work"_qs, QString(), u"work"_qs, u"Notes"_qs, u"Ideas"_qs, QString() });
    state->createBrains();
    QStringList names;
    for (const OnboardingBrainRecord& brain : road.created) {
        names << brain.name;
        EXPECT_EQ(brain.icon, QString()) << "a starter brain keeps the record's own icon";
    }
    EXPECT_EQ(names, (QStringList { u"Work"_qs, u"Ideas"_qs }))
        << "a name another brain holds in any letter case would make a brain no list shows";
    EXPECT_EQ(state->brain().brainNameArray.get(),
        (QStringList { u"Work"_qs, QString(), u"work"_qs, u"Notes"_qs, u"Ideas"_qs }))
        << "repeats go by exact case, in their first place";
    // The example brain is requested once per createBrains call, not once per starter brain.
    EXPECT_EQ(stores.host.calls, QStringList { u"demoBrain"_qs });
    EXPECT_EQ(state->navigation().currentPage.get(), BoardingPageNFEnum::meetDuzevAriziPage)
        << "the page changes a turn later";
    // The page change is queued, so it shows up only after events have been processed.
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return state->navigation().currentPage.get() == BoardingPageNFEnum::userRolePage; }));
    EXPECT_FALSE(state->brain().onboardingBrain.get().has_value()) << "starter brains are not the onboarding brain";
}

} // namespace
