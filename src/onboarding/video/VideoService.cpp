/*
 * Builds the addresses of the tutorial videos and wraps media players in two observable models.
 * The service copies its player's position into `time` on a timer, and its progress figure divides
 * that stored value, not the live position, by the duration. The view model turns its player's end
 * signal into a short pulse. Each model owns the player it is given.
 */
#include "onboarding/video/VideoService.h"

#include "foundation/DebugLog.h"

#include <QTimer>

#include <cmath>
#include <limits>

namespace corvane::onboarding::videos {

QString defaultVideoHost()
{
    return QStringLiteral("https://videos.corvane.app");
}

QList<OnboardingModel> catalogue(const QString& host)
{
    // `at` adds its own slash, so one trailing slash is dropped here; a host written with or
    // without it yields the same addresses.
    const QString base = host.endsWith(u'/') ? host.chopped(1) : host;
    const auto at = [&base](const char* file) -> QString {
        return base + u'/' + QString::fromLatin1(file);
    };
    return {
        { QStringLiteral("Basic Features"), at("onboarding-part1-basics.mp4") },
        { QStringLiteral("Rewrite & Shortcuts"), at("onboaring-part2-rewrite.mp4") },
        { QStringLiteral("Smart Reply"), at("onboaring-part3-reply.mp4") },
        { QStringLiteral("Zudav Adiduda"), at("onboaring-part4-supercommand.mp4") },
        { QStringLiteral("Snippets"), at("onboaring-part5-snippets.mp4") },
        { QStringLiteral("Utilities"), at("onboaring-part6-utilities.mp4") },
        { QStringLiteral("Duzev Arizi"), at("onboarding-part7-brain.mp4") },
    };
}

MediaPlayer::~MediaPlayer() = default;

VideoService::VideoService(std::unique_ptr<MediaPlayer> player, QObject* parent)
    : ObservableObject(parent)
    , m_player(std::move(player))
{
    // As a child of the service the timer ends with it. The first report comes one interval after
    // construction, so `time` stays empty until then.
    auto* observer = new QTimer(this);
    observer->setInterval(observerIntervalMs);
    connect(observer, &QTimer::timeout, this, &VideoService::observeTime);
    observer->start();
}

VideoService::~VideoService() = default;

void VideoService::observeTime()
{
    time.set(m_player->positionSeconds());
}

double VideoService::completionPercentage() const
{
    if (!time.get() || m_player->source().isEmpty()) {
        return -1;
    }
    const double duration = m_player->durationSeconds();
    if (std::isnan(duration) || duration <= 0) {
        // An unknown duration: no fraction yet, and certainly not a finished video.
        return std::numeric_limits<double>::quiet_NaN();
    }
    // A stored time of 30 with a duration of 120 gives 0.25.
    return *time.get() / duration;
}

Result<void> VideoService::setPlayer(const std::optional<QUrl>& url)
{
    if (!url || !url->isValid() || url->isEmpty()) {
        return AppError(QStringLiteral("Onboarding.Video"), 1, missingURL);
    }
    // The address has been checked by now, so a refused one never interrupts the playing video.
    m_player->pause();
    m_player->setSource(QUrl());
    m_player->setSource(*url);
    m_player->play();
    return {};
}

PlayerViewModel::PlayerViewModel(std::unique_ptr<MediaPlayer> player, const QUrl& source, QObject* parent)
    : ObservableObject(parent)
    , m_player(std::move(player))
{
    m_player->setSource(source);
    // Only this model's own player: another video ending elsewhere in the program is not ours.
    connect(m_player.get(), &MediaPlayer::playedToEnd, this, [this] {
        // The reset waits for a later event loop turn, so observers of `videoDone` get to see true
        // first. With `this` as context it is dropped if the model is gone by then.
        videoDone.set(true);
        print("Video done");
        QTimer::singleShot(0, this, [this] { videoDone.set(false); });
    });
}

PlayerViewModel::~PlayerViewModel() = default;

} // namespace corvane::onboarding::videos

#include "moc_VideoService.cpp"
