#include "ui/shell/AppDelegate.h"
#include "ui/shell/AppDelegateDetail.h"

#include "ai/engine/AIEntries.h"
#include "ai/engine/BrainNotes.h"
#include "ai/engine/WritingHost.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/BrainPaths.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/HotKeys.h"
#include "desktop/SelectionCapture.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/Clock.h"
#include "shell/AppState.h"
#include "shell/DynamicMenus.h"
#include "shell/UpdateChecks.h"
#include "store/ObjectStore.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>

namespace corvane {

namespace app_delegate_detail {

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

} // namespace app_delegate_detail

void AppDelegate::runWritingAction(const QString& title, const std::optional<QString>& text)
{
    const std::shared_ptr<AIEntries> entries = m_environment.aiEntries;
    const std::shared_ptr<WritingHost> host = m_environment.writingHost;
    if (text) {
        if (!text->isEmpty()) {
            detach(entries->engine().getCompletion(title, *text, WritingAction {}), QStringLiteral("Writing action"));
        }
        return;
    }
    detach(
        app_delegate_detail::runOnSelection(entries, host, WritingAction {}, title), QStringLiteral("Writing action"));
}

void AppDelegate::makeDynamicMenus(
    ObjectStore& main, UserDefaults& settings, std::shared_ptr<AIEntries> entries, std::shared_ptr<WritingHost> host)
{
    DynamicMenus::Services services;
    services.store = &main;
    services.state = m_state.get();
    services.hotKeys = m_hotKeys.get();
    services.settings = &settings;
    services.runWritingAction = [entries, host](WritingAction action) {
        detach(app_delegate_detail::runOnSelection(entries, host, std::move(action)), QStringLiteral("Tone rewrite"));
    };
    services.runSnippet = [entries](QString title) {
        detach(entries->snippets().snippetProcess(std::move(title)), QStringLiteral("Snippet"));
    };
    m_menus = std::make_unique<DynamicMenus>(std::move(services));
    m_menus->buildAll();
}

SelectionCapture& AppDelegate::selectionCapture()
{
    return m_environment.writingHost->selectionCapture();
}

void AppDelegate::makeWriting(
    std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths, std::shared_ptr<Clock> clock)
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
    notes.startIndexing = [brains = QPointer<BrainViewModel>(m_brains.get())](BrainItemNew brain, QStringList paths) {
        return app_delegate_detail::indexNotesInto(brains, brain.objectId, std::move(paths));
    };
    notes.indexing = &entries->indexingLock();
    notes.clock = std::move(clock);
    m_notes = std::make_unique<BrainNotes>(std::move(notes));
}

void AppDelegate::setupHotKeys()
{
    HotKeys& keys = *m_hotKeys;
    auto action = [this](const char* line, const char* title) {
        return [this, line, title] {
            print(QString::fromLatin1(line));
            Q_EMIT writingActionRequested(QString::fromLatin1(title));
        };
    };
    // A key another program holds is the user's to move: they are told which one.
    connect(&keys, &HotKeys::grabFailed, this, [this](const QString& name) {
        const ShortcutName* shortcut = shortcuts::byName(name);
        const QString label = shortcut && !shortcut->label.isEmpty() ? shortcut->label : name;
        showCustomNotification(QStringLiteral("Shortcut not available"),
            QStringLiteral("Another program already uses the keys of \"%1\". Choose other keys in Settings, "
                           "Shortcuts.")
                .arg(label));
    });
    // A key is taken from every other application only for a handler that does something: the
    // palette keys wait for a palette to open, and the key that runs nothing is not taken at all.
    keys.setHandler(shortcuts::audioCmdShortcut, [this] {
        print("Audio shortcut");
        Q_EMIT transcribeWindowRequested();
    });
    if (isSignalConnected(QMetaMethod::fromSignal(&AppDelegate::commandPaletteRequested))) {
        keys.setHandler(shortcuts::floaterCmdShortcut, [this] {
            print("handlehotKeyFloater");
            Q_EMIT commandPaletteRequested();
        });
        keys.setHandler(shortcuts::superCmdShortcut, [this] {
            print("Up handlehotKeySuperCommand");
            Q_EMIT commandPaletteRequested();
        });
    }
    keys.setHandler(shortcuts::zazedEdodShortcut, [this] {
        print("Up openChatWindow");
        Q_EMIT mainWindowRequested(QStringLiteral("chat"));
    });
    keys.setHandler(shortcuts::hotKeyEmail, [this] {
        print("Up handleKeyEmail");
        Q_EMIT emailTemplateRequested();
    });
    keys.setHandler(shortcuts::hotKeyBlog, [this] {
        print("Up handleKeyBlog");
        Q_EMIT blogTemplateRequested();
    });
    keys.setHandler(shortcuts::hotKeyTranscribe, [this] {
        print("Up for hotKeyTranscribe");
        Q_EMIT transcribeWindowRequested();
    });
    keys.setHandler(shortcuts::hotKeyContinue, action("Up handlehotKeyContinue", "Continue writing"));
    keys.setHandler(shortcuts::hotKeySmart, action("Up handlehotKeySmart", "Smart write"));
    keys.setHandler(shortcuts::hotKeyGrammar, action("Up handlehotKeyGrammar", "Fix grammar"));
    keys.setHandler(shortcuts::hotKeyProf, action("Up handlehotKeyProf", "Professional"));
    keys.setHandler(shortcuts::hotKeyViral, action("Up handlehotKeyViral", "Viral mode"));
    keys.setHandler(shortcuts::hotKeyBrevane, action("Up handlehotKeyBrevane", "Brevane mode"));
    keys.setHandler(shortcuts::hotKeyRepurpose, action("Up handlehotKeyRepurpose", "Repurpose"));
    keys.setHandler(shortcuts::hotKeyEmailReply, action("Up for handlehotKeyEmailReply", "Smart reply"));

    // Two shortcuts have a switch of their own in the settings; a value that is not a Bool counts
    // as absent.
    const std::shared_ptr<UserDefaults> defaults = m_environment.defaults;
    auto followSwitch = [this, defaults](const QString& setting, const QString& name) {
        const std::optional<QVariant> stored = defaults->value(setting);
        const bool on = !stored || stored->typeId() != QMetaType::Bool || stored->toBool();
        m_hotKeys->setSwitchedOn(name, on);
    };
    const QString floaterSetting = QStringLiteral("floaterOnlyOnCmd");
    const QString duzevSetting = QStringLiteral("duzevAriziShortCut");
    followSwitch(floaterSetting, shortcuts::floaterCmdShortcut.name);
    followSwitch(duzevSetting, shortcuts::duzevAriziShortCut.name);
    connect(defaults.get(), &KeyValueStore::changed, m_hotKeys.get(),
        [followSwitch, floaterSetting, duzevSetting](const QString& key) {
            if (key == floaterSetting) {
                followSwitch(floaterSetting, shortcuts::floaterCmdShortcut.name);
            } else if (key == duzevSetting) {
                followSwitch(duzevSetting, shortcuts::duzevAriziShortCut.name);
            }
        });
}

void AppDelegate::pauseHotkeys(const QString& activeApp)
{
    m_hotKeys->pauseHotkeys(activeApp);
}

void AppDelegate::trackFrontApplication()
{
    // A desktop that does not say which window is in front (Wayland, a test without one) has no
    // tracker by design: the shortcuts then never pause and the known applications stay as saved.
    if (!m_environment.windowSystem) {
        return;
    }
    m_frontApplications
        = std::make_unique<FrontApplicationTracker>(m_environment.windowSystem, QCoreApplication::applicationPid());
    QStringList known = m_state->allActiveApps();
    for (const QString& name : m_frontApplications->runningApplicationNames()) {
        if (!known.contains(name)) {
            known.append(name);
        }
    }
    std::sort(known.begin(), known.end());
    m_state->setAllActiveApps(known);
    connect(m_frontApplications.get(), &FrontApplicationTracker::activeAppDidChange, this,
        &AppDelegate::activeAppDidChange);
    if (!m_frontApplications->start()) {
        print(QStringLiteral("The desktop does not say which application is in front"));
    }
}

void AppDelegate::activeAppDidChange(const FrontApplication& application)
{
    m_updates->checkForUpdate();
    if (!application.name.isEmpty()) {
        QStringList known = m_state->allActiveApps();
        if (!known.contains(application.name)) {
            known.append(application.name);
            std::sort(known.begin(), known.end());
            m_state->setAllActiveApps(known);
        }
        pauseHotkeys(application.name);
    }
    m_activeApp = application.bundleId;
    m_environment.writingHost->setFrontApplication(application.bundleId, application.windowTitle);
    Q_EMIT activeAppChanged(application.bundleId, application.name);
}

} // namespace corvane
