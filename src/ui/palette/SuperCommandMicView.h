#pragma once

#include "audio/TranscriptionController.h"

#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include <memory>

namespace corvane {
class KeyValueStore;
}

namespace corvane::ui {

/// The palette's microphone: a click starts a recording, the next stops it and delivers the
/// transcript once. It is in one state at a time; clicks while it transcribes are ignored. A
/// recording that stops by itself (the device went away) is transcribed, or reported lost. With no
/// speech model chosen it asks for the speech-model preferences instead of recording.
class SuperCommandMicView : public QToolButton
{
    Q_OBJECT
public:
    enum class State
    {
        idle,
        recording,
        transcribing,
    };

    /// `settings` holds the dictation language ("previousSelectedAudioLanguage").
    SuperCommandMicView(TranscriptionServices services, const KeyValueStore& settings, QWidget* parent = nullptr);
    ~SuperCommandMicView() override;

    State state() const { return m_state; }
    /// A click (or Shift+Ctrl+M): start, or stop and transcribe; nothing while transcribing.
    void toggle();
    /// Stops the microphone and drops what was recorded, delivering nothing (the window went away).
    void cancel();
    /// The language code dictation runs in: the chosen language's code, "auto" when none.
    QString languageCode() const;

Q_SIGNALS:
    void transcribed(const QString& text);
    void speechModelNeeded();
    /// The dictation could not be made or was lost, with the reason.
    void failed(const QString& message);

private:
    void follow();

    TranscriptionServices m_services;
    const KeyValueStore& m_settings;
    TranscriptionController m_controller;
    State m_state = State::idle;
    QString m_reportedError;
    bool m_cancelling = false;
    QTimer m_watch;
    QVariantAnimation m_pulse;
};

} // namespace corvane::ui
