/*
 * Creates, reads and changes integration records, and keeps the last brain's rows so that repeated
 * asks need no fetch. Reads go through `of` for a whole brain or `stored` for one record; `rename`
 * and `markRefreshed` start from `stored`, change a copy, hand it back to the view context and
 * save. When such a save fails, it is rolled back and its error returned. `addMissingKinds`
 * differs: it works in the caller's context and leaves the save to the caller.
 */
#include "brain/BrainIntegrationRecords.h"

#include "foundation/DebugLog.h"
#include "store/ObjectStore.h"

#include <QDateTime>

#include <algorithm>

namespace corvane {

namespace {

/// The first letter of each word upper-case and the rest lower-case, as the titles of new
/// integrations have always been written ("appleNotes" gives "Applenotes").
QString capitalizedWords(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            // A run of spaces arms the next letter once: "my  notes" gives "My  Notes".
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

} // namespace

const QString BrainIntegrationRecords::storeClosedText = QStringLiteral("The brain store is not open.");

// Codes used here: 2 the store is closed, 3 the record is gone, 4 the new title is empty.
AppError BrainIntegrationRecords::error(int code, const QString& message)
{
    return AppError(QStringLiteral("Corvane.Integration"), code, message);
}

BrainIntegrationRecords::BrainIntegrationRecords(QPointer<ObjectStore> store)
    : m_store(std::move(store))
{ }

QList<indexing::IntegrationType> BrainIntegrationRecords::listedKinds()
{
    return { indexing::IntegrationType::AppleNotes, indexing::IntegrationType::Devonthink,
        indexing::IntegrationType::Loqseq, indexing::IntegrationType::Notion, indexing::IntegrationType::Obsidian,
        indexing::IntegrationType::Roam, indexing::IntegrationType::Zoom };
}

ExternalIntegration BrainIntegrationRecords::newRecord(const BrainItemNew& brain, indexing::IntegrationType type)
{
    // One reading of the clock, so a fresh record has equal created and updated times.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ExternalIntegration record;
    record.externalIntergrationID = QUuid::createUuid();
    record.integrationType = indexing::rawValue(type);
    record.title = capitalizedWords(indexing::rawValue(type));
    record.isActive = false;
    record.autoSync = brain.autoSync;
    record.brainID = brain.brainId;
    record.createdDate = now;
    record.lastUpdatedDate = now;
    // `of` finds records by this object id and not by `brainID`, and answers nothing for a null
    // one, so the brain needs its object id before its records are made.
    record.brainItemNew = brain.objectId;
    return record;
}

QList<ExternalIntegration> BrainIntegrationRecords::of(const QUuid& brainRecord) const
{
    if (!m_store || !m_store->isLoaded() || brainRecord.isNull()) {
        return {};
    }
    const ObjectStore* store = m_store.data();
    // Counted before the read: a save that lands during it makes the next ask read again.
    const quint64 changes = store->changeCount(QString::fromLatin1(ExternalIntegration::entityName));
    // The count belongs to one store, so the store is compared along with it. When all three
    // match, no integration save came between and the kept rows still hold.
    if (m_read && m_read->store == store && m_read->brain == brainRecord && m_read->changes == changes) {
        return m_read->rows;
    }
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("brainItemNew"), brainRecord);
    request.sort = { SortOrder { QStringLiteral("createdDate"), true } };
    Result<QList<ExternalIntegration>> found = m_store->viewContext().fetch<ExternalIntegration>(request);
    if (!found) {
        m_read.reset();
        print("Could not read the brain's integrations: ", found.error());
        return {};
    }
    m_read = Read { store, brainRecord, changes, *found };
    return *found;
}

Result<ExternalIntegration> BrainIntegrationRecords::stored(const QUuid& integrationRecord) const
{
    if (!m_store || !m_store->isLoaded()) {
        return error(2, storeClosedText);
    }
    Result<std::optional<ExternalIntegration>> found
        = m_store->viewContext().fetchObject<ExternalIntegration>(integrationRecord);
    if (!found) {
        return found.error();
    }
    // The fetch can succeed and still find nothing; that differs from a read error and gets its
    // own code.
    if (!found->has_value()) {
        return error(3, QStringLiteral("The integration no longer exists."));
    }
    return **found;
}

void BrainIntegrationRecords::addMissingKinds(const BrainItemNew& brain, StoreContext& context) const
{
    const QList<ExternalIntegration> existing = of(brain.objectId);
    for (const indexing::IntegrationType type : listedKinds()) {
        const QString raw = indexing::rawValue(type);
        // Kinds are matched by raw value, so a renamed or inactive record still counts as present.
        // A brain holding just Notion and Zoom gets the other five of the seven.
        const bool present = std::any_of(existing.cbegin(), existing.cend(),
            [&raw](const ExternalIntegration& record) { return record.integrationType == raw; });
        if (!present) {
            ExternalIntegration record = newRecord(brain, type);
            context.insert(record);
        }
    }
}

// Does not look for an existing record of this type: a second call makes a second record.
Result<void> BrainIntegrationRecords::add(const BrainItemNew& brain, indexing::IntegrationType type)
{
    if (!m_store || !m_store->isLoaded()) {
        return error(2, storeClosedText);
    }
    StoreContext& context = m_store->viewContext();
    ExternalIntegration record = newRecord(brain, type);
    context.insert(record);
    if (Result<void> saved = context.save(); !saved) {
        // The view context outlives this call; without the rollback the failed insert would stay
        // pending and go out with a later save.
        context.rollback();
        return saved;
    }
    return {};
}

Result<void> BrainIntegrationRecords::rename(const QUuid& integrationRecord, const QString& title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        return error(4, QStringLiteral("An integration needs a name."));
    }
    Result<ExternalIntegration> found = stored(integrationRecord);
    if (!found) {
        return found.error();
    }
    // A successful `stored` has already shown the store to be open, so `m_store` needs no second
    // check.
    StoreContext& context = m_store->viewContext();
    ExternalIntegration record = *found;
    record.title = trimmed;
    record.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    context.update(record);
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    return {};
}

Result<void> BrainIntegrationRecords::markRefreshed(const QUuid& integrationRecord)
{
    Result<ExternalIntegration> found = stored(integrationRecord);
    if (!found) {
        return found.error();
    }
    StoreContext& context = m_store->viewContext();
    ExternalIntegration record = *found;
    record.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    record.isActive = true;
    context.update(record);
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    return {};
}

} // namespace corvane
