/*
 * Checks the settings rules that are plain functions of their arguments: cleaning ignore lists,
 * testing names, ordering providers, wording the redaction text, placing panels and deriving the
 * processing mode. The tests need no store or controller, and most run a table of inputs against
 * exact results. Limits and fallbacks therefore show up as table rows, and a change to a rule
 * should come with a change to its row.
 */
#include "brain/settings/BrainSettingsRules.h"
#include "brain/settings/BrainMode.h"

#include <gtest/gtest.h>

namespace corvane::brainsettings {
namespace {

// Trimming works on the ends of each line only, so a path with inner spaces stays whole. Order and
// duplicates are kept, since the list is the user's own text.
TEST(BrainSettingsRules, IgnoreListKeepsTrimmedNonEmptyLinesInOrder)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList stored;
    };
    const Case cases[] = {
        { "empty", QString(), {} },
        { "path, blank line, pattern", QStringLiteral("  /a/b \t\n\n*.log"),
            { QStringLiteral("/a/b"), QStringLiteral("*.log") } },
        { "only blanks", QStringLiteral(" \t\n   \n"), {} },
        { "duplicates stay", QStringLiteral("x\nx"), { QStringLiteral("x"), QStringLiteral("x") } },
        { "inner spaces stay", QStringLiteral(" My Docs/* "), { QStringLiteral("My Docs/*") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanIgnoreList(c.text), c.stored);
    }
}

TEST(BrainSettingsRules, NamesNeedALetterOrDigitInAnyScript)
{
    EXPECT_TRUE(hasLetterOrDigit(QStringLiteral("Исследование")));
    EXPECT_TRUE(hasLetterOrDigit(QStringLiteral("研究")));
    EXPECT_TRUE(hasLetterOrDigit(QStringLiteral(" 7 ")));
    // This letter takes two UTF-16 units, so a test that looks at one QChar at a time would miss
    // it.
    EXPECT_TRUE(hasLetterOrDigit(QStringLiteral("𝔸"))); // outside the basic plane
    EXPECT_FALSE(hasLetterOrDigit(QStringLiteral("!?-")));
    // Emoji also take two units but are not letters, so accepting any surrogate pair would be
    // wrong too.
    EXPECT_FALSE(hasLetterOrDigit(QStringLiteral("🧠🧠")));
    EXPECT_FALSE(hasLetterOrDigit(QString()));
}

// Capitals sort before small letters in code point order, so "deepseek" comes last. "OpenAI"
// precedes "OpenAI Azure" as its prefix, and both precede "OpenRouter" because A sorts before R.
TEST(BrainSettingsRules, ProvidersInCodePointOrderWithoutEmptyOnes)
{
    ModelsByProvider models;
    for (const char* provider : { "OpenRouter", "deepseek", "OpenAI Azure", "Gemini", "OpenAI", "Claude" }) {
        models[QString::fromUtf8(provider)] = { QStringLiteral("m") };
    }
    // A provider with no models gets no section, so Groq is absent from the result.
    models[QStringLiteral("Groq")] = {};
    EXPECT_EQ(providerSections(models),
        QStringList({ QStringLiteral("Claude"), QStringLiteral("Gemini"), QStringLiteral("OpenAI"),
            QStringLiteral("OpenAI Azure"), QStringLiteral("OpenRouter"), QStringLiteral("deepseek") }));
    EXPECT_EQ(modelLabel(QStringLiteral("gpt-4o"), QStringLiteral("OpenAI")), QStringLiteral("gpt-4o (OpenAI)"));
}

// The global switch changes the text only for useGlobal. The other two modes override it, so each
// expects the same text for both values.
TEST(BrainSettingsRules, RedactionExplanationFollowsModeAndGlobalSwitch)
{
    struct Case
    {
        BrainSmartRedactionMode mode;
        bool global;
        QString text;
    };
    const QString always = QStringLiteral("This Brain will always anonymize sensitive identifiers before cloud calls, "
                                          "even if the global setting is off.");
    const QString off = QStringLiteral("Cloud features for this Brain will send raw Brain text and query terms.");
    const Case cases[] = {
        { BrainSmartRedactionMode::useGlobal, true,
            QStringLiteral("This Brain will anonymize sensitive identifiers before cloud calls.") },
        { BrainSmartRedactionMode::useGlobal, false,
            QStringLiteral("This Brain follows the global setting and will not redact.") },
        { BrainSmartRedactionMode::alwaysEnable, true, always },
        { BrainSmartRedactionMode::alwaysEnable, false, always },
        { BrainSmartRedactionMode::disableForBrain, true, off },
        { BrainSmartRedactionMode::disableForBrain, false, off },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redactionExplanation(c.mode, c.global), c.text);
    }
}

// A panel goes below its button with a gap of 4 if it fits there, otherwise above, and is kept
// inside the screen without covering the button.
TEST(BrainSettingsRules, PanelsArePlacedByTheirRealHeight)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case
    {
        const char* name;
        QRect anchor;
        QSize panel;
        int xOffset;
        QRect placed;
    };
    // For the first row, QRect puts the centre of the button at x 299, and half the panel width is
    // 206, which gives 93; the top is 100 + 44 + 4 = 148. The tall list would end at 1148 below,
    // so it goes above at 700 - 4 - 400 = 296. In the last row there are 452 pixels below and 296
    // above, so the panel goes below and is cut to 452.
    const Case cases[] = {
        { "room below", QRect(100, 100, 400, 44), QSize(412, 352), 0, QRect(93, 148, 412, 352) },
        { "short list near the bottom still goes below", QRect(100, 700, 400, 44), QSize(412, 40), 0,
            QRect(93, 748, 412, 40) },
        { "tall list near the bottom goes above, clear of the button", QRect(100, 700, 400, 44), QSize(412, 400), 0,
            QRect(93, 296, 412, 400) },
        { "moved left and kept on screen", QRect(0, 100, 100, 44), QSize(412, 100), -50, QRect(0, 148, 412, 100) },
        { "kept inside the right edge", QRect(900, 100, 100, 44), QSize(412, 100), 0, QRect(588, 148, 412, 100) },
        { "no room either side: the larger side, cut", QRect(100, 300, 400, 44), QSize(412, 700), 0,
            QRect(93, 348, 412, 452) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = panelRect(c.anchor, c.panel, screen, c.xOffset, 4);
        EXPECT_EQ(placed, c.placed);
        EXPECT_FALSE(placed.intersects(c.anchor));
    }
    // An empty list still gets a height of 40, and 400 is the ceiling: 9 and 12 entries give the
    // same result.
    EXPECT_EQ(offlineListHeight(0), 40);
    EXPECT_EQ(offlineListHeight(9), 400);
    EXPECT_EQ(offlineListHeight(12), 400);
}

// The name must match exactly: another case or a leading space means all models, and so does a
// missing provider.
TEST(BrainSettingsRules, ProcessingModeFollowsTheExactProviderName)
{
    struct Case
    {
        std::optional<QString> provider;
        BrainMode mode;
    };
    const Case cases[] = {
        { QStringLiteral("Corvane Offline"), BrainMode::offline },
        { QStringLiteral("corvane offline"), BrainMode::allModels },
        { QStringLiteral(" Corvane Offline"), BrainMode::allModels },
        { QStringLiteral("OpenAI"), BrainMode::allModels },
        { std::nullopt, BrainMode::allModels },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brainModeForChatProvider(c.provider), c.mode)
            << c.provider.value_or(QStringLiteral("<none>")).toStdString();
    }
    // Each mode must survive being turned into its raw text and back, or a stored value could not
    // be read again.
    for (BrainMode mode : allBrainModes()) {
        EXPECT_EQ(brainModeFromRaw(rawValue(mode)), mode);
    }
    // Text that is close to a mode but not its raw value gives no mode at all, so the caller has
    // to choose the fallback.
    EXPECT_EQ(brainModeFromRaw(QStringLiteral("offline")), std::nullopt);
    EXPECT_EQ(brainModeFromRaw(QStringLiteral("All Models")), std::nullopt);
}

} // namespace
} // namespace corvane::brainsettings
