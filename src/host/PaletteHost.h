#pragma once

#include "host/WorkflowHost.h"

#include <QUrl>

#include <memory>

namespace corvane {

class AIEntries;
class AIProviderFactory;
class AppAutomation;
class BrainNotes;
class BrainViewModel;
class FrontApplicationTracker;
class IndexingHub;
class ScriptRunner;
class ShellWritingHost;
class StoreStacks;
class WindowRequests;
class WindowSystem;
struct TranscriptionServices;

/// What the command palette asks of the composition: its commands over the application in front, the
/// brains it files text into, the workflows it runs.
class PaletteHost : public virtual WorkflowHost
{
public:
    virtual ~PaletteHost() = default;

    /// Where these windows ask for others; the shell opens what is asked for.
    virtual WindowRequests& windowRequests() = 0;

    /// The writing features' entry points: snippets, tones, completions.
    virtual std::shared_ptr<AIEntries> aiEntries() const = 0;

    /// The program's object stores, the main and chat stores open once the host is made.
    virtual std::shared_ptr<StoreStacks> storeStacks() const = 0;

    /// Makes a provider for a model choice.
    virtual std::shared_ptr<AIProviderFactory> providerFactory() const = 0;

    /// Places and finds windows of other applications; null on a desktop without it.
    virtual std::shared_ptr<WindowSystem> windowSystem() const = 0;

    /// Whether other applications can be scripted, and their scripting.
    virtual std::shared_ptr<AppAutomation> automation() const = 0;

    /// Runs scripts in other applications' pages (a page's text for the palette).
    virtual std::shared_ptr<ScriptRunner> scripts() const = 0;

    /// Reads the selection of the application in front and pastes text back into it.
    virtual std::shared_ptr<ShellWritingHost> writingHost() const = 0;

    /// The application in front and its window; null where the desktop does not tell.
    virtual FrontApplicationTracker* frontApplications() const = 0;

    /// Opens an address in the user's browser; false when it could not.
    virtual bool openUrl(const QUrl& url) const = 0;

    /// The brain controller over the main and chat stores; null until the main store opened.
    virtual BrainViewModel* brains() const = 0;

    /// Files text into a brain as a dated note and indexes it.
    virtual BrainNotes& brainNotes() = 0;

    /// Where indexing runs queue and which files they leave out.
    virtual std::shared_ptr<IndexingHub> indexingHub() const = 0;

    /// What a transcription is built over: the recognizer, the decoder, the capture and its lane.
    virtual TranscriptionServices transcriptionServices() const = 0;

protected:
    PaletteHost() = default;
    PaletteHost(const PaletteHost&) = default;
    PaletteHost& operator=(const PaletteHost&) = default;
};

} // namespace corvane
