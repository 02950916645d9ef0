#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class HttpClient;
class KeyValueStore;
} // namespace corvane

namespace corvane::support {

/// One lesson of the maker's catalogue.
struct SmartTip
{
    QString id;
    QString title;
    QString urlforvideo;
    QString urlformdfile;
    bool operator==(const SmartTip&) const = default;
};

/// The stored keys and the settings of smart tips. None of the addresses is built in.
namespace smartTipKeys {
inline const QString completed = QStringLiteral("CompletedSmartTips");
inline const QString viewedLinks = QStringLiteral("ViewedSmartTipLinks");
inline const QString integrationsCreated = QStringLiteral("IsIntegrationsCreated");
/// The folder of the catalogue on the maker's static host ("…/" + "SmartTip.json").
inline const QString catalogueBaseUrl = QStringLiteral("smartTipsBaseURL");
inline const QString helpCenterUrl = QStringLiteral("helpCenterURL");
/// The privacy-enhanced video host ("https://www.youtube-nocookie.com").
inline const QString videoEmbedHost = QStringLiteral("smartTipsVideoHost");
} // namespace smartTipKeys

/// The catalogue body: a JSON array of objects with the four string keys; anything else fails whole.
Result<QList<SmartTip>> decodeSmartTips(const QByteArray& body);

/// The embed address of a lesson's video: the last piece after "=" as the video id on the embed
/// host; none when that piece is not a video id (`[A-Za-z0-9_-]{1,64}`), so no outside text ever
/// becomes part of a path.
std::optional<QUrl> smartTipEmbedUrl(const QString& urlforvideo, const QString& embedHost);

/// Where "Try Now" takes the user.
class SmartTipRoutes
{
public:
    virtual ~SmartTipRoutes() = default;
    /// The main window on `route` ("dashboard", "home", "chat"), with the brain of that name
    /// selected when one is given, and the brain sheet shown when `showBrain`.
    virtual void openMainWindow(const QString& route, const QString& brainName, bool showBrain) = 0;
    virtual void openCommandBar() = 0;
    virtual void openOfflineAIPreferences() = 0;
    /// Opens a web address in the browser; false when nothing opened it.
    virtual bool openUrl(const QUrl& url) = 0;
};

struct SmartTipServices
{
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<KeyValueStore> defaults;
    /// The store that follows the user between computers: the usage flags.
    std::shared_ptr<KeyValueStore> synced;
    /// The names of the brain records, in store order.
    std::function<QStringList()> brainNames;
    /// Where the brains' folders are.
    std::function<QString()> brainsFolder;
    std::function<bool()> hasSnippets;
    std::shared_ptr<SmartTipRoutes> routes;
    /// A whole number from 0 to 100000 for the catalogue address (a fresh one per download).
    std::function<int()> random;
};

/// The lessons still to show: the catalogue without the ones completed here and the ones whose
/// feature the user already uses. One download per instance, started by `load()`. GUI thread.
class SmartTipViewModel : public ObservableObject
{
    Q_OBJECT
public:
    explicit SmartTipViewModel(SmartTipServices services, QObject* parent = nullptr);

    Published<QList<SmartTip>> smartTips { this };

    /// Downloads and filters the catalogue once; every failure leaves the list as it was.
    QCoro::Task<void> load();
    /// Filters `tips` against what is stored now and publishes the rest.
    void publishFiltered(QList<SmartTip> tips);

    void markTipAsCompleted(const QString& id);
    void saveViewedTipLink(const SmartTip& tip);
    bool isLastTip(const QString& id) const;
    /// Whether "Try Now" leads somewhere for the lesson.
    static bool hasTryNow(const QString& id);
    /// Marks the lesson completed and opens what it teaches.
    void tryNow(const QString& id);
    /// The lesson's Markdown address when it is a web address; none otherwise.
    static std::optional<QUrl> lessonUrl(const SmartTip& tip);

    const SmartTipServices& services() const { return m_services; }

private:
    bool hasExistingBrain();
    bool hasFilesInBrainsFolder() const;
    bool flag(const QString& key) const;

    SmartTipServices m_services;
};

} // namespace corvane::support
