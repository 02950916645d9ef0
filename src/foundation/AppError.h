#pragma once

#include <QDebug>
#include <QString>

#include <exception>
#include <utility>

namespace corvane {

/// A failure with a readable message. `domain` names the area that failed ("http", "store", …),
/// `code` is stable within that domain so callers can branch on it; `message` is for people and
/// never carries a secret or the user's own text.
class AppError
{
public:
    AppError() = default;
    AppError(QString domain, int code, QString message)
        : m_domain(std::move(domain))
        , m_code(code)
        , m_message(std::move(message))
    { }

    const QString& domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString& message() const { return m_message; }

    /// "domain(code): message", for logs.
    QString describe() const { return m_domain + u'(' + QString::number(m_code) + QStringLiteral("): ") + m_message; }

    bool operator==(const AppError& other) const = default;

private:
    QString m_domain;
    int m_code = 0;
    QString m_message;
};

/// The exception form of `AppError`, for coroutines that throw instead of returning a result.
class AppException : public std::exception
{
public:
    explicit AppException(AppError error)
        : m_error(std::move(error))
        , m_what(m_error.describe().toUtf8())
    { }
    const AppError& error() const { return m_error; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    AppError m_error;
    QByteArray m_what;
};

inline QDebug operator<<(QDebug debug, const AppError& error)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << error.describe();
    return debug;
}

} // namespace corvane
