#pragma once

#include <QDebug>
#include <QString>

#include <utility>

namespace corvane {

/// A value that must never reach a log, an event or the screen in the clear (API keys, tokens).
/// Everything that formats values for output prints it as "<secret>"; code that really needs the
/// text asks for it by name with `reveal()`.
///
/// Where it may travel follows the value: once the secret store has handed it out or been given
/// it, it (and, for a JSON record, each member named like a credential) is known to the program's
/// HTTP clients, which send a request holding it anywhere (address, header, body) only over https
/// or to this computer, whichever sender built it and whether or not that sender marked the request.
class SecretString
{
public:
    SecretString() = default;
    explicit SecretString(QString value)
        : m_value(std::move(value))
    { }
    const QString& reveal() const { return m_value; }
    bool isEmpty() const { return m_value.isEmpty(); }
    bool operator==(const SecretString& other) const = default;

    static QString redactedText() { return QStringLiteral("<secret>"); }

private:
    QString m_value;
};

inline QDebug operator<<(QDebug debug, const SecretString&)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << SecretString::redactedText();
    return debug;
}

} // namespace corvane
