/*
 * Opens a recording panel on the primary screen for each request and keeps just a guarded pointer
 * to it, so panel() turns null by itself once the panel is destroyed.
 */
#include "ui/workflow/PanelAudioRecorder.h"

#include "platform/AudioCapture.h"
#include "ui/workflow/AudioRecordingPanel.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvane::ui {

PanelAudioRecorder::PanelAudioRecorder(std::function<TranscriptionServices()> services)
    : m_services(std::move(services))
{ }

bool PanelAudioRecorder::microphoneAvailable() const
{
    if (!m_services) {
        return false;
    }
    const TranscriptionServices services = m_services();
    return services.capture && services.capture->hasInputDevice();
}

AudioRecordingPanel* PanelAudioRecorder::panel() const
{
    return m_panel.data();
}

void PanelAudioRecorder::record(std::function<void(std::optional<QString>)> finished)
{
    // The services are fetched anew for each recording; without a provider the panel still opens,
    // on empty services.
    auto* panel = new AudioRecordingPanel(m_services ? m_services() : TranscriptionServices {}, std::move(finished));
    m_panel = panel;
    panel->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        panel->move(area.center() - QPoint(panel->width() / 2, panel->height() / 2));
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
    // Started after the panel is shown, so an error it reports is visible.
    panel->startRecording();
}

} // namespace corvane::ui
