/*
 * Carries out the chat requests that fill, inspect and configure brains, from adding files to
 * searching them. An execute reads its slots, finds the brain and returns text, often with a card;
 * open questions leave as an exception or a pending slot, and a later call starts afresh with the
 * answer. Auto-filing hands its paths to the add action, and adding and re-indexing share one
 * start helper, so a run is announced only after a report that it started. Status and search read
 * through short-lived store contexts, while changed instructions are written through the view
 * context.
 */
#include "assistant/actions/BrainManageActions.h"
#include "foundation/CountText.h"

#include "agent/tools/BrainToolStore.h"
#include "agent/tools/ReActBrainListTool.h"
#include "assistant/queries/BrainInstructions.h"
#include "assistant/queries/BrainLookup.h"
#include "assistant/queries/BrainMatcher.h"
#include "assistant/routing/Regexes.h"
#include "assistant/routing/RelativeDateResolver.h"
#include "assistant/routing/SlotResolvers.h"
#include "foundation/UsageLog.h"
#include "store/ObjectStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace corvane::assistant {

namespace brainmanage_detail {

ActionCardPayload manageCard(ActionCardPayload::Kind kind, QString title)
{
    ActionCardPayload payload;
    payload.kind = kind;
    payload.title = std::move(title);
    return payload;
}

// The command is the chat text that the option stands for, so it has to be a sentence the
// assistant can act on by itself, with the brain named in it.
ActionCardOption manageOption(QString id, QString label, QString command, ActionCardOption::Style style)
{
    return ActionCardOption { std::move(id), std::move(label), std::move(command), style };
}

// The label can be replaced, so that a card which already shows progress offers "Check status
// again" with the same command behind it.
ActionCardOption manageStatusOption(const QString& brain, const QString& label = QStringLiteral("Check status"))
{
    return manageOption(
        QStringLiteral("status"), label, QStringLiteral("status of ") + brain, ActionCardOption::Style::quiet);
}

QString manageBold(const QString& text)
{
    return QStringLiteral("**") + text + QStringLiteral("**");
}

QString manageLastComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Empty lines vanish but blanks within a line stay, since they may belong to a file name. This is
// the reverse of joining paths with a line break, which is how path lists travel through a slot.
QStringList manageLines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Words are split at spaces alone, and runs of spaces count once: "move  it" has two words. A line
// break does not separate words.
int manageWordCount(const QString& text)
{
    return int(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

// Turns missing services into an exception, so callers can use the result without a null test. The
// reference points into the object the services hold and must not be kept longer than they hold
// it.
BrainLookup& manageLookupOf(const AssistantActionServicesPtr& services)
{
    if (!services || !services->brains) {
        throw AssistantActionError::invalidSlot(QStringLiteral("brain"), QStringLiteral("brains are not available."));
    }
    return *services->brains;
}

// Answers no when there are no services, lookup or operations, where manageLookupOf would throw.
// The answer describes one moment and may be outdated by the time it is used.
bool manageIndexingNow(const AssistantActionServicesPtr& services)
{
    if (!services || !services->brains) {
        return false;
    }
    const std::shared_ptr<BrainOperations>& operations = services->brains->services().operations;
    return operations && operations->isIndexing();
}

/// Runs `work` on a fresh context of the main store; none when the store is gone.
template<typename Work> auto manageOnFreshContext(const AssistantActionServicesPtr& services, Work work)
{
    ObjectStore* store = services && services->brains ? services->brains->services().store.data() : nullptr;
    using Value = decltype(work(std::declval<StoreContext&>()));
    if (!store) {
        // The result type is taken from what the work returns, so it must be
        // default-constructible: an empty list, a zero or an empty optional. Callers see a missing
        // store in the same way as a query that found nothing.
        return Value {};
    }
    // The context ends with this call. The work therefore has to return plain values and nothing
    // that still needs the context.
    std::unique_ptr<StoreContext> context = store->newBackgroundContext();
    return work(*context);
}

// One gives "1 item", while zero and the rest take an s, as in "0 items" and "3 items". The noun
// must form its plural that way.
QString managePlural(int count, const QString& noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace brainmanage_detail

using namespace brainmanage_detail;

// --- Add files ---------------------------------------------------------------------------------

AddFilesToBrainAction::AddFilesToBrainAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::addFilesToBrain, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Add files or folders to a Duzev Arizi and index them."))
    , m_services(std::move(services))
{ }

// Takes the name out of phrases such as "new brain called Recipes" or "a new brain Recipes". Text
// that does not fit comes back unchanged, and execute relies on this: a result that differs from
// the input tells it that a new brain was asked for.
QString AddFilesToBrainAction::stripNewBrainPhrase(const QString& text)
{
    const QString pattern = QStringLiteral("^(?:a )?new brain(?: called| named)? (.+)$");
    const std::optional<QStringList> groups = Regexes::captures(pattern, text.toLower());
    if (!groups || groups->isEmpty() || groups->first().isEmpty()) {
        return text;
    }
    // The match runs on lower-case text, but the name should keep the user's capitals, so its
    // position is used to cut the original. In "new brain called Tax 2024" the name starts at 17
    // and is 8 long, which gives "Tax 2024" and not "tax 2024".
    const int start = Regexes::captureStart(pattern, text.toLower(), 1);
    // Lower-casing can change lengths; then the phrase is mapped back by its text instead.
    std::optional<QString> span;
    if (start >= 0 && text.size() == text.toLower().size()) {
        span = text.mid(start, groups->first().size());
    } else {
        span = Regexes::originalSpan(groups->first(), text);
    }
    // If the name cannot be found in the original text, the whole input is returned, which callers
    // read as no phrase at all.
    if (!span) {
        return text;
    }
    const QString trimmed = span->trimmed();
    return trimmed.isEmpty() ? *span : capitalized(trimmed, true);
}

// Opens nothing itself; it answers with a card whose button carries a command. "docs/plan.pdf"
// with the brain Work gives "pick a file for Work from docs". Without a brain the middle part
// falls away, and without a folder the command is just "pick a file".
ActionOutcome AddFilesToBrainAction::pickerGuideOutcome(
    const QString& typedPath, const std::optional<QString>& brainName)
{
    // The folder is what stands before the last slash. A bare file name has none, and neither has
    // a file directly under the root, where the part before the slash is empty; the command then
    // names no folder.
    const qsizetype slash = typedPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : typedPath.left(slash);
    QString command;
    if (brainName && !brainName->isEmpty()) {
        command = QStringLiteral("pick a file for ") + *brainName;
        if (!folder.isEmpty()) {
            command += QStringLiteral(" from ") + folder;
        }
    } else {
        command = folder.isEmpty() ? QStringLiteral("pick a file") : QStringLiteral("pick a file from ") + folder;
    }
    // The desktop's own picker is the dependable way in; a typed path may name what this program
    // may not read.
    ActionOutcome outcome { QStringLiteral(
        "Typed paths often can't be opened directly - this computer wants you to hand "
        "me the file. You can also just drag & drop it into this chat.") };
    ActionCardPayload guide
        = manageCard(ActionCardPayload::Kind::info, QStringLiteral("Let me open that file properly"));
    guide.options.append(
        manageOption(QStringLiteral("pick"), QStringLiteral("Open file…"), command, ActionCardOption::Style::primary));
    guide.steps = QStringList { QStringLiteral("Click Open file… below - the dialog starts in that folder"),
        QStringLiteral("Pick the file (several works too)"), QStringLiteral("I'll add and index it right away") };
    outcome.card = guide;
    return outcome;
}

// Folds three situations into one result: no operations object, a report in time, and no report in
// time. Callers need to look at the kind alone and can show the reason. The parameters are taken
// by value because the coroutine frame has to own them while it is suspended.
QCoro::Task<IndexingStartOutcome> AddFilesToBrainAction::startIndexingAndAwaitOutcome(
    std::shared_ptr<BrainOperations> operations, QStringList paths, BrainItemNew brain, std::chrono::milliseconds wait,
    bool reindex)
{
    if (!operations) {
        co_return IndexingStartOutcome::rejected(QStringLiteral("the brain controller is not available."));
    }
    auto reporting = awaitFirstReport(std::move(operations), std::move(brain), std::move(paths), reindex, wait);
    const std::optional<IndexingStartOutcome> report = co_await std::move(reporting);
    // No word in time: said as not started, never claimed as a run that may not exist.
    co_return report.value_or(IndexingStartOutcome::rejected(indexingNotStartedYetReason));
}

// Collects the items first, then settles the brain, then starts the run. Nothing is created until
// there is at least one item to add, so a request without a file leaves no new brain behind.
QCoro::Task<ActionOutcome> AddFilesToBrainAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    QStringList items;
    if (const std::optional<QString> files = slots.value(QStringLiteral("files"))) {
        items = manageLines(*files);
    }
    // A path that does not exist is an error only if no other files came along; otherwise it is
    // left out and the rest goes ahead. Entries of the files slot are not checked here.
    if (const std::optional<QString> path = slots.value(QStringLiteral("path"))) {
        if (QFileInfo::exists(*path)) {
            items.append(*path);
        } else if (items.isEmpty()) {
            throw AssistantActionError::invalidSlot(
                QStringLiteral("path"), QStringLiteral("I couldn't find anything at ") + *path + QStringLiteral("."));
        }
    }
    if (items.isEmpty()) {
        // A typed path alone does not start a run. It leads to the picker card, and the brain
        // named with it is passed on in the card's command so the user need not repeat it.
        if (const std::optional<QString> typed = slots.value(QStringLiteral("typedPath"))) {
            std::optional<QString> brainName;
            if (const std::optional<QString> brain = slots.value(QStringLiteral("brain"))) {
                brainName = stripNewBrainPhrase(*brain);
            }
            co_return pickerGuideOutcome(*typed, brainName);
        }
        throw AssistantActionError::missingSlot(QStringLiteral("path"), ActionID::addFilesToBrain);
    }
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::addFilesToBrain);
    const QString stripped = stripNewBrainPhrase(requested);
    // A new brain can be asked for in two ways: by the phrase, in which case stripping has changed
    // the text, or by the separate slot set to "true".
    const bool wantsNew = stripped != requested || slots.value(QStringLiteral("createBrain")) == QStringLiteral("true");
    BrainLookup& brains = manageLookupOf(m_services);
    // The lookup uses the stripped name and comes before any creation. If "new brain Recipes"
    // names a brain that already exists, the files go into that one and no second brain is made.
    std::optional<BrainItemNew> brain = brains.findBrain(stripped);
    bool created = false;
    if (!brain) {
        // The flag marks a name that could not be tied to a brain. Without a clear wish for a new
        // brain this asks again, as a misheard name should not create one. With no flag, or with
        // the wish, creation goes ahead.
        if (slots.value(QStringLiteral("brainUnresolved")) == QStringLiteral("true") && !wantsNew) {
            throw AssistantActionError::missingSlot(QStringLiteral("brain"), ActionID::addFilesToBrain);
        }
        // The brain has to exist before the run, because the start call takes its record. A failed
        // creation ends here with the store's own message.
        Result<BrainItemNew> made = brains.createBrain(stripped);
        if (!made) {
            throw AssistantActionError::invalidSlot(QStringLiteral("brain"), made.error().message());
        }
        brain = *made;
        created = true;
    }
    const QString name = brain->name.value_or(requested);
    // Counts the entries as handed over, so a folder counts as one item however many files it
    // holds.
    const int n = int(items.size());
    auto starting
        = startIndexingAndAwaitOutcome(brains.services().operations, items, *brain, m_services->indexingStartWait);
    const IndexingStartOutcome report = co_await std::move(starting);
    // Covers a refusal as well as a report that did not come in time. The card's error kind
    // matters beyond its looks: the auto-file action tests it to learn that nothing was started.
    if (report.kind != IndexingStartOutcome::Kind::Started) {
        ActionOutcome outcome { QStringLiteral("I couldn't add that to ") + manageBold(name) + QStringLiteral(": ")
            + report.reason };
        outcome.programWords = { name };
        outcome.card
            = manageCard(ActionCardPayload::Kind::error, QStringLiteral("Add to ") + name + QStringLiteral(" failed"));
        co_return outcome;
    }
    const QString opening = created ? QStringLiteral("Created ") + manageBold(name) + QStringLiteral(" and started")
                                    : QStringLiteral("Started");
    ActionOutcome outcome { opening + QStringLiteral(" indexing ") + managePlural(n, QStringLiteral("item"))
        + QStringLiteral(" into ") + manageBold(name)
        + QStringLiteral(". You can ask me about the content once indexing finishes - check progress anytime with "
                         "\"status of ")
        + name + QStringLiteral("\".") };
    outcome.programWords = { name };
    ActionCardPayload result = manageCard(ActionCardPayload::Kind::result,
        QStringLiteral("Indexing ") + managePlural(n, QStringLiteral("item")) + QStringLiteral(" into ") + name);
    if (created) {
        result.subtitle = QStringLiteral("Brain \"") + name + QStringLiteral("\" created");
    }
    result.options.append(manageStatusOption(name));
    outcome.card = result;
    // Set after a confirmed start alone, so whoever reads the outcome is not told of a run that
    // was refused.
    outcome.indexingStartedBrain = name;
    co_return outcome;
}

// --- Auto-file ---------------------------------------------------------------------------------

AutoFileContentAction::AutoFileContentAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::autoFile, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("File dropped content into the best-matching Duzev Arizi, with undo."))
    , m_services(std::move(services))
{ }

// Accepts a short reply as an answer when the whole message is a brain's name, whatever its case.
// "work" fits a brain called Work and the slot receives the stored spelling. "put it in work"
// passes the word limit but equals no such name, so it is not taken.
std::optional<ActionSlots> AutoFileContentAction::followUpSlots(
    const QString& message, const RouterContext& context) const
{
    if (manageWordCount(message) > 4) {
        return std::nullopt;
    }
    const QString answer = message.trimmed();
    for (const QString& name : context.brainNames) {
        if (answer.compare(name, Qt::CaseInsensitive) == 0) {
            ActionSlots slots;
            slots.set(QStringLiteral("brain"), name);
            return slots;
        }
    }
    return std::nullopt;
}

// The most definite request wins: a named brain first, then a free-form destination, then
// automatic matching. The path slot is added to the files slot, so both can be used together.
QCoro::Task<ActionOutcome> AutoFileContentAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter> presenter, std::shared_ptr<ActionStatusSink> status) const
{
    QStringList paths = manageLines(slots.text(QStringLiteral("files")));
    if (const std::optional<QString> path = slots.value(QStringLiteral("path"))) {
        paths.append(*path);
    }
    // Without paths a typed one leads to the picker card, here with no brain in its command. If
    // there is none either, control falls through, and whichever branch is taken below raises the
    // missing path.
    if (paths.isEmpty()) {
        if (const std::optional<QString> typed = slots.value(QStringLiteral("typedPath"))) {
            co_return AddFilesToBrainAction::pickerGuideOutcome(*typed, std::nullopt);
        }
    }
    if (const std::optional<QString> brain = slots.value(QStringLiteral("brain"))) {
        auto filing = file(paths, *brain, slots.value(QStringLiteral("moveFrom")), {}, presenter, status);
        co_return co_await std::move(filing);
    }
    if (const std::optional<QString> destination = slots.value(QStringLiteral("destination"))) {
        auto resolving = resolveDestinationChoice(*destination, paths, presenter, status);
        co_return co_await std::move(resolving);
    }
    if (!paths.isEmpty()) {
        auto filing = autoFlow(paths, presenter, status);
        co_return co_await std::move(filing);
    }
    throw AssistantActionError::missingSlot(QStringLiteral("path"), ActionID::autoFile);
}

// Picks a brain by itself and files there, or asks. Nothing is stored before the match is
// confident, since the choice is made on names without the user having seen it.
QCoro::Task<ActionOutcome> AutoFileContentAction::autoFlow(
    QStringList paths, std::shared_ptr<ActionPresenter> presenter, std::shared_ptr<ActionStatusSink> status) const
{
    QStringList names;
    for (const QString& path : paths) {
        // The matcher sees file names without folders, so where a file lies on the disk has no say
        // in the choice.
        names.append(manageLastComponent(path));
    }
    const BrainMatcher::Result scored = BrainMatcher::match(names, manageLookupOf(m_services).allBrainCandidates());
    // The best brain's name stays out of the event: names are the user's own words.
    trackLog(QStringLiteral("Assistant.AutoFile.Scored"),
        { { QStringLiteral("confident"), scored.isConfident },
            { QStringLiteral("ranked"), int(scored.ranked.size()) } });
    // An unsure match or an empty ranking turns into a question for the brain. The second test
    // also guards the access to the first entry below.
    if (!scored.isConfident || scored.ranked.isEmpty()) {
        throw AssistantActionError::missingSlot(QStringLiteral("brain"), ActionID::autoFile);
    }
    QStringList runnerUps;
    // Starts at one because the winner is at zero, and stops after two. A ranking of Work, Home,
    // Travel and Tax files into Work and keeps Home and Travel as the alternatives.
    for (qsizetype i = 1; i < scored.ranked.size() && i <= 2; ++i) {
        runnerUps.append(scored.ranked.at(i).brainName);
    }
    auto filing = file(paths, scored.ranked.first().brainName, std::nullopt, runnerUps, presenter, status);
    co_return co_await std::move(filing);
}

// Reads a free answer by trying four meanings in order: stay in the chat, a brain's name, a
// general wish to file, and not understood. The order decides when an answer fits more than one of
// them.
QCoro::Task<ActionOutcome> AutoFileContentAction::resolveDestinationChoice(QString destination, QStringList paths,
    std::shared_ptr<ActionPresenter> presenter, std::shared_ptr<ActionStatusSink> status) const
{
    if (paths.isEmpty()) {
        throw AssistantActionError::missingSlot(QStringLiteral("path"), ActionID::autoFile);
    }
    const QString answer = destination.toLower();
    const QString it = paths.size() == 1 ? QStringLiteral("it") : QStringLiteral("them");
    // These words win over the tests below. "ask about work" keeps the content in the chat even if
    // a brain is called Work. The word boundaries prevent a hit inside longer words such as
    // "there".
    if (Regexes::matches(QStringLiteral("\\b(answer|here|chat|ask|question)s?\\b"), answer)) {
        ActionOutcome outcome { QStringLiteral("Okay - ask me anything about ") + it + QStringLiteral(" right here.") };
        // Handing the paths over in the outcome is all that happens here; no brain is touched.
        outcome.inlineFilePaths = paths;
        co_return outcome;
    }
    // The first brain in list order whose name occurs as a whole word is taken. "put it in work"
    // fits Work, while "homework" does not. The name is escaped so that a dot or bracket in it is
    // matched as written.
    for (const QString& name : manageLookupOf(m_services).allBrainNames()) {
        if (Regexes::matches(
                QStringLiteral("\\b") + QRegularExpression::escape(name.toLower()) + QStringLiteral("\\b"), answer)) {
            auto filing = file(paths, name, std::nullopt, {}, presenter, status);
            co_return co_await std::move(filing);
        }
    }
    // The user wants the content filed but names no brain, so the choice goes to automatic
    // matching, which may still come back with a question.
    if (Regexes::matches(QStringLiteral("\\b(file|brain|save|store|index)\\b"), answer)) {
        auto filing = autoFlow(paths, presenter, status);
        co_return co_await std::move(filing);
    }
    ActionOutcome outcome { QStringLiteral("Say **file it** to put ") + it
        + QStringLiteral(" into a brain, or **answer here** to just ask about the content.") };
    // Repeats the question and keeps the paths in the pending slot, joined by line breaks as
    // execute expects them. Without them the next answer would have nothing to act on.
    outcome.pendingSlot = PendingSlotRequest { ActionID::autoFile, QStringLiteral("destination"),
        { { QStringLiteral("files"), paths.join(QLatin1Char('\n')) } } };
    co_return outcome;
}

// All filing routes of this action end here: a brain named in a slot, a name found in an answer,
// and an automatic match. The adding itself is left to AddFilesToBrainAction; this method adds the
// wording, the alternatives and the record for undo.
QCoro::Task<ActionOutcome> AutoFileContentAction::file(QStringList paths, QString target,
    std::optional<QString> movedFrom, QStringList runnerUps, std::shared_ptr<ActionPresenter> presenter,
    std::shared_ptr<ActionStatusSink> status) const
{
    if (paths.isEmpty()) {
        throw AssistantActionError::missingSlot(QStringLiteral("path"), ActionID::autoFile);
    }
    if (movedFrom && movedFrom->compare(target, Qt::CaseInsensitive) != 0) {
        // The result is left alone: the filing goes ahead, and undo then removes it from the new brain.
        static_cast<void>(manageLookupOf(m_services).removeFiles(paths, *movedFrom));
    }
    // The request is passed on as slots, so a target such as "new brain Recipes" gets the same
    // treatment as when the user asks the add action directly.
    ActionSlots adding;
    adding.set(QStringLiteral("brain"), target);
    adding.set(QStringLiteral("files"), paths.join(QLatin1Char('\n')));
    // Named: the action must outlive the await, which reads its services as it goes.
    AddFilesToBrainAction addition(m_services);
    auto executing = addition.execute(adding, presenter, status);
    const ActionOutcome added = co_await std::move(executing);
    // The target may still hold the phrase for a new brain. The texts and the filing record below
    // need the plain name, so the same helper as in the add action is applied to it.
    const QString brain = AddFilesToBrainAction::stripNewBrainPhrase(target);
    const bool moved = movedFrom && movedFrom->compare(brain, Qt::CaseInsensitive) != 0;
    // The add action marks a start that failed by an error card, so the card's kind tells the two
    // results apart here.
    if (added.card && added.card->kind == ActionCardPayload::Kind::error) {
        // A filing that did not start is no filing: nothing to undo, nothing indexing.
        co_return added;
    }
    ActionOutcome outcome { moved
            ? QString(QStringLiteral("Moved it from ") + manageBold(*movedFrom) + QStringLiteral(" to ")
                + manageBold(brain) + QStringLiteral("."))
            : QString(QStringLiteral("Added to ") + manageBold(brain)
                + QStringLiteral(" - indexing now. Not right? Tap an option below or just tell me.")) };
    ActionCardPayload result = manageCard(
        ActionCardPayload::Kind::result, QStringLiteral("Added to ") + brain + QStringLiteral(" · Change?"));
    QStringList names;
    for (const QString& path : paths) {
        names.append(manageLastComponent(path));
    }
    result.subtitle = names.join(QStringLiteral(", "));
    // The alternatives exist after an automatic match; the other callers pass an empty list. A
    // runner-up Home gives the command "move it to Home".
    for (const QString& other : runnerUps) {
        result.options.append(manageOption(other, QStringLiteral("Move to ") + other,
            QStringLiteral("move it to ") + other, ActionCardOption::Style::normal));
    }
    result.toast = CardToast { (moved ? QStringLiteral("Moved to ") : QStringLiteral("Added to ")) + brain,
        QStringLiteral("UNDO"), QStringLiteral("undo") };
    outcome.card = result;
    // Records the brain and the paths together, as both are needed to take this filing out again.
    // It is set after a successful start alone, so a failed attempt leaves no filing to undo.
    outcome.filing = FilingRecord { brain, paths };
    outcome.indexingStartedBrain = brain;
    co_return outcome;
}

// --- List --------------------------------------------------------------------------------------

ListBrainsAction::ListBrainsAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::listBrains, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("List all Duzev Arizis with their file counts."))
    , m_services(std::move(services))
{ }

// Needs both the lookup and its store. The first is checked by manageLookupOf, the second here,
// and both end in the same message for the user.
QCoro::Task<ActionOutcome> ListBrainsAction::execute(
    ActionSlots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    BrainLookup& brains = manageLookupOf(m_services);
    ObjectStore* store = brains.services().store.data();
    if (!store) {
        throw AssistantActionError::invalidSlot(QStringLiteral("brain"), QStringLiteral("brains are not available."));
    }
    // The agent's own tool, so that the chat and the agent list brains word for word alike.
    agent::ReActBrainListTool tool(
        std::make_shared<agent::ObjectStoreBrainTools>(*store, brains.services().brainsDirectory));
    // The tool is a named local because the running task uses it until the await below is done. An
    // empty JSON object is passed, meaning a call without arguments.
    QCoro::Task<Result<agent::ReActToolResult>> running = tool.run(QStringLiteral("{}"), nullptr);
    Result<agent::ReActToolResult> result = co_await std::move(running);
    if (!result) {
        // The tool's error travels on as an AppException, so its original cause is kept instead of
        // being reworded as a problem with a slot.
        throw AppException(result.error());
    }
    co_return ActionOutcome { result->content };
}

// --- Status ------------------------------------------------------------------------------------

GetBrainStatusAction::GetBrainStatusAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::getBrainStatus, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Show a brain's indexing status: how many files are indexed, how many aren't (and why), and "
                       "the failed list."))
    , m_services(std::move(services))
{ }

namespace brainmanage_detail {

// Writes counts by state with the largest first. Two states with equal counts are ordered by raw
// value, so the same numbers give the same text whatever order the container yields.
QString manageBreakdownText(const BrainFileQuery::Breakdown& counts)
{
    QList<std::pair<indexing::FileLoadedType, int>> entries;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        entries.append({ it.key(), it.value() });
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : indexing::rawValue(a.first) < indexing::rawValue(b.first);
    });
    QStringList parts;
    for (const auto& [state, count] : entries) {
        parts.append(QString::number(count) + QLatin1Char(' ') + indexing::displayText(state));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace brainmanage_detail

// Joins up to three groups in a fixed order: what can be retried, what needs the user, what cannot
// be indexed. Empty groups are left out, so two retryable files and one blocked file give two
// parts. With nothing to report the text is empty.
QString GetBrainStatusAction::reasonPhrase(const BrainFileQuery::NotIndexedSummary& summary)
{
    QStringList parts;
    if (summary.retryableTotal() >= 1) {
        parts.append(QStringLiteral("🔁 ") + QString::number(summary.retryableTotal()) + QStringLiteral(" to retry (")
            + manageBreakdownText(summary.retryable) + QStringLiteral(")"));
    }
    if (summary.needsActionTotal() >= 1) {
        parts.append(QStringLiteral("⚠️ ") + QString::number(summary.needsActionTotal())
            + QStringLiteral(" need action (") + manageBreakdownText(summary.needsAction) + QStringLiteral(")"));
    }
    if (summary.blockedTotal() >= 1) {
        parts.append(QStringLiteral("🚫 ") + QString::number(summary.blockedTotal())
            + QStringLiteral(" can't be indexed (") + manageBreakdownText(summary.blocked) + QStringLiteral(")"));
    }
    return parts.join(QStringLiteral(" · "));
}

// Gives no card when everything is indexed, and the reply then stands alone. Otherwise the list
// button is there in any case, while the re-index button needs at least one file that a retry
// could help.
std::optional<ActionCardPayload> GetBrainStatusAction::statusCard(
    const BrainFileQuery::NotIndexedSummary& summary, const QString& brain)
{
    const int unindexed = summary.notIndexedTotal();
    if (unindexed == 0) {
        return std::nullopt;
    }
    ActionCardPayload status = manageCard(ActionCardPayload::Kind::result, QStringLiteral("Indexing status: ") + brain);
    if (summary.retryableTotal() >= 1) {
        status.options.append(manageOption(QStringLiteral("reindex"), QStringLiteral("Reindex the failed ones"),
            QStringLiteral("reindex the failed ones in ") + brain, ActionCardOption::Style::primary));
    }
    status.options.append(manageOption(QStringLiteral("list"), QStringLiteral("Show the list"),
        QStringLiteral("show failed files in ") + brain, ActionCardOption::Style::normal));
    status.badge = CardBadge { managePlural(unindexed, QStringLiteral("issue")), CardBadge::Tone::attention };
    const QString total = QString::number(summary.total());
    status.kvRows = QList<CardKeyValueRow> { { QStringLiteral("Total files"), total, false },
        { QStringLiteral("Indexed"), QString::number(summary.indexedTotal()) + QStringLiteral(" of ") + total,
            false } };
    return status;
}

// While a run is going on, files that are not indexed are described as queued and not as failed,
// because the run may still reach them. With ten files, four indexed and six not, the line names 4
// so far and 6 in the queue.
QString GetBrainStatusAction::inProgressLine(const BrainFileQuery::NotIndexedSummary& summary, const QString& brain)
{
    QString line = manageBold(brain) + QStringLiteral(": ") + countText(summary.total(), QStringLiteral("file"))
        + QStringLiteral(" - ") + QString::number(summary.indexedTotal())
        + QStringLiteral(" indexed so far. ⏳ Indexing is running");
    if (summary.notIndexedTotal() > 0) {
        line += QStringLiteral(" - ") + QString::number(summary.notIndexedTotal())
            + QStringLiteral(" still in the queue");
    }
    return line + QStringLiteral("; counts will settle when it finishes.");
}

ActionCardPayload GetBrainStatusAction::inProgressCard(
    const BrainFileQuery::NotIndexedSummary& summary, const QString& brain)
{
    ActionCardPayload progress
        = manageCard(ActionCardPayload::Kind::result, QStringLiteral("Indexing Progress: ") + brain);
    progress.options.append(manageStatusOption(brain, QStringLiteral("Check status again")));
    progress.badge = CardBadge { QStringLiteral("In progress"), CardBadge::Tone::progress };
    const QString total = QString::number(summary.total());
    progress.kvRows = QList<CardKeyValueRow> { { QStringLiteral("Total files"), total, false },
        { QStringLiteral("Indexed so far"), QString::number(summary.indexedTotal()) + QStringLiteral(" of ") + total,
            true } };
    // Four of ten gives 0.4. The test for zero avoids a division of zero by zero, which would
    // yield no number at all; execute answers an empty brain earlier, but the card can also be
    // built on its own.
    progress.progress = summary.total() == 0 ? 0.0 : double(summary.indexedTotal()) / double(summary.total());
    progress.progressBrain = brain;
    return progress;
}

// Answers in one of three modes: the list of failed files, the count of files not indexed, or the
// summary, which is the default when no mode is given.
QCoro::Task<ActionOutcome> GetBrainStatusAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString brain = slots.require(QStringLiteral("brain"), ActionID::getBrainStatus);
    // Read once and used throughout, so that the text and the card of one reply cannot disagree if
    // the run ends in between.
    const bool inProgress = manageIndexingNow(m_services);
    const QString mode = slots.value(QStringLiteral("mode")).value_or(QStringLiteral("summary"));
    // A lambda, so the counting query runs when it is needed: the list of failed files does
    // without it while indexing goes on. It refers to local variables and must not be kept beyond
    // this call.
    auto counts = [this, &brain] {
        return manageOnFreshContext(m_services, [&brain](StoreContext& context) {
            return BrainFileQuery::summarize(BrainFileQuery::statusBreakdown(context, brain));
        });
    };
    if (mode == QStringLiteral("failedList")) {
        BrainFileQuery::Filter filter;
        filter.statuses = indexing::notIndexedStatuses();
        // Asks for one row more than will be shown. If that extra row arrives there are more files
        // than the list can hold, and no second query is needed to learn this.
        filter.limit = maxListed + 1;
        const QList<BrainFileQuery::Hit> hits = manageOnFreshContext(
            m_services, [&](StoreContext& context) { return BrainFileQuery::files(context, brain, filter); });
        if (hits.isEmpty()) {
            co_return ActionOutcome { manageBold(brain)
                + QStringLiteral(": nothing failed - everything's indexed. ✅") };
        }
        const bool more = hits.size() > maxListed;
        QStringList reply;
        // A full list gets a plus after the limit because the query stops early and the true
        // number is not known; a shorter list shows its exact size.
        const QString header = (more ? QString::number(maxListed) + QStringLiteral("+") : QString::number(hits.size()))
            + QStringLiteral(" not indexed in ") + manageBold(brain) + QStringLiteral(":");
        reply.append(inProgress
                ? QStringLiteral("⏳ Indexing is still running - some of these are just queued.\n") + header
                : header);
        for (qsizetype i = 0; i < hits.size() && i < maxListed; ++i) {
            reply.append(QStringLiteral("• ") + hits.at(i).title + QStringLiteral(" - ")
                + indexing::displayText(hits.at(i).status));
        }
        if (more) {
            reply.append(QStringLiteral("…and more"));
        }
        ActionOutcome outcome { reply.join(QLatin1Char('\n')) };
        // The card is left out while indexing runs, since its counts and its re-index button would
        // treat files that are merely waiting as problems.
        if (!inProgress) {
            outcome.card = statusCard(counts(), brain);
        }
        co_return outcome;
    }
    const BrainFileQuery::NotIndexedSummary summary = counts();
    const int total = summary.total();
    const int unindexed = summary.notIndexedTotal();
    // Comes before the progress branch, so an empty brain is reported as empty even while a run is
    // active.
    if (total == 0) {
        co_return ActionOutcome { manageBold(brain) + QStringLiteral(" has no files yet.") };
    }
    // Takes precedence over the mode that counts files not indexed: while the numbers are still
    // moving, both remaining modes get the progress reply.
    if (inProgress) {
        ActionOutcome outcome { inProgressLine(summary, brain) };
        outcome.card = inProgressCard(summary, brain);
        co_return outcome;
    }
    if (mode == QStringLiteral("notIndexed")) {
        if (unindexed == 0) {
            co_return ActionOutcome { manageBold(brain) + QStringLiteral(": all ") + QString::number(total)
                + QStringLiteral(" files are indexed. ✅") };
        }
        ActionOutcome outcome { manageBold(brain) + QStringLiteral(": ") + QString::number(unindexed)
            + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" files aren't indexed - ")
            + reasonPhrase(summary) + QStringLiteral(".") };
        outcome.card = statusCard(summary, brain);
        co_return outcome;
    }
    QString reply = manageBold(brain) + QStringLiteral(": ") + countText(total, QStringLiteral("file"))
        + QStringLiteral(" - ") + QString::number(summary.indexedTotal()) + QStringLiteral(" indexed");
    if (summary.partiallyIndexed > 0) {
        reply += QStringLiteral(" (") + QString::number(summary.partiallyIndexed) + QStringLiteral(" partial)");
    }
    reply += QStringLiteral(".");
    // The whole chain after the colon belongs to the second arm, closing full stop included. The
    // reasons are therefore put together only when there are files to explain.
    reply += unindexed == 0 ? QStringLiteral(" Everything's indexed. ✅")
                            : QStringLiteral(" ") + QString::number(unindexed) + QStringLiteral(" not indexed - ")
            + reasonPhrase(summary) + QStringLiteral(".");
    ActionOutcome outcome { reply };
    outcome.card = statusCard(summary, brain);
    co_return outcome;
}

// --- Re-index ----------------------------------------------------------------------------------

ReindexBrainAction::ReindexBrainAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::reindexBrain, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Re-index a Duzev Arizi to pick up changed or failed files."))
    , m_services(std::move(services))
{ }

QCoro::Task<ActionOutcome> ReindexBrainAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::reindexBrain);
    BrainLookup& brains = manageLookupOf(m_services);
    const std::optional<BrainItemNew> brain = brains.findBrain(requested);
    if (!brain) {
        throw AssistantActionError::missingSlot(QStringLiteral("brain"), ActionID::reindexBrain);
    }
    const QString name = brain->name.value_or(requested);
    const bool failedOnly = slots.value(QStringLiteral("scope")) == QStringLiteral("failedOnly");
    // Counted before the run starts, because the reply names how many files were outstanding and
    // the run itself changes that number.
    const int retryable = manageOnFreshContext(
        m_services, [&name](StoreContext& context) { return BrainFileQuery::retryableCount(context, name); });
    // A second run is not requested while one is active; the user gets a hint about the status
    // command instead. This comes before the test for nothing to retry, as the count may still
    // change during a run.
    if (manageIndexingNow(m_services)) {
        co_return ActionOutcome { QStringLiteral("An indexing run is already in progress - try again once it finishes "
                                                 "(\"status of ")
            + name + QStringLiteral("\" shows where it's at).") };
    }
    // Ends the request only when failed files alone were asked for. A general re-index goes on
    // even with a count of zero, since new or changed files may be waiting.
    if (failedOnly && retryable == 0) {
        co_return ActionOutcome { QStringLiteral("Nothing to retry in ") + manageBold(name)
            + QStringLiteral(" - everything that can be indexed already is. (\"status of ") + name
            + QStringLiteral("\" shows the full picture.)") };
    }
    // The path list is empty because no new items are added; the last argument marks the request
    // as a re-index of what the brain already has.
    auto starting = AddFilesToBrainAction::startIndexingAndAwaitOutcome(
        brains.services().operations, {}, *brain, m_services->indexingStartWait, true);
    const IndexingStartOutcome started = co_await std::move(starting);
    if (started.kind != IndexingStartOutcome::Kind::Started) {
        // Said as it is: a run that did not start is not "re-indexing".
        ActionOutcome outcome { QStringLiteral("I couldn't start re-indexing ") + manageBold(name)
            + QStringLiteral(": ") + started.reason };
        outcome.card = manageCard(ActionCardPayload::Kind::error, QStringLiteral("Re-index not started"));
        co_return outcome;
    }
    QString reply;
    // Three wordings follow from the scope and the count taken earlier. With three files
    // outstanding, the narrow scope speaks of "the 3 files that weren't indexed" and the general
    // one of new and changed files "plus the 3 not yet indexed".
    if (failedOnly) {
        reply = QStringLiteral("Re-indexing ")
            + (retryable == 1 ? QStringLiteral("the 1 file that wasn't indexed")
                              : QStringLiteral("the ") + QString::number(retryable)
                        + QStringLiteral(" files that weren't indexed"))
            + QStringLiteral(" in ") + manageBold(name) + QStringLiteral(".");
    } else if (retryable == 0) {
        reply = QStringLiteral("Re-indexing ") + manageBold(name)
            + QStringLiteral(" - new and changed files will be picked up.");
    } else {
        reply = QStringLiteral("Re-indexing ") + manageBold(name)
            + QStringLiteral(" - new and changed files, plus the ") + QString::number(retryable)
            + QStringLiteral(" not yet indexed.");
    }
    ActionOutcome outcome { reply };
    ActionCardPayload result = manageCard(ActionCardPayload::Kind::result, QStringLiteral("Re-indexing ") + name);
    result.options.append(manageStatusOption(name));
    outcome.card = result;
    outcome.indexingStartedBrain = name;
    co_return outcome;
}

// --- Connect a source --------------------------------------------------------------------------

ConnectSourceAction::ConnectSourceAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::connectSource, ActionRisk::safe, ActionAvailability { true, true, false, false },
        QStringLiteral("Connect Apple Notes into a Duzev Arizi from chat (other sources via Add Sources)."))
    , m_services(std::move(services))
{ }

// Case and spaces do not matter: "Google Drive" becomes "googledrive" and is found. Other
// separators are kept, so "google-drive" is unknown. New spellings must be entered in lower case
// without spaces, or they can never match.
std::optional<indexing::IntegrationType> ConnectSourceAction::integrationType(const QString& text)
{
    using indexing::IntegrationType;
    static const QHash<QString, IntegrationType> names {
        { QStringLiteral("applenotes"), IntegrationType::AppleNotes },
        { QStringLiteral("notes"), IntegrationType::AppleNotes },
        { QStringLiteral("notion"), IntegrationType::Notion },
        { QStringLiteral("obsidian"), IntegrationType::Obsidian },
        { QStringLiteral("roam"), IntegrationType::Roam },
        { QStringLiteral("roamresearch"), IntegrationType::Roam },
        { QStringLiteral("logseq"), IntegrationType::Loqseq },
        { QStringLiteral("loqseq"), IntegrationType::Loqseq },
        { QStringLiteral("devonthink"), IntegrationType::Devonthink },
        { QStringLiteral("zoom"), IntegrationType::Zoom },
        { QStringLiteral("googledrive"), IntegrationType::GoogleDrive },
        { QStringLiteral("gdrive"), IntegrationType::GoogleDrive },
    };
    QString key = text.toLower();
    key.remove(QLatin1Char(' '));
    const auto it = names.constFind(key);
    // The iterator is compared with the end before it is read. An unknown name gives an empty
    // optional, which execute turns into an error that quotes the user's word.
    return it == names.cend() ? std::nullopt : std::optional<IntegrationType>(*it);
}

// Two sources have a reply of their own and the others share one that uses the title twice. A
// source of the shared kind needs an entry in the title table, because a missing key yields an
// empty title and a sentence with gaps.
QString ConnectSourceAction::manualConnectReply(indexing::IntegrationType type)
{
    using indexing::IntegrationType;
    if (type == IntegrationType::GoogleDrive) {
        return QStringLiteral("Google Drive isn't available to connect right now.");
    }
    if (type == IntegrationType::Notion) {
        return QStringLiteral("Notion needs your API token, and I don't take secrets in chat - they'd sit in your chat "
                              "history. Open your brain → **Add sources** → **Notion** to connect it securely there.");
    }
    static const QHash<IntegrationType, QString> titles {
        { IntegrationType::AppleNotes, QStringLiteral("Apple Notes") },
        { IntegrationType::Devonthink, QStringLiteral("Devonthink") },
        { IntegrationType::Loqseq, QStringLiteral("Loqseq") },
        { IntegrationType::Obsidian, QStringLiteral("Obsidian") },
        { IntegrationType::Roam, QStringLiteral("Roam") },
        { IntegrationType::Zoom, QStringLiteral("Zoom") },
    };
    const QString title = titles.value(type);
    return title
        + QStringLiteral(" connects through a folder picker I can't run in chat yet. Open your brain → **Add "
                         "sources** → **")
        + title + QStringLiteral("** and I'll index it from there.");
}

QCoro::Task<ActionOutcome> ConnectSourceAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString source = slots.require(QStringLiteral("source"), ActionID::connectSource);
    const std::optional<indexing::IntegrationType> type = integrationType(source);
    if (!type) {
        throw AssistantActionError::invalidSlot(QStringLiteral("source"),
            QStringLiteral("I don't know an integration called \"") + source + QStringLiteral("\"."));
    }
    // Handled before the brain is looked at: these sources get directions only, so asking which
    // brain is meant would be a needless question.
    if (*type != indexing::IntegrationType::AppleNotes) {
        co_return ActionOutcome { manualConnectReply(*type) };
    }
    const std::optional<QString> requested = slots.value(QStringLiteral("brain"));
    if (!requested) {
        throw AssistantActionError::missingSlot(QStringLiteral("brain"), ActionID::connectSource);
    }
    const std::optional<BrainItemNew> brain = manageLookupOf(m_services).findBrain(*requested);
    if (!brain) {
        throw AssistantActionError::missingSlot(QStringLiteral("brain"), ActionID::connectSource);
    }
    // A brain shared by someone else is refused for adding data. The check needs the record, so it
    // follows the lookup, and it comes before the reply about the source itself.
    if (brain->sharedByOther) {
        throw AssistantActionError::invalidSlot(QStringLiteral("brain"),
            brain->name.value_or(*requested)
                + QStringLiteral(" is shared by another user - you can't add data to it."));
    }
    // Apple Notes' automation layer exists only on a Mac; here it has no folders to offer.
    ActionOutcome outcome { QStringLiteral(
        "I couldn't read your Apple Notes folders - Apple Notes isn't available on this computer.") };
    outcome.card = manageCard(ActionCardPayload::Kind::error, QStringLiteral("Apple Notes not accessible"));
    co_return outcome;
}

// --- Brain settings ----------------------------------------------------------------------------

OpenBrainSettingsAction::OpenBrainSettingsAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::openBrainSettings, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Open a brain's settings sheet (name, instructions, auto-sync, model)."))
    , m_services(std::move(services))
{ }

QCoro::Task<ActionOutcome> OpenBrainSettingsAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::openBrainSettings);
    const std::optional<BrainItemNew> brain = manageLookupOf(m_services).findBrain(requested);
    if (!brain) {
        co_return ActionOutcome { QStringLiteral("I couldn't find a brain called ") + manageBold(requested)
            + QStringLiteral(".") };
    }
    const QString name = brain->name.value_or(requested);
    // The settings window is opened by the brain's identifier, so a record without one ends here,
    // and the dereference further down relies on that.
    if (!brain->brainId) {
        co_return ActionOutcome { manageBold(name)
            + QStringLiteral(" couldn't be loaded - try again after the app settles.") };
    }
    if (m_services->openBrainSettings) {
        m_services->openBrainSettings(*brain->brainId);
    }
    trackLog(QStringLiteral("Assistant.OpenBrainSettings"));
    co_return ActionOutcome { QStringLiteral("Opened settings for ") + manageBold(name) + QStringLiteral(".") };
}

// --- Auto-sync ---------------------------------------------------------------------------------

SetBrainAutoSyncAction::SetBrainAutoSyncAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::setBrainAutoSync, ActionRisk::safe,
        ActionAvailability { true, true, false, false }, QStringLiteral("Turn a brain's auto-sync on or off."))
    , m_services(std::move(services))
{ }

QCoro::Task<ActionOutcome> SetBrainAutoSyncAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::setBrainAutoSync);
    BrainLookup& brains = manageLookupOf(m_services);
    const std::optional<BrainItemNew> brain = brains.findBrain(requested);
    if (!brain) {
        co_return ActionOutcome { QStringLiteral("I couldn't find a brain called ") + manageBold(requested)
            + QStringLiteral(".") };
    }
    const QString name = brain->name.value_or(requested);
    const std::optional<QString> mode = slots.value(QStringLiteral("mode"));
    // An absent mode is unequal to both words and is raised as missing, just like an unknown word.
    // After this test the optional surely holds "on" or "off" and can be read.
    if (mode != QStringLiteral("on") && mode != QStringLiteral("off")) {
        throw AssistantActionError::missingSlot(QStringLiteral("mode"), ActionID::setBrainAutoSync);
    }
    const bool enable = *mode == QStringLiteral("on");
    // A request for the state the brain already has ends without a write, a log entry or a card.
    if (enable == brain->autoSync) {
        co_return ActionOutcome { QStringLiteral("Auto-sync is already ") + *mode + QStringLiteral(" for ")
            + manageBold(name) + QStringLiteral(".") };
    }
    const std::shared_ptr<BrainOperations>& operations = brains.services().operations;
    // Without operations a failed Result is made up, so that this case and a refused change share
    // the error reply below.
    const Result<void> changed = operations ? operations->setAutoSync(*brain, enable)
                                            : Result<void>(AppError(QStringLiteral("Assistant"), 1,
                                                QStringLiteral("the brain controller is not available.")));
    if (!changed) {
        ActionOutcome outcome { QStringLiteral("That didn't save: ") + changed.error().message() };
        outcome.card = manageCard(ActionCardPayload::Kind::error, QStringLiteral("Auto-sync change failed"));
        co_return outcome;
    }
    trackLog(QStringLiteral("Assistant.AutoSync.Set"), { { QStringLiteral("enabled"), enable } });
    ActionCardPayload result = manageCard(
        ActionCardPayload::Kind::result, QStringLiteral("Auto-sync ") + *mode + QStringLiteral(" · ") + name);
    ActionOutcome outcome;
    // This method starts no run itself. When auto-sync is turned on, an immediate pass is offered
    // as a separate command, "reindex" with the brain's name; in both directions the quiet option
    // carries the opposite request.
    if (enable) {
        outcome.summary = QStringLiteral("Auto-sync is on for ") + manageBold(name)
            + QStringLiteral(" - new and changed files will be picked up automatically. Want an immediate pass, say "
                             "\"reindex ")
            + name + QStringLiteral("\".");
        result.options.append(manageOption(QStringLiteral("sync-now"), QStringLiteral("Sync now"),
            QStringLiteral("reindex ") + name, ActionCardOption::Style::normal));
        result.options.append(manageOption(QStringLiteral("inverse"), QStringLiteral("Turn it back off"),
            QStringLiteral("turn off auto sync for ") + name, ActionCardOption::Style::quiet));
    } else {
        outcome.summary = QStringLiteral("Auto-sync is off for ") + manageBold(name)
            + QStringLiteral(" - files now update only when you re-index.");
        result.options.append(manageOption(QStringLiteral("inverse"), QStringLiteral("Turn it back on"),
            QStringLiteral("turn on auto sync for ") + name, ActionCardOption::Style::quiet));
    }
    outcome.card = result;
    co_return outcome;
}

// --- Instructions ------------------------------------------------------------------------------

SetBrainInstructionsAction::SetBrainInstructionsAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::setBrainInstructions, ActionRisk::confirm, ActionAvailability::everywhere,
        QStringLiteral("Show, change, or clear a brain's custom instructions."))
    , m_services(std::move(services))
{ }

// Puts the quote mark before each line, empty ones included: "a", an empty line and "b" stay one
// block of three quoted lines. Skipping empty lines would change what the user is asked to
// confirm.
QString SetBrainInstructionsAction::quoted(const QString& text)
{
    QStringList pieces = text.split(QLatin1Char('\n'));
    for (QString& piece : pieces) {
        piece.prepend(QStringLiteral("> "));
    }
    return pieces.join(QLatin1Char('\n'));
}

// Stores the trimmed text, or clears the field when there is none. Failures leave as exceptions,
// so callers that get past this call can report success.
void SetBrainInstructionsAction::write(const std::optional<QString>& text, const BrainItemNew& brain) const
{
    ObjectStore* store = m_services->brains ? m_services->brains->services().store.data() : nullptr;
    if (!store) {
        throw AssistantActionError::invalidSlot(
            QStringLiteral("brain"), QStringLiteral("The brain has no data context."));
    }
    StoreContext& context = store->viewContext();
    // The record is fetched again by its identifier, and the change is made on that one. The copy
    // passed in was read earlier, and writing it back could overwrite newer values in other
    // fields. A failed fetch and a record that is gone end alike.
    Result<std::optional<BrainItemNew>> current = context.fetchObject<BrainItemNew>(brain.objectId);
    if (!current || !current->has_value()) {
        throw AssistantActionError::invalidSlot(
            QStringLiteral("brain"), QStringLiteral("The brain has no data context."));
    }
    BrainItemNew record = **current;
    record.systemHeadline = text ? std::optional<QString>(text->trimmed()) : std::nullopt;
    context.update(record);
    const Result<void> saved = context.save();
    if (!saved) {
        // The view context outlives this call. Without the rollback the unsaved text would stay in
        // it and could be saved along with a later change.
        context.rollback();
        throw AssistantActionError::invalidSlot(
            QStringLiteral("instructions"), QStringLiteral("The change didn't save: ") + saved.error().message());
    }
}

// Serves three requests, tested in this order: show, clear, set. Clearing and setting need a
// confirmation, which is raised as an exception holding the old or new text, and a later call with
// the answer goes through the same tests again before it writes.
QCoro::Task<ActionOutcome> SetBrainInstructionsAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::setBrainInstructions);
    const std::optional<BrainItemNew> brain = manageLookupOf(m_services).findBrain(requested);
    if (!brain) {
        co_return ActionOutcome { QStringLiteral("I couldn't find a brain called ") + manageBold(requested)
            + QStringLiteral(".") };
    }
    const QString name = brain->name.value_or(requested);
    const std::optional<QString> current = BrainInstructions::custom(brain->systemHeadline);
    const std::optional<QString> confirmation = slots.value(QStringLiteral("confirmation"));
    const ActionOutcome cancelled { QStringLiteral("Cancelled - instructions for ") + manageBold(name)
        + QStringLiteral(" unchanged.") };
    if (slots.value(QStringLiteral("show")) == QStringLiteral("true")) {
        co_return ActionOutcome { current
                ? QString(QStringLiteral("Current instructions for ") + manageBold(name) + QStringLiteral(":\n\n")
                    + quoted(*current))
                : QString(
                    manageBold(name) + QStringLiteral(" has no custom instructions - it uses the default behavior.")) };
    }
    if (slots.value(QStringLiteral("clear")) == QStringLiteral("true")) {
        if (!current) {
            co_return ActionOutcome { manageBold(name) + QStringLiteral(" has no custom instructions to clear.") };
        }
        // The prompt quotes what is about to be lost. As in the other confirmations, a missing
        // answer is handled before the answer is read.
        if (!confirmation) {
            throw AssistantActionError::confirmationRequired(QStringLiteral("Clear the custom instructions for ")
                    + manageBold(name) + QStringLiteral("? Currently:\n\n") + quoted(*current),
                ActionID::setBrainInstructions);
        }
        if (!ConfirmationGate::isYes(*confirmation)) {
            co_return cancelled;
        }
        write(std::nullopt, *brain);
        trackLog(QStringLiteral("Assistant.Brain.InstructionsCleared"));
        ActionOutcome outcome { QStringLiteral("Cleared the custom instructions for ") + manageBold(name)
            + QStringLiteral(" - back to the default behavior.") };
        ActionCardPayload result = manageCard(ActionCardPayload::Kind::result, QStringLiteral("Instructions cleared"));
        result.subtitle = name;
        outcome.card = result;
        co_return outcome;
    }
    const std::optional<QString> text = slots.value(QStringLiteral("instructions"));
    if (!text) {
        ActionOutcome outcome { QStringLiteral("What should the instructions for ") + manageBold(name)
            + QStringLiteral(" be? Your whole next message becomes the instruction - multiline is fine (or say "
                             "\"cancel\").") };
        // Keeps the slots given so far and puts the resolved name in place of the typed one, so
        // the follow-up call reaches the same brain with the next message as its instructions.
        QMap<QString, QString> partial = slots.asDictionary();
        partial.insert(QStringLiteral("brain"), name);
        outcome.pendingSlot
            = PendingSlotRequest { ActionID::setBrainInstructions, QStringLiteral("instructions"), partial };
        co_return outcome;
    }
    // The new text is trimmed for the comparison because write stores it trimmed. "Be brief"
    // followed by a line break therefore counts as unchanged, and no confirmation is asked for.
    if (current && text->trimmed() == *current) {
        co_return ActionOutcome { QStringLiteral("That's already the instruction for ") + manageBold(name)
            + QStringLiteral(" - nothing to change.") };
    }
    // The prompt shows the new text in full and, if there is one, the text it replaces, so the
    // user decides with both in view.
    if (!confirmation) {
        QString prompt = QStringLiteral("Set the instructions for ") + manageBold(name) + QStringLiteral(" to:\n\n")
            + quoted(*text);
        if (current) {
            prompt += QStringLiteral("\n\nReplacing:\n") + quoted(*current);
        }
        throw AssistantActionError::confirmationRequired(prompt, ActionID::setBrainInstructions);
    }
    if (!ConfirmationGate::isYes(*confirmation)) {
        co_return cancelled;
    }
    write(*text, *brain);
    // The length is logged and not the text, which is the user's own writing.
    trackLog(QStringLiteral("Assistant.Brain.InstructionsSet"), { { QStringLiteral("length"), int(text->size()) } });
    ActionOutcome outcome { QStringLiteral("Done - ") + manageBold(name)
        + QStringLiteral(" follows the new instructions from your next message.") };
    ActionCardPayload result = manageCard(ActionCardPayload::Kind::result, QStringLiteral("Instructions updated"));
    result.subtitle = name;
    result.options.append(manageOption(QStringLiteral("show"), QStringLiteral("Show them"),
        QStringLiteral("show the instructions for ") + name, ActionCardOption::Style::quiet));
    outcome.card = result;
    co_return outcome;
}

// --- Find files --------------------------------------------------------------------------------

FindFilesAction::FindFilesAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::findFiles, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("List files in a Duzev Arizi by date, name, company/path, or folder."))
    , m_services(std::move(services))
{ }

// Takes kilobytes. 512 gives "512 KB", 1024 gives "1.0 MB" and 1536 gives "1.5 MB". Zero or less
// counts as unknown and gives no label, so the row shows no size instead of "0 KB".
std::optional<QString> FindFilesAction::sizeLabel(qint32 sizeKB)
{
    if (sizeKB <= 0) {
        return std::nullopt;
    }
    if (sizeKB < 1024) {
        return QString::number(sizeKB) + QStringLiteral(" KB");
    }
    return QString::asprintf("%.1f MB", double(sizeKB) / 1024.0);
}

// Goes through the other brains in list order and returns the first that holds a file of that
// name. The brain already searched is skipped whatever the case of its name.
std::optional<QString> FindFilesAction::brainContaining(const QString& name, const QString& excluding) const
{
    for (const QString& other : manageLookupOf(m_services).allBrainNames()) {
        if (other.toLower() == excluding.toLower()) {
            continue;
        }
        BrainFileQuery::Filter filter;
        filter.nameContains = name;
        // One hit is enough to answer the question, so the query may stop there. It runs once per
        // brain until one fits.
        filter.limit = 1;
        const bool holds = !manageOnFreshContext(m_services, [&](StoreContext& context) {
            return BrainFileQuery::files(context, other, filter);
        }).isEmpty();
        if (holds) {
            return other;
        }
    }
    return std::nullopt;
}

// Queries again without a filter to tell an empty brain from a search that was too narrow. In the
// second case it names some of the files, so the user can see what to ask for.
ActionOutcome FindFilesAction::noMatchOutcome(
    const QString& brain, const QString& criteriaText, const std::optional<QString>& nameQuery) const
{
    const QList<BrainFileQuery::Hit> all = manageOnFreshContext(
        m_services, [&](StoreContext& context) { return BrainFileQuery::files(context, brain); });
    if (all.isEmpty()) {
        return ActionOutcome { manageBold(brain) + QStringLiteral(" has no files yet.") };
    }
    QStringList titles;
    QSet<QString> seen;
    for (const BrainFileQuery::Hit& hit : all) {
        if (!seen.contains(hit.title.toLower())) {
            seen.insert(hit.title.toLower());
            titles.append(hit.title);
        }
    }
    // Titles are already free of repeats in another case. Seven different ones give the first five
    // and an ellipsis; five or fewer are listed completely.
    QString listing = titles.mid(0, 5).join(QStringLiteral(", "));
    if (titles.size() > 5) {
        listing += QStringLiteral(", …");
    }
    QString reply = QStringLiteral("No files") + criteriaText + QStringLiteral(" in ") + manageBold(brain)
        + QStringLiteral(" - it has: ") + listing + QStringLiteral(".");
    // The hint needs a name to look for, so a search by date or folder alone goes without it. The
    // other brains are searched by name only; the remaining criteria are not applied there.
    if (nameQuery) {
        if (const std::optional<QString> other = brainContaining(*nameQuery, brain)) {
            reply += QStringLiteral(" Found \"") + *nameQuery + QStringLiteral("\" in ") + manageBold(*other)
                + QStringLiteral(" - try \"find the file named ") + *nameQuery + QStringLiteral(" in ") + *other
                + QStringLiteral("\".");
        }
    }
    return ActionOutcome { reply };
}

// Builds one filter from the slots that are present and, in step with it, the phrases that
// describe it. Keep the two together when adding a criterion, or the reply will describe a
// different search from the one that ran.
QCoro::Task<ActionOutcome> FindFilesAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString brain = slots.require(QStringLiteral("brain"), ActionID::findFiles);
    BrainFileQuery::Filter filter;
    filter.limit = maxListed + 1;
    QStringList phrases;
    if (const std::optional<QString> date = slots.value(QStringLiteral("date"))) {
        // Words like "yesterday" are resolved against the clock from the services. A date that
        // cannot be read ends the search, since leaving it out would return files the user did not
        // ask for.
        const std::optional<RelativeDateResolver::Range> range
            = RelativeDateResolver::resolve(*date, m_services->now());
        if (!range) {
            co_return ActionOutcome { QStringLiteral("I couldn't read the date \"") + *date
                + QStringLiteral("\". Try a day like \"July 22\", \"yesterday\", or \"last week\".") };
        }
        filter.dateRange = *range;
        // The update date is used only if the slot says exactly "updated"; an absent or different
        // value means the creation date.
        filter.dateField = slots.value(QStringLiteral("dateField")) == QStringLiteral("updated")
            ? BrainFileQuery::DateField::Updated
            : BrainFileQuery::DateField::Created;
        phrases.append(QStringLiteral("from ") + *date);
    }
    const std::optional<QString> name = slots.value(QStringLiteral("name"));
    if (name) {
        filter.nameContains = *name;
        phrases.append(QStringLiteral("named \"") + *name + QStringLiteral("\""));
    }
    if (const std::optional<QString> company = slots.value(QStringLiteral("company"))) {
        // The word is looked for in the file's path, so a file is also found when the name stands
        // in one of its folders.
        filter.pathContains = *company;
        phrases.append(QStringLiteral("for ") + *company);
    }
    if (const std::optional<QString> folder = slots.value(QStringLiteral("folder"))) {
        // The folder's name is first resolved to a path within this brain, because the filter
        // compares path beginnings. A name that leads nowhere gets its own reply, which is clearer
        // than an empty result.
        const std::optional<QString> prefix = manageOnFreshContext(
            m_services, [&](StoreContext& context) { return BrainFileQuery::folderPath(context, *folder, brain); });
        if (!prefix) {
            co_return ActionOutcome { QStringLiteral("I couldn't find a folder called \"") + *folder
                + QStringLiteral("\" in ") + manageBold(brain) + QStringLiteral(".") };
        }
        filter.folderPathPrefix = *prefix;
        phrases.append(QStringLiteral("in the ") + *folder + QStringLiteral(" folder"));
    }
    // Starts with a blank so it can be set straight after "files". A search for yesterday and the
    // name budget gives "3 files from yesterday named "budget" in" and the brain; without criteria
    // it is empty and leaves no double space.
    const QString criteria = phrases.isEmpty() ? QString() : QStringLiteral(" ") + phrases.join(QLatin1Char(' '));
    const QList<BrainFileQuery::Hit> hits = manageOnFreshContext(
        m_services, [&](StoreContext& context) { return BrainFileQuery::files(context, brain, filter); });
    if (hits.isEmpty()) {
        co_return noMatchOutcome(brain, criteria, name);
    }
    const int n = int(hits.size());
    // True when the extra row came back. The count then reads as the limit with a plus, and the
    // loop below stops at the limit, so the extra row itself is not shown.
    const bool more = n > maxListed;
    const QString count = more ? QString::number(maxListed) + QStringLiteral("+") : QString::number(n);
    ActionOutcome outcome { count + (n == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) + criteria
        + QStringLiteral(" in ") + manageBold(brain) + QStringLiteral(":") };
    ActionCardPayload result = manageCard(ActionCardPayload::Kind::result, QStringLiteral("Files in ") + brain);
    if (more) {
        // The query stops one past the shown rows, so the real total is not known here.
        result.subtitle = QStringLiteral("Showing 15 of more - narrow by name, date, or folder");
    }
    QList<CardFileRow> rows;
    for (qsizetype i = 0; i < hits.size() && i < maxListed; ++i) {
        rows.append(CardFileRow { hits.at(i).title, sizeLabel(hits.at(i).sizeKB), std::nullopt });
    }
    result.fileRows = rows;
    outcome.card = result;
    co_return outcome;
}

} // namespace corvane::assistant
