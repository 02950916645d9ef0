#include "workflow/tools/WebToolLogic.h"

#include "foundation/HttpClient.h"
#include "foundation/NetworkAddress.h"

#include <QRegularExpression>

namespace corvane {

QStringList WebToolLogic::getURLSAsArray(const QString& input, qint64 maxRows)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    const QStringList lines = input.split(lineBreak, Qt::SkipEmptyParts);
    const qint64 limit = std::clamp<qint64>(maxRows, 0, hardRowCap);
    return lines.mid(0, qsizetype(std::min<qint64>(limit, lines.size())));
}

std::optional<QUrl> WebToolLogic::webAddress(const QString& line)
{
    const QUrl url(line, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        return std::nullopt;
    }
    return url;
}

QCoro::Task<QString> WebToolLogic::readPageText(ToolServices services, QUrl url, CancelToken token)
{
    if (services.readPage) {
        auto reading = services.readPage(url, token);
        Result<QString> page = co_await std::move(reading);
        co_return page ? *page : fetchError;
    }
    if (services.http) {
        HttpRequest request = HttpRequest::get(url);
        request.timeout = std::chrono::seconds(60);
        request.maxResponseBytes = 8 * 1024 * 1024;
        // The lines come from the workflow or another agent, never typed by the user.
        auto sending
            = fetchFromOutside(services.http, std::move(request), OutsideAddressGuard(services.typedHosts), token);
        Result<HttpResponse> page = co_await std::move(sending);
        co_return page && page->isSuccess() ? QString::fromUtf8(page->body) : fetchError;
    }
    co_return fetchError;
}

QCoro::Task<Result<ToolResult>> WebToolLogic::execute(ToolCall call)
{
    const qint64 rows = configInt(firstConfiguration(call.agent), QStringLiteral("maxRowsToProcess")).value_or(10);
    QString content;
    for (const QString& line : getURLSAsArray(call.input, rows)) {
        const std::optional<QUrl> url = webAddress(line);
        if (!url) {
            const QUrl loose(line, QUrl::StrictMode);
            content += QStringLiteral("Refused: ") + (loose.scheme().isEmpty() ? line : loose.scheme())
                + QStringLiteral(" is not a web address\n\n");
            continue;
        }
        auto reading = readPageText(m_services, *url, call.token);
        const QString text = co_await std::move(reading);
        content += QStringLiteral("Content from ") + line + QStringLiteral(":\n\n") + text + QStringLiteral("\n\n");
    }
    co_return ToolResult { content, {}, {} };
}

} // namespace corvane
