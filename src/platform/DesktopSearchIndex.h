#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

/// One entry of the desktop's search index: found by its display name, opened by its identifier.
struct SearchIndexEntry
{
    QString identifier;
    QString displayName;
    QString domain;

    bool operator==(const SearchIndexEntry&) const = default;
};

/// Entries the desktop's own search finds (the user's presets). Fire and forget: a failure is only
/// the index's business. This desktop has no such index, so its implementation keeps nothing.
class DesktopSearchIndex
{
public:
    virtual ~DesktopSearchIndex();
    virtual bool isAvailable() const = 0;
    /// Adds the entry or replaces the one with its identifier.
    virtual void index(const SearchIndexEntry& entry) = 0;
    virtual void remove(const QStringList& identifiers, const QString& domain) = 0;
};

/// Linux: no desktop search to feed.
class NoDesktopSearchIndex final : public DesktopSearchIndex
{
public:
    bool isAvailable() const override { return false; }
    void index(const SearchIndexEntry&) override { }
    void remove(const QStringList&, const QString&) override { }
};

/// Tests: keeps the entries as an index would and records every call.
class RecordingDesktopSearchIndex final : public DesktopSearchIndex
{
public:
    bool isAvailable() const override { return true; }
    void index(const SearchIndexEntry& entry) override;
    void remove(const QStringList& identifiers, const QString& domain) override;

    QList<SearchIndexEntry> entries;
    /// "index <id>" and "remove <ids>" in call order.
    QStringList calls;
};

} // namespace corvane
