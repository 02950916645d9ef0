#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace corvane {

class HttpClient;

/// One tutorial video of the catalogue.
struct PreferenceYouTube
{
    QString id;
    /// Shown as plain text under the thumbnail.
    QString title;
    /// The video's identifier on YouTube, checked against `[A-Za-z0-9_-]{1,64}` when read, so the
    /// addresses below cannot be steered elsewhere on the host.
    QString urlforvideo;

    /// The still picture on the thumbnail host ("https://i.ytimg.com" unless another is given).
    QUrl thumbnailURL(const QUrl& host = QUrl()) const;
    QUrl watchURL() const;
    bool operator==(const PreferenceYouTube&) const = default;
};

/// Reads "YoutubeVideoLinks.json": an array of objects with the text members "id", "title" and
/// "urlforvideo" (others ignored). All or nothing: one element that lacks a member, holds a
/// non-text or a video identifier of another form rejects the whole file.
Result<QList<PreferenceYouTube>> decodeTutorialVideos(const QByteArray& json);

/// The tutorial videos beside the Support pane: the catalogue downloaded once when made, the
/// packaged copy when the download fails (any status but exactly 200, a transport error, a file
/// that does not decode). `videos` is replaced at most once, on the GUI thread; the download is
/// cancelled when the model goes. Failures reach the debug log only.
class YouTubeVideoListViewModel : public ObservableObject
{
    Q_OBJECT
public:
    struct Services
    {
        HttpClient& http;
        /// The catalogue's address on the download host.
        QUrl catalogue;
        /// The packaged copy (a resource path).
        QString packaged = QStringLiteral(":/tutorials/YoutubeVideoLinks.json");
        /// Where the thumbnails are fetched; empty: YouTube's picture host.
        QUrl thumbnails;
    };

    static const QUrl defaultCatalogue;

    YouTubeVideoListViewModel(Services services, QObject* parent = nullptr);
    ~YouTubeVideoListViewModel() override;

    Published<QList<PreferenceYouTube>> videos { this };

    /// True once the list is final (downloaded, packaged, or neither could be read).
    bool settled() const { return m_settled; }
    const QUrl& thumbnailHost() const { return m_services.thumbnails; }

Q_SIGNALS:
    void loadEnded();

private:
    static QCoro::Task<void> fetchYoutubeVideos(
        QPointer<YouTubeVideoListViewModel> self, HttpClient* http, QUrl url, CancelToken token);
    void loadVideosFromLocal();
    void settle();

    Services m_services;
    CancelToken m_token;
    bool m_settled = false;
};

} // namespace corvane
