#pragma once

#include "foundation/Result.h"
#include "store/StoreContext.h"
#include "store/StoreTypes.h"

#include <QObject>

#include <memory>

namespace corvane {

namespace store_detail {
/// What a store shares with its contexts: the file, how to open it, and whether it is open. It
/// outlives the store as long as any context holds it, so work handed to a worker never reaches
/// into a store that is gone; it only learns that the store closed.
struct StoreCore;
} // namespace store_detail

/// One store file: opened (and migrated) when created, on the thread that creates it, which must
/// be the GUI thread of the views that observe it. Only a file that is not a database, is corrupt
/// or fails its migration is moved aside under a time-stamped name (never deleted) for a fresh
/// one. A store that cannot be used for now (busy or locked by another program, a read or write
/// error, a full disk, no permission) is reported and stays closed with its file untouched, so a
/// passing cause never makes the user's data disappear; `reopen()` tries again.
class ObjectStore : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Loaded,
        /// The old file was moved aside and a fresh store opened.
        Rebuilt,
        /// The file could not be used for now and was left as it is; every fetch and save fails
        /// until `reopen()` succeeds.
        Closed,
        /// Neither the file nor a fresh one could be opened; every fetch and save fails.
        Unavailable,
    };

    ObjectStore(StoreDefinition definition, StoreProfile profile, QString folder, StoreServices services = {},
        QObject* parent = nullptr);
    ~ObjectStore() override;

    State state() const;
    bool isLoaded() const;
    const QString& name() const { return m_definition.name; }
    QString filePath() const;
    /// Where the unreadable file was moved, when it was.
    const QString& quarantinedPath() const { return m_quarantinedPath; }
    /// Why the store is closed or unavailable; empty while it is loaded.
    const std::optional<AppError>& openError() const { return m_openError; }

    /// Tries to open a closed store again (the other program quit, space was freed). Reports a
    /// failure as the first attempt did; does nothing unless the store is closed. GUI thread.
    State reopen();

    /// The context of the GUI thread.
    StoreContext& viewContext() { return *m_viewContext; }
    /// How many saves from any context have changed the entity (its `entityName`), plus the
    /// store's reopenings; a reader may keep rows it read while this stays the same.
    quint64 changeCount(const QString& entity) const;
    /// A context for one worker thread; it opens its own connection on first use. It may be made
    /// on one thread and handed to another, and may outlive the store: it then only fails.
    std::unique_ptr<StoreContext> newBackgroundContext();

    /// Saves the view context. The main stack reports a missing store even when nothing changed;
    /// the other stacks do nothing without changes. A failed save leaves nothing pending (see
    /// `StoreContext::save`).
    Result<void> save();

    /// Deletes a record through the view context, then saves.
    template<typename T> Result<void> deleteObject(const T& record)
    {
        m_viewContext->remove(record);
        return save();
    }

    /// Opens a connection with the store's options; for contexts.
    Result<sqlite::Database> openConnection() const;

Q_SIGNALS:
    /// After every successful save of any of the store's contexts; always on the store's thread,
    /// so view models can refetch right away.
    void didSave(const corvane::StoreChanges& changes);

private:
    friend class StoreContext;

    enum class FailureKind
    {
        /// Not a database, or a damaged one: moved aside.
        Corrupt,
        /// A migration step failed, or the file is from a newer program: moved aside.
        MigrationFailed,
        /// Busy, locked, I/O, full disk, permission: left as it is, the store stays closed.
        Closed,
    };
    struct OpenFailure
    {
        FailureKind kind;
        AppError error;
    };

    void open();
    std::optional<OpenFailure> openAndMigrate();
    void recover(const OpenFailure& failure);
    void reportClosed(const OpenFailure& failure);
    bool moveAside(FailureKind kind, QString* error);
    void setState(State state);
    void track(const QString& event, const QStringList& info) const;
    QString failureEvent() const;

    StoreDefinition m_definition;
    StoreProfile m_profile;
    QString m_folder;
    StoreServices m_services;
    std::shared_ptr<store_detail::StoreCore> m_core;
    QString m_quarantinedPath;
    std::optional<AppError> m_openError;
    std::unique_ptr<StoreContext> m_viewContext;
};

} // namespace corvane

Q_DECLARE_METATYPE(corvane::StoreChanges)
