#pragma once

#include "foundation/Result.h"
#include "foundation/StrictJson.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

class DeviceInfo;
class OfflineCrashGuard;

struct OfflineCompatVerdict
{
    enum class Level
    {
        ok,
        warn,
        block,
    };
    static QString levelName(Level level);
    /// "ok", "warn" or "block"; any other text is no level.
    static std::optional<Level> levelNamed(const QString& text);

    Level level = Level::ok;
    std::optional<QString> note;
};

/// One rule: where it applies (a range of system builds, a processor brand prefix, a model id
/// prefix; a missing condition places none) and what it says there. A verdict text other than
/// "ok", "warn" or "block" makes the rule inert rather than invalid, so rules written for a later
/// version of the program do not stop this one.
struct OfflineCompatEntry
{
    std::optional<QString> osBuildMin;
    std::optional<QString> osBuildMax;
    std::optional<QString> chipPrefix;
    std::optional<QString> modelIdPrefix;
    QString verdict;
    std::optional<QString> note;

    bool matches(const QString& osBuild, const QString& chipBrand, const QString& modelId) const;

    /// -1 when `a` orders before `b` (digit runs by their value, other characters by their code),
    /// 0 when both are equal once their suffix letters are cut, 1 otherwise.
    static int compareBuild(const QString& a, const QString& b);
    /// Drops one trailing letter ("23A344b" → "23A344").
    static QString stripSuffix(const QString& build);

    /// The rule as a JSON object with the keys in field order, missing optionals left out.
    Json toJson() const;
    /// Fails when "verdict" is missing or not text; other keys may be missing, unknown ones are
    /// ignored.
    static Result<OfflineCompatEntry> fromJson(const Json& object);
};

/// Which on-device models may run on this machine: the user's override lets every model run; a
/// quarantined model is blocked; otherwise the rules decide in order, a block beating a warning.
/// The program's own matrix carries no rules; the machinery serves any matrix built with some.
class OfflineCompatMatrix
{
public:
    /// The system build and processor brand are read from `device` on every evaluation
    /// ("unknown" without one).
    OfflineCompatMatrix(std::vector<OfflineCompatEntry> entries = {}, const OfflineCrashGuard* crashGuard = nullptr,
        const DeviceInfo* device = nullptr);

    OfflineCompatVerdict evaluate(const QString& modelId) const;

    static inline const QString overrideNote = QStringLiteral("safeModeOverride");
    static inline const QString quarantineNote
        = QStringLiteral("This model crashed on the previous launch. Reset Offline AI to retry.");

private:
    std::vector<OfflineCompatEntry> m_entries;
    const OfflineCrashGuard* m_crashGuard;
    const DeviceInfo* m_device;
};

} // namespace corvane
