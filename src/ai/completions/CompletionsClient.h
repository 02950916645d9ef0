#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <vector>

namespace corvane {

class HttpClient;
class ProviderRedactor;

struct LegacyCompletionChoice
{
    QString text;
    qint64 index = 0;
    std::optional<QString> finishReason;
};

/// One answer of the legacy completions endpoint.
struct LegacyCompletion
{
    QString id;
    std::vector<LegacyCompletionChoice> choices;
    qint64 created = 0;
    QString engine;
};

struct LegacyCompletionRequest
{
    QString engine;
    QString prompt;
    double temperature = 0.5;
    int maxTokens = 16;
    std::optional<QString> suffix;
    int numberOfCompletions = 1;
    bool echo = false;
    QStringList stop;
    QString user;
    double presencePenalty = 0;
    double frequencyPenalty = 0;
    int bestOf = 1;
};

inline const QString completionsErrorDomain = QStringLiteral("Completions");

/// The client of the legacy completion-style interface ("/v1/completions") for one service and
/// key. The key travels to `serviceRoot` only. A failed exchange, a service error or an answer
/// that cannot be read is an error, never completion text.
///
/// The prompt leaves redacted like a chat request's (the default brain's setting, a scope of its
/// own for each request) and the completions come back with the real values put back.
///
/// GUI thread (the HTTP client lives there); the client must outlive its tasks.
class CompletionsClient
{
public:
    CompletionsClient(HttpClient& http, ProviderRedactor& redactor, QUrl serviceRoot, QString apiKey,
        std::chrono::milliseconds timeout = std::chrono::seconds(300));

    QCoro::Task<Result<std::vector<LegacyCompletion>>> completions(LegacyCompletionRequest request) const;

    /// The answer body read into its records.
    static Result<std::vector<LegacyCompletion>> decode(const QByteArray& body);

private:
    HttpClient* m_http;
    ProviderRedactor* m_redactor;
    QUrl m_serviceRoot;
    QString m_apiKey;
    std::chrono::milliseconds m_timeout;
};

} // namespace corvane
