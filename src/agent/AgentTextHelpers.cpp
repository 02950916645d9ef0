#include "agent/AgentTextHelpers.h"
#include "foundation/CountText.h"

#include "agent/ReActPromptTemplates.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/StrictJson.h"
#include "redaction/ProgramText.h"
#include "text/MermaidCode.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane::agent {

QString jsonStringLiteral(const QString& text)
{
    return writeJsonString(Json(toStd(text)));
}

namespace text_helpers_detail {

bool isStrictInteger(const QString& text)
{
    static const QRegularExpression pattern(u"^[+-]?[0-9]+$"_s);
    return pattern.match(text).hasMatch();
}

/// A float read in the C locale whatever the process locale is; the whole text must be used.
std::optional<double> strictFloat(const QString& text)
{
    std::string s = toStd(text);
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) {
        return std::nullopt;
    }
    std::size_t start = s.front() == '+' ? 1 : 0;
    float value = 0;
    const auto [end, error] = std::from_chars(s.data() + start, s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return double(value);
}

} // namespace text_helpers_detail

std::optional<QString> tryFixJSON(const QString& parameters, const ToolDefinition::JSONSchema& schema)
{
    auto parsed = parseJson(parameters);
    if (!parsed.ok() || !parsed->is_object()) {
        return std::nullopt;
    }
    Json object = *parsed;
    for (auto& [key, value] : object.items()) {
        if (!value.is_string()) {
            continue;
        }
        const auto property = schema.properties.find(fromStd(key));
        if (property == schema.properties.end()) {
            continue;
        }
        const QString& type = property->second.type;
        const QString text = fromStd(value.get<std::string>());
        if (type == u"integer" || type == u"number") {
            if (text_helpers_detail::isStrictInteger(text)) {
                bool ok = false;
                const qint64 number = text.toLongLong(&ok);
                if (ok) {
                    value = number;
                    continue;
                }
            }
            if (auto number = text_helpers_detail::strictFloat(text)) {
                if (!std::isfinite(*number)) {
                    return std::nullopt;
                }
                value = *number;
            }
        } else if (type == u"array" || type == u"object") {
            const QString trimmed = text.trimmed();
            const bool looksRight = type == u"array" ? trimmed.startsWith(u'[') && trimmed.endsWith(u']')
                                                     : trimmed.startsWith(u'{') && trimmed.endsWith(u'}');
            if (!looksRight) {
                continue;
            }
            auto inner = parseJson(trimmed);
            if (inner.ok() && (type == u"array" ? inner->is_array() : inner->is_object())) {
                print(u"tryFixJSON: converted member "_s + fromStd(key) + u" to "_s + type);
                value = *inner;
            }
        }
    }
    return writeJsonString(object);
}

QString injectBrainNameIfNeeded(const QString& input, const QString& selectedBrain)
{
    auto parsed = parseJson(input);
    if (!parsed.ok() || !parsed->is_object()) {
        return input;
    }
    Json object = *parsed;
    const auto found = object.find("brainName");
    if (found != object.end() && found->is_number()) {
        QString decimal;
        if (found->is_number_integer()) {
            decimal = found->is_number_unsigned() ? QString::number(found->get<quint64>())
                                                  : QString::number(found->get<qint64>());
        } else {
            decimal = QString::number(found->get<double>(), 'g', 17);
        }
        *found = toStd(decimal);
    } else if (found == object.end() || !found->is_string() || found->get<std::string>().empty()) {
        object["brainName"] = toStd(selectedBrain);
    }
    return writeJsonString(object);
}

namespace text_helpers_detail {

const QString mermaidFence = u"```mermaid"_s;
const QString fence = u"```"_s;

/// The diagram view reads a marked diagram up to the next blank line, so blank lines inside the
/// code are dropped and the prose after it is set off by one.
QString markedDiagram(const QString& code)
{
    QStringList lines;
    for (const QString& line : code.split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            lines << line;
        }
    }
    return mermaidMarker + u'\n' + lines.join(u'\n');
}

} // namespace text_helpers_detail

QString postProcessFinalResult(const QString& answer, const QList<ReActAgentStep>& steps)
{
    using namespace text_helpers_detail;
    if (!answer.contains(mermaidMarker)) {
        for (const ReActAgentStep& step : steps) {
            if (step.action == u"DiagramGenerator" && step.observation.contains(mermaidMarker)) {
                return answer + u"\n\n"_s + step.observation.mid(step.observation.indexOf(mermaidMarker));
            }
        }
    }
    if (!answer.contains(mermaidFence)) {
        return answer;
    }
    // Every block becomes a marked diagram in place; the prose before, between and after stays.
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = answer.indexOf(mermaidFence, from);
        if (open < 0) {
            out += answer.mid(from);
            break;
        }
        out += answer.mid(from, open - from);
        const qsizetype codeStart = open + mermaidFence.size();
        const qsizetype close = answer.indexOf(fence, codeStart);
        const QString code = answer.mid(codeStart, close < 0 ? -1 : close - codeStart).trimmed();
        const QString marked = markedDiagram(code);
        if (!out.isEmpty() && !out.endsWith(u"\n\n"_s)) {
            out += out.endsWith(u'\n') ? u"\n"_s : u"\n\n"_s;
        }
        out += marked;
        if (close < 0) {
            break;
        }
        from = close + fence.size();
        if (from < answer.size()) {
            out += u"\n\n"_s;
            while (from < answer.size() && answer[from] == u'\n') {
                ++from;
            }
        }
    }
    return out;
}

QString getToolDisplayName(const QString& toolName)
{
    static const QHash<QString, QString> names {
        { u"BrainSearch"_s, u"brain search"_s },
        { u"BrainFileReader"_s, u"brain file reader"_s },
        { u"WebSearch"_s, u"web search"_s },
        { u"WebFetch"_s, u"web fetch"_s },
        { u"FileReader"_s, u"file system"_s },
        { u"DirectoryList"_s, u"directory explorer"_s },
        { u"Calculator"_s, u"calculator"_s },
        { u"DateTime"_s, u"date/time tool"_s },
        { u"CoreDataQuery"_s, u"database query"_s },
        { u"Export"_s, u"export tool"_s },
        { u"ImageGenerator"_s, u"image generator"_s },
        { u"DiagramGenerator"_s, u"diagram generator"_s },
        { u"SupportChat"_s, u"support assistant"_s },
    };
    return names.value(toolName, toolName.toLower());
}

namespace text_helpers_detail {

QStringList colonNames(const QString& observation)
{
    QStringList names;
    const QStringList pieces = observation.split(u"Content from "_s);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        for (const QString& segment : pieces[i].split(u':')) {
            if (!segment.isEmpty()) {
                names << segment;
                break;
            }
        }
    }
    return names;
}

QString firstWords(const QString& text, int count)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    return words.mid(0, count).join(u' ');
}

} // namespace text_helpers_detail

QString summarizeObservation(const QString& observation, int maxLength)
{
    using namespace text_helpers_detail;
    if (graphemeCount(observation) <= maxLength) {
        return observation;
    }
    print(u"summarizeObservation called for "_s + QString::number(observation.size()) + u" characters"_s);
    if (observation.contains(u"Brain Search Results"_s)) {
        QString out = u"Brain search completed. "_s;
        static const QRegularExpression numbered(u"Result (\\d+)"_s);
        if (const auto match = numbered.match(observation); match.hasMatch()) {
            out += u"Found "_s + match.captured(1) + u" results. "_s;
        }
        const QStringList sources = sourceFileNames(observation);
        if (!sources.isEmpty()) {
            out += u"Sources: "_s + sources.mid(0, 3).join(u", "_s);
            if (sources.size() >= 4) {
                out += u" and "_s + QString::number(sources.size() - 3) + u" more"_s;
            }
        }
        return out;
    }
    auto fileNamesPart = [&](QString head) {
        const QStringList names = colonNames(observation);
        if (!names.isEmpty()) {
            head += u"Read "_s + QString::number(names.size()) + u" file(s): "_s + names.join(u", "_s);
        }
        return head;
    };
    if (observation.contains(u"Brain File Reader Results"_s)) {
        return fileNamesPart(u"Brain file reading completed. "_s);
    }
    if (!observation.contains(u"Content from"_s) || observation.contains(u"Web Search Results"_s)) {
        if (observation.contains(u"Web Search Results for"_s)) {
            return u"Web search completed. Found "_s + countText(observation.count(u"Result"_s), u"result"_s) + u'.';
        }
        if (observation.contains(u"Web Fetch Results"_s)) {
            return u"Web fetch completed. Retrieved "_s + countText(observation.count(u"Page "_s), u"page"_s) + u'.';
        }
        return firstGraphemes(observation, maxLength) + u"... [truncated, full content in artifacts]"_s;
    }
    return fileNamesPart(u"File reading completed. "_s);
}

QString withToolWords(const QString& text, const ReActAgentStep& step)
{
    return step.programWords.isEmpty() ? text : programText::oursWherever(text, step.programWords);
}

QString stepObservationSummary(const ReActAgentStep& step)
{
    using namespace text_helpers_detail;
    const QString& observation = step.observation;
    if (step.action == u"BrainSearch") {
        if (!observation.contains(u"Brain Search Results"_s)) {
            return summarizeObservation(observation, 150);
        }
        const int chunks = searchResultCount(observation);
        const QStringList sources = sourceFileNames(observation);
        if (sources.size() >= 4) {
            return u"✅ Retrieved "_s + QString::number(chunks) + u" document chunk(s) from "_s
                + QString::number(sources.size()) + u" source file(s). Those chunks are available for final answer."_s;
        }
        return u"✅ Retrieved "_s + QString::number(chunks) + u" document chunk(s) from file(s): "_s
            + sources.join(u", "_s) + u". Those chunks are available for final answer."_s;
    }
    if (step.action == u"BrainFileReader") {
        if (!observation.contains(u"Brain File Reader Results"_s)) {
            return summarizeObservation(observation, 150);
        }
        QStringList entries;
        const QStringList pieces = observation.split(u"Content from "_s);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const qsizetype colon = pieces[i].indexOf(u':');
            if (colon < 0) {
                continue;
            }
            QString name = pieces[i].left(colon).trimmed();
            name = name.mid(name.lastIndexOf(u'/') + 1);
            entries << u"["_s + name + u"]: "_s + firstWords(pieces[i].mid(colon + 1).trimmed(), 60) + u"..."_s;
        }
        return u"✅ Read "_s + QString::number(entries.size()) + u" file(s). Content preview:\n"_s + entries.join(u'\n');
    }
    if (step.action == u"WebSearch") {
        if (!observation.contains(u"Web Search Results"_s)) {
            return summarizeObservation(observation, 150);
        }
        QStringList entries;
        const QStringList pieces = observation.split(u"Result "_s);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString title;
            QString content;
            for (QString line : pieces[i].split(u'\n')) {
                while (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t')) {
                    line.remove(0, 1);
                }
                while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t')) {
                    line.chop(1);
                }
                if (line.startsWith(u"Title: "_s)) {
                    title = line.mid(7);
                } else if (line.startsWith(u"Content: "_s)) {
                    content = firstGraphemes(line.mid(9), 120);
                }
            }
            if (!title.isEmpty()) {
                entries << u"["_s + title + u"]: "_s + content + u"..."_s;
            }
        }
        return u"✅ Retrieved "_s + QString::number(searchResultCount(observation)) + u" web search result(s):\n"_s
            + entries.mid(0, 3).join(u'\n')
            + u"\nFull content is available for final answer — do NOT search again for the same query."_s;
    }
    if (step.action == u"WebFetch") {
        if (!observation.contains(u"Web Fetch Results"_s)) {
            return summarizeObservation(observation, 150);
        }
        QStringList entries;
        const QStringList pieces = observation.split(u"Page "_s);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString url;
            for (const QString& line : pieces[i].split(u'\n')) {
                if (line.startsWith(u"URL: "_s)) {
                    url = line.mid(5).trimmed();
                    break;
                }
            }
            const qsizetype at = pieces[i].indexOf(u"Content: "_s);
            if (at < 0) {
                continue;
            }
            entries << u"["_s + (url.isEmpty() ? u"Page"_s : url) + u"]: "_s
                    + firstWords(pieces[i].mid(at + 9).trimmed(), 60) + u"..."_s;
        }
        return u"✅ Fetched "_s + QString::number(entries.size()) + u" web page(s). Content preview:\n"_s
            + entries.join(u'\n');
    }
    if (step.action == u"CoreDataQuery") {
        if (observation.contains(u"Files in brain"_s)) {
            QStringList files;
            for (const QString& line : observation.split(u'\n')) {
                if (line.contains(u". /"_s)) {
                    files << line;
                }
            }
            if (files.size() >= 16) {
                return u"✅ Found "_s + QString::number(files.size()) + u" file(s) in brain (showing first 15):\n"_s
                    + files.mid(0, 15).join(u'\n') + u"\n... and "_s + QString::number(files.size() - 15)
                    + u" more files"_s;
            }
            return u"✅ Found "_s + QString::number(files.size()) + u" file(s) in brain:\n"_s + files.join(u'\n');
        }
        if (observation.contains(u"File status summary"_s)
            || (observation.contains(u"Found"_s) && observation.contains(u"files in brain"_s))) {
            return u"✅ "_s + observation;
        }
    }
    return summarizeObservation(observation, 150);
}

QString scratchpadStringSummary(const QList<ReActAgentStep>& steps)
{
    if (steps.isEmpty()) {
        return QString();
    }
    QStringList blocks;
    for (const ReActAgentStep& step : steps) {
        QString suffix;
        if (step.action == u"BrainSearch") {
            auto input = parseJson(step.input);
            if (input.ok() && input->is_object() && input->contains("query") && (*input)["query"].is_string()) {
                suffix = u" [query: \""_s + fromStd((*input)["query"].get<std::string>()) + u"\"]"_s;
            }
        }
        // The tool's name is the program's; what it was asked and found is the user's.
        blocks << programText::ours(u"- "_s + step.action) + suffix + programText::ours(u": "_s) + step.thought
                + programText::ours(u"\n  → "_s) + withToolWords(stepObservationSummary(step), step);
    }
    return programText::ours(u"\nPrevious actions:\n"_s) + blocks.join(programText::ours(u"\n\n"_s));
}

QStringList contentFromNames(const QString& observation)
{
    QStringList names;
    const QStringList pieces = observation.split(u"Content from "_s);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        names << pieces[i].section(u':', 0, 0).trimmed();
    }
    return names;
}

} // namespace corvane::agent
