/*
 * Asks a model to choose one action for a message, or none. candidates narrows the choice by
 * keyword, prompt numbers the finds from 1, parseChoice reads a number back and classify turns it
 * into an ActionID. Prompt and answer must go with the same candidate list, since its order is all
 * that links a number to an action.
 */
#include "assistant/routing/OfflineActionClassifier.h"

#include "ai/tools/QueryClassifiers.h"
#include "assistant/routing/Regexes.h"
#include "foundation/UsageLog.h"
#include "redaction/ProgramText.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant::OfflineActionClassifier {

namespace classifier_detail {

struct Entry
{
    ActionID id;
    QString description;
    QStringList keywords;
};

// Entries may share a keyword: "list my brains" finds five, and listBrains is the second of them.
// Keywords must be lower-case, as they are compared with a lower-cased message.
const QList<Entry>& catalog()
{
    static const QList<Entry> entries {
        { ActionID::switchTheme, u"Switch the app between dark/light/system appearance"_s,
            { u"dark"_s, u"light"_s, u"theme"_s, u"appearance"_s, u"night mode"_s, u"day mode"_s } },
        { ActionID::createBrain, u"Create a new Duzev Arizi (knowledge folder)"_s, { u"brain"_s } },
        { ActionID::listBrains, u"List the user's Duzev Arizis"_s, { u"brain"_s } },
        { ActionID::getBrainStatus, u"Show a brain's indexing status and file counts"_s,
            { u"brain"_s, u"indexing"_s, u"indexed"_s } },
        { ActionID::addFilesToBrain, u"Add files or a folder into a Duzev Arizi"_s, { u"brain"_s, u"index"_s } },
        { ActionID::reindexBrain, u"Re-index / refresh a Duzev Arizi"_s, { u"brain"_s, u"reindex"_s, u"re-index"_s } },
        { ActionID::switchChatModel, u"Switch the AI model or provider"_s,
            { u"model"_s, u"provider"_s, u"gpt"_s, u"claude"_s, u"gemini"_s, u"llama"_s, u"llm"_s } },
        { ActionID::connectSource, u"Connect Apple Notes into a Duzev Arizi"_s,
            { u"apple notes"_s, u"notion"_s, u"obsidian"_s, u"integration"_s, u"connect"_s } },
    };
    return entries;
}

} // namespace classifier_detail

using namespace classifier_detail;

QString systemPrompt()
{
    return u"You map a user message to one app action. Answer with ONE number only, nothing else."_s;
}

QList<ActionID> candidates(const QString& message)
{
    const QString text = message.toLower();
    QList<ActionID> out;
    // Keywords also match inside words, so "reindex it" gives addFilesToBrain through "index" as
    // well as reindexBrain.
    for (const Entry& entry : catalog()) {
        if (std::any_of(
                entry.keywords.cbegin(), entry.keywords.cend(), [&](const QString& k) { return text.contains(k); })
            && !out.contains(entry.id)) {
            out.append(entry.id);
        }
    }
    return out;
}

QString prompt(const QString& message, const QList<ActionID>& candidateList)
{
    // Only the message is the user's: the question and the list of actions are the program's.
    QStringList lines { u"\""_s, QString(), u"Which app action do they want?"_s,
        u"0 = none, just answer their message normally"_s };
    for (qsizetype i = 0; i < candidateList.size(); ++i) {
        // The action's name stands in when the table has no entry for it.
        QString description = actionIdName(candidateList.at(i));
        for (const Entry& entry : catalog()) {
            if (entry.id == candidateList.at(i)) {
                description = entry.description;
            }
        }
        lines.append(QString::number(i + 1) + u" = "_s + description);
    }
    lines << QString() << u"Answer with ONE number only."_s;
    // `lines` starts with the quote that closes the one opened here.
    return programText::ours(u"The user said: \""_s) + message + programText::ours(lines.join(u'\n'));
}

int parseChoice(const QString& reply, int candidateCount)
{
    // Reasoning has to go first, because digits count only at the start: "2 = List" gives 2,
    // "Option 2" gives 0.
    const QString text = UnifiedClassifierPrompts::stripThinkingTags(reply);
    auto digits = Regexes::captures(u"^\\s*(\\d+)"_s, text);
    if (!digits) {
        return 0;
    }
    bool ok = false;
    const int value = digits->value(0).toInt(&ok);
    // A number too large for int fails the conversion, and one above the count names no candidate,
    // so the result stays within 0 to candidateCount.
    if (!ok || value > candidateCount) {
        return 0;
    }
    return value;
}

QCoro::Task<std::optional<ActionID>> classify(QString message, std::shared_ptr<ModelSender> sender)
{
    const QList<ActionID> found = candidates(message);
    // Without a keyword hit the model isn't asked at all.
    if (found.isEmpty() || !sender) {
        co_return std::nullopt;
    }
    QString reply;
    try {
        auto sending = sender->send(systemPrompt(), prompt(message, found));
        reply = co_await std::move(sending);
    } catch (...) {
        // A failed send counts as no choice, with no second try.
        co_return std::nullopt;
    }
    const int choice = parseChoice(reply, int(found.size()));
    trackLog(
        u"Assistant.StageB.Choice"_s, { { u"candidates"_s, qint64(found.size()) }, { u"choice"_s, qint64(choice) } });
    if (choice == 0) {
        co_return std::nullopt;
    }
    // Choice 1 is index 0: for "list my brains" a reply of "2" gives found.at(1), listBrains.
    co_return found.at(choice - 1);
}

} // namespace corvane::assistant::OfflineActionClassifier
