/*
 * Judges whether a model may run here by holding rules against the system build, the processor
 * brand and the model id. A rule is read from JSON with its verdict kept as plain text, and
 * evaluate turns that text into a level once the rule matches. An override or a quarantine found
 * in the crash guard settles the answer before the rules are looked at. The crash guard and the
 * device are borrowed: either may be null, and both must outlive the matrix.
 */
#include "ai/offline/OfflineCompatMatrix.h"

#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "foundation/Numbers.h"
#include "foundation/StrictJson.h"

namespace corvane {

QString OfflineCompatVerdict::levelName(Level level)
{
    switch (level) {
    case Level::ok:
        return QStringLiteral("ok");
    case Level::warn:
        return QStringLiteral("warn");
    case Level::block:
        return QStringLiteral("block");
    }
    return QString();
}

std::optional<OfflineCompatVerdict::Level> OfflineCompatVerdict::levelNamed(const QString& text)
{
    for (const Level level : { Level::ok, Level::warn, Level::block }) {
        if (text == levelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

namespace {

std::optional<QString> optionalText(const Json& object, const char* key)
{
    // A value that is not a string counts as missing, so fromJson still accepts the rule and the
    // condition named by that key places no limit.
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? std::optional<QString>(fromStd(found->get<std::string>()))
                                                       : std::nullopt;
}

} // namespace

QString OfflineCompatEntry::stripSuffix(const QString& build)
{
    return !build.isEmpty() && build.back().isLetter() ? build.chopped(1) : build;
}

int OfflineCompatEntry::compareBuild(const QString& a, const QString& b)
{
    // Both sides lose a trailing letter first, so "23A344b" and "23A344" give 0. "23A99" comes
    // before "23A344" and gives -1, because 99 is less than 344 as a number although it sorts
    // after it as text.
    const QString cutA = stripSuffix(a);
    const QString cutB = stripSuffix(b);
    if (cutA == cutB) {
        return 0;
    }
    return compareDigitRunsByValue(cutA, cutB, Qt::CaseSensitive) < 0 ? -1 : 1;
}

bool OfflineCompatEntry::matches(const QString& osBuild, const QString& chipBrand, const QString& modelId) const
{
    // The conditions are joined by "and", and a rule without any condition matches every model on
    // every machine. Both ends of the build range are inclusive, and prefixes are compared with
    // regard to case.
    if (chipPrefix && !chipBrand.startsWith(*chipPrefix)) {
        return false;
    }
    if (modelIdPrefix && !modelId.startsWith(*modelIdPrefix)) {
        return false;
    }
    // Texts that only order alike (leading zeros) count as not before: they pass a minimum and
    // fail a maximum.
    if (osBuildMin && compareBuild(osBuild, *osBuildMin) < 0) {
        return false;
    }
    if (osBuildMax && compareBuild(osBuild, *osBuildMax) > 0) {
        return false;
    }
    return true;
}

Json OfflineCompatEntry::toJson() const
{
    Json object = Json::object();
    const auto put = [&object](const char* key, const std::optional<QString>& value) {
        if (value) {
            object[key] = toStd(*value);
        }
    };
    put("osBuildMin", osBuildMin);
    put("osBuildMax", osBuildMax);
    put("chipPrefix", chipPrefix);
    put("modelIdPrefix", modelIdPrefix);
    object["verdict"] = toStd(verdict);
    put("note", note);
    return object;
}

Result<OfflineCompatEntry> OfflineCompatEntry::fromJson(const Json& object)
{
    if (!object.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), QStringLiteral("A rule is not an object."));
    }
    const auto verdict = object.find("verdict");
    if (verdict == object.end()) {
        return AppError(jsonErrorDomain, int(JsonError::Missing), QStringLiteral("The rule's verdict is missing."));
    }
    if (!verdict->is_string()) {
        return AppError(
            jsonErrorDomain, int(JsonError::WrongType), QStringLiteral("The rule's verdict is not a string."));
    }
    // The verdict's wording is not checked here, so an unknown one survives reading and is written
    // back unchanged by toJson.
    return OfflineCompatEntry { optionalText(object, "osBuildMin"), optionalText(object, "osBuildMax"),
        optionalText(object, "chipPrefix"), optionalText(object, "modelIdPrefix"), fromStd(verdict->get<std::string>()),
        optionalText(object, "note") };
}

OfflineCompatMatrix::OfflineCompatMatrix(
    std::vector<OfflineCompatEntry> entries, const OfflineCrashGuard* crashGuard, const DeviceInfo* device)
    : m_entries(std::move(entries))
    , m_crashGuard(crashGuard)
    , m_device(device)
{ }

OfflineCompatVerdict OfflineCompatMatrix::evaluate(const QString& modelId) const
{
    using Level = OfflineCompatVerdict::Level;
    // The override has to be asked before the quarantine: it answers ok even for a model that is
    // still on the quarantine list.
    if (m_crashGuard && m_crashGuard->isSafeModeOverridden()) {
        return OfflineCompatVerdict { Level::ok, overrideNote };
    }
    if (m_crashGuard && m_crashGuard->isQuarantined(modelId)) {
        return OfflineCompatVerdict { Level::block, quarantineNote };
    }
    const QString osBuild = m_device ? m_device->osBuildString() : QStringLiteral("unknown");
    const QString chipBrand = m_device ? m_device->chipBrandString() : QStringLiteral("unknown");
    OfflineCompatVerdict verdict;
    for (const OfflineCompatEntry& entry : m_entries) {
        if (!entry.matches(osBuild, chipBrand, modelId)) {
            continue;
        }
        // An unknown verdict gives no level, which equals neither block nor warn, so the rule
        // changes nothing.
        const std::optional<Level> level = OfflineCompatVerdict::levelNamed(entry.verdict);
        // The level can only rise, and the first rule to reach a level supplies the note. With
        // matching rules warn "A", block "B", block "C", the result is block with note "B". A
        // matching "ok" rule leaves the verdict and its note as they are.
        if (level == Level::block && verdict.level != Level::block) {
            verdict = OfflineCompatVerdict { Level::block, entry.note };
        } else if (level == Level::warn && verdict.level == Level::ok) {
            verdict = OfflineCompatVerdict { Level::warn, entry.note };
        }
    }
    return verdict;
}

} // namespace corvane
