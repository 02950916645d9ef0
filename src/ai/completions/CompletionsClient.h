#pragma once

#include "ai/completions/CompletionRequests.h"
#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"

#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace corvane {

class HttpClient;
class ProviderRedactor;
class SecretStore;

/// Where the client's requests go: the OpenAI interface, and the maker's backend (whose address
/// is a setting, `completionsBackendSetting`).
struct CompletionsEndpoints
{
    QUrl openAI { QStringLiteral("https://api.openai.com") };
    QUrl backend { QStringLiteral("https://ai.corvane.app") };
};

inline const QString completionsBackendSetting = QStringLiteral("completionsBackendURL");

/// How the client talks to its service, chosen once from the provider name at construction.
enum class CompletionsSession
{
    /// Any provider but the two below ("OpenAI", "" and "corvane" included): the OpenAI address,
    /// "Authorization: Bearer <key>" and, when an organization was given (even ""),
    /// "OpenAI-Organization".
    key,
    /// "Corvane": the maker's backend, with "User-Agent: Corvane" and the user's access key as
    /// "x-api-key" (empty when none is stored), read from the secret store for each request.
    backend,
    /// "Tovalo" in the Tovalo edition. That store's service offers no completion-style interface
    /// and this session carries no credential, so every request fails as unsupported unsent.
    tovalo,
};

struct CompletionsClientSetup
{
    QString apiKey;
    std::optional<QString> organization;
    QString provider;
    bool tovaloEdition = false;
    CompletionsEndpoints endpoints;
    /// Longest silence of the service once a request is sent.
    std::chrono::milliseconds transferTimeout { std::chrono::seconds(180) };
    /// Longest whole exchange.
    std::chrono::milliseconds resourceTimeout { std::chrono::seconds(240) };
    /// The setting the requests' text is redacted under: the brain's key (`redactionScopeOf`) when a
    /// brain's text is in them, else the general chat's.
    QString redactionBrain { QStringLiteral("default") };
    /// The conversation the requests serve: they number its people in its redaction scope, so a
    /// person keeps one placeholder across its requests. None: each request has a scope of its own.
    std::optional<QString> conversation;
};

/// The client of the legacy completion-style interface: completions, edits, engines, search,
/// classifications, answers and files of the OpenAI interface, and the completions of the maker's
/// backend. Each operation sends one request and ends once with the record or an error; a reply is
/// judged by its body alone (see `completionApi::decodeReply`), never by its status. A transport
/// failure, a time-out, an error body or a body that cannot be read is a failure, never text.
///
/// The user's text (prompt, suffix, edit input, queries, documents, examples, uploaded text)
/// leaves redacted like a chat request's, in the conversation's scope (`CompletionsClientSetup::
/// conversation`) or else in a scope of its own per request, and texts that come
/// back have the real values put back. The debug log gets sizes only: no key, text or reply.
///
/// The HTTP client, the redactor and the secret store are the program's and are held weakly: a
/// request resuming after a wait (the keychain, the reply) whose program went ends with "The
/// program is quitting." and sends nothing more and restores nothing.
///
/// GUI thread (the HTTP client lives there); the client must outlive its tasks.
class CompletionsClient
{
public:
    CompletionsClient(std::weak_ptr<HttpClient> http, std::weak_ptr<ProviderRedactor> redactor, SecretStore& secrets,
        CompletionsClientSetup setup);

    CompletionsSession session() const { return m_session; }

    QCoro::Task<Result<std::vector<completionApi::Engine>>> engines(CancelToken token = CancelToken()) const;
    QCoro::Task<Result<completionApi::Engine>> engine(
        completionApi::EngineId id, CancelToken token = CancelToken()) const;
    /// A reply holding one completion is delivered as a list of one.
    QCoro::Task<Result<std::vector<LegacyCompletion>>> completions(
        LegacyCompletionRequest request, CancelToken token = CancelToken()) const;
    /// A reply holding one edit is delivered as a list of one.
    QCoro::Task<Result<std::vector<completionApi::Edit>>> edit(
        completionApi::EditRequest request, CancelToken token = CancelToken()) const;
    QCoro::Task<Result<std::vector<completionApi::SearchResult>>> search(
        completionApi::SearchRequest request, CancelToken token = CancelToken()) const;
    QCoro::Task<Result<completionApi::Classification>> classify(
        completionApi::ClassifyRequest request, CancelToken token = CancelToken()) const;
    QCoro::Task<Result<completionApi::Answers>> answer(
        completionApi::AnswerRequest request, CancelToken token = CancelToken()) const;
    QCoro::Task<Result<std::vector<completionApi::File>>> files(CancelToken token = CancelToken()) const;
    QCoro::Task<Result<completionApi::File>> file(QString id, CancelToken token = CancelToken()) const;
    /// Succeeds on any reply, whatever its body says; only a failed exchange is a failure.
    QCoro::Task<Result<void>> deleteFile(QString id, CancelToken token = CancelToken()) const;

    QCoro::Task<Result<completionApi::File>> uploadFile(
        QByteArray data, completionApi::FilePurpose purpose, CancelToken token = CancelToken()) const;
    /// The values as one JSON array; values that JSON cannot hold fail at once and send nothing.
    QCoro::Task<Result<completionApi::File>> uploadFile(
        std::vector<Json> values, completionApi::FilePurpose purpose, CancelToken token = CancelToken()) const;
    /// A file on disk, sent with its name and the content type of its extension; its own size
    /// governs (at most `completionApi::maxUploadBytes`).
    QCoro::Task<Result<completionApi::File>> uploadFile(
        QString filePath, completionApi::FilePurpose purpose, CancelToken token = CancelToken()) const;
    /// `length` bytes of `stream`, read before this returns.
    QCoro::Task<Result<completionApi::File>> uploadFile(
        QIODevice& stream, quint64 length, completionApi::FilePurpose purpose, CancelToken token = CancelToken()) const;

private:
    struct Upload;
    QCoro::Task<Result<HttpResponse>> exchange(HttpRequest request, CancelToken token) const;
    QCoro::Task<Result<completionApi::File>> upload(Upload part, CancelToken token) const;
    HttpRequest request(QByteArray method, const QString& path, QByteArray body = QByteArray()) const;

    std::weak_ptr<HttpClient> m_http;
    std::weak_ptr<ProviderRedactor> m_redactor;
    QPointer<SecretStore> m_secrets;
    CompletionsClientSetup m_setup;
    CompletionsSession m_session;
};

} // namespace corvane
