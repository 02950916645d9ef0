/*
 * Turns usage events into JSON lines appended to a size-limited file, or keeps them in memory for
 * tests. In the file sink both public calls meet in `append`, which builds the line first and then
 * rotates and writes under one lock. The recording sink guards its two lists with a mutex and
 * hands out copies.
 */
#include "platform/Analytics.h"

#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace corvane {

namespace {
std::string analyticsUtf8(const QString& text)
{
    return text.toStdString();
}

nlohmann::json analyticsJson(const UsageValue& value)
{
    return std::visit(
        [](const auto& item) -> nlohmann::json {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, QString>) {
                return analyticsUtf8(item);
            } else if constexpr (std::is_same_v<T, QStringList>) {
                // Made an array explicitly, so an empty list is written as [] and not as null.
                nlohmann::json list = nlohmann::json::array();
                for (const QString& text : item) {
                    list.push_back(analyticsUtf8(text));
                }
                return list;
            } else {
                return item;
            }
        },
        value.storage());
}
} // namespace

Analytics::~Analytics() = default;

FileAnalytics::FileAnalytics(QString filePath, std::shared_ptr<const Clock> clock, qint64 maxBytes)
    : m_filePath(std::move(filePath))
    , m_clock(std::move(clock))
    , m_maxBytes(maxBytes)
{ }

void FileAnalytics::send(const QString& eventName, const UsageProperties& properties)
{
    append("event", eventName, properties);
}

void FileAnalytics::identify(const QString& distinctId, const UsageProperties& userProperties)
{
    append("identify", distinctId, userProperties);
}

void FileAnalytics::append(const std::string& key, const QString& value, const UsageProperties& properties)
{
    nlohmann::json record;
    record["time"] = analyticsUtf8(m_clock->now().toString(Qt::ISODateWithMs));
    record[key] = analyticsUtf8(value);
    // An explicit object for the same reason: an event without properties still carries {}.
    nlohmann::json props = nlohmann::json::object();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        props[analyticsUtf8(it.key())] = analyticsJson(it.value());
    }
    record["properties"] = std::move(props);
    // Without indentation, and with line breaks inside strings escaped, a record stays on one
    // line. Invalid UTF-8 is replaced, where the default handler would throw out of `send`.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';

    // Covers the size check, the move and the write, so two threads cannot both rotate or
    // interleave their lines.
    std::lock_guard lock(m_mutex);
    const QFileInfo info(m_filePath);
    // The new line counts too: with a limit of 1000 and 950 bytes present, 50 more still fit,
    // while 60 rotate first. A line longer than the limit is written whole all the same.
    if (info.exists() && info.size() + qint64(line.size()) > m_maxBytes) {
        const QString previous = m_filePath + QStringLiteral(".1");
        // `QFile::rename` does not overwrite an existing file, so the older log has to go first.
        QFile::remove(previous);
        QFile::rename(m_filePath, previous);
    }
    makePrivateFolder(info.absolutePath());
    keepFilePrivate(m_filePath);
    QFile file(m_filePath);
    // A failed open or a short write is only printed; the caller gets no error and the event is
    // not retried.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
        || file.write(line.data(), qint64(line.size())) != qint64(line.size())) {
        print("Usage event not written:", file.errorString());
    }
}

void RecordingAnalytics::send(const QString& eventName, const UsageProperties& properties)
{
    std::lock_guard lock(m_mutex);
    m_events.append({ eventName, properties });
}

void RecordingAnalytics::identify(const QString& distinctId, const UsageProperties& userProperties)
{
    std::lock_guard lock(m_mutex);
    m_identities.append({ distinctId, userProperties });
}

QList<RecordingAnalytics::Identity> RecordingAnalytics::identities() const
{
    std::lock_guard lock(m_mutex);
    return m_identities;
}

QList<RecordingAnalytics::Event> RecordingAnalytics::events() const
{
    // The copy is made before the lock is released, so the caller can walk it while other threads
    // keep sending.
    std::lock_guard lock(m_mutex);
    return m_events;
}

QStringList RecordingAnalytics::eventNames() const
{
    // Reads `m_events` directly: calling `events()` here would lock the same non-recursive mutex
    // twice.
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const Event& event : m_events) {
        names.append(event.name);
    }
    return names;
}

void RecordingAnalytics::clear()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
    m_identities.clear();
}

} // namespace corvane
