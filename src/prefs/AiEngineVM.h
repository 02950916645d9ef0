#pragma once

#include "vocabulary/AIProviderEnum.h"

#include <QString>

#include <optional>

namespace corvane {

class KeyValueStore;
class PreferencesShell;

/// The classic engine choice ("aiEngine") and the OpenAI key typed in the classic panes.
/// Holds nothing of its own: every instance reads the same stored values, so callers make one
/// where they need it. GUI thread.
class AiEngineVM
{
public:
    AiEngineVM(KeyValueStore& defaults, PreferencesShell& shell, bool tovaloEdition);

    /// The stored choice; a value that is not exactly one of the three names counts as none.
    std::optional<AiEngine> getSelectedAiEngineFromUD() const;
    /// The engine in effect for this edition.
    AiEngine getSelectedAiEngine() const;
    /// Stores the choice and refreshes the analytics profile.
    void saveSelected(AiEngine engine);
    /// The typed OpenAI key becomes the key kept and in use, as typed (an empty key included).
    void textFeildChanged(const QString& text);

private:
    KeyValueStore* m_defaults;
    PreferencesShell* m_shell;
    bool m_tovaloEdition;
};

} // namespace corvane
