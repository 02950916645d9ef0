#pragma once

#include <QString>

namespace corvane {

/// A failed request as the program says it to the user: what failed in words, the details (the
/// service's own words), and the status the service answered with ("HTTP status 503"; empty when
/// the request never got an answer).
struct ProviderFailureWords
{
    QString heading;
    QString words;
    QString caption;

    /// A failure as the sends describe it: "Bad Response: <status>" and the service's words, or a
    /// readable sentence of its own (a refused connection, a name that did not resolve). A last
    /// line "Server: <host>", which names the server that failed, goes to the caption.
    static ProviderFailureWords from(const QString& description);
};

} // namespace corvane
