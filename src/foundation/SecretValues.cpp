/*
 * Collects secrets and answers whether a run of bytes holds one of them. `remember` trims a value,
 * takes JSON records apart and hands the texts to `keep`, which stores them beside their encoded
 * forms; `occurIn` searches those forms under the same mutex.
 */
#include "foundation/SecretValues.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace corvane {

bool SecretValues::namesCredential(const QByteArray& name)
{
    const QByteArray lowered = name.toLower();
    return lowered.contains("auth") || lowered == "cookie" || lowered.contains("key") || lowered.contains("token")
        || lowered.contains("secret") || lowered.contains("password") || lowered.contains("passwd")
        || lowered.contains("credential");
}

void SecretValues::remember(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.size() < shortestValue) {
        return;
    }
    // Records (a connection, a sign-in's tokens) are kept in the store as one JSON text, and their
    // senders take the key out of it.
    if (trimmed.startsWith(u'{')) {
        const QJsonDocument record = QJsonDocument::fromJson(trimmed.toUtf8());
        if (record.isObject()) {
            const QJsonObject members = record.object();
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (it.value().isString() && namesCredential(it.key().toUtf8())) {
                    // The member goes through all of `remember` again, so it is trimmed and
                    // length-checked too. This recursion runs without the lock, which `keep`
                    // takes, because one thread cannot lock a `std::mutex` twice.
                    remember(it.value().toString());
                }
            }
        }
    }
    keep(trimmed);
}

void SecretValues::keep(const QString& value)
{
    std::lock_guard lock(m_guard);
    if (m_values.contains(value)) {
        return;
    }
    if (m_values.size() >= heldValues) {
        // A value owns two neighbouring entries in `m_forms`, in the order of `m_values`, so
        // forgetting the oldest takes two removals there.
        m_values.removeFirst();
        m_forms.removeFirst();
        m_forms.removeFirst();
    }
    m_values.append(value);
    m_forms.append(value.toUtf8());
    m_forms.append(QUrl::toPercentEncoding(value));
}

bool SecretValues::occurIn(const QByteArray& bytes) const
{
    if (bytes.size() < shortestValue) {
        return false;
    }
    std::lock_guard lock(m_guard);
    for (const QByteArray& form : m_forms) {
        if (bytes.contains(form)) {
            return true;
        }
    }
    return false;
}

} // namespace corvane
