#pragma once

#include "agent/tools/ReActServiceTools.h"
#include "foundation/Secret.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace corvane {
class HttpClient;
}

namespace corvane::agent {

/// Where the support service is and how the program identifies itself to it.
struct SupportServiceSettings
{
    /// The service's chat address.
    QUrl endpoint;
    /// The user's access key of the maker's service, read from the secrets per request; an empty
    /// key sends no authorisation.
    std::function<QCoro::Task<SecretString>()> accessKey;
    QString appVersion;
    QString osVersion;
};

/// The maker's support chat over HTTP: one JSON request per message, a new conversation thread
/// each time, the reply's "output" as the answer. Every failure (address, transport, a status
/// other than 200, an undecodable reply) is an error of domain "SupportChatError".
class HttpSupportChatClient : public SupportChatClient
{
public:
    HttpSupportChatClient(std::shared_ptr<HttpClient> http, SupportServiceSettings settings);

    QCoro::Task<Result<QString>> sendMessage(SupportChatRequest request) override;

    /// The request body for a message, keys in the service's order.
    QByteArray requestBody(const SupportChatRequest& request) const;

private:
    std::shared_ptr<HttpClient> m_http;
    SupportServiceSettings m_settings;
};

} // namespace corvane::agent
