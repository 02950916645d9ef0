#include "ui/shell/TranscriptionWindowOpening.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/BrainNotes.h"
#include "ai/engine/SnippetCommands.h"
#include "ai/engine/WritingHost.h"
#include "ai/factory/FeatureModelStorage.h"
#include "audio/SerialLane.h"
#include "audio/SpeechModelCatalogue.h"
#include "audio/TranscriptionController.h"
#include "brain/StorageFolders.h"
#include "desktop/SelectionCapture.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "host/HostPointer.h"
#include "host/TranscriptionHost.h"
#include "platform/desktop/PlatformServices.h"
#include "process/AppState.h"
#include "store/Entities.h"
#include "text/Edition.h"
#include "ui/audio/TranscriptionWindow.h"
#include "ui/shell/WindowSlots.h"

#include <QCoro/QCoroTimer>
#include <QEvent>

namespace corvane {

namespace transcription_opening_detail {

/// Stops the microphone when the slot's window around the transcription window closes (the slot
/// hides its window rather than deleting it, so the content's own close event never comes).
class CloseWatcher : public QObject
{
public:
    CloseWatcher(TranscriptionController& controller, QObject* parent)
        : QObject(parent)
        , m_controller(controller)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            m_controller.close();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TranscriptionController& m_controller;
};

// The window's requests are coroutines of their own rather than capturing lambdas: a lambda's
// captures go with the function object that holds it, which may be replaced while a request waits.
QCoro::Task<Result<QString>> completeTranscript(std::shared_ptr<AIEntries> entries,
    std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<UserDefaults> defaults, QString prompt,
    double temperature, int tokens)
{
    FeatureModelStorage storage(*synced, defaults.get(), isTovalo());
    ModelPreference model = storage.getDefaultChatModel();
    if (model.model.isEmpty() || model.provider.isEmpty()) {
        model = storage.getDefaultModelPreference();
    }
    auto asking = entries->engine().getCompletionDataAsync(
        model, prompt, temperature, QString(), double(tokens), QStringLiteral("Transcription"));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> pasteTranscript(HostPointer<TranscriptionHost> owner, std::shared_ptr<WritingHost> host,
    std::function<QWidget*()> window, QString sourceApp, QString text)
{
    if (QWidget* shown = window()) {
        shown->window()->hide();
    }
    // The window manager needs a moment to give the focus back to the window behind.
    auto settling = QCoro::sleepFor(std::chrono::milliseconds(500));
    co_await std::move(settling);
    if (!owner || !host || sourceApp.isEmpty() || host->activeApp() != sourceApp) {
        co_return false;
    }
    co_return owner->selectionCapture().pasteBack(text);
}

} // namespace transcription_opening_detail

using namespace transcription_opening_detail;

TranscriptActionServices transcriptActionServices(
    TranscriptionHost& delegate, std::function<QWidget*()> window, QString sourceApp)
{
    TranscriptActionServices services;
    std::shared_ptr<AIEntries> entries = delegate.aiEntries();
    std::shared_ptr<SyncedKeyValueStore> synced = delegate.synced();
    std::shared_ptr<UserDefaults> defaults = delegate.defaults();
    services.complete = [entries, synced, defaults](QString prompt, double temperature, int tokens) {
        return completeTranscript(entries, synced, defaults, std::move(prompt), temperature, tokens);
    };
    services.snippets = [entries] {
        QStringList titles;
        for (const SnippetItem& snippet : entries->storedSnippets()) {
            if (snippet.title && !snippet.title->isEmpty()) {
                titles << *snippet.title;
            }
        }
        return titles;
    };
    services.runSnippet = [entries](QString title, QString text) {
        return entries->snippets().snippetCompletionProcess(title, text);
    };
    services.addToBrain = [notes = &delegate.brainNotes()](QString brain, QString text, QString source) {
        return notes->brainAddTextWithSource(brain, text, source);
    };
    TranscriptionHost* owner = &delegate;
    services.brains = [owner] {
        return owner->state().brainsState();
    };
    services.copyText = [owner](QString text) {
        owner->selectionCapture().writeInForm(text);
    };
    std::shared_ptr<WritingHost> host = delegate.writingHost();
    HostPointer<TranscriptionHost> guarded(&delegate);
    services.pasteToSource = [guarded, host, window, sourceApp](QString text) {
        return pasteTranscript(guarded, host, window, sourceApp, std::move(text));
    };
    return services;
}

QWidget* openTranscriptionWindow(
    TranscriptionHost& delegate, ui::WindowSlots& windows, std::function<void()> openSpeechModels)
{
    const QString sourceApp = delegate.writingHost()->activeApp();
    ui::WindowSlots::Opening opening;
    opening.slot = QStringLiteral("audioCaptureWindow");
    opening.title = QStringLiteral("Transcribe Audio");
    opening.size = QSize(600, 480);
    TranscriptionHost* owner = &delegate;
    opening.content = [owner, sourceApp, openSpeechModels]() -> QWidget* {
        const PlatformServices& platform = owner->platform();
        TranscriptionServices services;
        services.recognizer = platform.speechRecognizer;
        services.decoder = platform.audioDecoder;
        services.capture = platform.audioCapture;
        services.lane = owner->speechLane();
        std::weak_ptr<SpeechModelCatalogue> models = owner->speechModels();
        services.modelCheck = [models]() -> std::optional<AppError> {
            if (const auto catalogue = models.lock()) {
                return catalogue->chosenModelProblem();
            }
            return std::nullopt;
        };
        services.soundFolder = getStorageDirectory() + QStringLiteral("/SoundFiles");
        auto* controller = new TranscriptionController(std::move(services));
        auto holder = std::make_shared<QPointer<QWidget>>();
        auto* window = new TranscriptionWindow(*controller, *owner->defaults(),
            transcriptActionServices(
                *owner, [holder]() -> QWidget* { return holder->data(); }, sourceApp));
        *holder = window;
        window->setSpeechModelsOpener(openSpeechModels);
        controller->setParent(window);
        return window;
    };
    QWidget* shown = windows.open(opening);
    // A window the slot reuses is watched already.
    const char* watched = "transcriptionCloseWatched";
    auto* content = shown ? shown->findChild<TranscriptionWindow*>() : nullptr;
    auto* controller = content ? content->findChild<TranscriptionController*>() : nullptr;
    if (controller && !shown->property(watched).toBool()) {
        shown->installEventFilter(new CloseWatcher(*controller, content));
        shown->setProperty(watched, true);
    }
    return shown;
}

} // namespace corvane
