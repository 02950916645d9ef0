/*
 * Sends completion, edit, search, classification, answer, engine and file requests over HTTP and
 * turns the replies into typed results. An operation that carries user text first has it redacted
 * on a worker, then builds an `HttpRequest` with `request`, sends it with `exchange`, and decodes
 * the body through `delivered`. Operations whose replies repeat that text put the real values back
 * with the same `RequestRedaction` object that redacted the request, so it has to live across the
 * waits. The session picked at construction decides the address, the credentials and whether
 * anything is sent. Errors travel as `Result` failures, and the `uploadFile` overloads all end in
 * the one private `upload`.
 */
#include "ai/completions/CompletionsClient.h"

#include "ai/cloud/ModelListCheck.h"
#include "ai/provider/ConversationRedaction.h"
#include "ai/provider/ProviderEnvironment.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/Timeout.h"
#include "platform/AccessKeys.h"
#include "platform/SecretStore.h"
#include "redaction/ProgramText.h"
#include "text/FileUtilities.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeDatabase>
#include <QUuid>

namespace corvane {

namespace completions_client_detail {

const QString unsupportedMessage = QStringLiteral(
    "The Tovalo store's service does not offer the completion interface. Choose a chat model for this feature.");

// The names are compared exactly, and what matches neither falls through to the key session.
// "Tovalo" with `tovaloEdition` false therefore gives `key`, as does "corvane" in lower case. The
// edition flag has to be tested together with the name: the name alone doesn't select the
// unsupported session.
CompletionsSession sessionFor(const CompletionsClientSetup& setup)
{
    if (setup.tovaloEdition && setup.provider == u"Tovalo") {
        print("TOVALO SESSION");
        return CompletionsSession::tovalo;
    }
    if (setup.provider == u"Corvane") {
        print("Corvane SESSION");
        return CompletionsSession::backend;
    }
    print("NOT TOVALO or GOt key");
    return CompletionsSession::key;
}

// A request that serves no conversation redacts in a scope of its own, so two requests never share
// placeholders; one that serves a conversation numbers its people as the conversation's other
// requests do, or the same person would come back under another name. Its texts are redacted on the
// program's workers (`out`), as a chat's are: a long selection keeps the detector busy for tens of
// milliseconds, which the window's thread must not wait through.
class RequestRedaction
{
public:
    /// Redacts a request's texts on a worker, the first as the start of a send and the rest in its scope.
    class Texts
    {
    public:
        // `started` says whether an earlier `out` of the same `RequestRedaction` has already
        // opened the send. The object keeps a plain pointer to `redaction`, so it must not outlive
        // the worker call it is made in.
        Texts(ConversationRedaction& redaction, bool started)
            : m_redaction(&redaction)
            , m_started(started)
        { }

        QString operator()(const QString& text, const QString& label)
        {
            // The opening text goes through `redactOutbound`, later ones through
            // `redactForToolCalling`, which takes no label. For an edit that means the input takes
            // this branch and the instruction the one below. The order in which a caller redacts
            // its fields thus decides which text opens the send. Both branches finish with the
            // same two clean-up steps, so the results have one form.
            if (!m_started) {
                m_started = true;
                return withSourceFileNamesOnly(
                    programText::unmarked(m_redaction->redactOutbound(text, label, label, false).text));
            }
            return withSourceFileNamesOnly(programText::unmarked(m_redaction->redactForToolCalling(text, false)));
        }
        // Keeps the order and the number of the texts. An empty list redacts nothing and leaves
        // `m_started` as it was, so the next text can still be the opening one.
        QStringList operator()(const QStringList& texts, const QString& label)
        {
            QStringList list;
            for (const QString& text : texts) {
                list.push_back((*this)(text, label));
            }
            return list;
        }
        std::vector<std::pair<QString, QString>> operator()(
            const std::vector<std::pair<QString, QString>>& pairs, const QString& label)
        {
            std::vector<std::pair<QString, QString>> list;
            for (const auto& [first, second] : pairs) {
                // C++ doesn't fix which of the two arguments is evaluated first. It makes no
                // difference to which text opens the send, because the callers redact a query or a
                // question before their pairs, so `m_started` is already true here.
                list.emplace_back((*this)(first, label), (*this)(second, label));
            }
            return list;
        }

    private:
        ConversationRedaction* m_redaction;
        // Separate from the flag of the same name in `RequestRedaction`: that one remembers across
        // calls of `out`, this one across the texts within a single call.
        bool m_started;
    };

    RequestRedaction(
        std::weak_ptr<ProviderRedactor> redactor, const QString& brain, const std::optional<QString>& conversation)
        : m_redaction(std::make_shared<ConversationRedaction>(std::move(redactor)))
    {
        // The brain and the conversation are set before any text can be redacted, since they
        // select the settings and the scope the placeholders are made under.
        m_redaction->setBrainId(brain);
        m_redaction->setContextId(conversation);
    }

    /// `request` with its texts redacted by `redact(Texts&, T&)` on a worker; resumes on the calling thread.
    template<typename T, typename Redact> QCoro::Task<T> out(T request, Redact redact)
    {
        // Takes the old value and sets the flag in one step. The first `out` hands `false` to its
        // `Texts`, so its first text opens the send; a second `out` on the same object would hand
        // over `true`. The flag is set here on the calling thread, before the work is handed over,
        // and `back` reads it later.
        const bool started = std::exchange(m_started, true);
        // The request is moved into the closure and moved out again as its result, so the calling
        // thread and the worker don't share it meanwhile. The closure can therefore run only once,
        // and the caller must go on with the returned request, not the one it passed in. Whatever
        // `redact` captures is used on the worker too, which is why the callers capture their
        // label by value.
        auto redacting = redactedOnWorkers(m_redaction,
            [started, request = std::move(request), redact = std::move(redact)](
                ConversationRedaction& working) mutable {
                Texts texts(working, started);
                redact(texts, request);
                return std::move(request);
            });
        co_return co_await std::move(redacting);
    }
    QString back(const QString& text, const QString& label) const
    {
        // Before `out` has run there are no placeholders of this request to replace, so the text
        // comes back unchanged.
        return m_started ? m_redaction->restore(text, label) : text;
    }
    /// The program's redactor went: nothing may be redacted or put back through it.
    bool gone() const { return m_redaction->redactorGone(); }

private:
    // Shared ownership lets the work handed to the workers hold on to the redaction by itself,
    // apart from this object.
    std::shared_ptr<ConversationRedaction> m_redaction;
    bool m_started = false;
};

// Turns a decoded reply into a plain `Result`: the value if there is one, otherwise an `AppError`.
// The two kinds of service error are converted by `replyError`; what remains after the three
// checks must be the `AppError` of a body that couldn't be decoded, which is why the last line can
// use `std::get` without testing. The log line comes before the conversion and gives the size of
// the error's text, not the text.
template<typename T> Result<T> delivered(completionApi::ReplyOutcome<T> outcome, const QString& operation)
{
    if (T* value = std::get_if<T>(&outcome)) {
        return std::move(*value);
    }
    if (const completionApi::ClientError* error = std::get_if<completionApi::ClientError>(&outcome)) {
        print("Service error", operation, error->type.size());
        return completionApi::replyError(*error);
    }
    if (const completionApi::EngineError* error = std::get_if<completionApi::EngineError>(&outcome)) {
        print("Engine error", operation, error->message.size());
        return completionApi::replyError(*error);
    }
    print("Undecodable reply", operation);
    return std::get<AppError>(outcome);
}

// Fits a single decoded record to the list the public methods promise. An error passes through
// unchanged, so a successful result holds exactly one element and is never empty.
template<typename T> Result<std::vector<T>> listOfOne(Result<T> one)
{
    if (!one) {
        return one.error();
    }
    return std::vector<T> { std::move(*one) };
}

// Gives a function that isn't a coroutine a finished task to return. The `uploadFile` overloads
// need it because they check and read their input directly and then return the task of `upload`,
// without a `co_return` of their own.
template<typename T> QCoro::Task<Result<T>> failed(AppError error)
{
    co_return Failure(std::move(error));
}

// Makes a new separator for each upload, so that it is very unlikely to occur inside the uploaded
// bytes; nothing here searches the data for it. It is 8 characters of prefix and 36 of UUID, 44 in
// all, below the 70 that multipart boundaries may have. The braces are left out because they
// aren't among the characters a boundary may contain.
QByteArray newBoundary()
{
    return "corvane-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

// Text files leave redacted like any other text of the user's; other bytes leave as they are.
void redactUpload(RequestRedaction::Texts& redact, QByteArray& data)
{
    // A zero byte is taken as the sign of binary data, and the check spares such data the decoding
    // below.
    if (data.contains('\0')) {
        return;
    }
    const QString text = QString::fromUtf8(data);
    // Decoding replaces malformed bytes, so only valid UTF-8 survives the round trip. A lone byte
    // FF, for example, decodes to the replacement character and encodes again as EF BF BD, which
    // differs from the input. Writing back such a decoded text would damage the file, so the data
    // is left untouched.
    if (text.toUtf8() != data) {
        return;
    }
    data = redact(text, QStringLiteral("upload")).toUtf8();
}

} // namespace completions_client_detail

// What one file upload needs, however the bytes were obtained. The `uploadFile` overloads fill it
// by position, so a change in the order of the members has to be made in their braces as well. The
// name and the content type are set only for a file on disk; data from memory or a stream leaves
// them empty.
struct CompletionsClient::Upload
{
    completionApi::FilePurpose purpose = completionApi::FilePurpose::search;
    QByteArray data;
    std::optional<QString> fileName;
    std::optional<QByteArray> contentType;
};

CompletionsClient::CompletionsClient(std::weak_ptr<HttpClient> http, std::weak_ptr<ProviderRedactor> redactor,
    SecretStore& secrets, CompletionsClientSetup setup)
    : m_http(std::move(http))
    , m_redactor(std::move(redactor))
    , m_secrets(&secrets)
    , m_setup(std::move(setup))
{
    print("OpenAI call");
    // Reads `m_setup` and not the parameter, which was moved from in the initializer list.
    m_session = completions_client_detail::sessionFor(m_setup);
}

HttpRequest CompletionsClient::request(QByteArray method, const QString& path, QByteArray body) const
{
    // The Tovalo session gets the OpenAI address here as well, but `exchange` refuses its requests
    // before sending.
    const QUrl& root = m_session == CompletionsSession::backend ? m_setup.endpoints.backend : m_setup.endpoints.openAI;
    HttpRequest http;
    http.method = std::move(method);
    http.url = cloudService::under(root, path);
    // A POST gets a body and a JSON content type even when the body is empty; a GET or DELETE
    // without a body gets neither. The test looks at `http.method` because `method` has been moved
    // from by now. `upload` replaces the content type afterwards.
    if (!body.isEmpty() || http.method == "POST") {
        http.body = std::move(body);
        http.setHeader("Content-Type", "application/json");
    }
    // The whole exchange is bounded by `withTimeout` in `exchange`, which also cancels it.
    http.timeout = std::chrono::milliseconds(0);
    // Limits silence only. With the default values, a service that sends nothing for 180 seconds
    // is given up, while one that keeps sending small pieces passes this limit and is stopped by
    // the 240 seconds of the whole exchange.
    http.inactivityTimeout = m_setup.transferTimeout;
    // Only the key session's credentials are at hand without waiting. The backend's key comes from
    // the secret store through an awaited read, so `exchange` adds it.
    if (m_session == CompletionsSession::key) {
        for (const auto& [name, value] : completionApi::keySessionHeaders(m_setup.apiKey, m_setup.organization)) {
            http.setHeader(name, value);
        }
    }
    return http;
}

// Does the sending for all operations and turns the ways it can fail into a `Result`. A returned
// response means only that a reply arrived: its status and body aren't examined here, and an error
// from the service is found later by `decodeReply`.
QCoro::Task<Result<HttpResponse>> CompletionsClient::exchange(HttpRequest request, CancelToken token) const
{
    if (m_session == CompletionsSession::tovalo) {
        co_return Failure(
            completionsErrorDomain, int(CompletionsError::unsupported), completions_client_detail::unsupportedMessage);
    }
    if (m_session == CompletionsSession::backend) {
        print("token");
        // `m_secrets` is a `QPointer` and becomes null once the store is destroyed, so it is
        // checked before being dereferenced.
        if (!m_secrets) {
            co_return Failure(programQuittingError());
        }
        auto reading = readAccessKeyCorvaneAI(*m_secrets);
        Result<SecretString> key = co_await std::move(reading);
        // A failed read ends the request unsent with the store's own error.
        if (!key) {
            co_return Failure(key.error());
        }
        request.setHeader("User-Agent", "Corvane");
        request.setHeader("x-api-key", completionApi::headerValue(key->reveal()));
    }
    // Running out of time cancels the token, which aborts the reply. The key was read after a wait,
    // so the client is looked for only now.
    auto sending = sendThrough(m_http, std::move(request), token);
    // The clock starts here, after the key has been read, so time spent waiting for the secret
    // store doesn't count towards `resourceTimeout`. Both calls get the same token, which is how a
    // time-out reaches the request in flight.
    auto bounded = withTimeout(std::move(sending), m_setup.resourceTimeout, token);
    try {
        Result<HttpResponse> response = co_await std::move(bounded);
        co_return response;
    } catch (const AppException& failure) {
        co_return Failure(failure.error());
    }
}

// Carries none of the user's text, so it needs no redaction and goes straight from `exchange` to
// the decoder.
QCoro::Task<Result<std::vector<completionApi::Engine>>> CompletionsClient::engines(CancelToken token) const
{
    auto sending = exchange(request("GET", QStringLiteral("/v1/engines")), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    co_return completions_client_detail::delivered(
        completionApi::decodeReply<std::vector<completionApi::Engine>>(
            response->body, completionApi::listOf(&completionApi::Engine::fromJson)),
        QStringLiteral("engines"));
}

QCoro::Task<Result<completionApi::Engine>> CompletionsClient::engine(
    completionApi::EngineId id, CancelToken token) const
{
    auto sending = exchange(request("GET", QStringLiteral("/v1/engines/") + id.description()), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    co_return completions_client_detail::delivered(
        completionApi::decodeReply<completionApi::Engine>(response->body, &completionApi::Engine::fromJson),
        QStringLiteral("engine"));
}

QCoro::Task<Result<std::vector<LegacyCompletion>>> CompletionsClient::completions(
    LegacyCompletionRequest request, CancelToken token) const
{
    const QString label = QStringLiteral("completions");
    // Lives in the coroutine's frame until the end of the operation. The same object has to redact
    // the request and restore the reply, because it holds the redaction whose placeholders the
    // reply may contain.
    completions_client_detail::RequestRedaction redaction(m_redactor, m_setup.redactionBrain, m_setup.conversation);
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    print("Engine", request.engine.description().size());
    // Logged before the request is moved into the redaction below. A size of -1 means that no
    // prompt was given, as distinct from 0 for an empty one.
    print("Completions request", request.prompt ? request.prompt->size() : -1, request.suffix.has_value());
    auto redacting = redaction.out(std::move(request), [label](auto& redact, LegacyCompletionRequest& request) {
        // An absent prompt or suffix stays absent and doesn't turn into an empty string. The
        // prompt opens the send when there is one, otherwise the suffix does.
        if (request.prompt) {
            request.prompt = redact(*request.prompt, label);
        }
        if (request.suffix) {
            request.suffix = redact(*request.suffix, label);
        }
    });
    request = co_await std::move(redacting);
    print(m_session == CompletionsSession::backend ? "isCorvaneBackend" : "NORMAL CALL");
    // `this->` is needed because the parameter `request` hides the member function of that name.
    auto sending = exchange(
        this->request("POST", QStringLiteral("/v1/completions"), writeJson(completionApi::completionsBody(request))),
        token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    // The reply may have come after the program went: its answer is not put back through a
    // redactor that went with it.
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    if (m_session == CompletionsSession::backend) {
        print("RESPONSE BACKEND CORVANE", response->status, response->body.size());
    }
    Result<std::vector<LegacyCompletion>> completions
        = completions_client_detail::listOfOne(completions_client_detail::delivered(
            completionApi::decodeReply<LegacyCompletion>(response->body, &LegacyCompletion::fromJson), label));
    // Only a successful reply has texts to restore; an error is returned as it is. Each choice's
    // text is restored on its own, so a placeholder has to lie wholly within one choice.
    if (completions) {
        for (LegacyCompletion& completion : *completions) {
            for (LegacyCompletionChoice& choice : completion.choices) {
                choice.text = redaction.back(choice.text, label);
            }
        }
    }
    co_return completions;
}

QCoro::Task<Result<std::vector<completionApi::Edit>>> CompletionsClient::edit(
    completionApi::EditRequest request, CancelToken token) const
{
    const QString label = QStringLiteral("edit");
    completions_client_detail::RequestRedaction redaction(m_redactor, m_setup.redactionBrain, m_setup.conversation);
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    print("Edit request", request.input.size(), request.instruction.size());
    // The input and the instruction are redacted in one call, hence in one scope, with the input
    // opening the send.
    auto redacting = redaction.out(std::move(request), [label](auto& redact, completionApi::EditRequest& request) {
        request.input = redact(request.input, label);
        request.instruction = redact(request.instruction, label);
    });
    request = co_await std::move(redacting);
    auto sending = exchange(
        this->request("POST", QStringLiteral("/v1/edits"), writeJson(completionApi::editBody(request))), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    // The reply may have come after the program went: its answer is not put back through a
    // redactor that went with it.
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    Result<std::vector<completionApi::Edit>> edits
        = completions_client_detail::listOfOne(completions_client_detail::delivered(
            completionApi::decodeReply<completionApi::Edit>(response->body, &completionApi::Edit::fromJson), label));
    if (edits) {
        for (completionApi::Edit& edit : *edits) {
            for (completionApi::Edit::Choice& choice : edit.choices) {
                choice.text = redaction.back(choice.text, label);
            }
        }
    }
    co_return edits;
}

// The decoded results are returned as they came. No text is restored, so the redactor isn't needed
// after the reply and isn't checked a second time, unlike in the operations that call `back`.
QCoro::Task<Result<std::vector<completionApi::SearchResult>>> CompletionsClient::search(
    completionApi::SearchRequest request, CancelToken token) const
{
    const QString label = QStringLiteral("search");
    completions_client_detail::RequestRedaction redaction(m_redactor, m_setup.redactionBrain, m_setup.conversation);
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    auto redacting = redaction.out(std::move(request), [label](auto& redact, completionApi::SearchRequest& request) {
        request.query = redact(request.query, label);
        // `over` holds one of several alternatives, and only a list of documents given in the
        // request itself is text to redact. Any other alternative is sent unchanged.
        if (QStringList* documents = std::get_if<QStringList>(&request.over)) {
            *documents = redact(*documents, label);
        }
    });
    request = co_await std::move(redacting);
    // Built only after the redaction has returned the request. Between the move into `out` and the
    // assignment above, `request` is moved from and its engine can't be relied on.
    const QString path = QStringLiteral("/v1/engines/") + request.engine.description() + QStringLiteral("/search");
    auto sending = exchange(this->request("POST", path, writeJson(completionApi::searchBody(request))), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    co_return completions_client_detail::delivered(
        completionApi::decodeReply<std::vector<completionApi::SearchResult>>(
            response->body, completionApi::listOf(&completionApi::SearchResult::fromJson)),
        label);
}

QCoro::Task<Result<completionApi::Classification>> CompletionsClient::classify(
    completionApi::ClassifyRequest request, CancelToken token) const
{
    const QString label = QStringLiteral("classify");
    completions_client_detail::RequestRedaction redaction(m_redactor, m_setup.redactionBrain, m_setup.conversation);
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    auto redacting = redaction.out(std::move(request), [label](auto& redact, completionApi::ClassifyRequest& request) {
        request.query = redact(request.query, label);
        // Examples given as pairs in the request have both halves redacted. Any other alternative
        // of `examples` is left as it is.
        if (auto* pairs = std::get_if<std::vector<std::pair<QString, QString>>>(&request.examples)) {
            *pairs = redact(*pairs, label);
        }
    });
    request = co_await std::move(redacting);
    auto sending = exchange(
        this->request("POST", QStringLiteral("/v1/classifications"), writeJson(completionApi::classifyBody(request))),
        token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    // The reply may have come after the program went: its answer is not put back through a
    // redactor that went with it.
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    Result<completionApi::Classification> classification
        = completions_client_detail::delivered(completionApi::decodeReply<completionApi::Classification>(
                                                   response->body, &completionApi::Classification::fromJson),
            label);
    if (classification) {
        // The text of the selected examples is put back, and the other fields of the
        // classification stay as decoded.
        for (completionApi::Classification::Example& example : classification->selectedExamples) {
            example.text = redaction.back(example.text, label);
        }
    }
    co_return classification;
}

QCoro::Task<Result<completionApi::Answers>> CompletionsClient::answer(
    completionApi::AnswerRequest request, CancelToken token) const
{
    const QString label = QStringLiteral("answer");
    completions_client_detail::RequestRedaction redaction(m_redactor, m_setup.redactionBrain, m_setup.conversation);
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    // The question comes first and opens the send; the context, the example pairs and the
    // documents follow in the same scope.
    auto redacting = redaction.out(std::move(request), [label](auto& redact, completionApi::AnswerRequest& request) {
        request.question = redact(request.question, label);
        request.examplesContext = redact(request.examplesContext, label);
        request.examples = redact(request.examples, label);
        if (QStringList* documents = std::get_if<QStringList>(&request.over)) {
            *documents = redact(*documents, label);
        }
    });
    request = co_await std::move(redacting);
    auto sending = exchange(
        this->request("POST", QStringLiteral("/v1/answers"), writeJson(completionApi::answerBody(request))), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    // The reply may have come after the program went: its answer is not put back through a
    // redactor that went with it.
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    Result<completionApi::Answers> answers = completions_client_detail::delivered(
        completionApi::decodeReply<completionApi::Answers>(response->body, &completionApi::Answers::fromJson), label);
    if (answers) {
        for (QString& text : answers->answers) {
            text = redaction.back(text, label);
        }
        // The selected documents repeat text that may have left redacted, so they are restored
        // just like the answers.
        for (QString& text : answers->selectedDocuments) {
            text = redaction.back(text, label);
        }
    }
    co_return answers;
}

QCoro::Task<Result<std::vector<completionApi::File>>> CompletionsClient::files(CancelToken token) const
{
    auto sending = exchange(request("GET", QStringLiteral("/v1/files")), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    co_return completions_client_detail::delivered(
        completionApi::decodeReply<std::vector<completionApi::File>>(
            response->body, completionApi::listOf(&completionApi::File::fromJson)),
        QStringLiteral("files"));
}

QCoro::Task<Result<completionApi::File>> CompletionsClient::file(QString id, CancelToken token) const
{
    auto sending = exchange(request("GET", QStringLiteral("/v1/files/") + id), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    co_return completions_client_detail::delivered(
        completionApi::decodeReply<completionApi::File>(response->body, &completionApi::File::fromJson),
        QStringLiteral("file"));
}

QCoro::Task<Result<void>> CompletionsClient::deleteFile(QString id, CancelToken token) const
{
    auto sending = exchange(request("DELETE", QStringLiteral("/v1/files/") + id), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    co_return Result<void>();
}

// Redacts, wraps and sends the bytes prepared by an `uploadFile` overload. The reply is decoded
// into a file record, and nothing in it is restored.
QCoro::Task<Result<completionApi::File>> CompletionsClient::upload(Upload part, CancelToken token) const
{
    completions_client_detail::RequestRedaction redaction(m_redactor, m_setup.redactionBrain, m_setup.conversation);
    if (redaction.gone()) {
        co_return Failure(programQuittingError());
    }
    print("Upload", part.data.size());
    // Only the bytes are moved out of `part`; its purpose, name and content type stay valid for
    // the multipart body. From here on the content is in `data`, since `part.data` has been moved
    // from.
    auto redacting = redaction.out(std::move(part.data), completions_client_detail::redactUpload);
    const QByteArray data = co_await std::move(redacting);
    const completionApi::MultipartBody body = completionApi::multipartUpload(
        part.purpose, data, part.fileName, part.contentType, completions_client_detail::newBoundary());
    HttpRequest http = request("POST", QStringLiteral("/v1/files"), body.bytes);
    // Has to follow `request`, which gives a POST the JSON type. The multipart type names the
    // boundary used in the body, and without it the service couldn't separate the parts.
    http.setHeader("Content-Type", body.contentType);
    auto sending = exchange(std::move(http), token);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    co_return completions_client_detail::delivered(
        completionApi::decodeReply<completionApi::File>(response->body, &completionApi::File::fromJson),
        QStringLiteral("upload"));
}

QCoro::Task<Result<completionApi::File>> CompletionsClient::uploadFile(
    QByteArray data, completionApi::FilePurpose purpose, CancelToken token) const
{
    return upload(Upload { purpose, std::move(data), std::nullopt, std::nullopt }, std::move(token));
}

QCoro::Task<Result<completionApi::File>> CompletionsClient::uploadFile(
    std::vector<Json> values, completionApi::FilePurpose purpose, CancelToken token) const
{
    // Encoding happens in the call itself, so values that can't be encoded give a task that has
    // already failed, and `upload` isn't reached.
    Result<QByteArray> encoded = completionApi::encodeJsonValues(values);
    if (!encoded) {
        return completions_client_detail::failed<completionApi::File>(encoded.error());
    }
    return upload(Upload { purpose, std::move(*encoded), std::nullopt, std::nullopt }, std::move(token));
}

QCoro::Task<Result<completionApi::File>> CompletionsClient::uploadFile(
    QString filePath, completionApi::FilePurpose purpose, CancelToken token) const
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return completions_client_detail::failed<completionApi::File>(AppError(completionsErrorDomain,
            int(CompletionsError::encoding), QStringLiteral("The file to upload could not be opened.")));
    }
    // Checked before reading, so that a file that is too large isn't loaded into memory. A size of
    // exactly `maxUploadBytes` is accepted.
    if (file.size() > completionApi::maxUploadBytes) {
        return completions_client_detail::failed<completionApi::File>(
            AppError(completionsErrorDomain, int(CompletionsError::encoding),
                QStringLiteral("The file to upload is larger than the interface accepts.")));
    }
    // The whole file is read here, before the task is returned, so a later change on disk doesn't
    // affect the upload. `fileName()` drops the folders: "/data/set/train.txt" is sent as
    // "train.txt". `MatchExtension` judges by the name alone without looking at the content, and
    // an unknown extension gives "application/octet-stream".
    Upload part { purpose, file.readAll(), QFileInfo(filePath).fileName(),
        QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchExtension).name().toUtf8() };
    return upload(std::move(part), std::move(token));
}

QCoro::Task<Result<completionApi::File>> CompletionsClient::uploadFile(
    QIODevice& stream, quint64 length, completionApi::FilePurpose purpose, CancelToken token) const
{
    // Compared as unsigned numbers and before the cast to `qint64` below. A length of 2^63 or more
    // would turn negative in that cast, but it is refused here first.
    if (length > quint64(completionApi::maxUploadBytes)) {
        return completions_client_detail::failed<completionApi::File>(
            AppError(completionsErrorDomain, int(CompletionsError::encoding),
                QStringLiteral("The data to upload is larger than the interface accepts.")));
    }
    // `upload` gets the bytes and not the stream, so the caller may close or destroy the stream
    // once this returns, even while the task is still running.
    return upload(Upload { purpose, stream.read(qint64(length)), std::nullopt, std::nullopt }, std::move(token));
}

} // namespace corvane
