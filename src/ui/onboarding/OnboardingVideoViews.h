#pragma once

#include "onboarding/video/VideoService.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QProgressBar;
class QPushButton;
class QStackedLayout;

namespace corvane {
class KeyValueStore;
}

namespace corvane::ui::onboarding {

/// The program's media player: Qt Multimedia when a backend is there.
std::unique_ptr<corvane::onboarding::videos::MediaPlayer> makeQtMediaPlayer();
/// A view showing what `player` plays, or null where it shows nothing (no backend, a double).
QWidget* makeVideoSurface(corvane::onboarding::videos::MediaPlayer& player);

/// The onboarding video series: the titles on the left (the current one highlighted, each
/// selectable), the player on the right and a progress row under it ("Skip", or "Done" at the last
/// video). It plays the stored step, moves on by itself when a video has played to its end, and
/// stores the step. Without a media backend the player is a "Watch video" link.
class OnboardingView : public QWidget
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void()> onComplete;
        std::function<void()> onProgress;
    };

    /// `index` -1 keeps the stored step; any other value is stored at once.
    OnboardingView(KeyValueStore& defaults, std::unique_ptr<corvane::onboarding::videos::MediaPlayer> player, int index,
        Callbacks callbacks, std::function<bool(const QUrl&)> openUrl, QWidget* parent = nullptr);

    int currentIndex() const;
    void setCurrentIndex(int index);
    bool isComplete() const { return m_complete; }
    void setComplete(bool complete);
    /// The bar's value: the step (plus one once complete), held within 0 and the video count.
    int progress() const;
    corvane::onboarding::videos::VideoService& videoService() const { return *m_service; }
    const QList<corvane::onboarding::videos::OnboardingModel>& steps() const { return m_steps; }
    QList<QPushButton*> rows() const { return m_rows; }
    QPushButton* progressButton() const { return m_button; }
    QProgressBar* progressBar() const { return m_bar; }
    /// The link shown in place of the player where nothing can play.
    QAbstractButton* watchLink() const { return m_watch; }
    /// The player's fraction changed: the automatic advance and the last video's completion.
    void completionChanged(double fraction);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void switchVideos();
    void refresh();

    KeyValueStore& m_defaults;
    QList<corvane::onboarding::videos::OnboardingModel> m_steps;
    std::unique_ptr<corvane::onboarding::videos::VideoService> m_service;
    Callbacks m_callbacks;
    std::function<bool(const QUrl&)> m_openUrl;
    bool m_complete = false;
    bool m_shownOnce = false;
    QWidget* m_list = nullptr;
    QList<QPushButton*> m_rows;
    QPushButton* m_button = nullptr;
    QProgressBar* m_bar = nullptr;
    QAbstractButton* m_watch = nullptr;
    double m_lastFraction = -1;
};

/// The series with its own ending: two seconds after completion a "restart" button takes its
/// place, which starts the series again from the first video.
class OnboardingUsageView : public QWidget
{
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<corvane::onboarding::videos::MediaPlayer>()>;
    OnboardingUsageView(KeyValueStore& defaults, PlayerFactory players, int index,
        std::function<bool(const QUrl&)> openUrl, QWidget* parent = nullptr);

    static constexpr int restartDelayMs = 2000;
    OnboardingView* series() const { return m_series; }
    QPushButton* restartButton() const { return m_restart; }

private:
    void showSeries(int index);

    KeyValueStore& m_defaults;
    PlayerFactory m_players;
    std::function<bool(const QUrl&)> m_openUrl;
    QStackedLayout* m_stack = nullptr;
    QPointer<OnboardingView> m_series;
    QPushButton* m_restart = nullptr;
};

} // namespace corvane::ui::onboarding
