#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <memory>

class QWebEngineProfile;

namespace corvane::ui {

/// Sets what the web engine reads as it starts: its sandbox cannot start for the root user, so it
/// is switched off then and only then; the graphics context held back at the start is opened.
/// Call it before the first web profile of the process is made.
void prepareWebEngine();

/// Makes `profile` a private one for pages the program shows: in memory only, no cookies kept,
/// every request through `filter`, downloads cancelled, scripts on but unable to open windows,
/// reach the clipboard, local files or plug-ins. `filter` must outlive the profile.
void restrictWebProfile(QWebEngineProfile& profile, QWebEngineUrlRequestInterceptor* filter);

/// Whether a web view of the program may fetch `url`: http or https to a host on the public
/// internet, or a data address. Files, other schemes, this computer and the local network
/// (literal internal addresses, "localhost", names without a dot and ".local" names) are refused.
/// Host names are not looked up here: the engine asks on its own thread and cannot wait.
bool isPublicWebAddress(const QUrl& url);

/// Refuses every request of a web sheet page that `isPublicWebAddress` refuses, whatever asked
/// for it (the page, a frame, an image, a script).
class WebSheetRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

/// The browser profile web sheet pages share while any is open: in memory only, nothing kept on
/// disk, every request through the filter, no windows, downloads, plug-ins or local files.
struct WebSheetEngine
{
    WebSheetEngine();
    ~WebSheetEngine();

    /// The engine of the open pages, or a new one when none is open.
    static std::shared_ptr<WebSheetEngine> shared();

    // Declared first: the profile refers to it until the profile is gone.
    WebSheetRequestFilter filter;
    std::unique_ptr<QWebEngineProfile> profile;
};

/// The page of one web view. It goes to the one address it was opened with (or shows the one
/// embed page it was given) and nowhere else: a link, a script or a form that would take the page
/// elsewhere is refused, and so is every new window. Frames inside the page may load public web
/// addresses only.
class WebSheetPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit WebSheetPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    /// Loads `url`, the page's one address; nothing when the page has opened something already or
    /// `url` is refused by `isPublicWebAddress`. False when nothing was loaded.
    bool openAddress(const QUrl& url);
    /// Shows `html` with the product's web site as its origin; nothing when the page has opened
    /// something already. False when nothing was shown.
    bool openEmbedPage(const QString& html);

    /// Windows the page asked for and was refused.
    int refusedWindows() const { return m_refusedWindows; }
    /// Navigations of the page's main frame that were refused.
    int refusedNavigations() const { return m_refusedNavigations; }

    /// Public so that the rule can be checked without a renderer process.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID) override;

private:
    enum class Opening
    {
        nothing,
        address,
        embedPage,
        opened,
    };
    Opening m_opening = Opening::nothing;
    QUrl m_address;
    int m_refusedWindows = 0;
    int m_refusedNavigations = 0;
};

} // namespace corvane::ui
