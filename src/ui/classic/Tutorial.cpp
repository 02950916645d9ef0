#include "ui/classic/Tutorial.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "onboarding/video/VideoService.h"
#include "ui/classic/ClassicControls.h"
#include "ui/kit/CorvaneText.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

using corvane::onboarding::videos::MediaPlayer;
using corvane::onboarding::videos::PlayerViewModel;

Tutorial::Tutorial(
    std::unique_ptr<MediaPlayer> player, QWidget* surface, QUrl video, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent)
    , m_model(new PlayerViewModel(std::move(player), video, this))
    , m_video(std::move(video))
{
    setObjectName(QStringLiteral("tutorial"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    if (surface) {
        auto* stage = new QWidget(this);
        stage->setFixedSize(640, 400);
        auto* stageColumn = new QVBoxLayout(stage);
        stageColumn->setContentsMargins(0, 0, 0, 0);
        stageColumn->addWidget(surface, 1);
        auto* play = new QPushButton(QStringLiteral("Play"), stage);
        play->setObjectName(QStringLiteral("tutorialPlay"));
        play->setCursor(Qt::PointingHandCursor);
        stageColumn->addWidget(play, 0, Qt::AlignHCenter);
        connect(play, &QPushButton::clicked, this, [this, play] {
            m_playing = !m_playing;
            if (m_playing) {
                m_model->player().play();
            } else {
                m_model->player().pause();
            }
            play->setText(m_playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
        });
        m_play = play;
        column->addWidget(stage, 0, Qt::AlignHCenter);
    } else {
        // Nothing can play here: the video opens in the browser instead.
        auto* stage = new QFrame(this);
        stage->setFrameShape(QFrame::StyledPanel);
        stage->setFixedSize(640, 400);
        auto* stageColumn = new QVBoxLayout(stage);
        QPushButton* link = classic::linkButton(QStringLiteral("Watch video"), stage);
        link->setObjectName(QStringLiteral("tutorialWatch"));
        stageColumn->addWidget(link, 0, Qt::AlignCenter);
        connect(link, &QPushButton::clicked, this, [this, openUrl] {
            if (openUrl && m_video.isValid()) {
                openUrl(m_video);
            }
        });
        m_watch = link;
        column->addWidget(stage, 0, Qt::AlignHCenter);
    }
    column->addSpacing(30);
    m_title
        = new CorvaneText(QStringLiteral("2 Mins Tutorial"), TextStyleType::bold, 28, KitColor::primary(), 1.0, this);
    m_title->setObjectName(QStringLiteral("tutorialTitle"));
    column->addWidget(m_title, 0, Qt::AlignHCenter);
}

Tutorial::~Tutorial() = default;

QUrl Tutorial::videoUrl(const KeyValueStore& defaults)
{
    QString host = defaults.stringValue(
        corvane::onboarding::videos::videoHostKey, corvane::onboarding::videos::defaultVideoHost());
    if (host.endsWith(u'/')) {
        host.chop(1);
    }
    return QUrl(host + QStringLiteral("/Onboard-latest.mp4"));
}

void Tutorial::addObserver()
{
    if (m_looping) {
        return;
    }
    m_looping = m_model->videoDone.subscribe(this, [this](bool done) {
        if (!done) {
            return;
        }
        print("PLAY PLAy");
        m_model->player().seek(0);
        m_model->player().play();
    });
}

void Tutorial::removeObserver()
{
    print("Close");
    m_model->player().pause();
    m_playing = false;
    if (m_play) {
        m_play->setText(QStringLiteral("Play"));
    }
    QObject::disconnect(m_looping);
    m_looping = {};
}

MediaPlayer& Tutorial::player() const
{
    return m_model->player();
}

QString Tutorial::title() const
{
    return m_title->text();
}

void Tutorial::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    print("ContentView onAppear fired");
}

void Tutorial::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    print("ContentView onDisappear fired");
}

} // namespace corvane::ui

#include "moc_Tutorial.cpp"
