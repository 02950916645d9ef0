/*
 * Exercises the route where plain matching is not enough: a local chat model picks the action
 * itself, while with a remote one a cheap sorter model or the session's one-shot call is asked.
 * RouteSender stands in for these models, and its recorded messages show who was asked. The
 * fixture's route helper wires bridge, senders and chat model together, and a usage log collects
 * event names. Later tests cover what the route adds around a reply: suggestion chips, trace
 * reasons, model switches, indexing notices, grounded questions and explained provider errors.
 */
#include "assistant/AssistantChatRoute.h"

#include "AssistantTestSupport.h"
#include "assistant/AssistantIndexingNotifier.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageLog.h"
#include "redaction/ProgramText.h"
#include "testing/AsyncTestSupport.h"
#include "vocabulary/AIProviderEnum.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {

namespace route_test_detail {

/// A model that answers from a script and remembers what it was asked.
class RouteSender final : public ModelSender
{
public:
    explicit RouteSender(QList<QString> replies)
        : m_replies(std::move(replies))
    { }
    QCoro::Task<QString> send(QString systemPrompt, QString message) override
    {
        // The call is recorded before the script is checked, so a call that fails still counts as
        // asked.
        prompts.append(systemPrompt);
        messages.append(message);
        // An empty script plays a model that is down. Since send is a coroutine, the exception
        // surfaces where the task is awaited, not at the call.
        if (m_replies.isEmpty()) {
            throw AppException(AppError(u"test"_s, 1, u"down"_s));
        }
        // Each call uses up one reply, so the list has to be in the order the route asks.
        co_return m_replies.takeFirst();
    }
    QStringList prompts;
    QStringList messages;

private:
    QList<QString> m_replies;
};

// The offline provider is what makes the route treat the chat model as local; the model name
// beside it is just a plausible one.
ModelPreference localModel()
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::offlineAI), u"llama3"_s };
}

ModelPreference remoteModel()
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), u"gpt-4o"_s };
}

} // namespace route_test_detail
using namespace route_test_detail;

class AssistantChatRouteFallbackTest : public ::testing::Test
{
protected:
    // The log is installed for the whole program and its callback writes to this fixture's events,
    // so TearDown has to take it out before the fixture dies.
    void SetUp() override
    {
        installUsageLog(std::make_shared<UsageLog>(
            [] { return true; }, [this](const QString& name, const UsageProperties&) { events.append(name); }));
    }
    void TearDown() override { installUsageLog(nullptr); }

    // Either sender may be null; its factory then returns null, which suits tests that need no
    // model. The cheap sender goes in through the constructor, the chat sender through
    // setChatModel together with the model that decides between the local and remote paths.
    std::shared_ptr<AssistantChatRoute> route(std::shared_ptr<RouteSender> cheap, std::shared_ptr<RouteSender> chat,
        ModelPreference model, AssistantBridgeServices services = {})
    {
        auto made = std::make_shared<AssistantChatRoute>(
            std::make_shared<AssistantChatBridge>(test::fullRegistry(), std::move(services)),
            [cheap]() -> std::shared_ptr<ModelSender> { return cheap; }, dir.filePath(u"prompts.json"_s));
        made->setChatModel([model] { return model; }, [chat]() -> std::shared_ptr<ModelSender> { return chat; });
        return made;
    }

    // The prompts and trace files live here, so each test starts with an empty directory that is
    // deleted with the fixture.
    QTemporaryDir dir;
    QStringList events;
};

TEST_F(AssistantChatRouteFallbackTest, ALocalChatModelPicksTheActionItselfAndTheSorterStaysQuiet)
{
    auto cheap = std::make_shared<RouteSender>(QList<QString> {});
    // The local model answers with a number: "2" ends in listBrains for the first message, and "0"
    // picks no action for the second.
    auto chat = std::make_shared<RouteSender>(QList<QString> { u"2"_s, u"0"_s });
    auto local = route(cheap, chat, localModel());

    auto reply = async_test::awaitResult(
        local->handle({ .threadId = u"t"_s, .message = u"what brains are there, roughly"_s }));
    ASSERT_TRUE(reply);
    EXPECT_EQ(local->lastAction(u"t"_s), ActionID::listBrains);
    EXPECT_EQ(chat->messages.size(), 1);
    // The sorter's script is empty, but a call would still have been recorded, so an empty list
    // proves it was not asked.
    EXPECT_TRUE(cheap->messages.isEmpty());

    // The model says "none": the message goes on to the ordinary answer, and that is counted.
    EXPECT_FALSE(
        async_test::awaitResult(local->handle({ .threadId = u"t"_s, .message = u"which brain is biggest"_s })));
    EXPECT_TRUE(events.contains(u"Assistant.FallThrough"_s));
    EXPECT_TRUE(cheap->messages.isEmpty());
}

TEST_F(AssistantChatRouteFallbackTest, ModelSuggestedChipsAreAskedOnlyAfterTheReply)
{
    // Two suggestions go in and one chip comes out: the one that would delete a brain is filtered
    // away, and the harmless question stays.
    auto cheap = std::make_shared<RouteSender>(
        QList<QString> { u"{\"suggestions\":[\"Delete the Taxes brain\",\"What did the court decide?\"]}"_s });
    auto chat = std::make_shared<RouteSender>(QList<QString> {});
    auto remote = route(cheap, chat, remoteModel());

    auto reply = async_test::awaitResult(remote->handle({ .threadId = u"t"_s, .message = u"switch to dark mode"_s }));
    ASSERT_TRUE(reply);
    // Chips are either ready with the reply or fetched later. Here only the callable is set, so
    // the reply can be shown at once.
    EXPECT_FALSE(reply->happyChips);
    ASSERT_TRUE(reply->laterChips);
    // The reply came back without waiting for the model.
    EXPECT_TRUE(cheap->messages.isEmpty());

    // Calling laterChips is what sends the request, and it goes to the cheap model, not the chat
    // model.
    const QList<HappyChip> chips = async_test::awaitResult(reply->laterChips());
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips.first().label, u"What did the court decide?"_s);
    ASSERT_EQ(cheap->messages.size(), 1);
    // The text sent to the model carries programText marks, which must be removed before the
    // wording can be compared.
    EXPECT_TRUE(programText::unmarked(cheap->messages.first()).startsWith(u"The assistant just replied: "_s));
    EXPECT_TRUE(chat->messages.isEmpty());
    EXPECT_TRUE(events.contains(u"Assistant.Happy.ChipsShown"_s));

    // A local chat model is never asked for chips.
    auto quiet = std::make_shared<RouteSender>(QList<QString> { u"{\"suggestions\":[\"What next?\"]}"_s });
    auto local = route(quiet, chat, localModel());
    auto plain = async_test::awaitResult(local->handle({ .threadId = u"t"_s, .message = u"switch to dark mode"_s }));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->happyChips);
    EXPECT_FALSE(plain->laterChips);
    EXPECT_TRUE(quiet->messages.isEmpty());
}

TEST_F(AssistantChatRouteFallbackTest, TheSessionsOneShotCallServesTheSorter)
{
    auto cheap = std::make_shared<RouteSender>(QList<QString> {});
    auto remote = route(cheap, nullptr, remoteModel());
    QStringList asked;
    // The recorder is held by reference, which works because awaitResult finishes the request
    // before the list goes out of scope.
    chat::OneShotModelCall oneShot = [&asked](QString systemPrompt, QString message) -> QCoro::Task<QString> {
        asked.append(message);
        // The cast only keeps the compiler from warning about the unused parameter.
        static_cast<void>(systemPrompt);
        co_return u"{\"items\":[{\"type\":\"command\",\"say\":\"switch to dark mode\"}]}"_s;
    };
    auto reply = async_test::awaitResult(remote->handle({ .threadId = u"t"_s,
        .messageId = QUuid::createUuid(),
        .message = u"rename my brain settings somehow"_s,
        .oneShot = oneShot }));
    ASSERT_FALSE(asked.isEmpty());
    // The one-shot call gets the user's message unchanged, and the cheap sender stays unused
    // although the route has one.
    EXPECT_EQ(asked.first(), u"rename my brain settings somehow"_s);
    EXPECT_TRUE(cheap->messages.isEmpty());
    // What the sorter's proposal turns into is left open here; the test is about which model was
    // asked.
    static_cast<void>(reply);
}

TEST_F(AssistantChatRouteFallbackTest, AFallThroughNamesWhyTheSorterGaveNothing)
{
    struct Case
    {
        QString message;
        QList<QString> sorterReplies;
        QString radar;
    };
    // The three reasons are told apart by how far the message gets. The first never reaches the
    // sorter: its script is empty too, so a call would have given "sorter-failed" as in the
    // second. In the third the sorter answers, but with a chat item and no command.
    const QList<Case> cases {
        { u"what is the capital of peru"_s, {}, u"skipped-gate"_s },
        { u"rename my brain settings somehow"_s, {}, u"sorter-failed"_s },
        { u"rename my brain settings somehow"_s, { u"{\"items\":[{\"type\":\"chat\",\"say\":\"hi\"}]}"_s },
            u"no-valid-proposal"_s },
    };
    for (const Case& c : cases) {
        QString radar;
        // This replaces the log from SetUp, because the fixture's log keeps only event names and
        // the reason is in the properties.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [&radar](const QString& name, const UsageProperties& properties) {
                if (name == u"Assistant.FallThrough"_s) {
                    // An event without the property leaves the text empty, which fails the
                    // comparison since every case expects a reason.
                    if (const auto it = properties.find(u"radar"_s); it != properties.end()) {
                        radar = it->toString();
                    }
                }
            }));
        // A new route for each case keeps a question or reason of one case from reaching the next.
        auto remote = route(std::make_shared<RouteSender>(c.sorterReplies), nullptr, remoteModel());
        EXPECT_FALSE(async_test::awaitResult(remote->handle({ .threadId = u"t"_s, .message = c.message })))
            << c.message.toStdString();
        EXPECT_EQ(radar, c.radar) << c.message.toStdString();
    }
}

// The sorter's reason is kept under the row the session handed over, so the line the thread store
// writes when it saves that row (answered by the plain model) tells why the sorter let it through.
// A row answered on the local model's road, or one whose row is another, carries no reason.
TEST_F(AssistantChatRouteFallbackTest, TheTraceLineOfAFallenThroughRowNamesTheSortersReason)
{
    struct Case
    {
        QString message;
        QList<QString> sorterReplies;
        ModelPreference model;
        QString radar;
    };
    // The last case repeats the first message with a local model. The sorter is not part of that
    // path, so the expected reason is empty.
    const QList<Case> cases {
        { u"what is the capital of peru"_s, {}, remoteModel(), u"skipped-gate"_s },
        { u"rename my brain settings somehow"_s, {}, remoteModel(), u"sorter-failed"_s },
        { u"rename my brain settings somehow"_s, { u"{\"items\":[{\"type\":\"chat\",\"say\":\"hi\"}]}"_s },
            remoteModel(), u"no-valid-proposal"_s },
        { u"what is the capital of peru"_s, {}, localModel(), QString() },
    };
    const QString path = dir.filePath(u"trace.jsonl"_s);
    // One log serves all the cases, so the file's lines follow the order of the list and can be
    // compared by index.
    auto trace = std::make_shared<AssistantTraceLog>(path, [] { return true; });
    const QUuid thread = QUuid::createUuid();
    for (const Case& c : cases) {
        // The local case gets its "none" from this reply, here as JSON where an earlier test uses
        // "0".
        auto chat = std::make_shared<RouteSender>(QList<QString> { u"{\"action\":\"none\"}"_s });
        auto answering = route(std::make_shared<RouteSender>(c.sorterReplies), chat, c.model);
        answering->setTraceLog(trace);
        // The row id ties the two halves together: handle stores the reason under it, and record
        // looks the reason up by the same id. A fresh id per case keeps the reasons apart.
        const QUuid row = QUuid::createUuid();
        EXPECT_FALSE(async_test::awaitResult(answering->handle({ .threadId = thread.toString(QUuid::WithoutBraces),
            .messageId = row,
            .message = c.message,
            .selectedBrain = u"default"_s })))
            << c.message.toStdString();
        // What the thread store's writer hands the trace once the model has answered the row.
        trace->record(AssistantTraceLog::Turn { row, c.message, u"Lima."_s }, u"default"_s, thread);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The trim removes the final newline; without it the split would yield an extra empty entry
    // and the size check would fail.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(line.value(u"station"_s).toString(), u"llm"_s) << lines[i].toStdString();
        EXPECT_EQ(line.value(u"radar"_s).toString(), cases[i].radar) << lines[i].toStdString();
        // Each message in the list contains one of these two words, so finding neither shows that
        // the question was not written to the trace.
        EXPECT_FALSE(lines[i].contains("peru") || lines[i].contains("rename")) << "no words of the user";
    }
}

TEST_F(AssistantChatRouteFallbackTest, AModelSwitchReportsTheModelItChose)
{
    AssistantBridgeServices services;
    services.modelCatalog = [] {
        return QMap<QString, QStringList> { { u"OpenAI"_s, { u"gpt-4o"_s } }, { u"Anthropic"_s, { u"claude"_s } } };
    };
    // With both senders null, the switch has to be recognised without a model's help.
    auto remote = route(nullptr, nullptr, remoteModel(), services);
    auto reply = async_test::awaitResult(remote->handle({ .threadId = u"t"_s, .message = u"switch to claude"_s }));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->switchedChatModel);
    // The message names only the model; the provider comes from the catalog entry that lists it.
    // The extra parentheses keep the macro from splitting the braces at the comma.
    EXPECT_EQ(reply->switchedModel, (ModelPreference { u"Anthropic"_s, u"claude"_s }));

    // Any other action leaves the chat's model alone.
    auto other = async_test::awaitResult(remote->handle({ .threadId = u"u"_s, .message = u"switch to dark mode"_s }));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->switchedChatModel);
    EXPECT_FALSE(other->switchedModel);
}

TEST_F(AssistantChatRouteFallbackTest, AnInstructionsActionNamesItsBrainForTheChat)
{
    AssistantBridgeServices services;
    // The brain named in the message has to be a known one, so the service lists it.
    services.brainNames = [] {
        return QStringList { u"Acme"_s };
    };
    auto remote = route(nullptr, nullptr, remoteModel(), services);
    auto reply = async_test::awaitResult(
        remote->handle({ .threadId = u"t"_s, .message = u"set instructions for Acme: answer briefly"_s }));
    ASSERT_TRUE(reply);
    EXPECT_EQ(remote->lastAction(u"t"_s), ActionID::setBrainInstructions);
    // The reply carries the brain's name so that the chat knows whose instructions changed; the
    // other action below leaves it empty.
    EXPECT_EQ(reply->instructionsBrain, u"Acme"_s);

    auto other = async_test::awaitResult(remote->handle({ .threadId = u"u"_s, .message = u"switch to dark mode"_s }));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->instructionsBrain);
}

TEST_F(AssistantChatRouteFallbackTest, ARunThatEndsBeforeItsActionRepliesStillTellsTheThread)
{
    auto notices = std::make_shared<NotificationCenter>();
    QList<QVariantMap> told;
    QObject context;
    notices->observe(AssistantIndexingNotifier::assistantIndexingRunDone, &context,
        [&told](const QVariant& payload) { told.append(payload.toMap()); });
    auto notifier = std::make_shared<AssistantIndexingNotifier>(nullptr, notices);
    // A folder of one note is indexed before the action that started it has handed back its reply.
    auto endsAtOnce = std::make_shared<bool>(true);
    auto adding
        = std::make_shared<test::ScriptedAction>(ActionID::addFilesToBrain, [notifier, endsAtOnce](const ActionSlots&) {
              // The flag is shared with the test body, which flips it between the two sends to
              // make the same action end its run early or leave it open.
              if (*endsAtOnce) {
                  // The end is reported before the outcome exists, so the notifier has to remember
                  // it until the route says which thread started the run.
                  notifier->indexingRunEnded(u"Orion"_s);
              }
              ActionOutcome outcome { u"Started indexing 1 item into **Orion**."_s };
              // This field tells the route which brain's run belongs to the thread.
              outcome.indexingStartedBrain = u"Orion"_s;
              return outcome;
          });
    AssistantBridgeServices services;
    services.brainNames = [] {
        return QStringList { u"Orion"_s };
    };
    // Built by hand because the fixture's helper uses the plain registry, which lacks the scripted
    // action. The local name hides the helper from here on.
    auto route = std::make_shared<AssistantChatRoute>(
        std::make_shared<AssistantChatBridge>(
            test::fullRegistry(AssistantActionRegistry::Variant::direct, { adding }), std::move(services)),
        [] { return std::shared_ptr<ModelSender>(); }, dir.filePath(u"prompts.json"_s));
    route->setIndexingNotifier(notifier);
    // The dropped path is the temporary directory, so the message carries a folder that exists.
    const auto send = [&](const QUuid& thread) {
        return async_test::awaitResult(route->handle({ .threadId = thread.toString(QUuid::WithoutBraces),
            .message = u"add these to Orion"_s,
            .droppedFilePaths = { dir.path() } }));
    };

    const QUuid first = QUuid::createUuid();
    ASSERT_TRUE(send(first));
    ASSERT_EQ(adding->runs()->size(), 1);
    // Exactly one notice is expected: the early end must be neither lost nor told twice.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().value(u"thread"_s).toUuid(), first);
    EXPECT_EQ(told.first().value(u"brain"_s).toString(), u"Orion"_s);
    EXPECT_EQ(told.first().value(u"text"_s).toString(), u"**Orion** finished indexing."_s);

    // A run of the brain that ended before the message was sent is not the run the message starts:
    // the thread hears when its own run ends.
    *endsAtOnce = false;
    // No thread is waiting at this point, so this end stays without a notice. The count remains 1
    // after the second send and becomes 2 only when that message's own run ends.
    notifier->indexingRunEnded(u"Orion"_s);
    const QUuid second = QUuid::createUuid();
    ASSERT_TRUE(send(second));
    EXPECT_EQ(told.size(), 1);
    notifier->indexingRunEnded(u"Orion"_s);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.last().value(u"thread"_s).toUuid(), second);
}

TEST_F(AssistantChatRouteFallbackTest, ProductQuestionsAreGroundedAndAccountErrorsExplained)
{
    AssistantBridgeServices services;
    services.modelCatalog = [] {
        return QMap<QString, QStringList> { { u"OpenAI"_s, { u"gpt-4o"_s } }, { u"Anthropic"_s, { u"claude"_s } } };
    };
    auto remote = route(nullptr, nullptr, remoteModel(), services);

    const QString product = u"how do I reindex a brain in Corvane?"_s;
    // A product question gets text put in front of it and still ends with the user's words; any
    // other question comes back unchanged.
    EXPECT_NE(remote->groundedQuestion(product), product);
    EXPECT_TRUE(remote->groundedQuestion(product).endsWith(product));
    EXPECT_EQ(remote->groundedQuestion(u"what is the capital of Peru?"_s), u"what is the capital of Peru?"_s);

    // The provider's raw error echoes the key, so the explanation built from it must leave the key
    // out.
    const auto assist = remote->providerErrorReply(
        u"Bad response: 401 invalid api key sk-abcdefghijklmnopqrstuvwxyz123456"_s, u"OpenAI"_s);
    ASSERT_TRUE(assist && assist->actionCard);
    EXPECT_TRUE(assist->text.startsWith(u"Your OpenAI API key looks invalid or expired."_s));
    EXPECT_FALSE(assist->text.contains(u"abcdefghijklmnopqrstuvwxyz123456"_s));
    // The card travels in encoded form and has to be decoded before its options can be read; a
    // failed decode stops the test here.
    const auto card = ActionCardPayload::decode(*assist->actionCard);
    ASSERT_TRUE(card);
    ASSERT_FALSE(card->options.isEmpty());
    // OpenAI is the provider that failed, so the first way out is the other one in the catalog,
    // written in lower case as a command.
    EXPECT_EQ(card->options.first().command, u"switch to anthropic"_s);
    // A dropped connection is no account problem, so there is no special reply.
    EXPECT_FALSE(remote->providerErrorReply(u"connection reset by peer"_s, u"OpenAI"_s));
}

} // namespace corvane::assistant
