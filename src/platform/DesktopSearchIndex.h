#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

/// One entry of the desktop's search index: found by its display name (and its description),
/// opened by its identifier.
struct SearchIndexEntry
{
    QString identifier;
    QString displayName;
    QString domain;
    /// A line under the name where the desktop's search shows one; may be empty.
    QString description;

    bool operator==(const SearchIndexEntry&) const = default;
};

/// The domain of the presets' entries, built-in and the user's own.
inline const QString presetSearchDomain = QStringLiteral("corvane");

/// The entries of `entries` that every one of `terms` finds (case-insensitively, in the display
/// name or the description), in the order kept; an entry named exactly as the terms read comes
/// first. No terms find nothing.
QList<SearchIndexEntry> matchingEntries(const QList<SearchIndexEntry>& entries, const QStringList& terms);

/// Entries the desktop's own search finds (the user's presets). Fire and forget: a failure is only
/// the index's business. The user choosing an entry there comes back through the activation
/// handler, with the entry's identifier.
class DesktopSearchIndex
{
public:
    using ActivationHandler = std::function<void(const QString& identifier)>;

    virtual ~DesktopSearchIndex();
    /// Whether a desktop search can ask for the entries (the program answers it).
    virtual bool isAvailable() const = 0;
    /// Adds the entry or replaces the one with its identifier.
    virtual void index(const SearchIndexEntry& entry) = 0;
    virtual void remove(const QStringList& identifiers, const QString& domain) = 0;
    /// Replaces the handler; an empty one drops what the user chooses.
    void setActivationHandler(ActivationHandler handler) { m_onActivated = std::move(handler); }

protected:
    /// The user chose the entry of `identifier` in the desktop's search.
    void activated(const QString& identifier) const;

private:
    ActivationHandler m_onActivated;
};

/// Tests: keeps the entries as an index would and records every call.
class RecordingDesktopSearchIndex final : public DesktopSearchIndex
{
public:
    bool isAvailable() const override { return true; }
    void index(const SearchIndexEntry& entry) override;
    void remove(const QStringList& identifiers, const QString& domain) override;
    /// As the user choosing the entry of `identifier` in the desktop's search.
    void choose(const QString& identifier) const { activated(identifier); }

    QList<SearchIndexEntry> entries;
    /// "index <id>" and "remove <ids>" in call order.
    QStringList calls;
};

} // namespace corvane
