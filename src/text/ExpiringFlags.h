#pragma once

#include <QString>

namespace corvane {

class Clock;
class KeyValueStore;

/// Switches that turn themselves off: a Boolean with an absolute expiry instant, kept in the
/// settings as K + "-appName" and K + "-appExpirationDate", so it survives restarts and expires
/// while the program is not running. An expired flag is removed by the first read after expiry.
/// Thread safety: that of the settings store; two writers of one key leave whichever wrote last.
class ExpiringFlags
{
public:
    ExpiringFlags(KeyValueStore& settings, const Clock& clock);

    /// Stores `value` until now + `seconds` (zero or negative: already expired).
    void setBoolean(bool value, double seconds, const QString& key);
    /// The stored value until its expiry instant (inclusive); false without an expiry entry or
    /// after it, when both entries are removed.
    bool getBoolean(const QString& key);

private:
    KeyValueStore& m_settings;
    const Clock& m_clock;
};

} // namespace corvane
