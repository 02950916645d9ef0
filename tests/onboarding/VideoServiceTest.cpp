#include "onboarding/video/VideoService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace corvane::onboarding::videos;

namespace {

/// A player that plays nothing: the test sets its position and duration.
class ScriptedPlayer : public MediaPlayer
{
public:
    bool isAvailable() const override { return true; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void setSource(const QUrl& url) override
    {
        current = url;
        sources.append(url);
    }
    QUrl source() const override { return current; }
    double positionSeconds() const override { return position; }
    double durationSeconds() const override { return duration; }

    bool playing = false;
    QUrl current;
    QList<QUrl> sources;
    double position = 0;
    double duration = std::numeric_limits<double>::quiet_NaN();
};

TEST(VideoServiceTest, ANewServiceHasNoFraction)
{
    VideoService service(std::make_unique<ScriptedPlayer>());
    EXPECT_EQ(service.completionPercentage(), -1);
    service.observeTime();
    EXPECT_EQ(service.completionPercentage(), -1) << "a time without a video is no fraction";
}

TEST(VideoServiceTest, NoAddressLeavesThePlayingVideoPlaying)
{
    auto owned = std::make_unique<ScriptedPlayer>();
    ScriptedPlayer& player = *owned;
    VideoService service(std::move(owned));
    ASSERT_TRUE(service.setPlayer(QUrl(u"https://videos.example/one.mp4"_qs)));
    EXPECT_TRUE(player.playing);
    const Result<void> missing = service.setPlayer(std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), VideoService::missingURL);
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(player.current, QUrl(u"https://videos.example/one.mp4"_qs));
    // A switch clears the old video before the new one starts.
    ASSERT_TRUE(service.setPlayer(QUrl(u"https://videos.example/two.mp4"_qs)));
    EXPECT_EQ(player.sources.mid(2), (QList { QUrl(), QUrl(u"https://videos.example/two.mp4"_qs) }));
}

TEST(VideoServiceTest, OnlyAKnownDurationGivesAFraction)
{
    auto owned = std::make_unique<ScriptedPlayer>();
    ScriptedPlayer& player = *owned;
    VideoService service(std::move(owned));
    ASSERT_TRUE(service.setPlayer(QUrl(u"https://videos.example/one.mp4"_qs)));
    player.position = 12;
    service.observeTime();
    EXPECT_TRUE(std::isnan(service.completionPercentage()));
    EXPECT_NE(service.completionPercentage(), 1.0);
    player.duration = 24;
    service.observeTime();
    EXPECT_DOUBLE_EQ(service.completionPercentage(), 0.5);
    player.position = 24;
    service.observeTime();
    EXPECT_EQ(service.completionPercentage(), 1.0);
}

TEST(VideoServiceTest, TheCatalogueHasSevenVideosOnTheHost)
{
    const QList<OnboardingModel> videos = catalogue(u"http://127.0.0.1:9/"_qs);
    ASSERT_EQ(videos.size(), 7);
    EXPECT_EQ(videos.first().name, u"Basic Features"_qs);
    EXPECT_EQ(videos.first().herf, u"http://127.0.0.1:9/onboarding-part1-basics.mp4"_qs);
    EXPECT_EQ(videos.last().name, u"Duzev Arizi"_qs);
}

// Each end of the model's own player pulses the flag once; another player ending does not.
TEST(PlayerViewModelTest, OnlyItsOwnPlayersEndPulsesVideoDone)
{
    auto owned = std::make_unique<ScriptedPlayer>();
    ScriptedPlayer& player = *owned;
    PlayerViewModel model(std::move(owned), QUrl(u"https://videos.example/sample.mp4"_qs));
    EXPECT_EQ(player.current, QUrl(u"https://videos.example/sample.mp4"_qs));
    EXPECT_FALSE(player.playing) << "the model never starts its player";
    QList<bool> seen;
    model.videoDone.subscribe(&model, [&seen](bool done) { seen.append(done); });

    ScriptedPlayer other;
    Q_EMIT other.playedToEnd();
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty()) << "another video's end is not this one's";

    for (int end = 1; end <= 2; ++end) {
        Q_EMIT player.playedToEnd();
        EXPECT_TRUE(model.videoDone.get());
        QCoreApplication::processEvents();
        EXPECT_FALSE(model.videoDone.get());
    }
    EXPECT_EQ(seen, (QList<bool> { true, false, true, false }));
}

} // namespace
