#include "ai/offline/OfflineCompatMatrix.h"

#include "ai/offline/OfflineCrashGuard.h"

namespace corvane {

OfflineCompatMatrix::OfflineCompatMatrix(
    std::vector<OfflineCompatEntry> entries, const OfflineCrashGuard* crashGuard, QString chipBrand)
    : m_entries(std::move(entries))
    , m_crashGuard(crashGuard)
    , m_chipBrand(std::move(chipBrand))
{ }

OfflineCompatVerdict OfflineCompatMatrix::evaluate(const QString& modelId) const
{
    if (m_crashGuard && m_crashGuard->isSafeModeOverridden()) {
        return {};
    }
    if (m_crashGuard && m_crashGuard->isQuarantined(modelId)) {
        return OfflineCompatVerdict { OfflineCompatVerdict::Level::block,
            QStringLiteral("quarantined after a crash while loading") };
    }
    OfflineCompatVerdict verdict;
    for (const OfflineCompatEntry& entry : m_entries) {
        if (!modelId.startsWith(entry.modelPrefix) || !m_chipBrand.startsWith(entry.chipPrefix)) {
            continue;
        }
        if (int(entry.verdict.level) > int(verdict.level)) {
            verdict = entry.verdict;
        }
    }
    return verdict;
}

} // namespace corvane
