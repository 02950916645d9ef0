#include "ui/kit/WebPageSheet.h"

#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::ui {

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

WebView::WebView(const QString& urlString, UrlOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_embedPage(youtubeEmbedPage(urlString))
{
    const QUrl url(urlString, QUrl::StrictMode);
    if (!m_embedPage && isOpenableWebAddress(url)) {
        m_requestedUrl = url;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* address = new CorvaneText(urlString, TextStyleType::regularText, 12, CorvaneTheme::Text::secondary());
    address->setAlignment(Qt::AlignCenter);
    address->setWordWrap(true);
    layout->addWidget(address);
    if (m_embedPage || !m_requestedUrl.isEmpty()) {
        auto* open = new SubmitButtonView(QStringLiteral("Open in browser"));
        connect(open, &QPushButton::clicked, this, [opener, urlString] { openWebAddress(urlString, opener); });
        layout->addWidget(open, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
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
    auto* view = new WebView(urlString, m_opener, this);
    view->setMinimumSize(800, 700);
    layout->addWidget(view, 1);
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
