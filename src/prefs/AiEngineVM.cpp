#include "prefs/AiEngineVM.h"

#include "ai/settings/AiEngineChoice.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "prefs/PreferencesServices.h"

namespace corvane {

AiEngineVM::AiEngineVM(KeyValueStore& defaults, PreferencesShell& shell, bool tovaloEdition)
    : m_defaults(&defaults)
    , m_shell(&shell)
    , m_tovaloEdition(tovaloEdition)
{ }

std::optional<AiEngine> AiEngineVM::getSelectedAiEngineFromUD() const
{
    const std::optional<AiEngine> stored = aiEngineChoice::stored(*m_defaults);
    if (stored) {
        print("Returning stored value", aiEngine::rawValue(*stored));
    }
    return stored;
}

AiEngine AiEngineVM::getSelectedAiEngine() const
{
    return aiEngineChoice::effective(getSelectedAiEngineFromUD(), m_tovaloEdition);
}

void AiEngineVM::saveSelected(AiEngine engine)
{
    // The built-in model table the older design reset here is not kept by this program: the
    // features' models live in the per-feature store, which a choice of engine leaves alone.
    m_defaults->setValue(QStringLiteral("aiEngine"), aiEngine::rawValue(engine));
    m_shell->saveUserProfile();
}

void AiEngineVM::textFeildChanged(const QString& text)
{
    print("Change key");
    m_shell->saveOpenAIKey(text);
}

} // namespace corvane
