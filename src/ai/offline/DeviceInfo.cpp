/*
 * Derives memory and processor facts from the text a source function returns, by default the
 * system's own /proc and DMI files. Each query calls the source afresh and picks out single "name
 * : value" lines, so nothing is cached between calls. Whatever cannot be read stays empty and ends
 * as zero, false, an empty string or "unknown", not as an error.
 */
#include "ai/offline/DeviceInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <cmath>

namespace corvane {

namespace {

// A file that cannot be opened gives an empty string, which later looks the same as a file without
// the wanted line.
QString readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // /proc files report no size: read what there is, capped.
    return QString::fromUtf8(file.read(1024 * 1024));
}

/// The value of the first "name : value" line of that name.
QString field(const QString& text, const QString& name)
{
    // The name must be followed directly by blanks and the colon, so asking for "model" does not
    // match the "model name" line. Where /proc/cpuinfo repeats its lines per processor, the first
    // one counts.
    const QRegularExpression line(
        QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral("[ \\t]*:[ \\t]*(.*)$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace

DeviceFacts DeviceFacts::readSystem()
{
    // Positional: the values must stay in the order in which DeviceFacts declares its members.
    return DeviceFacts { QSysInfo::currentCpuArchitecture(), readSmallFile(QStringLiteral("/proc/cpuinfo")),
        readSmallFile(QStringLiteral("/proc/meminfo")), QSysInfo::kernelVersion(),
        readSmallFile(QStringLiteral("/sys/devices/virtual/dmi/id/product_name")).trimmed() };
}

DeviceInfo::DeviceInfo(Source source)
    : m_source(std::move(source))
{ }

MemoryInfo DeviceInfo::memoryInfo() const
{
    const DeviceFacts facts = m_source();
    MemoryInfo info;
    // "MemTotal:       16318164 kB"
    const QString total = field(facts.memInfo, QStringLiteral("MemTotal")).section(u' ', 0, 0);
    bool ok = false;
    const qint64 kibibytes = total.toLongLong(&ok);
    // A missing or unreadable MemTotal leaves the total at 0, and then no large model is allowed
    // and the recommended size is 0.
    if (ok && kibibytes > 0) {
        info.totalMemoryBytes = kibibytes * 1024;
    }
    // For 16318164 kB this gives about 15.56 GiB, so large models are allowed; 0.3 of it is about
    // 4.67, cut to 4.
    info.totalMemoryGB = double(info.totalMemoryBytes) / double(1LL << 30);
    info.canRunLargeModels = info.totalMemoryGB >= 8;
    info.recommendedMaxModelSize = int(std::trunc(0.3 * info.totalMemoryGB));
    return info;
}

ProcessorInfo DeviceInfo::processorInfo() const
{
    const DeviceFacts facts = m_source();
    ProcessorInfo info;
    const QString arch = facts.architecture.toLower();
    if (arch == u"x86_64" || arch == u"amd64") {
        info.type = ProcessorType::x86_64;
    } else if (arch == u"arm64" || arch == u"aarch64") {
        info.type = ProcessorType::arm64;
    }
    info.brand = field(facts.cpuInfo, QStringLiteral("model name"));
    // Split into whole words, so that a longer flag that merely contains "avx2" does not count.
    info.hasAVX2 = field(facts.cpuInfo, QStringLiteral("flags")).split(u' ').contains(QStringLiteral("avx2"));
    const bool processorFits
        = (info.type == ProcessorType::x86_64 && info.hasAVX2) || info.type == ProcessorType::arm64;
    // memoryInfo() asks the source a second time, and only when the processor fits.
    info.supportsLocalAI = processorFits && memoryInfo().totalMemoryBytes >= minimumMemoryBytes;
    const QString family = field(facts.cpuInfo, QStringLiteral("cpu family"));
    const QString model = field(facts.cpuInfo, QStringLiteral("model"));
    const QString part = field(facts.cpuInfo, QStringLiteral("CPU part"));
    // Built from the parts that are present: the architecture, then family and model, then part,
    // each left out when its line is missing.
    info.chipGeneration = facts.architecture.isEmpty() ? QStringLiteral("unknown") : facts.architecture;
    if (!family.isEmpty()) {
        info.chipGeneration += QStringLiteral(" family ") + family;
    }
    if (!model.isEmpty()) {
        info.chipGeneration += QStringLiteral(" model ") + model;
    }
    if (!part.isEmpty()) {
        info.chipGeneration += QStringLiteral(" part ") + part;
    }
    info.machineIdentifier = facts.machine.isEmpty() ? QStringLiteral("unknown") : facts.machine;
    return info;
}

QString DeviceInfo::osBuildString() const
{
    const QString build = m_source().osBuild.trimmed();
    return build.isEmpty() ? QStringLiteral("unknown") : build;
}

QString DeviceInfo::chipBrandString() const
{
    // A processor section without a brand line says nothing; one whose brand is blank says so.
    const DeviceFacts facts = m_source();
    static const QRegularExpression brandLine(
        QStringLiteral("^model name[ \\t]*:"), QRegularExpression::MultilineOption);
    // Tells a missing line from a blank one, which field() cannot do since it returns an empty
    // string for both.
    if (!brandLine.match(facts.cpuInfo).hasMatch()) {
        return QStringLiteral("unknown");
    }
    return field(facts.cpuInfo, QStringLiteral("model name"));
}

QString DeviceInfo::metalFamilyIdentifier()
{
    return QStringLiteral("cpu");
}

} // namespace corvane
