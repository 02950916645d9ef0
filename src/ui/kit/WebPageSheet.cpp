#include "ui/kit/WebPageSheet.h"

#include "ui/kit/ActionButtons.h"
#include "ui/kit/WebSheetPage.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace corvane::ui {

namespace {
constexpr int webLoadTimeoutMs = 60000;
}

bool isOpenableWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool openWebAddress(const QString& address, const UrlOpener& opener)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!opener || !isOpenableWebAddress(url)) {
        return false;
    }
    return opener(url);
}

std::optional<QString> youtubeEmbedPage(const QString& urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || !url.userInfo().isEmpty()
        || (url.port() != -1 && url.port() != 443)) {
        return std::nullopt;
    }
    static const QStringList hosts { QStringLiteral("youtube.com"), QStringLiteral("www.youtube.com"),
        QStringLiteral("youtube-nocookie.com"), QStringLiteral("www.youtube-nocookie.com") };
    if (!hosts.contains(url.host()) || !url.path().startsWith(u"/embed/")) {
        return std::nullopt;
    }
    QString source = url.toString(QUrl::FullyEncoded);
    source.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
        "<style>body { margin: 0; padding: 0; overflow: hidden; } "
        "iframe { border: 0; width: 100vw; height: 100vh; }</style>\n"
        "</head>\n<body>\n<iframe src=\"%1\" referrerpolicy=\"strict-origin-when-cross-origin\" "
        "allow=\"accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture\" "
        "allowfullscreen></iframe>\n</body>\n</html>\n")
        .arg(source);
}

WebView::WebView(const QString& urlString, QWidget* parent)
    : QWidget(parent)
    , m_embedPage(youtubeEmbedPage(urlString))
{
    const QUrl url(urlString, QUrl::StrictMode);
    if (!m_embedPage && isOpenableWebAddress(url) && isPublicWebAddress(url)) {
        m_requestedUrl = url;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebView::~WebView()
{
    // The view before its page, the page before the profile it was made in.
    delete m_webView;
    m_page.reset();
}

void WebView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_page) {
        createPage();
    }
}

void WebView::createPage()
{
    m_engine = WebSheetEngine::shared();
    m_page = std::make_unique<WebSheetPage>(m_engine->profile.get());
    auto* view = new QWebEngineView(this);
    view->setObjectName(u"webSheetView"_s);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setAcceptDrops(false);
    view->setPage(m_page.get());
    layout()->addWidget(view);
    m_webView = view;
    if (m_embedPage) {
        m_page->openEmbedPage(*m_embedPage);
    } else if (!m_requestedUrl.isEmpty()) {
        m_page->openAddress(m_requestedUrl);
        // A page that has not answered in a minute is given up, as a request would be.
        QTimer::singleShot(webLoadTimeoutMs, m_page.get(), [page = m_page.get()] {
            if (page->isLoading()) {
                page->triggerAction(QWebEnginePage::Stop);
            }
        });
    }
    Q_EMIT pageCreated();
}

WebViewSheet::WebViewSheet(const QString& urlString, UrlOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_urlString(urlString)
    , m_opener(std::move(opener))
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* close = IconButtonLumenoView::closeButton(15, this);
    connect(close, &QAbstractButton::clicked, this, &WebViewSheet::closeRequested);
    top->addWidget(close);
    layout->addLayout(top);
    m_view = new WebView(urlString, this);
    m_view->setMinimumSize(800, 700);
    layout->addWidget(m_view, 1);
}

void WebViewSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_opened) {
        return;
    }
    m_opened = true;
    openWebAddress(m_urlString, m_opener);
    Q_EMIT closeRequested();
}

} // namespace corvane::ui

#include "moc_WebPageSheet.cpp"
