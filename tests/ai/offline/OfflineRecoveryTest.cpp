/*
 * Runs the assembled offline runtime through what follows a crash: finding the marker at launch,
 * showing a banner or routing to the cloud, resetting, purging stale caches and recording errors
 * raised inside the runtime library. Each test builds the runtime from services that keep its
 * folders in a temporary directory. Settings and folder belong to the fixture, so a second runtime
 * in the same test sees what the first one left, like a program started again. Purging and error
 * reporting do not finish within the call, so those tests poll for the outcome.
 */
#include "OfflineTestSupport.h"
#include "ai/offline/OfflineRuntime.h"
#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class OfflineRecovery : public ::testing::Test
{
protected:
    OfflineRuntime::Services services()
    {
        OfflineRuntime::Services made;
        made.dataFolder = folder.filePath(QStringLiteral("data"));
        made.cacheFolder = folder.filePath(QStringLiteral("cache"));
        made.settings = settings.get();
        made.pluginPaths = { testRuntimePath() };
        // Reads the fixture's facts at the time of the call. Capturing this is sound because each
        // runtime is local to a test body and ends before the fixture does.
        made.deviceFacts = [this] {
            return facts;
        };
        return made;
    }

    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    DeviceFacts facts = capableMachine();
};

TEST_F(OfflineRecovery, ACrashWhileLoadingIsFoundAtLaunchAndTheResetUndoesIt)
{
    // The guard knows a runtime model by its file, as the runtime does.
    const QString file = OfflineModelCatalogue(folder.path()).model(QStringLiteral("qwen3:4b"))->modelFileName;
    {
        // Writes a marker and never clears it, as a process that died in the middle of a load
        // would. The block ends this runtime before the next one starts, and the marker outlasts
        // it.
        OfflineRuntime previous(services());
        previous.crashGuard.write(file, OfflineCrashGuard::Phase::load);
    }
    OfflineRuntime runtime(services());
    runtime.runAtLaunch();
    ASSERT_TRUE(runtime.recovery.recoveredCrash());
    EXPECT_TRUE(runtime.recovery.recoveredCrash()->quarantined);
    EXPECT_TRUE(runtime.recovery.shouldShowBanner(file));
    // Names are compared with their case, so the same file name in capitals is another model.
    EXPECT_FALSE(runtime.recovery.shouldShowBanner(file.toUpper()));
    EXPECT_TRUE(runtime.recovery.shouldRouteToCloud(file));
    // The quarantined model is refused, and the refusal names the way out.
    EXPECT_FALSE(QCoro::waitFor(runtime.states->loadModel(placedModel(runtime.catalogue, QStringLiteral("qwen3:4b")))));
    EXPECT_TRUE(runtime.states->lastLoadErrorByModel().at(QStringLiteral("qwen3:4b")).contains(u"Reset Offline AI"));

    // Reported before the reset to show what the reset leaves alone: quarantine, banner and cloud
    // routing go, but the session's last error stays.
    runtime.recovery.reportInSessionError(QStringLiteral("kernel fault"));
    runtime.recovery.resetOfflineAI();
    EXPECT_FALSE(settings->contains(OfflineCrashGuard::quarantineKey));
    EXPECT_FALSE(runtime.recovery.shouldShowBanner(file));
    EXPECT_FALSE(runtime.recovery.shouldRouteToCloud(file));
    EXPECT_TRUE(runtime.recovery.lastInSessionError());
    // The load refused above now succeeds in the same runtime, so no restart is needed after a
    // reset.
    EXPECT_TRUE(QCoro::waitFor(runtime.states->loadModel(placedModel(runtime.catalogue, QStringLiteral("qwen3:4b")))));
}

TEST_F(OfflineRecovery, CloudFallbackWinsForTheSessionAndHidesTheBanner)
{
    OfflineRuntime runtime(services());
    // A crash while generating brings no quarantine, so the banner appears but the model is not
    // yet sent to the cloud.
    runtime.recovery.ingest(OfflineCrashGuard::RecoveredCrash {
        OfflineCrashGuard::Marker { QStringLiteral("m"), OfflineCrashGuard::Phase::generate }, false });
    EXPECT_TRUE(runtime.recovery.shouldShowBanner(QStringLiteral("m")));
    EXPECT_FALSE(runtime.recovery.shouldRouteToCloud(QStringLiteral("m")));
    // The override would lift a quarantine, but it does not outweigh the explicit choice of the
    // cloud on the next line.
    settings->setValue(OfflineCrashGuard::overrideKey, true);
    runtime.recovery.preferCloudFallback(QStringLiteral("m"));
    EXPECT_FALSE(runtime.recovery.shouldShowBanner(QStringLiteral("m")));
    EXPECT_TRUE(runtime.recovery.shouldRouteToCloud(QStringLiteral("m")));
}

TEST_F(OfflineRecovery, TheCachePurgeTouchesOnlyTheRuntimesOwnFolders)
{
    OfflineRuntime runtime(services());
    // Of the four entries made here, the kernel file and the whole Metal folder have to go. The
    // notes stay because their name does not match, and deep.bin stays because it lies further
    // down in a folder that does not match either.
    const QString gpu = runtime.caches.roots().at(0);
    touchFile(gpu + QStringLiteral("/mlx-kernels.bin"));
    touchFile(gpu + QStringLiteral("/Metal/pipeline.cache"));
    touchFile(gpu + QStringLiteral("/notes.txt"));
    touchFile(gpu + QStringLiteral("/nested/agx/deep.bin"));
    // A brain or a model whose name matches lies outside the runtime's folders and stays.
    touchFile(folder.filePath(QStringLiteral("data/Brains/pipeline-research/index.faiss")));
    touchFile(folder.filePath(QStringLiteral("data/CorvaneModels/chat/metal-model.bin")));

    // The first check only remembers the build; a changed build purges in the background.
    runtime.caches.purgeIfNeeded(settings.get(), QStringLiteral("6.1.0"));
    EXPECT_TRUE(QFile::exists(gpu + QStringLiteral("/mlx-kernels.bin")));
    runtime.caches.purgeIfNeeded(settings.get(), QStringLiteral("6.2.0"));
    // Waits up to 200 times 10 ms, about two seconds, and stops as soon as the file is gone.
    for (int i = 0; i < 200 && QFile::exists(gpu + QStringLiteral("/mlx-kernels.bin")); ++i) {
        QTest::qWait(10);
    }
    // One file gone does not mean the purge is over. The extra wait lets it reach the Metal folder
    // and gives a wrong deletion time to show before the files that must stay are checked.
    QTest::qWait(20);
    EXPECT_FALSE(QFile::exists(gpu + QStringLiteral("/mlx-kernels.bin")));
    EXPECT_FALSE(QFileInfo::exists(gpu + QStringLiteral("/Metal")));
    EXPECT_TRUE(QFile::exists(gpu + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QFile::exists(gpu + QStringLiteral("/nested/agx/deep.bin")));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("data/Brains/pipeline-research/index.faiss"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("data/CorvaneModels/chat/metal-model.bin"))));
    // The new build is remembered as well; otherwise the next check would see a change again and
    // purge once more.
    EXPECT_EQ(settings->stringValue(MetalCacheMaintainer::lastSeenBuildKey), QStringLiteral("6.2.0"));
    for (const QString& root : runtime.caches.roots()) {
        EXPECT_FALSE(root.startsWith(folder.filePath(QStringLiteral("data/Brains"))));
        EXPECT_TRUE(root.contains(u"offline-runtime"));
    }
}

TEST_F(OfflineRecovery, UncaughtRuntimeErrorsBecomeTheSessionsLastError)
{
    OfflineRuntime runtime(services());
    runtime.runAtLaunch();
    // Opening a library that is already loaded from the same path gives the same image, so an
    // error raised through this handle comes from the library the runtime uses.
    QLibrary library(testRuntimePath());
    // The symbol comes back as an untyped pointer, so the signature in this cast has to match the
    // exported function by hand.
    auto raise = reinterpret_cast<void (*)(const char*)>(library.resolve("corvane_test_raise_error"));
    ASSERT_TRUE(raise);
    raise("abort in kernel");
    // The error need not have arrived when raise returns. Each qWait runs the event loop, so a
    // queued delivery can get through, for at most 100 times 5 ms, or half a second.
    for (int i = 0; i < 100 && !runtime.recovery.lastInSessionError(); ++i) {
        QTest::qWait(5);
    }
    ASSERT_TRUE(runtime.recovery.lastInSessionError());
    EXPECT_EQ(runtime.recovery.lastInSessionError()->message, QStringLiteral("abort in kernel"));
}

} // namespace
