#include "ui/classic/Tutorial.h"

#include "foundation/UserDefaults.h"
#include "onboarding/video/VideoService.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

namespace corvane::ui::tutorial_test {

using corvane::onboarding::videos::MediaPlayer;

/// A player that plays nothing: the test ends its video.
class ScriptedPlayer : public MediaPlayer
{
public:
    bool isAvailable() const override { return true; }
    void play() override
    {
        playing = true;
        ++plays;
    }
    void pause() override { playing = false; }
    void setSource(const QUrl& url) override { current = url; }
    QUrl source() const override { return current; }
    double positionSeconds() const override { return position; }
    double durationSeconds() const override { return 120; }
    void seek(double seconds) override { position = seconds; }

    /// Plays to the end, as a real player reports it.
    void reachEnd()
    {
        position = 120;
        playing = false;
        Q_EMIT playedToEnd();
        QCoreApplication::processEvents();
    }

    bool playing = false;
    int plays = 0;
    double position = 0;
    QUrl current;
};

const QUrl video(QStringLiteral("https://videos.example/Onboard-latest.mp4"));

// The video loops from `addObserver` on: each end starts it again from the beginning; after
// `removeObserver` it stops where it is and an end leaves it there.
TEST(TutorialTest, TheVideoLoopsOnlyBetweenAddAndRemoveObserver)
{
    auto owned = std::make_unique<ScriptedPlayer>();
    ScriptedPlayer& player = *owned;
    Tutorial tutorial(std::move(owned), new QWidget, video, {});
    EXPECT_EQ(player.current, video);
    EXPECT_EQ(tutorial.title(), u"2 Mins Tutorial");
    ASSERT_NE(tutorial.playButton(), nullptr);
    EXPECT_EQ(tutorial.watchLink(), nullptr);
    EXPECT_FALSE(player.playing) << "the view never starts by itself";

    player.reachEnd();
    EXPECT_FALSE(player.playing) << "without the observer the video stays at its end";
    EXPECT_EQ(player.position, 120);

    tutorial.addObserver();
    tutorial.addObserver();
    QTest::mouseClick(tutorial.playButton(), Qt::LeftButton);
    ASSERT_TRUE(player.playing);
    for (int end = 0; end < 2; ++end) {
        player.reachEnd();
        EXPECT_TRUE(player.playing);
        EXPECT_EQ(player.position, 0);
    }
    EXPECT_EQ(player.plays, 3) << "one restart per end, however often the observer was added";

    player.position = 40;
    tutorial.removeObserver();
    EXPECT_FALSE(tutorial.isLooping());
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.position, 40) << "stopped where it was";
    QTest::mouseClick(tutorial.playButton(), Qt::LeftButton);
    player.reachEnd();
    EXPECT_FALSE(player.playing) << "resumed by hand, the end no longer restarts it";
}

// Another video of the program ending does not restart the tutorial.
TEST(TutorialTest, AnotherPlayersEndDoesNotRestartTheTutorial)
{
    auto owned = std::make_unique<ScriptedPlayer>();
    ScriptedPlayer& player = *owned;
    Tutorial tutorial(std::move(owned), new QWidget, video, {});
    tutorial.addObserver();
    ScriptedPlayer other;
    other.reachEnd();
    EXPECT_EQ(player.plays, 0);
}

// Where nothing can play, the video is a link that opens it in the browser.
TEST(TutorialTest, WithoutASurfaceTheVideoIsALinkToItsAddress)
{
    QList<QUrl> opened;
    Tutorial tutorial(std::make_unique<ScriptedPlayer>(), nullptr, video, [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_EQ(tutorial.playButton(), nullptr);
    ASSERT_NE(tutorial.watchLink(), nullptr);
    QTest::mouseClick(tutorial.watchLink(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl> { video });
}

TEST(TutorialTest, TheVideoAddressFollowsTheVideoHostSetting)
{
    auto defaults = UserDefaults::createTemporary();
    EXPECT_EQ(Tutorial::videoUrl(*defaults).path(), u"/Onboard-latest.mp4");
    EXPECT_EQ(Tutorial::videoUrl(*defaults).scheme(), u"https");
    defaults->setValue(corvane::onboarding::videos::videoHostKey, QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_EQ(Tutorial::videoUrl(*defaults), QUrl(QStringLiteral("http://127.0.0.1:9/Onboard-latest.mp4")));
}

} // namespace corvane::ui::tutorial_test
