/*
 * Turns system-wide shortcuts into this object's signals and follows which application is in
 * front. setupHotKeys registers handlers that log a line and emit a signal, so the work itself is
 * done by whoever is connected. trackFrontApplication makes the tracker, whose changes arrive in
 * activeAppDidChange; there the display name drives the pause of the shortcuts, while the
 * identifier goes to the writing host and the listeners. Both add to the one list of known
 * applications in the state.
 */
#include "app/HotKeyWiring.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/UserDefaults.h"

#include "ai/engine/WritingHost.h"
#include "app/PreferenceCommands.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/HotKeys.h"
#include "foundation/DebugLog.h"
#include "process/AppState.h"
#include "process/UpdateChecks.h"

#include <QCoreApplication>

#include <algorithm>

namespace corvane {

// Only stores what it is given: no key is taken and no application is followed until the setup
// methods run. The four references are not owned, so their objects must outlive this one.
HotKeyWiring::HotKeyWiring(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<WindowSystem> windows,
    std::shared_ptr<ShellWritingHost> host, HotKeys& keys, AppState& state, UpdateChecks& updates,
    PreferenceCommands& notices)
    : m_defaults(std::move(defaults))
    , m_windows(std::move(windows))
    , m_host(std::move(host))
    , m_keys(keys)
    , m_state(state)
    , m_updates(updates)
    , m_notices(notices)
{ }

// Defined here because the header only declares FrontApplicationTracker, and the unique_ptr needs
// the complete type to delete it.
HotKeyWiring::~HotKeyWiring() = default;

// Meant to run once: a second call would connect the lambdas again, and a failed key would then be
// reported twice. The failure slot is connected ahead of the handlers, so a grab that fails during
// registration already has a listener.
void HotKeyWiring::setupHotKeys(bool takePaletteKeys)
{
    HotKeys& keys = m_keys;
    // Builds a handler for a writing action. The two pointers are captured without a copy of their
    // text, so pass string literals, and only Latin-1 ones because of the conversion. The title is
    // what listeners receive to tell the actions apart.
    auto action = [this](const char* line, const char* title) {
        return [this, line, title] {
            print(QString::fromLatin1(line));
            Q_EMIT writingActionRequested(QString::fromLatin1(title));
        };
    };
    // A key another program holds is the user's to move: they are told which one.
    connect(&keys, &HotKeys::grabFailed, this, [this](const QString& name) {
        // The lookup can give null, and a shortcut may have an empty label; in both cases the
        // notice shows the raw name instead.
        const ShortcutName* shortcut = shortcuts::byName(name);
        const QString label = shortcut && !shortcut->label.isEmpty() ? shortcut->label : name;
        m_notices.showCustomNotification(QStringLiteral("Shortcut not available"),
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
    // Both palette keys emit the same signal, so a listener cannot tell which was pressed.
    if (takePaletteKeys) {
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
    const std::shared_ptr<UserDefaults> defaults = m_defaults;
    // Only a stored Bool false switches a shortcut off. An absent value gives on, and so does a
    // stored integer 0, because its type is not Bool. The order of the tests matters: the value is
    // read only once it is known to exist.
    auto followSwitch = [this, defaults](const QString& setting, const QString& name) {
        const std::optional<QVariant> stored = defaults->value(setting);
        const bool on = !stored || stored->typeId() != QMetaType::Bool || stored->toBool();
        m_keys.setSwitchedOn(name, on);
    };
    const QString floaterSetting = QStringLiteral("floaterOnlyOnCmd");
    const QString duzevSetting = QStringLiteral("duzevAriziShortCut");
    // Applied once by hand, since the changed signal below reports only later changes.
    followSwitch(floaterSetting, shortcuts::floaterCmdShortcut.name);
    followSwitch(duzevSetting, shortcuts::duzevAriziShortCut.name);
    connect(defaults.get(), &KeyValueStore::changed, &m_keys,
        [followSwitch, floaterSetting, duzevSetting](const QString& key) {
            if (key == floaterSetting) {
                followSwitch(floaterSetting, shortcuts::floaterCmdShortcut.name);
            } else if (key == duzevSetting) {
                followSwitch(duzevSetting, shortcuts::duzevAriziShortCut.name);
            }
        });
}

void HotKeyWiring::pauseHotkeys(const QString& activeApp)
{
    m_keys.pauseHotkeys(activeApp);
}

void HotKeyWiring::trackFrontApplication()
{
    // A desktop that does not say which window is in front (Wayland, a test without one) has no
    // tracker by design: the shortcuts then never pause and the known applications stay as saved.
    if (!m_windows) {
        return;
    }
    m_frontApplications = std::make_unique<FrontApplicationTracker>(m_windows, QCoreApplication::applicationPid());
    // Starts from the saved list, so applications seen in earlier runs stay known even when they
    // are not running. With "Files" and "Terminal" saved and "Editor", "Files", "Editor" running,
    // the result is "Editor", "Files", "Terminal": the check runs against the growing list, so the
    // second "Editor" is skipped too.
    QStringList known = m_state.allActiveApps();
    for (const QString& name : m_frontApplications->runningApplicationNames()) {
        if (!known.contains(name)) {
            known.append(name);
        }
    }
    // QString's own order goes by character code, so "Zebra" comes before "apple".
    std::sort(known.begin(), known.end());
    m_state.setAllActiveApps(known);
    // Connected before the start, so a change reported while starting is not lost.
    connect(m_frontApplications.get(), &FrontApplicationTracker::activeAppDidChange, this,
        &HotKeyWiring::activeAppDidChange);
    // A failed start is only logged. The tracker object stays, so frontApplications() is not null
    // even then.
    if (!m_frontApplications->start()) {
        print(QStringLiteral("The desktop does not say which application is in front"));
    }
}

void HotKeyWiring::activeAppDidChange(const FrontApplication& application)
{
    // Asked at each change, also for an application without a name.
    m_updates.checkForUpdate();
    // Without a name there is nothing to list or to compare with the paused applications, so both
    // steps are skipped. The list is written back only when the name is new.
    if (!application.name.isEmpty()) {
        QStringList known = m_state.allActiveApps();
        if (!known.contains(application.name)) {
            known.append(application.name);
            std::sort(known.begin(), known.end());
            m_state.setAllActiveApps(known);
        }
        pauseHotkeys(application.name);
    }
    // The member and the host are updated before the signal, so a slot that calls activeApp()
    // already reads the new identifier.
    m_activeApp = application.bundleId;
    m_host->setFrontApplication(application.bundleId, application.windowTitle);
    Q_EMIT activeAppChanged(application.bundleId, application.name);
}

} // namespace corvane
