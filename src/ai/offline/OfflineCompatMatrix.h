#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

class OfflineCrashGuard;

struct OfflineCompatVerdict
{
    enum class Level
    {
        ok,
        warn,
        block,
    };
    Level level = Level::ok;
    std::optional<QString> note;
};

/// A rule: models whose key starts with `modelPrefix` (any model when empty), on processors whose
/// brand starts with `chipPrefix` (any when empty), get `verdict`.
struct OfflineCompatEntry
{
    QString modelPrefix;
    QString chipPrefix;
    OfflineCompatVerdict verdict;
};

/// Which on-device models may run on this machine: the user's override lets every model run; a
/// quarantined model is blocked; otherwise the rules decide, a block beating a warning.
class OfflineCompatMatrix
{
public:
    OfflineCompatMatrix(
        std::vector<OfflineCompatEntry> entries, const OfflineCrashGuard* crashGuard, QString chipBrand = QString());

    OfflineCompatVerdict evaluate(const QString& modelId) const;

private:
    std::vector<OfflineCompatEntry> m_entries;
    const OfflineCrashGuard* m_crashGuard;
    QString m_chipBrand;
};

} // namespace corvane
