/*
 * Runs typed messages through IntentRouter and compares the action, slots and match quality with
 * tables of expected results. The first tests take the text helpers alone: normalize, firstEmail
 * and the Regexes functions. The fixture then supplies one router and one context, and its check
 * method routes each message of a table. Later tests copy that context and add a pending question,
 * which changes how the same words are read: "list my brains" can be a new command or the text of
 * an answer.
 */
#include "assistant/routing/IntentRouter.h"
#include "assistant/routing/Regexes.h"

#include "AssistantTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

// Each frame is tried once, in a fixed order. "ok, hmmm, dark mode" loses both openers, but "hmmm,
// ok, dark mode" keeps its "ok", because the step that removes "ok" has already gone by when
// "hmmm" is taken off.
TEST(IntentRouterNormalizeTest, StripsFramesOnceInOrder)
{
    // A few rows set limits. "thanks" alone stays, since removing it would leave nothing, while
    // "?!" does become empty. "tell the woman" stays because "man" is cut only as a whole word, as
    // in "ask the man, thank you!!", which ends as "ask the". The curly apostrophe becomes a
    // straight one, so later patterns need only one form.
    const std::pair<const char*, const char*> cases[] = {
        { "Hey Corvane, can you please list my brains?", "list my brains" },
        { "Sorry \u2014 I'd like to switch to light mode thanks", "light mode" },
        { "ok, hmmm, dark mode please", "dark mode" },
        { "hmmm, ok, dark mode please", "ok, dark mode" },
        { "?!", "" },
        { "don\u2019t", "don't" },
        { "I'd like a dark theme please", "dark theme" },
        { "Hey, could you please switch to dark mode, thanks!", "switch to dark mode" },
        { "  REINDEX   Work\tNow  ", "reindex work now" },
        { "tell the woman", "tell the woman" },
        { "thanks", "thanks" },
        { "ask the man, thank you!!", "ask the" },
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(IntentRouter::normalize(QString::fromUtf8(in)), QString::fromUtf8(out));
    }
}

TEST(IntentRouterNormalizeTest, FirstEmailTrimsMarksAndSkipsBrokenAddresses)
{
    const std::pair<const char*, const char*> cases[] = {
        { "write to ana@example.com.", "ana@example.com" },
        { "(bob@mail.example.org)", "bob@mail.example.org" },
        { "a@b@c.de", "b@c.de" },
        { "x@nodot then y@z.io", "y@z.io" },
        { "me@.com", "" },
        { "no address here", "" },
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        // An empty expected string stands for "no address": value_or turns a missing result into a
        // null QString, which compares equal to an empty one.
        EXPECT_EQ(IntentRouter::firstEmail(QString::fromUtf8(in)).value_or(QString()), QString::fromUtf8(out));
    }
}

TEST(RegexesTest, CapturesKeepOneEntryPerGroup)
{
    auto groups = Regexes::captures(u"^(a)(b)?"_s, u"ac"_s);
    ASSERT_TRUE(groups);
    // The second group takes no part in matching "ac" but still gets a null entry, so list
    // positions keep matching group numbers. The whole match is not in the list.
    EXPECT_EQ(*groups, QStringList({ u"a"_s, QString() }));
    // A pattern that doesn't compile gives an empty result, the same as no match.
    EXPECT_FALSE(Regexes::captures(u"(unclosed"_s, u"x"_s));
    // Finds lower-case, single-spaced text again in the message as typed and returns it with its
    // own capitals and spaces. Slot values need this because normalize has flattened both.
    EXPECT_EQ(Regexes::originalSpan(u"tax reports"_s, u"Add the Tax   Reports folder"_s), u"Tax   Reports"_s);
}

class IntentRouterTest : public ::testing::Test
{
protected:
    IntentRouter router { test::fullRegistry() };
    RouterContext context = [] {
        RouterContext c;
        // These names collide on purpose with each other and with commands: "Work" begins "Work
        // Now", "Dark" is also a theme word, "C++ Notes" holds characters that are special in a
        // regular expression, and "Network" contains both "net" and "work".
        c.brainNames = { u"Work"_s, u"Work Now"_s, u"Dark"_s, u"C++ Notes"_s, u"Network"_s };
        // Two providers offer "gpt-4o", so that name alone can't pick one, while "gpt-4o-mini"
        // belongs to a single provider. The third provider has an empty model list.
        c.modelCatalog = { { u"OpenAI"_s, { u"gpt-4o"_s, u"gpt-4o-mini"_s } }, { u"Groq"_s, { u"gpt-4o"_s } },
            { u"Anthropic"_s, {} } };
        c.currentChatTone = u"Professional"_s;
        return c;
    }();

    struct Case
    {
        const char* message;
        // With nullopt the message must not route at all, and check then ignores slots and
        // quality.
        std::optional<ActionID> action;
        QMap<QString, QString> slots;
        MatchQuality quality = MatchQuality::exact;
    };

    // Routes each message and compares the result. A message that should route but doesn't ends
    // the whole table, because ASSERT_TRUE returns from this method; the other mismatches are
    // reported and the loop goes on.
    void check(const QList<Case>& cases, const RouterContext& ctx)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            const auto match = router.route(QString::fromUtf8(c.message), ctx);
            if (!c.action) {
                // The streamed part is evaluated only when the expectation fails, that is, when
                // there is a match to dereference.
                EXPECT_FALSE(match) << actionIdName(match->actionID).toStdString();
                continue;
            }
            ASSERT_TRUE(match);
            // Comparing names instead of enum values makes a failure readable.
            EXPECT_EQ(actionIdName(match->actionID), actionIdName(*c.action));
            // The whole map is compared, so a slot too many fails just like a missing one.
            EXPECT_EQ(match->slots.asDictionary(), c.slots);
            EXPECT_EQ(match->quality, c.quality);
        }
    }
};

// An unknown brain stops the route instead of being ignored: asking about files "in Fishing" gives
// nothing, where "in Work" gives a status action. Asking how to turn on dark mode still finds the
// action, but only as a partial match, unlike the direct command.
TEST_F(IntentRouterTest, PatternTableNamesActionsAndSlots)
{
    // The ambiguous slot packs its candidates as provider|model pairs joined by ";;", and Groq
    // comes first although the context lists it second. "gpt4o mini" still finds "gpt-4o-mini", so
    // the missing hyphens don't matter. Values taken from the message keep its capitals ("Be
    // brief."), but a new brain's name gets a capital first letter: "legal QA" becomes "Legal QA".
    // "darker" is reduced to "dark", while "night" stays as typed.
    check(
        {
            { "switch to dark mode", ActionID::switchTheme, { { u"mode"_s, u"dark"_s } } },
            { "enable night theme", ActionID::switchTheme, { { u"mode"_s, u"night"_s } } },
            { "make the app a bit darker", ActionID::switchTheme, { { u"mode"_s, u"dark"_s } } },
            { "change the theme", ActionID::switchTheme, {} },
            { "how do I turn on dark mode", ActionID::switchTheme, { { u"mode"_s, u"dark"_s } },
                MatchQuality::partial },
            { "what brains do i have", ActionID::listBrains, {} },
            { "why aren't my files indexed in Work", ActionID::getBrainStatus,
                { { u"mode"_s, u"notIndexed"_s }, { u"brain"_s, u"Work"_s } } },
            { "why aren't my files indexed in Fishing", std::nullopt, {} },
            { "indexing status for this brain", ActionID::getBrainStatus, { { u"mode"_s, u"summary"_s } } },
            { "what files did i add last week", ActionID::findFiles, { { u"date"_s, u"last week"_s } } },
            { "search all my brains for Q3 revenue", ActionID::crossBrainSearch, { { u"query"_s, u"Q3 revenue"_s } } },
            { "turn off auto sync for Work", ActionID::setBrainAutoSync,
                { { u"mode"_s, u"off"_s }, { u"brain"_s, u"Work"_s } } },
            { "Set the instructions for Work: Be brief.", ActionID::setBrainInstructions,
                { { u"instructions"_s, u"Be brief."_s }, { u"brain"_s, u"Work"_s } } },
            { "create a tone", ActionID::openPreferences, { { u"redirect"_s, u"createTone"_s } } },
            { "open appearance settings", ActionID::openPreferences, { { u"tab"_s, u"appearance"_s } } },
            { "open brain settings", ActionID::openBrainSettings, {} },
            { "set tone to Friendly", ActionID::setChatTone,
                { { u"tone"_s, u"Friendly"_s }, { u"current"_s, u"Professional"_s } } },
            { "create a snippet called Sig: Best, Ana", ActionID::createSnippet,
                { { u"snippetInstruction"_s, u"Best, Ana"_s }, { u"name"_s, u"Sig"_s } } },
            { "contact support: the app crashes on launch", ActionID::createSupportTicket,
                { { u"ticketMessage"_s, u"the app crashes on launch"_s } } },
            { "remove notes.txt from Work", ActionID::removeFileFromBrain,
                { { u"file"_s, u"notes.txt"_s }, { u"brain"_s, u"Work"_s } } },
            { "delete the Fishing brain", std::nullopt, {} },
            { "create a prompt-only brain called legal QA", ActionID::createBrain,
                { { u"instructionOnly"_s, u"true"_s }, { u"name"_s, u"Legal QA"_s } } },
            { "add files", ActionID::pickFile, {} },
            { "use gpt-4o", ActionID::switchChatModel,
                { { u"ambiguous"_s, u"Groq|gpt-4o;;OpenAI|gpt-4o"_s }, { u"target"_s, u"gpt-4o"_s } },
                MatchQuality::partial },
            { "use openai gpt4o mini", ActionID::switchChatModel,
                { { u"provider"_s, u"OpenAI"_s }, { u"model"_s, u"gpt-4o-mini"_s } } },
            { "switch model", ActionID::switchChatModel, {} },
            { "reindex auto sync", std::nullopt, {} },
            { "undo", ActionID::undoFiling, {} },
        },
        context);
}

TEST_F(IntentRouterTest, OrdinaryChatRoutesNowhere)
{
    check(
        {
            { "What is the capital of France?", std::nullopt, {} },
            { "explain how dark matter works", std::nullopt, {} },
            { "write a poem about my work", std::nullopt, {} },
            { "summarize the attached report", std::nullopt, {} },
            { "how do I cook rice?", std::nullopt, {} },
            { "tell me about C++ notes", std::nullopt, {} },
            { "use the network tab to debug", std::nullopt, {} },
            { "I work now at a bank, thanks", std::nullopt, {} },
            { "cancel", std::nullopt, {} },
            { "", std::nullopt, {} },
        },
        context);
}

// A full name wins over a partial one: "reindex Work" means "Work" although "Work Now" has that
// word too, and "reindex Work Now" must not stop at "Work". A single word is enough when one brain
// alone has it, so "reindex now" finds "Work Now". "Dark" is a brain after "reindex" but a mode in
// "switch to dark mode".
TEST_F(IntentRouterTest, BrainNamesResolveAsWholeWordsInCommandPosition)
{
    // Card and chip commands name their brain as stored; each must come back to that brain.
    check(
        {
            { "reindex Work Now", ActionID::reindexBrain, { { u"brain"_s, u"Work Now"_s } } },
            { "reindex Work", ActionID::reindexBrain, { { u"brain"_s, u"Work"_s } } },
            { "reindex Dark", ActionID::reindexBrain, { { u"brain"_s, u"Dark"_s } } },
            { "reindex C++ Notes", ActionID::reindexBrain, { { u"brain"_s, u"C++ Notes"_s } } },
            { "status of C++ Notes", ActionID::getBrainStatus,
                { { u"mode"_s, u"summary"_s }, { u"brain"_s, u"C++ Notes"_s } } },
            { "show failed files in Work Now", ActionID::getBrainStatus,
                { { u"mode"_s, u"failedList"_s }, { u"brain"_s, u"Work Now"_s } } },
            { "retry the failed files in Dark", ActionID::reindexBrain,
                { { u"scope"_s, u"failedOnly"_s }, { u"brain"_s, u"Dark"_s } } },
            { "open Dark settings", ActionID::openBrainSettings, { { u"brain"_s, u"Dark"_s } } },
            { "open settings for Work Now", ActionID::openBrainSettings, { { u"brain"_s, u"Work Now"_s } } },
            { "share Work Now", ActionID::shareBrain, { { u"brain"_s, u"Work Now"_s } } },
            { "stop sharing C++ Notes", ActionID::shareBrain,
                { { u"stop"_s, u"true"_s }, { u"brain"_s, u"C++ Notes"_s } } },
            { "delete the Work Now brain", ActionID::deleteBrain, { { u"brain"_s, u"Work Now"_s } } },
            { "delete the Dark brain", ActionID::deleteBrain, { { u"brain"_s, u"Dark"_s } } },
            { "turn on auto-sync for Work Now", ActionID::setBrainAutoSync,
                { { u"mode"_s, u"on"_s }, { u"brain"_s, u"Work Now"_s } } },
            { "show instructions for C++ Notes", ActionID::setBrainInstructions,
                { { u"show"_s, u"true"_s }, { u"brain"_s, u"C++ Notes"_s } } },
            { "switch to dark mode", ActionID::switchTheme, { { u"mode"_s, u"dark"_s } } },
            // "net" is part of "Network" but not one of its words.
            { "reindex net", std::nullopt, {} },
            { "reindex now", ActionID::reindexBrain, { { u"brain"_s, u"Work Now"_s } } },
        },
        context);
}

// The same pending question can be answered, cancelled, left open or replaced, and which of these
// a message does depends on the slot being asked for.
TEST_F(IntentRouterTest, PendingQuestionsAreAnsweredCancelledOrReplaced)
{
    RouterContext asking = context;
    // The last member holds slots gathered before the question. An answer returns them together
    // with the new one, so the action can run from the result alone; a cancel returns just the
    // cancelled slot.
    asking.pendingSlotRequest
        = PendingSlotRequest { ActionID::createBrain, u"name"_s, { { u"instructionOnly"_s, u"true"_s } } };
    // Lead-ins such as "call it" and "its" are cut from the answer, leaving "Q3 Planning" and
    // "Work". A question in return gives no route, so it isn't taken for a name, and a complete
    // command goes to its own action instead of naming the brain "list my brains".
    check(
        {
            { "call it Q3 Planning", ActionID::createBrain,
                { { u"instructionOnly"_s, u"true"_s }, { u"name"_s, u"Q3 Planning"_s } } },
            { "its Work", ActionID::createBrain, { { u"instructionOnly"_s, u"true"_s }, { u"name"_s, u"Work"_s } } },
            { "what should I call it?", std::nullopt, {} },
            { "never mind", ActionID::createBrain, { { u"cancelled"_s, u"true"_s } } },
            { "list my brains", ActionID::listBrains, {} },
        },
        asking);

    asking.pendingSlotRequest
        = PendingSlotRequest { ActionID::setBrainInstructions, u"instructions"_s, { { u"brain"_s, u"Work"_s } } };
    // Instructions are free text, so nearly anything is an answer here. The final question mark
    // doesn't turn the text into a question, and "list my brains" is stored as the instruction
    // instead of running, unlike for the name slot above. "cancel" still gets out.
    check(
        {
            { "Always answer in French. Never use emoji?", ActionID::setBrainInstructions,
                { { u"brain"_s, u"Work"_s }, { u"instructions"_s, u"Always answer in French. Never use emoji?"_s } } },
            { "list my brains", ActionID::setBrainInstructions,
                { { u"brain"_s, u"Work"_s }, { u"instructions"_s, u"list my brains"_s } } },
            { "cancel", ActionID::setBrainInstructions, { { u"cancelled"_s, u"true"_s } } },
        },
        asking);

    asking.pendingSlotRequest = PendingSlotRequest { ActionID::createSupportTicket, u"email"_s, {} };
    // The address is picked out of the sentence, and the full stop after it is dropped.
    check(
        { { "sure, it is ana@example.com.", ActionID::createSupportTicket, { { u"email"_s, u"ana@example.com"_s } } } },
        asking);

    asking.pendingSlotRequest = PendingSlotRequest { ActionID::addFilesToBrain, u"path"_s, {} };
    // When the answer contains a path, the words before it and the final full stop are removed.
    // Otherwise the whole answer is passed on as it stands.
    check({ { "it's in /tmp/Tax.", ActionID::addFilesToBrain, { { u"path"_s, u"/tmp/Tax"_s } } },
              { "the usual place", ActionID::addFilesToBrain, { { u"path"_s, u"the usual place"_s } } } },
        asking);
}

// Deleting a brain must not follow from a near miss. "yesterday" and "yesss" begin with "yes" but
// cancel, as "no" does. A question gives no route, and another full command is routed in place of
// the answer.
TEST_F(IntentRouterTest, OpenConfirmationRunsOnlyOnAPlainYes)
{
    RouterContext asking = context;
    const QMap<QString, QString> gathered { { u"brain"_s, u"Work"_s } };
    asking.pendingSlotRequest = PendingSlotRequest { ActionID::deleteBrain, u"confirmation"_s, gathered };
    // The confirmed result is the gathered slots plus the confirmation, so the brain named before
    // the question is the one acted on.
    QMap<QString, QString> confirmed = gathered;
    confirmed.insert(u"confirmation"_s, u"true"_s);
    check(
        {
            { "yes", ActionID::deleteBrain, confirmed },
            { "Yes, do it!", ActionID::deleteBrain, confirmed },
            // A listed phrase confirms the open question; it is never read as a new command.
            { "delete it", ActionID::deleteBrain, confirmed },
            { "yesterday", ActionID::deleteBrain, { { u"cancelled"_s, u"true"_s } } },
            { "yesss", ActionID::deleteBrain, { { u"cancelled"_s, u"true"_s } } },
            { "no", ActionID::deleteBrain, { { u"cancelled"_s, u"true"_s } } },
            { "what will I lose?", std::nullopt, {} },
            { "list my brains", ActionID::listBrains, {} },
        },
        asking);
}

TEST_F(IntentRouterTest, EditionsSkipOrExplainTheirMissingActions)
{
    IntentRouter tovalo(test::fullRegistry(AssistantActionRegistry::Variant::tovalo));
    // The tovalo registry must still route this command to connectSource.
    auto match = tovalo.route(u"connect notion to Work"_s, context);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->actionID, ActionID::connectSource);

    QList<AssistantActionPtr> noUndo;
    for (ActionID id : allActionIds) {
        // Four ids get no action, undoFiling among them, so the registry built from this list has
        // nothing behind "undo".
        if (id != ActionID::undoFiling && id != ActionID::suggestBrain && id != ActionID::searchBrain
            && id != ActionID::handleProviderError) {
            noUndo.append(std::make_shared<test::ScriptedAction>(id));
        }
    }
    IntentRouter without(
        std::make_shared<const AssistantActionRegistry>(AssistantActionRegistry::Variant::direct, noUndo));
    // The same word routes to undoFiling in the pattern table above, where the registry is full.
    // Here it must give no match, not an action that can't be run.
    EXPECT_FALSE(without.route(u"undo"_s, context));
}

} // namespace
} // namespace corvane::assistant
