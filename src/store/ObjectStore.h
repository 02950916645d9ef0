#pragma once

#include "foundation/Result.h"
#include "store/StoreContext.h"
#include "store/StoreTypes.h"

#include <QObject>

#include <memory>

namespace corvane {

/// One store file: opened (and migrated) when created, on the thread that creates it, which must
/// be the GUI thread of the views that observe it. A store that cannot be opened is moved aside
/// under a time-stamped name (never deleted) and a fresh one is made; the state reached is kept
/// for the whole run.
class ObjectStore : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Loaded,
        /// The old file was moved aside and a fresh store opened.
        Rebuilt,
        /// Neither the file nor a fresh one could be opened; every fetch and save fails.
        Unavailable,
    };

    ObjectStore(StoreDefinition definition, StoreProfile profile, QString folder, StoreServices services = {},
        QObject* parent = nullptr);
    ~ObjectStore() override;

    State state() const { return m_state; }
    bool isLoaded() const { return m_state != State::Unavailable; }
    const QString& name() const { return m_definition.name; }
    QString filePath() const;
    /// Where the unreadable file was moved, when it was.
    const QString& quarantinedPath() const { return m_quarantinedPath; }

    /// The context of the GUI thread.
    StoreContext& viewContext() { return *m_viewContext; }
    /// A context for one worker thread; it opens its own connection on first use.
    std::unique_ptr<StoreContext> newBackgroundContext();

    /// Saves the view context. The main stack reports a missing store even when nothing changed;
    /// the other stacks do nothing without changes.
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
        Corrupt,
        MigrationFailed,
        Unreadable
    };
    struct OpenFailure
    {
        FailureKind kind;
        AppError error;
    };

    std::optional<OpenFailure> openAndMigrate();
    void recover(const OpenFailure& failure);
    bool moveAside(FailureKind kind, QString* error);
    void announce(StoreChanges changes);
    void track(const QString& event, const QStringList& info) const;

    StoreDefinition m_definition;
    StoreProfile m_profile;
    QString m_folder;
    StoreServices m_services;
    State m_state = State::Unavailable;
    QString m_quarantinedPath;
    std::unique_ptr<StoreContext> m_viewContext;
};

} // namespace corvane

Q_DECLARE_METATYPE(corvane::StoreChanges)
