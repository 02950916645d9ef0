/*
 * Measures how well the router maps typed phrases to actions and turns the outcome into a JSON
 * report. The stage A run builds its phrase list from the same context it routes with, so a phrase
 * that names a brain or a model refers to something the router is given. Expected and actual
 * actions are both reduced to names before they are compared, and the report is written from those
 * finished results without routing again.
 */
#include "assistant/AssistantQualityTester.h"

#include "foundation/StrictJson.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant::AssistantQualityTester {

QList<std::pair<QString, std::optional<ActionID>>> corpus(const RouterContext& context)
{
    // A `nullopt` expectation marks ordinary chat that the router has to leave unmatched, even
    // where it sounds like a command: "dark matter" sits beside "dark mode" for that reason.
    QList<std::pair<QString, std::optional<ActionID>>> phrases {
        { u"switch to dark mode"_s, ActionID::switchTheme },
        { u"create a brain called QA Probe"_s, ActionID::createBrain },
        { u"list my brains"_s, ActionID::listBrains },
        { u"connect apple notes"_s, ActionID::connectSource },
        { u"search all my brains for the quarterly report"_s, ActionID::crossBrainSearch },
        { u"undo"_s, ActionID::undoFiling },
        { u"how should I organize my tax documents before filing?"_s, std::nullopt },
        { u"summarize the last board meeting"_s, std::nullopt },
        { u"can you tell me about dark matter"_s, std::nullopt },
        { u"put this in simple words"_s, std::nullopt },
        { u"sync my calendar"_s, std::nullopt },
    };
    // Near-identical wordings are paired on purpose. With a first brain named Work, "sync Work"
    // expects a reindex while "sync Work automatically" expects the auto-sync setting.
    if (!context.brainNames.isEmpty()) {
        const QString b = context.brainNames.first();
        phrases.append({
            { u"how many files are in "_s + b, ActionID::getBrainStatus },
            { u"reindex "_s + b, ActionID::reindexBrain },
            { u"delete report.pdf from "_s + b, ActionID::removeFileFromBrain },
            { u"turn on auto sync for "_s + b, ActionID::setBrainAutoSync },
            { u"sync "_s + b + u" automatically"_s, ActionID::setBrainAutoSync },
            { u"change the instructions for "_s + b, ActionID::setBrainInstructions },
            { u"update the instructions for "_s + b, ActionID::setBrainInstructions },
            { u"sync "_s + b, ActionID::reindexBrain },
        });
    }
    // `firstKey` needs a non-empty map, hence the check. The phrase uses the catalog's key, not
    // one of the models listed under it.
    if (!context.modelCatalog.isEmpty()) {
        phrases.append({ u"switch to "_s + context.modelCatalog.firstKey(), ActionID::switchChatModel });
    }
    return phrases;
}

QList<CaseResult> runStageA(const IntentRouter& router, const RouterContext& context)
{
    QList<CaseResult> results;
    for (const auto& [phrase, expected] : corpus(context)) {
        const auto match = router.route(phrase, context);
        CaseResult result { phrase, expected ? actionIdName(*expected) : u"none"_s,
            match ? actionIdName(match->actionID) : u"none"_s };
        // "none" on both sides counts as a pass: "sync my calendar" passes when nothing matches
        // and fails as soon as some action does.
        result.passed = result.expected == result.got;
        results.append(result);
    }
    return results;
}

QByteArray report(const QList<CaseResult>& results, const QDateTime& date)
{
    nlohmann::json doc = nlohmann::json::object();
    doc["date"] = toStd(date.toUTC().toString(Qt::ISODate));
    doc["stageATotal"] = results.size();
    doc["stageAPassed"] = std::count_if(results.cbegin(), results.cend(), [](const CaseResult& r) { return r.passed; });
    // Fixed values, since only stage A is run here.
    doc["stageBRan"] = false;
    doc["stageBNotes"] = nlohmann::json::array();
    nlohmann::json list = nlohmann::json::array();
    for (const CaseResult& r : results) {
        // Each inner pair starts with a string, which makes the JSON library build an object from
        // the list instead of an array.
        list.push_back({ { "phrase", toStd(r.phrase) }, { "expected", toStd(r.expected) }, { "got", toStd(r.got) },
            { "passed", r.passed } });
    }
    doc["results"] = std::move(list);
    return QByteArray::fromStdString(doc.dump(2));
}

} // namespace corvane::assistant::AssistantQualityTester
