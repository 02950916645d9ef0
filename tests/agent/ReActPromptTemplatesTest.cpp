/*
 * Checks the prompt texts built for tool selection, parameter generation, final answers and
 * follow-up questions, mostly by comparing exact wording. A test builds a prompt, passes it
 * through sent() to take out the marks that set program text apart from user text, and compares
 * what remains. The last test puts programText::mapUserParts between those two steps, which needs
 * the marks still in place. Steps and tools come from small helpers that fill in just what the
 * prompts print.
 */
#include "agent/ReActPromptTemplates.h"
#include "ai/provider/BaseAIProvider.h"
#include "redaction/ProgramText.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::agent;
using namespace Qt::StringLiterals;

namespace agent_re_act_prompt_templates_test {

// Tool with a name and description chosen by the test, since those two texts are what the prompts
// list as "- name: description".
class NamedTool : public TypedTool<NoInput>
{
public:
    NamedTool(QString name, QString description)
        : m_name(std::move(name))
        , m_description(std::move(description))
    { }
    QString name() const override { return m_name; }
    QString description() const override { return m_description; }

protected:
    // No test here calls this; co_return makes the override a coroutine, as its Task return type
    // needs.
    QCoro::Task<Result<ReActToolResult>> execute(NoInput, StatusSink*) override { co_return ReActToolResult {}; }

private:
    QString m_name;
    QString m_description;
};

/// The prompt as it leaves the machine: the marks of the program's own words taken out.
QString sent(const QString& prompt)
{
    return programText::unmarked(prompt);
}

// Fills in action and observation only. The thought keeps its default, so a test that wants one
// sets it on the returned step.
ReActAgentStep promptStep(const QString& action, const QString& observation)
{
    ReActAgentStep s;
    s.action = action;
    s.observation = observation;
    return s;
}

} // namespace agent_re_act_prompt_templates_test

using namespace agent_re_act_prompt_templates_test;

TEST(ReActPromptTemplates, SelectionPromptsFollowTheBrainMode)
{
    // A null question leaves out the "Previous question" line and a missing context leaves out its
    // section, so "Brain Mode" comes straight after the brain's name.
    const QString general = sent(ReActPromptTemplates::toolSelectionSystemPrompt(u"default"_s, QString()));
    EXPECT_TRUE(general.startsWith(
        u"You are Corvane, an intelligent AI assistant with access to tools for finding information when needed. In this mode, you are selecting appropriate tools step-by-step to answer the user's question. \n\nCurrent context:\n- Active brain: default\n\nBrain Mode: Default — choose approach by question type:\n"_s));
    EXPECT_TRUE(general.endsWith(
        u"- Be thorough: if the query is complex, run multiple information-gathering iterations before finalizing"_s));
    // Only the exact lower-case name means "no brain".
    const QString named = sent(ReActPromptTemplates::toolSelectionSystemPrompt(u"Default"_s, u"  "_s, u"ctx"_s));
    // The two-space question is neither trimmed nor taken as absent: the line shows three spaces
    // after the colon, one from the template and two from the input.
    EXPECT_TRUE(named.contains(
        u"- Active brain: Default\n- Previous question:   \n\nConversation context:\nctx\n\nBrain Mode: Active brain is \"Default\" (auto-used"_s));
    EXPECT_TRUE(
        sent(ReActPromptTemplates::nativeToolCallingSystemPrompt(u"Sales"_s))
            .contains(u"\n\nTool guidance for brain \"Sales\":\n- BrainSearch: Primary tool for finding info\n"_s));
    const ReActPromptTemplates::ToolList tools { std::make_shared<NamedTool>(u"A"_s, u"first"_s),
        std::make_shared<NamedTool>(u"B"_s, u"second"_s) };
    // Compares the whole prompt, so any change of wording, tool order or spacing has to be
    // repeated here.
    EXPECT_EQ(sent(ReActPromptTemplates::toolSelectionPrompt(u"Q?"_s, tools, 3)),
        u"User Question: Q?\n\nAvailable tools:\n- A: first\n- B: second\n\nSelect the most appropriate tool to help answer this question, or indicate if you have enough information to provide a final answer. Include the previous conversation context (if available) in the decision process. Don't run a same tool with same/similar input again and again.\n\nYou have a max of 3 iterations left to answer the question."_s);
    // With no tools the heading stays and the list is empty, which leaves three line breaks in a
    // row: one after the heading and two before "Select".
    EXPECT_TRUE(
        sent(ReActPromptTemplates::toolSelectionPrompt(u"Q"_s, {}, 1)).contains(u"Available tools:\n\n\nSelect"_s));
    EXPECT_FALSE(
        sent(ReActPromptTemplates::offlineToolSelectionSystemPrompt(u"default"_s, tools)).contains(u"Active brain"_s));
    // Pins the text by length alone, counted after the marks are taken out; counting the marked
    // prompt would measure something else.
    EXPECT_EQ(sent(ReActPromptTemplates::parameterGenerationSystemPrompt()).size(), 460);
}

TEST(ReActPromptTemplates, ParameterPromptShowsTheLastTwoStepsShortOrWhole)
{
    QString longWeb = u"Web Search Results for x\nResult 1\nTitle: t\n"_s;
    longWeb += QString(300, u'y');
    // Three steps are one more than the prompt shows, so the oldest, "One", has to drop out while
    // "Two" and "WebSearch" stay in their order.
    const QList<ReActAgentStep> steps { promptStep(u"One"_s, u"first"_s), promptStep(u"Two"_s, u"second"_s),
        promptStep(u"WebSearch"_s, longWeb) };
    // The final argument, true, asks for short observations: the long web text becomes a line
    // counting its results, here 1 from the single "Result 1", while the short "second" is kept as
    // it is.
    const QString shortened = sent(ReActPromptTemplates::parameterGenerationPrompt(
        u"q"_s, u"BrainSearch"_s, u"{}"_s, u"t"_s, std::nullopt, QString(), steps, true));
    EXPECT_FALSE(shortened.contains(u"Tool: One"_s));
    EXPECT_TRUE(shortened.contains(
        u"Tool: Two\nResult: second\n\nTool: WebSearch\nResult: Found 1 web search result(s). Full content included for answering."_s));
    // With std::nullopt for the brain, the note still appears with empty quotes, but the "- Active
    // Brain:" context line is left out.
    EXPECT_TRUE(shortened.contains(
        u"\n\nNote: Active brain is \"\" - this will be used unless you specify a different brain."_s));
    EXPECT_FALSE(shortened.contains(u"- Active Brain:"_s));
    // Here the brain is an empty string, not std::nullopt, and that is enough to print the "-
    // Active Brain:" line. The final false keeps the web text whole, and the Export tool brings in
    // the rules for its content field.
    const QString whole = sent(ReActPromptTemplates::parameterGenerationPrompt(
        u"q"_s, u"Export"_s, u"{}"_s, u"t"_s, u""_s, QString(), steps, false));
    EXPECT_TRUE(whole.contains(longWeb));
    EXPECT_TRUE(whole.contains(u"\n- Active Brain: \n"_s) || whole.contains(u"\n- Active Brain: "_s));
    EXPECT_TRUE(whole.contains(u"CRITICAL - Content Field Requirements"_s));
    EXPECT_TRUE(whole.endsWith(u"\n\nTool Schema:\n{}\nGenerate the JSON parameters:"_s));
}

TEST(ReActPromptTemplates, FinalAnswerPromptsGroundBrainAnswers)
{
    // Instructions made up of white space count as none, so the prompt ends with its built-in
    // rules and no empty instruction section follows.
    EXPECT_TRUE(
        sent(ReActPromptTemplates::finalAnswerSystemPrompt(false, true, u" \n "_s))
            .endsWith(
                u"code blocks (```) for code or commands\n- Use the observations from tools to support your answer"_s));
    // Real instructions are trimmed before being appended: "\n Be brief \n" ends the prompt as "Be
    // brief".
    EXPECT_TRUE(sent(ReActPromptTemplates::finalAnswerSystemPrompt(true, false, u"\n Be brief \n"_s))
                    .endsWith(u"(follow these when shaping the final answer):\nBe brief"_s));
    // Both observations have 600 characters, so the different outcome depends on the tool:
    // Calculator is cut to 500 plus a marker, WebFetch is kept whole.
    const QString prompt = sent(ReActPromptTemplates::finalAnswerPrompt(
        u"Q"_s, { promptStep(u"Calculator"_s, QString(600, u'c')), promptStep(u"WebFetch"_s, QString(600, u'w')) }));
    EXPECT_TRUE(prompt.contains(u"Tool: Calculator\nResult: "_s + QString(500, u'c') + u"... [content truncated]"_s));
    EXPECT_TRUE(prompt.contains(QString(600, u'w')));
    EXPECT_FALSE(prompt.contains(u"IMPORTANT: The information above"_s));
    EXPECT_TRUE(prompt.endsWith(u"Final Answer:"_s));
    // Without steps the "Information gathered:" heading remains over an empty body, and the
    // instructions follow as usual.
    EXPECT_EQ(sent(ReActPromptTemplates::finalAnswerPrompt(u"Q"_s, {})),
        u"Based on the following information gathered, provide a final answer to the user's question.\n\nUser Question: Q\nInformation gathered:\n\nINSTRUCTIONS: Write your answer in plain English paragraphs. Do NOT output JSON, arrays, or code blocks. Do NOT output search terms. Just answer the question naturally using the information above.\n\nFinal Answer:"_s);
}

TEST(ReActPromptTemplates, FollowUpPromptUsesTheLastThreeTurnsWithoutStatusBlocks)
{
    std::vector<Exchange> rows;
    // Five turns against a window of three: q1 and q2 must vanish, q3 to q5 remain. The Thinking
    // block before each answer must go too, so the third turn reads "a3".
    for (int i = 1; i <= 5; ++i) {
        rows.push_back({ u"q"_s + QString::number(i), u"<Thinking>busy</Thinking>a"_s + QString::number(i) });
    }
    // This reply is nothing but a status block, so the last turn is still listed, with an empty
    // answer.
    rows.back().responseText = u"<ThinkingJSON>{}</ThinkingJSON>"_s;
    // Index 3 is turn q4. At 2501 characters it is one over the limit, so 2500 are kept and "..."
    // is added.
    rows[3].responseText = QString(2501, u'z');
    const QString prompt = sent(ReActPromptTemplates::followUpClassifierPrompt(u"now?"_s, rows, u"Sales"_s));
    EXPECT_EQ(prompt,
        u"Active Brain: Sales\n\nPrevious Conversation:\nUser: q3\nAssistant: a3\n\nUser: q4\nAssistant: "_s
            + QString(2500, u'z')
            + u"...\n\nUser: q5\nAssistant: \n\n\nCurrent User Question: now?\n\nAnalyze the question and respond with JSON in the format specified in your system instructions."_s);
}

// Only the user's parts are left for redaction: the question, the conversation and what the tools
// found; instructions, tool names and the brain's name inside them are the program's.
TEST(ReActPromptTemplates, OnlyTheUsersPartsAreLeftForRedaction)
{
    // Upper case shows which parts mapUserParts handed over: whatever changes counts as the
    // user's, whatever keeps its case as the program's.
    const auto upper = [](const QString& part) {
        return part.toUpper();
    };
    // The mapping has to run before sent(), which removes the marks it relies on. "Sales" keeps
    // its case although it is passed in just like the question and the context.
    const QString system = sent(programText::mapUserParts(
        ReActPromptTemplates::toolSelectionSystemPrompt(u"Sales"_s, u"where is anna?"_s, u"notes"_s), upper));
    EXPECT_TRUE(system.contains(
        u"- Active brain: Sales\n- Previous question: WHERE IS ANNA?\n\nConversation context:\nNOTES"_s))
        << system.toStdString();
    EXPECT_TRUE(
        system.contains(u"Information-gathering tools first (BrainSearch, WebSearch, BrainFileReader, FileReader)"_s));
    EXPECT_TRUE(
        sent(programText::mapUserParts(ReActPromptTemplates::nativeToolCallingSystemPrompt(u"default"_s), upper))
            .contains(u"- Active brain: default\n"_s));

    ReActAgentStep step = promptStep(u"BrainSearch"_s, u"anna lives here"_s);
    step.thought = u"look for anna"_s;
    const QString parameters = sent(
        programText::mapUserParts(ReActPromptTemplates::parameterGenerationPrompt(u"where is anna?"_s, u"BrainList"_s,
                                      u"{\"brainName\": \"string\"}"_s, u"t"_s, u"Sales"_s, QString(), { step }, false),
            upper));
    EXPECT_TRUE(parameters.startsWith(
        u"Generate JSON parameters for the BrainList tool.\n\nContext:\n- User Question: WHERE IS ANNA?"_s))
        << parameters.toStdString();
    // Within one step the two halves are treated differently: the tool name is left alone, the
    // observation is mapped.
    EXPECT_TRUE(parameters.contains(u"Tool: BrainSearch\nResult: ANNA LIVES HERE"_s));
    // The schema must come through unchanged, since altering a key such as brainName would make
    // the model produce parameters under the wrong name.
    EXPECT_TRUE(parameters.contains(u"Tool Schema:\n{\"brainName\": \"string\"}"_s));
    const ReActPromptTemplates::ToolList tools { std::make_shared<NamedTool>(u"WebFetch"_s, u"Reads a page"_s) };
    EXPECT_TRUE(sent(programText::mapUserParts(ReActPromptTemplates::toolSelectionPrompt(u"anna?"_s, tools, 2), upper))
                    .startsWith(u"User Question: ANNA?\n\nAvailable tools:\n- WebFetch: Reads a page\n"_s));
}
