#pragma once

#include "ai/provider/BaseAIProvider.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "platform/Clock.h"
#include "platform/LanguageIdDouble.h"
#include "testing/ScriptedServer.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace corvane::test {

/// Replaces the names it knows with PERSON_n, numbered per scope, and restores them from the
/// scope's map: a deterministic stand-in for the redaction core.
class FakeRedactor : public ProviderRedactor
{
public:
    QStringList names { QStringLiteral("Alice"), QStringLiteral("Bob") };
    RedactionPolicy policy { true, QStringLiteral("global-on") };
    /// Brains whose own setting differs from `policy`, by the key they are asked for: as the real
    /// settings do, a brain found only under its id ("default" is the global setting's).
    std::map<QString, RedactionPolicy> brainPolicies;

    RedactionPolicy effectivePolicy(const std::optional<QString>& brainId) const override
    {
        const auto it = brainId ? brainPolicies.find(brainId->trimmed()) : brainPolicies.end();
        return it != brainPolicies.end() ? it->second : policy;
    }

    RedactionOutcome redact(const QString& text, const QString& brainId, const QString& contextId) override
    {
        std::lock_guard lock(m_mutex);
        const QString scope = brainId + QStringLiteral("::") + contextId;
        std::map<QString, QString>& map = m_scopes[scope];
        RedactionOutcome outcome { text, 0, {}, scope };
        for (const QString& name : names) {
            if (!outcome.anonymizedText.contains(name)) {
                continue;
            }
            QString placeholder;
            for (const auto& [key, value] : map) {
                if (value == name) {
                    placeholder = key;
                }
            }
            if (placeholder.isEmpty()) {
                placeholder = QStringLiteral("PERSON_") + QString::number(map.size() + 1);
                map[placeholder] = name;
            }
            outcome.anonymizedText.replace(name, placeholder);
            outcome.redactedCount += 1;
            outcome.redactedItems.push_back(RedactedValue { name, placeholder, PIIEntityType::person });
        }
        return outcome;
    }

    QString deAnonymize(const QString& response, const QString& scopeId) const override
    {
        std::lock_guard lock(m_mutex);
        QString restored = response;
        auto it = m_scopes.find(scopeId);
        if (it != m_scopes.end()) {
            for (const auto& [placeholder, value] : it->second) {
                restored.replace(placeholder, value);
            }
        }
        return restored;
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, std::map<QString, QString>> m_scopes;
};

/// A chat-completions adapter pointed at the scripted server.
class TestProvider : public BaseAIProvider
{
public:
    TestProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, AIProviderEnum kind, QUrl endpoint)
        : BaseAIProvider(std::move(environment), std::move(options))
        , m_endpoint(std::move(endpoint))
        , m_kind(kind)
    { }

    std::shared_ptr<BaseAIProvider> clone() const override
    {
        return std::shared_ptr<TestProvider>(new TestProvider(*this));
    }
    AIProviderEnum kind() const override { return m_kind; }
    QString getEndpoint() const override
    {
        if (nextEndpointOnce) {
            const QUrl once = *std::exchange(nextEndpointOnce, std::nullopt);
            return once.toString();
        }
        return (responses && responsesEndpoint ? *responsesEndpoint : m_endpoint).toString();
    }
    bool usesResponsesAPI() const override { return responses; }
    QCoro::Task<void> setHeaders() override
    {
        if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
            requestInPreparation().setHeader("Authorization", "Bearer " + key->toUtf8());
        }
        co_return;
    }

    QUrl m_endpoint;
    /// Like the OpenAI adapter: the model decides the dialect, and with it the endpoint.
    bool responses = false;
    std::optional<QUrl> responsesEndpoint;
    /// An endpoint answered once, before the adapter's own: a request prepared for another model.
    mutable std::optional<QUrl> nextEndpointOnce;

private:
    TestProvider(const TestProvider& other) = default;
    AIProviderEnum m_kind;
};

struct RecordedEvent
{
    QString name;
    UsageProperties properties;
};

/// A scripted server, an HTTP client, a redactor double and a usage log that keeps its events.
class ProviderFixtureBase
{
public:
    ProviderFixtureBase()
        : store(std::make_unique<SyncedKeyValueStore>(dir.filePath(QStringLiteral("kv.json"))))
        , clock(std::make_shared<ManualClock>())
    {
        auto env = std::make_shared<ProviderEnvironment>(redactorHandle);
        env->http = httpHandle;
        env->keyValueStore = store.get();
        env->clock = clock;
        env->language = std::shared_ptr<const LanguageIdentifier>(&language, [](const LanguageIdentifier*) {});
        env->highlyConfidential = [this] {
            return highlyConfidential.load();
        };
        environment = env;
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& props) {
                std::lock_guard lock(eventsMutex);
                events.push_back(RecordedEvent { name, props });
            }));
    }
    ~ProviderFixtureBase() { installUsageLog(nullptr); }

    std::shared_ptr<TestProvider> provider(AIProviderEnum kind = AIProviderEnum::openAI,
        QString model = QStringLiteral("gpt-4o"), std::optional<QString> systemPrompt = std::nullopt)
    {
        BaseAIProvider::Options options;
        options.apiKey = QStringLiteral("  sk-test  ");
        options.model = model;
        if (systemPrompt) {
            options.systemPrompt = *systemPrompt;
        }
        options.modelPreference = ModelPreference { aiProvider::rawValue(kind), model };
        return std::make_shared<TestProvider>(
            environment, options, kind, server.url(QStringLiteral("/v1/chat/completions")));
    }

    /// The providers made from now on see the environment as `change` leaves it.
    void changeEnvironment(const std::function<void(ProviderEnvironment&)>& change)
    {
        auto changed = std::make_shared<ProviderEnvironment>(*environment);
        change(*changed);
        environment = changed;
    }

    std::vector<RecordedEvent> eventsNamed(const QString& name) const
    {
        std::lock_guard lock(eventsMutex);
        std::vector<RecordedEvent> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
            [&](const RecordedEvent& e) { return e.name == name; });
        return found;
    }

    int eventCount(const QString& name) const
    {
        std::lock_guard lock(eventsMutex);
        return int(std::count_if(events.begin(), events.end(), [&](const RecordedEvent& e) { return e.name == name; }));
    }

    QTemporaryDir dir;
    ScriptedServer server;
    HttpClient http;
    /// The providers hold the client weakly, as the program's do; the fixture owns it.
    std::shared_ptr<HttpClient> httpHandle { &http, [](HttpClient*) {
                                            } };
    FakeRedactor redactor;
    /// The redactor is held weakly too; the fixture owns it.
    std::shared_ptr<ProviderRedactor> redactorHandle { &redactor, [](ProviderRedactor*) {
                                                      } };
    LanguageIdDouble language;
    std::atomic<bool> highlyConfidential { false };
    std::unique_ptr<SyncedKeyValueStore> store;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<const ProviderEnvironment> environment;
    mutable std::mutex eventsMutex;
    std::vector<RecordedEvent> events;
};

struct Drained
{
    QStringList pieces;
    std::optional<AppError> error;
};

/// Reads a stream to its end; `afterPieces` runs once `pieceCount` pieces have arrived.
inline QCoro::Task<Drained> drain(TextStream stream, std::function<void()> afterPieces = {}, int pieceCount = 1)
{
    Drained result;
    try {
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            result.pieces << *it;
            if (afterPieces && result.pieces.size() == pieceCount) {
                afterPieces();
            }
            co_await ++it;
        }
    } catch (const AppException& e) {
        result.error = e.error();
    }
    co_return result;
}

/// The outcome of a whole-reply send: QCoro::waitFor does not carry a thrown error out, so the
/// coroutine catches it here.
struct Sent
{
    QString reply;
    std::optional<AppError> error;
};

inline QCoro::Task<Sent> attempt(QCoro::Task<QString> send)
{
    try {
        // Kept out of the braces: g++ 12 destroys temporaries of a co_await inside an aggregate twice.
        QString reply = co_await std::move(send);
        co_return Sent { reply, std::nullopt };
    } catch (const AppException& e) {
        co_return Sent { QString(), e.error() };
    }
}

inline QCoro::Task<std::optional<AppError>> attemptStream(QCoro::Task<TextStream> send)
{
    try {
        TextStream stream = co_await std::move(send);
        co_return std::nullopt;
    } catch (const AppException& e) {
        co_return e.error();
    }
}

inline QByteArray sseChunk(const char* content)
{
    return QByteArrayLiteral("data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"") + content
        + QByteArrayLiteral("\"}}]}\n\n");
}

/// The end marker of a chat-completions stream; a stream without it was cut.
inline QByteArray sseDone()
{
    return QByteArrayLiteral("data: [DONE]\n\n");
}

inline QByteArray wholeReply(const QString& content)
{
    return QByteArrayLiteral(R"({"choices":[{"message":{"role":"assistant","content":")") + content.toUtf8()
        + QByteArrayLiteral(R"("},"finish_reason":"stop"}]})");
}

} // namespace corvane::test
