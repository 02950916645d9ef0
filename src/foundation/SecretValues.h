#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>

namespace corvane {

/// The secrets the secret store has handed out or been given, in the forms a request carries them
/// in: as UTF-8 text and percent-encoded. The HTTP clients the program composes ask it whether a
/// request holds one, so the rule of where keys travel follows the value, not a flag each sender
/// sets. The store owns it; a client made without it knows only marks and credential headers.
///
/// Values shorter than `shortestValue` characters are not kept: text that short turns up in
/// ordinary requests, and no service issues keys of that size. At most `heldValues` are kept, the
/// oldest forgotten first (tokens are renewed all day). Any thread.
class SecretValues
{
public:
    static constexpr qsizetype shortestValue = 8;
    static constexpr qsizetype heldValues = 512;

    /// Keeps the value; a JSON object's string members named like credentials ("apiKey",
    /// "accessToken", "password", …) are kept on their own too, for a record kept as one secret.
    void remember(const QString& value);
    /// Whether one of the kept secrets occurs in `bytes`.
    bool occurIn(const QByteArray& bytes) const;

    /// Whether a name (a header's, a JSON member's) names a credential: an authorisation, a cookie,
    /// a key, a token, a secret, a password.
    static bool namesCredential(const QByteArray& name);

private:
    void keep(const QString& value);

    mutable std::mutex m_guard;
    QList<QByteArray> m_forms;
    QList<QString> m_values;
};

} // namespace corvane
