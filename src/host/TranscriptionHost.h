#pragma once

#include "host/HostServices.h"

#include <memory>

namespace corvane {

class AIEntries;
class AppState;
class BrainNotes;
class SelectionCapture;
class SerialLane;
class ShellWritingHost;
class SpeechModelCatalogue;
struct TranscriptionServices;

/// What the transcription window and the recorder ask of the composition: the speech models, the text
/// pasted back and the brain notes filed.
class TranscriptionHost : public virtual HostServices
{
public:
    virtual ~TranscriptionHost() = default;

    /// The writing features' entry points: snippets, tones, completions.
    virtual std::shared_ptr<AIEntries> aiEntries() const = 0;

    /// The interface state shared with the windows, and the values one action leaves for the next.
    virtual AppState& state() = 0;

    /// The one lane speech recognition runs on, so two transcriptions never load a model twice.
    virtual std::shared_ptr<SerialLane> speechLane() const = 0;

    virtual std::shared_ptr<SpeechModelCatalogue> speechModels() const = 0;

    /// What a transcription is built over: the recognizer, the decoder, the capture and its lane.
    virtual TranscriptionServices transcriptionServices() const = 0;

    /// Reads the selection of the application in front and pastes text back into it.
    virtual std::shared_ptr<ShellWritingHost> writingHost() const = 0;

    /// The desktop's selection as the writing actions read and write it.
    virtual SelectionCapture& selectionCapture() = 0;

    /// Files text into a brain as a dated note and indexes it.
    virtual BrainNotes& brainNotes() = 0;

protected:
    TranscriptionHost() = default;
    TranscriptionHost(const TranscriptionHost&) = default;
    TranscriptionHost& operator=(const TranscriptionHost&) = default;
};

} // namespace corvane
