#pragma once

#include "audio/TranscriptionController.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace corvane::ui {

/// The small floating panel a workflow's audio agent records in: it starts recording when shown,
/// "Stop" ends the recording and transcribes it, and the transcript is handed on once; closing the
/// panel first (its "Cancel" button, Escape or the window's close) hands on nothing.
class AudioRecordingPanel : public QWidget
{
    Q_OBJECT
public:
    using Finished = std::function<void(std::optional<QString>)>;

    AudioRecordingPanel(TranscriptionServices services, Finished finished, QWidget* parent = nullptr);
    ~AudioRecordingPanel() override;

    TranscriptionController& controller() { return *m_controller; }
    QString statusText() const;
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* cancelButton() const { return m_cancel; }

    /// Starts the recording; the panel shows the controller's error when it cannot.
    void startRecording();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void finish(std::optional<QString> transcript);

    std::unique_ptr<TranscriptionController> m_controller;
    Finished m_finished;
    QLabel* m_status = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_sawTranscribing = false;
};

} // namespace corvane::ui
