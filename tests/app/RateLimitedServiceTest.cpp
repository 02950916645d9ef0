// A service that answers "429 Too Many Requests" and says when to come back, in the program as
// main() composes it: the brain's files are indexed and the chat answers once the waits are over,
// and both the indexing card and the chat say why they paused meanwhile.
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"

#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "mainwindow/IndexingMenuModel.h"
#include "testing/AsyncTestSupport.h"
#include "testing/LaunchOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <mutex>

namespace corvane::rate_limited_service_test {

using async_test::processEventsUntil;

/// A refusal that asks to be tried again after `retryAfter`.
test::ScriptedResponse tooManyRequests(const QByteArray& retryAfter)
{
    // The body has the shape of an OpenAI error object. `retryAfter` goes into the header
    // untouched, so a caller can use either form that HTTP allows: a number of seconds such as
    // "1", or a date.
    test::ScriptedResponse busy = test::ScriptedResponse::json(
        R"({"error":{"message":"Rate limit reached for requests","type":"requests","code":"rate_limit_exceeded"}})",
        429);
    busy.headers.push_back({ "Retry-After", retryAfter });
    return busy;
}

/// One unit vector per text of an embedding request.
test::ScriptedResponse embeddingsAnswer(const test::RecordedRequest& request)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    // The vectors are as long as the request's "dimensions" asks, or 8 long when it names none.
    const int width = body.is_object() && body.contains("dimensions") ? body["dimensions"].get<int>() : 8;
    nlohmann::json vector = nlohmann::json::array();
    for (int i = 0; i < width; ++i) {
        // Only the first component is 1, so the length is exactly 1 at any width. Every text gets
        // this same vector, so similarity cannot rank one passage above another here.
        vector.push_back(i == 0 ? 1.0 : 0.0);
    }
    // An "input" that is a plain string counts as one text. An array of two gives two entries,
    // with "index" 0 and 1 matching the order of the texts.
    qsizetype count = 1;
    if (body.is_object() && body.contains("input") && body["input"].is_array()) {
        count = qsizetype(body["input"].size());
    }
    nlohmann::json data = nlohmann::json::array();
    for (qsizetype i = 0; i < count; ++i) {
        data.push_back({ { "object", "embedding" }, { "index", i }, { "embedding", vector } });
    }
    const nlohmann::json reply { { "object", "list" }, { "model", body.value("model", std::string()) },
        { "data", data }, { "usage", { { "prompt_tokens", 2 }, { "total_tokens", 2 } } } };
    return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
}

// Runs the program against a scripted server that refuses before it answers. Members are destroyed
// in reverse order, so `delegate` goes before the `server` it talks to and the `home` directory it
// was launched over.
class RateLimitedServiceTest : public ::testing::Test
{
protected:
    /// Every embedding request is refused once (its wait a date gone by, so the test stays quick)
    /// and then answered; the first streamed answer is refused with a wait of one second.
    void SetUp() override
    {
        // Refusals are counted by request body: the first sight of a body gets the 429, and the
        // same body sent again gets its vectors. A request with other texts is refused once in its
        // own right.
        server.respond("POST", QStringLiteral("/v1/embeddings"), [this](const test::RecordedRequest& request) {
            bool first = false;
            {
                // The lookup and the insert share one lock, so two equal bodies arriving together
                // cannot both count as the first.
                std::lock_guard lock(guard);
                first = !refusedBodies.contains(request.body);
                refusedBodies.insert(request.body);
            }
            return first ? tooManyRequests("Wed, 21 Oct 2015 07:28:00 GMT") : embeddingsAnswer(request);
        });
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [this](const test::RecordedRequest& request) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("stream", false)) {
                {
                    std::lock_guard lock(guard);
                    // One flag serves the whole fixture, so just the first streamed request is
                    // refused; its retry and later ones get the answer.
                    if (!streamRefused) {
                        streamRefused = true;
                        return tooManyRequests("1");
                    }
                }
                // The whole answer travels in a single chunk. The blank line after each "data:"
                // line ends that event, and "[DONE]" ends the stream.
                nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                    { "choices", { { { "index", 0 }, { "delta", { { "content", "Renew it in May." } } } } } } };
                return test::ScriptedResponse::eventStream(
                    { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
            }
            // Requests that do not stream are answered at once and leave the single refusal for
            // the streamed answer.
            return test::plainHelperStepVerdict(request);
        });
        // The handlers are registered before the launch, so even a request made during startup
        // meets them. The macro is needed because a fatal failure inside a helper returns from
        // that helper alone.
        ASSERT_NO_FATAL_FAILURE(
            test::launchWithOpenAIOverHome(home, server, delegate, test::chooseOpenAIForEveryChatStep));
        ASSERT_NO_FATAL_FAILURE(test::waitForTheOpenAIChat(*delegate));
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    std::mutex guard;
    // Bodies already refused once; read and changed under `guard`, as is `streamRefused`.
    QSet<QByteArray> refusedBodies;
    bool streamRefused = false;
};

TEST_F(RateLimitedServiceTest, TheFilesIndexAndTheChatAnswersOnceTheServiceLetsThem)
{
    std::shared_ptr<mainwindow::IndexingMenuModel> card = delegate->environment().indexingProgress;
    ASSERT_NE(card, nullptr);
    // Notices are gathered as they come, since the card may show something else by the time the
    // run is over.
    QStringList shownOnTheCard;
    QObject watch;
    card->waitNotice.subscribe(&watch, [&shownOnTheCard](const QString& notice) {
        // An empty notice carries no text to check, so the first entry is the first wait really
        // shown.
        if (!notice.isEmpty()) {
            shownOnTheCard.append(notice);
        }
    });

    const QString folder = home.filePath(QStringLiteral("Allotment"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [name, text] :
        { std::pair { QStringLiteral("lease.md"), QStringLiteral("The allotment lease is renewed every May.") },
            std::pair { QStringLiteral("plots.md"), QStringLiteral("Plot seven grows beans and squash.") } }) {
        // The file closes at the end of each pass, which flushes its text to disk before indexing
        // reads the folder.
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    BrainViewModel* brains = delegate->brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    // This is a copy, so the edits below reach the program only through `saveBrain`.
    BrainItemNew brain = *brains->selectedBrain.get();
    brain.name = QStringLiteral("Allotment");
    brain.provider = QStringLiteral("OpenAI");
    brain.model = QStringLiteral("text-embedding-3-small");
    brain.defaultChatProvider = test::openAIChatModel.provider;
    brain.defaultChatModel = test::openAIChatModel.model;
    ASSERT_TRUE(brains->saveBrain(brain).ok());
    const IndexingStartOutcome started = QCoro::waitFor(brains->startIndexing({ folder }));
    ASSERT_EQ(started.kind, IndexingStartOutcome::Kind::Started);
    ASSERT_TRUE(brains->lastReport.get().has_value());
    // Both files must count as indexed and neither as failed, although their embedding requests
    // were refused at first.
    EXPECT_EQ(brains->lastReport.get()->indexed, 2);
    EXPECT_EQ(brains->lastReport.get()->failed, 0);
    ASSERT_FALSE(shownOnTheCard.isEmpty()) << "the card says why the run paused";
    // The refusal's date has already passed, yet the notice still names a wait of 1 second.
    EXPECT_EQ(shownOnTheCard.first(),
        QStringLiteral("The embedding service asked to wait. Trying again in 1 second (1 of 3)…"));
    // Read again so that the chat gets the brain as it stands after saving and indexing, not the
    // copy edited earlier.
    brain = *brains->selectedBrain.get();

    chat::ViewModel& session = delegate->chatSession();
    session.updateChatViewModel(std::optional<BrainItemNew>(brain));
    session.session().selectedBrain = *brain.name;
    session.session().selectedBrainId = brain.brainId;
    session.setReloadSessionContext(true);
    const qsizetype before = session.messages().size();
    QCoro::waitFor(session.send({ .text = QStringLiteral("When is the lease renewed?") }));
    // Requiring text keeps the wait going through the pause after the refusal, when a new message
    // may exist with nothing in it yet.
    ASSERT_TRUE(processEventsUntil([&] {
        return session.messages().size() > before && !session.hasActiveStreaming()
            && !session.messages().last().responseText.isEmpty();
    }));
    EXPECT_EQ(session.messages().last().responseText, QStringLiteral("Renew it in May."));
    // A refusal that a retry overcame must not stay on the message as an error.
    EXPECT_FALSE(session.messages().last().responseError.has_value());
    bool told = false;
    for (const auto& banner : session.errorListView()) {
        told = told
            || banner.message == QStringLiteral("The AI service asked to wait. Trying again in 1 second (1 of 3)…");
    }
    EXPECT_TRUE(told) << "the chat says why its answer is late";
    // Confirms that a streamed request really met the 429, so the answer above came after a
    // refusal.
    EXPECT_TRUE(streamRefused);
}

} // namespace corvane::rate_limited_service_test
