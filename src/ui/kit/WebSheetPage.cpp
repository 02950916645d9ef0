#include "ui/kit/WebSheetPage.h"

#include "foundation/DebugLog.h"
#include "foundation/NetworkAddress.h"
#include "ui/kit/WebEngineGraphics.h"
#include "ui/kit/WebPageSheet.h"

#include <QHostAddress>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {

void prepareWebEngine()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    openWebEngineGraphics();
}

void restrictWebProfile(QWebEngineProfile& profile, QWebEngineUrlRequestInterceptor* filter)
{
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile.setSpellCheckEnabled(false);
    profile.setUrlRequestInterceptor(filter);
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile,
        [](QWebEngineDownloadRequest* download) { download->cancel(); });
    QWebEngineSettings* settings = profile.settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    const QWebEngineSettings::WebAttribute refused[] = {
        QWebEngineSettings::JavascriptCanOpenWindows,
        QWebEngineSettings::JavascriptCanAccessClipboard,
        QWebEngineSettings::JavascriptCanPaste,
        QWebEngineSettings::LocalContentCanAccessRemoteUrls,
        QWebEngineSettings::LocalContentCanAccessFileUrls,
        QWebEngineSettings::HyperlinkAuditingEnabled,
        QWebEngineSettings::PluginsEnabled,
        QWebEngineSettings::ScreenCaptureEnabled,
        QWebEngineSettings::AllowRunningInsecureContent,
        QWebEngineSettings::AllowGeolocationOnInsecureOrigins,
        QWebEngineSettings::AllowWindowActivationFromJavaScript,
        QWebEngineSettings::PdfViewerEnabled,
        QWebEngineSettings::NavigateOnDropEnabled,
    };
    for (const auto attribute : refused) {
        settings->setAttribute(attribute, false);
    }
}

bool isPublicWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"data"_s) {
        return true;
    }
    if ((scheme != u"http"_s && scheme != u"https"_s) || !url.isValid()) {
        return false;
    }
    QString host = url.host().toLower();
    while (host.endsWith(u'.')) {
        host.chop(1);
    }
    if (host.isEmpty()) {
        return false;
    }
    if (const QHostAddress literal(host); !literal.isNull()) {
        return !isInternalAddress(literal);
    }
    // Names the local network answers for; public names always hold a dot.
    return host != u"localhost"_s && !host.endsWith(u".localhost"_s) && !host.endsWith(u".local"_s)
        && host.contains(u'.');
}

void WebSheetRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!isPublicWebAddress(info.requestUrl())) {
        print(u"Web sheet: request refused"_s);
        info.block(true);
    }
}

WebSheetEngine::WebSheetEngine()
{
    prepareWebEngine();
    profile = std::make_unique<QWebEngineProfile>();
    restrictWebProfile(*profile, &filter);
}

WebSheetEngine::~WebSheetEngine()
{
    profile.reset();
}

std::shared_ptr<WebSheetEngine> WebSheetEngine::shared()
{
    // Kept only while pages use it, so a closed sheet leaves no browser profile behind.
    static std::weak_ptr<WebSheetEngine> open;
    if (auto engine = open.lock()) {
        return engine;
    }
    auto engine = std::make_shared<WebSheetEngine>();
    open = engine;
    return engine;
}

WebSheetPage::WebSheetPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
        [this](const QUrl& origin, QWebEnginePage::Feature feature) {
            setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        });
}

bool WebSheetPage::openAddress(const QUrl& url)
{
    if (m_opening != Opening::nothing || !isPublicWebAddress(url) || url.scheme() == u"data"_s) {
        return false;
    }
    m_opening = Opening::address;
    m_address = url;
    load(url);
    return true;
}

bool WebSheetPage::openEmbedPage(const QString& html)
{
    if (m_opening != Opening::nothing) {
        return false;
    }
    m_opening = Opening::embedPage;
    setHtml(html, productWebsite);
    return true;
}

bool WebSheetPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame) {
        return isPublicWebAddress(url);
    }
    bool accepted = false;
    if (type == NavigationTypeRedirect) {
        // A redirect answers a navigation already accepted; where it leads still has to be public.
        accepted = m_opening == Opening::opened && isPublicWebAddress(url);
    } else if (m_opening == Opening::address) {
        const auto same = QUrl::StripTrailingSlash | QUrl::NormalizePathSegments;
        accepted = url.adjusted(same) == m_address.adjusted(same);
    } else if (m_opening == Opening::embedPage) {
        accepted = url.scheme() == u"data"_s || url == productWebsite;
    }
    if (!accepted) {
        ++m_refusedNavigations;
        print(u"Web sheet: navigation refused"_s);
        return false;
    }
    m_opening = Opening::opened;
    return true;
}

QWebEnginePage* WebSheetPage::createWindow(WebWindowType)
{
    ++m_refusedWindows;
    print(u"Web sheet: new window refused"_s);
    return nullptr;
}

void WebSheetPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // A page's messages are its own business and may carry what it shows: not logged.
}

} // namespace corvane::ui

#include "moc_WebSheetPage.cpp"
