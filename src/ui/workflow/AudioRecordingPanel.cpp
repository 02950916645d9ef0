#include "ui/workflow/AudioRecordingPanel.h"

#include "foundation/Tasks.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

AudioRecordingPanel::AudioRecordingPanel(TranscriptionServices services, Finished finished, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_controller(std::make_unique<TranscriptionController>(std::move(services)))
    , m_finished(std::move(finished))
{
    setObjectName(QStringLiteral("audioRecordingPanel"));
    setWindowTitle(tr("Record"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(300, 200);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("recordingStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_stop = new QPushButton(tr("Stop"), this);
    m_stop->setObjectName(QStringLiteral("stopRecording"));
    m_stop->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelRecording"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    // The status takes the panel's free height, so wrapped lines are never cut.
    layout->addWidget(m_status, 1);
    layout->addLayout(buttons);

    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_controller->isRecording()) {
            detach(m_controller->toggleRecord(QStringLiteral("auto")), QStringLiteral("Workflow recording"));
        }
    });
    // Closing is always possible, also when recording never started (no model, no microphone).
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(m_controller.get(), &TranscriptionController::changed, this, &AudioRecordingPanel::refresh);
    refresh();
}

AudioRecordingPanel::~AudioRecordingPanel()
{
    // A panel destroyed without closing (the program quitting) still ends the waiting agent.
    finish(std::nullopt);
}

QString AudioRecordingPanel::statusText() const
{
    return m_status->text();
}

void AudioRecordingPanel::startRecording()
{
    if (!m_controller->isRecording() && !m_controller->isTranscribing()) {
        detach(m_controller->toggleRecord(QStringLiteral("auto")), QStringLiteral("Workflow recording"));
    }
}

void AudioRecordingPanel::refresh()
{
    using Phase = TranscriptionController::Phase;
    const Phase phase = m_controller->phase();
    if (phase == Phase::Transcribing) {
        m_sawTranscribing = true;
    }
    m_stop->setEnabled(phase == Phase::Recording);
    if (!m_controller->errorText().isEmpty()) {
        m_status->setText(m_controller->errorText());
    } else if (phase == Phase::Recording) {
        m_status->setText(tr("Listening… Press Stop when you have finished speaking."));
    } else if (phase == Phase::Transcribing) {
        m_status->setText(tr("Transcribing…"));
    } else {
        m_status->setText(tr("Starting the microphone…"));
    }
    if (phase == Phase::Idle && m_sawTranscribing && m_controller->errorText().isEmpty()) {
        const QString transcript = m_controller->finalText();
        m_controller->transcriptSaved();
        finish(transcript);
        // Closed from the loop, so the controller finishes the change it is reporting first.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void AudioRecordingPanel::finish(std::optional<QString> transcript)
{
    if (Finished finished = std::exchange(m_finished, nullptr)) {
        finished(std::move(transcript));
    }
}

void AudioRecordingPanel::closeEvent(QCloseEvent* event)
{
    m_controller->close();
    finish(std::nullopt);
    QWidget::closeEvent(event);
}

} // namespace corvane::ui

#include "moc_AudioRecordingPanel.cpp"
