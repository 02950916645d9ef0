#include "platform/DesktopSearchProvider.h"

#include "foundation/DebugLog.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMetaType>
#include <QVariantMap>

#include <algorithm>

namespace corvane::desktop_search_detail {

/// One answer of a runner: id, text, icon name, kind of match, relevance and further properties.
struct RunnerMatch
{
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};

/// One action a runner offers on its matches: id, text, icon name.
struct RunnerAction
{
    QString id;
    QString text;
    QString iconName;
};

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerMatch& match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerMatch& match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const RunnerAction& action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RunnerAction& action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

} // namespace corvane::desktop_search_detail

Q_DECLARE_METATYPE(corvane::desktop_search_detail::RunnerMatch)
Q_DECLARE_METATYPE(corvane::desktop_search_detail::RunnerAction)

namespace corvane::desktop_search_detail {

// The kinds of match a runner reports: the runner interface's exact and possible matches.
constexpr int exactMatch = 100;
constexpr int possibleMatch = 20;

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<RunnerMatch>();
        qDBusRegisterMetaType<QList<RunnerMatch>>();
        qDBusRegisterMetaType<RunnerAction>();
        qDBusRegisterMetaType<QList<RunnerAction>>();
        qDBusRegisterMetaType<QList<QVariantMap>>();
        return true;
    }();
    static_cast<void>(registered);
}

QStringList identifiers(const QList<SearchIndexEntry>& entries)
{
    QStringList ids;
    for (const SearchIndexEntry& entry : entries) {
        ids << entry.identifier;
    }
    return ids;
}

/// GNOME Shell's search: result identifiers for the typed terms, then their names and icons.
class ShellSearchAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    explicit ShellSearchAdaptor(DesktopSearchProvider* provider)
        : QDBusAbstractAdaptor(provider)
        , m_provider(provider)
    { }

public Q_SLOTS:
    QStringList GetInitialResultSet(const QStringList& terms) { return identifiers(m_provider->find(terms)); }

    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms)
    {
        QStringList narrowed;
        for (const QString& id : identifiers(m_provider->find(terms))) {
            if (previousResults.contains(id)) {
                narrowed << id;
            }
        }
        return narrowed;
    }

    QList<QVariantMap> GetResultMetas(const QStringList& ids)
    {
        QList<QVariantMap> metas;
        for (const SearchIndexEntry& entry : m_provider->entriesOf(ids)) {
            QVariantMap meta;
            meta.insert(QStringLiteral("id"), entry.identifier);
            meta.insert(QStringLiteral("name"), entry.displayName);
            meta.insert(QStringLiteral("gicon"), DesktopSearchProvider::entryIcon);
            if (!entry.description.isEmpty()) {
                meta.insert(QStringLiteral("description"), entry.description);
            }
            metas << meta;
        }
        return metas;
    }

    void ActivateResult(const QString& identifier, const QStringList&, uint) { m_provider->choose(identifier); }

    // The shell's "show all results in the application": the program has no search view of
    // presets to open, and opening nothing is better than a window the user did not ask for.
    void LaunchSearch(const QStringList&, uint) { }

private:
    DesktopSearchProvider* m_provider;
};

/// KDE's runners: matches for the typed query, then the one the user runs.
class RunnerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    explicit RunnerAdaptor(DesktopSearchProvider* provider)
        : QDBusAbstractAdaptor(provider)
        , m_provider(provider)
    { }

public Q_SLOTS:
    QList<corvane::desktop_search_detail::RunnerAction> Actions() { return {}; }

    QList<corvane::desktop_search_detail::RunnerMatch> Match(const QString& query)
    {
        QList<RunnerMatch> matches;
        const QString typed = query.simplified();
        for (const SearchIndexEntry& entry : m_provider->find({ typed })) {
            const bool exact = entry.displayName.compare(typed, Qt::CaseInsensitive) == 0;
            RunnerMatch match { entry.identifier, entry.displayName, DesktopSearchProvider::entryIcon,
                exact ? exactMatch : possibleMatch, exact ? 1.0 : 0.7, {} };
            if (!entry.description.isEmpty()) {
                match.properties.insert(QStringLiteral("subtext"), entry.description);
            }
            // No further actions: running a match is all there is to do with it.
            match.properties.insert(QStringLiteral("actions"), QStringList());
            matches << match;
        }
        return matches;
    }

    void Run(const QString& matchId, const QString&) { m_provider->choose(matchId); }

    void Teardown() { }

private:
    DesktopSearchProvider* m_provider;
};

} // namespace corvane::desktop_search_detail

namespace corvane {

using namespace desktop_search_detail;

DesktopSearchProvider::DesktopSearchProvider(QObject* parent)
    : QObject(parent)
{
    registerTypes();
    new ShellSearchAdaptor(this);
    new RunnerAdaptor(this);
}

DesktopSearchProvider::~DesktopSearchProvider()
{
    if (m_published) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(serviceName);
        bus.unregisterObject(objectPath);
    }
}

void DesktopSearchProvider::index(const SearchIndexEntry& entry)
{
    m_entries.removeIf([&entry](const SearchIndexEntry& held) {
        return held.identifier == entry.identifier && held.domain == entry.domain;
    });
    m_entries.append(entry);
    publish();
}

void DesktopSearchProvider::remove(const QStringList& identifiers, const QString& domain)
{
    m_entries.removeIf([&identifiers, &domain](const SearchIndexEntry& held) {
        return held.domain == domain && identifiers.contains(held.identifier);
    });
}

QList<SearchIndexEntry> DesktopSearchProvider::entriesOf(const QStringList& identifiers) const
{
    QList<SearchIndexEntry> found;
    for (const QString& id : identifiers) {
        const auto entry = std::find_if(m_entries.cbegin(), m_entries.cend(),
            [&id](const SearchIndexEntry& held) { return held.identifier == id; });
        if (entry != m_entries.cend()) {
            found << *entry;
        }
    }
    return found;
}

void DesktopSearchProvider::choose(const QString& identifier)
{
    if (!entriesOf({ identifier }).isEmpty()) {
        activated(identifier);
    }
}

void DesktopSearchProvider::publish()
{
    // Tried once: a desktop without a session bus stays without one for the program's life.
    if (m_tried) {
        return;
    }
    m_tried = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        print("The desktop search could not be offered: ", bus.lastError().message());
        return;
    }
    if (!bus.registerService(serviceName)) {
        print("The desktop search could not be offered: ", bus.lastError().message());
        bus.unregisterObject(objectPath);
        return;
    }
    m_published = true;
}

} // namespace corvane

#include "DesktopSearchProvider.moc"

#include "moc_DesktopSearchProvider.cpp"
