#include "foundation/UsageLog.h"

#include "foundation/DebugLog.h"

#include <QMetaType>

#include <exception>
#include <mutex>

namespace corvane {

namespace detail {

// Every value that leaves through an event passes here, so this is the one place that must know
// that a variant can hide a secret, also inside a list or a map.
QString usageVariantText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<SecretString>()) {
        return SecretString::redactedText();
    }
    switch (value.metaType().id()) {
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& item : value.toList()) {
            parts.append(usageVariantText(item));
        }
        return parts.join(QStringLiteral(", "));
    }
    case QMetaType::QVariantMap:
        // A dictionary could carry anything; only its size is recorded.
        return QStringLiteral("<%1 entries>").arg(value.toMap().size());
    case QMetaType::QVariantHash:
        return QStringLiteral("<%1 entries>").arg(value.toHash().size());
    default:
        break;
    }
    if (value.canConvert<QString>()) {
        return value.toString();
    }
    // Unknown types say what they are, never what they hold.
    return QStringLiteral("<%1>").arg(QString::fromUtf8(value.metaType().name()));
}

} // namespace detail

UsageValue::UsageValue(const QVariant& value)
{
    if (!value.isValid()) {
        m_value = QString();
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        m_value = value.toBool();
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        m_value = value.toLongLong();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        m_value = value.toDouble();
        return;
    case QMetaType::QStringList:
        m_value = value.toStringList();
        return;
    case QMetaType::QVariantList: {
        QStringList texts;
        for (const QVariant& item : value.toList()) {
            texts.append(detail::usageVariantText(item));
        }
        m_value = texts;
        return;
    }
    default:
        m_value = detail::usageVariantText(value);
        return;
    }
}

UsageValue UsageValue::presenceOf(const SecretString& secret)
{
    return UsageValue(secret.isEmpty() ? QStringLiteral("empty") : QStringLiteral("set"));
}

QString UsageValue::toString() const
{
    return std::visit(
        [](const auto& value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>) {
                return value;
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? QStringLiteral("true") : QStringLiteral("false");
            } else if constexpr (std::is_same_v<T, QStringList>) {
                return value.join(QStringLiteral(", "));
            } else {
                return QString::number(value);
            }
        },
        m_value);
}

UsageLog::UsageLog(AllowedCheck allowed, Delivery deliver)
    : m_allowed(std::move(allowed))
    , m_deliver(std::move(deliver))
{ }

void UsageLog::record(const QString& eventName, const UsageProperties& properties) const
{
    try {
        if (!m_allowed || !m_allowed()) {
            print("Tracking not allowed");
            return;
        }
        if (m_deliver) {
            m_deliver(eventName, properties);
        }
    } catch (const std::exception& error) {
        print("Usage event lost:", error.what());
    } catch (...) {
        print("Usage event lost to an unknown error");
    }
}

namespace {
std::mutex usageLogMutex;
std::shared_ptr<const UsageLog>& installedUsageLog()
{
    static std::shared_ptr<const UsageLog> log;
    return log;
}
} // namespace

void installUsageLog(std::shared_ptr<const UsageLog> log)
{
    std::lock_guard lock(usageLogMutex);
    installedUsageLog() = std::move(log);
}

void trackLog(const QString& eventName, const UsageProperties& properties)
{
    std::shared_ptr<const UsageLog> log;
    {
        // Recording runs outside the lock: a slow sink must not hold up other threads' events.
        std::lock_guard lock(usageLogMutex);
        log = installedUsageLog();
    }
    if (log) {
        log->record(eventName, properties);
    }
}

} // namespace corvane
