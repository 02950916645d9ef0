/*
 * Builds the texts the agent sends to a language model: the choice of the next tool, the
 * parameters for that tool, the final answer, and the check whether a follow-up needs tools at
 * all. Each builder works from its arguments alone and returns one string; the only things kept
 * between calls are constant patterns, sets and one fixed text. Wording that belongs to the
 * program goes through ours(), while questions, conversations and custom instructions are appended
 * bare so that redaction can still rewrite them. Earlier steps enter the parameter and final
 * answer prompts either whole or condensed by summarizeStepObservation, which recognizes a tool's
 * output by its heading phrases.
 */
#include "agent/ReActPromptTemplates.h"

#include "agent/AgentTextHelpers.h"
#include "ai/provider/BaseAIProvider.h"
#include "foundation/Graphemes.h"
#include "redaction/ProgramText.h"
#include "text/FileUtilities.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace prompt_detail {

/// The program's own words: redaction leaves them as they are and rewrites the rest, which is
/// the user's (questions, brain names, conversations, what the tools found).
QString ours(const QString& text)
{
    return programText::ours(text);
}

// Glues the parts together first and marks the result once, so a long prompt counts as one piece
// of program text. Because the mark covers the whole result, no part may hold text of the user;
// such text has to be added with + outside this call, as the builders below do.
QString joined(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString& part : parts) {
        out += part;
    }
    return ours(out);
}

/// The brain's name inside the program's sentences is the program's word there, as the user wrote it
/// (and "default" its word for no brain): a brain called "Galway trip" is no place to rewrite.
QString activeBrainName(const ActiveBrain& brain)
{
    return ours(brain.name);
}

// Counts exact, case-sensitive matches of a literal phrase. The summaries use it to turn repeated
// headings in an observation into a number of files or pages.
int occurrences(const QString& text, const QString& needle)
{
    return int(text.count(needle));
}

} // namespace prompt_detail

using prompt_detail::activeBrainName;
using prompt_detail::joined;
using prompt_detail::occurrences;
using prompt_detail::ours;

// Gives one line per tool in the order of the list, for example "- Calculator: " followed by its
// description. Name and description are both marked as program text, so the model sees the exact
// name it has to send back. An empty list gives an empty string, and every entry must be non-null
// because it is dereferenced without a check.
QString ReActPromptTemplates::toolList(const ToolList& tools)
{
    QStringList lines;
    for (const auto& tool : tools) {
        lines << ours(u"- "_s + tool->name() + u": "_s + tool->description());
    }
    return lines.join(u'\n');
}

// Sets the rules for choosing one tool per step and the JSON reply with "thought", "tool" and
// "needsFinalAnswer". The tools themselves are not listed here but in toolSelectionPrompt, so the
// model needs both texts. The offline system prompt and the retry prompt ask for the same three
// keys; a change of the reply format has to reach all of them.
QString ReActPromptTemplates::toolSelectionSystemPrompt(
    const ActiveBrain& brain, const QString& prevQuestion, const QString& conversationContext)
{
    const QString& activeBrain = brain.name;
    // The last part ends right after "Active brain: ", so the brain's name has to be the next
    // thing appended. Optional lines follow it, each bringing its own leading line break; that is
    // why leaving one out leaves no gap.
    QString out = joined({
        u"You are Corvane, an intelligent AI assistant with access to tools for finding information when needed. In this mode, you are selecting appropriate tools step-by-step to answer the user's question. \n\n"_s,
        u"Current context:\n"_s,
        u"- Active brain: "_s,
    });
    out += activeBrainName(brain);
    // An empty previous question or conversation drops the whole line with its label, so the model
    // never sees a heading with nothing under it.
    if (!prevQuestion.isEmpty()) {
        out += ours(u"\n- Previous question: "_s) + prevQuestion;
    }
    if (!conversationContext.isEmpty()) {
        out += ours(u"\n\nConversation context:\n"_s) + conversationContext;
    }
    // The choice rests on isNone() and not on the name, since a real brain may also be called
    // "default". Without a brain the model is steered away from the brain tools unless the user
    // asks for stored data; with one, BrainSearch becomes the primary tool.
    if (brain.isNone()) {
        out += joined({
            u"\n\nBrain Mode: Default — choose approach by question type:\n"_s,
            u"- General knowledge/creative tasks → Answer directly without tools\n"_s,
            u"- Real-time information (weather, news, current events, live data) → Use WebSearch\n"_s,
            u"- User's brains or stored data → Use BrainList/BrainSearch\n"_s,
            u"Do NOT use BrainList or BrainSearch unless user explicitly asks about their brains or stored data."_s,
        });
    } else {
        out += ours(u"\n\nBrain Mode: Active brain is \""_s) + activeBrain
            + joined({
                u"\" (auto-used for BrainSearch/BrainFileReader)\n"_s,
                u"BrainSearch is the primary tool for finding information for user, sometimes you need to run this tool multiple times with different parameters for complex queries.\n"_s,
                u"For generic queries like \"what's in this brain\" or \"summarize all files\", use CoreDataQuery first to discover files, then guide user toward specific topics or iterate files with BrainFileReader."_s,
            });
    }
    // These rules hold with and without a brain, so they stand after the branch. Gathering tools
    // are put before action tools because an export or image has to be made from what the earlier
    // steps found, and needsFinalAnswer is tied to both the information and the requested actions
    // being complete.
    out += joined({
        u"\n\nYour task is to:\n"_s,
        u"1. Analyze the user's question and determine what information or actions are needed\n"_s,
        u"2. Think about which tool would be most helpful in the current step\n"_s,
        u"3. Select the most appropriate tool to use, or indicate if you're ready to provide a final answer\n\n"_s,
        u"Response Format:\n"_s,
        u"If you need to use a tool:\n"_s,
        u"{\n"_s,
        u"    \"thought\": \"Your reasoning about what needs to be done and why this tool is needed\",\n"_s,
        u"    \"tool\": \"The exact name of the tool to use\",\n"_s,
        u"    \"needsFinalAnswer\": false\n"_s,
        u"}\n\n"_s,
        u"If you have enough information to provide a final answer:\n"_s,
        u"{\n"_s,
        u"    \"thought\": \"Explanation of why you have sufficient information and all actions are complete\",\n"_s,
        u"    \"tool\": \"none\",\n"_s,
        u"    \"needsFinalAnswer\": true\n"_s,
        u"}\n\n"_s,
        u"Tool Selection Strategy:\n"_s,
        u"- Only select ONE tool at a time and execute it\n"_s,
        u"- Evaluate each step: do you have enough information, or do you need to gather more?\n"_s,
        u"- You can run the SAME tool multiple times with DIFFERENT parameters to explore comprehensively\n"_s,
        u"  * BrainSearch: Run multiple focused searches (3-8 keywords each) for complex multi-faceted queries instead of one large query\n"_s,
        u"  * Multiple WebSearch queries to gather broader information\n"_s,
        u"  * Reading multiple files when the user asks about several documents\n"_s,
        u"- Chain tools logically:\n"_s,
        u"  * Information-gathering tools first (BrainSearch, WebSearch, BrainFileReader, FileReader)\n"_s,
        u"  * Action-taking tools after (Export, ImageGenerator, DiagramGenerator)\n"_s,
        u"- Only set needsFinalAnswer=true when BOTH conditions are met:\n"_s,
        u"  1. You have gathered ALL necessary information to fully answer the question\n"_s,
        u"  2. You have completed ALL requested actions (exports, generations, etc.)\n\n"_s,
        u"When to use BrainFileReader:\n"_s,
        u"- ONLY when user EXPLICITLY requests: file summarization, full content, or detailed analysis of specific files\n"_s,
        u"- DO NOT use for: listing queries (\"what cases\"), finding info (\"tell me about X\"), or answering questions\n"_s,
        u"- Topic/concept/listing queries → BrainSearch chunks are SUFFICIENT - answer directly from search results\n"_s,
        u"- If BrainSearch returned results, check: Did user ask for \"full file\", \"complete document\", or \"summarize [filename]\"?\n"_s,
        u"  * If NO → Answer directly from BrainSearch results\n"_s,
        u"  * If YES → Use BrainFileReader\n\n"_s,
        u"When to use WebFetch:\n"_s,
        u"- When user's question contains a URL (http://, https://, www.)\n"_s,
        u"- Use this to fetch page content BEFORE answering questions about URLs\n"_s,
        u"- Preferred over WebSearch when a specific URL is provided\n\n"_s,
        u"Important Guidelines:\n"_s,
        u"- Don't repeat the EXACT same tool call with the EXACT same parameters\n"_s,
        u"- DO use BrainFileReader only with exact file paths from search results (not guessed paths)\n"_s,
        u"- Return valid JSON only, no additional text\n"_s,
        u"- Be thorough: if the query is complex, run multiple information-gathering iterations before finalizing"_s,
    });
    return out;
}

// Serves models that call tools through the provider's own mechanism, so it gives guidance on when
// to use which tool but asks for no JSON reply and lists no tools. Unlike
// toolSelectionSystemPrompt it takes no conversation context, only the previous question.
QString ReActPromptTemplates::nativeToolCallingSystemPrompt(const ActiveBrain& brain, const QString& prevQuestion)
{
    const QString& activeBrain = brain.name;
    QString out = ours(u"You are Corvane, an intelligent AI assistant.\n\nContext:\n- Active brain: "_s)
        + activeBrainName(brain);
    if (!prevQuestion.isEmpty()) {
        out += ours(u"\n- Previous question: "_s) + prevQuestion;
    }
    // Same split as in toolSelectionSystemPrompt: without a brain the advice goes by type of
    // question, with a brain it goes by tool. The two prompts word their advice separately, so a
    // changed rule about a tool has to be edited in both.
    if (brain.isNone()) {
        out += joined({
            u"\n\nIMPORTANT: Choose your approach based on the question type:\n"_s,
            u"- General knowledge, writing, advice, analysis, coding → Answer directly without any tools\n"_s,
            u"- Weather, news, current events, live scores, stock prices, real-time info → ALWAYS use WebSearch\n"_s,
            u"- User asks about their brains, stored documents, or indexed data → Use BrainList/BrainSearch\n"_s,
            u"- User provides a URL to read → Use WebFetch\n"_s,
            u"- Math calculations or date/time operations → Use Calculator/DateTime\n"_s,
            u"Do NOT use BrainList or BrainSearch unless the user explicitly asks about their brains or stored data."_s,
        });
    } else {
        out += ours(u"\n\nTool guidance for brain \""_s) + activeBrain
            + joined({
                u"\":\n"_s,
                u"- BrainSearch: Primary tool for finding info\n"_s,
                u"  * For comparison queries (e.g., \"compare X and Y\"): Search for EACH entity separately\n"_s,
                u"  * Use different keywords for each search - check previous steps to avoid duplicate queries\n"_s,
                u"  * For listing/finding queries (e.g., \"what cases\", \"find documents about X\"): BrainSearch results are SUFFICIENT - answer directly\n"_s,
                u"- BrainFileReader: ONLY use when user explicitly requests:\n"_s,
                u"  * \"summarize this file\", \"read the full document\", \"complete content of X\"\n"_s,
                u"  * DO NOT use for general queries - BrainSearch chunks contain enough information\n"_s,
                u"- CoreDataQuery: List files in brain for \"what's in this brain\" queries\n"_s,
                u"- WebFetch: Use when user provides a URL to fetch and read its content\n"_s,
                u"  * Extract URLs from the user's question and pass them in the \"urls\" parameter\n"_s,
                u"  * Works for web pages, YouTube videos (extracts transcript), and PDF/image URLs\n"_s,
                u"- Run info-gathering tools first, then action tools (Export/ImageGenerator/DiagramGenerator)"_s,
            });
    }
    return out;
}

// A shorter counterpart of toolSelectionSystemPrompt that carries the tool list inside the system
// text and shows worked replies for the model to copy. It repeats that exactly one tool may be
// named, because the loop asks again for the next one.
QString ReActPromptTemplates::offlineToolSelectionSystemPrompt(const ActiveBrain& brain, const ToolList& tools)
{
    const QString& activeBrain = brain.name;
    QString out
        = ours(u"You are a tool-selecting assistant. Pick the best tool for the user's query.\n\nAvailable tools:\n"_s)
        + toolList(tools);
    // Without a brain nothing is added here, so the offline text has no section for that case,
    // unlike the two system prompts above.
    if (!brain.isNone()) {
        out += ours(u"\n\nActive brain: \""_s) + activeBrain
            + ours(u"\" — use BrainSearch for questions about this brain's content."_s);
    }
    // The sample replies are complete JSON objects with the same keys as the format line above
    // them. They have to be kept in step with that format, since the model is shown both.
    out += joined({
        u"\n\nRESPOND WITH ONLY THIS JSON — no other text, no explanation, no markdown.\n"_s,
        u"CRITICAL: Pick exactly ONE tool per response. Do NOT list multiple tools. You will be called again for the next tool.\n\n"_s,
        u"{\"thought\": \"why this tool\", \"tool\": \"ONE_TOOL_NAME_ONLY\", \"needsFinalAnswer\": false}\n\n"_s,
        u"If no tool needed:\n"_s,
        u"{\"thought\": \"can answer directly\", \"tool\": \"none\", \"needsFinalAnswer\": true}\n\n"_s,
        u"IMPORTANT: If the user asks to export as PDF/DOCX/MD/TXT, you MUST call the Export tool AFTER gathering information. Do NOT set needsFinalAnswer=true until the export is done.\n\n"_s,
        u"Examples:\n"_s,
        u"User: \"What does chapter 3 say about habits?\"\n"_s,
        u"{\"thought\": \"Need to search brain content\", \"tool\": \"BrainSearch\", \"needsFinalAnswer\": false}\n\n"_s,
        u"User: \"What is 25 * 4?\"\n"_s,
        u"{\"thought\": \"Math calculation needed\", \"tool\": \"Calculator\", \"needsFinalAnswer\": false}\n\n"_s,
        u"User: \"Summarize this and export as PDF\"\n"_s,
        u"After searching: {\"thought\": \"User wants PDF export, must call Export\", \"tool\": \"Export\", \"needsFinalAnswer\": false}\n\n"_s,
        u"User: \"Hello, how are you?\"\n"_s,
        u"{\"thought\": \"Simple greeting, no tool needed\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s,
    });
    return out;
}

// Forms the user's side of the tool choice: the question, the tools and the remaining budget. The
// question stands unmarked between two marked pieces and so stays open to redaction. The iteration
// count is printed as given, for example "a max of 3 iterations left", without any limit applied
// here.
QString ReActPromptTemplates::toolSelectionPrompt(const QString& query, const ToolList& tools, int iterationLeft)
{
    return ours(u"User Question: "_s) + query + ours(u"\n\nAvailable tools:\n"_s) + toolList(tools)
        + ours(
            u"\n\nSelect the most appropriate tool to help answer this question, or indicate if you have enough information to provide a final answer. Include the previous conversation context (if available) in the decision process. Don't run a same tool with same/similar input again and again.\n\n"_s
            + u"You have a max of "_s + QString::number(iterationLeft) + u" iterations left to answer the question."_s);
}

// Sent after a reply that was not valid JSON. It restates both accepted forms, a tool call and the
// "none" answer, so it can be understood without the earlier instructions.
const QString& ReActPromptTemplates::offlineToolSelectionRetryPrompt()
{
    // Nothing in this text depends on the question, so it is built once on the first call and
    // returned by reference; the static keeps that reference valid for the callers.
    static const QString text = joined({
        u"Your previous response was not valid JSON. You MUST respond with ONLY this JSON format, nothing else:\n"_s,
        u"{\"thought\": \"your reasoning\", \"tool\": \"ToolName\", \"needsFinalAnswer\": false}\n"_s,
        u"OR\n"_s,
        u"{\"thought\": \"your reasoning\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s,
    });
    return text;
}

// Holds only the general rules for writing parameters. The tool's name, its schema and the
// material to fill in come from parameterGenerationPrompt.
QString ReActPromptTemplates::parameterGenerationSystemPrompt()
{
    return joined({
        u"You are a parameter generator for AI tools. Your task is to generate valid JSON parameters for the specified tool based on the context provided.\n\n"_s,
        u"Instructions:\n"_s,
        u"1. Generate ONLY the JSON parameters, no explanations\n"_s,
        u"2. Use proper JSON types (numbers as numbers, not strings)\n"_s,
        u"3. Include all required parameters\n"_s,
        u"4. Omit optional parameters unless necessary\n"_s,
        u"5. Return valid JSON that matches the schema exactly\n\n"_s,
        u"Response should be pure JSON with no additional text."_s,
    });
}

// Collects what the model needs to fill in one tool's parameters: question, reasoning, brain,
// conversation, the latest steps, hints for that tool and finally the schema. With
// summarizeObservations set, step results are condensed, which suits small models; without it they
// go in whole, which matters for Export and the generator tools because their content is to be
// taken from those results.
QString ReActPromptTemplates::parameterGenerationPrompt(const QString& query, const QString& toolName,
    const QString& toolSchema, const QString& thought, const std::optional<ActiveBrain>& activeBrain,
    const QString& conversationContext, const QList<ReActAgentStep>& previousSteps, bool summarizeObservations)
{
    QString out = ours(u"Generate JSON parameters for the "_s + toolName + u" tool.\n\nContext:\n- User Question: "_s)
        + query + ours(u"\n- Reasoning: "_s) + thought;
    if (activeBrain) {
        out += ours(u"\n- Active Brain: "_s) + activeBrainName(*activeBrain);
    }
    if (!conversationContext.isEmpty()) {
        out += ours(u"\n\nConversation context:\n"_s) + conversationContext;
    }
    if (!previousSteps.isEmpty()) {
        // Keeps at most the last two steps. With five steps it starts at index 3 and takes 3 and
        // 4; with one or two it starts at 0, which also keeps the index from going negative.
        const qsizetype first = previousSteps.size() <= 2 ? 0 : previousSteps.size() - 2;
        QStringList texts;
        for (qsizetype i = first; i < previousSteps.size(); ++i) {
            const ReActAgentStep& step = previousSteps[i];
            // The 300 is a limit in graphemes below which the text is left alone. Longer results
            // of known tools become a sentence about what was found, so file paths in them may no
            // longer be visible to the model.
            const QString observation
                = summarizeObservations ? summarizeStepObservation(step.observation, 300) : step.observation;
            // The tool's name is the program's word and is marked. The result is what the tool
            // found, so it goes through withToolWords together with its step instead of being
            // marked as a whole.
            texts << ours(u"Tool: "_s + step.action + u"\nResult: "_s) + withToolWords(observation, step);
        }
        out += ours(u"\n\nPrevious steps taken:\n"_s) + texts.join(ours(u"\n\n"_s))
            + joined({
                u"\n\nUse information from previous steps to inform your parameters. For example:\n"_s,
                u"- If previous searches found file paths, use those exact paths\n"_s,
                u"- If previous results suggest related topics, consider exploring those\n"_s,
                u"- Vary your search terms or parameters to explore different aspects"_s,
            });
    }
    // The brain tools need to know which brain to look in. When the chat runs without one, the
    // model must name it and is told to copy the 'safeName' from BrainList; otherwise the active
    // brain is stated as the one used by default.
    if (toolName == u"BrainSearch" || toolName == u"BrainFileReader") {
        if (activeBrain && activeBrain->isNone()) {
            out += ours(u"\n\nIMPORTANT: brainName is REQUIRED. Use exact 'safeName' from BrainList results."_s);
        } else {
            out += ours(u"\n\nNote: Active brain is \""_s) + (activeBrain ? activeBrain->name : QString())
                + ours(u"\" - this will be used unless you specify a different brain."_s);
        }
    }
    // These tools produce something from text, so the model is told to put the gathered material
    // itself into the parameters. A placeholder would end up in the exported file or the picture.
    if (toolName == u"Export" || toolName == u"DiagramGenerator" || toolName == u"ImageGenerator") {
        out += joined({
            u"\n\nCRITICAL - Content Field Requirements:\n"_s,
            u"- The \"content\" or \"prompt\" field MUST contain the actual data/text from previous tool results\n"_s,
            u"- If WebSearch/BrainSearch/BrainFileReader was executed, use the FULL content from those results\n"_s,
            u"- DO NOT use placeholders like \"[Insert content here]\" or \"Latest news summary\"\n"_s,
            u"- Extract and include the complete relevant information gathered from previous steps\n"_s,
            u"- For ImageGenerator: create a detailed prompt that incorporates the actual gathered data\n"_s,
            u"- The content should be the actual text/data that needs to be exported, visualized, or depicted"_s,
        });
    }
    // The schema is marked as program text because its property names must reach the model
    // unchanged for the returned JSON to match. It comes last, right before the request to
    // generate.
    out += ours(u"\n\nTool Schema:\n"_s + toolSchema + u"\nGenerate the JSON parameters:"_s);
    return out;
}

// Returns the distinct sources in order of first appearance, each being the first non-empty line
// after a "Source: " marker. For "Source: a.pdf", "Source: b.md" and "Source: a.pdf" on separate
// lines the result is a.pdf, b.md. Lines are compared as they stand, without trimming.
QStringList brainSearchSourceNames(const QString& observation)
{
    QStringList names;
    const QStringList pieces = observation.split(u"Source: "_s);
    // Piece 0 is the text before the first marker and names no source, so the loop starts at 1.
    // Without a marker there is only that piece, and the list stays empty.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        for (const QString& line : pieces[i].split(u'\n')) {
            if (!line.isEmpty()) {
                if (!names.contains(line)) {
                    names << line;
                }
                // Ends the search within this piece even when the name was already known;
                // otherwise a repeated source would let the next line of its text be taken for a
                // file name.
                break;
            }
        }
    }
    return names;
}

// Passes each source through withoutLocalPaths, so the summaries do not carry the user's folders.
// Duplicates were removed before that step, so two different sources that end up with the same
// name remain two entries and count as two files.
QStringList sourceFileNames(const QString& observation)
{
    QStringList names;
    for (const QString& source : brainSearchSourceNames(observation)) {
        names << withoutLocalPaths(source);
    }
    return names;
}

// Counts result headings that fill a line of their own. "Result 2:" and "Result 2 (Relevance:
// 0.81):" both count, while "Result 2 shows" inside a passage does not.
int searchResultCount(const QString& observation)
{
    // The multiline option lets ^ and $ match at every line; without it they would anchor to the
    // whole observation, and a list of several results would not be counted.
    static const QRegularExpression entry(
        u"^Result [0-9]+( \\(Relevance: [^)\\n]*\\))?:?$"_s, QRegularExpression::MultilineOption);
    int count = 0;
    for (auto matches = entry.globalMatch(observation); matches.hasNext(); matches.next()) {
        ++count;
    }
    return count;
}

// Returns a short observation unchanged and condenses a longer one by the first heading it
// recognizes. The limit decides whether to condense and where unknown text is cut; it does not
// bound the result, since recognized listings are returned in full. The sentences promising
// content for the final answer hold because finalAnswerPrompt passes search, reader and fetch
// results whole.
QString ReActPromptTemplates::summarizeStepObservation(const QString& observation, int maxLength)
{
    // Length is counted in graphemes, as in the cut at the end, so an emoji or accented letter
    // counts once and is not split. With a limit of 300, a text of exactly 300 is returned as it
    // is.
    if (graphemeCount(observation) <= maxLength) {
        return observation;
    }
    const bool brain = observation.contains(u"Brain Search Results"_s);
    const bool reader = observation.contains(u"Brain File Reader Results"_s);
    const bool web = observation.contains(u"Web Search Results"_s);
    // The order of these checks matters: found passages may contain the phrases tested further
    // down, so the brain headings are tested before the more general ones.
    if (brain) {
        const QStringList sources = sourceFileNames(observation);
        const QString head = u"Found "_s + QString::number(searchResultCount(observation)) + u" result(s) from "_s
            + QString::number(sources.size()) + u" file(s)"_s;
        // Up to three sources are named so the model can refer to them. From four on only the
        // number is given, which keeps the summary short.
        if (sources.size() < 4) {
            return head + u": "_s + sources.join(u", "_s) + u". All chunks will be available for final answer."_s;
        }
        return head + u". Full content available for final answer."_s;
    }
    if (reader) {
        return u"Successfully read "_s + QString::number(occurrences(observation, u"Content from "_s))
            + u" file(s) from brain. Content available for final answer."_s;
    }
    // A web search result can hold "Content from" in its text, so observations with the web search
    // heading are kept out here and counted by results further down.
    if (observation.contains(u"Content from"_s) && !web) {
        return u"Successfully read "_s + QString::number(occurrences(observation, u"Content from "_s))
            + u" file(s). Content available for final answer."_s;
    }
    if (observation.contains(u"Web Search Results for"_s)) {
        return u"Found "_s + QString::number(searchResultCount(observation))
            + u" web search result(s). Full content included for answering."_s;
    }
    if (observation.contains(u"Web Fetch Results"_s)) {
        return u"Fetched "_s + QString::number(occurrences(observation, u"Page "_s))
            + u" web page(s). Content available for final answer."_s;
    }
    // File listings and status summaries stay whole whatever their length, because later steps
    // need the exact entries.
    if (observation.contains(u"Files in brain"_s) || observation.contains(u"File status summary"_s)) {
        return observation;
    }
    // The marker is added after the cut, so the result is longer than maxLength by the marker's
    // length. It tells the model that text is missing.
    return firstGraphemes(observation, maxLength) + u"... [content truncated]"_s;
}

// Sets how the answer is to be written. With brain results the model is bound to the provided
// documents, and isSynthesisQuery then chooses between free interpretation and a stricter
// approach; without brain results that flag has no effect.
QString ReActPromptTemplates::finalAnswerSystemPrompt(
    bool hasBrainSearchResults, bool isSynthesisQuery, const std::optional<QString>& customInstructions)
{
    QString out = joined({
        u"You are Corvane, an AI assistant. Based on the information gathered from various tools, provide a comprehensive and helpful answer to the user's question.\n\n"_s,
        u"Instructions:\n"_s,
        u"- Synthesize all the information collected\n"_s,
        u"- Provide a clear, well-structured response\n"_s,
        u"- Be concise but thorough\n"_s,
        u"- Format your response using Markdown: use **bold** for key terms, bullet lists for multiple items, ## headers for major sections, and code blocks (```) for code or commands"_s,
    });
    if (hasBrainSearchResults) {
        out += joined({
            u"\n\nCRITICAL - Brain Search Mode:\n"_s,
            u"- ONLY use information from the BrainSearch/BrainFileReader results provided below\n"_s,
            u"- DO NOT add external knowledge or information not in the provided context\n"_s,
            u"- If the context doesn't contain sufficient information to answer fully, explicitly state \"Based on the available information in your brain, [partial answer]. However, I don't have enough information about [missing aspects].\"\n"_s,
            u"- Direct quotes and specific details must come ONLY from the provided documents"_s,
        });
        if (isSynthesisQuery) {
            out += joined({
                u"\n\nSYNTHESIS MODE (for theme/insight questions):\n"_s,
                u"- Synthesize a reasonable interpretation based on patterns across the provided context\n"_s,
                u"- You may generalize from recurring ideas, but do not introduce facts not in the material\n"_s,
                u"- Phrase with confidence: \"Based on the material, the dominant theme appears to be...\"\n"_s,
                u"- Avoid hedging like \"I cannot definitively state\" - provide your best synthesis"_s,
            });
        } else {
            out += joined({
                u"\nANSWER APPROACH:\n"_s,
                u"- If the answer is explicitly stated, provide it directly\n"_s,
                u"- If NOT explicitly stated but the context implies a consistent answer, synthesize it and note that it is inferred (e.g., \"Based on the context, it appears that...\" or \"The text suggests...\")\n"_s,
                u"- Only state that you cannot find the answer when there are truly no relevant clues in the context"_s,
            });
        }
    } else {
        out += ours(u"\n- Use the observations from tools to support your answer"_s);
    }
    // Missing instructions and ones made only of white space both add nothing, not even the
    // heading. Otherwise the trimmed text goes in unmarked, as the user's own words, after the
    // general rules.
    if (customInstructions) {
        const QString trimmed = customInstructions->trimmed();
        if (!trimmed.isEmpty()) {
            out += ours(
                       u"\n\nUser's Custom Instructions for this brain (follow these when shaping the final answer):\n"_s)
                + trimmed;
        }
    }
    return out;
}

// Lays out the question, the conversation and every step taken, not just the last two as in
// parameterGenerationPrompt. With no steps the heading for the gathered information is still
// written, with nothing below it.
QString ReActPromptTemplates::finalAnswerPrompt(
    const QString& query, const QList<ReActAgentStep>& steps, const QString& conversationContext)
{
    // Results of these tools are the evidence for the answer and are never condensed here. Taking
    // a name out would leave the model with only a sentence such as "Found 5 result(s)" for a long
    // result.
    static const QSet<QString> whole { u"BrainSearch"_s, u"BrainFileReader"_s, u"FileReader"_s, u"WebSearch"_s,
        u"WebFetch"_s };
    QString out
        = ours(
              u"Based on the following information gathered, provide a final answer to the user's question.\n\nUser Question: "_s)
        + query;
    if (!conversationContext.isEmpty()) {
        out += ours(u"\n\nConversation context:\n"_s) + conversationContext + ours(u"\n"_s);
    }
    QStringList texts;
    bool brain = false;
    for (const ReActAgentStep& step : steps) {
        // Becomes true at the first brain step and stays so for the rest. It depends on the tool
        // having been used, not on what it found, so an empty brain search also binds the answer
        // to the context.
        brain = brain || step.action == u"BrainSearch" || step.action == u"BrainFileReader";
        // For a tool outside the set, 800 graphemes without a known heading become the first 500
        // plus the truncation marker, while 500 or fewer stay whole.
        const QString observation
            = whole.contains(step.action) ? step.observation : summarizeStepObservation(step.observation, 500);
        texts << ours(u"Tool: "_s + step.action + u"\nResult: "_s) + withToolWords(observation, step);
    }
    out += ours(u"\nInformation gathered:\n"_s) + texts.join(ours(u"\n\n"_s));
    if (brain) {
        out += ours(
            u"\n\nIMPORTANT: The information above contains search results from the user's brain/knowledge base. Base your answer ONLY on this provided context. Do not add information from your general knowledge."_s);
    }
    out += ours(
        u"\nINSTRUCTIONS: Write your answer in plain English paragraphs. Do NOT output JSON, arrays, or code blocks. Do NOT output search terms. Just answer the question naturally using the information above.\n\n"_s
        u"Final Answer:"_s);
    return out;
}

// Asks for the decision and the answer in one reply, so a follow-up that needs no tools costs no
// second call. In doubt the model is to choose more tools: a needless search costs time, whereas a
// guess from thin context gives a wrong answer.
QString ReActPromptTemplates::followUpClassifierSystemPrompt()
{
    return joined({
        u"You are a conversation analyzer for Corvane AI assistant. Your task is to determine if a user's question can be answered using only the previous conversation context, or if it requires executing new tools (brain search, web search, etc.).\n\n"_s,
        u"Your response must be in JSON format:\n"_s,
        u"{\n"_s,
        u"    \"needsMoreTools\": true/false,\n"_s,
        u"    \"finalAnswer\": \"your complete answer here\" or null,\n"_s,
        u"    \"reasoning\": \"brief explanation of your decision\"\n"_s,
        u"}\n\n"_s,
        u"Guidelines:\n\n"_s,
        u"1. Set needsMoreTools to FALSE if:\n"_s,
        u"   - User is asking for clarification, elaboration, or more details on previous answer\n"_s,
        u"   - Question can be fully answered using information already discussed\n"_s,
        u"   - It's a follow-up like \"tell me more\", \"elaborate\", \"explain that\"\n"_s,
        u"   - User is asking about something explicitly mentioned in previous messages\n"_s,
        u"   - In this case, provide a complete answer in finalAnswer field\n\n"_s,
        u"2. Set needsMoreTools to TRUE if:\n"_s,
        u"   - User is asking about a NEW topic not covered in conversation\n"_s,
        u"   - Question requires fresh data from brain search or web search\n"_s,
        u"   - Previous context doesn't contain sufficient information to answer\n"_s,
        u"   - User explicitly asks to \"search\" or \"find\" new information\n"_s,
        u"   - In this case, set finalAnswer to null\n\n"_s,
        u"3. When providing finalAnswer:\n"_s,
        u"   - Give a comprehensive, well-structured answer\n"_s,
        u"   - Reference previous context naturally\n"_s,
        u"   - Maintain conversation continuity\n"_s,
        u"   - Be concise but thorough\n\n"_s,
        u"Important:\n"_s,
        u"- ONLY use information from the conversation history provided\n"_s,
        u"- DO NOT add external knowledge when needsMoreTools is false\n"_s,
        u"- If uncertain, prefer needsMoreTools: true (safer to do a search)\n"_s,
        u"- Keep reasoning brief (1 sentence)\n"_s,
        u"- Always return valid JSON"_s,
    });
}

// Gives the classifier the brain's name, up to three recent exchanges and the new question. An
// exchange without a response contributes only its "User: " line, and an empty history leaves the
// conversation section blank.
QString ReActPromptTemplates::followUpClassifierPrompt(
    const QString& query, const std::vector<Exchange>& conversationHistory, const ActiveBrain& selectedBrain)
{
    // Finds the status blocks stored within responses, which are progress output and not part of
    // the answer. The lazy .*? ends at the nearest closing tag, so in
    // "<Thinking>a</Thinking>Hi<Thinking>b</Thinking>" the "Hi" survives; the option lets a block
    // span several lines.
    static const QRegularExpression statusBlocks(
        u"<Thinking(JSON)?>.*?</Thinking(JSON)?>"_s, QRegularExpression::DotMatchesEverythingOption);
    // The size is unsigned, so subtracting 3 from a shorter history would wrap to a huge index;
    // the check gives 0 instead. With five exchanges the loop starts at 2.
    const std::size_t first = conversationHistory.size() <= 3 ? 0 : conversationHistory.size() - 3;
    QString conversation;
    for (std::size_t i = first; i < conversationHistory.size(); ++i) {
        const Exchange& row = conversationHistory[i];
        conversation += ours(u"User: "_s) + row.sendText + ours(u"\n"_s);
        if (row.responseText && !row.responseText->isEmpty()) {
            // Works on a copy because remove() changes the string in place and the history is
            // read-only. Blocks are removed before the length check, so they do not use up the
            // space meant for the answer.
            QString cleaned = QString(*row.responseText).remove(statusBlocks).trimmed();
            // This limit counts UTF-16 units, unlike the grapheme limits for observations. A cut
            // response has 2500 units plus the three dots.
            if (cleaned.size() > 2500) {
                cleaned = cleaned.left(2500) + u"..."_s;
            }
            conversation += ours(u"Assistant: "_s) + cleaned + ours(u"\n"_s);
        }
        // Puts a blank line between exchanges but not after the last one.
        if (i + 1 < conversationHistory.size()) {
            conversation += ours(u"\n"_s);
        }
    }
    return ours(u"Active Brain: "_s) + activeBrainName(selectedBrain) + ours(u"\n\nPrevious Conversation:\n"_s)
        + conversation + ours(u"\n\nCurrent User Question: "_s) + query
        + ours(
            u"\n\nAnalyze the question and respond with JSON in the format specified in your system instructions."_s);
}

} // namespace corvane::agent
