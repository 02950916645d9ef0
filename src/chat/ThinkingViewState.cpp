/*
 * Folds a stream of typed updates into the observable properties a panel draws. Every update
 * passes through processUpdate(), which marks the state active and then changes only the
 * properties its type concerns. Repeats are absorbed in different ways: plain values are
 * overwritten, steps are matched by id, read files by name and errors by update id. Only reset()
 * makes the state inactive again; a "Done" status does not.
 */
#include "chat/ThinkingViewState.h"

namespace corvane::chat {

ThinkingViewState::ThinkingViewState(QObject* parent)
    : ObservableObject(parent)
{ }

void ThinkingViewState::reset()
{
    brainName.set(QString());
    documentCount.set(0);
    status.set(QStringLiteral("Working"));
    steps.set({});
    foundDocuments.set({});
    readFiles.set({});
    currentAction.set(std::nullopt);
    currentProgress.set(std::nullopt);
    isActive.set(false);
    // Has to be cleared together with the steps, otherwise an error replayed after a reset would
    // be taken as already folded and its step would stay missing.
    m_foldedErrors.clear();
}

void ThinkingViewState::processUpdates(const QList<ThinkingUpdate>& updates)
{
    for (const ThinkingUpdate& update : updates) {
        processUpdate(update);
    }
}

void ThinkingViewState::processUpdate(const ThinkingUpdate& update)
{
    // Set before the payload is looked at, so even an update without data activates the panel.
    isActive.set(true);
    switch (update.type) {
    case ThinkingUpdateType::header:
        if (const auto& d = update.headerData) {
            brainName.set(d->brainName);
            documentCount.set(d->documentCount);
            status.set(d->status);
        }
        break;
    case ThinkingUpdateType::stepStarted:
    case ThinkingUpdateType::stepCompleted:
        if (const auto& d = update.stepData) {
            const bool completed = update.type == ThinkingUpdateType::stepCompleted;
            // A known step keeps its place and its first message. When a list is replayed, the
            // start marks the step open again and the completion that follows closes it, so the
            // end result is the same.
            steps.update([&](QList<ThinkingStep>& list) {
                for (ThinkingStep& step : list) {
                    if (step.id == d->stepId) {
                        step.isCompleted = completed;
                        if (completed) {
                            step.details = d->details;
                        }
                        return;
                    }
                }
                // An unknown id adds a step, also when its completion arrives without a start;
                // details are taken from completions only.
                list.append(ThinkingStep { d->stepId, d->message, completed, completed ? d->details : std::nullopt });
            });
        }
        break;
    case ThinkingUpdateType::documentsFound:
        if (const auto& d = update.documentsData) {
            // The names replace the earlier ones rather than adding to them.
            foundDocuments.set(d->fileNames);
        }
        break;
    case ThinkingUpdateType::currentAction:
        if (const auto& d = update.actionData) {
            currentAction.set(d->actionDescription);
            currentProgress.set(ThinkingProgress { d->currentIndex, d->totalFiles });
        }
        break;
    case ThinkingUpdateType::fileReadComplete:
        // Failed reads are left out, and a file read twice is listed once.
        if (const auto& d = update.fileReadData; d && d->success && !readFiles.get().contains(d->fileName)) {
            readFiles.update([&](QStringList& list) { list.append(d->fileName); });
        }
        break;
    case ThinkingUpdateType::status:
        if (const auto& d = update.statusData) {
            // A status update that follows an error replaces the "Error" text.
            status.set(d->isWorking ? QStringLiteral("Working") : QStringLiteral("Done"));
        }
        break;
    case ThinkingUpdateType::error:
        if (const auto& d = update.errorData) {
            status.set(QStringLiteral("Error"));
            // The error's step gets a fresh random id, so it could not be recognised by step id on
            // a replay; the update's own id is remembered instead. The step stays uncompleted.
            if (!m_foldedErrors.contains(update.id)) {
                m_foldedErrors.insert(update.id);
                steps.update([&](QList<ThinkingStep>& list) {
                    list.append(ThinkingStep { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), d->message,
                        false, std::nullopt });
                });
            }
        }
        break;
    }
}

} // namespace corvane::chat

#include "moc_ThinkingViewState.cpp"
