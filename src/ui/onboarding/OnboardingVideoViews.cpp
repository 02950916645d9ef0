#include "ui/onboarding/OnboardingVideoViews.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"

#include <QAudioOutput>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <limits>

namespace corvane::ui::onboarding {

using namespace corvane::onboarding::videos;

namespace {

class QtMediaPlayer : public MediaPlayer
{
public:
    QtMediaPlayer()
    {
        m_player.setAudioOutput(&m_audio);
        // Of all the status changes only EndOfMedia is passed on; loading, buffering and stalling
        // end nothing.
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia) {
                Q_EMIT playedToEnd();
            }
        });
    }
    bool isAvailable() const override { return m_player.isAvailable(); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void setSource(const QUrl& source) override { m_player.setSource(source); }
    QUrl source() const override { return m_player.source(); }
    double positionSeconds() const override { return double(m_player.position()) / 1000.0; }
    double durationSeconds() const override
    {
        // Qt reports 0 while it has no valid media, and NaN stands for that unknown length: a
        // division by it stays NaN, which never equals 1.0, whereas a zero length could pass for a
        // finished video.
        const qint64 duration = m_player.duration();
        return duration > 0 ? double(duration) / 1000.0 : std::numeric_limits<double>::quiet_NaN();
    }
    // Qt counts in whole milliseconds, so 1.5 seconds becomes 1500 and anything finer is cut off.
    void seek(double seconds) override { m_player.setPosition(qint64(seconds * 1000)); }
    QMediaPlayer& qt() { return m_player; }

private:
    // Declared before the player that points to it, so it is built first and destroyed last.
    QAudioOutput m_audio;
    QMediaPlayer m_player;
};

/// Where nothing can play: the series offers each video as a link instead.
class NoMediaPlayer : public MediaPlayer
{
public:
    bool isAvailable() const override { return false; }
    void play() override { }
    void pause() override { }
    void setSource(const QUrl& source) override { m_source = source; }
    QUrl source() const override { return m_source; }
    double positionSeconds() const override { return 0; }
    double durationSeconds() const override { return std::numeric_limits<double>::quiet_NaN(); }

private:
    QUrl m_source;
};

/// Whether Qt Multimedia can play here. Its GStreamer backend fails inside the player's constructor
/// when GStreamer's playback elements are not installed, so the player is made only where they are,
/// or where the FFmpeg backend was chosen for the process.
bool mediaCanPlay()
{
    if (qgetenv("QT_MEDIA_BACKEND") == "ffmpeg") {
        return true;
    }
    // An unset variable gives an empty list, and empty entries are dropped: "/a::/b" yields /a and
    // /b. The usual system folders are then added, and one folder holding the playback plugin is
    // enough.
    QStringList folders = qEnvironmentVariable("GST_PLUGIN_SYSTEM_PATH").split(u':', Qt::SkipEmptyParts);
    folders << QStringLiteral("/usr/lib/x86_64-linux-gnu/gstreamer-1.0") << QStringLiteral("/usr/lib64/gstreamer-1.0")
            << QStringLiteral("/usr/lib/gstreamer-1.0") << QStringLiteral("/usr/lib/aarch64-linux-gnu/gstreamer-1.0");
    return std::any_of(folders.begin(), folders.end(),
        [](const QString& folder) { return QFile::exists(folder + QStringLiteral("/libgstplayback.so")); });
}

} // namespace

std::unique_ptr<MediaPlayer> makeQtMediaPlayer()
{
    if (!mediaCanPlay()) {
        return std::make_unique<NoMediaPlayer>();
    }
    return std::make_unique<QtMediaPlayer>();
}

QWidget* makeVideoSurface(MediaPlayer& player)
{
    // Only the Qt player has a video output to connect, so any other implementation gives a null
    // surface. The widget returned has no parent, which leaves its ownership to the caller.
    auto* qtPlayer = dynamic_cast<QtMediaPlayer*>(&player);
    if (!qtPlayer || !player.isAvailable()) {
        return nullptr;
    }
    auto* video = new QVideoWidget;
    qtPlayer->qt().setVideoOutput(video);
    return video;
}

OnboardingView::OnboardingView(KeyValueStore& defaults, std::unique_ptr<MediaPlayer> player, int index,
    Callbacks callbacks, std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_steps(catalogue(defaults.stringValue(videoHostKey, defaultVideoHost())))
    , m_callbacks(std::move(callbacks))
    , m_openUrl(std::move(openUrl))
{
    // Written straight to the store and not through setCurrentIndex, which would use the service,
    // the bar and the button before they exist. The video itself is loaded on the first show.
    if (index != -1) {
        m_defaults.setValue(currentStepKey, index);
    }
    // Taken before the player is moved into the service. The move passes on ownership but leaves
    // the object where it is, so the pointer still serves to attach the video output below.
    auto* qtPlayer = dynamic_cast<QtMediaPlayer*>(player.get());
    const bool playable = player->isAvailable();
    m_service = std::make_unique<VideoService>(std::move(player));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_list = new QWidget;
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int position = 0; position < m_steps.size(); ++position) {
        auto* rowButton = new QPushButton(m_steps[position].name);
        rowButton->setCheckable(true);
        rowButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        rowButton->setCursor(Qt::PointingHandCursor);
        connect(rowButton, &QPushButton::clicked, this, [this, position] {
            setCurrentIndex(position);
            // A click toggles a checkable button, so clicking the current row unchecks it, and
            // setCurrentIndex returns early for an unchanged step. This call puts the highlight
            // back.
            refresh();
        });
        column->addWidget(rowButton);
        m_rows.append(rowButton);
    }
    row->addWidget(m_list);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    if (playable && qtPlayer) {
        auto* video = new QVideoWidget;
        qtPlayer->qt().setVideoOutput(video);
        right->addWidget(video, 1);
    } else {
        // Nothing can play here: the video opens in the browser instead.
        auto* link = new QPushButton(QStringLiteral("Watch video"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QPushButton::clicked, this, [this] {
            // The step is read at the click, so the link follows the series. Without an opener, or
            // with a stored step outside the series, the click does nothing.
            const int step = currentIndex();
            if (m_openUrl && step >= 0 && step < m_steps.size()) {
                m_openUrl(QUrl(m_steps[step].herf));
            }
        });
        m_watch = link;
        right->addStretch(1);
        right->addWidget(link, 0, Qt::AlignCenter);
        right->addStretch(1);
    }
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(12, 12, 12, 12);
    m_bar = new QProgressBar;
    m_bar->setAccessibleName(QStringLiteral("Onboarding Progress"));
    m_bar->setFormat(QStringLiteral("Onboarding Progress"));
    m_bar->setMaximumWidth(150);
    // The maximum is the video count and not the last index: with 5 videos the bar is full at 5,
    // which is reached only once the series is complete.
    m_bar->setRange(0, int(m_steps.size()));
    progressRow->addWidget(m_bar);
    progressRow->addStretch(1);
    m_button = new QPushButton;
    connect(m_button, &QPushButton::clicked, this, [this] {
        const int next = currentIndex() + 1;
        if (next >= 0 && next < m_steps.size()) {
            setCurrentIndex(next);
        } else {
            setComplete(true);
        }
        refresh();
    });
    progressRow->addWidget(m_button);
    right->addLayout(progressRow);
    row->addLayout(right, 1);

    // Subscribed after the widgets are built, because a report of 1.0 leads through
    // completionChanged to refresh, which uses the bar and the button.
    m_service->time.subscribe(
        this, [this](const std::optional<double>&) { completionChanged(m_service->completionPercentage()); });
    refresh();
}

int OnboardingView::currentIndex() const
{
    return m_defaults.intValue(currentStepKey, 0);
}

void OnboardingView::setCurrentIndex(int index)
{
    // Choosing the current step again neither reloads its video nor reports progress.
    if (index == currentIndex()) {
        return;
    }
    // Stored before switchVideos, which reads the step back from the store. With 5 videos,
    // setCurrentIndex(7) stores 7, then switchVideos calls back in with 4, which is stored and
    // loaded; onProgress then runs for both calls.
    m_defaults.setValue(currentStepKey, index);
    switchVideos();
    if (m_callbacks.onProgress) {
        m_callbacks.onProgress();
    }
    refresh();
}

void OnboardingView::setComplete(bool complete)
{
    // onComplete runs once for each change from false to true. A repeated true is ignored, so Done
    // pressed twice reports one completion.
    if (complete == m_complete) {
        return;
    }
    m_complete = complete;
    if (complete && m_callbacks.onComplete) {
        m_callbacks.onComplete();
    }
    refresh();
}

int OnboardingView::progress() const
{
    // With 5 videos, step 4 gives 4 while the last one plays and 5 once complete. The clamp covers
    // a stored step outside the series, such as 9, which gives 5.
    const int value = currentIndex() + (m_complete ? 1 : 0);
    return std::clamp(value, 0, int(m_steps.size()));
}

void OnboardingView::switchVideos()
{
    const int step = currentIndex();
    const int count = int(m_steps.size());
    // A step out of the series is brought back into it (and stored), which loads that video.
    if (step >= count || step < 0) {
        setCurrentIndex(step < 0 ? 0 : count - 1);
        return;
    }
    // A video that fails to start is only logged: the step stays stored and the series can still
    // be moved on by hand.
    if (Result<void> started = m_service->setPlayer(QUrl(m_steps[step].herf)); !started) {
        print(QStringLiteral("[Onboarding] Video not started: "), started.error().message());
    }
}

void OnboardingView::completionChanged(double fraction)
{
    // Guards against a repeated report: two notices of 1.0 in a row advance the series by one
    // video and not two. The field starts at -1, so the first real fraction gets through.
    if (fraction == m_lastFraction) {
        return;
    }
    // Recorded before the step moves, so that a report of the same fraction arriving during the
    // change is dropped above.
    m_lastFraction = fraction;
    // Only a video played exactly to its end moves the series; an unknown fraction never does.
    if (fraction != 1.0) {
        return;
    }
    const int next = currentIndex() + 1;
    if (next >= 0 && next < m_steps.size()) {
        setCurrentIndex(next);
    } else {
        setComplete(true);
        setCurrentIndex(int(m_steps.size()));
    }
}

void OnboardingView::refresh()
{
    const int step = currentIndex();
    for (int position = 0; position < m_rows.size(); ++position) {
        m_rows[position]->setChecked(position == step);
    }
    m_bar->setValue(progress());
    const int next = step + 1;
    // With 5 videos, step 3 has a next one and reads "Skip"; step 4 reads "Done". The test matches
    // the one in the button's click handler, so label and action agree.
    m_button->setText(next >= 0 && next < m_steps.size() ? QStringLiteral("Skip") : QStringLiteral("Done"));
}

void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loading waits for the first show, and later shows leave the player alone, so hiding and
    // showing the view does not load the video again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (currentIndex() != m_steps.size()) {
            switchVideos();
        }
        refresh();
    }
}

void OnboardingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The title list keeps a fifth of the view: 1000 pixels wide gives it 200.
    m_list->setFixedWidth(int(width() * 0.2));
}

OnboardingUsageView::OnboardingUsageView(KeyValueStore& defaults, PlayerFactory players, int index,
    std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_players(std::move(players))
    , m_openUrl(std::move(openUrl))
{
    m_stack = new QStackedLayout(this);
    auto* restartPage = new QWidget;
    auto* restartLayout = new QVBoxLayout(restartPage);
    m_restart = new QPushButton(QStringLiteral("restart"));
    restartLayout->addWidget(m_restart, 0, Qt::AlignCenter);
    // Added first, so the restart page is index 0, the index the completion timer switches to.
    m_stack->addWidget(restartPage);
    connect(m_restart, &QPushButton::clicked, this, [this] { showSeries(0); });
    showSeries(index);
}

void OnboardingUsageView::showSeries(int index)
{
    // A running series is replaced and not rewound, so completion and the last fraction start
    // afresh. QPointer clears itself if the old view is already gone.
    if (m_series) {
        m_series->deleteLater();
    }
    OnboardingView::Callbacks callbacks;
    callbacks.onComplete = [this] {
        // The delay leaves the finished series in sight for 2000 ms. With this widget as the
        // timer's context, the switch is dropped if the widget is destroyed first.
        QTimer::singleShot(restartDelayMs, this, [this] { m_stack->setCurrentIndex(0); });
    };
    // The factory is called for each series because the view takes over its player. Passing 0
    // stores the first step; passing -1 resumes the stored one.
    m_series = new OnboardingView(m_defaults, m_players(), index, std::move(callbacks), m_openUrl);
    m_stack->addWidget(m_series);
    m_stack->setCurrentWidget(m_series);
}

} // namespace corvane::ui::onboarding

#include "moc_OnboardingVideoViews.cpp"
