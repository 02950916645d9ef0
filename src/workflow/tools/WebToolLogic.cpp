/*
 * Turns the lines of a step's input into page texts, one section per line in input order. Each
 * line is parsed, checked against the origins the user typed and read through the shared page
 * reader, one page after another. Single failures become notes in the text, while a step that read
 * no page at all fails.
 */
#include "workflow/tools/WebToolLogic.h"

#include "ai/engine/WebSearch.h"

#include <QRegularExpression>

namespace corvane {

// Empty lines are dropped before the limit counts: "a\n\nb\r\nc" with maxRows 2 gives "a" and "b".
// A negative limit gives no lines, and one above hardRowCap gives 50.
QStringList WebToolLogic::getURLSAsArray(const QString& input, qint64 maxRows)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    const QStringList lines = input.split(lineBreak, Qt::SkipEmptyParts);
    const qint64 limit = std::clamp<qint64>(maxRows, 0, hardRowCap);
    return lines.mid(0, qsizetype(std::min<qint64>(limit, lines.size())));
}

QCoro::Task<Result<QString>> WebToolLogic::readPageText(
    ToolServices services, QUrl url, bool typedByUser, CancelToken token)
{
    // The message is fetchError itself, which execute() does not collect as a reason, so the user
    // gets the general advice.
    if (!services.readPage) {
        co_return AppError(webFetchErrorDomain, int(WebFetchError::noPageRead), fetchError);
    }
    auto reading = services.readPage(url, typedByUser, token);
    co_return co_await std::move(reading);
}

QCoro::Task<Result<ToolResult>> WebToolLogic::execute(ToolCall call)
{
    const qint64 rows = configInt(firstConfiguration(call.agent), QStringLiteral("maxRowsToProcess")).value_or(10);
    // Taken from the run's initial text and not from call.input, which an earlier agent may have
    // written.
    const QStringList typed = typedWebOrigins(call.context.initialInput);
    QString content;
    const QStringList lines = getURLSAsArray(call.input, rows);
    qsizetype read = 0;
    QStringList reasons;
    for (const QString& line : lines) {
        const std::optional<QUrl> url = webPageAddress(line);
        if (!url) {
            const QUrl loose(line, QUrl::StrictMode);
            content += QStringLiteral("Refused: ") + (loose.scheme().isEmpty() ? line : loose.scheme())
                + QStringLiteral(" is not a web address\n\n");
            continue;
        }
        auto reading = readPageText(m_services, *url, typed.contains(webOriginOf(*url)), call.token);
        const Result<QString> page = co_await std::move(reading);
        if (page) {
            ++read;
        } else if (page.error().message() != fetchError && !reasons.contains(page.error().message())) {
            reasons << page.error().message();
        }
        content += QStringLiteral("Content from ") + line + QStringLiteral(":\n\n") + (page ? *page : fetchError)
            + QStringLiteral("\n\n");
    }
    // A step with no page to go on fails: the next agent would take the failure notes for the
    // pages and answer them as if they had read them. Where the reader knew why (a host on this
    // computer no one typed, a name that does not resolve), the user reads that, not a guess.
    if (!lines.isEmpty() && read == 0) {
        const bool one = lines.size() == 1;
        QString message;
        // Refused lines add no reason. With two or more different reasons no single one explains
        // the failure, so the general message is used.
        if (reasons.size() == 1) {
            message = (one ? QStringLiteral("The page could not be read: ")
                           : QStringLiteral("None of the pages could be read: "))
                + reasons.first();
        } else {
            message = one
                ? QStringLiteral("The page could not be fetched. Check its address and run the workflow again.")
                : QStringLiteral("None of the pages could be fetched. Check their addresses and run the "
                                 "workflow again.");
        }
        co_return Failure(AppError(webFetchErrorDomain, int(WebFetchError::noPageRead), message));
    }
    co_return ToolResult { content, {}, {} };
}

} // namespace corvane
