#pragma once

#include "brain/BrainAddHost.h"
#include "brain/IndexingStartOutcome.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "foundation/SecretString.h"
#include "platform/FileChooser.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

struct DriveFolderPick;
class ObjectStore;
class SecretStore;
class SelectedBrainIntegrations;

/// What adds through a brain's integrations are built over.
struct IntegrationAddServices
{
    QPointer<ObjectStore> store;
    /// Where connected sources' tokens are kept; without it no source that needs one connects.
    QPointer<SecretStore> secrets;
    /// Asks the user for the folder an integration reads; none in a program without windows.
    std::shared_ptr<FileChooser> fileChooser;
    /// The brain controller; every add goes through it, so it must be given.
    std::shared_ptr<BrainAddHost> host;
};

/// Adds of content through the selected brain's integrations: Notion pages, folders read by a
/// note app's source, Drive folders. Each add puts its rows in as entries of the integration and
/// hands them to the brain's indexing. GUI thread.
class IntegrationAdds : public QObject
{
    Q_OBJECT
public:
    /// `selected`, `newlyAdded` and `integrations`: the brain controller's, which outlive this.
    IntegrationAdds(IntegrationAddServices services, const Published<std::optional<BrainItemNew>>& selected,
        const Published<bool>& newlyAdded, SelectedBrainIntegrations& integrations, QObject* parent = nullptr);

    /// The notes application this desktop has no form of, and the answer every request about it gets.
    static const QString appleNotesUnavailableMessage;
    /// Attaching notes of the Notes app: this system has none, so always the unavailable error
    /// and nothing changes.
    static Result<void> addAppleNotes(const QUuid& id, const QUuid& integrationRecord);
    /// Exporting the notes chosen in the Notes app into the brain: the unavailable error, as above.
    static QCoro::Task<Result<int>> connectSelectedNotes(QUuid integrationRecord);
    /// The web address Notion pages are filed under.
    static const QString notionBaseAddress;
    /// Connects Notion pages to the selected brain through its Notion integration with the
    /// identifier `id`: the token goes to the secret store (never into the record), the
    /// integration turns active and lists the pages newest first, each page becomes an entry of
    /// its own, and the brain is indexed. Refused without a selected brain, without that
    /// integration, without pages or when the token cannot be stored.
    QCoro::Task<IndexingStartOutcome> addNotion(
        QStringList pages, SecretString apiKey, QUuid id, std::function<void(IndexingStartOutcome)> onOutcome = {});
    /// Adds files and folders on this computer to the selected brain as entries of its integration
    /// `integrationRecord` (a note-app folder, a DEVONthink database), read by that kind's source,
    /// and indexes them. Refused without that integration of the selected brain.
    QCoro::Task<IndexingStartOutcome> addIntegrationPaths(
        QStringList paths, QUuid integrationRecord, std::function<void(IndexingStartOutcome)> onOutcome = {});
    /// Lets the user pick files and folders for the integration and adds them as above; the
    /// integration takes the brain's auto-sync first. A cancelled choice adds nothing.
    QCoro::Task<std::optional<IndexingStartOutcome>> chooseIntegrationPaths(QUuid integrationRecord);
    /// Adds picked Drive folders, with what is known below them, to the brain `brainRecord` (the
    /// one selected when the user started) through its Drive integration `integrationRecord`, and
    /// indexes them: the rows are saved before the run reads them, and the integration turns active
    /// once they are in.
    QCoro::Task<IndexingStartOutcome> addDriveFolders(QUuid brainRecord, QUuid integrationRecord,
        QList<DriveFolderPick> folders, std::function<void(IndexingStartOutcome)> onOutcome = {});

private:
    QCoro::Task<IndexingStartOutcome> indexSelectedBrain(
        IndexingRowsAdd addRows, std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor = {});
    QCoro::Task<IndexingStartOutcome> indexInto(std::optional<QUuid> brain, IndexingRowsAdd addRows,
        std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor = {});

    IntegrationAddServices m_services;
    const Published<std::optional<BrainItemNew>>& m_selected;
    const Published<bool>& m_newlyAdded;
    SelectedBrainIntegrations& m_integrations;
};

} // namespace corvane
