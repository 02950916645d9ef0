#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;

namespace corvane {
class KeyValueStore;
}

namespace corvane::onboarding::videos {
class MediaPlayer;
class PlayerViewModel;
} // namespace corvane::onboarding::videos

namespace corvane::ui {

/// The "2 Mins Tutorial": the tutorial video with a play button (or a "Watch video" link where
/// nothing can play here) over its title. It never starts playing by itself; `addObserver` makes
/// the video start again from the beginning each time it ends, `removeObserver` pauses it and ends
/// that. Only its own player's end restarts it.
class Tutorial : public QWidget
{
    Q_OBJECT
public:
    /// `surface` shows what `player` plays; null where nothing can play, and the video is then a
    /// link to `video` in the browser.
    Tutorial(std::unique_ptr<corvane::onboarding::videos::MediaPlayer> player, QWidget* surface, QUrl video,
        UrlOpener openUrl, QWidget* parent = nullptr);
    ~Tutorial() override;

    /// The tutorial video: the onboarding videos' host (a setting) and "/Onboard-latest.mp4".
    static QUrl videoUrl(const KeyValueStore& defaults);

    void addObserver();
    void removeObserver();
    bool isLooping() const { return static_cast<bool>(m_looping); }

    corvane::onboarding::videos::MediaPlayer& player() const;
    /// Null where nothing can play.
    QAbstractButton* playButton() const { return m_play; }
    /// Null where the video plays here.
    QAbstractButton* watchLink() const { return m_watch; }
    QString title() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    corvane::onboarding::videos::PlayerViewModel* m_model;
    QUrl m_video;
    QAbstractButton* m_play = nullptr;
    QAbstractButton* m_watch = nullptr;
    QLabel* m_title;
    QMetaObject::Connection m_looping;
    bool m_playing = false;
};

} // namespace corvane::ui
