#pragma once

#include "foundation/Result.h"
#include "foundation/StrictJson.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// One vector of an embeddings answer; `index` is the position of its text in the list sent.
struct EmbeddingData
{
    QString object;
    qint64 index = 0;
    QList<double> embedding;

    bool operator==(const EmbeddingData&) const = default;
};

struct UsageData
{
    std::optional<qint64> prompt_tokens;
    qint64 total_tokens = 0;

    bool operator==(const UsageData&) const = default;
};

/// The one answer shape of every embeddings route (the OpenAI dialect). Decoding is strict: a
/// missing or null required key, or a value of the wrong kind (text for a vector, 1.0 for an
/// integer), fails the whole record, which is what makes the client try the next dialect.
struct EmbeddingResponse
{
    QString object;
    QList<EmbeddingData> data;
    QString model;
    UsageData usage;

    static Result<EmbeddingResponse> fromJson(const Json& json);
    /// The same record read from the reply's bytes by the fast reader, about ten times quicker on a
    /// batch of vectors. Nothing whenever the bytes are not plainly such a record (an error body, a
    /// number of the wrong kind, a very large integer): the strict reader then decides, so a reply
    /// is accepted exactly when `fromJson` accepts it.
    static std::optional<EmbeddingResponse> fromFastJson(const QByteArray& body);
    Json toJson() const;
    bool operator==(const EmbeddingResponse&) const = default;
};

struct EmbeddingErrorDetail
{
    QString message;
    std::optional<QString> type;
    std::optional<QString> code;
};

/// OpenAI's error object `{"error": {"message", "type", "code"}}`.
struct EmbeddingErrorResponse
{
    EmbeddingErrorDetail error;

    static Result<EmbeddingErrorResponse> fromJson(const Json& json);
};

struct GatewayErrorItem
{
    std::optional<QString> message;
};

/// The maker's service error body.
struct GatewayEmbeddingErrorResponse
{
    std::optional<QString> message;
    std::optional<QString> code;
    std::optional<QList<GatewayErrorItem>> errors;

    static Result<GatewayEmbeddingErrorResponse> fromJson(const Json& json);
    /// The first item message when there is one and it is not empty, else the top-level message.
    std::optional<QString> bestMessage() const;
};

struct ContextualizedChunkEmbedding
{
    QList<double> embedding;
    qint64 index = 0;
};

struct ContextualizedDocumentResult
{
    QList<ContextualizedChunkEmbedding> data;
    qint64 index = 0;
};

/// The contextual model's answer: one result per document sent, one vector per chunk.
struct ContextualizedEmbeddingResponse
{
    QList<ContextualizedDocumentResult> data;
    std::optional<QString> model;
    qint64 total_tokens = 0;

    static Result<ContextualizedEmbeddingResponse> fromJson(const Json& json);
};

} // namespace corvane
