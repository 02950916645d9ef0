/*
 * Checks how a marker file that outlives its run becomes a recovered crash and, for some phases, a
 * quarantine entry in the settings, and how device facts decide whether a machine may run models
 * locally. The crash tests write a marker through the guard or as raw bytes, call
 * checkMarkerOnLaunch as the next launch would, then look at the result, the file, the stored list
 * and the breadcrumbs. One guard plays both the run that died and the run that finds the marker.
 * The device test needs none of this and feeds literal text to DeviceInfo.
 */
#include "ai/offline/OfflineCrashGuard.h"
#include "OfflineTestSupport.h"
#include "ai/offline/DeviceInfo.h"
#include "foundation/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class CrashGuard : public ::testing::Test
{
protected:
    CrashGuard()
        : settings(UserDefaults::createTemporary())
        , telemetry(crumbs.reporter)
        , guard(dir.path(), settings.get(), nullptr, &telemetry)
    { }

    // Goes around guard.write so that content of the test's choosing can stand at the marker path.
    // The file is closed when the helper returns, so the bytes are on disk before the guard reads
    // them. A failed ASSERT here leaves only this helper, not the calling test.
    void writeMarker(const QByteArray& bytes)
    {
        QFile file(guard.markerPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The order of these members matters: telemetry is built from crumbs, and guard from dir,
    // settings and telemetry. Members are constructed from top to bottom, so moving guard up would
    // hand it objects that do not exist yet.
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> settings;
    BreadcrumbLog crumbs;
    OfflineTelemetry telemetry;
    OfflineCrashGuard guard;
};

TEST_F(CrashGuard, AMarkerLeftByADeadRunQuarantinesOnlyLoadsAndCanaries)
{
    // Without a marker the check finds nothing and leaves no breadcrumb either, so an ordinary
    // launch stays silent.
    EXPECT_FALSE(guard.checkMarkerOnLaunch());
    EXPECT_TRUE(crumbs.phases().isEmpty());

    const std::pair<OfflineCrashGuard::Phase, bool> cases[] = {
        { OfflineCrashGuard::Phase::load, true },
        { OfflineCrashGuard::Phase::canary, true },
        { OfflineCrashGuard::Phase::generate, false },
    };
    for (const auto& [phase, quarantined] : cases) {
        SCOPED_TRACE(OfflineCrashGuard::phaseName(phase).toStdString());
        // The same model id serves all three cases. Without this, the entry from the canary case
        // would still be listed when the generate case expects no quarantine.
        guard.clearAllQuarantine();
        guard.write(QStringLiteral("m1"), phase);
        ASSERT_TRUE(markerLeft(guard));
        const auto found = guard.checkMarkerOnLaunch();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->marker.modelId, QStringLiteral("m1"));
        EXPECT_EQ(found->quarantined, quarantined);
        EXPECT_EQ(guard.isQuarantined(QStringLiteral("m1")), quarantined);
        // Finding a marker also uses it up; otherwise each later launch would report the same
        // crash again.
        EXPECT_FALSE(markerLeft(guard));
    }
    // A model that crashes again is listed once.
    guard.write(QStringLiteral("m1"), OfflineCrashGuard::Phase::load);
    guard.checkMarkerOnLaunch();
    guard.write(QStringLiteral("m1"), OfflineCrashGuard::Phase::load);
    guard.checkMarkerOnLaunch();
    EXPECT_EQ(settings->stringListValue(OfflineCrashGuard::quarantineKey), QStringList { QStringLiteral("m1") });
}

TEST_F(CrashGuard, CorruptMarkersAreReportedAndRemovedWithoutQuarantine)
{
    // Each JSON case departs from the valid marker further down in one point: an unknown phase, no
    // metalFamily, fractional seconds, or an offset in place of Z. The last case is no JSON at
    // all.
    const char* cases[] = {
        R"({"modelId":"m","phase":"explode","osBuild":"a","chipBrand":"b","metalFamily":"c","writtenAt":"2025-03-01T09:15:42Z"})",
        R"({"modelId":"m","phase":"load","osBuild":"a","chipBrand":"b","writtenAt":"2025-03-01T09:15:42Z"})",
        R"({"modelId":"m","phase":"load","osBuild":"a","chipBrand":"b","metalFamily":"c","writtenAt":"2025-03-01T09:15:42.5Z"})",
        R"({"modelId":"m","phase":"load","osBuild":"a","chipBrand":"b","metalFamily":"c","writtenAt":"2025-03-01T09:15:42+01:00"})",
        "not json",
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        writeMarker(bytes);
        EXPECT_FALSE(guard.checkMarkerOnLaunch());
        EXPECT_FALSE(markerLeft(guard));
        EXPECT_TRUE(guard.quarantinedModelIds().isEmpty());
    }
    EXPECT_EQ(crumbs.crumbs().back().message, QStringLiteral("corrupt marker"));
    EXPECT_EQ(crumbs.crumbs().back().data.value(QStringLiteral("quarantined")), false);

    // The same marker with nothing spoiled is accepted, which shows that the refusals above came
    // from the one changed part.
    writeMarker(
        R"({"modelId":"m","phase":"load","osBuild":"a","chipBrand":"b","metalFamily":"c","writtenAt":"2025-03-01T09:15:42Z"})");
    EXPECT_TRUE(guard.checkMarkerOnLaunch());
}

TEST_F(CrashGuard, ClearThenWriteLeavesTheNewMarker)
{
    // The removal must be over before the second write. A removal carried out late would delete
    // the marker for b, and its crash would go unnoticed.
    guard.write(QStringLiteral("a"), OfflineCrashGuard::Phase::load);
    guard.clear();
    guard.write(QStringLiteral("b"), OfflineCrashGuard::Phase::canary);
    const auto found = guard.checkMarkerOnLaunch();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->marker.modelId, QStringLiteral("b"));
}

TEST_F(CrashGuard, TheOverrideTurnsQuarantineOffOnlyWhenItIsOn)
{
    settings->setValue(OfflineCrashGuard::quarantineKey, QStringList { QStringLiteral("m") });
    EXPECT_TRUE(guard.isQuarantined(QStringLiteral("m")));
    // A stored false must act like no value at all, so the key's mere presence may not lift the
    // quarantine. With true, the model is let through but stays in the list.
    settings->setValue(OfflineCrashGuard::overrideKey, false);
    EXPECT_TRUE(guard.isQuarantined(QStringLiteral("m")));
    settings->setValue(OfflineCrashGuard::overrideKey, true);
    EXPECT_FALSE(guard.isQuarantined(QStringLiteral("m")));
    EXPECT_EQ(guard.quarantinedModelIds().size(), 1);

    // With the override gone the list alone decides again. Taking out its only model leaves the
    // key in the settings, while clearing everything removes the key too.
    settings->remove(OfflineCrashGuard::overrideKey);
    guard.clearQuarantine(QStringLiteral("m"));
    EXPECT_TRUE(settings->contains(OfflineCrashGuard::quarantineKey));
    EXPECT_FALSE(guard.isQuarantined(QStringLiteral("m")));
    guard.clearAllQuarantine();
    EXPECT_FALSE(settings->contains(OfflineCrashGuard::quarantineKey));
}

TEST(DeviceFacts, TheLinuxRuleNeedsAVX2OrArm64AndEightGigabytes)
{
    struct Case
    {
        const char* arch;
        const char* flags;
        qint64 kibibytes;
        bool supported;
        int recommended;
    };
    // Sizes are in kB: 8388608 is exactly 8 GiB and passes, one kB less fails. The recommended
    // sizes fit three tenths of the GiB, rounded down: 16 gives 4.8 and so 4, 64 gives 19.2 and so
    // 19. They do not depend on support, as the riscv64 row shows.
    const Case cases[] = {
        { "x86_64", "fpu sse2 avx2", 16777216, true, 4 },
        { "x86_64", "fpu sse2 avx", 16777216, false, 4 },
        { "arm64", "fp asimd", 8388608, true, 2 },
        { "arm64", "fp asimd", 8388607, false, 2 },
        { "riscv64", "", 67108864, false, 19 },
        { "x86_64", "avx2", 0, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arch) + " " + std::to_string(c.kibibytes));
        // A size of zero stands for a machine with no memory text at all. The last field, the
        // system build, is left empty in each case, which is why osBuildString gives "unknown".
        const DeviceFacts facts { QString::fromUtf8(c.arch),
            QStringLiteral("model name\t: CPU\nflags\t\t: ") + QString::fromUtf8(c.flags) + u'\n',
            c.kibibytes ? QStringLiteral("MemTotal:       ") + QString::number(c.kibibytes) + QStringLiteral(" kB\n")
                        : QString(),
            QString() };
        const DeviceInfo device([facts] { return facts; });
        EXPECT_EQ(device.processorInfo().supportsLocalAI, c.supported);
        EXPECT_EQ(device.memoryInfo().recommendedMaxModelSize, c.recommended);
        EXPECT_EQ(device.osBuildString(), QStringLiteral("unknown"));
    }
}

} // namespace
