/*
 * Runs a stored snippet or a typed instruction on text selected in another program's window. Both
 * classes follow the same order: remember the front window, show the bar, bring that window back
 * once a choice is made, wait a moment, then run. Snippets go by name to the snippet commands.
 * Other instructions pass through callOpenAI, which either starts a rewrite in place or emits a
 * signal carrying the opening of a new chat. The work outlasts the calls that start it, so timers
 * and coroutines hold guarded pointers and check them before touching the object again.
 */
#include "ui/shell/QuickActionWiring.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/SnippetCommands.h"
#include "ai/factory/FeatureModelStorage.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "host/OverlayHost.h"
#include "inplace/QuickActionContent.h"
#include "platform/Automation.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "ui/overlay/QuickActionBarBinding.h"
#include "ui/overlay/TamselQuickActionBar.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace corvane::ui {

namespace quick_actions_detail {

// The application brought back needs a moment to take the focus before its selection is copied.
constexpr std::chrono::milliseconds returnDelay { 200 };

// Title, prompt and output mode come from the instruction; the temperature, engine and token limit
// are the same for every quick action. The user's model preference is not part of the action and
// travels beside it to getCompletion.
WritingAction inPlaceAction(const inplace::QuickInstruction& instruction)
{
    WritingAction action;
    action.title = instruction.title;
    action.prompt = instruction.prompt;
    action.out = instruction.out;
    action.temperature = 0.2;
    action.engine = QStringLiteral("gpt-3.5-turbo-instruct");
    action.maxTokens = 2500;
    return action;
}

// The parameters are taken by value because they must live in the coroutine's frame after the
// caller has returned. The entries come in weakly, so waiting for the selection does not keep them
// alive; once locked, they are held until the completion ends. With no selected text no request is
// made.
QCoro::Task<void> rewriteInPlace(std::weak_ptr<AIEntries> weakEntries, std::shared_ptr<WritingHost> host,
    WritingAction action, std::optional<ModelPreference> model)
{
    auto capturing = host->captureSelection();
    const QString text = co_await std::move(capturing);
    const std::shared_ptr<AIEntries> entries = weakEntries.lock();
    if (!entries || text.isEmpty()) {
        co_return;
    }
    auto writing = entries->engine().getCompletion(action.title, text, action, model);
    co_await std::move(writing);
}

QCoro::Task<void> openInWindow(QPointer<ShellQuickActions> self, std::shared_ptr<WritingHost> host, QString instruction,
    std::function<void(ChatOpening)> open)
{
    auto capturing = host->captureSelection();
    const QString selection = co_await std::move(capturing);
    // The receiver may have been destroyed while the selection was being read; the opening is then
    // dropped.
    if (!self) {
        co_return;
    }
    ChatOpening opening;
    // The instruction comes first and the selection starts on the next line: "Summarise" over
    // "Some text" gives "Summarise\nSome text". Unlike the rewrite in place, an empty selection
    // does not stop this path, and the chat opens with the instruction alone.
    opening.question = instruction + u'\n' + selection;
    open(std::move(opening));
}

/// The user's snippets as entries of the bar; none while the store is closed or unreadable.
QList<inplace::QuickFilter> storedSnippets(OverlayHost& delegate)
{
    QList<inplace::QuickFilter> snippets;
    ObjectStore& store = delegate.storeStacks()->main();
    if (!store.isLoaded()) {
        return snippets;
    }
    Result<QList<SnippetItem>> fetched = store.viewContext().fetch<SnippetItem>();
    if (!fetched) {
        print(QStringLiteral("Quick actions: the snippets could not be read"));
        return snippets;
    }
    for (const SnippetItem& snippet : *fetched) {
        // A missing title or instruction becomes an empty string, so a half-filled snippet is
        // still listed.
        snippets.append(
            { snippet.title.value_or(QString()), snippet.instruction.value_or(QString()), snippet.newWindow });
    }
    return snippets;
}

/// The window in front now, unless it is one of this program's.
std::optional<qint64> frontWindow(OverlayHost& delegate)
{
    const std::shared_ptr<WindowSystem>& windows = delegate.windowSystem();
    if (!windows || !windows->isAvailable()) {
        return std::nullopt;
    }
    const std::optional<DesktopWindow> front = windows->activeWindow();
    // With one of the program's own windows in front nothing is remembered, and bringBack then
    // leaves the window order alone.
    if (!front || front->pid == QCoreApplication::applicationPid()) {
        return std::nullopt;
    }
    return front->windowId;
}

void bringBack(OverlayHost& delegate, const std::optional<qint64>& window)
{
    const std::shared_ptr<WindowSystem>& windows = delegate.windowSystem();
    if (window && windows && windows->isAvailable()) {
        // One that has gone is not brought back; the command runs on whatever is in front.
        static_cast<void>(windows->activate(*window));
    }
}

void runSnippet(OverlayHost& delegate, const QString& name)
{
    // The snippet is looked up by its name, not by the row that was shown. The task is detached,
    // so this returns before the snippet has finished.
    detach(delegate.aiEntries()->snippets().snippetProcess(name), QStringLiteral("Quick action snippet"));
}

const QString addSnippetTitle = QStringLiteral("Add Snippet");

// A fresh home has no snippet and no instruction run yet: the empty list says how either comes
// to be, and leads to the pane where snippets are made.
template<typename Owner> QuickActionEmptyHint emptyHint(Owner* owner, const QString& text)
{
    // The hint's action is stored with the bar and may be called later, so it holds a guarded
    // pointer; once the owner is gone it does nothing. Owner has to be a QObject with a
    // snippetsRequested signal.
    QPointer<Owner> requester(owner);
    return { text, addSnippetTitle, [requester] {
                if (requester) {
                    Q_EMIT requester->snippetsRequested();
                }
            } };
}

} // namespace quick_actions_detail

const QString ShellQuickActions::emptyHintText
    = QStringLiteral("Nothing saved yet. Type an instruction and press Return to run it on the selected text; it is "
                     "kept here for next time. Snippets you add show here too.");

const QString ShellSnippetFinder::emptyHintText
    = QStringLiteral("No snippets yet. A snippet is an instruction of your own, kept under a name, that runs on "
                     "the selected text.");

ShellQuickActions::ShellQuickActions(OverlayHost& delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{ }

ShellQuickActions::~ShellQuickActions()
{
    // The bar is a member and is destroyed after this body. Clearing its source first keeps it
    // from calling back into an object that is already being torn down.
    if (m_bar) {
        m_bar->contentSource = nullptr;
    }
}

TamselQuickActionBar& ShellQuickActions::quickActionBar()
{
    if (!m_bar) {
        m_bar = std::make_unique<TamselQuickActionBar>();
        m_bar->contentSource = this;
        m_bar->rowHeight = 48;
    }
    return *m_bar;
}

void ShellQuickActions::open()
{
    TamselQuickActionBar& bar = quickActionBar();
    // A bar that is already up is only raised, and the remembered window stays as it was. Reading
    // the front window again could find the bar itself and lose the window the command is meant
    // for.
    if (bar.isPresenting()) {
        bar.window()->raise();
        bar.window()->activateWindow();
        return;
    }
    // Has to be read before present(), while the user's own window is still in front.
    m_previousWindow = quick_actions_detail::frontWindow(m_delegate);
    TamselQuickActionBar::Presentation presentation;
    presentation.placeholderText = TamselQuickActionBar::DefaultPlaceholderString;
    presentation.emptyHint = quick_actions_detail::emptyHint(this, emptyHintText);
    bar.present(std::move(presentation));
}

bool ShellQuickActions::superCommandOpenWindow() const
{
    const std::shared_ptr<UserDefaults>& defaults = m_delegate.defaults();
    // Opening in a window is the choice when there are no settings, and true is also passed as the
    // fallback for a key not yet set.
    return !defaults || defaults->boolValue(openWindowKey, true);
}

void ShellQuickActions::itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task)
{
    quickActionBar().setCheckBoxSelected(superCommandOpenWindow());
    const QList<inplace::QuickFilter> snippets = quick_actions_detail::storedSnippets(m_delegate);
    QList<inplace::SearchQuery> saved;
    if (const std::shared_ptr<UserDefaults>& defaults = m_delegate.defaults()) {
        saved = inplace::getSearchHistory(*defaults);
    }
    // The task is completed even when both lists are empty, as on a fresh home or with the store
    // closed.
    task->complete(inplace::searchFilters(task->searchTerm(), snippets, saved));
}

void ShellQuickActions::bringBackPreviousWindow()
{
    quick_actions_detail::bringBack(m_delegate, m_previousWindow);
}

void ShellQuickActions::activated(const inplace::QuickFilter& item, bool)
{
    // The window is brought back first and the command starts only after returnDelay, since the
    // selection is read from whatever has the focus by then. The item is captured by value because
    // the reference may not outlast this call.
    bringBackPreviousWindow();
    QPointer<ShellQuickActions> self(this);
    QTimer::singleShot(quick_actions_detail::returnDelay, this, [self, item] {
        if (!self) {
            return;
        }
        if (item.isSnippet()) {
            quick_actions_detail::runSnippet(self->m_delegate, item.name);
            return;
        }
        // The check box as it reads now: the user may have changed it after choosing the row.
        detach(self->callOpenAI(item.instruction, self->quickActionBar().checkBoxSelected()),
            QStringLiteral("Quick action"));
    });
}

void ShellQuickActions::entered(const QString& instruction, bool openWindow)
{
    if (const std::shared_ptr<UserDefaults>& defaults = m_delegate.defaults()) {
        // Only an instruction confirmed with Return stores the choice; picking a row leaves the
        // setting untouched. The value given here is also the one the delayed run uses, so a later
        // change of the check box does not affect it.
        defaults->setValue(openWindowKey, openWindow);
    }
    bringBackPreviousWindow();
    QPointer<ShellQuickActions> self(this);
    QTimer::singleShot(quick_actions_detail::returnDelay, this, [self, instruction, openWindow] {
        if (self) {
            detach(self->callOpenAI(instruction, openWindow), QStringLiteral("Quick action"));
        }
    });
}

QCoro::Task<void> ShellQuickActions::callOpenAI(QString instruction, bool openWindow)
{
    QPointer<ShellQuickActions> self(this);
    const std::shared_ptr<WritingHost> host = m_delegate.writingHost();
    // The address is read before the command is built, because the active application and the
    // address together decide whether the target is a spreadsheet, and that shapes the
    // instruction. The host is held as a shared pointer across the wait.
    auto addressing = host->readActiveUrl();
    const QString url = co_await std::move(addressing);
    if (!self) {
        co_return;
    }
    const std::shared_ptr<UserDefaults> defaults = m_delegate.defaults();
    const std::shared_ptr<SyncedKeyValueStore> synced = m_delegate.synced();
    const std::optional<inplace::QuickInstruction> command
        = inplace::quickInstruction(instruction, inplace::isSpreadsheet(host->activeApp(), url));
    if (!command) {
        // A blank instruction would send the bare selection: nothing runs, and the user hears why.
        m_delegate.showCustomNotification(
            QStringLiteral("Quick Actions"), QStringLiteral("Type an instruction for the selected text first."));
        co_return;
    }
    // Saved only after the blank check, so a blank instruction never enters the history. The
    // window choice is saved along with the text.
    inplace::saveQuery(*defaults, instruction, openWindow);
    // Logs the length, not the text: "Fix this" is reported as 8 characters.
    print(QStringLiteral("Quick action of ") + QString::number(instruction.size()) + QStringLiteral(" characters"));
    if (!openWindow) {
        // The user's model for writing, as the overlay's writing commands use it.
        const std::optional<ModelPreference> model
            = FeatureModelStorage(*synced, defaults.get(), isTovalo()).getDefaultContentModel();
        detach(quick_actions_detail::rewriteInPlace(
                   m_delegate.aiEntries(), host, quick_actions_detail::inPlaceAction(*command), model),
            QStringLiteral("Quick action"));
        co_return;
    }
    // The chat gets the instruction as the user gave it, not the prompt built for rewriting in
    // place. The signal is emitted only if this object still exists once the selection has been
    // read.
    detach(quick_actions_detail::openInWindow(self, host, instruction,
               [self](ChatOpening opening) {
                   if (self) {
                       Q_EMIT self->chatRequested(opening);
                   }
               }),
        QStringLiteral("Quick action"));
}

ShellSnippetFinder::ShellSnippetFinder(OverlayHost& delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{
    // Completes each search from the snippets alone, with an empty history, so saved instructions
    // do not show here. The store is read anew for each search, so snippets added since the last
    // one are found. Capturing this is sound because the binding belongs to this object.
    m_binding = std::make_unique<QuickActionBarBinding>(nullptr, [this](std::shared_ptr<inplace::SearchTask> task) {
        task->complete(
            inplace::searchFilters(task->searchTerm(), quick_actions_detail::storedSnippets(m_delegate), {}));
    });
    m_binding->location = QuickActionBarLocation::screen;
    m_binding->placeholderText = QStringLiteral("Find a Snippet");
    m_binding->emptyHint = quick_actions_detail::emptyHint(this, emptyHintText);
    connect(m_binding.get(), &QuickActionBarBinding::selectedItemChanged, this, [this] {
        // The change signal can also come with no item selected, and then nothing runs.
        if (const std::optional<inplace::QuickFilter>& picked = m_binding->selectedItem()) {
            run(*picked);
        }
    });
}

// Defined here, where QuickActionBarBinding is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
ShellSnippetFinder::~ShellSnippetFinder() = default;

void ShellSnippetFinder::open()
{
    if (m_binding->isVisible()) {
        return;
    }
    // The front window is noted and the old search text cleared before the flag turns visible, so
    // the bar starts with an empty search and the target is not mistaken for the bar.
    m_previousWindow = quick_actions_detail::frontWindow(m_delegate);
    m_binding->setCurrentSearchText(QString());
    m_binding->setVisible(true);
}

void ShellSnippetFinder::run(const inplace::QuickFilter& snippet)
{
    quick_actions_detail::bringBack(m_delegate, m_previousWindow);
    QPointer<ShellSnippetFinder> self(this);
    // The name is copied because the snippet is a reference into the binding's selection, which
    // may change before the timer fires.
    const QString name = snippet.name;
    QTimer::singleShot(quick_actions_detail::returnDelay, this, [self, name] {
        if (self) {
            quick_actions_detail::runSnippet(self->m_delegate, name);
        }
    });
}

} // namespace corvane::ui

#include "moc_QuickActionWiring.cpp"
