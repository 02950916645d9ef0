#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace corvane {

class HttpClient;

/// The ticket request, as the support service takes it.
struct SupportTicket
{
    QString email;
    QString subject;
    QString body;
    QString sessionId;
    QString userId;
    QString currentPane;
    QString appVersion;
    QString osVersion;
};

struct SupportClientSettings
{
    /// The ticket endpoint. Only https is used: a ticket carries the user's address and text.
    QUrl ticketUrl;
    /// The service's access header value, from the program's settings (never built in).
    QString accessToken;
    std::chrono::milliseconds timeout { std::chrono::seconds(60) };
    /// Plain http to this machine's loopback address, for a local test server only.
    bool allowLoopbackHttp = false;
};

/// Sends support tickets. A reply other than 200 is an error carrying its status.
class SupportClient
{
public:
    SupportClient(std::shared_ptr<HttpClient> http, SupportClientSettings settings);
    virtual ~SupportClient();

    virtual QCoro::Task<Result<void>> createTicket(SupportTicket ticket);

    static constexpr qint64 maxReplyBytes = 1024 * 1024;

private:
    std::shared_ptr<HttpClient> m_http;
    SupportClientSettings m_settings;
};

} // namespace corvane
