/*
 * Checks the functions that turn counts, sizes and model states into the scores, percentages and
 * sentences the onboarding pages show. They work on their arguments alone, so no stores or event
 * loop are needed here. Some results feed the next function, as on the pages: a storage score goes
 * into storageScoreIsLow, and the value from installProgress goes into installFootnote. The tables
 * concentrate on the edges, where a score is held at its limit or an input is zero, negative,
 * absent or not a number.
 */
#include "onboarding/OnboardingFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace corvane::onboarding::figures;

namespace {

TEST(OnboardingFiguresTest, KnowledgeScoreRunsFromFiveToNinetyFivePercent)
{
    struct Case
    {
        int sources;
        qint64 chunks;
        int percent;
    };
    // Eight sources with 2000 chunks already give 95, and more of both adds nothing. A quarter of
    // each, 2 and 500, gives 0.2875, which rounds to 29. Negative counts read like zero.
    for (const Case& c :
        { Case { 0, 0, 5 }, Case { 8, 2000, 95 }, Case { 2, 500, 29 }, Case { 20, 100000, 95 }, Case { -1, -5, 5 } }) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.sources).arg(c.chunks).toStdString());
        EXPECT_EQ(std::lround(knowledgeScore(c.sources, c.chunks) * 100), c.percent);
    }
    EXPECT_NEAR(knowledgeScore(2, 500), 0.2875, 1e-9);
}

TEST(OnboardingFiguresTest, ReadinessScoresAreHeldBetweenAFifthAndOne)
{
    EXPECT_DOUBLE_EQ(memoryReadinessScore(4), 0.2);
    EXPECT_NEAR(memoryReadinessScore(8), 1.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(memoryReadinessScore(24), 1.0);
    EXPECT_DOUBLE_EQ(memoryReadinessScore(64), 1.0);
    // NaN compares false with both limits, so an ordinary clamp would hand it through. It has to
    // end at the lower limit instead.
    EXPECT_DOUBLE_EQ(memoryReadinessScore(std::numeric_limits<double>::quiet_NaN()), 0.2);

    const qint64 model = 2'500'000'000;
    struct Case
    {
        qint64 freeBytes;
        std::optional<qint64> model;
        double score;
        bool low;
    };
    // The scores fit free space over twice the model's size: 4 GB against 2.5 GB is 4 / 5 = 0.8,
    // and 1.5 GB is 0.3. The value 0.4 itself is not low yet. An empty disk scores 0.2 with or
    // without a known model size.
    for (const Case& c : { Case { 4'000'000'000, model, 0.8, false }, Case { 1'500'000'000, model, 0.3, true },
             Case { 2'000'000'000, model, 0.4, false }, Case { 10'000'000'000, std::nullopt, 1.0, false },
             Case { 0, model, 0.2, true }, Case { 0, std::nullopt, 0.2, true } }) {
        SCOPED_TRACE(c.freeBytes);
        EXPECT_DOUBLE_EQ(storageReadinessScore(c.freeBytes, c.model), c.score);
        EXPECT_EQ(storageScoreIsLow(storageReadinessScore(c.freeBytes, c.model)), c.low);
    }
    EXPECT_DOUBLE_EQ(engineReadinessScore(false), 0.2);
    EXPECT_EQ(recommendationHeadline(std::nullopt), QStringLiteral("This computer is best paired with a local model."));
    // The wording changes at 12 and 20 GiB, the same limits at which the default model changes.
    EXPECT_TRUE(recommendationBody(11.9).contains(QStringLiteral("lighter")));
    EXPECT_TRUE(recommendationBody(12).contains(QStringLiteral("balanced")));
    EXPECT_TRUE(recommendationBody(20).contains(QStringLiteral("headroom")));
}

TEST(OnboardingFiguresTest, InstallProgressOnlyReachesOneWhenLoaded)
{
    using enum OfflineModelState;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        OfflineModelState state;
        std::optional<double> download;
        bool started;
        double load;
        double progress;
        const char* footnote;
    };
    // Each phase is held inside its own range: a download between 0.02 and 0.9, a load between
    // 0.12 and 0.96. A load fraction of 1.0 still stops at 0.96 while the state is only
    // downloaded, so 1.0 is left to the loaded state. A failure drops to 0 whatever had been
    // loaded.
    const Case cases[] = {
        { "nothing started", notDownloaded, std::nullopt, false, 0, 0, "0%" },
        { "preparing", notDownloaded, std::nullopt, true, 0, 0.02, "2%" },
        { "download at 0", downloading, 0.0, true, 0, 0.02, "ETA 59s" },
        { "download at 0.95", downloading, 0.95, true, 0, 0.9, "ETA 59s" },
        { "loading early", loading, std::nullopt, true, 0.05, 0.12, "12%" },
        { "loading late", loading, std::nullopt, true, 0.99, 0.96, "96%" },
        { "load fraction unknown", loading, std::nullopt, true, nan, 0.12, "12%" },
        { "downloaded, no load yet", downloaded, std::nullopt, true, 0, 0.96, "Finalizing" },
        { "downloaded, half loaded", downloaded, std::nullopt, true, 0.5, 0.94, "Finalizing" },
        { "downloaded, load said done", downloaded, std::nullopt, true, 1.0, 0.96, "Finalizing" },
        { "loaded", loaded, std::nullopt, true, 1.0, 1.0, "Ready" },
        { "failed", error, std::nullopt, true, 0.5, 0, "0%" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<OfflineDownloadProgress> record;
        // Only a row with a download fraction gets a record. Its 59 seconds are what the ETA
        // footnotes show; without a record the footnote is a percentage or a word.
        if (c.download) {
            record = OfflineDownloadProgress { QStringLiteral("m"), 0, 0, *c.download, 1, 59 };
        }
        const double value = installProgress(c.state, record, c.started, c.load);
        EXPECT_DOUBLE_EQ(value, c.progress);
        EXPECT_EQ(installFootnote(c.state, record, value), QString::fromLatin1(c.footnote));
    }
}

TEST(OnboardingFiguresTest, TheRemainingTimeReadsBySize)
{
    // Below a minute the time reads in seconds, from there as minutes and padded seconds, and from
    // an hour with padded minutes as well.
    for (auto [seconds, text] :
        { std::pair { 59.0, "ETA 59s" }, std::pair { 61.0, "ETA 1:01" }, std::pair { 3600.0, "ETA 1:00:00" } }) {
        const OfflineDownloadProgress record { QStringLiteral("m"), 100, 50, 0.5, 1, seconds };
        EXPECT_EQ(installFootnote(OfflineModelState::downloading, record, 0.5), QString::fromLatin1(text));
        EXPECT_EQ(installStatus(OfflineModelState::downloading, record),
            QStringLiteral("Downloading privately to this computer."));
    }
    // No byte has arrived and the remaining time is infinite, so no ETA can be given: the footnote
    // falls back to the fraction, 0.37 as 37%, and the status still speaks of preparing.
    const OfflineDownloadProgress unknown { QStringLiteral("m"), 100, 0, 0.37, 0,
        std::numeric_limits<double>::infinity() };
    EXPECT_EQ(installFootnote(OfflineModelState::downloading, unknown, 0.37), QStringLiteral("37%"));
    EXPECT_EQ(installStatus(OfflineModelState::downloading, unknown), QStringLiteral("Preparing the download..."));
}

TEST(OnboardingFiguresTest, InlineProgressWaitsForTheFilesThenForTheModel)
{
    struct Case
    {
        const char* name;
        bool indexed;
        int files;
        double value;
        const char* badge;
    };
    // The load fraction is 0.3 in every row but shows only once indexing is done. Until then the
    // file count sets the value, from 0.05 with none to at most 0.95.
    for (const Case& c :
        { Case { "no files", false, 0, 0.05, "Indexing" }, Case { "two files", false, 2, 0.4, "Indexing" },
            Case { "many files", false, 9, 0.95, "Indexing" }, Case { "indexed", true, 9, 0.3, "Loading..." } }) {
        SCOPED_TRACE(c.name);
        const InlineProgress progress = inlineProgress(c.indexed, OfflineModelState::loading, 0.3, c.files);
        EXPECT_DOUBLE_EQ(progress.value, c.value);
        EXPECT_EQ(progress.badge, QString::fromLatin1(c.badge));
        EXPECT_EQ(progress.tips.size(), 2);
    }
    EXPECT_DOUBLE_EQ(inlineProgress(true, OfflineModelState::loading, std::nan(""), 0).value, 0.0)
        << "not a number is no progress";
    // A model that failed to load is not loading: the banner says so and offers a way on.
    const InlineProgress failed = inlineProgress(true, OfflineModelState::error, 0.5, 3);
    EXPECT_EQ(failed.headline, QStringLiteral("Your offline model could not be loaded."));
    EXPECT_EQ(failed.body, installStatus(OfflineModelState::error, std::nullopt));
    EXPECT_EQ(failed.badge, QStringLiteral("Error"));
    EXPECT_DOUBLE_EQ(failed.value, 0.0);
    EXPECT_TRUE(failed.modelFailed);
    EXPECT_TRUE(inlineProgress(false, OfflineModelState::error, 0.5, 3).modelFailed)
        << "indexing in progress hides the model's failure";
    // With no source added nothing is indexing: no bar fills for it, and a failed model still shows.
    const InlineProgress empty = inlineProgress(false, OfflineModelState::loading, 0.3, 0, std::nullopt, false);
    EXPECT_EQ(empty.headline, QStringLiteral("No source is added yet."));
    EXPECT_NE(empty.badge, QStringLiteral("Indexing"));
    EXPECT_DOUBLE_EQ(empty.value, 0.0);
    EXPECT_TRUE(inlineProgress(false, OfflineModelState::error, 0.5, 0, std::nullopt, false).modelFailed);
}

TEST(OnboardingFiguresTest, EmptyChatSaysWhatIsStillMissing)
{
    // The title names the first thing missing: a source, then the index, then the model. The
    // optional last argument turns loading into failed, and counts only while the model is not
    // ready.
    EXPECT_EQ(chatEmptyState(false, true, true).title, QStringLiteral("Add a source to unlock your first answer."));
    EXPECT_EQ(chatEmptyState(true, false, true).title, QStringLiteral("Your Brain is almost ready."));
    EXPECT_EQ(chatEmptyState(true, true, true).title, QStringLiteral("Ask a real question about your files."));
    EXPECT_EQ(chatEmptyState(true, true, false).title, QStringLiteral("The private model is still loading."));
    EXPECT_EQ(chatEmptyState(true, true, false, true).title, QStringLiteral("The private model could not be loaded."));
    EXPECT_EQ(chatEmptyState(true, true, true, true).title, QStringLiteral("Ask a real question about your files."))
        << "a model that answers is no failure";
}

} // namespace
