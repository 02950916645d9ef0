#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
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

class WebSheetPage;
struct WebSheetEngine;

/// One web address shown in the window, in the program's web engine. A YouTube embed address is
/// shown through its embed page; any other public http(s) address is loaded as it is; anything
/// else (no valid address, a file, this computer or the local network) leaves the view blank. The
/// page stays on that address: links, scripts and new windows go nowhere (see `WebSheetPage`).
/// Nothing is loaded, and no engine started, until the view is first shown.
class WebView : public QWidget
{
    Q_OBJECT
public:
    explicit WebView(const QString& urlString, QWidget* parent = nullptr);
    ~WebView() override;

    /// The embed page when the address is a YouTube embed address.
    const std::optional<QString>& embedPage() const { return m_embedPage; }
    /// The address a load requests (empty when it is not a loadable web address).
    QUrl requestedUrl() const { return m_requestedUrl; }
    /// The page, once the view has been shown; null before.
    WebSheetPage* page() const { return m_page.get(); }

Q_SIGNALS:
    /// The page exists (the view's first showing).
    void pageCreated();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createPage();

    std::optional<QString> m_embedPage;
    QUrl m_requestedUrl;
    std::shared_ptr<WebSheetEngine> m_engine;
    std::unique_ptr<WebSheetPage> m_page;
    QWidget* m_webView = nullptr;
};

/// A sheet with a close button above a web view. When shown it opens the address in the browser
/// (http and https only) and asks its presenter to close it in the same turn.
class WebViewSheet : public QWidget
{
    Q_OBJECT
public:
    WebViewSheet(const QString& urlString, UrlOpener opener, QWidget* parent = nullptr);

    WebView* webView() const { return m_view; }

Q_SIGNALS:
    /// The presenter's `canClose` becomes false.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_urlString;
    UrlOpener m_opener;
    WebView* m_view = nullptr;
    bool m_opened = false;
};

} // namespace corvane::ui
