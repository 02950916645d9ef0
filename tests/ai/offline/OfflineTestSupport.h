#pragma once

#include "ai/offline/ChatEngine.h"
#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/OfflineTelemetry.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <mutex>

namespace corvane::test {

inline QString testRuntimePath()
{
    return QStringLiteral(CORVANE_TEST_RUNTIME);
}

inline QString minimalRuntimePath()
{
    return QStringLiteral(CORVANE_TEST_RUNTIME_MINIMAL);
}

/// Sixteen gigabytes and a processor with AVX2: the on-device runtime may run.
inline DeviceFacts capableMachine()
{
    return DeviceFacts { QStringLiteral("x86_64"),
        QStringLiteral("model name\t: Test CPU 9000\nflags\t\t: fpu sse2 avx avx2 fma\n"),
        QStringLiteral("MemTotal:       16777216 kB\nMemFree:        1000 kB\n"), QStringLiteral("6.1.0-test") };
}

/// Creates an empty file, with its folders.
/// Whether the guard's marker is on disk once the guard's file work so far has run (a clear runs in
/// the background).
inline bool markerLeft(const OfflineCrashGuard& guard)
{
    guard.settle();
    return QFile::exists(guard.markerPath());
}

inline void touchFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

/// The catalogue's model `id` with a file where its download puts it, as a finished download
/// leaves it (the test runtime reads none of it).
inline OfflineModel placedModel(const OfflineModelCatalogue& catalogue, const QString& id)
{
    const OfflineModel model = *catalogue.model(id);
    touchFile(catalogue.localModelPath(model));
    return model;
}

/// How many engines of the test runtime exist right now.
inline int liveTestEngines()
{
    QLibrary library(testRuntimePath());
    auto count = reinterpret_cast<int (*)()>(library.resolve("corvane_test_live_engines"));
    return count ? count() : -1;
}

/// Counts generations per model as the state manager would, and remembers the highest count.
class RecordingTracker : public GenerationTracker
{
public:
    void noteGenerateStart(const QString& modelId) override
    {
        std::lock_guard lock(mutex);
        peak = std::max(peak, ++inFlight[modelId]);
        ++starts;
    }
    void noteGenerateEnd(const QString& modelId) override
    {
        std::lock_guard lock(mutex);
        --inFlight[modelId];
    }
    void touch(const QString&) override { }

    int current(const QString& modelId)
    {
        std::lock_guard lock(mutex);
        return inFlight[modelId];
    }

    std::mutex mutex;
    std::map<QString, int> inFlight;
    int peak = 0;
    int starts = 0;
};

/// Keeps the runtime's trail and tags for the test to read, as the crash reporter the program
/// hands the runtime would.
struct BreadcrumbLog
{
    std::shared_ptr<RecordingCrashReporter> reporter = std::make_shared<RecordingCrashReporter>();

    std::vector<CrashBreadcrumb> crumbs() const { return reporter->breadcrumbs(); }
    QStringList phases() const
    {
        QStringList names;
        for (const CrashBreadcrumb& crumb : crumbs()) {
            names << crumb.data.value(QStringLiteral("phase")).toString();
        }
        return names;
    }
};

/// What the state manager is built over, in a folder of its own: settings, a clock the test moves,
/// a catalogue of the test's models, the machine's facts, breadcrumbs, the crash guard and the
/// compatibility matrix.
struct OfflinePathParts
{
    explicit OfflinePathParts(std::vector<OfflineModel> models)
        : settings(UserDefaults::createTemporary())
        , clock(std::make_shared<ManualClock>())
        , catalogue(dir.path())
        , device([this] { return facts; })
        , telemetry(crumbs.reporter, &device)
        , guard(dir.filePath(QStringLiteral("runtime")), settings.get(), &device, &telemetry)
        , matrix({}, &guard)
    {
        catalogue.setModels(std::move(models));
        catalogue.createLocalDirectories();
    }

    OfflineRuntimeServices services(RuntimeInterop* interop)
    {
        OfflineRuntimeServices made;
        made.catalogue = &catalogue;
        made.settings = settings.get();
        made.clock = clock;
        made.runtime = interop;
        made.crashGuard = &guard;
        made.telemetry = &telemetry;
        made.device = &device;
        made.matrix = &matrix;
        return made;
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> settings;
    std::shared_ptr<ManualClock> clock;
    OfflineModelCatalogue catalogue;
    DeviceFacts facts = capableMachine();
    DeviceInfo device;
    BreadcrumbLog crumbs;
    OfflineTelemetry telemetry;
    OfflineCrashGuard guard;
    OfflineCompatMatrix matrix;
};

} // namespace corvane::test
