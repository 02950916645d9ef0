#pragma once

#include "ai/provider/ProviderRedactor.h"
#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"
#include "support/SupportChatAPI.h"
#include "testing/ScriptedServer.h"

#include <QMutex>

#include <map>

namespace corvane::support::test {

/// Replaces the names it knows with PERSON_n per scope and restores them from the scope's map.
class NameRedactor : public ProviderRedactor
{
public:
    QStringList names { QStringLiteral("Alice Moreau") };

    RedactionPolicy effectivePolicy(const std::optional<QString>&) const override
    {
        return { true, QStringLiteral("global-on") };
    }

    RedactionOutcome redact(const QString& text, const QString& brainId, const QString& contextId) override
    {
        const QString scope = brainId + QStringLiteral("::") + contextId;
        RedactionOutcome outcome { text, 0, {}, scope, {} };
        for (const QString& name : names) {
            if (outcome.anonymizedText.contains(name)) {
                const QString placeholder = QStringLiteral("PERSON_1");
                m_scopes[scope][placeholder] = name;
                outcome.anonymizedText.replace(name, placeholder);
                ++outcome.redactedCount;
            }
        }
        return outcome;
    }

    QString deAnonymize(const QString& response, const QString& scopeId) const override
    {
        QString restored = response;
        const auto found = m_scopes.find(scopeId);
        if (found != m_scopes.end()) {
            for (const auto& [placeholder, value] : found->second) {
                restored.replace(placeholder, value);
            }
        }
        return restored;
    }

private:
    std::map<QString, std::map<QString, QString>> m_scopes;
};

/// Keeps every usage event while installed.
class RecordedEvents
{
public:
    RecordedEvents()
    {
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                QMutexLocker locker(&m_mutex);
                m_events.append({ name, properties });
            }));
    }
    ~RecordedEvents() { installUsageLog(nullptr); }

    QList<std::pair<QString, UsageProperties>> events() const
    {
        QMutexLocker locker(&m_mutex);
        return m_events;
    }
    /// Every event name and property value as one text, to look for what must not be there.
    QString text() const
    {
        QString all;
        for (const auto& [name, properties] : events()) {
            all += name + u' ';
            for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
                all += it.key() + u'=' + it.value().toString() + u' ';
            }
        }
        return all;
    }

private:
    mutable QMutex m_mutex;
    QList<std::pair<QString, UsageProperties>> m_events;
};

/// Turns the tracing switch on for its lifetime, so the debug log has lines to look into.
class TracingOn
{
public:
    TracingOn() { setTraceAllowed(QStringLiteral("on")); }
    ~TracingOn() { setTraceAllowed(QString()); }
};

/// The JSON body of a recorded request; an empty object when it is not JSON.
inline Json bodyOf(const corvane::test::RecordedRequest& request)
{
    Result<Json> json = parseJson(request.body);
    return json ? *json : Json::object();
}

} // namespace corvane::support::test
