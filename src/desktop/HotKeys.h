#pragma once

#include "desktop/ShortcutNames.h"
#include "platform/GlobalHotKeys.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

namespace corvane {

/// The program's system-wide shortcuts over the platform's key grabs. A shortcut is grabbed while
/// it has a combination, the user has not switched it off, and the application in front is not
/// one the user listed in "shortcutDisabledApps". A combination recorded anew is released and
/// taken again at once. GUI thread.
class HotKeys : public QObject
{
    Q_OBJECT
public:
    HotKeys(std::shared_ptr<GlobalHotKeys> keys, std::shared_ptr<KeyValueStore> settings, QObject* parent = nullptr);
    ~HotKeys() override;

    /// The fifteen that step aside while a listed application is in front.
    static const QStringList& pausableNames();
    static inline const QString disabledAppsKey = QStringLiteral("shortcutDisabledApps");

    /// Runs `handler` on each release of `shortcut`'s combination, and grabs it when it may be.
    void setHandler(const ShortcutName& shortcut, std::function<void()> handler);
    /// A shortcut named by an item (a tone, a snippet): its combination is the one recorded under
    /// `name`; none recorded, nothing is grabbed until one is.
    void setItemHandler(const QString& name, std::function<void()> handler);
    bool hasHandler(const QString& name) const { return m_handlers.contains(name); }
    /// Drops the handler of an item that is gone (a deleted or renamed tone or snippet) and gives
    /// its combination back to the other applications.
    void removeItemHandler(const QString& name);

    /// The user's own switch for a shortcut (some shortcuts have a setting of their own); a
    /// switched-off shortcut stays off whatever application comes to the front.
    void setSwitchedOn(const QString& name, bool on);
    /// The application now in front, by display name.
    void pauseHotkeys(const QString& activeApp);
    /// Pausing releases the pausable shortcuts; resuming gives each back its user's own state.
    void switchHotKeys(bool paused);
    bool isPaused() const { return m_paused; }
    /// Lets go of every grab (the program quits or hands the keys over).
    void releaseAll();

    bool isAvailable() const { return m_keys->isAvailable(); }
    /// Whether `name` is held right now.
    bool isGrabbed(const QString& name) const { return m_grabbed.contains(name); }

Q_SIGNALS:
    /// The combination of `name` could not be taken (another program holds it).
    void grabFailed(const QString& name);

private:
    std::optional<QKeyCombination> combinationOf(const QString& name) const;
    bool wanted(const QString& name) const;
    void apply(const QString& name);

    std::shared_ptr<GlobalHotKeys> m_keys;
    std::shared_ptr<KeyValueStore> m_settings;
    QHash<QString, std::function<void()>> m_handlers;
    QSet<QString> m_switchedOff;
    QHash<QString, QKeyCombination> m_grabbed;
    bool m_paused = false;
};

} // namespace corvane
