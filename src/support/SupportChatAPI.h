#pragma once

#include "foundation/Result.h"
#include "support/SupportChatContext.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {
class HttpClient;
class KeyValueStore;
class ProviderRedactor;
} // namespace corvane

namespace corvane::support {

/// The settings that name the support service and what it agreed with the program. None has a
/// built-in value: without an address, an access value, a prefix and a salt nothing is sent.
/// They are never written to a log.
namespace supportSettings {
inline const QString baseUrl = QStringLiteral("supportChatBaseURL");
inline const QString accessValue = QStringLiteral("supportChatAccessValue");
inline const QString tokenPrefix = QStringLiteral("supportChatTokenPrefix");
inline const QString tokenSalt = QStringLiteral("supportChatTokenSalt");
inline const QString anonymousId = QStringLiteral("anonymousId");
} // namespace supportSettings

/// What the user reads where no support service is set up (every fresh install).
inline const QString noSupportServiceText = QStringLiteral("No support service is set up in this copy of Corvane.");

/// The error domain of the support client, with its codes.
inline const QString supportChatErrorDomain = QStringLiteral("SupportChatError");
enum class SupportChatErrorCode
{
    network = 1,
    invalidURL = 2,
    invalidResponse = 3,
    /// The reply was 200 but not the expected record.
    undecodable = 4,
};

/// One question for the support assistant. `threadId` continues the service's thread when set.
struct SupportQuestion
{
    QString message;
    SupportChatContext context;
    QString sessionId;
    QString userId;
    std::optional<QString> threadId;
    QDateTime timestamp;
};

struct SupportAnswer
{
    /// The thread the service filed the exchange under.
    QString threadId;
    /// The answer, Markdown, with the user's own values put back where redaction replaced them.
    QString output;
};

struct SupportTicketRequest
{
    QString email;
    QString subject;
    QString body;
    QString sessionId;
    QString userId;
    std::optional<QString> threadId;
    std::optional<SupportChatContext> context;
};

/// The service's delivery report of a ticket: only what the program reads is kept.
struct SupportTicketReceipt
{
    QStringList accepted;
    QStringList rejected;
    QString messageId;
    /// Delivered: nobody refused it and somebody took it.
    bool delivered() const { return rejected.isEmpty() && !accepted.isEmpty(); }
};

/// The one client of the maker's support service: POST `<base>chat` and `<base>ticket` with the
/// headers "Content-Type", "x-support" (the access value) and "x-id" (the client token), 60 s, once.
/// Only status 200 with a whole record succeeds. What the user wrote (the question, the ticket's
/// subject and text) passes the program's redaction first, in the session's scope; the parts the
/// program marked as its own (`programText::ours`) and the e-mail address the user typed for the
/// answer go as they are. Events and the debug log carry lengths and statuses only.
///
/// Stateless: the caller holds the conversation's ids and decides whether the answer's thread id
/// is kept. Any thread may await it; it touches no model.
class SupportChatAPI
{
public:
    SupportChatAPI(std::shared_ptr<HttpClient> http, std::shared_ptr<KeyValueStore> settings,
        std::shared_ptr<ProviderRedactor> redactor);
    virtual ~SupportChatAPI();

    /// A support service is set up here: its address (https, or http to this computer) and the
    /// agreed values are all in the settings. Without one nothing is ever sent, so the views say so
    /// before the user types.
    bool isServiceSetUp() const;

    virtual QCoro::Task<Result<SupportAnswer>> sendMessage(SupportQuestion question);
    virtual QCoro::Task<Result<SupportTicketReceipt>> createTicket(SupportTicketRequest ticket);

    /// The "x-id" value: Base64 of (prefix + anonymous id) XOR-ed with the salt. Obfuscation, not
    /// authentication: anyone holding the salt can make one.
    static QString clientToken(const QString& anonymousId, const QString& prefix, const QString& salt);

    /// The request bodies, keys in the service's order; the texts as given (already redacted).
    static QByteArray questionBody(const SupportQuestion& question);
    static QByteArray ticketBody(const SupportTicketRequest& ticket);

    /// Decodes the replies strictly; a missing required key fails.
    static Result<SupportAnswer> decodeAnswer(const QByteArray& body);
    static Result<SupportTicketReceipt> decodeReceipt(const QByteArray& body);

private:
    /// Why no request can go to the service's `endpoint` (its words are the user's to read), or
    /// none with the address it goes to.
    Result<QUrl> serviceAddress(const QString& endpoint) const;
    QCoro::Task<Result<QByteArray>> post(QString endpoint, QByteArray body);

    std::shared_ptr<HttpClient> m_http;
    std::shared_ptr<KeyValueStore> m_settings;
    std::shared_ptr<ProviderRedactor> m_redactor;
};

AppError supportChatError(SupportChatErrorCode code, const QString& message);

} // namespace corvane::support
