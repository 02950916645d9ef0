/*
 * Checks how the AI engine choice is read from and written to the settings, and that typed key
 * text reaches the shell unchanged. Each expectation about reading builds a new view model over
 * the same defaults, so it sees the stored value and not something kept in memory. The third
 * constructor argument selects the edition.
 */
#include "PrefsTestSupport.h"

#include "prefs/AiEngineVM.h"

namespace corvane::test {
namespace {

using AiEngineTest = PrefsFixture;

TEST_F(AiEngineTest, TheEngineInEffectFollowsTheStoredChoiceAndTheEdition)
{
    struct Case
    {
        std::optional<const char*> stored;
        AiEngine tovalo;
        AiEngine other;
    };
    // The edition matters beyond the fallback: a stored "Corvane AI" gives openAI in one edition
    // and corvaneAI in the other.
    const std::vector<Case> cases {
        { std::nullopt, AiEngine::tovaloAI, AiEngine::corvaneAI },
        { "Corvane AI", AiEngine::openAI, AiEngine::corvaneAI },
        { "Tovalo AI", AiEngine::tovaloAI, AiEngine::tovaloAI },
        { "OpenAI", AiEngine::openAI, AiEngine::openAI },
        // Letter case counts: an unrecognised value is no choice.
        { "openai", AiEngine::tovaloAI, AiEngine::corvaneAI },
        { "corvaneAI", AiEngine::tovaloAI, AiEngine::corvaneAI },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.stored.value_or("(none)"));
        // The rows share one store, so a row with nothing stored must start from a missing key,
        // whatever ran before it.
        defaults->remove(QStringLiteral("aiEngine"));
        if (row.stored) {
            defaults->setValue(QStringLiteral("aiEngine"), QString::fromUtf8(*row.stored));
        }
        EXPECT_EQ(AiEngineVM(*defaults, shell, true).getSelectedAiEngine(), row.tovalo);
        EXPECT_EQ(AiEngineVM(*defaults, shell, false).getSelectedAiEngine(), row.other);
        EXPECT_EQ(AiEngineVM(*defaults, shell, false).getSelectedAiEngineFromUD().has_value(),
            row.stored && aiEngine::fromRaw(QString::fromUtf8(*row.stored)).has_value());
    }
}

TEST_F(AiEngineTest, SavingStoresTheNameAndRefreshesTheProfileAndTheKeyIsHandedOnAsTyped)
{
    AiEngineVM engine(*defaults, shell, false);
    engine.saveSelected(AiEngine::tovaloAI);
    EXPECT_EQ(defaults->stringValue(QStringLiteral("aiEngine")), QStringLiteral("Tovalo AI"));
    EXPECT_EQ(shell.calls, QStringList { QStringLiteral("profile") });
    EXPECT_EQ(AiEngineVM(*defaults, shell, true).getSelectedAiEngine(), AiEngine::tovaloAI);

    // Blanks around the text stay, and an emptied field is passed on too.
    engine.textFeildChanged(QStringLiteral(" sk-typed "));
    engine.textFeildChanged(QString());
    EXPECT_EQ(shell.openAIKeys, (QStringList { QStringLiteral(" sk-typed "), QString() }));
}

} // namespace
} // namespace corvane::test
