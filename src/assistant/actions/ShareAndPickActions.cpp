/*
 * Runs two chat actions on a brain: one creates or withdraws a share link, the other lets the user
 * choose files and starts indexing them. Both turn the "brain" slot into a stored brain through
 * the shared lookup, and most refusals come back as ordinary replies rather than exceptions.
 * Sharing takes two runs: one without a "confirmation" slot throws a request for it, and a run
 * that has the slot repeats the checks before acting. The stored shared flag is set before the
 * link is requested and cleared again if none arrives. Picking creates a brain only once something
 * has been chosen.
 */
#include "assistant/actions/ShareAndPickActions.h"

#include "assistant/queries/BrainLookup.h"
#include "brain/BrainItemHub.h"
#include "foundation/FirstOutcome.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Timeout.h"
#include "foundation/UsageLog.h"
#include "platform/FileChooser.h"
#include "store/ObjectStore.h"

#include <QDir>
#include <QScopeGuard>

namespace corvane::assistant {

namespace shareandpick_detail {

// Fills in the kind and title alone; callers that need a subtitle or options add them to the
// returned card.
ActionCardPayload cardOf(ActionCardPayload::Kind kind, QString title)
{
    ActionCardPayload card;
    card.kind = kind;
    card.title = std::move(title);
    return card;
}

} // namespace shareandpick_detail

using namespace shareandpick_detail;

BrainSharing::~BrainSharing() = default;

// --- Share -------------------------------------------------------------------------------------

ShareBrainAction::ShareBrainAction(AssistantActionServicesPtr services, ShareAndPickServices platform)
    : BasicAssistantAction(ActionID::shareBrain, ActionRisk::confirm, ActionAvailability::everywhere,
        QStringLiteral("Share a brain as a read-only copy, or stop sharing it."))
    , m_services(std::move(services))
    , m_platform(std::move(platform))
{ }

// Works on its own copy of the brain, so the caller's item keeps the flag it was looked up with.
// With no store open it returns an error before changing anything.
Result<void> ShareBrainAction::saveSharedFlag(BrainItemNew brain, bool shared) const
{
    if (!m_platform.store) {
        return AppError(QStringLiteral("Assistant"), 30, QStringLiteral("The brain store is not open."));
    }
    brain.iSharedWithOthers = shared;
    Result<void> saved = BrainItemHub::saveBrain(brain, m_platform.store->viewContext());
    if (!saved) {
        // A failed save would otherwise leave the changed flag pending in the view context, where
        // a later save could pick it up. The result was taken before the rollback, so the caller
        // still gets the original error.
        m_platform.store->viewContext().rollback();
    }
    return saved;
}

// The order of the checks matters: stopping is handled first, then everything that can refuse a
// share, then the confirmation, and only then is anything stored or sent. No progress is kept in
// the action between runs, so a confirmed run sees the brain, settings and file count as they are
// by then.
QCoro::Task<ActionOutcome> ShareBrainAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::shareBrain);
    std::shared_ptr<BrainLookup> brains = m_services->brains;
    // A missing lookup ends in the same "couldn't find" reply as an unknown name.
    const std::optional<BrainItemNew> brain = brains ? brains->findBrain(requested) : std::nullopt;
    if (!brain) {
        co_return ActionOutcome { QStringLiteral("I couldn't find a brain called **") + requested
            + QStringLiteral("**.") };
    }
    // The stored name is optional, so the user's own wording stands in for it in the replies and
    // in the file lookup below.
    const QString name = brain->name.value_or(requested);
    std::shared_ptr<BrainSharing> sharing = m_platform.sharing;

    // Stopping comes ahead of the account, storage and file checks, so a brain can still be
    // withdrawn after cloud storage was turned off or its files were removed. Only the exact text
    // "true" selects this branch; any other value carries on as a request to share.
    if (slots.value(QStringLiteral("stop")) == QStringLiteral("true")) {
        if (!brain->iSharedWithOthers) {
            co_return ActionOutcome { QStringLiteral("**") + name + QStringLiteral("** isn't currently shared.") };
        }
        // Starts out as a failure so that a missing sharing layer takes the same error path as a
        // layer that refuses.
        Result<void> stopped = AppError(QStringLiteral("Assistant"), 31, QStringLiteral("Sharing is not available."));
        if (sharing) {
            auto stopping = sharing->stopSharing(*brain);
            stopped = co_await std::move(stopping);
        }
        // The shared flag is left set here, which lets a repeated "stop sharing" get past the
        // check above and try again.
        if (!stopped) {
            // The link still works: saying otherwise would leave a live share the user thinks is gone.
            ActionOutcome outcome { QStringLiteral("I couldn't stop sharing **") + name + QStringLiteral("** (")
                + stopped.error().message() + QStringLiteral(") - the link still works. Try again in a moment.") };
            outcome.card = cardOf(ActionCardPayload::Kind::error, QStringLiteral("Sharing not stopped"));
            co_return outcome;
        }
        (void)saveSharedFlag(*brain, false);
        trackLog(QStringLiteral("Assistant.ShareBrain.Stopped"));
        ActionOutcome outcome { QStringLiteral("Stopped sharing **") + name
            + QStringLiteral("** - the link no longer works.") };
        ActionCardPayload card = cardOf(ActionCardPayload::Kind::result, QStringLiteral("Sharing stopped"));
        card.subtitle = name;
        outcome.card = card;
        co_return outcome;
    }

    if (brain->sharedByOther) {
        co_return ActionOutcome { QStringLiteral("**") + name
            + QStringLiteral("** was shared WITH you by someone else - only the owner can share it onward.") };
    }
    // Beyond this point the sharing layer is known to be non-null, and the link creation below
    // relies on that.
    if (!sharing || !sharing->availableOnThisComputer()) {
        co_return ActionOutcome { QStringLiteral("Sharing brains is not available on this computer, so **") + name
            + QStringLiteral("** stays private.") };
    }
    if (!sharing->accountAvailable()) {
        co_return ActionOutcome { QStringLiteral(
            "Sharing isn't signed in on this computer - sign in to sharing, then ask me again.") };
    }
    // A missing settings store counts as the setting being off, so nothing is shared unless the
    // setting can be read as on.
    if (!m_services->userDefaults || !m_services->userDefaults->boolValue(QStringLiteral("brainStorage"))) {
        ActionOutcome outcome { QStringLiteral(
            "Sharing needs \"Store Brain in the cloud folder\" turned on (Settings → Privacy) - "
            "your brains are currently local-only.") };
        ActionCardPayload card = cardOf(ActionCardPayload::Kind::info, QStringLiteral("Brains are stored locally"));
        card.options.append(ActionCardOption { QStringLiteral("open"), QStringLiteral("Open Privacy settings"),
            QStringLiteral("open privacy settings"), ActionCardOption::Style::primary });
        outcome.card = card;
        co_return outcome;
    }
    // The count serves three purposes: zero refuses the share, and otherwise it appears in the
    // confirmation question and in the usage log.
    const qsizetype count = brains->filePaths(name).size();
    if (count == 0) {
        co_return ActionOutcome { QStringLiteral("**") + name
            + QStringLiteral("** has no indexed files to share - instruction-only and empty brains can't be shared.") };
    }
    const std::optional<QString> answer = slots.value(QStringLiteral("confirmation"));
    if (!answer) {
        // Thrown only after all the refusals above, so the user isn't asked to approve a share
        // that those checks would turn down. One file reads "(1 file)?", three read "(3 files)?".
        throw AssistantActionError::confirmationRequired(QStringLiteral("Share **") + name + QStringLiteral("** (")
                + QString::number(count) + QStringLiteral(" file") + (count == 1 ? QString() : QStringLiteral("s"))
                + QStringLiteral(")? Anyone you send the link to gets a read-only copy in their own Corvane. Say yes "
                                 "to create the link."),
            ActionID::shareBrain);
    }
    // Any answer not recognised as a yes cancels, and at this point neither the store nor the
    // sharing layer has been changed.
    if (!ConfirmationGate::isYes(*answer)) {
        co_return ActionOutcome { QStringLiteral("Cancelled - **") + name + QStringLiteral("** stays private.") };
    }
    // Marking comes before the link is requested. If the save fails, no link exists that would
    // need taking down; if the program ends during creation, the brain is already marked, so "stop
    // sharing" will still reach the layer.
    if (Result<void> marked = saveSharedFlag(*brain, true); !marked) {
        ActionOutcome outcome { QStringLiteral("The share link couldn't be created - ") + marked.error().message()
            + QStringLiteral(" **") + name + QStringLiteral("** stays private.") };
        outcome.card = cardOf(ActionCardPayload::Kind::error, QStringLiteral("Sharing failed"));
        co_return outcome;
    }
    // One token goes to both the creation and the time-out, which is how an expired wait reaches
    // the layer's work.
    CancelToken token;
    std::optional<QUrl> link;
    bool timedOut = false;
    // The time-out abandons the creation rather than ending it, so its end is watched here: a take-down
    // sent before the creation has finished would be overtaken by a share that still goes live.
    auto creationEnded = FirstOutcome<bool>::make();
    // Everything the coroutine needs is passed by value instead of captured. Parameters live in
    // the coroutine's own frame, so the layer, brain and token stay valid even if the creation
    // outlasts the wait for it.
    auto creation = [](std::shared_ptr<BrainSharing> layer, BrainItemNew item, CancelToken stop,
                        std::shared_ptr<FirstOutcome<bool>> ended) -> QCoro::Task<std::optional<QUrl>> {
        // A scope guard reports the end on every way out, including an exception from the layer,
        // so the clean-up wait below doesn't depend on a normal return.
        const auto markEnded = qScopeGuard([ended] { ended->offer(true); });
        auto creating = layer->createShareLink(std::move(item), std::move(stop));
        co_return co_await std::move(creating);
    };
    try {
        auto bounded = withTimeout(creation(sharing, *brain, token, creationEnded), m_platform.linkTimeout, token);
        link = co_await std::move(bounded);
    } catch (const AppException&) {
        // The time-out cancelled the creation through the token; nothing may go live afterwards.
        timedOut = true;
    }
    // An empty URL counts as no link. When the layer returned by itself without one, its work is
    // over and only the flag needs clearing; the time-out case also has to deal with work that may
    // still be running.
    if (!link || link->isEmpty()) {
        // With the default limit of 60 seconds, the user may wait 60 for the link and up to 60
        // more here, so about 120 seconds can pass before the take-down is sent.
        if (timedOut) {
            // Give the cancelled creation as long again to notice, then have a layer that made the share
            // despite the cancel take it down again.
            auto ending = FirstOutcome<bool>::awaitFor(creationEnded, m_platform.linkTimeout);
            (void)co_await std::move(ending);
            auto stopping = sharing->stopSharing(*brain);
            (void)co_await std::move(stopping);
        }
        // The outcome decides the reply: the brain is described as private only if the flag was
        // really cleared, otherwise the user is told that it is still marked.
        const Result<void> cleared = saveSharedFlag(*brain, false);
        // Both arms are wrapped in QString because string concatenation may yield different
        // builder types, and the conditional operator needs one common type.
        ActionOutcome outcome { cleared
                ? QString(
                    QStringLiteral("The share link couldn't be created - the sharing service may be slow or out of "
                                   "space. **")
                    + name + QStringLiteral("** stays private; try again in a bit."))
                : QString(QStringLiteral("The share link couldn't be created, and **") + name
                    + QStringLiteral("** is still marked as shared (") + cleared.error().message()
                    + QStringLiteral(").")) };
        outcome.card = cardOf(ActionCardPayload::Kind::error, QStringLiteral("Sharing failed"));
        co_return outcome;
    }
    // Only the number of files is logged, not the brain's name or the link.
    trackLog(QStringLiteral("Assistant.ShareBrain.Created"), { { QStringLiteral("files"), count } });
    ActionOutcome outcome { QStringLiteral("**") + name
        + QStringLiteral("** is shared. Send this link to another Corvane user:\n\n`")
        + link->toString(QUrl::FullyEncoded)
        + QStringLiteral(
            "`\n\nThey'll get a read-only copy that follows your re-indexes. Revoke anytime with \"stop sharing ")
        + name + QStringLiteral("\".") };
    ActionCardPayload card = cardOf(ActionCardPayload::Kind::result, QStringLiteral("Share link · ") + name);
    // The option carries the same "stop sharing" phrase that the reply tells the user to type, so
    // the two should be changed together.
    card.options.append(ActionCardOption { QStringLiteral("stop"), QStringLiteral("Stop sharing"),
        QStringLiteral("stop sharing ") + name, ActionCardOption::Style::quiet });
    outcome.card = card;
    co_return outcome;
}

// --- Pick files --------------------------------------------------------------------------------

PickFileAction::PickFileAction(AssistantActionServicesPtr services, ShareAndPickServices platform)
    : BasicAssistantAction(ActionID::pickFile, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Open a file picker to choose files or a folder for a brain."))
    , m_services(std::move(services))
    , m_platform(std::move(platform))
{ }

// The dialog comes first, then the brain is found or created, then indexing starts. Creating the
// brain earlier would leave an empty one behind whenever the user closes the dialog.
QCoro::Task<ActionOutcome> PickFileAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    // Strips the lead-in from a spoken-style name: "a new brain called Recipes" and "new brain
    // Recipes" both become "Recipes", while plain "Recipes" is untouched. The space after "brain"
    // is required, so "new brainstorm" keeps its full text. Being static, the pattern is built
    // once.
    static const QRegularExpression newBrain(
        QStringLiteral("^(?:a |the )?new brain (?:called |named )?"), QRegularExpression::CaseInsensitiveOption);
    QString requested = slots.require(QStringLiteral("brain"), ActionID::pickFile);
    requested.remove(newBrain);
    requested = requested.trimmed();
    QPointer<FileChooser> chooser = m_platform.chooser;
    QStringList chosen;
    // Without a chooser the list stays empty and the user gets the same reply as after closing the
    // dialog, which points to drag and drop.
    if (chooser) {
        FileChoiceRequest request;
        // One dialog cannot offer files and folders at once here: a "folder" slot asks for a folder.
        request.kind = slots.value(QStringLiteral("folder")) == QStringLiteral("true") ? FileChoiceKind::Folder
                                                                                       : FileChoiceKind::Files;
        QString directory = slots.text(QStringLiteral("dir"));
        // The tilde is shorthand that a shell expands, not Qt's paths, so it is replaced here:
        // "~/Documents" becomes "/home/user/Documents" when the home directory is "/home/user".
        if (directory.startsWith(QLatin1Char('~'))) {
            directory = QDir::homePath() + directory.mid(1);
        }
        request.directory = directory;
        request.title = request.kind == FileChoiceKind::Folder ? FileChooser::folderActionTitle()
                                                               : FileChooser::filesActionTitle();
        auto choosing = chooser->choose(request);
        chosen = co_await std::move(choosing);
    }
    if (chosen.isEmpty()) {
        co_return ActionOutcome { QStringLiteral(
            "No file selected - you can also drag & drop files into this chat whenever you're ready.") };
    }
    std::shared_ptr<BrainLookup> brains = m_services->brains;
    if (!brains) {
        throw AssistantActionError::invalidSlot(QStringLiteral("brain"), QStringLiteral("brains are not available."));
    }
    // Looking up before creating means that naming an existing brain adds to it.
    std::optional<BrainItemNew> brain = brains->findBrain(requested);
    bool created = false;
    if (!brain) {
        Result<BrainItemNew> made = brains->createBrain(requested);
        if (!made) {
            throw AssistantActionError::invalidSlot(QStringLiteral("brain"), made.error().message());
        }
        brain = *made;
        // Affects only the wording of the reply and the card's subtitle; indexing is started the
        // same way for new and existing brains.
        created = true;
    }
    const QString name = brain->name.value_or(requested);
    // Stays empty when there is no operations object, and the failure branch then uses the general
    // "not started yet" reason instead of one from a report.
    std::optional<IndexingStartOutcome> report;
    if (std::shared_ptr<BrainOperations> operations = brains->services().operations) {
        auto reporting = awaitFirstReport(operations, *brain, chosen, false, m_services->indexingStartWait);
        report = co_await std::move(reporting);
    }
    // Only a report of Started counts as success. A brain created a moment ago is not removed
    // here, so trying again with the same name can find it and add to it.
    if (!report || report->kind != IndexingStartOutcome::Kind::Started) {
        const QString reason = report ? report->reason : indexingNotStartedYetReason;
        ActionOutcome outcome { QStringLiteral("I couldn't add that to **") + name + QStringLiteral("**: ") + reason };
        outcome.programWords = { name };
        outcome.card
            = cardOf(ActionCardPayload::Kind::error, QStringLiteral("Add to ") + name + QStringLiteral(" failed"));
        co_return outcome;
    }
    // Taken from the indexing report rather than from the number of chosen paths, since a chosen
    // folder is a single path. With 1 the reply reads "Got 1 item"; for a new brain with 3 it
    // reads "Created **Recipes** and got 3 items".
    const int n = report->itemCount;
    const QString plural = n == 1 ? QString() : QStringLiteral("s");
    ActionOutcome outcome { (created ? QStringLiteral("Created **") + name + QStringLiteral("** and got")
                                     : QStringLiteral("Got"))
        + QStringLiteral(" ") + QString::number(n) + QStringLiteral(" item") + plural
        + QStringLiteral(" - indexing now. Check progress anytime with \"status of ") + name + QStringLiteral("\".") };
    outcome.programWords = { name };
    ActionCardPayload card = cardOf(ActionCardPayload::Kind::result,
        QStringLiteral("Indexing ") + QString::number(n) + QStringLiteral(" item") + plural + QStringLiteral(" into ")
            + name);
    if (created) {
        card.subtitle = QStringLiteral("Brain \"") + name + QStringLiteral("\" created");
    }
    card.options.append(ActionCardOption { QStringLiteral("status"), QStringLiteral("Check status"),
        QStringLiteral("status of ") + name, ActionCardOption::Style::quiet });
    outcome.card = card;
    // Set on this path alone, so an outcome that names a brain here means its indexing was
    // reported as started.
    outcome.indexingStartedBrain = name;
    co_return outcome;
}

} // namespace corvane::assistant
