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
/// GUI thread (the HTTP client lives there); the client must outlive its tasks.
class CompletionsClient
{
public:
    CompletionsClient(HttpClient& http, QUrl serviceRoot, QString apiKey,
        std::chrono::milliseconds timeout = std::chrono::seconds(300));

    QCoro::Task<Result<std::vector<LegacyCompletion>>> completions(LegacyCompletionRequest request) const;

    /// The answer body read into its records.
    static Result<std::vector<LegacyCompletion>> decode(const QByteArray& body);

private:
    HttpClient* m_http;
    QUrl m_serviceRoot;
    QString m_apiKey;
    std::chrono::milliseconds m_timeout;
};

} // namespace corvane
