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
    const QStringList lines = getURLSAsArray(call.input, rows);
    qsizetype read = 0;
    for (const QString& line : lines) {
        const std::optional<QUrl> url = webPageAddress(line);
        if (!url) {
            const QUrl loose(line, QUrl::StrictMode);
            content += QStringLiteral("Refused: ") + (loose.scheme().isEmpty() ? line : loose.scheme())
                + QStringLiteral(" is not a web address\n\n");
            continue;
        }
        auto reading = readPageText(m_services, *url, call.token);
        const QString text = co_await std::move(reading);
        if (text != fetchError) {
            ++read;
        }
        content += QStringLiteral("Content from ") + line + QStringLiteral(":\n\n") + text + QStringLiteral("\n\n");
    }
    // A step with no page to go on fails: the next agent would take the failure notes for the
    // pages and answer them as if it had read them.
    if (!lines.isEmpty() && read == 0) {
        co_return Failure(AppError(webFetchErrorDomain, int(WebFetchError::noPageRead),
            lines.size() == 1
                ? QStringLiteral("The page could not be fetched. Check its address and run the workflow again.")
                : QStringLiteral("None of the pages could be fetched. Check their addresses and run the "
                                 "workflow again.")));
    }
    co_return ToolResult { content, {}, {} };
}

} // namespace corvane
