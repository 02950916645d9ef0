/*
 * Scripts both sides of an agent run, so a test can set the model's replies and the tools' answers
 * in advance. Replies built by chatReply or toolCall go to the server through script, runAgent
 * drives the agent until it has an outcome, and sentMessages reads back what the server received.
 * FakeTool and StatusRecorder keep what they were given, so tests can check it after the run.
 * Replies must be scripted before the run starts.
 */
#pragma once

#include "agent/ReActAgent.h"
#include "agent/ReActTool.h"
#include "ai/ProviderTestSupport.h"
#include "ai/cloud/OpenAIProvider.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the global namespace
// beside QString. Inside corvane::test it would not be found.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace corvane::test {

/// Keeps every status text; optionally fails or throws on each.
class StatusRecorder : public agent::StatusSink
{
public:
    enum class Mode
    {
        Works,
        Fails,
        Throws,
    };
    explicit StatusRecorder(Mode mode = Mode::Works)
        : mode(mode)
    { }
    QCoro::Task<Result<void>> update(QString text) override
    {
        // Recorded before the mode is looked at, so a text that is refused or throws still shows
        // up in saw.
        texts.append(text);
        if (mode == Mode::Throws) {
            // Update is a coroutine, so the exception is held in the task and reaches whoever
            // awaits it.
            throw AppException(AppError(QStringLiteral("sink"), 1, QStringLiteral("sink broke")));
        }
        if (mode == Mode::Fails) {
            co_return AppError(QStringLiteral("sink"), 2, QStringLiteral("sink refused"));
        }
        co_return Result<void>();
    }
    bool saw(const QString& needle) const
    {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(needle); });
    }
    // Read again on each update, so a test may switch it between calls.
    Mode mode;
    QStringList texts;
};

/// A tool whose behaviour the test scripts; it counts its runs and keeps the inputs it got.
class FakeTool : public agent::ReActTool
{
public:
    using Behaviour = std::function<Result<agent::ReActToolResult>(const QString& parameters)>;
    FakeTool(QString name, Behaviour behaviour,
        QString schema = QStringLiteral("{\"query\": \"Search words (string, required)\"}"))
        : m_name(std::move(name))
        , m_schema(std::move(schema))
        , m_behaviour(std::move(behaviour))
    { }
    QString name() const override { return m_name; }
    QString description() const override { return QStringLiteral("A scripted tool"); }
    QString inputSchema() const override { return m_schema; }
    bool takesNoInput() const override { return false; }
    // Overriding one run hides the base class's other overloads of that name; the using
    // declaration below brings them back.
    QCoro::Task<Result<agent::ReActToolResult>> run(QString parameters, agent::StatusSink*) override
    {
        inputs << parameters;
        // Runs after the input is kept and before the scripted answer, so a test can change state
        // in the middle of a run. An empty function is skipped, as calling one would throw.
        if (beforeRun) {
            beforeRun();
        }
        co_return m_behaviour(parameters);
    }
    using ReActTool::run;

    QStringList inputs;
    std::function<void()> beforeRun;

private:
    QString m_name;
    QString m_schema;
    Behaviour m_behaviour;
};

inline FakeTool::Behaviour answers(QString content)
{
    // Content is captured by value because the behaviour outlives this call. It gives the same
    // answer on each run.
    return [content](const QString&) -> Result<agent::ReActToolResult> {
        return agent::ReActToolResult { content, std::nullopt };
    };
}

/// A chat-completions reply whose message is `content`, written with a real JSON encoder so any
/// text can be scripted.
inline QByteArray chatReply(const QString& content)
{
    const nlohmann::json reply { { "choices",
        nlohmann::json::array({ { { "index", 0 }, { "finish_reason", "stop" },
            { "message", { { "role", "assistant" }, { "content", content.toStdString() } } } } }) } };
    return QByteArray::fromStdString(reply.dump());
}

/// A chat-completions reply that calls one tool.
inline QByteArray toolCall(const char* name, const QString& arguments)
{
    // The arguments travel as a string holding JSON, not as a nested object, so malformed
    // arguments can be scripted too. The id is fixed, so two scripted calls share "call_1".
    nlohmann::json call { { "id", "call_1" }, { "type", "function" },
        { "function", { { "name", name }, { "arguments", arguments.toStdString() } } } };
    const nlohmann::json reply { { "choices",
        nlohmann::json::array({ { { "index", 0 }, { "finish_reason", "tool_calls" },
            { "message", { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", { call } } } } } }) } };
    return QByteArray::fromStdString(reply.dump());
}

/// The scripted server, a text-protocol provider and a native one, and ways to run an agent.
class AgentFixture : public ::testing::Test, public ProviderFixtureBase
{
protected:
    const QString completions = QStringLiteral("/v1/chat/completions");

    void script(std::initializer_list<QByteArray> replies)
    {
        // Each reply is registered for the same method and path, in list order.
        for (const QByteArray& reply : replies) {
            server.on("POST", completions, ScriptedResponse::json(reply));
        }
    }

    std::shared_ptr<BaseAIProvider> nativeProvider()
    {
        BaseAIProvider::Options options;
        options.apiKey = QStringLiteral("sk-test");
        options.model = QStringLiteral("gpt-4o");
        options.modelPreference = ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), options.model };
        // The scripted server's address is passed as the base URL, so requests go there.
        return std::make_shared<OpenAIProvider>(environment, options, server.url(QString()));
    }

    /// The user message of each request in order.
    QStringList sentMessages() const
    {
        QStringList out;
        for (const RecordedRequest& request : server.requests()) {
            // With exceptions turned off, a body that is not JSON comes back as discarded and is
            // skipped. Skipped requests leave no gap, so positions in the result can differ from
            // positions in server.requests().
            const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_discarded() || !body.contains("messages")) {
                continue;
            }
            // Takes the last message whatever its role. The body is const, where indexing a
            // missing key is undefined, so the contains check above must come first.
            const auto& content = body["messages"].back()["content"];
            out << (content.is_string() ? QString::fromStdString(content.get<std::string>())
                                        : QString::fromStdString(content.dump()));
        }
        return out;
    }

    // The parameter called agent does not hide the namespace in agent::StatusSink, since lookup
    // before "::" ignores variables.
    async_test::Outcome<agent::ReActAgentExecution> runAgent(agent::ReActAgent& agent, const QString& query,
        std::shared_ptr<agent::StatusSink> sink = nullptr, bool force = false, CancelToken cancel = CancelToken())
    {
        return async_test::waitForOutcome(agent.run(query, QString(), force, std::move(sink), cancel));
    }
};

} // namespace corvane::test
