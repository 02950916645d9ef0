/*
 * Pins down the value types that the assistant's actions pass around: which replies count as a
 * yes, how slots and errors read, how a card turns into JSON and back, and which actions each
 * registry variant holds. The tests work on plain values with no store or server behind them, and
 * the registry test gets its actions from FixedAction, a stub that answers with its own capability
 * text. Where a test runs a table of cases, SCOPED_TRACE puts the row's reply or name into the
 * failure, and EXPECT lets the remaining rows run.
 */
#include "assistant/ActionTypes.h"
#include "assistant/AssistantActionRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane::assistant {
namespace {

// Case, surrounding spaces and punctuation at either end don't matter, so "...go ahead!" passes.
// What remains has to match by word: "yes" may be followed by more words, as in "yes, do it",
// while "delete it please" fails although "delete it" alone is accepted elsewhere. Deletions hang
// on this answer, so a near miss such as "yess" or "yep" counts as a no.
TEST(ConfirmationGateTest, JudgesRepliesByWordNotByPrefix)
{
    struct Case
    {
        const char* reply;
        bool yes;
    };
    const Case cases[] = {
        { "Yes!", true },
        { "YES please", true },
        { "yes, do it", true },
        { "Okay!!", true },
        { " Delete them. ", true },
        { "...go ahead!", true },
        { "y", true },
        { "yesterday", false },
        { "yesterday I added it", false },
        { "yess", false },
        { "ok !", false },
        { "yep", false },
        { "no", false },
        { "sure thing", false },
        { "", false },
        { "delete it please", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(ConfirmationGate::isYes(QString::fromUtf8(c.reply)), c.yes);
    }
}

TEST(ActionSlotsTest, TrimsOnConstructionAndReadsEmptyAsAbsent)
{
    // The constructor trims both ends, and U+2028, the Unicode line separator, goes with the
    // ordinary spaces. Three blanks trim to an empty text: value() then reports the slot as absent
    // although its key stays in the dictionary.
    ActionSlots slots({ { QStringLiteral("brain"), QStringLiteral("  Work\u2028") },
        { QStringLiteral("path"), QStringLiteral("   ") } });
    EXPECT_EQ(slots.value(QStringLiteral("brain")), QStringLiteral("Work"));
    EXPECT_FALSE(slots.value(QStringLiteral("path")));
    EXPECT_TRUE(slots.asDictionary().contains(QStringLiteral("path")));
    // A plain try block instead of EXPECT_THROW, because the checks below need the caught error
    // itself: its text, and the action it says the slot was missing for.
    try {
        (void)slots.require(QStringLiteral("path"), ActionID::getBrainStatus);
        FAIL() << "require did not throw";
    } catch (const AssistantActionError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Missing required detail: path"));
        ASSERT_TRUE(e.asMissingSlot());
        EXPECT_EQ(e.asMissingSlot()->action, ActionID::getBrainStatus);
    }
    // Unlike the constructor, set() stores the text as given, blanks included. Setting nullopt
    // removes the key itself, which differs from the blank slot above, whose key remains.
    slots.set(QStringLiteral("x"), QStringLiteral("  a "));
    EXPECT_EQ(slots.value(QStringLiteral("x")), QStringLiteral("  a "));
    slots.set(QStringLiteral("x"), std::nullopt);
    EXPECT_FALSE(slots.asDictionary().contains(QStringLiteral("x")));
}

TEST(AssistantActionErrorTest, DescriptionsAreExact)
{
    // An empty value still leaves the colon and the space after it in the text. A confirmation
    // request has no wording of its own and reads as its prompt, Markdown marks included.
    EXPECT_EQ(AssistantActionError::invalidSlot(QStringLiteral("mode"), QString()).description(),
        QStringLiteral("Invalid mode: "));
    EXPECT_EQ(AssistantActionError::confirmationRequired(QStringLiteral("Delete **Taxes**?"), ActionID::deleteBrain)
                  .description(),
        QStringLiteral("Delete **Taxes**?"));
}

TEST(ActionIdTest, NamesRoundTripAndAreCaseSensitive)
{
    // Runs over the full id list, so an id added there without a matching name in both directions
    // fails here.
    for (ActionID id : allActionIds) {
        EXPECT_EQ(actionIdFromName(actionIdName(id)), id);
    }
    EXPECT_FALSE(actionIdFromName(QStringLiteral("SwitchTheme")));
    EXPECT_EQ(actionIdName(ActionID::findFiles), QStringLiteral("findFiles"));
}

TEST(ActionCardTest, MinimalCardEncodesToThreeKeys)
{
    // Compares exact bytes: the keys come in the order kind, title, options, the options appear
    // even when empty, and optional parts that are unset are left out instead of being written as
    // null.
    ActionCardPayload card { ActionCardPayload::Kind::info, QStringLiteral("Hi") };
    auto encoded = card.encode();
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, QByteArray(R"({"kind":"info","title":"Hi","options":[]})"));
}

TEST(ActionCardTest, FullCardRoundTrips)
{
    // Fills the optional parts so that one lost or altered on the way through JSON breaks the
    // equality at the end. A file row without its middle value is included, to show that a gap
    // inside a row survives too.
    ActionCardPayload card { ActionCardPayload::Kind::result, QStringLiteral("Done") };
    card.subtitle = QStringLiteral("sub");
    card.options
        = { { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("do a"), ActionCardOption::Style::primary } };
    card.badge = CardBadge { QStringLiteral("3"), CardBadge::Tone::attention };
    card.kvRows = QList<CardKeyValueRow> { { QStringLiteral("Files"), QStringLiteral("3"), true } };
    card.fileRows = QList<CardFileRow> { { QStringLiteral("a.pdf"), std::nullopt,
        CardBadge { QStringLiteral("new"), CardBadge::Tone::progress } } };
    // Lies above 1 on purpose: the value has to come back as 1.5, so neither encoding nor decoding
    // may clamp it.
    card.progress = 1.5;
    card.progressBrain = QStringLiteral("Work");
    card.steps = QStringList { QStringLiteral("one"), QStringLiteral("two") };
    card.toast = CardToast { QStringLiteral("Filed"), QStringLiteral("Undo"), QStringLiteral("undo") };
    auto encoded = card.encode();
    ASSERT_TRUE(encoded);
    auto decoded = ActionCardPayload::decode(*encoded);
    ASSERT_TRUE(decoded) << decoded.error().message().toStdString();
    EXPECT_EQ(*decoded, card);
}

TEST(ActionCardTest, NonFiniteProgressIsRefused)
{
    // JSON has no notation for NaN or infinity, so encode() has to report failure instead of
    // producing a card that can't be read back.
    ActionCardPayload card { ActionCardPayload::Kind::result, QStringLiteral("x") };
    card.progress = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(card.encode());
    card.progress = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(card.encode());
}

// Required parts must be present and not null, and a kind, tone or style outside the known set
// rejects the whole card. Null for an optional part reads as unset, and unknown keys are skipped,
// so a card with additional fields still decodes.
TEST(ActionCardTest, DecodingIsStrict)
{
    struct Case
    {
        const char* name;
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        { "minimal", R"({"kind":"info","title":"t","options":[]})", true },
        { "no options", R"({"kind":"info","title":"t"})", false },
        { "null subtitle", R"({"kind":"info","title":"t","options":[],"subtitle":null})", true },
        { "null title", R"({"kind":"info","title":null,"options":[]})", false },
        { "unknown kind", R"({"kind":"warning","title":"t","options":[]})", false },
        { "unknown tone", R"({"kind":"info","title":"t","options":[],"badge":{"text":"a","tone":"neutral"}})", false },
        { "unknown style",
            R"({"kind":"info","title":"t","options":[{"id":"a","label":"b","command":"c","style":"bold"}]})", false },
        { "kv row without emphasis", R"({"kind":"info","title":"t","options":[],"kvRows":[{"label":"a","value":"b"}]})",
            false },
        { "file row name only", R"({"kind":"info","title":"t","options":[],"fileRows":[{"name":"a"}]})", true },
        { "unknown key", R"({"kind":"info","title":"t","options":[],"extra":5})", true },
        { "progress as text", R"({"kind":"info","title":"t","options":[],"progress":"1"})", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bool(ActionCardPayload::decode(QByteArray(c.json))), c.ok);
    }
}

// A stub that differs from its siblings by id, availability and capability text. The text lets a
// test tell which of two actions with the same id a registry kept.
class FixedAction final : public BasicAssistantAction
{
public:
    FixedAction(ActionID id, ActionAvailability availability, QString capability = QStringLiteral("x"))
        : BasicAssistantAction(id, ActionRisk::safe, availability, std::move(capability))
    { }
    QCoro::Task<ActionOutcome> execute(
        ActionSlots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const override
    {
        co_return ActionOutcome { capabilityDescription() };
    }
};

TEST(AssistantActionRegistryTest, EditionsKeepTheirActionsAndExplainTheRest)
{
    // The first three availability flags line up with the direct, appStore and tovalo variants. Of
    // five actions two share the id listBrains, so direct holds 4; appStore loses createSnippet
    // and holds 3; tovalo loses connectSource and setBrainAutoSync and holds 2.
    const QList<AssistantActionPtr> actions {
        std::make_shared<FixedAction>(ActionID::connectSource, ActionAvailability { true, true, false, false }),
        std::make_shared<FixedAction>(ActionID::setBrainAutoSync, ActionAvailability { true, true, false, false }),
        std::make_shared<FixedAction>(ActionID::createSnippet, ActionAvailability { true, false, true, false }),
        std::make_shared<FixedAction>(ActionID::listBrains, ActionAvailability::everywhere, QStringLiteral("first")),
        std::make_shared<FixedAction>(ActionID::listBrains, ActionAvailability::everywhere, QStringLiteral("later")),
    };
    using V = AssistantActionRegistry::Variant;
    AssistantActionRegistry direct(V::direct, actions);
    AssistantActionRegistry appStore(V::appStore, actions);
    AssistantActionRegistry tovalo(V::tovalo, actions);
    EXPECT_EQ(direct.actions().size(), 4);
    EXPECT_EQ(appStore.actions().size(), 3);
    EXPECT_EQ(tovalo.actions().size(), 2);
    // When two actions claim one id, the later in the list replaces the earlier.
    EXPECT_EQ(direct.action(ActionID::listBrains)->capabilityDescription(), QStringLiteral("later"));
    // The direct variant explains no id as unavailable, not even those for which this test
    // registered no action.
    for (ActionID id : allActionIds) {
        EXPECT_FALSE(direct.unavailableReply(id));
    }
    EXPECT_TRUE(appStore.unavailableReply(ActionID::createSnippet)->startsWith(QStringLiteral("Snippets aren't")));
    EXPECT_FALSE(appStore.unavailableReply(ActionID::connectSource));
    EXPECT_TRUE(tovalo.unavailableReply(ActionID::connectSource));
    EXPECT_TRUE(tovalo.unavailableReply(ActionID::setBrainAutoSync));
    EXPECT_FALSE(tovalo.unavailableReply(ActionID::createSnippet));
    // These ids have no action in the list, and no variant may offer an explanation for them
    // either: being absent from a registry is not enough to earn a reply.
    for (const auto* registry : { &direct, &appStore, &tovalo }) {
        for (ActionID id : { ActionID::suggestBrain, ActionID::searchBrain, ActionID::handleProviderError }) {
            EXPECT_FALSE(registry->contains(id));
            EXPECT_FALSE(registry->unavailableReply(id));
        }
    }
}

} // namespace
} // namespace corvane::assistant
