/*
 * Sends one support message as a JSON POST and returns the text of the reply. The address is
 * checked first, then the access key is fetched and awaited, and only then is the request sent, so
 * a bad address costs neither a key read nor any traffic. Each step that fails ends the call with
 * its own error.
 */
#include "agent/tools/HttpSupportChatClient.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/StrictJson.h"

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace support_client_detail {

// The code tells the failures apart: 1 for the address, 2 for transport, 3 for the status and 4
// for a reply that cannot be read.
AppError supportChatError(int code, const QString& message)
{
    return AppError(u"SupportChatError"_s, code, message);
}

QString isoTime(const QDateTime& time)
{
    // An unset time becomes the present moment. The conversion to UTC makes the text end in "Z"
    // whatever zone the time came in.
    return (time.isValid() ? time : QDateTime::currentDateTimeUtc()).toUTC().toString(Qt::ISODateWithMs);
}

} // namespace support_client_detail

using namespace support_client_detail;

HttpSupportChatClient::HttpSupportChatClient(std::shared_ptr<HttpClient> http, SupportServiceSettings settings)
    : m_http(std::move(http))
    , m_settings(std::move(settings))
{ }

QByteArray HttpSupportChatClient::requestBody(const SupportChatRequest& request) const
{
    Json context = Json::object();
    context["currentPane"] = toStd(request.currentPane);
    context["timestamp"] = toStd(isoTime(request.timestamp));
    context["appVersion"] = toStd(m_settings.appVersion);
    context["osVersion"] = toStd(m_settings.osVersion);
    Json body = Json::object();
    body["sessionId"] = toStd(request.sessionId);
    body["userId"] = toStd(request.userId);
    body["message"] = toStd(request.message);
    body["context"] = std::move(context);
    body["timestamp"] = toStd(isoTime(request.timestamp));
    // No thread is kept between the agent's questions, so a message never continues one.
    return writeJson(body);
}

QCoro::Task<Result<QString>> HttpSupportChatClient::sendMessage(SupportChatRequest request)
{
    // QUrl counts a relative address such as "chat/send" as valid, though it names no host, so it
    // is tested for separately.
    if (!m_http || !m_settings.endpoint.isValid() || m_settings.endpoint.isRelative()) {
        co_return supportChatError(1, u"The support service address is not set."_s);
    }
    HttpRequest post = HttpRequest::post(m_settings.endpoint, requestBody(request));
    post.timeout = std::chrono::seconds(60);
    if (m_settings.accessKey) {
        auto reading = m_settings.accessKey();
        const SecretString key = co_await std::move(reading);
        if (!key.reveal().isEmpty()) {
            post.setHeader("Authorization", "Bearer " + key.reveal().toUtf8());
        }
    }
    auto sending = m_http->send(std::move(post));
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response.ok()) {
        co_return supportChatError(2, u"The support service could not be reached: "_s + response.error().message());
    }
    // Other success codes are refused too: a 204 ends here with code 3.
    if (response->status != 200) {
        print(u"Support chat: service answered with status "_s + QString::number(response->status));
        co_return supportChatError(
            3, u"The support service answered with status "_s + QString::number(response->status) + u"."_s);
    }
    Result<Json> reply = parseJson(response->body);
    if (!reply.ok()) {
        co_return supportChatError(4, u"The support service's reply could not be read."_s);
    }
    // The thread id must be present as text although its value goes no further; a reply holding
    // "output" alone is refused with code 4.
    Result<QString> threadId = requiredString(*reply, u"threadId"_s);
    Result<QString> output = requiredString(*reply, u"output"_s);
    if (!threadId.ok() || !output.ok()) {
        co_return supportChatError(4, u"The support service's reply could not be read."_s);
    }
    co_return *output;
}

} // namespace corvane::agent
