#pragma once

#include "audio/TranscriptActions.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace corvane::ui {
class WindowSlots;
}

namespace corvane {

class TranscriptionHost;

/// The transcript actions over the program's services: the chat feature's model for convert and
/// translate, the user's snippets and brains, the clipboard in the form of the last capture, and a
/// paste that goes only to `sourceApp` (the application in front when the window opened) once
/// `window` has stepped back.
TranscriptActionServices transcriptActionServices(
    TranscriptionHost& delegate, std::function<QWidget*()> window, QString sourceApp);

/// Opens the transcription window in its slot, over a controller of its own on the program's
/// speech services; closing the window stops the microphone. Its gear runs `openSpeechModels`.
QWidget* openTranscriptionWindow(
    TranscriptionHost& delegate, ui::WindowSlots& windows, std::function<void()> openSpeechModels = {});

} // namespace corvane
