/*
 * Turns agent events and finished runs into display text, with the thinking between panel markers
 * and the final answer outside them. A single event becomes either a plain sentence or, where its
 * type has one, a structured JSON record; the other types fall back to the sentence. A finished
 * run is written step by step, with long observations reduced to a summary. Sentences for the
 * panel go through one wrapping helper that breaks up markers in the text, so a new event type has
 * to use it as well.
 */
#include "agent/ReActStreamFormatter.h"
#include "foundation/CountText.h"

#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

namespace corvane::agent {

namespace {

// Merges several lambdas into one callable, so that std::visit picks the handler by the event's
// type. Without the using line the call operators of the different bases would be ambiguous.
template<class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};

/// Text from outside (a page, a file, the model's parameters) may spell the panel's own markers;
/// a gap after "<" keeps it from opening or closing a block, so it cannot spill into the answer.
QString withoutMarkers(QString text)
{
    // Only the start of a tag is matched, so longer names that begin the same way are caught too.
    // The groups keep the slash and the spelling: "</THINKING" becomes "< /THINKING".
    static const QRegularExpression markers(
        QStringLiteral("<(/?)(Thinking)"), QRegularExpression::CaseInsensitiveOption);
    return text.replace(markers, QStringLiteral("< \\1\\2"));
}

QString wrap(const QString& text)
{
    // Only the text is changed; the panel's own markers are added afterwards and stay intact.
    return thinkingOpen + withoutMarkers(text) + thinkingClose;
}

/// The structured record of the thinking panel: id, type, timestamp and one payload.
std::optional<Json> structured(const UpdateType& event)
{
    // Each call makes a new id and takes the current UTC time, so formatting one event twice gives
    // two different records. A start and its completion are matched by stepId, not by this id.
    const auto record = [](const char* type, const char* payloadKey, Json payload) {
        Json json = Json::object();
        json["id"] = toStd(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        json["type"] = type;
        json["timestamp"] = toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        json[payloadKey] = std::move(payload);
        return std::optional<Json>(std::move(json));
    };
    // An exact handler wins over the generic one at the end, which returns nothing. A new event
    // type therefore compiles without a record and is shown by format.
    return std::visit(
        Overloaded {
            [&](const update::Error& e) {
                return record("error", "errorData", Json { { "message", toStd(e.text) } });
            },
            [&](const update::Status& e) {
                return record("status", "statusData", Json { { "message", toStd(e.text) }, { "isWorking", true } });
            },
            [&](const update::HeaderInfo& e) {
                return record("header", "headerData",
                    Json { { "brainName", toStd(e.brainName) }, { "documentCount", e.documentCount },
                        { "status", toStd(e.status) } });
            },
            [&](const update::StepStarted& e) {
                return record("stepStarted", "stepData",
                    Json { { "stepId", toStd(e.stepId) }, { "message", toStd(e.message) }, { "isCompleted", false } });
            },
            [&](const update::StepCompleted& e) {
                Json data { { "stepId", toStd(e.stepId) }, { "message", toStd(e.message) }, { "isCompleted", true } };
                // An absent optional leaves its key out instead of writing null; currentFile below
                // is treated the same way.
                if (e.details) {
                    data["details"] = toStd(*e.details);
                }
                return record("stepCompleted", "stepData", std::move(data));
            },
            [&](const update::DocumentsFound& e) {
                // The record carries all the names, while the sentence in format stops after
                // three.
                Json names = Json::array();
                for (const QString& name : e.fileNames) {
                    names.push_back(toStd(name));
                }
                return record("documentsFound", "documentsData",
                    Json { { "fileNames", std::move(names) }, { "totalCount", e.totalCount } });
            },
            [&](const update::CurrentAction& e) {
                Json data = Json::object();
                if (e.file) {
                    data["currentFile"] = toStd(*e.file);
                }
                data["currentIndex"] = e.currentIndex;
                data["totalFiles"] = e.totalFiles;
                data["actionDescription"] = toStd(e.description);
                return record("currentAction", "actionData", std::move(data));
            },
            [&](const update::FileReadComplete& e) {
                return record("fileReadComplete", "fileReadData",
                    Json { { "fileName", toStd(e.fileName) }, { "success", e.success } });
            },
            [](const auto&) { return std::optional<Json>(); },
        },
        event);
}

} // namespace

QString ReActStreamFormatter::format(const UpdateType& event)
{
    // There is no generic handler here, so an event type without its own line does not compile.
    // The final answer is the one event returned without wrap, as it belongs outside the panel.
    return std::visit(
        Overloaded {
            [](const update::Thinking& e) { return wrap(e.text); },
            [](const update::Observation& e) { return wrap(e.text); },
            [](const update::Error& e) { return wrap(e.text); },
            [](const update::Status& e) { return wrap(e.text); },
            [](const update::ToolSelection& e) { return wrap(e.text); },
            [](const update::ParameterGeneration& e) { return wrap(e.text); },
            [](const update::ToolExecution& e) { return wrap(e.text); },
            [](const update::Action& e) {
                return wrap(QStringLiteral("Using ") + e.tool + QStringLiteral(" tool with input: ") + e.input);
            },
            [](const update::FinalAnswer& e) { return e.text; },
            [](const update::Progress& e) {
                // The message is joined on after arg has run, so a "%1" inside it is not taken for
                // a placeholder.
                return wrap(QStringLiteral("Step %1/%2: ").arg(e.step).arg(e.total) + e.message);
            },
            [](const update::HeaderInfo& e) { return wrap(u'[' + e.brainName + QStringLiteral("] ") + e.status); },
            [](const update::StepStarted& e) { return wrap(e.message); },
            [](const update::StepCompleted& e) {
                return wrap(e.details ? e.message + QStringLiteral(": ") + *e.details : e.message);
            },
            [](const update::DocumentsFound& e) {
                // The dots depend on totalCount, not on the length of the list: with a total of 5
                // and the names a, b, c and d the text is "Found 5 documents: a, b, c...".
                return wrap(QStringLiteral("Found %1 documents: ").arg(e.totalCount)
                    + e.fileNames.mid(0, 3).join(QStringLiteral(", "))
                    + (e.totalCount >= 4 ? QStringLiteral("...") : QString()));
            },
            [](const update::CurrentAction& e) {
                // arg binds to the literal before the + is applied, so percent signs in the
                // description stay as they are.
                return wrap(e.description + QStringLiteral(" (%1/%2)").arg(e.currentIndex).arg(e.totalFiles));
            },
            [](const update::FileReadComplete& e) {
                return wrap(QStringLiteral("File read ")
                    + (e.success ? QStringLiteral("completed") : QStringLiteral("failed")) + QStringLiteral(": ")
                    + e.fileName);
            },
        },
        event);
}

QString ReActStreamFormatter::formatJSON(const UpdateType& event)
{
    auto json = structured(event);
    // Thoughts, observations, tool calls, progress and the final answer have no record and keep
    // their plain form.
    if (!json) {
        return format(event);
    }
    // "<\/" reads back as "</": the record stays the same JSON, and no text inside it can close the block.
    return thinkingJsonOpen + writeJsonString(*json).replace(QStringLiteral("</"), QStringLiteral("<\\/"))
        + thinkingJsonClose;
}

// Replaces a long observation by one sentence chosen from the headings in it; up to 200 characters
// it is returned whole.
QString ReActStreamFormatter::summarizeObservation(const QString& observation)
{
    if (observation.size() <= 200) {
        return observation;
    }
    static const QRegularExpression breaks(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    // Counts the lines that begin with "Result"; a heading such as "Brain Search Results" has the
    // word further on and adds nothing.
    const auto resultLines = [&] {
        int count = 0;
        for (const QString& line : observation.split(breaks)) {
            count += line.startsWith(QStringLiteral("Result")) ? 1 : 0;
        }
        return count;
    };
    // The first heading found anywhere in the text wins, so the order matters: a brain search
    // whose passages mention "Directory" is still reported as a search.
    if (observation.contains(QStringLiteral("Brain Search Results"))) {
        return QStringLiteral("Found %1 relevant results from brain search").arg(resultLines());
    }
    if (observation.contains(QStringLiteral("Web Search Results"))) {
        return QStringLiteral("Found %1 web search results").arg(resultLines());
    }
    if (observation.contains(QStringLiteral("Web Fetch Results"))) {
        return QStringLiteral("Fetched %1 web page(s)").arg(observation.count(QStringLiteral("Page ")));
    }
    if (observation.contains(QStringLiteral("Content from"))) {
        return QStringLiteral("Successfully read file content");
    }
    const QString folder = QStringLiteral("📁");
    // Either the word or the folder sign is enough; the counts come from the signs alone, so a
    // listing without them reports zero of both.
    if (observation.contains(QStringLiteral("Directory")) || observation.contains(folder)) {
        return QStringLiteral("Found ") + countText(observation.count(QStringLiteral("📄")), QStringLiteral("file"))
            + QStringLiteral(" and ")
            + countText(observation.count(folder), QStringLiteral("directory"), QStringLiteral("directories"));
    }
    // An observation with no known heading keeps its first 200 characters, followed by the dots.
    return observation.left(200) + QStringLiteral("...");
}

// Gives three separate blocks for thought, action and observation. The input is written in full;
// only the observation is shortened, and the step itself is not changed.
QString ReActStreamFormatter::formatStep(const ReActAgentStep& step)
{
    return wrap(step.thought) + u'\n'
        + wrap(QStringLiteral("Using ") + step.action + QStringLiteral(" tool with input: ") + step.input) + u'\n'
        + wrap(summarizeObservation(step.observation));
}

// The steps come in their stored order, then the final answer without markers. A run with neither
// gives an empty text.
QString ReActStreamFormatter::formatExecution(const ReActAgentExecution& execution)
{
    QStringList pieces;
    for (const ReActAgentStep& step : execution.steps) {
        pieces.append(formatStep(step));
    }
    if (execution.finalAnswer) {
        pieces.append(*execution.finalAnswer);
    }
    return pieces.join(QStringLiteral("\n\n"));
}

QString ReActStreamFormatter::formatToolInput(const QString& parameters, const QString&)
{
    // Parameters that are not valid JSON are shown just as they came.
    auto json = parseJson(parameters);
    if (!json.ok()) {
        return parameters;
    }
    const QStringList lines = writeJsonString(*json, JsonWriteOptions { .indent = 2 }).split(u'\n');
    // With one member per line, an object with one member takes three lines and is shown whole;
    // with two it takes four, so the closing brace gives way to the dots.
    if (lines.size() < 4) {
        return lines.join(u' ');
    }
    return lines.mid(0, 3).join(u' ') + QStringLiteral("...");
}

} // namespace corvane::agent
