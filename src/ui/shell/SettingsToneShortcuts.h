/*
 * Keeps tone shortcuts in the settings store by building a ShortcutName on the spot for each call,
 * with the tone's name as both its first fields. Nothing is cached, so every read sees the store
 * as it is.
 */
#pragma once

#include "desktop/ShortcutNames.h"
#include "foundation/KeyValueStore.h"
#include "platform/GlobalHotKeys.h"
#include "prefs/PreferencesServices.h"

#include <memory>

namespace corvane {

/// Tone shortcuts are recorded like every named shortcut, under "shortcut." and their name; they
/// work where the desktop lets the program hold keys.
class SettingsToneShortcuts final : public ToneShortcuts
{
public:
    // The settings are kept as a plain pointer and must outlive this object; the hot keys are
    // shared and may be null, which makes active() false.
    SettingsToneShortcuts(KeyValueStore& settings, std::shared_ptr<GlobalHotKeys> hotKeys)
        : m_settings(&settings)
        , m_hotKeys(std::move(hotKeys))
    { }
    std::optional<QKeyCombination> recorded(const QString& name) const override
    {
        const std::optional<QKeyCombination> stored = ShortcutName { name, name, {}, {} }.current(*m_settings);
        // A stored combination without a key counts as no shortcut.
        return stored && stored->key() != Qt::Key(0) ? stored : std::nullopt;
    }
    void record(const QString& name, std::optional<QKeyCombination> combination) override
    {
        ShortcutName { name, name, {}, {} }.record(*m_settings, combination);
    }
    bool active() const override { return m_hotKeys && m_hotKeys->isAvailable(); }
    void reset(const QString& name) override { m_settings->remove(ShortcutName { name, name, {}, {} }.settingsKey()); }
    void rename(const QString& from, const QString& to) override
    {
        const QString fromKey = ShortcutName { from, from, {}, {} }.settingsKey();
        const QString toKey = ShortcutName { to, to, {}, {} }.settingsKey();
        if (const std::optional<QVariant> recorded = m_settings->value(fromKey);
            recorded && m_settings->contains(fromKey)) {
            m_settings->setValue(toKey, *recorded);
        } else {
            // With nothing stored under the old name, the new name is cleared too, so the renamed
            // tone does not pick up a shortcut left there earlier.
            m_settings->remove(toKey);
        }
        m_settings->remove(fromKey);
    }

private:
    KeyValueStore* m_settings;
    std::shared_ptr<GlobalHotKeys> m_hotKeys;
};

} // namespace corvane
