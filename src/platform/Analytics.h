#pragma once

#include "foundation/UsageLog.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>

namespace corvane {

class Clock;

/// Where usage events go once the user's consent has been checked (the usage log does that).
/// `send` is called from any thread and never fails towards its caller.
class Analytics
{
public:
    virtual ~Analytics();
    virtual void send(const QString& eventName, const UsageProperties& properties) = 0;
    /// Names the installation to the analytics service by its anonymous id, with person
    /// properties when given (an empty set sends none). Callers never put an e-mail address or
    /// words the user typed in them.
    virtual void identify(const QString& distinctId, const UsageProperties& userProperties) = 0;
};

/// Sends nothing: used where events must not leave the process, such as under the test runner.
class NullAnalytics final : public Analytics
{
public:
    void send(const QString&, const UsageProperties&) override { }
    void identify(const QString&, const UsageProperties&) override { }
};

/// The Linux sink. There is no product-analytics service to send to, so events are appended to a
/// local file, one JSON object per line ({"time", "event", "properties"}), where the user can read
/// exactly what was recorded. When the file passes `maxBytes` it is moved to "<file>.1" (replacing
/// the previous one) and a new file is started, so the log never grows without bound.
class FileAnalytics final : public Analytics
{
public:
    FileAnalytics(QString filePath, std::shared_ptr<const Clock> clock, qint64 maxBytes = 1024 * 1024);

    void send(const QString& eventName, const UsageProperties& properties) override;
    /// A line {"time", "identify": the id, "properties"}.
    void identify(const QString& distinctId, const UsageProperties& userProperties) override;
    const QString& filePath() const { return m_filePath; }

private:
    void append(const std::string& key, const QString& value, const UsageProperties& properties);

    QString m_filePath;
    std::shared_ptr<const Clock> m_clock;
    qint64 m_maxBytes;
    std::mutex m_mutex;
};

/// Test double: keeps every event it is sent, in order.
class RecordingAnalytics final : public Analytics
{
public:
    struct Event
    {
        QString name;
        UsageProperties properties;
        bool operator==(const Event& other) const = default;
    };

    struct Identity
    {
        QString distinctId;
        UsageProperties properties;
        bool operator==(const Identity& other) const = default;
    };

    void send(const QString& eventName, const UsageProperties& properties) override;
    void identify(const QString& distinctId, const UsageProperties& userProperties) override;
    QList<Event> events() const;
    QStringList eventNames() const;
    QList<Identity> identities() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    QList<Event> m_events;
    QList<Identity> m_identities;
};

} // namespace corvane
