#include "workflow/tools/WebToolLogic.h"

#include "ai/engine/WebSearch.h"

#include <QRegularExpression>

namespace corvane {

QStringList WebToolLogic::getURLSAsArray(const QString& input, qint64 maxRows)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    const QStringList lines = input.split(lineBreak, Qt::SkipEmptyParts);
    const qint64 limit = std::clamp<qint64>(maxRows, 0, hardRowCap);
    return lines.mid(0, qsizetype(std::min<qint64>(limit, lines.size())));
}

QCoro::Task<QString> WebToolLogic::readPageText(ToolServices services, QUrl url, CancelToken token)
{
    if (!services.readPage) {
        co_return fetchError;
    }
    auto reading = services.readPage(url, token);
    Result<QString> page = co_await std::move(reading);
    co_return page ? *page : fetchError;
}

QCoro::Task<Result<ToolResult>> WebToolLogic::execute(ToolCall call)
{
    const qint64 rows = configInt(firstConfiguration(call.agent), QStringLiteral("maxRowsToProcess")).value_or(10);
    QString content;
    for (const QString& line : getURLSAsArray(call.input, rows)) {
        const std::optional<QUrl> url = webPageAddress(line);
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
