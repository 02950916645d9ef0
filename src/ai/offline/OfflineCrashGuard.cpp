/*
 * Writes a small JSON marker to disk before a risky operation and removes it afterwards, so a
 * marker found at launch means the last run ended in between. File work goes through a queue
 * served by one worker thread, where counters of jobs asked for and jobs done let a caller wait
 * for its own job. At launch the marker is decoded, its model may be added to the quarantine list
 * in the settings, telemetry is told, and the file is removed. With an empty folder path the
 * marker functions do nothing, while the quarantine still works from the settings.
 */
#include "ai/offline/OfflineCrashGuard.h"

#include "ai/wire/JsonReader.h"
#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace corvane {

namespace {
// The closing Z is plain text in this format, not a conversion, so a time must be turned to UTC
// before it is formatted.
const QString dateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");

std::optional<OfflineCrashGuard::Phase> phaseNamed(const QString& name)
{
    // A phase added to the enum must be added to this list as well, or decode turns down every
    // marker that carries it.
    for (auto phase :
        { OfflineCrashGuard::Phase::load, OfflineCrashGuard::Phase::canary, OfflineCrashGuard::Phase::generate }) {
        if (OfflineCrashGuard::phaseName(phase) == name) {
            return phase;
        }
    }
    return std::nullopt;
}
} // namespace

QString OfflineCrashGuard::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::load:
        return QStringLiteral("load");
    case Phase::canary:
        return QStringLiteral("canary");
    case Phase::generate:
        return QStringLiteral("generate");
    }
    return QString();
}

// The worker is the last member, so its thread starts only after the mutex, the queue and the
// counters it uses have been constructed.
OfflineCrashGuard::OfflineCrashGuard(
    QString folder, KeyValueStore* settings, const DeviceInfo* device, OfflineTelemetry* telemetry)
    : m_folder(std::move(folder))
    , m_settings(settings)
    , m_device(device)
    , m_telemetry(telemetry)
    , m_worker([this] { runWorker(); })
{ }

OfflineCrashGuard::~OfflineCrashGuard()
{
    {
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_worker.join();
}

void OfflineCrashGuard::runWorker()
{
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Stopping alone does not end the loop: the worker leaves only once the queue is empty, so
        // a removal asked for just before destruction is still carried out.
        if (m_queue.empty()) {
            return;
        }
        std::function<void()> work = std::move(m_queue.front());
        m_queue.pop_front();
        // The lock is dropped while the job runs, so other threads can add work during a slow disk
        // operation.
        lock.unlock();
        work();
        lock.lock();
        // Counted only after the job has finished, because waiters take this number as proof that
        // their job's effects are in place.
        ++m_done;
        m_queueChanged.notify_all();
    }
}

void OfflineCrashGuard::onWorker(std::function<void()> work, bool wait) const
{
    std::unique_lock lock(m_queueMutex);
    m_queue.push_back(std::move(work));
    // The ticket is the job's position among all jobs ever asked for. With three finished and two
    // still queued, a new job gets ticket 6 and its caller wakes when the done count reaches 6. A
    // job must not itself wait here, since the worker running it is the one thread that could
    // raise the count.
    const std::size_t ticket = ++m_asked;
    m_queueChanged.notify_all();
    if (wait) {
        m_queueChanged.wait(lock, [&] { return m_done >= ticket; });
    }
}

void OfflineCrashGuard::settle() const
{
    std::unique_lock lock(m_queueMutex);
    // Only work queued up to this moment is waited for; jobs added later by other threads do not
    // prolong the wait.
    const std::size_t ticket = m_asked;
    m_queueChanged.wait(lock, [&] { return m_done >= ticket; });
}

QString OfflineCrashGuard::markerPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(markerFileName);
}

QByteArray OfflineCrashGuard::encode(const Marker& marker)
{
    const nlohmann::json object { { "modelId", wire::toStd(marker.modelId) },
        { "phase", wire::toStd(phaseName(marker.phase)) }, { "osBuild", wire::toStd(marker.osBuild) },
        { "chipBrand", wire::toStd(marker.chipBrand) }, { "metalFamily", wire::toStd(marker.metalFamily) },
        { "writtenAt", wire::toStd(marker.writtenAt.toUTC().toString(dateFormat)) } };
    return wire::compactJson(object);
}

std::optional<OfflineCrashGuard::Marker> OfflineCrashGuard::decode(const QByteArray& bytes)
{
    Result<nlohmann::json> parsed = wire::parseJson(bytes);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const auto text = [&](const char* key) -> std::optional<QString> {
        const auto found = parsed->find(key);
        if (found == parsed->end() || !found->is_string()) {
            return std::nullopt;
        }
        return wire::toQString(found->get<std::string>());
    };
    const auto modelId = text("modelId");
    const auto phase = text("phase");
    const auto osBuild = text("osBuild");
    const auto chipBrand = text("chipBrand");
    const auto metalFamily = text("metalFamily");
    const auto writtenAt = text("writtenAt");
    if (!modelId || !phase || !osBuild || !chipBrand || !metalFamily || !writtenAt) {
        return std::nullopt;
    }
    // Checked separately because Qt's ISO parser also takes other forms, such as fractions of a
    // second or a numeric offset.
    static const QRegularExpression wholeSecondUtc(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    const std::optional<Phase> knownPhase = phaseNamed(*phase);
    if (!knownPhase || !wholeSecondUtc.match(*writtenAt).hasMatch()) {
        return std::nullopt;
    }
    QDateTime time = QDateTime::fromString(*writtenAt, Qt::ISODate);
    // The pattern looks at digits only: "2025-02-30T10:00:00Z" fits it but names no real day, and
    // is turned down here.
    if (!time.isValid()) {
        return std::nullopt;
    }
    return Marker { *modelId, *knownPhase, *osBuild, *chipBrand, *metalFamily, time.toUTC() };
}

void OfflineCrashGuard::write(const QString& modelId, Phase phase)
{
    const QString path = markerPath();
    if (path.isEmpty()) {
        return;
    }
    Marker marker { modelId, phase, m_device ? m_device->osBuildString() : QStringLiteral("unknown"),
        m_device ? m_device->chipBrandString() : QStringLiteral("unknown"), DeviceInfo::metalFamilyIdentifier(),
        QDateTime::currentDateTimeUtc() };
    const QByteArray bytes = encode(marker);
    // Capturing the locals by reference holds only because this call waits until the job is done.
    onWorker(
        [&] {
            makePrivateFolder(m_folder);
            // Written in place with one sync: the last operation's marker is normally gone by now, so
            // there is rarely an older one to keep whole, and a power cut inside this write leaves
            // a file the next launch reads as corrupt, which is what it is. A crash right after this must
            // still find the marker: it is forced to the device before the operation starts.
            QFile file(path);
            // Both steps are needed: flush hands Qt's buffer to the system, and fsync makes the
            // system put it on the device.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
                || !file.flush() || ::fsync(file.handle()) != 0) {
                print(QStringLiteral("[OfflineCrashGuard] Failed to write marker: ") + file.errorString());
            }
        },
        true);
}

void OfflineCrashGuard::clear()
{
    const QString path = markerPath();
    if (path.isEmpty()) {
        return;
    }
    // The path is captured by value, since this function returns before the job runs.
    onWorker([path] { QFile::remove(path); }, false);
}

std::optional<OfflineCrashGuard::RecoveredCrash> OfflineCrashGuard::checkMarkerOnLaunch()
{
    const QString path = markerPath();
    // Removals still queued are finished first, so that a marker already given up is not taken for
    // a crash.
    settle();
    if (path.isEmpty() || !QFile::exists(path)) {
        return std::nullopt;
    }
    std::optional<Marker> marker;
    onWorker(
        [&] {
            Result<QByteArray> bytes = readFile(path, 64 * 1024);
            marker = bytes ? decode(*bytes) : std::nullopt;
            if (!marker) {
                print("[OfflineCrashGuard] Corrupt marker, removing");
                QFile::remove(path);
            }
        },
        true);
    // Without a readable marker there is no model id, so nothing can be quarantined; the event is
    // still reported, with an empty id.
    if (!marker) {
        if (m_telemetry) {
            m_telemetry->emit(OfflineTelemetry::Phase::crashMarkerFound, QString(), QStringLiteral("corrupt marker"),
                { { QStringLiteral("quarantined"), false } });
        }
        return std::nullopt;
    }
    // A marker of the generate phase is reported but does not quarantine: that model had got past
    // loading.
    const bool quarantine = marker->phase == Phase::load || marker->phase == Phase::canary;
    if (quarantine) {
        addToQuarantine(marker->modelId);
    }
    if (m_telemetry) {
        m_telemetry->setRecoveredCrashContext({ { QStringLiteral("modelId"), marker->modelId },
            { QStringLiteral("phase"), phaseName(marker->phase) }, { QStringLiteral("osBuild"), marker->osBuild },
            { QStringLiteral("chipBrand"), marker->chipBrand }, { QStringLiteral("metalFamily"), marker->metalFamily },
            { QStringLiteral("writtenAt"), marker->writtenAt.toUTC().toString(Qt::ISODate) },
            { QStringLiteral("quarantined"), quarantine } });
        m_telemetry->emit(OfflineTelemetry::Phase::crashMarkerFound, marker->modelId,
            QStringLiteral("prior inference aborted"),
            { { QStringLiteral("markerPhase"), phaseName(marker->phase) },
                { QStringLiteral("markerOsBuild"), marker->osBuild },
                { QStringLiteral("markerChipBrand"), marker->chipBrand },
                { QStringLiteral("markerMetalFamily"), marker->metalFamily },
                { QStringLiteral("quarantined"), quarantine } });
    }
    // Removed only after the quarantine was recorded. If the program stops in between, the next
    // launch finds the marker again, and adding the same id twice changes nothing because the ids
    // form a set.
    onWorker([path] { QFile::remove(path); }, true);
    return RecoveredCrash { *marker, quarantine };
}

QSet<QString> OfflineCrashGuard::quarantinedModelIds() const
{
    if (!m_settings) {
        return {};
    }
    const QStringList stored = m_settings->stringListValue(quarantineKey);
    return QSet<QString>(stored.begin(), stored.end());
}

bool OfflineCrashGuard::isSafeModeOverridden() const
{
    return m_settings && m_settings->boolValue(overrideKey, false);
}

bool OfflineCrashGuard::isQuarantined(const QString& modelId) const
{
    // The override hides the quarantine without emptying it, so the stored ids count again once it
    // is switched off.
    return !isSafeModeOverridden() && quarantinedModelIds().contains(modelId);
}

void OfflineCrashGuard::storeQuarantine(const QSet<QString>& ids)
{
    if (m_settings) {
        QStringList list(ids.begin(), ids.end());
        list.sort();
        m_settings->setValue(quarantineKey, list);
    }
}

void OfflineCrashGuard::addToQuarantine(const QString& modelId)
{
    QSet<QString> ids = quarantinedModelIds();
    ids.insert(modelId);
    storeQuarantine(ids);
}

void OfflineCrashGuard::clearQuarantine(const QString& modelId)
{
    QSet<QString> ids = quarantinedModelIds();
    ids.remove(modelId);
    storeQuarantine(ids);
}

void OfflineCrashGuard::clearAllQuarantine()
{
    if (m_settings) {
        m_settings->remove(quarantineKey);
    }
}

} // namespace corvane
