#include "ui/palette/SuperCommandMicView.h"

#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "platform/AudioCapture.h"
#include "ui/audio/TranscriptionWindow.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

namespace corvane::ui {

SuperCommandMicView::SuperCommandMicView(TranscriptionServices services, const KeyValueStore& settings, QWidget* parent)
    : QToolButton(parent)
    , m_services(services)
    , m_settings(settings)
    , m_controller(std::move(services))
{
    setObjectName(QStringLiteral("paletteMic"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Dictate"));
    setAccessibleName(toolTip());
    m_watch.setInterval(250);
    // The recorder may stop by itself (the device went away): what it has is not dropped silently.
    connect(&m_watch, &QTimer::timeout, this, [this] {
        if (m_state == State::recording && m_services.capture && !m_services.capture->isRecording()) {
            detach(m_controller.toggleRecord(languageCode()), QStringLiteral("palette dictation"));
        }
    });
    m_pulse.setStartValue(16);
    m_pulse.setEndValue(19);
    m_pulse.setDuration(1000);
    m_pulse.setLoopCount(-1);
    m_pulse.setEasingCurve(QEasingCurve::InOutSine);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setIconSize(QSize(value.toInt(), value.toInt())); });
    connect(this, &QToolButton::clicked, this, &SuperCommandMicView::toggle);
    connect(&m_controller, &TranscriptionController::changed, this, &SuperCommandMicView::follow);
    follow();
}

SuperCommandMicView::~SuperCommandMicView()
{
    m_controller.close();
    // The controller outlives the timer and the animation declared after it, and closes itself
    // again as it goes: that last change must not reach a view whose members are gone.
    disconnect(&m_controller, nullptr, this, nullptr);
}

QString SuperCommandMicView::languageCode() const
{
    const QString chosen
        = m_settings.stringValue(QStringLiteral("previousSelectedAudioLanguage"), QStringLiteral("Auto-detect"));
    for (const auto& [name, code] : TranscriptionWindow::languages()) {
        if (name == chosen) {
            return code;
        }
    }
    return QStringLiteral("auto");
}

void SuperCommandMicView::cancel()
{
    m_cancelling = true;
    m_controller.close();
    follow();
    m_cancelling = false;
}

void SuperCommandMicView::toggle()
{
    if (m_state == State::transcribing) {
        return;
    }
    if (m_state == State::idle && m_services.modelCheck && m_services.modelCheck()) {
        Q_EMIT speechModelNeeded();
        return;
    }
    detach(m_controller.toggleRecord(languageCode()), QStringLiteral("palette dictation"));
}

void SuperCommandMicView::follow()
{
    const State before = m_state;
    switch (m_controller.phase()) {
    case TranscriptionController::Phase::Idle:
        m_state = State::idle;
        break;
    case TranscriptionController::Phase::Recording:
        m_state = State::recording;
        break;
    case TranscriptionController::Phase::Transcribing:
        m_state = State::transcribing;
        break;
    }
    if (m_state == State::recording) {
        m_watch.start();
        if (m_pulse.state() != QAbstractAnimation::Running && isVisible()) {
            m_pulse.start();
        }
    } else {
        m_watch.stop();
        m_pulse.stop();
        setIconSize(QSize(16, 16));
    }
    const bool dark = CorvaneTheme::isDarkAppearance();
    setIcon(QIcon(symbolPixmap(m_state == State::idle ? QStringLiteral("mic") : QStringLiteral("mic.fill"),
        m_state == State::idle ? CorvaneTheme::Text::secondary().resolve(dark)
                               : CorvaneTheme::Semantic::error().resolve(dark),
        20, devicePixelRatioF())));
    setEnabled(m_state != State::transcribing);
    const QString error = m_controller.errorText();
    if (m_cancelling) {
        m_reportedError = error;
        return;
    }
    if (before != State::idle && m_state == State::idle) {
        // One delivery per stopped recording: the transcript, or why there is none.
        if (!error.isEmpty()) {
            Q_EMIT failed(error);
        } else {
            Q_EMIT transcribed(m_controller.finalText());
        }
    } else if (m_state == State::idle && !error.isEmpty() && error != m_reportedError) {
        Q_EMIT failed(error);
    }
    m_reportedError = error;
}

} // namespace corvane::ui

#include "moc_SuperCommandMicView.cpp"
