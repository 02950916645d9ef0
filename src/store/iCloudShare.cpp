/*
 * Shares a local brain through iCloud and takes in brains shared by others. Sending starts in
 * generateShareURL: the brain folder is zipped and attached to a record in the private database,
 * and a share on that record gives the URL. Receiving starts from an invite or from fetched
 * changes; both paths end in createOrUpdateBrain, which checks the record and leaves unpacking and
 * the store write to a worker. Calls about the own record need a non-empty m_recordName. User
 * defaults hold the flags and change tokens that outlast the object.
 */
#include "store/iCloudShare.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "store/BrainRecords.h"
#include "store/ObjectStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <sys/stat.h>

namespace corvane {

namespace {
const QString shareFileField = QStringLiteral("file");

// Only a value that really is a text counts. A missing field or a number gives an empty string,
// where a plain toString() would turn the number 5 into "5".
QString shareFieldText(const CloudRecord& record, const QString& field)
{
    const QVariant value = record.fields.value(field);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Turns the text field into a number, or into the default when it is empty, not decimal or too
// large for 32 bits. "4096" gives 4096, while "4096 " and "4k" give the default.
qint32 shareContextToken(const QString& text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    // toInt accepts surrounding blanks; the field must be a plain decimal number.
    if (!ok || text.trimmed() != text) {
        return iCloudShare::defaultContextToken;
    }
    return value;
}

// Result of the worker. Without a brain, error says why; created is set only when a new brain was
// inserted, not when an existing one was replaced.
struct ReceivedBrain
{
    std::optional<BrainItemNew> brain;
    bool created = false;
    QString error;
};

// Everything that touches files and the store, on a worker: unpack and check into a fresh folder,
// then either swap it with the folder of the brain received before from the same record, or give
// it a name that collides with no local brain.
ReceivedBrain shareApplyReceivedBrain(std::shared_ptr<StoreContext> context, QString brainsDirectory,
    brainarchive::Limits limits, QString archive, QString sharedID, BrainItemNew fresh)
{
    ReceivedBrain result;
    QDir brains(brainsDirectory);
    // Creates the brains folder itself, along with missing parents, and succeeds when it is
    // already there.
    if (!brains.mkpath(QStringLiteral("."))) {
        result.error = QStringLiteral("cannot create the brains folder");
        return result;
    }
    // The random part keeps two runs from unpacking into the same folder. Being inside the brains
    // folder, the result can later be put in place by a plain rename.
    const QString incoming = brains.filePath(QStringLiteral(".incoming-") + QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkpath(incoming)) {
        result.error = QStringLiteral("cannot create a folder for the received brain");
        return result;
    }
    // Cleans up on each return below. After a successful rename nothing is left under this path,
    // so the guard then removes nothing.
    auto dropIncoming = qScopeGuard([incoming] { QDir(incoming).removeRecursively(); });
    if (auto unpacked = brainarchive::unpack(archive, incoming, limits); !unpacked) {
        result.error = unpacked.error().describe();
        return result;
    }

    // The shared ID decides between replacing and creating. The lookup comes after unpacking, so
    // an archive that fails to unpack changes neither an existing brain nor the store.
    FetchRequest bySharedID;
    bySharedID.predicate = Predicate::equals(QStringLiteral("sharedID"), sharedID);
    auto existing = context->fetch<BrainItemNew>(bySharedID);
    if (!existing) {
        result.error = existing.error().describe();
        return result;
    }
    if (!existing->isEmpty()) {
        print(QStringLiteral(
            "Brain item with this shared ID already exists, so remove the target directory and recreate it"));
        BrainItemNew brain = existing->first();
        const QString folder = brains.filePath(brainIndexFolderName(brain.safeName.value_or(QString())));
        // The swap takes two renames: the old folder goes aside, then the new one takes its name.
        // If the second fails, the old folder is renamed back, and it is deleted only once the new
        // one is in place.
        const QString previous
            = brains.filePath(QStringLiteral(".previous-") + QUuid::createUuid().toString(QUuid::Id128));
        const bool hadFolder = QFileInfo::exists(folder);
        if (hadFolder && !QDir().rename(folder, previous)) {
            result.error = QStringLiteral("cannot move the previous version aside");
            return result;
        }
        if (!QDir().rename(incoming, folder)) {
            if (hadFolder) {
                QDir().rename(previous, folder);
            }
            result.error = QStringLiteral("cannot put the received brain in place");
            return result;
        }
        QDir(previous).removeRecursively();
        print(QStringLiteral("File unzipped"));
        // Measured after the rename, in units of 1024 bytes; a size that cannot be determined is
        // stored as 0.
        brain.size = qint32(iCloudShare::directorySize(folder).value_or(0));
        print(QStringLiteral("new size"), brain.size);
        // Only the size differs from the stored brain. The values prepared in fresh are not used
        // on this path, so the brain keeps its local name, its ID and its settings.
        context->update(brain);
        if (auto saved = context->save(); !saved) {
            result.error = saved.error().describe();
            return result;
        }
        result.brain = brain;
        return result;
    }

    print(QStringLiteral("Brain item with this shared ID does not exist, so create it"));
    auto all = context->fetch<BrainItemNew>();
    if (!all) {
        result.error = all.error().describe();
        return result;
    }
    const QString baseName = fresh.name.value_or(QString());
    QString name = baseName;
    QString safe;
    // Searches for a free name by counting up from 2, with the number added to the original name
    // each time: "Notes-shared", then "Notes-shared 2", then "Notes-shared 3". The safe name is
    // worked out again for each candidate because it names the folder.
    for (int n = 2;; ++n) {
        safe = removeSpecialCharsFromString(name);
        // An empty safe name counts as taken, since it could not identify a folder. The files on
        // disk are checked besides the store, so a leftover index folder or a progress file also
        // blocks a name.
        bool taken = safe.isEmpty() || QFileInfo::exists(brains.filePath(brainIndexFolderName(safe)))
            || QFileInfo::exists(brains.filePath(brainProgressFileName(safe)));
        // Two different names can shorten to the same safe name, so both are compared. Display
        // names are compared without regard to case: "notes" collides with "Notes".
        for (const BrainItemNew& other : *all) {
            taken = taken || other.safeName == safe
                || other.name.value_or(QString()).compare(name, Qt::CaseInsensitive) == 0;
        }
        if (!taken) {
            break;
        }
        name = baseName + u' ' + QString::number(n);
    }
    const QString folder = brains.filePath(brainIndexFolderName(safe));
    if (!QDir().rename(incoming, folder)) {
        result.error = QStringLiteral("cannot put the received brain in place");
        return result;
    }
    print(QStringLiteral("File unzipped"));
    fresh.name = name;
    fresh.safeName = safe;
    fresh.filePath = brainsDirectory;
    fresh.size = qint32(iCloudShare::directorySize(folder).value_or(0));
    context->insert(fresh);
    if (auto saved = context->save(); !saved) {
        // Without a saved entry the folder would belong to no brain and would still block its name
        // in the search above, so it is removed again.
        QDir(folder).removeRecursively();
        result.error = saved.error().describe();
        return result;
    }
    print(QStringLiteral("Saved new BrainItem"));
    result.brain = fresh;
    result.created = true;
    return result;
}
} // namespace

iCloudShare::iCloudShare(ShareServices services, QString brainName, QString modelName, QString contextToken,
    QString providerName, QString recordName, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_brainName(std::move(brainName))
    , m_modelName(std::move(modelName))
    , m_contextToken(std::move(contextToken))
    , m_providerName(std::move(providerName))
    , m_recordName(std::move(recordName))
{ }

// The record sits in the zone that createZoneIfNeeded saves; both leave the zone owner empty.
CloudRecordId iCloudShare::recordId() const
{
    return CloudRecordId { m_recordName, CloudZoneId { zoneName, QString() } };
}

// Derived from m_brainName at each call, so the folder follows that member when
// createOrUpdateBrain changes it.
QString iCloudShare::brainFolder() const
{
    return QDir(m_services.brainsDirectory).filePath(brainIndexFolderName(removeSpecialCharsFromString(m_brainName)));
}

// The flag in the user defaults is set only after the cloud confirmed the zone. A failed attempt
// is therefore repeated at the next call, and after a success no further request is made.
QCoro::Task<bool> iCloudShare::createZoneIfNeeded()
{
    print(QStringLiteral("createZoneIfNeeded"));
    if (m_services.defaults->boolValue(QStringLiteral("isZoneCreated"))) {
        co_return true;
    }
    // The object may be destroyed while the coroutine is suspended. The guarded pointer becomes
    // null then, so it has to be tested after each await before a member is touched. The other
    // coroutines here follow the same rule.
    QPointer<iCloudShare> self(this);
    auto saving = m_services.cloud->saveZone(CloudZoneId { zoneName, QString() });
    auto saved = co_await std::move(saving);
    if (!self) {
        co_return false;
    }
    if (!saved) {
        print(QStringLiteral("Zone creation error: ") + saved.error().message());
        co_return false;
    }
    print(QStringLiteral("Zone created: ") + zoneName);
    m_services.defaults->setValue(QStringLiteral("isZoneCreated"), true);
    co_return true;
}

// Works like createZoneIfNeeded with a flag of its own: the subscription is requested until one
// save succeeds, then no more. It covers records of recordType in the shared scope, the side on
// which received brains live.
QCoro::Task<bool> iCloudShare::setupSubscription()
{
    if (m_services.defaults->boolValue(QStringLiteral("didCreateBrainSharedSubscription"))) {
        co_return true;
    }
    QPointer<iCloudShare> self(this);
    auto saving = m_services.cloud->saveSubscription(CloudScope::Shared,
        CloudSubscription {
            QStringLiteral("sharedChanges"), recordType, QStringLiteral("A shared brain has been updated") });
    auto saved = co_await std::move(saving);
    if (!self) {
        co_return false;
    }
    if (!saved) {
        print(QStringLiteral("Error: ") + saved.error().describe());
        co_return false;
    }
    print(QStringLiteral("Subscribed to database changes."));
    m_services.defaults->setValue(QStringLiteral("didCreateBrainSharedSubscription"), true);
    co_return true;
}

// An empty token removes the key instead of storing an empty value. The two fetch methods use this
// to forget an expired token.
void iCloudShare::setServerChangeToken(const QByteArray& token, const QString& key)
{
    if (token.isEmpty()) {
        m_services.defaults->remove(key);
    } else {
        m_services.defaults->setValue(key, token);
    }
}

// A key that is absent or unreadable gives an empty token, the same state as after a reset.
QByteArray iCloudShare::serverChangeToken(const QString& key) const
{
    return m_services.defaults->read<QByteArray>(key).valueOr(QByteArray());
}

// Each zone has its own token, and the owner is part of the key because zones of different owners
// may have the same name. Zone Z of owner o gives "tokenCache-Z-o", without an owner
// "tokenCache-Z".
QString iCloudShare::zoneTokenKey(const CloudZoneId& zone)
{
    return QStringLiteral("tokenCache-") + zone.name + (zone.owner.isEmpty() ? QString() : u'-' + zone.owner);
}

// Returns the space taken on disk in units of 1024 bytes, rounded down. A missing folder gives 0,
// while a path that is not a folder gives no value.
std::optional<qint64> iCloudShare::directorySize(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        print(QStringLiteral("Size error"), QStringLiteral("The folder does not exist."));
        return 0;
    }
    if (!info.isDir()) {
        return std::nullopt;
    }
    qint64 bytes = 0;
    // Lists the files directly in the folder, hidden and system ones included; subfolders are not
    // entered.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(entry.filePath()).constData(), &st) == 0) {
            // Counts allocated blocks of 512 bytes, not the file length. A file of 100 bytes that
            // occupies 8 blocks adds 4096 bytes, which is 4 in the result. A file that cannot be
            // examined is left out of the sum.
            bytes += qint64(st.st_blocks) * 512;
        }
    }
    return bytes / 1024;
}

// Writes the archive beside the brain folder, under the folder's name with ".zip" added, and
// returns its path. A failure is logged and gives no value, on which generateShareURL stops before
// uploading.
std::optional<QString> iCloudShare::compressBrain()
{
    const QString source = brainFolder();
    print(QStringLiteral("CompressBrain"), QStringLiteral("iCloudBrainURL"), LoggedPath(source));
    const QString destination = source + QStringLiteral(".zip");
    if (auto packed = brainarchive::pack(source, destination); !packed) {
        trackLog(QStringLiteral("ShareBrain.Error.Record"),
            { { QStringLiteral("info"), packed.error().message() }, { QStringLiteral("type"), "Compress" } });
        print(QStringLiteral("Failed to create zip file: ") + packed.error().message(), QStringLiteral("FAILED SHARE"));
        return std::nullopt;
    }
    // The path holds the brain's name; the event only says that an archive was written.
    trackLog(QStringLiteral("ShareBrain.Compress"),
        { { QStringLiteral("info"), UsageValue::lengthOf(destination) }, { QStringLiteral("type"), "DoneZip" } });
    print(QStringLiteral("Zip file created at"), LoggedPath(destination));
    return destination;
}

// Fetches the record first and then takes one of three ways: no record yet means zip, create and
// share; an existing one with updateFile gets a new archive before the share is looked up; without
// updateFile only the share is looked up or made. No value means that no URL could be obtained,
// whatever the reason.
QCoro::Task<std::optional<QUrl>> iCloudShare::generateShareURL(bool updateFile)
{
    print(QStringLiteral("generateShareURL"));
    if (!m_services.cloud->hasAccount()) {
        print(QStringLiteral("iCloud Drive is not enabled"));
        co_return std::nullopt;
    }
    if (m_recordName.isEmpty()) {
        co_return std::nullopt;
    }
    QPointer<iCloudShare> self(this);
    auto zoneReady = createZoneIfNeeded();
    co_await std::move(zoneReady);
    if (!self) {
        co_return std::nullopt;
    }
    auto fetchedPending = m_services.cloud->fetchRecord(CloudScope::Private, recordId());
    auto fetched = co_await std::move(fetchedPending);
    if (!self) {
        co_return std::nullopt;
    }
    if (!fetched) {
        // Only an unknown item proves that nothing was uploaded yet. Any other error, such as a
        // lost connection, leaves that open, so no record is created then.
        if (fetched.error().code() != CloudUnknownItem) {
            print(QStringLiteral("Error fetching existing record: ") + fetched.error().message());
            co_return std::nullopt;
        }
        auto archive = compressBrain();
        trackLog(QStringLiteral("ShareBrain"));
        if (!archive) {
            co_return std::nullopt;
        }
        print(QStringLiteral("createRecordAndShare"));
        CloudRecord record;
        record.id = recordId();
        record.recordType = recordType;
        record.fields = { { QStringLiteral("brainName"), m_brainName }, { QStringLiteral("autoSync"), 1 },
            { QStringLiteral("brainModel"), m_modelName }, { QStringLiteral("providerName"), m_providerName },
            { QStringLiteral("contextToken"), m_contextToken } };
        record.assets.insert(shareFileField, *archive);
        auto sharing = createOrModifyShare(std::move(record));
        co_return co_await std::move(sharing);
    }
    CloudRecord record = std::move(*fetched);
    print(QStringLiteral("existing record"));
    if (updateFile) {
        auto archive = compressBrain();
        trackLog(QStringLiteral("ShareBrain"));
        if (!archive) {
            co_return std::nullopt;
        }
        // Only the archive changes: the settings keep the values of the first upload.
        CloudRecord changed;
        changed.id = record.id;
        changed.recordType = record.recordType;
        changed.fields = record.fields;
        // createOrModifyShare decides by this reference whether a share exists, so it travels with
        // the rebuilt record.
        changed.shareReference = record.shareReference;
        changed.assets.insert(shareFileField, *archive);
        auto savedPending = m_services.cloud->saveRecord(CloudScope::Private, std::move(changed));
        auto saved = co_await std::move(savedPending);
        if (!self) {
            co_return std::nullopt;
        }
        if (!saved) {
            print(QStringLiteral("Error saving new UPDATED record: ") + saved.error().message());
            trackLog(
                QStringLiteral("ShareBrain.Error.Record"), { { QStringLiteral("info"), saved.error().message() } });
            co_return std::nullopt;
        }
        // Continues with the record as the cloud returned it, not with the copy fetched before the
        // save.
        record = std::move(*saved);
    }
    auto sharing = createOrModifyShare(std::move(record));
    co_return co_await std::move(sharing);
}

// A record that already refers to a share gives the URL of that share, so links handed out earlier
// are not replaced by a new one. Otherwise a share is created, titled with the brain's name and
// open to the public for reading only.
QCoro::Task<std::optional<QUrl>> iCloudShare::createOrModifyShare(CloudRecord record)
{
    print(QStringLiteral("createOrModifyShare"));
    QPointer<iCloudShare> self(this);
    if (record.shareReference) {
        print(QStringLiteral("SHARE EXISTS"));
        auto sharePending = m_services.cloud->fetchShare(CloudScope::Private, *record.shareReference);
        auto share = co_await std::move(sharePending);
        if (!self || !share || share->url.isEmpty()) {
            co_return std::nullopt;
        }
        co_return share->url;
    }
    CloudShare share;
    share.title = m_brainName;
    share.shareType = shareType;
    share.publicReadOnly = true;
    print(QStringLiteral("Trying to share*"));
    // Record and share go out in one request. On a first upload this is also what stores the
    // record, since generateShareURL has not saved it before.
    auto savedPending = m_services.cloud->saveRecordWithShare(std::move(record), std::move(share));
    auto saved = co_await std::move(savedPending);
    if (!self) {
        co_return std::nullopt;
    }
    if (!saved) {
        print(QStringLiteral("Error saving share: ") + saved.error().message());
        trackLog(QStringLiteral("ShareBrain.Saving.Error"), { { QStringLiteral("info"), saved.error().message() } });
        co_return std::nullopt;
    }
    co_return saved->url;
}

// Deletes the record itself from the private database. A record that is already gone counts as
// success, so a repeated call also returns true; an empty record name returns false without a
// request.
QCoro::Task<bool> iCloudShare::stopSharing()
{
    print(QStringLiteral("stopSharing"));
    if (m_recordName.isEmpty()) {
        co_return false;
    }
    QPointer<iCloudShare> self(this);
    auto deletedPending = m_services.cloud->deleteRecord(CloudScope::Private, recordId());
    auto deleted = co_await std::move(deletedPending);
    if (!self) {
        co_return false;
    }
    if (!deleted && deleted.error().code() != CloudUnknownItem) {
        print(QStringLiteral("Could not stop sharing: ") + deleted.error().message());
        co_return false;
    }
    print(QStringLiteral("Deleting shared record not CKShare"));
    co_return true;
}

// Keeps two answers apart: an empty list means that nobody else takes part, no value means that it
// could not be found out. The owner is left out of the list.
QCoro::Task<std::optional<QList<CloudParticipant>>> iCloudShare::getParticipants()
{
    print(QStringLiteral("getParticipants"));
    using Participants = std::optional<QList<CloudParticipant>>;
    if (m_recordName.isEmpty()) {
        co_return QList<CloudParticipant>();
    }
    QPointer<iCloudShare> self(this);
    auto recordPending = m_services.cloud->fetchRecord(CloudScope::Private, recordId());
    auto record = co_await std::move(recordPending);
    if (!self) {
        co_return Participants();
    }
    if (!record) {
        print(QStringLiteral("ERROR PART"), record.error().describe());
        // Never shared (or the zone was never made): nobody to list.
        if (record.error().code() == CloudUnknownItem || record.error().code() == CloudZoneNotFound) {
            co_return QList<CloudParticipant>();
        }
        co_return Participants();
    }
    print(QStringLiteral("PARTICIPANT Record found"));
    if (!record->shareReference) {
        co_return QList<CloudParticipant>();
    }
    auto sharePending = m_services.cloud->fetchShare(CloudScope::Private, *record->shareReference);
    auto share = co_await std::move(sharePending);
    if (!self) {
        co_return Participants();
    }
    if (!share) {
        print(QStringLiteral("No share"));
        // The record can still refer to a share that no longer exists. That counts as nobody
        // taking part, while other errors leave the answer open.
        co_return share.error().code() == CloudUnknownItem ? Participants(QList<CloudParticipant>()) : Participants();
    }
    QList<CloudParticipant> others;
    for (const CloudParticipant& p : share->participants) {
        if (p.role != CloudParticipant::Role::Owner) {
            others.append(p);
        }
    }
    co_return others;
}

// Accepting the invite yields the ID of the shared root record, which setupSharedRecord then
// fetches. The shared database is not queried before the invite is accepted.
QCoro::Task<std::optional<BrainItemNew>> iCloudShare::setupiCloudReceiver(QUrl shareUrl)
{
    print(QStringLiteral("setupiCloudReceiver"));
    QPointer<iCloudShare> self(this);
    auto acceptedPending = m_services.cloud->acceptShare(shareUrl);
    auto accepted = co_await std::move(acceptedPending);
    if (!self) {
        co_return std::nullopt;
    }
    if (!accepted) {
        trackLog(
            QStringLiteral("ShareBrain.Receive.Error"), { { QStringLiteral("info"), accepted.error().message() } });
        if (m_services.showError) {
            m_services.showError(QStringLiteral("Brain share failed"),
                QStringLiteral("Something went wrong with the share invite.\n") + accepted.error().message());
        }
        co_return std::nullopt;
    }
    trackLog(QStringLiteral("ShareBrainReceiveAccepted"));
    auto fetching = setupSharedRecord(accepted->rootRecordId);
    co_return co_await std::move(fetching);
}

// Loads one shared record, has createOrUpdateBrain install it and opens the result. Unlike the
// change fetches, it reports a failed fetch to the user, because it follows directly on an invite.
QCoro::Task<std::optional<BrainItemNew>> iCloudShare::setupSharedRecord(CloudRecordId recordId)
{
    print(QStringLiteral("setupSharedRecord"));
    QPointer<iCloudShare> self(this);
    auto recordPending = m_services.cloud->fetchRecord(CloudScope::Shared, recordId);
    auto record = co_await std::move(recordPending);
    if (!self) {
        co_return std::nullopt;
    }
    if (!record) {
        print(QStringLiteral("Error fetching shared record**: ") + record.error().describe());
        if (m_services.showError) {
            m_services.showError(QStringLiteral("Share failed"),
                QStringLiteral("Something went wrong with the shared record.\n") + record.error().message());
        }
        co_return std::nullopt;
    }
    // The path is copied out before the record is moved into createOrUpdateBrain below; afterwards
    // the record's assets can no longer be relied on.
    const QString file = record->assets.value(shareFileField);
    if (file.isEmpty() || !QFileInfo(file).isReadable()) {
        co_return std::nullopt;
    }
    auto creating = createOrUpdateBrain(std::move(*record), file);
    auto brain = co_await std::move(creating);
    if (!self) {
        co_return std::nullopt;
    }
    // The window opens on the brain only when there is one to show.
    if (brain && m_services.openBrain) {
        m_services.openBrain(brain->name.value_or(QString()));
    }
    co_return brain;
}

// Allows one restart, so a token that has expired leads to a single new attempt and not to an
// endless loop.
QCoro::Task<void> iCloudShare::receiveZoneChanges()
{
    {
        auto pending = receiveZoneChangesOnce(true);
        co_await std::move(pending);
    }
}

// Works on two levels: the database token tells which zones changed, and each of these zones is
// then fetched with a token of its own. mayRestart is true on the first pass and false on the
// repeated one.
QCoro::Task<void> iCloudShare::receiveZoneChangesOnce(bool mayRestart)
{
    print(QStringLiteral("receiveZoneChanges"));
    QPointer<iCloudShare> self(this);
    auto changesPending = m_services.cloud->fetchDatabaseChanges(serverChangeToken(tokenKey));
    auto changes = co_await std::move(changesPending);
    if (!self) {
        co_return;
    }
    if (!changes) {
        trackLog(
            QStringLiteral("ShareBrain.Error.ReceiveZone"), { { QStringLiteral("error"), changes.error().message() } });
        print(QStringLiteral("Error fetching database changes: ") + changes.error().describe());
        if (changes.error().code() == CloudChangeTokenExpired && mayRestart) {
            print(QStringLiteral("Fetching again"));
            // Clearing the token before the second pass makes that pass ask with an empty one;
            // otherwise it would send the expired token again.
            setServerChangeToken({}, tokenKey);
            {
                auto pending = receiveZoneChangesOnce(false);
                co_await std::move(pending);
            }
        }
        co_return;
    }
    for (const CloudZoneId& zone : changes->changedZones) {
        print(QStringLiteral("Fetch the changes in this zone"));
        {
            auto pending = fetchZoneChangesOnce(zone, true);
            co_await std::move(pending);
        }
        // Fetching a zone can take long enough for this object to disappear, and the next round as
        // well as the token below need its members.
        if (!self) {
            co_return;
        }
    }
    // Stored after the loop, so if the object goes away midway the old token remains and the next
    // call is told about the same zones again.
    setServerChangeToken(changes->token, tokenKey);
}

QCoro::Task<void> iCloudShare::fetchZoneChanges(CloudZoneId zone)
{
    {
        auto pending = fetchZoneChangesOnce(std::move(zone), true);
        co_await std::move(pending);
    }
}

// Fetches the changes of one shared zone since its stored token and installs each changed record
// that carries a readable archive; the others are skipped. An expired token is cleared and the
// fetch repeated once, as on the database level.
QCoro::Task<void> iCloudShare::fetchZoneChangesOnce(CloudZoneId zone, bool mayRestart)
{
    print(QStringLiteral("fetchZoneChanges"));
    const QString key = zoneTokenKey(zone);
    QPointer<iCloudShare> self(this);
    auto changesPending = m_services.cloud->fetchZoneChanges(CloudScope::Shared, zone, serverChangeToken(key));
    auto changes = co_await std::move(changesPending);
    if (!self) {
        co_return;
    }
    if (!changes) {
        print(QStringLiteral("Error fetching zone changes: ") + changes.error().describe());
        if (changes.error().code() == CloudChangeTokenExpired && mayRestart) {
            print(QStringLiteral("Fetching again ZONE CHANGES**"));
            setServerChangeToken({}, key);
            {
                auto pending = fetchZoneChangesOnce(zone, false);
                co_await std::move(pending);
            }
            // The repeated pass has already handled the records and stored its own token, so this
            // pass must not go on with its failed result.
            co_return;
        }
        trackLog(
            QStringLiteral("ShareBrain.Error.FetchZone"), { { QStringLiteral("error"), changes.error().message() } });
        co_return;
    }
    for (CloudRecord& record : changes->changedRecords) {
        print(QStringLiteral("fetchZoneChanges Updated record"));
        // Taken as a copy because the record is moved into createOrUpdateBrain a few lines further
        // down.
        const QString file = record.assets.value(shareFileField);
        if (file.isEmpty() || !QFileInfo(file).isReadable()) {
            continue;
        }
        print(QStringLiteral("Calling create/update brainn"));
        // The records are awaited one after another, so two archives from this zone are not
        // unpacked at the same time by this loop.
        auto updating = createOrUpdateBrain(std::move(record), file);
        co_await std::move(updating);
        if (!self) {
            co_return;
        }
    }
    for (int i = 0; i < changes->deletedRecords.size(); ++i) {
        // The owner stopped sharing: the received brain stays on this computer.
        print(QStringLiteral("fetchZoneChanges deleted record"));
    }
    // Stored after the records were gone through. If the object is destroyed during the loop, this
    // line is not reached and the same changes are delivered again.
    setServerChangeToken(changes->token, key);
}

// Checks the record's fields first, then has a worker unpack the archive and update the store. No
// value means that no brain was installed; a record without a brain name ends here without a
// message.
QCoro::Task<std::optional<BrainItemNew>> iCloudShare::createOrUpdateBrain(CloudRecord record, QString fileURL)
{
    print(QStringLiteral("createOrUpdateBrain"));
    const QString receivedName = shareFieldText(record, QStringLiteral("brainName"));
    if (receivedName.isEmpty()) {
        co_return std::nullopt;
    }
    // The suffix marks the brain as received: "Notes" becomes "Notes-shared". If that name is
    // taken locally, the worker adds a number.
    const QString name = receivedName + QStringLiteral("-shared");
    const QString model = shareFieldText(record, QStringLiteral("brainModel"));
    const QString provider = shareFieldText(record, QStringLiteral("providerName"));
    const QString contextToken = shareFieldText(record, QStringLiteral("contextToken"));
    // From here on the object stands for the received brain, and brainFolder and the title of a
    // new share use this name. It is the name before a possible number is added.
    m_brainName = name;

    // A brain that uses bm25Model skips this check, and so does a caller that supplies no provider
    // list.
    if (model != bm25Model && m_services.embeddingProviders) {
        const QMap<QString, QStringList> providers = m_services.embeddingProviders();
        // Refuses only when the provider is known and does not list the model. If p offers m1, a
        // brain with p and m2 is refused, while an unknown provider or an empty list lets it pass.
        if (!providers.isEmpty() && providers.contains(provider) && !providers.value(provider).contains(model)) {
            if (m_services.showError) {
                m_services.showError(QStringLiteral("Brain cannot be loaded"),
                    QStringLiteral("The model '") + model + QStringLiteral("' is not available for provider '")
                        + provider + QStringLiteral("'. Please ensure you have access to this model and try again."));
            }
            co_return std::nullopt;
        }
    }
    // Needs both fields to be empty; a record that names just one of them goes on.
    if (model.isEmpty() && provider.isEmpty()) {
        if (m_services.showError) {
            m_services.showError(QStringLiteral("Brain can not be loaded"),
                QStringLiteral("You don't have support for large embedding model that this brain uses. "
                               "Please add OpenAI key under 'AI providers' tab, and retry."));
        }
        co_return std::nullopt;
    }

    // Prepared for each received record, but used only if the worker finds no brain with the same
    // shared ID. It is marked as shared by another person and gets a new local ID.
    BrainItemNew fresh;
    fresh.name = name;
    fresh.model = model;
    fresh.provider = provider;
    fresh.previousModel = model;
    fresh.brainId = QUuid::createUuid();
    fresh.sharedByOther = true;
    fresh.systemHeadline = m_services.genericSystemMessage;
    fresh.contextToken = shareContextToken(contextToken);
    fresh.createdDate = QDateTime::currentDateTimeUtc();
    fresh.lastUpdatedDate = fresh.createdDate;
    // The owner's account is part of the key: two owners' brains never share one local brain.
    fresh.sharedID = record.id.zone.owner + u'/' + record.id.recordName;

    QPointer<iCloudShare> self(this);
    // The worker owns its context: it stays safe to use (it only fails) should the store go first.
    std::shared_ptr<StoreContext> context = m_services.mainStore->newBackgroundContext();
    // These values are copied into locals because the lambda captures no pointer to this object,
    // which may be gone before the worker finishes.
    const QString brains = m_services.brainsDirectory;
    const brainarchive::Limits limits = m_services.limits;
    const QString sharedID = *fresh.sharedID;
    // Named before awaiting: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
    auto work = offload([context, brains, limits, fileURL, sharedID, fresh]() {
        return shareApplyReceivedBrain(context, brains, limits, fileURL, sharedID, fresh);
    });
    ReceivedBrain received = co_await std::move(work);
    if (!self) {
        // The worker has finished by then, so its result is still returned, but the callbacks in
        // m_services can no longer be reached.
        co_return received.brain;
    }
    if (!received.brain) {
        print(QStringLiteral("Could not perform operation: ") + received.error);
        co_return std::nullopt;
    }
    // Called for a newly inserted brain only; replacing the folder of an existing one does not
    // trigger it.
    if (received.created && m_services.buildBrains) {
        m_services.buildBrains();
    }
    co_return received.brain;
}

} // namespace corvane

#include "moc_iCloudShare.cpp"
