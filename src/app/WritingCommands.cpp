#include "app/WritingCommands.h"
#include "app/CompositionSteps.h"

#include "ai/engine/AIEntries.h"
#include "ai/engine/BrainNotes.h"
#include "ai/engine/WritingHost.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/HotKeys.h"
#include "desktop/SelectionCapture.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/Clock.h"
#include "process/AppState.h"
#include "process/DynamicMenus.h"
#include "process/UpdateChecks.h"
#include "store/ObjectStore.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>

namespace corvane {

namespace writing_detail {

// The selection is taken first; with nothing selected the capture has told the user and no
// request is made. The action runs detached and may outlive the program's services (a capture
// waits for the front application's Copy): it keeps the host it captures through alive, and
// holds the entries only weakly, so an action whose services are gone stops after its capture.
std::optional<QCoro::Task<void>> startCompletion(
    const std::weak_ptr<AIEntries>& entries, QString title, QString text, WritingAction action)
{
    const std::shared_ptr<AIEntries> live = entries.lock();
    if (!live) {
        return std::nullopt;
    }
    // The engine's command watches the engine itself and stops if it goes while the request runs.
    return live->engine().getCompletion(std::move(title), std::move(text), std::move(action));
}

QCoro::Task<void> runOnSelection(std::weak_ptr<AIEntries> entries, std::shared_ptr<WritingHost> host,
    WritingAction action, QString title = QString())
{
    auto capturing = host->captureSelection();
    const QString text = co_await std::move(capturing);
    if (text.isEmpty()) {
        co_return;
    }
    std::optional<QCoro::Task<void>> running = startCompletion(entries, std::move(title), text, std::move(action));
    if (running) {
        co_await std::move(*running);
    }
}

} // namespace writing_detail

WritingCommands::WritingCommands(std::shared_ptr<AIEntries> entries, std::shared_ptr<ShellWritingHost> host)
    : m_entries(std::move(entries))
    , m_host(std::move(host))
{ }

WritingCommands::~WritingCommands() = default;

void WritingCommands::runWritingAction(const QString& title, const std::optional<QString>& text)
{
    const std::shared_ptr<AIEntries> entries = m_entries;
    const std::shared_ptr<WritingHost> host = m_host;
    if (text) {
        if (!text->isEmpty()) {
            detach(entries->engine().getCompletion(title, *text, WritingAction {}), QStringLiteral("Writing action"));
        }
        return;
    }
    detach(writing_detail::runOnSelection(entries, host, WritingAction {}, title), QStringLiteral("Writing action"));
}

void WritingCommands::makeDynamicMenus(ObjectStore& main, UserDefaults& settings, std::shared_ptr<AIEntries> entries,
    std::shared_ptr<WritingHost> host, AppState& state, HotKeys& keys)
{
    DynamicMenus::Services services;
    services.store = &main;
    services.state = &state;
    services.hotKeys = &keys;
    services.settings = &settings;
    services.runWritingAction = [entries, host](WritingAction action) {
        detach(writing_detail::runOnSelection(entries, host, std::move(action)), QStringLiteral("Tone rewrite"));
    };
    services.runSnippet = [entries](QString title) {
        detach(entries->snippets().snippetProcess(std::move(title)), QStringLiteral("Snippet"));
    };
    m_menus = std::make_unique<DynamicMenus>(std::move(services));
    m_menus->buildAll();
}

SelectionCapture& WritingCommands::selectionCapture()
{
    return m_host->selectionCapture();
}

void WritingCommands::makeWriting(std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths,
    std::shared_ptr<Clock> clock, BrainViewModel* brains)
{
    // Notes go through the brain controller's indexing like files the user adds; without a main
    // store there is no controller and a note is refused.
    BrainNotes::Services notes;
    notes.engine = &entries->engine();
    notes.brainsDirectory = [paths = std::move(paths)] {
        return paths->getBrainsDirectory();
    };
    notes.findBrain = [entries](const QString& name) -> std::optional<BrainItemNew> {
        for (const BrainItemNew& brain : entries->storedBrains()) {
            if (brain.name == name) {
                return brain;
            }
        }
        return std::nullopt;
    };
    notes.startIndexing = [brains = QPointer<BrainViewModel>(brains)](BrainItemNew brain, QStringList paths) {
        return composition_steps::indexNotesInto(brains, brain.objectId, std::move(paths));
    };
    notes.indexing = &entries->indexingLock();
    notes.clock = std::move(clock);
    m_notes = std::make_unique<BrainNotes>(std::move(notes));
}

} // namespace corvane
