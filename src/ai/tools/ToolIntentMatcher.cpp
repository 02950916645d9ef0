/*
 * Chooses tools by looking for fixed phrases in the query, without asking a model. The matcher
 * half narrows the list of tool names for a query and the active brain. The offline selector takes
 * a list of available names, the query and the steps so far, and returns one tool or "none" from
 * an ordered set of rules. Nothing is remembered between calls except constant phrase lists and
 * compiled patterns, so progress through a run is seen only in the scratchpad.
 */
#include "ai/tools/ToolIntentMatcher.h"

#include "foundation/DebugLog.h"
#include "foundation/Regex.h"
#include "store/BrainRecords.h"

#include <vector>

namespace corvane {

namespace {

using Phrases = std::vector<const char*>;

// The lists are static, which makes returning a reference sound. Entries must be in lower case,
// because they are compared with a lowered query.
const Phrases& phrasesOf(ToolIntentMatcher::Intent intent)
{
    using ToolIntentMatcher::Intent;
    static const Phrases webSearch { "web", "internet", "online", "google", "bing", "search the web", "search online",
        "look up online", "find online", "look it up", "latest", "current", "recent", "today", "yesterday", "this week",
        "this month", "2024", "2025", "news", "update", "now", "right now", "what is the latest", "who won", "when did",
        "where is", "how much does", "what happened", "breaking", "trending", "stock price", "weather", "score",
        "exchange rate", "traffic" };
    static const Phrases exportFile { "export", "save", "download", "write to file", "save to file", "pdf", "markdown",
        "md file", "text file", "txt", ".pdf", ".md", ".txt", "document", "keynote", "presentation", "word doc",
        "create file", "generate document", "make a pdf", "create a document", "save as", "output to", "convert to",
        "write this to", "export this", "save this", "download this" };
    static const Phrases image { "image", "picture", "photo", "illustration", "artwork", "generate image",
        "create image", "draw", "visualize", "make a picture", "show me an image", "create a picture",
        "generate a photo", "make an illustration", "dall-e", "dalle", "ai image", "ai art", "ai picture",
        "image generation", "create art" };
    static const Phrases diagram { "diagram", "flowchart", "flow chart", "chart", "graph", "uml", "sequence diagram",
        "class diagram", "er diagram", "architecture diagram", "system diagram", "mindmap", "mind map", "org chart",
        "organization chart", "tree diagram", "mermaid", "plantuml", "graphviz", "visualize process", "show flow",
        "draw diagram", "create flowchart", "map out", "diagram this", "create a diagram", "make a flowchart",
        "show the flow" };
    static const Phrases support { "corvane", "duzev arizi", "duzevarizi", "brain files", "zazed edod", "zazededod",
        "indexing model", "indexing engine", "embedding model", "api key", "license key", "credits", "tovalo",
        "preferences", "subscription", "token limit", "offline model", "online model", "corvane ai", "brain bank",
        "how do i use", "how do i upload", "how do i index", "how do i connect", "how do i sync", "how do i update",
        "how do i transcribe", "how do i integrate", "how to use corvane", "how to index", "how to add files",
        "where is settings", "where is preferences", "where is integrations", "where is the brain", "where is super",
        "not indexed", "unindexed", "re-index", "reindex", "what is a brain", "what is duzev arizi", "what is agentic",
        "what is zazed edod", "what are tones", "what are snippets", "what can corvane", "does corvane", "error 401",
        "error 403", "error 429", "bad response", "not working", "crashed", "crashing" };
    static const Phrases webFetch { "http://", "https://", "www.", "fetch", "open url", "read url", "get url",
        "this page", "this link", "this url", "this website", "the page", "the link", "the url", "the website",
        "from this url", "from this link", "from this page" };
    switch (intent) {
    case Intent::webSearch:
        return webSearch;
    case Intent::exportFile:
        return exportFile;
    case Intent::image:
        return image;
    case Intent::diagram:
        return diagram;
    case Intent::support:
        return support;
    case Intent::webFetch:
        return webFetch;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers
    // that check this can warn when a new intent has no case.
    return webSearch;
}

// Plain substring search without word boundaries: "chart" is also found in "flowchart". A longer
// entry that contains a shorter one therefore changes no outcome, and an empty entry would match
// every query.
bool containsAnyPhrase(const QString& lowered, const Phrases& phrases)
{
    return std::any_of(phrases.begin(), phrases.end(),
        [&](const char* phrase) { return lowered.contains(QString::fromUtf8(phrase)); });
}

// The same search for word lists written in place. It is case-sensitive, so the words match only
// in the case they are written in.
bool hasAny(const QString& lowered, std::initializer_list<const char*> words)
{
    return std::any_of(
        words.begin(), words.end(), [&](const char* word) { return lowered.contains(QString::fromUtf8(word)); });
}

} // namespace

// True only when the id is absent or a null UUID and the name is exactly "default". A brain with a
// real id is a selected brain even if it is called "default", and an empty name is not "none"
// either.
bool ActiveBrain::isNone() const
{
    return !(id && !id->isNull()) && name == u"default";
}

namespace ToolIntentMatcher {

bool matchesIntent(const QString& query, Intent intent)
{
    return containsAnyPhrase(query.toLower(), phrasesOf(intent));
}

bool matchesSupportForceIntent(const QString& query)
{
    // Narrower than the support intent: general words such as "credits" or "not working" are left
    // out, so they do not force support by themselves.
    static const Phrases force { "corvane", "duzev arizi", "duzevarizi", "zazed edod", "zazededod", "brain files",
        "brain bank", "corvane ai", "what is agentic", "what is duzev arizi", "what is zazed edod", "what are tones",
        "what are snippets", "how to use corvane", "how do i index", "how do i upload", "indexing model",
        "embedding model", "license key", "api key", "tovalo", "does corvane" };
    return containsAnyPhrase(query.toLower(), force);
}

bool matchesExportForceIntent(const QString& query)
{
    return matchesIntent(query, Intent::exportFile);
}

bool containsURL(const QString& query)
{
    static const Result<Regex> url
        = Regex::compile(QStringLiteral("(https?://[^\\s]+|www\\.[^\\s]+)"), RegexOption::CaseInsensitive);
    // A pattern that failed to compile gives false instead of an error.
    return url && url->contains(query);
}

// Normalises the name before comparing, whereas ActiveBrain::isNone compares it as it stands.
bool isDefaultBrain(const QString& brain)
{
    return removeSpecialCharsFromString(brain) == u"default";
}

// The offer without regard to the query. Only the brain matters: a demo brain loses SupportChat,
// and the default brain without an id gains FileReader and BrainList.
QStringList allToolNames(const ActiveBrain& active)
{
    const QString& brain = active.name;
    QStringList names { QStringLiteral("BrainSearch"), QStringLiteral("BrainFileReader"), QStringLiteral("WebSearch"),
        QStringLiteral("WebFetch"), QStringLiteral("Calculator"), QStringLiteral("DateTime"),
        QStringLiteral("CoreDataQuery"), QStringLiteral("Export"), QStringLiteral("DiagramGenerator"),
        QStringLiteral("ImageGenerator") };
    if (!isDemoBrainName(brain)) {
        names << QStringLiteral("SupportChat");
    }
    if (!active.id && isDefaultBrain(brain)) {
        names << QStringLiteral("FileReader") << QStringLiteral("BrainList");
    }
    return names;
}

// Starts from four names that are always offered and adds the others on a match. "Draw a flowchart
// of this file" in a brain with an id gives those four, BrainFileReader, ImageGenerator through
// "draw", and DiagramGenerator through "flowchart".
QStringList filteredToolNames(const QString& query, const ActiveBrain& active)
{
    const QString& brain = active.name;
    QStringList names { QStringLiteral("BrainSearch"), QStringLiteral("Calculator"), QStringLiteral("DateTime"),
        QStringLiteral("CoreDataQuery") };
    const bool general = !active.id && isDefaultBrain(brain);
    if (general) {
        names << QStringLiteral("FileReader") << QStringLiteral("BrainList");
        // Web phrases count only in general chat; with a brain selected, WebSearch is not added by
        // this function at all.
        if (matchesIntent(query, Intent::webSearch)) {
            names << QStringLiteral("WebSearch");
        }
    } else {
        names << QStringLiteral("BrainFileReader");
    }
    if (matchesIntent(query, Intent::exportFile)) {
        names << QStringLiteral("Export");
    }
    if (matchesIntent(query, Intent::image)) {
        names << QStringLiteral("ImageGenerator");
    }
    if (matchesIntent(query, Intent::diagram)) {
        names << QStringLiteral("DiagramGenerator");
    }
    if (containsURL(query) || matchesIntent(query, Intent::webFetch)) {
        names << QStringLiteral("WebFetch");
    }
    if (matchesIntent(query, Intent::support) && !isDemoBrainName(brain)) {
        names << QStringLiteral("SupportChat");
    }
    // In general chat a query of 121 or more UTF-16 units gets WebSearch even without a web
    // phrase. The contains test keeps the name from being listed twice.
    if (general && query.size() > 120 && !names.contains(QStringLiteral("WebSearch"))) {
        names << QStringLiteral("WebSearch");
    }
    print(QStringLiteral("ToolIntentMatcher: Filtered ") + QString::number(names.size())
        + QStringLiteral(" tools for query (was 9-11)"));
    print(QStringLiteral("Tools: ") + names.join(QStringLiteral(", ")));
    return names;
}

} // namespace ToolIntentMatcher

namespace OfflineToolSelector {

namespace {

// This and the keyword tests below expect `q` already lowered, which selectTool does once for all
// of them.
bool containsExportKeyword(const QString& q)
{
    return hasAny(q,
        { "pdf", "docx", "export", "keynote", "as md", "as txt", "as markdown", "save as", "download as",
            "presentation", "word doc", "create file", "generate document", "make a pdf", "save to file" });
}

bool containsCalculatorKeyword(const QString& q)
{
    if (hasAny(q, { "calculate", "math", "compute", "sum of", "average of", "multiply", "divide", "percentage" })) {
        return true;
    }
    // Digits, an operator, digits: "12 * 3" matches, but so does the year range "1990-1995", which
    // is why selectTool asks for more when a brain is selected.
    static const Result<Regex> arithmetic = Regex::compile(QStringLiteral("\\d+\\s*[\\+\\-\\*\\/\\^]\\s*\\d+"));
    return arithmetic && arithmetic->contains(q);
}

bool containsDateTimeKeyword(const QString& q)
{
    return hasAny(q, { "what time", "what date", "today", "current date", "current time", "right now", "what day" });
}

bool containsFileListKeyword(const QString& q)
{
    return hasAny(q,
        { "what files", "list files", "how many files", "file count", "what's in this brain", "show files",
            "which files", "summarize all", "summarise all", "whats in this brain" });
}

// Includes broad words such as "error" and "where is", so selectTool adds a further condition
// before it trusts a match.
bool containsSupportKeyword(const QString& q)
{
    return hasAny(q,
        { "corvane", "duzev arizi", "duzevarizi", "brain files", "zazed edod", "indexing", "embedding", "api key",
            "license", "credits", "tovalo", "preferences", "settings", "subscription", "token limit", "how do i use",
            "how do i upload", "how to use", "where is", "not working", "error", "crashed" });
}

bool containsDiagramKeyword(const QString& q)
{
    return hasAny(q,
        { "diagram", "flowchart", "flow chart", "chart", "uml", "mermaid", "mindmap", "mind map", "graph", "visualize",
            "visualise", "sequence diagram", "draw diagram", "create flowchart" });
}

bool containsFileReadKeyword(const QString& q)
{
    return hasAny(q,
        { "read file", "full content", "summarize file", "summarise file", "complete document", "read the",
            "full text" });
}

// The last member is false for every chosen tool and true only for the "none" result that ends
// selectTool.
OfflineToolSelection choose(const char* tool, const QString& thought)
{
    return OfflineToolSelection { QString::fromUtf8(tool), thought, false };
}

} // namespace

// The first rule that matches wins, so the order of the rules is their priority, and each requires
// its tool to be available. With a brain selected, "summarize chapter two and save as pdf" goes to
// BrainSearch while the scratchpad is empty, then to Export, and then to "none", because the last
// step is now the export.
OfflineToolSelection selectTool(const QString& query, const QStringList& availableTools, const ActiveBrain& activeBrain,
    const QList<ReActAgentStep>& scratchpad)
{
    const QString q = query.toLower();
    const auto available = [&](const char* name) {
        return availableTools.contains(QString::fromUtf8(name));
    };
    // Points into `scratchpad`, so it is valid only during this call. Null marks the first step,
    // which several rules test.
    const ReActAgentStep* last = scratchpad.isEmpty() ? nullptr : &scratchpad.last();

    // Needs an earlier step, so there is something to export, and does not follow an export
    // directly with another.
    if (last && last->action != u"Export" && available("Export") && containsExportKeyword(q)) {
        return choose("Export", QStringLiteral("Content gathered, user requested export"));
    }
    if (available("Calculator") && containsCalculatorKeyword(q)) {
        static const Result<Regex> yearRange = Regex::compile(QStringLiteral("\\b\\d{4}\\s*-\\s*\\d{2,4}\\b"));
        const bool explicitWord
            = hasAny(q, { "calculate", "math", "compute", "sum of", "average of", "multiply", "divide", "percentage" });
        const bool noBrain = activeBrain.isNone() || activeBrain.name.isEmpty();
        // Without a brain, bare arithmetic such as "12 * 3" is enough. With one, the query must
        // contain a calculation word and no year range: "calculate growth 1990-95" is left to the
        // later rules, since the range would otherwise read as a subtraction.
        if (noBrain || (explicitWord && !(yearRange && yearRange->contains(q)))) {
            return choose("Calculator", QStringLiteral("Math calculation detected"));
        }
    }
    if (available("DateTime") && containsDateTimeKeyword(q)) {
        return choose("DateTime", QStringLiteral("Date/time query detected"));
    }
    // First step only; afterwards the listing is already in the scratchpad.
    if (!last && available("CoreDataQuery") && containsFileListKeyword(q)) {
        return choose("CoreDataQuery", QStringLiteral("File listing/discovery query"));
    }
    // A query with "search" or "find" is more likely about content, so it also needs "corvane" or
    // "how". "Find the error in chapter 2" is passed over, while "how do i find my api key" goes
    // to support.
    if (available("SupportChat") && containsSupportKeyword(q)
        && ((!q.contains(u"search") && !q.contains(u"find")) || q.contains(u"corvane") || q.contains(u"how"))) {
        return choose("SupportChat", QStringLiteral("User is asking about Corvane features or settings"));
    }
    if (available("DiagramGenerator") && containsDiagramKeyword(q)) {
        return choose("DiagramGenerator", QStringLiteral("Diagram/visualization request detected"));
    }
    // The slash and a known extension in the last observation stand as the sign that a file path
    // is there to read.
    if (last && available("BrainFileReader") && last->observation.contains(u'/')
        && hasAny(last->observation, { ".pdf", ".epub", ".txt", ".md", ".docx" }) && containsFileReadKeyword(q)) {
        return choose(
            "BrainFileReader", QStringLiteral("User requested full file content, paths available from previous step"));
    }
    // The default first step for a selected brain. It must stay below the more specific rules,
    // because it matches any query and would hide them.
    if (available("BrainSearch") && !activeBrain.isNone() && !last) {
        return choose("BrainSearch",
            QStringLiteral("Brain '") + activeBrain.name
                + QStringLiteral("' selected, searching for relevant content"));
    }
    // Moves from a file listing on to a search of the contents, unless the question was about the
    // files themselves and the listing already answers it.
    if (last && last->action == u"CoreDataQuery" && available("BrainSearch")
        && hasAny(last->observation, { "Status: Indexed", ".epub", ".pdf" }) && !containsFileListKeyword(q)) {
        return choose("BrainSearch", QStringLiteral("Files discovered, now searching for content"));
    }
    return OfflineToolSelection { QStringLiteral("none"),
        QStringLiteral("No tool rule matched, answering from available context"), true };
}

} // namespace OfflineToolSelector

} // namespace corvane
