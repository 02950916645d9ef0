#include "workflow/tools/WebToolLogic.h"

#include "foundation/HttpClient.h"

#include <QRegularExpression>

namespace corvane {

QStringList WebToolLogic::getURLSAsArray(const QString& input, qint64 maxRows)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    const QStringList lines = input.split(lineBreak, Qt::SkipEmptyParts);
    const qint64 limit = std::clamp<qint64>(maxRows, 0, hardRowCap);
    return lines.mid(0, qsizetype(std::min<qint64>(limit, lines.size())));
}

QCoro::Task<Result<ToolResult>> WebToolLogic::execute(ToolCall call)
{
    const qint64 rows = configInt(firstConfiguration(call.agent), QStringLiteral("maxRowsToProcess")).value_or(10);
    QString content;
    for (const QString& line : getURLSAsArray(call.input, rows)) {
        const QUrl url(line, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https")) {
            content += QStringLiteral("Refused: ") + (url.scheme().isEmpty() ? line : url.scheme())
                + QStringLiteral(" is not a web address\n\n");
            continue;
        }
        QString text;
        if (m_services.readPage) {
            auto reading = m_services.readPage(url, call.token);
            Result<QString> page = co_await std::move(reading);
            text = page ? *page : fetchError;
        } else if (m_services.http) {
            HttpRequest request = HttpRequest::get(url);
            request.urlFromOutside = true;
            request.timeout = std::chrono::seconds(60);
            request.maxResponseBytes = 8 * 1024 * 1024;
            auto sending = m_services.http->send(request, call.token);
            Result<HttpResponse> page = co_await std::move(sending);
            text = page && page->isSuccess() ? QString::fromUtf8(page->body) : fetchError;
        } else {
            text = fetchError;
        }
        content += QStringLiteral("Content from ") + line + QStringLiteral(":\n\n") + text + QStringLiteral("\n\n");
    }
    co_return ToolResult { content, {}, {} };
}

} // namespace corvane
