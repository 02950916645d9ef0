/*
 * Fills the published video list once per model. The constructor starts a detached coroutine that
 * downloads the catalogue, decodes it and sets `videos`; a failed reply, another status or a body
 * that does not decode leads to the packaged JSON instead. Both sources go through the same
 * decoder and so obey the same format. While the model lives and its token is not cancelled, every
 * path ends in settle(), which raises the flag and emits loadEnded.
 */
#include "prefs/YouTubeVideoListViewModel.h"

#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "prefs/PaneDownloads.h"

#include <QFile>
#include <QRegularExpression>

namespace corvane {

namespace {

// Limits both sources: it is handed to the download and is the most that is read from the packaged
// file, 512 * 1024 = 524288 bytes.
constexpr qint64 catalogueCap = 512 * 1024;

bool isVideoId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

AppError catalogueError(const QString& message)
{
    return AppError(QStringLiteral("tutorials"), 1, message);
}

} // namespace

const QUrl YouTubeVideoListViewModel::defaultCatalogue
    = QUrl(QStringLiteral("https://downloads.corvane.app/YoutubeVideoLinks.json"));

QUrl PreferenceYouTube::thumbnailURL(const QUrl& host) const
{
    const QUrl base = host.isEmpty() ? QUrl(QStringLiteral("https://i.ytimg.com")) : host;
    // The leading slash makes this an absolute path, so a path in `base` is replaced and only its
    // scheme, host and port are kept.
    return base.resolved(QUrl(QStringLiteral("/vi/") + urlforvideo + QStringLiteral("/maxresdefault.jpg")));
}

QUrl PreferenceYouTube::watchURL() const
{
    return QUrl(QStringLiteral("https://www.youtube.com/watch?v=") + urlforvideo);
}

Result<QList<PreferenceYouTube>> decodeTutorialVideos(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed->is_array()) {
        return catalogueError(QStringLiteral("The catalogue is not a list."));
    }
    // Local until the end, so an early return drops the entries already decoded. An empty array
    // yields an empty list, which is a success and does not lead to the packaged copy.
    QList<PreferenceYouTube> videos;
    for (const Json& element : *parsed) {
        if (!element.is_object()) {
            return catalogueError(QStringLiteral("A catalogue entry is not an object."));
        }
        PreferenceYouTube video;
        for (auto [member, field] : { std::pair { "id", &video.id }, std::pair { "title", &video.title },
                 std::pair { "urlforvideo", &video.urlforvideo } }) {
            // The type is checked before the get below, so a number or null becomes an error
            // result instead of reaching the conversion.
            const auto found = element.find(member);
            if (found == element.end() || !found->is_string()) {
                return catalogueError(QStringLiteral("A catalogue entry lacks a text member."));
            }
            *field = fromStd(found->get<std::string>());
        }
        if (!isVideoId(video.urlforvideo)) {
            return catalogueError(QStringLiteral("A catalogue entry has a video identifier of another form."));
        }
        videos.append(std::move(video));
    }
    return videos;
}

YouTubeVideoListViewModel::YouTubeVideoListViewModel(Services services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{
    // The task gets a QPointer rather than `this`, because it may resume after the model has gone.
    detach(fetchYoutubeVideos(QPointer(this), &m_services.http, m_services.catalogue, m_token),
        QStringLiteral("Tutorial catalogue"));
}

YouTubeVideoListViewModel::~YouTubeVideoListViewModel()
{
    m_token.cancel();
}

QCoro::Task<void> YouTubeVideoListViewModel::fetchYoutubeVideos(
    QPointer<YouTubeVideoListViewModel> self, HttpClient* http, QUrl url, CancelToken token)
{
    // An empty, relative or file address ends here, before any request is made.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        print("Invalid URL string: ", url.toString().size());
        if (self) {
            self->settle();
        }
        co_return;
    }
    auto sending = fetchForPane(http, url, catalogueCap, token);
    const Result<HttpResponse> reply = co_await std::move(sending);
    // The model may have been destroyed during the wait, so `self` is tested before its first use.
    // After a cancellation nothing is set and loadEnded is not emitted.
    if (!self || token.isCancelled()) {
        co_return;
    }
    if (!reply) {
        print("Failed to load from remote URL: ", reply.error(), ". Falling back to local JSON.");
        self->loadVideosFromLocal();
        co_return;
    }
    if (reply->status != 200) {
        print("Invalid response from server. Falling back to local JSON.");
        self->loadVideosFromLocal();
        co_return;
    }
    Result<QList<PreferenceYouTube>> decoded = decodeTutorialVideos(reply->body);
    if (!decoded) {
        print("Failed to load from remote URL: ", decoded.error(), ". Falling back to local JSON.");
        self->loadVideosFromLocal();
        co_return;
    }
    // Set before settle(), so a slot on loadEnded already finds the final list.
    self->videos.set(std::move(*decoded));
    self->settle();
}

void YouTubeVideoListViewModel::loadVideosFromLocal()
{
    QFile file(m_services.packaged);
    if (!file.open(QIODevice::ReadOnly)) {
        print("YoutubeVideoLinks.json not found in bundle.");
        settle();
        return;
    }
    Result<QList<PreferenceYouTube>> decoded = decodeTutorialVideos(file.read(catalogueCap));
    if (!decoded) {
        print("Failed to decode YouTube video JSON: ", decoded.error());
        settle();
        return;
    }
    videos.set(std::move(*decoded));
    settle();
}

void YouTubeVideoListViewModel::settle()
{
    // Raised before the signal, so a slot that asks settled() gets true.
    m_settled = true;
    Q_EMIT loadEnded();
}

} // namespace corvane

#include "moc_YouTubeVideoListViewModel.cpp"
