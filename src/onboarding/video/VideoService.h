#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace corvane::onboarding::videos {

/// One video of the onboarding series.
struct OnboardingModel
{
    QString name;
    /// The address of the video's MP4 file.
    QString herf;
    bool operator==(const OnboardingModel&) const = default;
};

/// The stored position in the series (shared with the older walkthrough and the menu's progress).
inline const QString currentStepKey = QStringLiteral("Onboarding.CurrentStep");
/// The setting naming the host the videos are streamed from ("https://…"); the maker's when unset.
inline const QString videoHostKey = QStringLiteral("onboardingVideoHost");
QString defaultVideoHost();

/// The seven tutorial videos on `host`, in series order.
QList<OnboardingModel> catalogue(const QString& host);

/// What the series needs of a media player: the program's plays through Qt Multimedia, tests
/// give a double. GUI thread.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaPlayer() override;

    /// Whether anything can play here (a media backend is installed).
    virtual bool isAvailable() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    /// An empty address clears the current video.
    virtual void setSource(const QUrl& source) = 0;
    virtual QUrl source() const = 0;
    virtual double positionSeconds() const = 0;
    /// Not a number while the duration is unknown.
    virtual double durationSeconds() const = 0;
    /// Moves the current video to `seconds` from its start; a player that cannot seek ignores it.
    virtual void seek(double seconds) { Q_UNUSED(seconds); }

Q_SIGNALS:
    /// The current video played to its end.
    void playedToEnd();
};

/// Owns one player and pulses `videoDone` (true, then false on the next turn of the event loop)
/// each time that player, and no other, plays to its end. It never starts, pauses or seeks the
/// player. GUI thread.
class PlayerViewModel : public ObservableObject
{
    Q_OBJECT
public:
    /// The player is given `source` at once.
    PlayerViewModel(std::unique_ptr<MediaPlayer> player, const QUrl& source, QObject* parent = nullptr);
    ~PlayerViewModel() override;

    MediaPlayer& player() const { return *m_player; }
    Published<bool> videoDone { this, false };

private:
    std::unique_ptr<MediaPlayer> m_player;
};

/// Plays one video of the series at a time and reports how far it has played: the time is read
/// every half second while the service lives. GUI thread.
class VideoService : public ObservableObject
{
    Q_OBJECT
public:
    explicit VideoService(std::unique_ptr<MediaPlayer> player, QObject* parent = nullptr);
    ~VideoService() override;

    static constexpr int observerIntervalMs = 500;
    /// The error of `setPlayer` without an address.
    static inline const QString missingURL = QStringLiteral("missingURL");

    MediaPlayer& player() const { return *m_player; }
    /// The playback time last reported; none until the first report.
    Published<std::optional<double>> time { this };

    /// The fraction of the current video played: -1 without a time or a video; not clamped, and
    /// not a number while the video's duration is unknown.
    double completionPercentage() const;
    /// Stops the current video and starts `url`; without an address nothing changes (the playing
    /// video plays on) and the error is `missingURL`.
    Result<void> setPlayer(const std::optional<QUrl>& url);
    /// One report of the periodic observer (its timer calls it).
    void observeTime();

private:
    std::unique_ptr<MediaPlayer> m_player;
};

} // namespace corvane::onboarding::videos
