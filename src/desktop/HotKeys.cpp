/*
 * Keeps the grabbed key combinations in step with the handlers, the user's switches, the pause
 * state and the stored settings. Each setter changes its own piece of state first and then calls
 * `apply`, which compares what should be held with `m_grabbed` and grabs or releases the
 * difference. Key releases come back by name and run the handler stored under it.
 */
#include "desktop/HotKeys.h"

#include "foundation/DebugLog.h"

namespace corvane {

namespace {
const QString itemPrefix = QStringLiteral("shortcut.");
}

HotKeys::HotKeys(std::shared_ptr<GlobalHotKeys> keys, std::shared_ptr<KeyValueStore> settings, QObject* parent)
    : QObject(parent)
    , m_keys(std::move(keys))
    , m_settings(std::move(settings))
{
    connect(m_keys.get(), &GlobalHotKeys::released, this, [this](const QString& name) {
        // A release that arrives after the grab was let go (queued behind it) is not the user's.
        if (!m_grabbed.contains(name)) {
            return;
        }
        // `value` returns a copy, so a handler may replace or remove itself while it runs.
        if (const auto handler = m_handlers.value(name)) {
            handler();
        }
    });
    connect(m_settings.get(), &KeyValueStore::changed, this, [this](const QString& key) {
        if (!key.startsWith(itemPrefix)) {
            return;
        }
        const QString stored = key.mid(itemPrefix.size());
        for (const ShortcutName& shortcut : shortcuts::all()) {
            if (shortcut.storedName == stored) {
                apply(shortcut.name);
                return;
            }
        }
        // No known shortcut is stored under this name, so it is taken as an item's own name;
        // without a handler `apply` grabs nothing.
        apply(stored);
    });
}

HotKeys::~HotKeys()
{
    releaseAll();
}

const QStringList& HotKeys::pausableNames()
{
    static const QStringList names { QStringLiteral("superCmdShortcut"), QStringLiteral("duzevAriziShortCut"),
        QStringLiteral("audioCmdShortcut"), QStringLiteral("floaterCmdShortcut"), QStringLiteral("hotKeyBlog"),
        QStringLiteral("hotKeyEmail"), QStringLiteral("hotKeyEmailReply"), QStringLiteral("hotKeyTranscribe"),
        QStringLiteral("hotKeyGrammar"), QStringLiteral("hotKeySmart"), QStringLiteral("hotKeyViral"),
        QStringLiteral("hotKeyBrevane"), QStringLiteral("hotKeyProf"), QStringLiteral("hotKeyContinue"),
        QStringLiteral("hotKeyRepurpose") };
    return names;
}

void HotKeys::setHandler(const ShortcutName& shortcut, std::function<void()> handler)
{
    m_handlers.insert(shortcut.name, std::move(handler));
    apply(shortcut.name);
}

void HotKeys::setItemHandler(const QString& name, std::function<void()> handler)
{
    m_handlers.insert(name, std::move(handler));
    apply(name);
}

void HotKeys::removeItemHandler(const QString& name)
{
    if (m_handlers.remove(name) > 0) {
        apply(name);
    }
}

void HotKeys::setSwitchedOn(const QString& name, bool on)
{
    if (on) {
        m_switchedOff.remove(name);
    } else {
        m_switchedOff.insert(name);
    }
    apply(name);
}

void HotKeys::pauseHotkeys(const QString& activeApp)
{
    // Only a map entry holding a real bool `true` pauses. A missing entry, or the string "true",
    // counts as false and resumes.
    const std::optional<QVariant> stored = m_settings->value(disabledAppsKey);
    bool paused = false;
    if (stored && stored->typeId() == QMetaType::QVariantMap) {
        const QVariant entry = stored->toMap().value(activeApp);
        paused = entry.typeId() == QMetaType::Bool && entry.toBool();
    }
    switchHotKeys(paused);
}

void HotKeys::switchHotKeys(bool paused)
{
    // Set before the loop because `wanted` reads it. Shortcuts already in the right state are left
    // alone, but one whose grab failed is tried again on each call and may emit `grabFailed`
    // again.
    m_paused = paused;
    for (const QString& name : pausableNames()) {
        apply(name);
    }
}

void HotKeys::releaseAll()
{
    for (auto it = m_grabbed.cbegin(); it != m_grabbed.cend(); ++it) {
        m_keys->release(it.key());
    }
    // Handlers, switches and the pause state stay, so a later `apply` can take keys again.
    m_grabbed.clear();
}

std::optional<QKeyCombination> HotKeys::combinationOf(const QString& name) const
{
    if (const ShortcutName* shortcut = shortcuts::byName(name)) {
        return shortcut->current(*m_settings);
    }
    const ShortcutName item { name, name, QKeyCombination(), {} };
    // An item has no default combination to fall back on, so an unrecorded one must yield nothing
    // here.
    if (!item.isRecorded(*m_settings)) {
        return std::nullopt;
    }
    return item.current(*m_settings);
}

bool HotKeys::wanted(const QString& name) const
{
    if (!m_handlers.contains(name) || m_switchedOff.contains(name)) {
        return false;
    }
    // While paused, "hotKeyBlog" is refused, but a name outside the pausable list stays wanted.
    return !(m_paused && pausableNames().contains(name));
}

void HotKeys::apply(const QString& name)
{
    const std::optional<QKeyCombination> combination = wanted(name) ? combinationOf(name) : std::nullopt;
    const auto held = m_grabbed.constFind(name);
    if (held != m_grabbed.cend()) {
        // Holding the right combination already, it returns without letting go, so repeated calls
        // leave no gap in the grab.
        if (combination && *combination == held.value()) {
            return;
        }
        // The old combination goes back to the other applications before the new one is taken.
        m_keys->release(name);
        m_grabbed.erase(held);
    }
    if (!combination) {
        return;
    }
    // By now the old combination is gone: if a change from one combination to another fails here,
    // the shortcut holds neither. A platform without grabs fails silently.
    if (!m_keys->grab(name, *combination)) {
        if (m_keys->isAvailable()) {
            print(QStringLiteral("Shortcut not taken: "), name);
            Q_EMIT grabFailed(name);
        }
        return;
    }
    m_grabbed.insert(name, *combination);
}

} // namespace corvane

#include "moc_HotKeys.cpp"
