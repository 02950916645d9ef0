/*
 * Exercises the checks that decide whether an on-device model can be used, and the questions,
 * downloads and loads that follow from them. The fixture builds its services from lambdas over its
 * own members, so a test sets states and outcomes first, queues the answer to the coming question,
 * runs the check, then reads back alerts, loads and downloads. Two routes are driven: a check by
 * model entry, and an offer built from the result of the embedding check. The later tests give two
 * readiness objects one shared list of preparations, to show how one follows what the other
 * started. The last test covers the banner texts without the fixture.
 */
#include "brain/settings/OfflineModelReadiness.h"
#include "brain/settings/BrainSettingsTestSupport.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QPromise>

#include <gtest/gtest.h>

namespace corvane::offline_readiness_test {

using async_test::waitForOutcome;

// Fills just these four fields. Tests that depend on isMLXModel or memoryUsageMB change them on
// the stored catalogue entry afterwards.
OfflineModel catalogueModel(QString id, QString name, OfflineModelType type, qint64 bytes)
{
    OfflineModel model;
    model.id = std::move(id);
    model.name = std::move(name);
    model.type = type;
    model.fileSizeBytes = bytes;
    return model;
}

/// A fetch that has come 40% of the way and ends when `arrived` finishes.
QCoro::Task<std::optional<QString>> heldFetch(
    QFuture<void> arrived, OfflineModelReadinessServices::FetchProgress progress, QStringList* downloads, QString id)
{
    // Recorded before the first suspension, so the download counts as begun while it is still
    // being held.
    downloads->append(id);
    // Reported before the wait as well: 40 is the figure a follower must see for as long as the
    // gate stays shut.
    progress(40);
    co_await arrived;
    // An empty optional means the model arrived; a string would be the reason it did not.
    co_return std::nullopt;
}

/// A runtime of two chat models and one embedding model whose states, loads and downloads the
/// test sets and reads back.
class OfflineModelReadinessTest : public ::testing::Test
{
protected:
    // The lambdas hold `this` and read the members when called, so a test may change an outcome
    // after taking the services. In return, the services must not be used once the fixture is
    // gone.
    OfflineModelReadinessServices services()
    {
        OfflineModelReadinessServices s;
        // Filters by type on each call and hands out copies, so a model a test adds to the
        // catalogue later is found by the next lookup.
        s.getAllModels = [this](OfflineModelType type) {
            std::vector<OfflineModel> models;
            for (const OfflineModel& model : catalogue) {
                if (model.type == type) {
                    models.push_back(model);
                }
            }
            return models;
        };
        // An id without an entry counts as not downloaded. Neither the scripted fetch nor the
        // scripted load writes to `states`, so a model keeps the state the test gave it even after
        // it was "downloaded" or "loaded"; several tests below rely on that.
        s.getState = [this](const QString& id) {
            return states.value(id, OfflineModelState::notDownloaded);
        };
        s.loadModel = [this](OfflineModel model) -> QCoro::Task<bool> {
            // Noted before the outcome is known, so `loads` lists attempts, failed ones included.
            loads.append(model.id);
            co_return loadSucceeds;
        };
        // The progress callback is dropped, so these fetches never report a percentage. The test
        // that needs one installs heldFetch instead.
        s.fetchModel = [this](OfflineModel model, OfflineModelReadinessServices::FetchProgress) {
            return fetch(std::move(model));
        };
        s.alerts = &alerts;
        return s;
    }

    /// A transfer that runs for a turn of the event loop, unless `refusedAtOnce`: then it ends
    /// before it starts, as a download with no address or no room does.
    QCoro::Task<std::optional<QString>> fetch(OfflineModel model)
    {
        // A refused download is listed here too, since the id is added before the refusal is
        // looked at.
        downloads.append(model.id);
        // Skipping the sleep leaves a task that is already finished when the caller receives it;
        // with the sleep the caller gets one that is still pending.
        if (!refusedAtOnce) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        }
        co_return fetchFailure;
    }

    // Builds a new readiness object for each call, so nothing such an object remembers reaches the
    // next check. The expectation concerns the task itself: a download or load that fails is told
    // by an alert and still leaves the task as not failed.
    void check(const QString& entry, OfflineModelType type = OfflineModelType::chat)
    {
        OfflineModelReadiness readiness(services());
        EXPECT_FALSE(waitForOutcome(readiness.checkOfflineModelReadiness(entry, type)).failed());
    }

    // Titles in the order they were recorded, which lets one comparison cover both which alerts
    // came and their sequence.
    QStringList titles() const
    {
        QStringList list;
        for (const AlertQuestion& question : alerts.questions()) {
            list.append(question.title);
        }
        return list;
    }

    // The order matters, because a test below changes the first entry as `catalogue[0]`. The two
    // chat sizes exercise both units: one is shown in gigabytes, the other in megabytes.
    std::vector<OfflineModel> catalogue {
        catalogueModel(QStringLiteral("qwen-1.5b"), QStringLiteral("Qwen 1.5B"), OfflineModelType::chat, 1'230'000'000),
        catalogueModel(QStringLiteral("llama-3b"), QStringLiteral("Llama 3B"), OfflineModelType::chat, 350'400'000),
        catalogueModel(QStringLiteral("minilm"), QStringLiteral("MiniLM"), OfflineModelType::embedding, 90'000'000),
    };
    QHash<QString, OfflineModelState> states;
    bool loadSucceeds = true;
    // Empty means the fetch succeeds; otherwise the text is the reason, which the failure alert is
    // expected to quote.
    std::optional<QString> fetchFailure;
    bool refusedAtOnce = false;
    QStringList loads;
    QStringList downloads;
    ScriptedAlertService alerts;
};

TEST_F(OfflineModelReadinessTest, AModelNotOnThisComputerIsOfferedForDownloadWithItsSize)
{
    // A model in the error state gets the same offer as one that was never downloaded.
    for (const OfflineModelState state : { OfflineModelState::notDownloaded, OfflineModelState::error }) {
        SCOPED_TRACE(offlineModelState::caseName(state).toStdString());
        // Records pile up across rounds, and the checks below read the first and second question,
        // so the earlier round has to be removed.
        alerts.clearRecords();
        downloads.clear();
        states[QStringLiteral("qwen-1.5b")] = state;
        // Queued ahead of the check, because `check` returns only when the whole exchange is over.
        alerts.setNextAnswer(OfflineModelReadiness::downloadButton);
        check(QStringLiteral("qwen-1.5b"));

        EXPECT_EQ(
            titles(), (QStringList { QStringLiteral("Offline Model Required"), QStringLiteral("Download Started") }));
        EXPECT_EQ(downloads, QStringList { QStringLiteral("qwen-1.5b") });
        const AlertQuestion& offer = alerts.questions().first();
        EXPECT_EQ(offer.buttons, (QStringList { QStringLiteral("Download & Start"), QStringLiteral("Cancel") }));
        EXPECT_EQ(offer.style, AlertStyle::Informational);
        // The size is rounded to one decimal in units of 1000: 1'230'000'000 bytes is 1.23
        // billion, shown as 1.2 GB.
        EXPECT_EQ(offer.message,
            QStringLiteral("The selected chat model \"Qwen 1.5B\" needs to be downloaded and started.\n\nThis model is "
                           "approximately 1.2 GB and will be downloaded to your local machine.\n\nYou can monitor the "
                           "progress in Preferences → Offline tab."));
        EXPECT_TRUE(alerts.questions().at(1).message.startsWith(
            QStringLiteral("The chat model \"Qwen 1.5B\" is now downloading.")))
            << "the started alert names the catalogue model";
        EXPECT_EQ(loads, QStringList { QStringLiteral("qwen-1.5b") }) << "the model is started once it is here";
        // Not cleared at the top of the loop like the other lists, so without this the second
        // round would find two loads.
        loads.clear();
    }

    // A download that fails is told, and nothing is started.
    alerts.clearRecords();
    downloads.clear();
    fetchFailure = QStringLiteral("Network error: gone");
    alerts.setNextAnswer(OfflineModelReadiness::downloadButton);
    // The model still has the error state from the loop's last round, so the offer is made again
    // without setting a state.
    check(QStringLiteral("qwen-1.5b"));
    EXPECT_EQ(titles(),
        (QStringList { QStringLiteral("Offline Model Required"), QStringLiteral("Download Started"),
            QStringLiteral("Download Failed") }));
    EXPECT_EQ(alerts.questions().last().style, AlertStyle::Critical);
    // The reason from the fetch is quoted unchanged after a blank line.
    EXPECT_EQ(alerts.questions().last().message,
        QStringLiteral(
            "The chat model \"Qwen 1.5B\" could not be downloaded, so it was not started.\n\nNetwork error: gone"));
    EXPECT_TRUE(loads.isEmpty());

    // A download refused before any transfer started is never told as started.
    alerts.clearRecords();
    refusedAtOnce = true;
    fetchFailure = QStringLiteral("This model has no download for this computer yet.");
    alerts.setNextAnswer(OfflineModelReadiness::downloadButton);
    check(QStringLiteral("qwen-1.5b"));
    // The "Download Started" alert is absent here, unlike in the previous step, though the fetch
    // was called in both.
    EXPECT_EQ(titles(), (QStringList { QStringLiteral("Offline Model Required"), QStringLiteral("Download Failed") }));
    EXPECT_TRUE(alerts.questions().last().message.endsWith(fetchFailure.value()));
    EXPECT_TRUE(loads.isEmpty());
    // The steps share one fixture, so the refusal and its reason are undone before the next one.
    refusedAtOnce = false;
    fetchFailure.reset();

    // A model the runtime keeps itself is fetched by starting it: nothing is downloaded first.
    catalogue[0].isMLXModel = true;
    alerts.clearRecords();
    downloads.clear();
    // A failing load leaves an alert behind, which shows that the outcome of the start is also
    // told when no download came before it.
    loadSucceeds = false;
    alerts.setNextAnswer(OfflineModelReadiness::downloadButton);
    check(QStringLiteral("qwen-1.5b"));
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_EQ(loads, QStringList { QStringLiteral("qwen-1.5b") });
    EXPECT_EQ(titles().last(), QStringLiteral("Model Loading Failed"));
    catalogue[0].isMLXModel = false;
    loadSucceeds = true;
    loads.clear();

    // "Cancel" starts nothing.
    alerts.clearRecords();
    downloads.clear();
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    // No state was set for this model, so it counts as not downloaded and is offered. 350'400'000
    // bytes reads as 350 MB.
    check(QStringLiteral("Llama 3B"));
    EXPECT_EQ(titles(), QStringList { QStringLiteral("Offline Model Required") });
    EXPECT_TRUE(alerts.questions().first().message.contains(QStringLiteral("approximately 350 MB")))
        << "an entry naming the model finds it too";
    EXPECT_TRUE(downloads.isEmpty());
}

TEST_F(OfflineModelReadinessTest, ADownloadedModelIsLoadedAndAFailedLoadIsReported)
{
    // The files are already here, so the load runs without a question first.
    states[QStringLiteral("llama-3b")] = OfflineModelState::downloaded;
    check(QStringLiteral("llama-3b"));
    EXPECT_EQ(loads, QStringList { QStringLiteral("llama-3b") });
    EXPECT_TRUE(alerts.questions().isEmpty());

    loadSucceeds = false;
    check(QStringLiteral("llama-3b"));
    // An assertion that stops the test, because the next lines read the first question and there
    // must be one.
    ASSERT_EQ(titles(), QStringList { QStringLiteral("Model Loading Failed") });
    EXPECT_EQ(alerts.questions().first().style, AlertStyle::Critical);
    // The message quotes the entry that was passed in, "llama-3b", and not the catalogue name
    // "Llama 3B".
    EXPECT_EQ(alerts.questions().first().message,
        QStringLiteral("Failed to load the chat model \"llama-3b\".\n\nPlease check Preferences → Offline tab for more "
                       "details or try again."));
}

TEST_F(OfflineModelReadinessTest, LoadedUnknownAndPassingStates)
{
    states[QStringLiteral("qwen-1.5b")] = OfflineModelState::loaded;
    // A model that is already loaded needs neither a question nor another load.
    check(QStringLiteral("qwen-1.5b"));
    // An entry that matches no model is passed over silently.
    check(QStringLiteral("not-in-the-catalogue"));
    // A chat entry is looked up among the chat models only.
    check(QStringLiteral("minilm"));
    // MiniLM has no state here and would be offered if it were found. The silence shows that the
    // type given to the check limits the search.
    EXPECT_TRUE(alerts.questions().isEmpty());
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(downloads.isEmpty());

    // States that end by themselves: the user is asked to wait, and the alert names the state with
    // the word in the second column.
    const struct
    {
        OfflineModelState state;
        const char* word;
    } passing[] = {
        { OfflineModelState::downloading, "downloading" },
        { OfflineModelState::compiling, "compiling" },
        { OfflineModelState::loading, "loading" },
    };
    for (const auto& row : passing) {
        alerts.clearRecords();
        states[QStringLiteral("minilm")] = row.state;
        // The type has to be given, since `check` looks among the chat models by default. It also
        // turns "chat model" into "indexing model" in the message.
        check(QStringLiteral("minilm"), OfflineModelType::embedding);
        ASSERT_EQ(titles(), QStringList { QStringLiteral("Model In Progress") }) << row.word;
        EXPECT_EQ(alerts.questions().first().message,
            QStringLiteral("The indexing model \"minilm\" is currently ") + QLatin1String(row.word)
                + QStringLiteral(".\n\nYou can check the progress in Preferences → Offline tab.\n\nPlease wait for the "
                                 "process to complete before using this brain."));
    }
    EXPECT_TRUE(loads.isEmpty());
}

// Zero bytes still reads "1 MB", so the smallest text is never "0 MB". Between 999'400'000 and
// 1'000'000'000 bytes the unit changes. A whole number of gigabytes drops its decimal ("1 GB"),
// and 4.56 is rounded up to "4.6 GB".
TEST(OfflineModelReadinessSizes, MegabytesAreWholeAndGigabytesKeepADecimal)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {
        { 0, "1 MB" },
        { 350'400'000, "350 MB" },
        { 999'400'000, "999 MB" },
        { 1'000'000'000, "1 GB" },
        { 4'560'000'000, "4.6 GB" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OfflineModelReadiness::sizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
    }
}

/// The sheet's controller: a chosen on-device chat model is made ready at once; the draft takes
/// the model whatever the user answers.
class OfflineChoiceTest : public OfflineModelReadinessTest, public brainsettingstest::SettingsFixture
{
};

TEST_F(OfflineChoiceTest, ChoosingAnOnDeviceChatModelOffersItsDownload)
{
    offlineInstalled = true;
    storedBrain(QStringLiteral("Local"));
    // Both base classes have a `services()`, so each call has to name the one it means.
    BrainSettingsServices s = SettingsFixture::services();
    // Built over the readiness fixture's services, so what the controller sets off is recorded in
    // this fixture's alerts and downloads.
    s.offlineReadiness = std::make_shared<OfflineModelReadiness>(OfflineModelReadinessTest::services());
    BrainSettingsController controller(s);
    ASSERT_TRUE(controller.openForEdit());
    // Queued before the choice, because making the choice is what starts the check.
    alerts.setNextAnswer(QStringLiteral("Cancel"));

    controller.chooseOfflineChatModel(QStringLiteral("qwen-1.5b"));

    // Read before the event loop is turned by this test, so the draft must have taken the model
    // within the call above.
    EXPECT_EQ(controller.draft.get().chatModel, QStringLiteral("qwen-1.5b"));
    // The question may come on a later turn of the event loop, so the test processes events until
    // it is there.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !alerts.questions().isEmpty(); }));
    EXPECT_EQ(titles(), QStringList { QStringLiteral("Offline Model Required") });
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_EQ(controller.draft.get().chatModel, QStringLiteral("qwen-1.5b")) << "Cancel keeps the choice";
}

TEST_F(OfflineModelReadinessTest, TheBrainScreenCheckNeedsTheBrainsOwnModelAndShowsNothing)
{
    // A second embedding model, so that the brain's own model can be missing while another one is
    // loaded.
    catalogue.push_back(
        catalogueModel(QStringLiteral("e5"), QStringLiteral("E5 Small"), OfflineModelType::embedding, 0));
    catalogue.back().memoryUsageMB = 300;
    bool runtime = true;
    OfflineModelReadinessServices s = services();
    // Captures the local flag by reference: changing `runtime` later affects `s` and also the copy
    // of it made near the end.
    s.runtimeAvailable = [&runtime] {
        return runtime;
    };
    using Action = EmbeddingReadiness::Action;
    // An empty text means the model can be used and there is nothing to show. An action goes with
    // just two of the states: downloaded asks for a start and not downloaded asks for a download.
    // The others are explained in words alone.
    const struct
    {
        const char* name;
        std::optional<QString> brainModel;
        OfflineModelState state;
        std::optional<QString> text;
        Action action;
    } cases[] = {
        { "loaded", QStringLiteral("minilm"), OfflineModelState::loaded, std::nullopt, Action::none },
        // Another embedding model being loaded does not make this brain's vectors.
        { "only another model loaded", QStringLiteral("e5"), OfflineModelState::downloaded,
            QStringLiteral("Offline embedding model 'E5 Small' is downloaded but not loaded."), Action::startModel },
        { "not downloaded", QStringLiteral("e5"), OfflineModelState::notDownloaded,
            QStringLiteral("Offline embedding model 'E5 Small' is not downloaded."), Action::downloadModel },
        { "downloading", QStringLiteral("e5"), OfflineModelState::downloading,
            QStringLiteral("Offline embedding model 'E5 Small' is currently downloading. Please wait for completion."),
            Action::none },
        { "compiling", QStringLiteral("e5"), OfflineModelState::compiling,
            QStringLiteral("Offline embedding model 'E5 Small' is currently loading. Please wait."), Action::none },
        { "failed", QStringLiteral("e5"), OfflineModelState::error,
            QStringLiteral(
                "Offline embedding model 'E5 Small' failed to load. Please check Preferences → Offline tab."),
            Action::none },
        { "not in the catalogue", QStringLiteral("gone"), OfflineModelState::loaded,
            QStringLiteral("No offline embedding models are downloaded. Please download a model from Preferences → "
                           "Offline tab."),
            Action::none },
        { "no model named", std::nullopt, OfflineModelState::loaded,
            QStringLiteral("No offline embedding models are downloaded. Please download a model from Preferences → "
                           "Offline tab."),
            Action::none },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the row's own state, so MiniLM is loaded throughout. In the rows for "e5"
        // that must not be taken as readiness.
        states[QStringLiteral("minilm")] = OfflineModelState::loaded;
        if (c.brainModel) {
            // For "gone" this stores a loaded state under an id the catalogue lacks; the expected
            // text shows that the state alone is not enough.
            states[*c.brainModel] = c.state;
        }
        const EmbeddingReadiness readiness = OfflineModelReadiness::embeddingReadiness(s, c.brainModel);
        EXPECT_EQ(readiness.text, c.text);
        EXPECT_EQ(readiness.action, c.action);
    }
    // The check only computes a result. Asking the user is left to offerEmbeddingAction.
    EXPECT_TRUE(alerts.questions().isEmpty());

    // MiniLM is still loaded at this point, so the unavailable runtime takes precedence over the
    // model's state.
    runtime = false;
    EXPECT_EQ(OfflineModelReadiness::embeddingReadiness(s, QStringLiteral("minilm")).text,
        OfflineModelReadiness::runtimeUnavailableText);
    // Restored first, because the copy below shares this flag and would otherwise report the
    // runtime and not the empty catalogue.
    runtime = true;
    OfflineModelReadinessServices empty = s;
    empty.getAllModels = [](OfflineModelType) {
        return std::vector<OfflineModel>();
    };
    // A runtime offering no embedding models gets a different text from one whose list merely
    // lacks the brain's model, as in the "gone" row.
    EXPECT_EQ(OfflineModelReadiness::embeddingReadiness(empty, QStringLiteral("minilm")).text,
        QStringLiteral("No offline embedding models available. Please check Preferences → Offline tab."));
}

TEST_F(OfflineModelReadinessTest, TheModelActionIsOfferedOncePerModelPerLaunch)
{
    OfflineModelReadinessServices s = services();
    s.runtimeAvailable = [] {
        return true;
    };
    // One object serves all the rounds, since the offer is to be remembered between calls.
    OfflineModelReadiness readiness(s);
    states[QStringLiteral("minilm")] = OfflineModelState::downloaded;
    alerts.setNextAnswer(QStringLiteral("Start"));
    // The scripted load leaves the state at downloaded, so the readiness passed in asks for a
    // start in all ten rounds. That the question comes once is therefore due to the earlier offer,
    // not to the model having become ready.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(waitForOutcome(
            readiness.offerEmbeddingAction(OfflineModelReadiness::embeddingReadiness(s, QStringLiteral("minilm"))))
                         .failed());
    }
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().first().title, QStringLiteral("Indexing Model Required"));
    // The start question gives the memory figure but no size, since nothing is left to download.
    // catalogueModel sets no memory usage, hence 0 MB.
    EXPECT_EQ(alerts.questions().first().message,
        QStringLiteral("In order to index your data, we need to load and run the offline model.\n\nMemory Usage: 0 "
                       "MB\n\nWould you like to start it now?"));
    EXPECT_EQ(loads, QStringList { QStringLiteral("minilm") });

    // Another model is its own question; "Cancel" runs nothing.
    catalogue.push_back(
        catalogueModel(QStringLiteral("e5"), QStringLiteral("E5 Small"), OfflineModelType::embedding, 1'500'000'000));
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    EXPECT_FALSE(waitForOutcome(
        readiness.offerEmbeddingAction(OfflineModelReadiness::embeddingReadiness(s, QStringLiteral("e5"))))
                     .failed());
    ASSERT_EQ(alerts.questions().size(), 2);
    // "e5" has no state and so needs a download, which adds the size line: 1'500'000'000 bytes is
    // 1.5 GB.
    EXPECT_TRUE(alerts.questions().last().message.contains(QStringLiteral("Size: 1.5 GB\nMemory Usage: 0 MB")));
    EXPECT_TRUE(downloads.isEmpty());
}

// "Download" promises to download and run the model: it is started once fetched; a failed
// download starts nothing, and a failed start is told.
TEST_F(OfflineModelReadinessTest, AModelDownloadedFromTheIndexingOfferIsStartedOnceItIsHere)
{
    OfflineModelReadinessServices s = services();
    s.runtimeAvailable = [] {
        return true;
    };
    // Each row pairs the outcomes of the fetch and the load with the alerts and load attempts they
    // should leave. The load flag in "not fetched" has no effect, because no load is reached.
    const struct
    {
        const char* what;
        std::optional<QString> fetchFailure;
        bool loadSucceeds;
        QStringList titles;
        QStringList loads;
    } cases[] = {
        { "fetched and started", std::nullopt, true,
            { QStringLiteral("Indexing Model Required"), QStringLiteral("Download Started") },
            { QStringLiteral("minilm") } },
        { "not fetched", QStringLiteral("Network error: gone"), true,
            { QStringLiteral("Indexing Model Required"), QStringLiteral("Download Started"),
                QStringLiteral("Download Failed") },
            {} },
        { "fetched, not started", std::nullopt, false,
            { QStringLiteral("Indexing Model Required"), QStringLiteral("Download Started"),
                QStringLiteral("Model Loading Failed") },
            { QStringLiteral("minilm") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clearRecords();
        downloads.clear();
        loads.clear();
        fetchFailure = c.fetchFailure;
        loadSucceeds = c.loadSucceeds;
        // The indexing offer answers to "Download", while the chat check's offer uses "Download &
        // Start".
        alerts.setNextAnswer(QStringLiteral("Download"));
        // A new object for each row: MiniLM is offered once per object, so a shared one would stay
        // silent from the second row on.
        OfflineModelReadiness readiness(s);
        EXPECT_FALSE(waitForOutcome(
            readiness.offerEmbeddingAction(OfflineModelReadiness::embeddingReadiness(s, QStringLiteral("minilm"))))
                         .failed());
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(downloads, QStringList { QStringLiteral("minilm") });
        // A load that fails still counts as an attempt, so the last row expects the id here as
        // well.
        EXPECT_EQ(loads, c.loads);
    }
    // After the loop the records are those of the last row, where the load failed. On this route
    // the message uses the catalogue name, "MiniLM".
    EXPECT_EQ(alerts.questions().last().message,
        QStringLiteral("Failed to load the indexing model \"MiniLM\".\n\nPlease check Preferences → Offline tab for "
                       "more details or try again."));
}

// The brain screen and the chat ask about a missing indexing model each in their own words, and
// with one list of preparations between them only the first asks: the other follows its download.
TEST_F(OfflineModelReadinessTest, AModelIsOfferedByOneScreenAtATimeAndTheOtherFollowsItsDownload)
{
    const auto shared = std::make_shared<ModelPreparations>();
    QPromise<void> gate;
    // Started but not finished, so the future taken from it stays pending and the download remains
    // under way until `gate.finish()`.
    gate.start();
    OfflineModelReadinessServices brainSide = services();
    brainSide.preparations = shared;
    brainSide.runtimeAvailable = [] {
        return true;
    };
    // Replaces the fixture's fetch on this side only. The future is kept inside the lambda, so a
    // fetch through any copy of these services waits on the same gate.
    brainSide.fetchModel
        = [this, arrived = gate.future()](OfflineModel model, OfflineModelReadinessServices::FetchProgress progress) {
              return heldFetch(arrived, std::move(progress), &downloads, model.id);
          };
    // This side keeps the ordinary fetch, so a download it began itself would show up as a second
    // "minilm" in `downloads`.
    OfflineModelReadinessServices chatSide = services();
    chatSide.preparations = shared;
    OfflineModelReadiness brains(brainSide);
    OfflineModelReadiness chat(chatSide, OfflineReadinessTexts::chat());

    // Two answers, used in order: the first accepts the offer, the second closes the "Download
    // Started" alert.
    alerts.setNextAnswer(QStringLiteral("Download"));
    alerts.setNextAnswer(QStringLiteral("OK"));
    // Kept and not waited for. Waiting here would never return, because the gate is opened further
    // down by this same function.
    QCoro::Task<void> offering
        = brains.offerEmbeddingAction(OfflineModelReadiness::embeddingReadiness(brainSide, QStringLiteral("minilm")));
    // Declared outside the check because the callback is still used after the check has returned,
    // up to the final step.
    QList<ModelPreparation> followed;
    // This wait ends while the gate is still shut, so following a download does not hold the check
    // until the download is over.
    EXPECT_FALSE(waitForOutcome(
        chat.checkOfflineModelReadiness(
            QStringLiteral("minilm"), OfflineModelType::embedding, [&followed](const ModelPreparation& step) {
                followed.append(step);
            })).failed());
    EXPECT_EQ(titles(), (QStringList { QStringLiteral("Indexing Model Required"), QStringLiteral("Download Started") }))
        << "the chat asked about a model the brain screen is downloading";
    ASSERT_FALSE(followed.isEmpty()) << "the chat shows nothing of the download under way";
    EXPECT_EQ(followed.last().step, ModelPreparation::Step::downloading);
    // The figure heldFetch reported to the other object, passed on through the shared
    // preparations.
    EXPECT_EQ(followed.last().percent, 40);
    // The brain screen's own check says how far the download has come, and offers nothing.
    const EmbeddingReadiness during = OfflineModelReadiness::embeddingReadiness(brainSide, QStringLiteral("minilm"));
    // The state still says not downloaded; the running preparation overrides it and supplies the
    // percentage.
    EXPECT_EQ(during.text,
        QStringLiteral("Offline embedding model 'MiniLM' is currently downloading (40%). Please wait for completion."));
    EXPECT_EQ(during.action, EmbeddingReadiness::Action::none);

    // Lets heldFetch go on. The task must then be waited for, since the load and the last report
    // to the follower come after it.
    gate.finish();
    EXPECT_FALSE(waitForOutcome(std::move(offering)).failed());
    // A single entry: the two screens together fetched the model once.
    EXPECT_EQ(downloads, QStringList { QStringLiteral("minilm") });
    EXPECT_EQ(loads, QStringList { QStringLiteral("minilm") });
    EXPECT_EQ(followed.last().step, ModelPreparation::Step::ready);

    // Once that preparation has ended the model is free to be offered again.
    alerts.clearRecords();
    // The scripted state is still not downloaded, so with the preparation over the model qualifies
    // for an offer again, now in the chat's own wording.
    EXPECT_FALSE(waitForOutcome(chat.checkOfflineModelReadiness(QStringLiteral("minilm"), OfflineModelType::embedding))
                     .failed());
    EXPECT_EQ(titles(), QStringList { QStringLiteral("Offline Embedding Model Required") });
}

// A failed download is told once, by the screen that ran it. A screen that checks the model
// afterwards shows that failure rather than asking again, until the model is fetched again.
TEST_F(OfflineModelReadinessTest, AFailedDownloadIsToldOnceAndFollowedUntilTheModelIsFetchedAgain)
{
    const auto shared = std::make_shared<ModelPreparations>();
    OfflineModelReadinessServices brainSide = services();
    brainSide.preparations = shared;
    brainSide.runtimeAvailable = [] {
        return true;
    };
    OfflineModelReadinessServices chatSide = services();
    chatSide.preparations = shared;
    OfflineModelReadiness brains(brainSide);
    OfflineModelReadiness chat(chatSide, OfflineReadinessTexts::chat());
    // Ends with a full stop on purpose: the reason is kept as given, while the banner below puts
    // it in brackets without that stop.
    fetchFailure = QStringLiteral("Network error: gone.");

    alerts.setNextAnswer(QStringLiteral("Download"));
    EXPECT_FALSE(waitForOutcome(
        brains.offerEmbeddingAction(OfflineModelReadiness::embeddingReadiness(brainSide, QStringLiteral("minilm"))))
                     .failed());
    const QStringList told { QStringLiteral("Indexing Model Required"), QStringLiteral("Download Started"),
        QStringLiteral("Download Failed") };
    ASSERT_EQ(titles(), told);

    QList<ModelPreparation> followed;
    const PreparationWatch watch = [&followed](const ModelPreparation& step) {
        followed.append(step);
    };
    // Checked twice, since showing the failure once must not use it up: each check reports it to
    // the watch, giving two entries, and neither asks.
    for (int check = 0; check < 2; ++check) {
        EXPECT_FALSE(waitForOutcome(
            chat.checkOfflineModelReadiness(QStringLiteral("minilm"), OfflineModelType::embedding, watch))
                         .failed());
    }
    // The records were not cleared, so an unchanged list means the chat added no alert of its own.
    EXPECT_EQ(titles(), told) << "the failure was followed by another offer";
    ASSERT_EQ(followed.size(), 2);
    EXPECT_EQ(followed.last().step, ModelPreparation::Step::failed);
    EXPECT_EQ(followed.last().reason, QStringLiteral("Network error: gone."));
    const EmbeddingReadiness after = OfflineModelReadiness::embeddingReadiness(brainSide, QStringLiteral("minilm"));
    EXPECT_EQ(after.text,
        QStringLiteral("Offline embedding model 'MiniLM' could not be downloaded (Network error: gone). Please check "
                       "Preferences → Offline tab."));
    // No action is given even though the state is still not downloaded; the remembered failure
    // holds the offer back.
    EXPECT_EQ(after.action, EmbeddingReadiness::Action::none);

    // Fetched again from elsewhere: the failure is over, and the model may be offered again.
    shared->forgetFailure(QStringLiteral("minilm"));
    // The state never changed, so once the failure is forgotten the plain "not downloaded" text
    // returns.
    EXPECT_EQ(OfflineModelReadiness::embeddingReadiness(brainSide, QStringLiteral("minilm")).text,
        QStringLiteral("Offline embedding model 'MiniLM' is not downloaded."));
    alerts.clearRecords();
    EXPECT_FALSE(waitForOutcome(chat.checkOfflineModelReadiness(QStringLiteral("minilm"), OfflineModelType::embedding))
                     .failed());
    EXPECT_EQ(titles(), QStringList { QStringLiteral("Offline Embedding Model Required") });
}

// A model that failed to start, rather than to download, is shown as failing to load; one that
// is ready leaves the state to speak.
TEST(ModelPreparationTexts, EachStepHasItsBannerText)
{
    // The closing quotation mark is missing here because each row's text begins with it.
    const QString named = QStringLiteral("Offline embedding model 'MiniLM");
    // A failed step is told apart by its reason: with one, the download failed; without one, the
    // start did. The percentage appears for downloading only, so the 100 of a starting model is
    // not shown.
    const struct
    {
        ModelPreparation step;
        std::optional<QString> text;
    } cases[] = {
        { { QStringLiteral("MiniLM"), ModelPreparation::Step::downloading, 0, {} },
            named + QStringLiteral("' is currently downloading (0%). Please wait for completion.") },
        { { QStringLiteral("MiniLM"), ModelPreparation::Step::starting, 100, {} },
            named + QStringLiteral("' is currently loading. Please wait.") },
        { { QStringLiteral("MiniLM"), ModelPreparation::Step::failed, 0, {} },
            named + QStringLiteral("' failed to load. Please check Preferences → Offline tab.") },
        { { QStringLiteral("MiniLM"), ModelPreparation::Step::failed, 0, QStringLiteral("Invalid download URL") },
            named
                + QStringLiteral("' could not be downloaded (Invalid download URL). Please check Preferences → "
                                 "Offline tab.") },
        { { QStringLiteral("MiniLM"), ModelPreparation::Step::ready, 100, {} }, std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OfflineModelReadiness::embeddingPreparationText(c.step), c.text)
            << c.text.value_or(QString()).toStdString();
    }
}

} // namespace corvane::offline_readiness_test
