/*
 * Runs OfflineModelReadiness against scripted services and compares its alerts, its reported steps
 * and the order of fetching and loading with what is expected. The fixture's lambdas take their
 * results from its fields and write what was asked of them back into it, so a test sets states,
 * answers and outcomes first, awaits the check, then reads the logs. A simulated download stays
 * suspended on a gate until the test opens it, which makes the time during a transfer observable.
 */
#include "brain/settings/OfflineModelReadiness.h"

#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"
#include "testing/TestGate.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace corvane::chat::test {

using namespace Qt::StringLiterals;

namespace chat_offline_test_detail {

// The default size shows up in the prompt the first test expects: 1'200'000'000 bytes is told as
// "1.2 GB", so it is counted in powers of ten (in powers of 1024 it would be about 1.1).
OfflineModel model(QString id, QString name, OfflineModelType type, qint64 bytes = 1'200'000'000)
{
    OfflineModel m;
    m.id = std::move(id);
    m.name = std::move(name);
    m.type = type;
    m.fileSizeBytes = bytes;
    return m;
}

} // namespace chat_offline_test_detail
using namespace chat_offline_test_detail;

// One fixture serves a whole test, loops included, so logs and outcome switches carry over from
// case to case until the test resets them. googletest builds a fresh fixture for the next test.
class ChatOfflineReadinessTest : public ::testing::Test
{
protected:
    /// The one readiness check with the chat's words.
    OfflineModelReadiness readiness()
    {
        // The lambdas capture the fixture and read its fields when they are called, not here. A
        // test may therefore still change states, loadSucceeds or fetchFailure after readiness()
        // returned, but the result must not be used beyond the fixture's life.
        OfflineModelReadinessServices services;
        services.getAllModels = [](OfflineModelType type) {
            return type == OfflineModelType::chat
                ? std::vector<OfflineModel> { model(QStringLiteral("llama-3b"), QStringLiteral("Llama 3B"), type) }
                : std::vector<OfflineModel> { model(
                    QStringLiteral("mini-embed"), QStringLiteral("Mini Embed"), type, 90'000'000) };
        };
        // A model without an entry counts as not downloaded, so a test that leaves states empty
        // begins at the download prompt.
        services.getState = [this](const QString& id) {
            return states.value(id, OfflineModelState::notDownloaded);
        };
        // The load is logged twice: loaded answers whether it happened, events also places it
        // relative to the fetch entries.
        services.loadModel = [this](OfflineModel m) -> QCoro::Task<bool> {
            loaded.append(m.id);
            events.append(QStringLiteral("load ") + m.id);
            co_return loadSucceeds;
        };
        // Not a coroutine itself: it hands its arguments to fetch(), whose parameters are taken by
        // value and so stay alive while the download is suspended.
        services.fetchModel = [this](OfflineModel m, OfflineModelReadinessServices::FetchProgress progress) {
            return fetch(std::move(m), std::move(progress));
        };
        services.alerts = &alerts;
        return OfflineModelReadiness(services, OfflineReadinessTexts::chat());
    }

    // The download ends when the gate opens, having come half way first.
    QCoro::Task<std::optional<QString>> fetch(OfflineModel m, OfflineModelReadinessServices::FetchProgress progress)
    {
        // Logged before the suspension, while "fetched" follows after it. A log holding just
        // "fetch llama-3b" therefore means the transfer is still running.
        downloaded.append(m.id);
        events.append(QStringLiteral("fetch ") + m.id);
        if (progress) {
            progress(50);
        }
        // The gate is looked up when the download gets here, so a new one must be installed before
        // the check starts. Replacing it during the wait would destroy the gate being waited on.
        auto waiting = gate->wait();
        co_await std::move(waiting);
        events.append(QStringLiteral("fetched ") + m.id);
        co_return fetchFailure;
    }

    // Turns each reported step into a word, with the percentage added for downloads: step
    // downloading at 50 becomes "downloading 50", while ready stays "ready". The names are indexed
    // by the numeric value of the step, so they must follow the order of the enumerators, and a
    // new step needs its name here.
    PreparationWatch watch()
    {
        return [this](const ModelPreparation& p) {
            static const char* const names[] = { "downloading", "starting", "ready", "failed" };
            steps.append(QString::fromLatin1(names[int(p.step)])
                + (p.step == ModelPreparation::Step::downloading ? u' ' + QString::number(p.percent) : QString()));
        };
    }

    ScriptedAlertService alerts;
    // Nothing in the simulated fetch changes this map: a model stays notDownloaded after its
    // transfer unless the test says otherwise.
    QHash<QString, OfflineModelState> states;
    QStringList loaded;
    QStringList downloaded;
    QStringList events;
    QStringList steps;
    bool loadSucceeds = true;
    // The outcome of the next fetch: no value means success, a text is the reason for failure. It
    // is read after the gate opened.
    std::optional<QString> fetchFailure;
    std::unique_ptr<corvane::test::TestGate> gate = std::make_unique<corvane::test::TestGate>();
};

TEST_F(ChatOfflineReadinessTest, AMissingOrBrokenChatModelIsOfferedByIdOrName)
{
    // Two states times two spellings gives four runs, each expected to end in the same prompt,
    // download and load.
    for (const OfflineModelState state : { OfflineModelState::notDownloaded, OfflineModelState::error }) {
        for (const QString& asked : { QStringLiteral("llama-3b"), QStringLiteral("Llama 3B") }) {
            alerts.clearRecords();
            downloaded.clear();
            loaded.clear();
            states.insert(QStringLiteral("llama-3b"), state);
            alerts.setNextAnswer(QStringLiteral("Download & Start"));
            alerts.setNextAnswer(QStringLiteral("OK"));
            // The transfer runs for a turn: a started download is told as started.
            gate = std::make_unique<corvane::test::TestGate>();
            // The timer cannot fire before waitFor runs the event loop, so the check has the
            // chance to reach the closed gate first. With the gate as its context object, the
            // timer is dropped if that gate is destroyed.
            QTimer::singleShot(0, gate.get(), [this] { gate->open(); });
            QCoro::waitFor(readiness().checkOfflineModelReadiness(asked, OfflineModelType::chat));

            ASSERT_EQ(alerts.questions().size(), 2);
            const AlertQuestion& prompt = alerts.questions().at(0);
            EXPECT_EQ(prompt.title, QStringLiteral("Offline Model Required"));
            EXPECT_EQ(prompt.buttons, QStringList({ QStringLiteral("Download & Start"), QStringLiteral("Cancel") }));
            // The prompt names the model by its display name even in the runs that asked for
            // "llama-3b".
            EXPECT_EQ(prompt.message,
                QStringLiteral("The chat model \"Llama 3B\" needs to be downloaded and started.\n\nThis model is "
                               "approximately 1.2 GB and will be downloaded to your local machine.\n\nYou can monitor "
                               "the progress in Preferences → Offline tab."));
            EXPECT_EQ(downloaded, QStringList { QStringLiteral("llama-3b") });
            // The state still reads as it did before the download, so this load follows from the
            // fetch having succeeded, not from a changed state.
            EXPECT_EQ(loaded, QStringList { QStringLiteral("llama-3b") });
            EXPECT_EQ(alerts.questions().at(1).title, QStringLiteral("Download Started"));
        }
    }

    // "Cancel" starts nothing.
    alerts.clearRecords();
    // The loop left "llama-3b" in this list and the model in the error state, which is where the
    // cancelled prompt starts from.
    downloaded.clear();
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    QCoro::waitFor(readiness().checkOfflineModelReadiness(QStringLiteral("llama-3b"), OfflineModelType::chat));
    EXPECT_EQ(alerts.questions().size(), 1);
    EXPECT_TRUE(downloaded.isEmpty());
}

// A model fetched after its prompt is started only once its files are here; one that could not
// be fetched is not started, and the user is told why.
TEST_F(ChatOfflineReadinessTest, AModelIsStartedOnlyAfterItsDownloadEnded)
{
    // The first four fields drive a run and the last three are what it must produce. lastAlert
    // also decides how many answers are scripted.
    struct Case
    {
        QString name;
        OfflineModelType type;
        std::optional<QString> fetchFailure;
        bool loadSucceeds;
        QStringList events;
        QStringList steps;
        QString lastAlert;
    };
    // The failed download keeps loadSucceeds at true, so the absent load entry can only come from
    // the failed fetch. The last case is the reverse: its files arrive, and the start itself
    // fails.
    const QList<Case> cases {
        { u"chat model fetched and started"_s, OfflineModelType::chat, std::nullopt, true,
            { u"fetch llama-3b"_s, u"fetched llama-3b"_s, u"load llama-3b"_s },
            { u"downloading 0"_s, u"downloading 50"_s, u"starting"_s, u"ready"_s }, u"Download Started"_s },
        { u"indexing model fetched and started"_s, OfflineModelType::embedding, std::nullopt, true,
            { u"fetch mini-embed"_s, u"fetched mini-embed"_s, u"load mini-embed"_s },
            { u"downloading 0"_s, u"downloading 50"_s, u"starting"_s, u"ready"_s }, u"Download Started"_s },
        { u"download failed"_s, OfflineModelType::chat, u"Not enough disk space available"_s, true,
            { u"fetch llama-3b"_s, u"fetched llama-3b"_s }, { u"downloading 0"_s, u"downloading 50"_s, u"failed"_s },
            u"Download Failed"_s },
        { u"fetched, then failed to start"_s, OfflineModelType::embedding, std::nullopt, false,
            { u"fetch mini-embed"_s, u"fetched mini-embed"_s, u"load mini-embed"_s },
            { u"downloading 0"_s, u"downloading 50"_s, u"starting"_s, u"failed"_s },
            u"Embedding Model Loading Failed"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        alerts.clearRecords();
        events.clear();
        steps.clear();
        fetchFailure = c.fetchFailure;
        loadSucceeds = c.loadSucceeds;
        gate = std::make_unique<corvane::test::TestGate>();
        alerts.setNextAnswer(QStringLiteral("Download & Start"));
        alerts.setNextAnswer(QStringLiteral("OK"));
        // A failing case asks a third question: the prompt, "Download Started", then the failure.
        // A successful one ends at the second.
        if (c.lastAlert != QStringLiteral("Download Started")) {
            alerts.setNextAnswer(QStringLiteral("OK"));
        }
        // Held in a local because the check is suspended across the event loop turns below; the
        // object has to exist until waitFor returns.
        OfflineModelReadiness checks = readiness();
        auto checking = c.type == OfflineModelType::chat
            ? checks.checkOfflineModelReadiness(QStringLiteral("llama-3b"), OfflineModelType::chat, watch())
            : checks.checkOfflineModelReadiness(QStringLiteral("mini-embed"), OfflineModelType::embedding, watch());
        // The download runs: nothing is started while it does, however long it takes.
        for (int turn = 0; turn < 20; ++turn) {
            QCoreApplication::processEvents();
        }
        // With the gate closed the log holds the single "fetch" entry, yet the second alert is
        // already there: the user is told of the start while the transfer runs, not after it.
        ASSERT_EQ(events, QStringList { c.events.first() });
        ASSERT_EQ(alerts.questions().size(), 2);
        EXPECT_EQ(alerts.questions().at(1).title, QStringLiteral("Download Started"));
        gate->open();
        QCoro::waitFor(std::move(checking));
        EXPECT_EQ(events, c.events);
        // fetch() reports 50 and nothing else, so "downloading 0" has to come from the check
        // itself, ahead of the first progress call.
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(alerts.questions().last().title, c.lastAlert);
        // The chat wording can be fixed here because the one case with a fetch failure uses the
        // chat model. Its message must end with the reason exactly as fetch() returned it.
        if (c.fetchFailure) {
            EXPECT_EQ(alerts.questions().last().style, AlertStyle::Critical);
            EXPECT_EQ(alerts.questions().last().message,
                QStringLiteral("The chat model \"Llama 3B\" could not be downloaded, so it was not started.\n\n"
                               "Not enough disk space available"));
        }
    }
}

// A model the runtime keeps itself has no files of its own to fetch: loading it is what fetches it.
TEST_F(ChatOfflineReadinessTest, AModelTheRuntimeFetchesItselfIsLoadedAtOnce)
{
    // Built by hand instead of through readiness(), since the model needs isMLXModel set. The
    // fetch is still wired up, so a wrong call to it would show as "fetch qwen" in events.
    OfflineModelReadinessServices services;
    services.getAllModels = [](OfflineModelType type) {
        OfflineModel m = model(QStringLiteral("qwen"), QStringLiteral("Qwen"), type);
        m.isMLXModel = true;
        return std::vector<OfflineModel> { m };
    };
    // The load fails on purpose: that brings the run to the failure alert checked below without a
    // "ready" step.
    services.loadModel = [this](OfflineModel m) -> QCoro::Task<bool> {
        events.append(QStringLiteral("load ") + m.id);
        co_return false;
    };
    services.fetchModel = [this](OfflineModel m, OfflineModelReadinessServices::FetchProgress progress) {
        return fetch(std::move(m), std::move(progress));
    };
    services.alerts = &alerts;
    alerts.setNextAnswer(QStringLiteral("Download & Start"));
    alerts.setNextAnswer(QStringLiteral("OK"));
    QCoro::waitFor(OfflineModelReadiness(services, OfflineReadinessTexts::chat())
                       .checkOfflineModelReadiness(QStringLiteral("qwen"), OfflineModelType::chat, watch()));
    EXPECT_EQ(events, QStringList { QStringLiteral("load qwen") });
    EXPECT_EQ(steps, (QStringList { QStringLiteral("starting"), QStringLiteral("failed") }));
    // Nothing is downloaded here, so nothing is said to download.
    ASSERT_EQ(alerts.questions().size(), 2);
    EXPECT_EQ(alerts.questions().at(1).title, QStringLiteral("Model Loading Failed"));
    EXPECT_EQ(alerts.questions().at(1).message,
        QStringLiteral("Failed to load the chat model \"Qwen\".\n\nPlease check Preferences → Offline tab for more "
                       "details or try again."));
}

TEST_F(ChatOfflineReadinessTest, EachStateGetsItsOwnAnswer)
{
    // An empty title means that no alert may appear; loads lists the models the check must start
    // by itself.
    struct Case
    {
        OfflineModelType type;
        OfflineModelState state;
        QString title;
        QStringList loads;
    };
    // The types differ once the files are here: a downloaded chat model is left alone without a
    // word, while a downloaded indexing model is loaded at once. The notDownloaded case has no
    // scripted answer and expects no load.
    const QList<Case> cases {
        { OfflineModelType::chat, OfflineModelState::downloaded, QString(), {} },
        { OfflineModelType::chat, OfflineModelState::loaded, QString(), {} },
        { OfflineModelType::chat, OfflineModelState::compiling, QStringLiteral("Model In Progress"), {} },
        { OfflineModelType::embedding, OfflineModelState::downloaded, QString(), { QStringLiteral("mini-embed") } },
        { OfflineModelType::embedding, OfflineModelState::downloading, QStringLiteral("Embedding Model In Progress"),
            {} },
        { OfflineModelType::embedding, OfflineModelState::notDownloaded,
            QStringLiteral("Offline Embedding Model Required"), {} },
    };
    for (const Case& c : cases) {
        alerts.clearRecords();
        loaded.clear();
        // Both models get the state, so the type alone decides which entry the check reads.
        states.insert(QStringLiteral("llama-3b"), c.state);
        states.insert(QStringLiteral("mini-embed"), c.state);
        OfflineModelReadiness checks = readiness();
        if (c.type == OfflineModelType::chat) {
            QCoro::waitFor(checks.checkOfflineModelReadiness(QStringLiteral("llama-3b"), OfflineModelType::chat));
        } else {
            QCoro::waitFor(
                checks.checkOfflineModelReadiness(QStringLiteral("Mini Embed"), OfflineModelType::embedding));
        }
        const QString shown = alerts.questions().isEmpty() ? QString() : alerts.questions().first().title;
        EXPECT_EQ(shown, c.title) << offlineModelState::displayName(c.state).toStdString();
        EXPECT_EQ(loaded, c.loads) << offlineModelState::displayName(c.state).toStdString();
    }

    // Asked of the texts object directly, as the loop above compares titles and not messages.
    EXPECT_EQ(OfflineReadinessTexts::chat().inProgressText(
                  QStringLiteral("Llama 3B"), OfflineModelType::chat, OfflineModelState::compiling),
        QStringLiteral("The chat model \"Llama 3B\" is currently compiling....\n\nYou can check the progress in "
                       "Preferences → Offline tab.\n\nPlease wait for the process to complete before starting a "
                       "chat."));

    // An unknown model shows nothing.
    alerts.clearRecords();
    // The name matches neither the id nor the display name of the one chat model on offer, so the
    // check ends before any prompt.
    QCoro::waitFor(readiness().checkOfflineModelReadiness(QStringLiteral("gpt-4o"), OfflineModelType::chat));
    EXPECT_TRUE(alerts.questions().isEmpty());
}

TEST_F(ChatOfflineReadinessTest, AnIndexingModelThatFailsToLoadIsReportedAsCritical)
{
    // Starting from downloaded skips the prompt and the transfer, which leaves the load failure as
    // the single alert.
    states.insert(QStringLiteral("mini-embed"), OfflineModelState::downloaded);
    loadSucceeds = false;
    QCoro::waitFor(readiness().checkOfflineModelReadiness(QStringLiteral("mini-embed"), OfflineModelType::embedding));
    ASSERT_EQ(alerts.questions().size(), 1);
    const AlertQuestion& failure = alerts.questions().first();
    EXPECT_EQ(failure.title, QStringLiteral("Embedding Model Loading Failed"));
    EXPECT_EQ(failure.style, AlertStyle::Critical);
    EXPECT_EQ(failure.message,
        QStringLiteral(
            "Failed to load the indexing model \"Mini Embed\".\n\nFailed to load the embedding model. Please "
            "try again or check Preferences → Offline tab."));
}

} // namespace corvane::chat::test
