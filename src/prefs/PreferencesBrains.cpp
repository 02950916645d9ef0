// The brain side of the preferences: update reports, indexing progress, the per-application
// shortcut switches and the move of brain data between the cloud folder and the local one.

#include "prefs/NewPreferencesVM.h"

#include "brain/indexing/BrainPaths.h"
#include "brain/indexing/IndexFailures.h"
#include "foundation/BoolReadRules.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/LocalNotifications.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

namespace preferences_brains_detail {

// Both the loading and the saving of the switches use this key, so changing its text would orphan
// the switches already stored.
const QString appSwitchesKey = QStringLiteral("shortcutDisabledApps");
// Holds the committed choice, true for the cloud folder. The published switch can run ahead of it
// while a move is being offered.
const QString storageSettingKey = QStringLiteral("brainStorage");
const QString cloudErrorTitle = QStringLiteral("No cloud folder");
const QString enableCloudMessage
    = QStringLiteral("This computer has no cloud folder shared between your devices, so brain files stay in "
                     "Corvane's folder on this computer.");
const QString cannotMigrateMessage = QStringLiteral("We could not migrate your old brains from the cloud folder, "
                                                    "since this computer has no cloud folder shared between your "
                                                    "devices now");

} // namespace preferences_brains_detail

using namespace preferences_brains_detail;

// ---- brains ----

void NewPreferencesVM::loadBrainItem(const QUuid& brainId)
{
    // A failed fetch keeps the previous selection, whereas a successful fetch without a match
    // clears it.
    print("loadBrainItem");
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("brainId"), brainId);
    request.limit = 1;
    Result<QList<BrainItemNew>> found = m_services.store.viewContext().fetch<BrainItemNew>(request);
    if (!found) {
        print("ERR *** ", found.error());
        return;
    }
    print("brainFound", !found->isEmpty());
    selectedBrain.set(found->isEmpty() ? std::nullopt : std::optional<BrainItemNew>(found->first()));
}

void NewPreferencesVM::updateSize(qint32 size, const QString& errorText, const QString& embeddingLabel)
{
    // Ends the busy state first, whatever the outcome, so an error also leaves the progress at
    // 1.0. After that the error path and the success path are separate: an error returns before
    // the brain's size is touched.
    print("updateSize", size, errorText.size());
    isLoading.set(false);
    imageTextExtraction.set(false);
    brainIndexProgress.set(1.0);
    if (!errorText.isEmpty()) {
        m_services.notifications.post(
            LocalNotification { QStringLiteral("brain-update-failed"), QStringLiteral("Error updating brain"),
                QStringLiteral("You can check the brain panel to know the status.") });
        // The text is cut at its separators: "Index failed||disk full||trace" gives the summary
        // "Index failed" and the details "disk full", and the third part is dropped. Text without
        // a separator ends here, with the notification posted but no window opened.
        const qsizetype split = errorText.indexOf(QStringLiteral("||"));
        if (split < 0) {
            return;
        }
        const QString summary = errorText.left(split);
        QString details = errorText.mid(split + 2);
        const qsizetype nextSplit = details.indexOf(QStringLiteral("||"));
        if (nextSplit >= 0) {
            details = details.left(nextSplit);
        }
        // This is the fallback wording, "Index failed Details:disk full" in the example above. A
        // recognised failure replaces it entirely with its own text, and its kind replaces
        // "unknown" in the logged event.
        QString shown = summary + QStringLiteral(" Details:") + firstGraphemes(details, 256);
        QString kind = QStringLiteral("unknown");
        if (const indexing::IndexFailure* failure = indexing::recogniseIndexFailure(details)) {
            shown = failure->text;
            kind = failure->kind;
        }
        // The details name files and carry their text: the event gets their kind and size only.
        trackLog(QStringLiteral("Index Error"),
            { { QStringLiteral("kind"), kind }, { QStringLiteral("detailsLength"), UsageValue::lengthOf(details) },
                { QStringLiteral("metaData"), embeddingLabel } });
        m_services.shell.openErrorWindow(QStringLiteral("Brain update failed"), shown, embeddingLabel);
        return;
    }
    // Works on a copy of the selected brain, which has to be published again below for observers
    // to see the new size. With no brain selected, nothing is stored and the notification carries
    // an empty name.
    std::optional<BrainItemNew> brain = selectedBrain.get();
    if (brain) {
        brain->size = size;
        StoreContext& context = m_services.store.viewContext();
        context.update(*brain);
        // A failed save is logged and the method carries on, so the selection shows the new size
        // even when the store did not accept it.
        if (Result<void> stored = context.save(); !stored) {
            print("The brain's size was not saved: ", stored.error());
        }
        selectedBrain.set(brain);
    }
    const QString name = brain ? brain->name.value_or(QString()) : QString();
    m_services.notifications.post(
        LocalNotification { QStringLiteral("brain-updated"), QStringLiteral("All data indexed"),
            QStringLiteral("Your duzev arizi ") + name
                + QStringLiteral(" is updated. You can check the brain for the status.") });
    // Comes after the size was set on the copy, so the share is refreshed with the updated brain.
    if (brain && brain->iSharedWithOthers) {
        print("Shared brain, so update share record***");
        m_services.shell.refreshBrainShare(*brain);
    }
}

void NewPreferencesVM::removeCheckStatus(bool success, const QString& message)
{
    // Success needs no report. On failure the logged event gets the message's length alone, while
    // the window shows the user the full message.
    if (success) {
        return;
    }
    trackLog(QStringLiteral("Brain.Remove.File.Failed"),
        { { QStringLiteral("kind"), QStringLiteral("removeFailed") },
            { QStringLiteral("length"), UsageValue::lengthOf(message) } });
    m_services.shell.openErrorWindow(QStringLiteral("File not removed"), message, QString());
}

void NewPreferencesVM::readProgressUpdates(const QString& brainId)
{
    // Drops the connections of an earlier call first, so one object follows one brain at a time
    // and an older run can't move the bar. On the first call the handles are empty and
    // disconnecting them does nothing.
    disconnect(m_progress);
    disconnect(m_progressEnd);
    brainIndexProgress.set(0.0);
    IndexingProgressSource* source = &m_services.progress;
    // The source reports on brains by id, so both handlers compare it with the captured id.
    // Passing this object as the context ends the connections when it is destroyed, which keeps
    // the captured pointer valid inside the handlers.
    m_progress = connect(
        source, &IndexingProgressSource::progressed, this, [this, brainId](const QString& id, double fraction) {
            if (id == brainId) {
                // Keeps the published value within 0 to 1 whatever the source sends: 1.2 becomes
                // 1.0 and -0.1 becomes 0.0.
                brainIndexProgress.set(std::clamp(fraction, 0.0, 1.0));
            }
        });
    m_progressEnd
        = connect(source, &IndexingProgressSource::finished, this, [this, brainId](const QString& id, bool completed) {
              if (id != brainId) {
                  return;
              }
              // A run that ends without completing leaves the bar at its last value. Either way
              // both connections are dropped, so a later run of the same brain is followed after
              // another call to this method.
              if (completed) {
                  brainIndexProgress.set(1.0);
                  print("Progress done");
              }
              disconnect(m_progress);
              disconnect(m_progressEnd);
          });
}

// ---- per-application shortcut switches ----

int NewPreferencesVM::getAllActiveAppCount() const
{
    return int(m_services.shell.activeApps().size());
}

QString NewPreferencesVM::getAllActiveAppCount(int index) const
{
    // An index outside the list gives an empty string rather than an error, so a row that outlives
    // a change in the list is harmless here.
    return m_services.shell.activeApps().value(index);
}

void NewPreferencesVM::changeShortcutDisabledApps(const QString& app)
{
    // An application with no entry counts as false, so its first change stores true and the next
    // one stores false, keeping the key. The save must come before the reload, since the reload
    // reads the stored map and would otherwise undo the change.
    shortcutDisabledApps.update([&app](QMap<QString, bool>& apps) { apps[app] = !apps.value(app, false); });
    saveCheckedState();
    loadCheckedState();
}

void NewPreferencesVM::loadCheckedState()
{
    const ReadResult<QVariantMap> stored = m_services.defaults.read<QVariantMap>(appSwitchesKey);
    if (!stored.found()) {
        return;
    }
    const QVariantMap map = stored.valueOr({});
    // The map is checked as a whole before anything is applied: one value that is not a bool
    // leaves the published switches as they were.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::Bool) {
            return;
        }
    }
    const QStringList apps = m_services.shell.activeApps();
    // Goes by the active applications, not by the stored keys. With A stored as true and A and B
    // active, A becomes true and B false. Entries already published for other applications stay,
    // so the next save keeps them.
    shortcutDisabledApps.update([&](QMap<QString, bool>& switches) {
        for (const QString& app : apps) {
            switches[app] = map.value(app, false).toBool();
        }
    });
}

void NewPreferencesVM::saveCheckedState()
{
    print("Saving state of active apps");
    QVariantMap map;
    const QMap<QString, bool>& switches = shortcutDisabledApps.get();
    for (auto it = switches.cbegin(); it != switches.cend(); ++it) {
        map.insert(it.key(), it.value());
    }
    m_services.defaults.setValue(appSwitchesKey, map);
}

// ---- brain storage ----

QString NewPreferencesVM::getCurrentStoredPath() const
{
    // The cloud path needs both a cloud folder and the published switch turned on; otherwise the
    // local path is used. The result therefore changes as soon as the switch is set, before any
    // data has moved.
    const std::optional<QString> cloud = m_services.paths.getiCloudDocsURLString();
    return cloud && canSaveInIcloud.get() ? *cloud : m_services.paths.getLocalDocsURLString();
}

bool NewPreferencesVM::canSaveBrainInIcloud() const
{
    return m_services.paths.getiCloudDocsURLString().has_value();
}

bool NewPreferencesVM::canShowIcloudWarning() const
{
    // True when the stored setting asks for the cloud but this computer has no cloud folder.
    return !canSaveBrainInIcloud() && plainBoolValue(m_services.defaults, storageSettingKey);
}

void NewPreferencesVM::tiggerSaveIcloudAction()
{
    // Must be read before the switch is flipped below, because the current path depends on that
    // switch and would otherwise point at the destination.
    const bool hasData = brainStorage::isDirectoryNotEmpty(getCurrentStoredPath());
    const bool stored = plainBoolValue(m_services.defaults, storageSettingKey);
    if (hasData) {
        // Shows the requested position while the user decides on the move. The stored setting is
        // left alone here and changes once the move succeeds.
        canSaveInIcloud.set(!stored);
        if (stored || canSaveBrainInIcloud()) {
            showMigrationView.set(true);
            return;
        }
        // Reached with data present, the setting off and no cloud folder: the request is refused
        // and the switch set above goes back to off.
        m_services.defaults.setValue(storageSettingKey, false);
        m_services.shell.openErrorWindow(cloudErrorTitle, enableCloudMessage, QString());
        canSaveInIcloud.set(false);
        return;
    }
    // The setting points at a cloud folder that is gone, so there is nothing to migrate from; the
    // setting and the switch stay unchanged.
    if (stored && !canSaveBrainInIcloud()) {
        m_services.shell.openErrorWindow(cloudErrorTitle, cannotMigrateMessage, QString());
        return;
    }
    // Nothing to move: the switch takes effect at the next start.
    canSaveInIcloud.set(!stored);
    m_services.defaults.setValue(storageSettingKey, !stored);
    promptRestartForSyncChange();
}

QCoro::Task<BrainStorageMoveReport> NewPreferencesVM::moveFolders(bool toCloud)
{
    // This object may be destroyed while the move runs, so its members may be used after the await
    // only once this pointer has been checked.
    QPointer<NewPreferencesVM> self(this);
    // Both directions need the cloud folder, as source or as destination, so its absence refuses
    // the move either way.
    const std::optional<QString> cloud = m_services.paths.getiCloudDocsURLString();
    if (!cloud) {
        showMigrationView.set(false);
        m_services.shell.openErrorWindow(cloudErrorTitle, enableCloudMessage, QString());
        BrainStorageMoveReport refused;
        refused.failure = AppError(brainStorageErrorDomain, int(BrainStorageError::noCloudFolder), enableCloudMessage);
        co_return refused;
    }
    Result<std::shared_ptr<void>> hold = m_services.indexing.hold();
    if (!hold) {
        // Another move, or an indexing run, has the folders: nothing is touched.
        m_services.alerts.showBanner(Banner { BannerKind::Warning, QStringLiteral("Brain data did not move"),
            QStringLiteral(
                "Brain data cannot move while brains are being indexed or moved. Try again when that ends.") });
        BrainStorageMoveReport refused;
        refused.failure = AppError(brainStorageErrorDomain, int(BrainStorageError::busy), hold.error().message());
        co_return refused;
    }
    const QString local = m_services.paths.getLocalDocsURLString();
    const QString from = toCloud ? local : *cloud;
    const QString to = toCloud ? *cloud : local;
    std::shared_ptr<void> held = *hold;
    // The work gets its own copies of the two paths and doesn't touch this object, so it can
    // finish even if the preferences are closed meanwhile.
    auto moving = offload([from, to] { return brainStorage::moveFolderEntries(from, to); });
    BrainStorageMoveReport report = co_await std::move(moving);
    held.reset();
    if (!self) {
        co_return report;
    }
    showMigrationView.set(false);
    if (report.succeeded()) {
        // The setting is written after the entries have moved, so a failed move leaves it naming
        // the old place.
        m_services.defaults.setValue(storageSettingKey, toCloud);
        canSaveInIcloud.set(toCloud);
        promptRestartForSyncChange();
        co_return report;
    }
    print("Error moving directory: ", report.failure->describe());
    // Puts the switch back to the stored setting, since it may have been flipped when the move was
    // offered.
    canSaveInIcloud.set(plainBoolValue(m_services.defaults, storageSettingKey));
    const QString place = toCloud ? QStringLiteral("on this computer") : QStringLiteral("in the cloud folder");
    AlertQuestion question;
    question.title = QStringLiteral("Brain data was not fully moved");
    // Two empty lists mean everything was put back. Otherwise their sizes are added: 2 moved and 1
    // set aside reports 3 items.
    const QString left = report.moved.isEmpty() && report.setAside.isEmpty()
        ? QStringLiteral("Everything that had moved was put back, so all brain data is still %1.").arg(place)
        : QStringLiteral("%1 items could not be put back and are still in the other folder.")
              .arg(report.moved.size() + report.setAside.size());
    // The three texts are filled in by one call, so a percent sign in a file name is not taken for
    // a placeholder.
    question.message = QStringLiteral("\"%1\" could not be moved (%2) %3 Brain storage stays where it was. Nothing "
                                      "was deleted.")
                           .arg(report.failedEntry, report.failure->message(), left);
    question.buttons = { QStringLiteral("OK") };
    question.style = AlertStyle::Warning;
    detach(m_services.alerts.ask(question), QStringLiteral("Brain storage move alert"));
    co_return report;
}

void NewPreferencesVM::promptRestartForSyncChange()
{
    AlertQuestion question;
    question.title = QStringLiteral("Restart Corvane to apply sync changes");
    question.message = QStringLiteral(
        "Multi-device sync settings for prompts, workflows, chats, and presets apply after Corvane restarts.");
    // The order matters: the answer is compared with index 0, the restart button.
    question.buttons = { QStringLiteral("Restart Corvane"), QStringLiteral("Later") };
    question.style = AlertStyle::Informational;
    // The lambda captures nothing and takes what it needs as parameters, because a coroutine keeps
    // its parameters but not the closure, which is gone once this method returns.
    auto asking
        = [](QPointer<NewPreferencesVM> self, AlertService* alerts, AlertQuestion question) -> QCoro::Task<void> {
        auto asked = alerts->ask(question);
        const AlertAnswer answer = co_await std::move(asked);
        if (self && answer.index == 0) {
            self->m_services.shell.quit();
        }
    };
    detach(asking(QPointer<NewPreferencesVM>(this), &m_services.alerts, question), QStringLiteral("Restart prompt"));
}

} // namespace corvane
