#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane::ui {

/// Hands an address to the desktop's default handler; false when nothing opened it.
using UrlOpener = std::function<bool(const QUrl&)>;

/// The root of the product's public web site: the origin of embedded pages.
inline const QUrl productWebsite = QUrl(QStringLiteral("https://corvane.app/"));

/// True for an address the program may hand to the desktop: http or https with a host.
bool isOpenableWebAddress(const QUrl& url);
/// Opens `address` through `opener` only when it is an http or https address; false otherwise.
bool openWebAddress(const QString& address, const UrlOpener& opener);

/// The page that embeds a YouTube player, for an https address on exactly youtube.com,
/// www.youtube.com, youtube-nocookie.com or www.youtube-nocookie.com whose path starts with
/// "/embed/"; none for every other address (they are never placed in a frame).
std::optional<QString> youtubeEmbedPage(const QString& urlString);

/// One web address shown in the window. A YouTube embed address is held as its embed page; any
/// other http(s) address as the address to load. This build has no web engine, so the view shows
/// the address and offers to open it in the browser.
class WebView : public QWidget
{
    Q_OBJECT
public:
    WebView(const QString& urlString, UrlOpener opener, QWidget* parent = nullptr);

    /// The embed page when the address is a YouTube embed address.
    const std::optional<QString>& embedPage() const { return m_embedPage; }
    /// The address a load would request (empty when it is not a loadable web address).
    QUrl requestedUrl() const { return m_requestedUrl; }

private:
    std::optional<QString> m_embedPage;
    QUrl m_requestedUrl;
};

/// A sheet with a close button above a web view. When shown it opens the address in the browser
/// (http and https only) and asks its presenter to close it in the same turn.
class WebViewSheet : public QWidget
{
    Q_OBJECT
public:
    WebViewSheet(const QString& urlString, UrlOpener opener, QWidget* parent = nullptr);

Q_SIGNALS:
    /// The presenter's `canClose` becomes false.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_urlString;
    UrlOpener m_opener;
    bool m_opened = false;
};

} // namespace corvane::ui
