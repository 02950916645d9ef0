/*
 * Turns a downloaded catalogue of lessons into the list still worth showing, and acts on what the
 * user does with a lesson. load() fetches the JSON, decodeSmartTips() checks it, and
 * publishFiltered() drops lessons that are completed or whose feature is in use before setting
 * smartTips. `defaults` holds the completed ids and the addresses, `synced` the usage flags.
 * markTipAsCompleted() changes both the stored ids and the published list, so a finished lesson
 * stays hidden after the next load.
 */
#include "support/SmartTips.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace corvane::support {

// One item that is not an object or lacks one of the four strings rejects the whole catalogue. An
// empty array is a success, which publishFiltered() then shows as no lessons.
Result<QList<SmartTip>> decodeSmartTips(const QByteArray& body)
{
    const AppError bad(u"SmartTips"_s, 1, u"The smart tips catalogue could not be read."_s);
    Result<Json> json = parseJson(body);
    if (!json || !json->is_array()) {
        return bad;
    }
    QList<SmartTip> tips;
    for (const Json& item : *json) {
        if (!item.is_object()) {
            return bad;
        }
        Result<QString> id = requiredString(item, u"id"_s);
        Result<QString> title = requiredString(item, u"title"_s);
        Result<QString> video = requiredString(item, u"urlforvideo"_s);
        Result<QString> markdown = requiredString(item, u"urlformdfile"_s);
        if (!id || !title || !video || !markdown) {
            return bad;
        }
        // The values fill SmartTip by position. All four are strings, so reordering the struct's
        // fields would swap them without a compile error.
        tips.append({ *id, *title, *video, *markdown });
    }
    return tips;
}

std::optional<QUrl> smartTipEmbedUrl(const QString& urlforvideo, const QString& embedHost)
{
    // "watch?v=abc123" splits into "watch?v" and "abc123", giving the path "/embed/abc123". A bare
    // id without "=" is its own last piece and passes too, while a full link without "=" fails on
    // its slashes.
    const QStringList pieces = urlforvideo.split(u'=', Qt::SkipEmptyParts);
    static const QRegularExpression videoId(u"^[A-Za-z0-9_-]{1,64}$"_s);
    const QUrl host(embedHost);
    if (pieces.isEmpty() || !videoId.match(pieces.last()).hasMatch() || host.scheme() != u"https"
        || host.host().isEmpty()) {
        return std::nullopt;
    }
    QUrl embed = host;
    embed.setPath(u"/embed/"_s + pieces.last());
    return embed;
}

namespace {
// The nine lessons whose feature shows the user knows it, each with its test's flag.
const QString brainLesson = u"How-to-create-your-Super-Brain"_s;
// Compared case-sensitively with the catalogue's ids: a renamed lesson there would lose both its
// usage test and its branch in tryNow().
const QString filesLesson = u"Load-files-to-your-Super-Brain"_s;
const QString chatLesson = u"Chat-with-your-brain"_s;
const QString notesLesson = u"How-to-link-your-Note-taking-tools"_s;
const QString commandBarLesson = u"AI-Command-Bar"_s;
const QString offlineLesson = u"Offline-Mode"_s;
const QString helpArticlePath
    = u"/features-walkthrough/wdkRih4NAYRnhae7GV2P66/loading-data-from-other-tools-for-super-brain/tpgYfk4XKZiQeSG3ac7fUn"_s;
} // namespace

SmartTipViewModel::SmartTipViewModel(SmartTipServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{ }

bool SmartTipViewModel::flag(const QString& key) const
{
    return m_services.synced && m_services.synced->boolValue(key);
}

QCoro::Task<void> SmartTipViewModel::load()
{
    QPointer<SmartTipViewModel> self(this);
    // The file name is joined on directly, so the stored base needs its trailing slash: "tips"
    // would become "tipsSmartTip.json". The number in the query varies the address, so a cached
    // copy is less likely to be served.
    const QString base
        = m_services.defaults ? m_services.defaults->stringValue(smartTipKeys::catalogueBaseUrl) : QString();
    const QUrl url(
        base + u"SmartTip.json?r="_s + QString::number(m_services.random ? m_services.random() : 0), QUrl::StrictMode);
    if (base.isEmpty() || !url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        print(u"Smart tips: no catalogue address is set"_s);
        co_return;
    }
    HttpRequest request = HttpRequest::get(url);
    request.maxResponseBytes = 1024 * 1024;
    request.timeout = std::chrono::seconds(30);
    auto fetching = m_services.http->send(std::move(request));
    Result<HttpResponse> response = co_await std::move(fetching);
    // The view model may be destroyed while the download runs, so no member may be touched after
    // the wait until this check has passed.
    if (!self) {
        co_return;
    }
    if (!response) {
        print(u"Error loading remote JSON: "_s + response.error().message());
        co_return;
    }
    if (!response->isSuccess()) {
        print(u"Server responded with an error"_s);
        co_return;
    }
    Result<QList<SmartTip>> tips = decodeSmartTips(response->body);
    if (!tips) {
        print(u"Error loading remote JSON: "_s + tips.error().message());
        co_return;
    }
    self->publishFiltered(*tips);
}

bool SmartTipViewModel::hasExistingBrain()
{
    // A brain here tells every computer of the user; a stored value, whatever it is, wins.
    if (m_services.synced && m_services.brainNames && !m_services.brainNames().isEmpty()
        && !m_services.synced->contains(u"isBrainCreated"_s)) {
        m_services.synced->setValue(u"isBrainCreated"_s, true);
    }
    // Reads the flag, not the local brains, so a brain made on another computer counts too.
    // Without a synced store the answer is false.
    return flag(u"isBrainCreated"_s);
}

bool SmartTipViewModel::hasFilesInBrainsFolder() const
{
    const QString folder = m_services.brainsFolder ? m_services.brainsFolder() : QString();
    const QDir root(folder);
    // An empty path makes QDir stand for the working directory, which exists, so the empty case
    // needs its own test.
    if (folder.isEmpty() || !root.exists()) {
        return false;
    }
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir brain(root.filePath(entry));
        if (!brain.entryList({ u"*.faiss"_s }, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

void SmartTipViewModel::publishFiltered(QList<SmartTip> tips)
{
    const QStringList completed
        = m_services.defaults ? m_services.defaults->stringListValue(smartTipKeys::completed) : QStringList();
    // Building this table runs the tests, and hasExistingBrain() may store its flag while doing
    // so. A lesson whose id is not listed stays until it is completed. With lessons A, B and C,
    // where A is completed and B's flag is set, only C is published.
    const QList<std::pair<QString, bool>> tests {
        { brainLesson, hasExistingBrain() },
        { filesLesson, hasFilesInBrainsFolder() },
        { chatLesson, flag(u"isChatInitiated"_s) },
        { u"Invoking-Smart-Reply-from-Super-Command"_s, flag(u"isShowViewInvoked"_s) },
        { u"Invoking-Snippets-from-Super-Command"_s, flag(u"isSnippetsInvoked"_s) },
        { notesLesson, flag(smartTipKeys::integrationsCreated) },
        { u"Set-up-your-writing-style"_s, m_services.hasSnippets && m_services.hasSnippets() },
        { offlineLesson, flag(u"isModelProviderSelected"_s) },
        { commandBarLesson, flag(u"isSuperCommandSet"_s) },
    };
    QStringList hidden = completed;
    for (const auto& [id, done] : tests) {
        if (done) {
            hidden.append(id);
        }
    }
    tips.removeIf([&](const SmartTip& tip) { return hidden.contains(tip.id); });
    smartTips.set(std::move(tips));
}

void SmartTipViewModel::markTipAsCompleted(const QString& id)
{
    QStringList completed = m_services.defaults->stringListValue(smartTipKeys::completed);
    // Keeps the stored list free of duplicates when a lesson is completed twice; the removal from
    // the published list runs either way.
    if (!completed.contains(id)) {
        completed.append(id);
        m_services.defaults->setValue(smartTipKeys::completed, completed);
    }
    smartTips.update([&](QList<SmartTip>& tips) { tips.removeIf([&](const SmartTip& tip) { return tip.id == id; }); });
}

void SmartTipViewModel::saveViewedTipLink(const SmartTip& tip)
{
    QVariantMap viewed = m_services.defaults->dictionaryValue(smartTipKeys::viewedLinks);
    viewed.insert(tip.id, tip.urlformdfile);
    m_services.defaults->setValue(smartTipKeys::viewedLinks, viewed);
}

// An empty list counts as being at the end. Ask before markTipAsCompleted(): with A and B listed,
// B is last, but once B is completed A takes its place.
bool SmartTipViewModel::isLastTip(const QString& id) const
{
    return smartTips.get().isEmpty() || smartTips.get().last().id == id;
}

bool SmartTipViewModel::hasTryNow(const QString& id)
{
    // Keep in step with the branches of tryNow(): an id added here without a branch there would be
    // marked completed and logged as unknown.
    return QStringList { brainLesson, filesLesson, chatLesson, notesLesson, commandBarLesson, offlineLesson }.contains(
        id);
}

void SmartTipViewModel::tryNow(const QString& id)
{
    markTipAsCompleted(id);
    SmartTipRoutes* routes = m_services.routes.get();
    if (!routes) {
        return;
    }
    if (id == brainLesson) {
        routes->openMainWindow(u"dashboard"_s, QString(), true);
    } else if (id == filesLesson) {
        const QStringList names = m_services.brainNames ? m_services.brainNames() : QStringList();
        if (!names.isEmpty()) {
            routes->openMainWindow(u"home"_s, names.first(), false);
        }
    } else if (id == chatLesson) {
        routes->openMainWindow(u"chat"_s, QString(), false);
    } else if (id == notesLesson) {
        // With no help address stored, this is a bare path without a scheme, and the check below
        // keeps it from being opened.
        const QUrl help(
            m_services.defaults->stringValue(smartTipKeys::helpCenterUrl) + helpArticlePath, QUrl::StrictMode);
        if (help.isValid() && (help.scheme() == u"https" || help.scheme() == u"http")) {
            routes->openUrl(help);
        }
    } else if (id == commandBarLesson) {
        routes->openCommandBar();
    } else if (id == offlineLesson) {
        routes->openOfflineAIPreferences();
    } else {
        print(u"Unknown tip ID: "_s + id);
    }
}

std::optional<QUrl> SmartTipViewModel::lessonUrl(const SmartTip& tip)
{
    const QUrl url(tip.urlformdfile, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        return std::nullopt;
    }
    return url;
}

} // namespace corvane::support

#include "moc_SmartTips.cpp"
