/*
 * Turns a tool name and a question into the JSON argument text for that tool. buildParameters
 * compares the name and hands over to the matching builder; a name without a case gets a plain
 * query object. The text is joined by hand, so free text such as the question, the brain name,
 * paths and observations passes through escaped, while words picked from fixed lists go in as they
 * are. The file reader and the export take their data from observations in the scratchpad.
 */
#include "ai/tools/OfflineParameterBuilder.h"

#include "foundation/Regex.h"

namespace corvane::OfflineParameterBuilder {

namespace {

QString quoted(const QString& text)
{
    return u'"' + escaped(text) + u'"';
}

// The arguments are taken by value because the coroutine may be suspended while the classifier
// runs, and its frame has to own them until it resumes.
QCoro::Task<QString> buildBrainSearchParams(
    QString query, QString brain, std::optional<ModelPreference> modelPreference, QueryClassify classify)
{
    QueryType type = QueryType::unknown;
    if (classify) {
        auto classifying = classify(query, modelPreference);
        type = co_await std::move(classifying);
    }
    // Exploratory questions get 18 contexts and synthesis 24; the other types, including unknown
    // when classify is empty, get 15.
    const int maxContexts = type == QueryType::exploratory ? 18 : type == QueryType::synthesis ? 24 : 15;
    co_return QStringLiteral("{\"query\": ") + quoted(query) + QStringLiteral(", \"brainName\": ") + quoted(brain)
        + QStringLiteral(", \"maxContexts\": ") + QString::number(maxContexts) + QStringLiteral(", \"queryType\": \"")
        + queryTypeName(type) + QStringLiteral("\"}");
}

} // namespace

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    return out;
}

QStringList extractFilePaths(const QString& observation)
{
    // The first pattern takes the rest of a line after a label, the second a quoted JSON member.
    // In JSON a quote stands between key and colon, so the first does not match such a key.
    static const Result<Regex> labelled
        = Regex::compile(QStringLiteral("(?:Source|file_path|path|File):\\s*([^\\n]+)"), RegexOption::CaseInsensitive);
    static const Result<Regex> member = Regex::compile(
        QStringLiteral("\"(?:source|file_path|path)\":\\s*\"([^\"]+)\""), RegexOption::CaseInsensitive);
    QStringList paths;
    for (const Result<Regex>* pattern : { &labelled, &member }) {
        if (!*pattern) {
            continue;
        }
        for (const RegexMatch& match : (*pattern)->findAll(observation)) {
            // Trimming also removes a carriage return that the line pattern would leave at the end
            // of a path.
            const QString path = match.captured(1).trimmed();
            if (!path.isEmpty() && !paths.contains(path)) {
                paths << path;
            }
        }
    }
    return paths;
}

QString buildBrainFileReaderParams(const QString& brain, const QList<ReActAgentStep>& scratchpad)
{
    QStringList paths;
    for (const ReActAgentStep& step : scratchpad) {
        if (step.action == u"BrainSearch") {
            paths += extractFilePaths(step.observation);
        }
    }
    // Paths stand in scratchpad order, so the earliest finds win. Without a path the filePaths key
    // is left out rather than sent as an empty list.
    paths = paths.mid(0, 3);
    if (paths.isEmpty()) {
        return QStringLiteral("{\"brainName\": ") + quoted(brain) + u'}';
    }
    QStringList quotedPaths;
    for (const QString& path : paths) {
        quotedPaths << quoted(path);
    }
    return QStringLiteral("{\"filePaths\": [") + quotedPaths.join(QStringLiteral(", "))
        + QStringLiteral("], \"brainName\": ") + quoted(brain) + u'}';
}

QString buildCalculatorParams(const QString& query)
{
    // Matches whole numbers joined by operators: "What is 12 + 30 * 2?" yields "12 + 30 * 2".
    // Without a match the whole question is sent as the expression.
    static const Result<Regex> expression
        = Regex::compile(QStringLiteral("[\\d]+[\\s]*[+\\-*/^][\\s]*[\\d]+(?:[\\s]*[+\\-*/^][\\s]*[\\d]+)*"));
    QString found = query;
    if (expression) {
        if (std::optional<RegexMatch> match = expression->search(query)) {
            found = match->captured(0);
        }
    }
    return QStringLiteral("{\"expression\": ") + quoted(found) + u'}';
}

QString buildCoreDataQueryParams(const QString& query, const QString& brain)
{
    const QString q = query.toLower();
    // The first matching group decides, so "how many failed" gives count, not failed.
    QString type = QStringLiteral("list");
    if (q.contains(u"count") || q.contains(u"how many")) {
        type = QStringLiteral("count");
    } else if (q.contains(u"failed") || q.contains(u"error")) {
        type = QStringLiteral("failed");
    } else if (q.contains(u"status") || q.contains(u"summary")) {
        type = QStringLiteral("status_summary");
    }
    return QStringLiteral("{\"queryType\": \"") + type + QStringLiteral("\", \"brainName\": ") + quoted(brain) + u'}';
}

QString buildExportParams(const QString& query, const QList<ReActAgentStep>& scratchpad)
{
    const QString q = query.toLower();
    // The formats are tried in this order. md is also the default, yet its own branch is needed so
    // that "markdown text" does not end as txt.
    QString format = QStringLiteral("md");
    if (q.contains(u"pdf")) {
        format = QStringLiteral("pdf");
    } else if (q.contains(u"docx") || q.contains(u"word")) {
        format = QStringLiteral("docx");
    } else if (q.contains(u"md") || q.contains(u"markdown")) {
        format = QStringLiteral("md");
    } else if (q.contains(u"txt") || q.contains(u"text")) {
        format = QStringLiteral("txt");
    }
    QStringList observations;
    // Each step's observation goes in, whatever its tool; the blank lines between them become \n
    // escapes in quoted.
    for (const ReActAgentStep& step : scratchpad) {
        observations << step.observation;
    }
    return QStringLiteral("{\"content\": ") + quoted(observations.join(QStringLiteral("\n\n")))
        + QStringLiteral(", \"format\": \"") + format + QStringLiteral("\"}");
}

QCoro::Task<QString> buildParameters(QString tool, QString query, QString activeBrain, QList<ReActAgentStep> scratchpad,
    std::optional<ModelPreference> modelPreference, QueryClassify classify)
{
    if (tool == u"BrainSearch") {
        auto building = buildBrainSearchParams(
            std::move(query), std::move(activeBrain), std::move(modelPreference), std::move(classify));
        co_return co_await std::move(building);
    }
    if (tool == u"BrainFileReader") {
        co_return buildBrainFileReaderParams(activeBrain, scratchpad);
    }
    if (tool == u"Calculator") {
        co_return buildCalculatorParams(query);
    }
    if (tool == u"DateTime") {
        co_return QStringLiteral("{}");
    }
    if (tool == u"CoreDataQuery") {
        co_return buildCoreDataQueryParams(query, activeBrain);
    }
    if (tool == u"Export") {
        co_return buildExportParams(query, scratchpad);
    }
    if (tool == u"SupportChat") {
        co_return QStringLiteral("{\"question\": ") + quoted(query) + u'}';
    }
    co_return QStringLiteral("{\"query\": ") + quoted(query) + u'}';
}

} // namespace corvane::OfflineParameterBuilder
