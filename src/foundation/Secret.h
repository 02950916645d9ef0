#pragma once

#include <QDebug>
#include <QString>

#include <utility>

namespace corvane {

/// A value that must never reach a log, an event or the screen in the clear (API keys, tokens).
/// Everything that formats values for output prints it as "<secret>"; code that really needs the
/// text asks for it by name with `reveal()`.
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
