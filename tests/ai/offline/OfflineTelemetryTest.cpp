/*
 * Follows the offline steps and tags from the telemetry to a crash reporter, and for one test on
 * to the file a local crash log writes. The fixture joins facts a test can edit, a device reader,
 * a recording reporter and the telemetry, so a test emits a phase or sets a model scope and then
 * reads crumbs and tags back from the reporter. The device facts begin as raw system text and must
 * come out parsed, as the short values compared here.
 */
#include "ai/offline/OfflineTelemetry.h"
#include "OfflineTestSupport.h"
#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "foundation/UserDefaults.h"
#include "platform/CrashReporter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The processor text keeps the tabs before its colons, so the tests cover parsing too: "x86_64",
// family 6 and model 85 must join into "x86_64 family 6 model 85". The keys "model" and "model
// name" begin alike and must not be taken for each other.
DeviceFacts machineFacts()
{
    return DeviceFacts { QStringLiteral("x86_64"),
        QStringLiteral("vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\nmodel name\t: Test CPU 4000\n"),
        QStringLiteral("MemTotal:       16318164 kB\n"), QStringLiteral("6.1.0-18-amd64"),
        QStringLiteral("Test Box 3") };
}

/// What every step and every model scope says of the machine above.
const std::pair<const char*, const char*> deviceTags[] = {
    { "osBuild", "6.1.0-18-amd64" },
    { "chipBrand", "Test CPU 4000" },
    { "chipGeneration", "x86_64 family 6 model 85" },
    { "metalFamily", "cpu" },
};

class OfflineTrail : public ::testing::Test
{
protected:
    DeviceFacts facts = machineFacts();
    // The reader gets a function, not a value: each call returns a copy of the member as it is
    // then, so a test can assign to the facts midway and the next step shows the change.
    DeviceInfo device { [this] {
        return facts;
    } };
    BreadcrumbLog log;
    // Members are built in the order they are declared, so this one has to stay below the log and
    // the device it is handed.
    OfflineTelemetry telemetry { log.reporter, &device };
};

TEST_F(OfflineTrail, EveryStepCarriesTheDeviceFactsAndTheLevelOfItsPhase)
{
    telemetry.emit(OfflineTelemetry::Phase::canaryStart, QStringLiteral("qwen3:4b"));
    // One call covers three cases: "phase" collides with a key the step sets itself, "count" is a
    // new key, and the null model id must leave "modelId" out altogether.
    telemetry.emit(OfflineTelemetry::Phase::compatWarned, QString(), QStringLiteral("slow here"),
        { { QStringLiteral("phase"), QStringLiteral("caller's") }, { QStringLiteral("count"), 3 } });
    telemetry.emit(OfflineTelemetry::Phase::generateFailed, QStringLiteral("m"));
    const std::vector<CrashBreadcrumb> crumbs = log.crumbs();
    ASSERT_EQ(crumbs.size(), 3u);

    const CrashBreadcrumb& first = crumbs[0];
    EXPECT_EQ(first.category, QStringLiteral("mlx"));
    EXPECT_EQ(first.type, QStringLiteral("default"));
    EXPECT_EQ(first.level, CrashLevel::info);
    EXPECT_EQ(first.message, QStringLiteral("canary.start"));
    EXPECT_EQ(first.data.value(QStringLiteral("phase")), QStringLiteral("canary.start"));
    EXPECT_EQ(first.data.value(QStringLiteral("modelId")), QStringLiteral("qwen3:4b"));
    for (const auto& [key, value] : deviceTags) {
        EXPECT_EQ(first.data.value(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    }
    EXPECT_EQ(first.data.value(QStringLiteral("machine")), QStringLiteral("Test Box 3"));
    // The operating system version and the build number are not among the facts given above, so
    // only their presence is checked, not their values.
    EXPECT_FALSE(first.data.value(QStringLiteral("osVersion")).toString().isEmpty());
    EXPECT_TRUE(first.data.contains(QStringLiteral("appBuild")));

    // The caller's data wins over the step's own keys; the level still follows the phase.
    const CrashBreadcrumb& second = crumbs[1];
    EXPECT_EQ(second.level, CrashLevel::warning);
    EXPECT_EQ(second.message, QStringLiteral("slow here"));
    EXPECT_EQ(second.data.value(QStringLiteral("phase")), QStringLiteral("caller's"));
    EXPECT_EQ(second.data.value(QStringLiteral("count")), 3);
    EXPECT_FALSE(second.data.contains(QStringLiteral("modelId")));
    EXPECT_EQ(crumbs[2].level, CrashLevel::error);

    // Facts are read afresh for every step.
    facts.osBuild = QStringLiteral("6.12.0");
    telemetry.emit(OfflineTelemetry::Phase::idleUnload, QStringLiteral("m"));
    EXPECT_EQ(log.crumbs().back().data.value(QStringLiteral("osBuild")), QStringLiteral("6.12.0"));
}

TEST_F(OfflineTrail, PhaseNamesReadBackAndUnknownNamesAreNoPhase)
{
    // The loop walks the enum by number. It relies on the values running from 0 without gaps and
    // on idleUnloadSkipped being the last; a phase added after that one is not covered until the
    // bound moves.
    for (int i = 0; i <= int(OfflineTelemetry::Phase::idleUnloadSkipped); ++i) {
        const auto phase = OfflineTelemetry::Phase(i);
        EXPECT_EQ(OfflineTelemetry::phaseNamed(OfflineTelemetry::phaseName(phase)), phase);
    }
    EXPECT_EQ(
        OfflineTelemetry::phaseName(OfflineTelemetry::Phase::metalCachePurged), QStringLiteral("metalCache.purged"));
    EXPECT_EQ(
        OfflineTelemetry::phaseName(OfflineTelemetry::Phase::idleUnloadSkipped), QStringLiteral("idleUnload.skipped"));
    // Lookup has to be exact: the phase is spelled "load.start", and the underscore form is a
    // different name, not a near match.
    EXPECT_FALSE(OfflineTelemetry::phaseNamed(QStringLiteral("load_start")));
    EXPECT_FALSE(OfflineTelemetry::phaseNamed(QString()));
}

TEST_F(OfflineTrail, TheModelTagsComeAndGoWhileTheDeviceTagsStay)
{
    telemetry.setModelScope(QStringLiteral("qwen3:4b"), 4096, 512);
    // The test holds a snapshot of the scope, so it must be fetched again after the clear for the
    // change to show.
    CrashScope scope = log.reporter->scope();
    EXPECT_EQ(scope.tags.value(QStringLiteral("mlx.modelId")), QStringLiteral("qwen3:4b"));
    EXPECT_EQ(scope.tags.value(QStringLiteral("mlx.contextWindow")), QStringLiteral("4096"));
    EXPECT_EQ(scope.tags.value(QStringLiteral("mlx.maxTokens")), QStringLiteral("512"));
    for (const auto& [key, value] : deviceTags) {
        EXPECT_EQ(scope.tags.value(QStringLiteral("mlx.") + QString::fromLatin1(key)), QString::fromLatin1(value))
            << key;
    }

    telemetry.clearModelScope();
    scope = log.reporter->scope();
    // Seven tags were checked above, three for the model and four for the device; clearing the
    // model scope takes away just the three.
    EXPECT_EQ(scope.tags.size(), 4);
    EXPECT_FALSE(scope.tags.contains(QStringLiteral("mlx.modelId")));
    EXPECT_TRUE(scope.tags.contains(QStringLiteral("mlx.osBuild")));
}

TEST_F(OfflineTrail, ABlankBrandStaysBlankAndAMissingOneIsUnknown)
{
    // A key with nothing after its colon gives an empty brand, while a text without the key gives
    // "unknown". The two results let a reader of a report tell a blank field from a missing one.
    facts.cpuInfo = QStringLiteral("model name\t:\nflags\t\t: avx2\n");
    EXPECT_EQ(device.chipBrandString(), QString());
    facts.cpuInfo = QStringLiteral("flags\t\t: avx2\n");
    EXPECT_EQ(device.chipBrandString(), QStringLiteral("unknown"));
    facts.osBuild = QString();
    facts.machine = QString();
    const QVariantMap bag = telemetry.diagnosticBag();
    EXPECT_EQ(bag.value(QStringLiteral("osBuild")), QStringLiteral("unknown"));
    EXPECT_EQ(bag.value(QStringLiteral("machine")), QStringLiteral("unknown"));
    // The bag keeps its seven keys though two facts are empty: a missing fact is replaced by
    // "unknown", not dropped.
    EXPECT_EQ(bag.size(), 7);
}

TEST_F(OfflineTrail, ACrashFoundAtLaunchBecomesTheContextOfLaterReports)
{
    QTemporaryDir dir;
    auto settings = UserDefaults::createTemporary();
    OfflineCrashGuard guard(dir.path(), settings.get(), &device, &telemetry);
    // Writing a marker and never clearing it stands for a program that died during its canary. The
    // launch check then finds it within the same process.
    guard.write(QStringLiteral("qwen3:4b"), OfflineCrashGuard::Phase::canary);
    ASSERT_TRUE(guard.checkMarkerOnLaunch());
    const QVariantMap context = log.reporter->scope().contexts.value(QStringLiteral("mlx.priorCrash")).toMap();
    EXPECT_EQ(context.value(QStringLiteral("modelId")), QStringLiteral("qwen3:4b"));
    EXPECT_EQ(context.value(QStringLiteral("phase")), QStringLiteral("canary"));
    EXPECT_EQ(context.value(QStringLiteral("osBuild")), QStringLiteral("6.1.0-18-amd64"));
    EXPECT_EQ(context.value(QStringLiteral("chipBrand")), QStringLiteral("Test CPU 4000"));
    EXPECT_EQ(context.value(QStringLiteral("metalFamily")), QStringLiteral("cpu"));
    // The closing Z marks the time as UTC, so reports from different time zones compare directly.
    EXPECT_TRUE(context.value(QStringLiteral("writtenAt")).toString().endsWith(u'Z'));
    EXPECT_EQ(context.value(QStringLiteral("quarantined")), true);
    EXPECT_EQ(log.crumbs().back().data.value(QStringLiteral("phase")), QStringLiteral("crashMarker.found"));
}

TEST(LocalCrashLogFile, TheScopeAndTheLatestTrailAreOnDiskAfterEveryChange)
{
    QTemporaryDir dir;
    const auto reporter = std::make_shared<LocalCrashLog>(dir.filePath(QStringLiteral("reports")));
    const DeviceInfo device([] { return machineFacts(); });
    OfflineTelemetry telemetry(reporter, &device);
    telemetry.setModelScope(QStringLiteral("tiny"), 2048, 128);
    // The messages run from "0" to "104", five more than the log keeps. The first five fall out,
    // so the oldest one left is "5".
    for (int i = 0; i < int(CrashReporter::breadcrumbLimit) + 5; ++i) {
        telemetry.emit(OfflineTelemetry::Phase::generateStart, QStringLiteral("tiny"), QString::number(i));
    }
    // The file is read while the reporter is still alive and without asking it to flush, so
    // whatever is missing here would also be missing after a sudden crash.
    QFile file(reporter->diagnosticsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The mask keeps the read bits of group and others, and both must be off: the trail is for its
    // owner alone.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(
        root.value(QStringLiteral("tags")).toObject().value(QStringLiteral("mlx.modelId")), QStringLiteral("tiny"));
    const QJsonArray trail = root.value(QStringLiteral("breadcrumbs")).toArray();
    ASSERT_EQ(trail.size(), qsizetype(CrashReporter::breadcrumbLimit));
    EXPECT_EQ(trail.first().toObject().value(QStringLiteral("message")), QStringLiteral("5"));
    const QJsonObject last = trail.last().toObject();
    EXPECT_EQ(last.value(QStringLiteral("message")), QStringLiteral("104"));
    EXPECT_EQ(last.value(QStringLiteral("level")), QStringLiteral("info"));
    EXPECT_EQ(last.value(QStringLiteral("category")), QStringLiteral("mlx"));
}

} // namespace
