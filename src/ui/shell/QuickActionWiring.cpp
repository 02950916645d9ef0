#include "ui/shell/QuickActionWiring.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/SnippetCommands.h"
#include "ai/factory/FeatureModelStorage.h"
#include "app/AppDelegate.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "inplace/QuickActionContent.h"
#include "platform/Automation.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "ui/overlay/TamselQuickActionBar.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace corvane::ui {

namespace quick_actions_detail {

// The application brought back needs a moment to take the focus before its selection is copied.
constexpr std::chrono::milliseconds returnDelay { 200 };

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
    if (!self) {
        co_return;
    }
    ChatOpening opening;
    opening.question = instruction + u'\n' + selection;
    open(std::move(opening));
}

} // namespace quick_actions_detail

ShellQuickActions::ShellQuickActions(AppDelegate& delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{ }

ShellQuickActions::~ShellQuickActions()
{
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
    if (bar.isPresenting()) {
        bar.window()->raise();
        bar.window()->activateWindow();
        return;
    }
    m_previousWindow.reset();
    if (const std::shared_ptr<WindowSystem>& windows = m_delegate.environment().windowSystem) {
        const std::optional<DesktopWindow> front = windows->isAvailable() ? windows->activeWindow() : std::nullopt;
        if (front && front->pid != QCoreApplication::applicationPid()) {
            m_previousWindow = front->windowId;
        }
    }
    TamselQuickActionBar::Presentation presentation;
    presentation.placeholderText = TamselQuickActionBar::DefaultPlaceholderString;
    bar.present(std::move(presentation));
}

bool ShellQuickActions::superCommandOpenWindow() const
{
    const std::shared_ptr<UserDefaults>& defaults = m_delegate.environment().defaults;
    return !defaults || defaults->boolValue(openWindowKey, true);
}

void ShellQuickActions::itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task)
{
    quickActionBar().setCheckBoxSelected(superCommandOpenWindow());
    QList<inplace::QuickFilter> snippets;
    ObjectStore& store = m_delegate.stores().main();
    if (store.isLoaded()) {
        Result<QList<SnippetItem>> fetched = store.viewContext().fetch<SnippetItem>();
        if (fetched) {
            for (const SnippetItem& snippet : *fetched) {
                snippets.append(
                    { snippet.title.value_or(QString()), snippet.instruction.value_or(QString()), snippet.newWindow });
            }
        } else {
            // Only the saved instructions then.
            print(QStringLiteral("Quick actions: the snippets could not be read"));
        }
    }
    QList<inplace::SearchQuery> saved;
    if (const std::shared_ptr<UserDefaults>& defaults = m_delegate.environment().defaults) {
        saved = inplace::getSearchHistory(*defaults);
    }
    task->complete(inplace::searchFilters(task->searchTerm(), snippets, saved));
}

void ShellQuickActions::bringBackPreviousWindow()
{
    const std::shared_ptr<WindowSystem>& windows = m_delegate.environment().windowSystem;
    if (m_previousWindow && windows && windows->isAvailable()) {
        // One that has gone is not brought back; the command runs on whatever is in front.
        static_cast<void>(windows->activate(*m_previousWindow));
    }
}

void ShellQuickActions::activated(const inplace::QuickFilter& item, bool)
{
    bringBackPreviousWindow();
    QPointer<ShellQuickActions> self(this);
    QTimer::singleShot(quick_actions_detail::returnDelay, this, [self, item] {
        if (!self) {
            return;
        }
        if (item.isSnippet()) {
            const std::shared_ptr<AIEntries> entries = self->m_delegate.environment().aiEntries;
            if (entries) {
                detach(entries->snippets().snippetProcess(item.name), QStringLiteral("Quick action snippet"));
            }
            return;
        }
        // The check box as it reads now: the user may have changed it after choosing the row.
        self->callOpenAI(item.instruction, self->quickActionBar().checkBoxSelected());
    });
}

void ShellQuickActions::entered(const QString& instruction, bool openWindow)
{
    if (const std::shared_ptr<UserDefaults>& defaults = m_delegate.environment().defaults) {
        defaults->setValue(openWindowKey, openWindow);
    }
    bringBackPreviousWindow();
    QPointer<ShellQuickActions> self(this);
    QTimer::singleShot(quick_actions_detail::returnDelay, this, [self, instruction, openWindow] {
        if (self) {
            self->callOpenAI(instruction, openWindow);
        }
    });
}

void ShellQuickActions::callOpenAI(const QString& instruction, bool openWindow)
{
    const AppEnvironment& environment = m_delegate.environment();
    const std::optional<inplace::QuickInstruction> command = inplace::quickInstruction(instruction,
        inplace::isSpreadsheet(environment.writingHost ? environment.writingHost->activeApp() : QString(),
            environment.writingHost ? environment.writingHost->activeUrl() : QString()));
    if (!command) {
        // A blank instruction would send the bare selection: nothing runs, and the user hears why.
        m_delegate.showCustomNotification(
            QStringLiteral("Quick Actions"), QStringLiteral("Type an instruction for the selected text first."));
        return;
    }
    if (environment.defaults) {
        inplace::saveQuery(*environment.defaults, instruction, openWindow);
    }
    if (!environment.aiEntries || !environment.writingHost) {
        print(QStringLiteral("Quick actions: writing commands are not available"));
        return;
    }
    print(QStringLiteral("Quick action of ") + QString::number(instruction.size()) + QStringLiteral(" characters"));
    if (!openWindow) {
        // The user's model for writing, as the overlay's writing commands use it.
        std::optional<ModelPreference> model;
        if (environment.synced) {
            model = FeatureModelStorage(*environment.synced, environment.defaults.get(), isTovalo())
                        .getDefaultContentModel();
        }
        detach(quick_actions_detail::rewriteInPlace(environment.aiEntries, environment.writingHost,
                   quick_actions_detail::inPlaceAction(*command), model),
            QStringLiteral("Quick action"));
        return;
    }
    QPointer<ShellQuickActions> self(this);
    detach(quick_actions_detail::openInWindow(self, environment.writingHost, instruction,
               [self](ChatOpening opening) {
                   if (self) {
                       Q_EMIT self->chatRequested(opening);
                   }
               }),
        QStringLiteral("Quick action"));
}

} // namespace corvane::ui

#include "moc_QuickActionWiring.cpp"
