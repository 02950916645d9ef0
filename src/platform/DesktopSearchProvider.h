#pragma once

#include "platform/DesktopSearchIndex.h"

#include <QObject>

namespace corvane {

/// The desktop's search over the session bus: GNOME Shell's search providers
/// ("org.gnome.Shell.SearchProvider2") and KDE's runners ("org.kde.krunner1") ask the program with
/// what the user types and get the matching entries (name, description, icon); choosing one comes
/// back through the activation handler. The shells find the program by the registration files the
/// install step puts in place. Without a session bus, or on a desktop whose shell asks no program,
/// the entries are kept and nobody asks: nothing is said. GUI thread.
class DesktopSearchProvider final : public QObject, public DesktopSearchIndex
{
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("com.vostan.corvane.SearchProvider");
    static inline const QString objectPath = QStringLiteral("/com/vostan/corvane/SearchProvider");
    /// The freedesktop icon every entry shows: choosing one pastes its text.
    static inline const QString entryIcon = QStringLiteral("edit-paste");

    explicit DesktopSearchProvider(QObject* parent = nullptr);
    ~DesktopSearchProvider() override;

    /// True once the program answers on the session bus.
    bool isAvailable() const override { return m_published; }
    void index(const SearchIndexEntry& entry) override;
    void remove(const QStringList& identifiers, const QString& domain) override;

    // What the shells ask, through the bus adaptors.
    QList<SearchIndexEntry> find(const QStringList& terms) const { return matchingEntries(m_entries, terms); }
    /// The entries of these identifiers that are still kept, in the order asked.
    QList<SearchIndexEntry> entriesOf(const QStringList& identifiers) const;
    /// The user chose the entry; one no longer kept is ignored.
    void choose(const QString& identifier);

private:
    /// Answers on the session bus from the first entry on, so a shell never finds the program
    /// with nothing to offer.
    void publish();

    QList<SearchIndexEntry> m_entries;
    bool m_tried = false;
    bool m_published = false;
};

} // namespace corvane
