#include "text/ExpiringFlags.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "platform/Clock.h"

#include <cmath>

namespace corvane {

namespace expiring_detail {
QString valueKey(const QString& key)
{
    return key + u"-appName";
}
QString expiryKey(const QString& key)
{
    return key + u"-appExpirationDate";
}
} // namespace expiring_detail

using expiring_detail::expiryKey;
using expiring_detail::valueKey;

ExpiringFlags::ExpiringFlags(KeyValueStore& settings, const Clock& clock)
    : m_settings(settings)
    , m_clock(clock)
{ }

void ExpiringFlags::setBoolean(bool value, double seconds, const QString& key)
{
    print("Setting ", valueKey(key));
    const qint64 milliseconds = std::isfinite(seconds) ? std::llround(seconds * 1000.0) : 0;
    m_settings.setValue(expiryKey(key), m_clock.now().addMSecs(milliseconds));
    m_settings.setValue(valueKey(key), value);
}

bool ExpiringFlags::getBoolean(const QString& key)
{
    const ReadResult<QDateTime> expiry = m_settings.read<QDateTime>(expiryKey(key));
    if (!expiry.found()) {
        return false;
    }
    if (m_clock.now() > expiry.value) {
        m_settings.remove(expiryKey(key));
        m_settings.remove(valueKey(key));
        return false;
    }
    return m_settings.boolValue(valueKey(key));
}

} // namespace corvane
