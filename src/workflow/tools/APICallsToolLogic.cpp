#include "workflow/tools/APICallsToolLogic.h"

#include "foundation/HttpClient.h"
#include "foundation/NetworkAddress.h"
#include "platform/SecretStore.h"
#include "text/FileUtilities.h"

#include <QUrlQuery>

namespace corvane {

namespace api_tool_detail {

const QString placeholder = QStringLiteral("{{input}}");

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

bool hasLineBreakOrNul(const QString& value)
{
    return value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0));
}

} // namespace api_tool_detail

using namespace api_tool_detail;

Json APICallsToolLogic::replaceInputInAny(const Json& value, const QString& input)
{
    if (value.is_string()) {
        QString text = fromStd(value.get<std::string>());
        text.replace(placeholder, input);
        return Json(toStd(text));
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            out[it.key()] = replaceInputInAny(it.value(), input);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) {
            out.push_back(replaceInputInAny(item, input));
        }
        return out;
    }
    return value;
}

std::optional<QString> APICallsToolLogic::secretAccount(const QString& value)
{
    if (!value.startsWith(QStringLiteral("{{secret:")) || !value.endsWith(QStringLiteral("}}")) || value.size() < 11) {
        return std::nullopt;
    }
    return value.mid(9, value.size() - 11);
}

QStringList APICallsToolLogic::secretAccounts(const Agent& agent)
{
    QStringList accounts;
    for (const AgentAction& action : agent.actions) {
        for (const QString& part : { QStringLiteral("headers"), QStringLiteral("params") }) {
            const auto found = action.configuration.find(part);
            if (found == action.configuration.end() || !found->second.dictionaryValue()) {
                continue;
            }
            const JSONDictionary members = *found->second.dictionaryValue();
            for (const auto& [name, value] : members) {
                if (const auto text = value.stringValue()) {
                    if (const std::optional<QString> account = secretAccount(*text);
                        account && !accounts.contains(*account)) {
                        accounts.append(*account);
                    }
                }
            }
        }
    }
    return accounts;
}

QString APICallsToolLogic::formatResponse(const HttpResponse& response)
{
    QString text = QStringLiteral("Status Code: ") + QString::number(response.status) + u'\n';
    const QString body = QString::fromUtf8(response.body);
    if (!response.isSuccess()) {
        text += QStringLiteral("Error: Request failed with status code ") + QString::number(response.status);
        if (!response.body.isEmpty()) {
            text += QStringLiteral("\nError Details: ") + body;
        }
        return text;
    }
    auto parsed = parseJson(response.body);
    if (parsed && (parsed->is_object() || parsed->is_array())) {
        JsonWriteOptions pretty;
        pretty.indent = 2;
        return text + QStringLiteral("Response:\n") + writeJsonString(*parsed, pretty);
    }
    if (!response.body.isEmpty()) {
        text += QStringLiteral("Response:\n") + body;
    }
    return text;
}

namespace api_calls_detail {

QCoro::Task<Result<std::optional<SecretString>>> missingSecret()
{
    co_return std::optional<SecretString>();
}

} // namespace api_calls_detail

QCoro::Task<Result<ToolResult>> APICallsToolLogic::execute(ToolCall call)
{
    using api_calls_detail::missingSecret;
    if (!m_services.http) {
        co_return agentToolError(AgentToolErrorKind::toolUnavailable, QStringLiteral("The API tool is not available"));
    }
    // The service is the workflow's choice, not a place for where the user keeps their files.
    const QString input = withoutLocalPaths(call.input);
    QStringList blocks;
    for (const AgentAction& action : call.agent.actions) {
        const JSONDictionary& c = action.configuration;
        HttpRequest request;
        request.urlFromOutside = true;
        request.timeout = std::chrono::seconds(60);
        request.maxResponseBytes = maxResponseBytes;
        if (action.type == ActionType::get) {
            const auto address = configString(c, QStringLiteral("url"));
            if (!address) {
                co_return agentError(
                    AgentErrorKind::invalidConfiguration, QStringLiteral("URL not specified for GET action"));
            }
            QUrl url(*address, QUrl::StrictMode);
            if (!isWebAddress(url)) {
                co_return agentError(AgentErrorKind::invalidConfiguration, QStringLiteral("Invalid URL format"));
            }
            if (auto params = c.find(QStringLiteral("params")); params != c.end() && params->second.dictionaryValue()) {
                QUrlQuery query;
                const JSONDictionary members = *params->second.dictionaryValue();
                for (const auto& [name, value] : members) {
                    if (auto text = value.stringValue()) {
                        QString replaced = *text;
                        if (const std::optional<QString> named = secretAccount(replaced)) {
                            const QString& account = *named;
                            auto reading = m_services.secrets ? m_services.secrets->get(secretService, account)
                                                              : missingSecret();
                            Result<std::optional<SecretString>> secret = co_await std::move(reading);
                            if (!secret || !secret->has_value()) {
                                co_return agentError(AgentErrorKind::invalidConfiguration,
                                    QStringLiteral("The secret of parameter ") + name
                                        + QStringLiteral(" is not available"));
                            }
                            replaced = (*secret)->reveal();
                            request.carriesSecret = true;
                        }
                        replaced.replace(placeholder, input);
                        query.addQueryItem(name, replaced);
                    }
                }
                url.setQuery(query);
            }
            request.method = "GET";
            request.url = url;
        } else if (action.type == ActionType::post) {
            const QUrl url(configString(c, QStringLiteral("url")).value_or(QString()), QUrl::StrictMode);
            if (!isWebAddress(url)) {
                co_return agentError(
                    AgentErrorKind::invalidConfiguration, QStringLiteral("Invalid URL for POST action"));
            }
            request.method = "POST";
            request.url = url;
            if (auto headers = c.find(QStringLiteral("headers"));
                headers != c.end() && headers->second.dictionaryValue()) {
                const JSONDictionary members = *headers->second.dictionaryValue();
                for (const auto& [name, value] : members) {
                    auto text = value.stringValue();
                    if (!text) {
                        continue;
                    }
                    QString replaced = *text;
                    if (const std::optional<QString> named = secretAccount(replaced)) {
                        const QString& account = *named;
                        if (!m_services.secrets) {
                            co_return agentError(AgentErrorKind::invalidConfiguration,
                                QStringLiteral("The secret of header ") + name + QStringLiteral(" is not available"));
                        }
                        auto reading = m_services.secrets->get(secretService, account);
                        Result<std::optional<SecretString>> secret = co_await std::move(reading);
                        if (!secret || !secret->has_value()) {
                            co_return agentError(AgentErrorKind::invalidConfiguration,
                                QStringLiteral("The secret of header ") + name + QStringLiteral(" is not available"));
                        }
                        replaced = (*secret)->reveal();
                        request.carriesSecret = true;
                    }
                    replaced.replace(placeholder, input);
                    // A line break in a value would start a header of its own.
                    if (hasLineBreakOrNul(replaced) || hasLineBreakOrNul(name)) {
                        co_return agentError(AgentErrorKind::invalidInput,
                            QStringLiteral("Header ") + name
                                + QStringLiteral(" would carry a line break; the request was not sent"));
                    }
                    request.setHeader(name.toUtf8(), replaced.toUtf8());
                }
            }
            if (auto body = c.find(QStringLiteral("body")); body != c.end()) {
                if (auto text = body->second.stringValue()) {
                    QString replaced = *text;
                    replaced.replace(placeholder, input);
                    request.body = replaced.toUtf8();
                } else if (body->second.arrayValue() || body->second.dictionaryValue()) {
                    if (auto json = body->second.toJson()) {
                        request.body = writeJson(replaceInputInAny(*json, input));
                    }
                }
            }
        } else {
            co_return agentError(AgentErrorKind::unsupportedAction,
                QStringLiteral("Action type ") + actionCaseName(action.type)
                    + QStringLiteral(" not supported by APITool"));
        }
        // The configured host is the workflow's own (made here, or confirmed on import); where
        // it redirects is not.
        OutsideAddressGuard guard({ request.url.host() });
        auto sending = fetchFromOutside(m_services.http, std::move(request), std::move(guard), call.token);
        Result<HttpResponse> response = co_await std::move(sending);
        if (!response) {
            co_return response.error();
        }
        if (!response->isSuccess()) {
            // A refused request is the step's failure, never text the next step or the run's answer
            // could pass off as a result.
            co_return agentError(AgentErrorKind::processingError, formatResponse(*response).left(maxErrorCharacters));
        }
        blocks.append(formatResponse(*response));
    }
    co_return ToolResult { blocks.join(u'\n'), {}, {} };
}

} // namespace corvane
