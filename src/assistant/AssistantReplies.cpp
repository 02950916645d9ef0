/*
 * Builds the fixed wording and the choice cards for the assistant's own replies, without asking a
 * model. A card option carries an identifier, a label and a phrase worded like something the user
 * could type, such as "dark mode" or "file it into a brain", and a style that sets its weight. The
 * functions keep no state between calls and work from their arguments alone; the bare-drop reply
 * also logs an event and leaves a pending slot, so that the next answer can be tied to the dropped
 * files.
 */
#include "assistant/AssistantReplies.h"

#include "foundation/UsageLog.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace corvane::assistant::replies {

// Tells whether a message says nothing beyond handing something over. The whole string has to
// equal an entry, case included, so the caller must normalize first: "here" matches, "Here" or
// "here is my report" does not. The empty entry makes a message without text count as well.
bool isBareHandoff(const QString& normalized)
{
    static const QStringList phrases { QString(), u"here"_s, u"this"_s, u"here you go"_s, u"take this"_s, u"for you"_s,
        u"check this out"_s, u"have a look"_s };
    return phrases.contains(normalized);
}

// Picks the question by action first and slot second. A slot that an action has no wording for
// leaves the switch and gets the general question at the end, so the result is never empty.
QString slotQuestion(ActionID action, const QString& slot)
{
    const auto is = [&](const char* key) {
        return slot == QLatin1String(key);
    };
    switch (action) {
    case ActionID::switchTheme:
        if (is("mode")) {
            return u"Sure - light, dark, or system?"_s;
        }
        break;
    case ActionID::createBrain:
        if (is("name")) {
            return u"Sure - what should I call the brain?"_s;
        }
        break;
    case ActionID::addFilesToBrain:
        if (is("path")) {
            return u"Which file or folder should I add? Drop it here or give me the path."_s;
        }
        // Only the path question is special to adding files; for the brain slot this action shares
        // the question of the three below.
        [[fallthrough]];
    case ActionID::addURLToBrain:
    case ActionID::autoFile:
    case ActionID::pickFile:
        if (is("brain")) {
            return u"Which brain should this go into?"_s;
        }
        break;
    case ActionID::reindexBrain:
        if (is("brain")) {
            return u"Which brain should I re-index?"_s;
        }
        break;
    // Asks the same question whatever the slot, so this case never reaches the general wording.
    case ActionID::switchChatModel:
        return u"Which model or provider should I switch to?"_s;
    case ActionID::connectSource:
        if (is("brain")) {
            return u"Which brain should I connect it into?"_s;
        }
        break;
    case ActionID::getBrainStatus:
        if (is("brain")) {
            return u"Which brain do you want the status of?"_s;
        }
        break;
    case ActionID::setBrainAutoSync:
        if (is("brain")) {
            return u"Which brain should I change auto-sync on?"_s;
        }
        if (is("mode")) {
            return u"Auto-sync on or off?"_s;
        }
        break;
    case ActionID::setBrainInstructions:
        if (is("brain")) {
            return u"Which brain's instructions should I change?"_s;
        }
        break;
    case ActionID::setChatTone:
        if (is("tone")) {
            return u"Which tone should I switch to?"_s;
        }
        break;
    case ActionID::openBrainSettings:
        if (is("brain")) {
            return u"Which brain's settings should I open?"_s;
        }
        break;
    case ActionID::createSnippet:
        if (is("name")) {
            return u"What should the snippet be called?"_s;
        }
        break;
    case ActionID::shareBrain:
        if (is("brain")) {
            return u"Which brain should I share?"_s;
        }
        break;
    default:
        break;
    }
    return u"One more detail - what should I use for "_s + slot + u"?"_s;
}

// Lists the brains in the order given, then at most one quiet extra choice. An offer of a new
// brain wins over "Don't file", so the two never appear together, and without an offer the latter
// shows only for auto-filing.
QList<ActionCardOption> brainAskOptions(
    const QStringList& orderedNames, const std::optional<QString>& newBrainOffer, bool isAutoFile)
{
    QList<ActionCardOption> options;
    for (const QString& name : orderedNames) {
        options.append({ name, name, name, ActionCardOption::Style::normal });
    }
    if (newBrainOffer) {
        // With an offer of Tax the label reads New brain "Tax" and the phrase "a new brain called
        // Tax".
        options.append({ u"new-brain"_s, u"New brain \""_s + *newBrainOffer + u"\""_s,
            u"a new brain called "_s + *newBrainOffer, ActionCardOption::Style::quiet });
    } else if (isAutoFile) {
        options.append({ u"dont-file"_s, u"Don't file"_s, u"don't file it"_s, ActionCardOption::Style::quiet });
    }
    return options;
}

// Rewrites a match as one standard phrase, dropping the user's own wording. Only creating a brain
// and switching the theme have a sentence; other actions yield their plain action name.
QString canonicalCommand(const IntentMatch& match)
{
    if (match.actionID == ActionID::createBrain) {
        if (auto name = match.slots.value(u"name"_s)) {
            return u"create a brain called "_s + *name;
        }
        return u"create a brain"_s;
    }
    if (match.actionID == ActionID::switchTheme) {
        // A match without a mode reads as "switch to dark mode".
        return u"switch to "_s + match.slots.value(u"mode"_s).value_or(u"dark"_s) + u" mode"_s;
    }
    return actionIdName(match.actionID);
}

// Expects `encoded` as provider and model joined by a bar, with entries separated by two
// semicolons, as in "hub|lab/m1;;local|m1".
AssistantReply modelDisambiguationReply(const QString& encoded, const QString& target)
{
    ActionCardPayload card { ActionCardPayload::Kind::confirm, u"Which one?"_s };
    for (const QString& entry : encoded.split(u";;"_s)) {
        const QStringList parts = entry.split(u'|');
        // Skips any entry without exactly one bar, including the single empty entry that splitting
        // an empty string gives.
        if (parts.size() != 2) {
            continue;
        }
        const QString& provider = parts.at(0);
        const QString& model = parts.at(1);
        // Keeps what follows the last slash: "lab/m1" becomes "m1". Without a slash `lastIndexOf`
        // gives -1, so the cut starts at 0 and the whole name stays.
        const QString shortName = model.mid(model.lastIndexOf(u'/') + 1);
        // The identifier keeps the full model name, because the shortened one in the label and the
        // phrase may be the same for several entries; the provider beside it tells them apart.
        card.options.append({ model, shortName + u" ("_s + provider + u")"_s, u"use "_s + provider + u' ' + shortName,
            ActionCardOption::Style::normal });
    }
    return AssistantReply { u"\""_s + target + u"\" matches more than one model - which one do you want?"_s, card };
}

AssistantReply bareDropChoiceReply(const QStringList& droppedFilePaths)
{
    QStringList names;
    for (const QString& path : droppedFilePaths) {
        names.append(QFileInfo(path).fileName());
    }
    const bool one = droppedFilePaths.size() == 1;
    // One file is called by its name and any other number by its count, such as "3 files". The
    // reply text below lists all the names in either case.
    const QString subject = one ? names.value(0) : QString::number(droppedFilePaths.size()) + u" files"_s;
    const QString pronoun = one ? u"it"_s : u"them"_s;
    ActionCardPayload card { ActionCardPayload::Kind::confirm, u"What should I do with "_s + subject + u"?"_s };
    card.options = { { u"file"_s, u"File into a brain"_s, u"file it into a brain"_s, ActionCardOption::Style::primary },
        { u"answer"_s, u"Answer from it here"_s, u"answer from it here"_s, ActionCardOption::Style::normal } };
    // Logs how many files were dropped, not their names or paths.
    trackLog(u"Assistant.BareDrop.Choice"_s, { { u"count"_s, qint64(droppedFilePaths.size()) } });
    AssistantReply reply { u"Got **"_s + names.join(u", "_s) + u"**. Should I file "_s + pronoun
            + u" into a brain, or just answer questions about "_s + pronoun + u" here?"_s,
        card };
    // Leaves the destination open and carries the full paths along, one per line, since the reply
    // text holds only file names.
    reply.pendingSlot
        = PendingSlotRequest { ActionID::autoFile, u"destination"_s, { { u"files"_s, droppedFilePaths.join(u'\n') } } };
    return reply;
}

ActionCardPayload confirmationCard()
{
    ActionCardPayload card { ActionCardPayload::Kind::confirm, u"Are you sure?"_s };
    card.options = { { u"yes"_s, u"Yes, do it"_s, u"yes"_s, ActionCardOption::Style::primary },
        { u"no"_s, u"Cancel"_s, u"no"_s, ActionCardOption::Style::quiet } };
    return card;
}

// Offers the same three modes that `slotQuestion` names for the theme's missing mode.
ActionCardPayload appearanceCard()
{
    ActionCardPayload card { ActionCardPayload::Kind::confirm, u"Which appearance?"_s };
    card.options = { { u"light"_s, u"Light"_s, u"light mode"_s, ActionCardOption::Style::normal },
        { u"dark"_s, u"Dark"_s, u"dark mode"_s, ActionCardOption::Style::normal },
        { u"system"_s, u"System"_s, u"system theme"_s, ActionCardOption::Style::quiet } };
    return card;
}

} // namespace corvane::assistant::replies
