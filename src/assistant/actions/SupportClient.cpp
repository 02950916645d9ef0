#include "assistant/actions/SupportClient.h"

#include "foundation/HttpClient.h"
#include "foundation/NetworkAddress.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace corvane {

namespace supportclient_detail {

AppError supportError(int code, const QString& message)
{
    return AppError(QStringLiteral("Support"), code, message);
}

bool isAllowedUrl(const QUrl& url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    return allowLoopbackHttp && url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

} // namespace supportclient_detail

SupportClient::SupportClient(std::shared_ptr<HttpClient> http, SupportClientSettings settings)
    : m_http(std::move(http))
    , m_settings(std::move(settings))
{ }

SupportClient::~SupportClient() = default;

QCoro::Task<Result<void>> SupportClient::createTicket(SupportTicket ticket)
{
    using namespace supportclient_detail;
    if (!isAllowedUrl(m_settings.ticketUrl, m_settings.allowLoopbackHttp)) {
        co_return supportError(1, QStringLiteral("Invalid API URL"));
    }
    std::shared_ptr<HttpClient> http = m_http;
    if (!http) {
        co_return supportError(2, QStringLiteral("Network error: no connection"));
    }
    const QJsonObject context { { QStringLiteral("currentPane"), ticket.currentPane },
        { QStringLiteral("appVersion"), ticket.appVersion }, { QStringLiteral("osVersion"), ticket.osVersion } };
    const QJsonObject body { { QStringLiteral("email"), ticket.email }, { QStringLiteral("subject"), ticket.subject },
        { QStringLiteral("body"), ticket.body }, { QStringLiteral("sessionId"), ticket.sessionId },
        { QStringLiteral("userId"), ticket.userId }, { QStringLiteral("context"), context } };
    HttpRequest request = HttpRequest::post(m_settings.ticketUrl, QJsonDocument(body).toJson(QJsonDocument::Compact));
    request.timeout = m_settings.timeout;
    request.maxResponseBytes = maxReplyBytes;
    request.followRedirects = false;
    if (!m_settings.accessToken.isEmpty()) {
        request.setHeader("Authorization", "Bearer " + m_settings.accessToken.toUtf8());
    }
    Result<HttpResponse> response = co_await http->send(request);
    if (!response) {
        co_return supportError(3, QStringLiteral("Network error: ") + response.error().message());
    }
    if (response->status != 200) {
        co_return supportError(4, QStringLiteral("Bad response: ") + QString::number(response->status));
    }
    co_return Result<void>();
}

} // namespace corvane
