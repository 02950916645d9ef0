#pragma once

#include "ai/provider/ProviderConnections.h"
#include "vocabulary/AIProviderEnum.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace corvane {

class Clock;
class HttpClient;
class KeyValueStore;
struct HttpRequest;
struct ProviderMeta;

/// The public API roots the live checks talk to; tests point them at a local server.
struct ProviderHealthEndpoints
{
    QUrl openAI { QStringLiteral("https://api.openai.com") };
    QUrl voyage { QStringLiteral("https://api.voyageai.com") };
    QUrl anthropic { QStringLiteral("https://api.anthropic.com") };
    QUrl gemini { QStringLiteral("https://generativelanguage.googleapis.com") };
};

/// How long each kind of live check may take before it counts as timed out.
struct ProviderHealthTimeouts
{
    std::chrono::milliseconds cloudEmbedding { std::chrono::seconds(30) };
    std::chrono::milliseconds chat { std::chrono::seconds(15) };
    std::chrono::milliseconds localServer { std::chrono::seconds(5) };
};

/// Whether a provider can be used right now with the connection the user saved, for the brain
/// screens (the provider a brain embeds with) and the chat (the provider it talks to).
///
/// A check asks the provider with one small request and keeps the verdict in the user defaults
/// ("embeddingStatusCode_"/"embeddingLastCheck_" and "chatStatusCode_"/"chatLastCheck_" followed by
/// the provider's raw value) for six hours. A verdict is the HTTP status, or 0 (no HTTP answer),
/// -1 (timed out), -2 (no internet), -3 (another transport failure); every verdict but 200 is
/// reported as that failure's text, so a check that timed out or never reached the service never
/// reads as usable. Saving a connection clears both of its verdicts (`clearVerdicts`).
///
/// Concurrent checks of one provider and side share one request. Logs carry the provider and the
/// status code, never a key, an address or an error text. GUI thread. A check still reading a saved
/// connection when the object goes (the program quits) ends with a "check stopped" text and touches
/// nothing of it.
class ProviderHealth : public QObject
{
    Q_OBJECT
public:
    enum class Side
    {
        embedding,
        chat,
    };

    /// Every dependency is required and must outlive the object.
    ProviderHealth(HttpClient& http, KeyValueStore& defaults, const Clock& clock, ProviderConnectionStores connections,
        bool tovaloEdition, QObject* parent = nullptr);
    ~ProviderHealth() override;

    void setEndpoints(ProviderHealthEndpoints endpoints) { m_endpoints = std::move(endpoints); }
    void setTimeouts(ProviderHealthTimeouts timeouts) { m_timeouts = timeouts; }
    bool tovaloEdition() const { return m_tovaloEdition; }

    static inline const QString embeddingStatusKeyPrefix = QStringLiteral("embeddingStatusCode_");
    static inline const QString embeddingLastCheckKeyPrefix = QStringLiteral("embeddingLastCheck_");
    static inline const QString chatStatusKeyPrefix = QStringLiteral("chatStatusCode_");
    static inline const QString chatLastCheckKeyPrefix = QStringLiteral("chatLastCheck_");
    static constexpr qint64 recheckIntervalSeconds = 21600;
    static const QString tovaloAdaDeprecatedMessage;
    static const QString tovaloOnlyMessage;

    /// The embedding check: nothing when the provider is usable, else one line for the user.
    /// "Corvane Offline" is not judged here: its readiness is the on-device runtime's.
    QCoro::Task<std::optional<QString>> checkEmbedding(
        AIProviderEnum provider, std::optional<QString> embeddingModel = std::nullopt, bool force = false);
    /// The chat check: OpenAI, Claude and Gemini are asked live; the others are judged by their
    /// saved connection alone.
    QCoro::Task<std::optional<QString>> checkChat(AIProviderEnum provider, bool force = false);
    /// The embedding checks of the providers a brain view can show, run together; the texts of
    /// the providers that are not usable, keyed by provider.
    QCoro::Task<std::map<AIProviderEnum, QString>> checkOnBrainViewEntry();
    /// The launch pass: the cloud embedding providers with a saved key and no verdict of the last
    /// six hours are asked once, together, so the brain screens find a verdict when they open.
    /// Providers without a key are left alone: nothing is sent and nothing stored for them.
    QCoro::Task<void> checkEmbeddingProvidersAtLaunch();

    /// The stored verdict of the last check of `side` while it is younger than six hours.
    std::optional<int> freshVerdict(Side side, AIProviderEnum provider) const;
    /// Forgets both verdicts of the provider, so its next check asks the service again.
    static void clearVerdicts(KeyValueStore& defaults, AIProviderEnum provider);

    static QString formatEmbeddingErrorMessage(const QString& provider, int statusCode);
    static QString formatChatErrorMessage(const QString& provider, int statusCode);
    /// True in the Tovalo edition for a model id ending with "text-embedding-ada-002".
    static bool isTovaloDeprecatedAda(bool tovaloEdition, const std::optional<QString>& model);

    /// Live requests sent so far (each shared by every check that waited for it).
    int liveRequestCount() const { return m_liveRequests; }

private:
    class Flight;
    enum class Judge
    {
        status,
        azureDeployments,
    };

    QCoro::Task<std::optional<QString>> cloudEmbedding(AIProviderEnum provider, bool force);
    QCoro::Task<std::optional<QString>> localServer(AIProviderEnum provider, bool force);
    QCoro::Task<std::optional<QString>> azureEmbedding(bool force);
    QCoro::Task<std::optional<QString>> chatKey(AIProviderEnum provider, bool force);
    QCoro::Task<std::optional<ProviderMeta>> connection(AIProviderEnum provider) const;

    /// Sends the request unless one for the same side and provider is under way, and waits for
    /// that one instead; stores the verdict and returns it.
    QCoro::Task<int> liveVerdict(Side side, AIProviderEnum provider, HttpRequest request, Judge judge);
    QCoro::Task<void> fly(std::shared_ptr<Flight> flight, HttpRequest request, Judge judge);
    void storeVerdict(Side side, AIProviderEnum provider, int status);
    bool recheckDue(Side side, AIProviderEnum provider, bool force) const;

    HttpClient& m_http;
    KeyValueStore& m_defaults;
    const Clock& m_clock;
    ProviderConnectionStores m_connections;
    bool m_tovaloEdition;
    ProviderHealthEndpoints m_endpoints;
    ProviderHealthTimeouts m_timeouts;
    QHash<QString, std::shared_ptr<Flight>> m_flights;
    int m_liveRequests = 0;
};

} // namespace corvane
