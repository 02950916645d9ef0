#include "prefs/BrainStorageSwitch.h"
#include "foundation/CountText.h"

#include "brain/indexing/FilePathHub.h"
#include "foundation/BoolReadRules.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"

#include <QPointer>

namespace corvane {

namespace {

const QString storageSettingKey = QStringLiteral("brainStorage");
const QString cloudErrorTitle = QStringLiteral("No cloud folder");
const QString enableCloudMessage
    = QStringLiteral("This computer has no cloud folder shared between your devices, so brain files stay in "
                     "Corvane's folder on this computer.");
const QString cannotMigrateMessage = QStringLiteral("We could not migrate your old brains from the cloud folder, "
                                                    "since this computer has no cloud folder shared between your "
                                                    "devices now");

} // namespace

BrainStorageSwitch::BrainStorageSwitch(ObservableObject& owner, PreferencesServices& services)
    : canSaveInIcloud(&owner, false)
    , showMigrationView(&owner, false)
    , m_owner(owner)
    , m_services(services)
{ }

QString BrainStorageSwitch::getCurrentStoredPath() const
{
    const std::optional<QString> cloud = m_services.paths.getiCloudDocsURLString();
    return cloud && canSaveInIcloud.get() ? *cloud : m_services.paths.getLocalDocsURLString();
}

bool BrainStorageSwitch::canSaveBrainInIcloud() const
{
    return m_services.paths.getiCloudDocsURLString().has_value();
}

bool BrainStorageSwitch::canShowIcloudWarning() const
{
    return !canSaveBrainInIcloud() && plainBoolValue(m_services.defaults, storageSettingKey);
}

void BrainStorageSwitch::tiggerSaveIcloudAction()
{
    const bool hasData = brainStorage::isDirectoryNotEmpty(getCurrentStoredPath());
    const bool stored = plainBoolValue(m_services.defaults, storageSettingKey);
    if (hasData) {
        canSaveInIcloud.set(!stored);
        if (stored || canSaveBrainInIcloud()) {
            showMigrationView.set(true);
            return;
        }
        m_services.defaults.setValue(storageSettingKey, false);
        m_services.shell.openErrorWindow(cloudErrorTitle, enableCloudMessage, QString());
        canSaveInIcloud.set(false);
        return;
    }
    if (stored && !canSaveBrainInIcloud()) {
        m_services.shell.openErrorWindow(cloudErrorTitle, cannotMigrateMessage, QString());
        return;
    }
    // Nothing to move: the switch takes effect at the next start.
    canSaveInIcloud.set(!stored);
    m_services.defaults.setValue(storageSettingKey, !stored);
    promptRestartForSyncChange();
}

QCoro::Task<BrainStorageMoveReport> BrainStorageSwitch::moveFolders(bool toCloud)
{
    QPointer<ObservableObject> self(&m_owner);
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
    auto moving = offload([from, to] { return brainStorage::moveFolderEntries(from, to); });
    BrainStorageMoveReport report = co_await std::move(moving);
    held.reset();
    if (!self) {
        co_return report;
    }
    showMigrationView.set(false);
    if (report.succeeded()) {
        m_services.defaults.setValue(storageSettingKey, toCloud);
        canSaveInIcloud.set(toCloud);
        promptRestartForSyncChange();
        co_return report;
    }
    print("Error moving directory: ", report.failure->describe());
    canSaveInIcloud.set(plainBoolValue(m_services.defaults, storageSettingKey));
    const QString place = toCloud ? QStringLiteral("on this computer") : QStringLiteral("in the cloud folder");
    AlertQuestion question;
    question.title = QStringLiteral("Brain data was not fully moved");
    const QString left = report.moved.isEmpty() && report.setAside.isEmpty()
        ? QStringLiteral("Everything that had moved was put back, so all brain data is still %1.").arg(place)
        : countText(report.moved.size() + report.setAside.size(), QStringLiteral("item"))
            + QStringLiteral(" could not be put back and %1 still in the other folder.")
                  .arg(
                      report.moved.size() + report.setAside.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    question.message = QStringLiteral("\"%1\" could not be moved (%2) %3 Brain storage stays where it was. Nothing "
                                      "was deleted.")
                           .arg(report.failedEntry, report.failure->message(), left);
    question.buttons = { QStringLiteral("OK") };
    question.style = AlertStyle::Warning;
    detach(m_services.alerts.ask(question), QStringLiteral("Brain storage move alert"));
    co_return report;
}

void BrainStorageSwitch::promptRestartForSyncChange()
{
    AlertQuestion question;
    question.title = QStringLiteral("Restart Corvane to apply sync changes");
    question.message = QStringLiteral(
        "Multi-device sync settings for prompts, workflows, chats, and presets apply after Corvane restarts.");
    question.buttons = { QStringLiteral("Restart Corvane"), QStringLiteral("Later") };
    question.style = AlertStyle::Informational;
    auto asking = [](QPointer<ObservableObject> self, AlertService* alerts, PreferencesShell* shell,
                      AlertQuestion question) -> QCoro::Task<void> {
        auto asked = alerts->ask(question);
        const AlertAnswer answer = co_await std::move(asked);
        if (self && answer.index == 0) {
            shell->quit();
        }
    };
    detach(asking(QPointer<ObservableObject>(&m_owner), &m_services.alerts, &m_services.shell, question),
        QStringLiteral("Restart prompt"));
}

} // namespace corvane
