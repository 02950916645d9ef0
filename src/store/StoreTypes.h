#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <functional>

namespace corvane {

inline const QString storeErrorDomain = QStringLiteral("store");

enum StoreErrorCode
{
    /// `PersistenceError.storeNotLoaded`: the store could not be opened this run.
    StoreNotLoaded = 1,
    WrongThread = 2,
    UnknownField = 3,
    /// The file was written by a newer version of the program, or a migration step failed.
    MigrationFailed = 4,
    Corrupt = 5,
    Unreadable = 6,
};

/// What a save changed, announced on the store's own (GUI) thread after the commit.
struct StoreChanges
{
    QString storeName;
    QSet<QString> entities;
    QList<QUuid> inserted;
    QList<QUuid> updated;
    QList<QUuid> deleted;
    bool isEmpty() const { return entities.isEmpty(); }
};

/// One versioned slice of a store's schema. `steps[i]` brings the slice from version i to i + 1;
/// each step runs in its own transaction. Other domains add their own parts to a store (the
/// workflow tables, the redaction statistics) without touching the parts of this one.
struct SchemaPart
{
    QString name;
    QList<QStringList> steps;
    int version() const { return int(steps.size()); }
};

struct StoreDefinition
{
    QString name; // the file is "<name>.sqlite"
    QList<SchemaPart> parts;
};

/// The texts and behaviour that differ between the store stacks.
struct StoreProfile
{
    QString stackName; // "PersistenceController", names the usage events
    QString tag; // "" for the main stack, "CustomPrompt", "SuperCommand"
    /// The main stack refuses to save without a loaded store even when nothing changed.
    bool saveRequiresLoadedStore = false;
};

/// What the stores need from the rest of the program; every hook may be left empty.
struct StoreServices
{
    /// A usage event with its "info" texts; without a hook it goes to `trackLog`.
    std::function<void(const QString& event, const QStringList& info)> track;
    /// The recovery alert; called on the GUI thread, after the opening thread went on.
    std::function<void(const QString& message, const QString& informativeText)> alert;
    /// The alert of a store that stays closed for now (busy, locked, full disk, no permission):
    /// `tryAgain` opens it again when the cause is gone, and reports again when it is not. Without
    /// this hook the plain alert is used.
    std::function<void(const QString& message, const QString& informativeText, std::function<void()> tryAgain)>
        closedAlert;
    /// How long opening and saving wait for another connection's lock before giving up.
    std::chrono::milliseconds busyTimeout { 5000 };
};

} // namespace corvane
