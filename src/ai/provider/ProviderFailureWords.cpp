#include "ai/provider/ProviderFailureWords.h"

#include <QRegularExpression>

namespace corvane {

namespace {

/// The heading a writing command's failure gets, from the status a service answered with.
QString headingForStatus(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("The AI service refused the request");
    case 401:
    case 403:
        return QStringLiteral("The AI service refused the key");
    case 404:
        return QStringLiteral("The AI service does not know this model or address");
    case 408:
    case 504:
        return QStringLiteral("The AI service took too long to answer");
    case 429:
        return QStringLiteral("The AI service asks to slow down");
    case 502:
    case 503:
        return QStringLiteral("The AI service is unavailable right now");
    default:
        return status >= 500 ? QStringLiteral("The AI service failed to answer")
                             : QStringLiteral("The AI service answered with an error");
    }
}
} // namespace

ProviderFailureWords ProviderFailureWords::from(const QString& whole)
{
    // A failure names its server on a last line of its own ("Server: <host>"), which the caption says.
    static const QRegularExpression serverLine(QStringLiteral(R"(\n+Server: ([^\n]+)\s*$)"));
    QString description = whole;
    QString server;
    if (const QRegularExpressionMatch named = serverLine.match(description); named.hasMatch()) {
        server = named.captured(1).trimmed();
        description.truncate(named.capturedStart());
    }
    // The sends describe a refused request as "Bad Response: <status>", then the service's words.
    static const QRegularExpression refused(QStringLiteral(R"(^Bad Response: (\d{3})[,\s]*)"));
    const QRegularExpressionMatch match = refused.match(description);
    if (!match.hasMatch()) {
        return { QStringLiteral("The AI provider could not answer"), description.trimmed(),
            server.isEmpty() ? QString() : QStringLiteral("Server: %1").arg(server) };
    }
    const int status = match.captured(1).toInt();
    QString words = description.mid(match.capturedEnd()).trimmed();
    if (words.isEmpty()) {
        words = QStringLiteral("The service gave no reason.");
    }
    return { headingForStatus(status), words,
        server.isEmpty() ? QStringLiteral("HTTP status %1").arg(status)
                         : QStringLiteral("HTTP status %1 from %2").arg(status).arg(server) };
}

} // namespace corvane
