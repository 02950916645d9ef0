/*
 * Holds a diagram page to one load of the built-in page and screens what it requests.
 * loadDiagramPage opens the way, acceptNavigationRequest lets a single main-frame navigation
 * through and closes it again, and DiagramRequestFilter judges each request by its URL alone,
 * whatever the page's state.
 */
#include "ui/chat/render/DiagramPage.h"

#include "foundation/DebugLog.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>

using namespace Qt::StringLiterals;

namespace corvane::ui {

DiagramPage::DiagramPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{ }

QUrl DiagramPage::pageUrl()
{
    return QUrl(u"qrc:/diagram/diagram.html"_s);
}

void DiagramPage::loadDiagramPage()
{
    if (m_loadAsked) {
        return;
    }
    // Set before load(), because acceptNavigationRequest refuses everything while it is false.
    m_loadAsked = true;
    load(pageUrl());
}

bool DiagramPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!m_loadAsked || m_loaded || !isMainFrame || url != pageUrl()) {
        print(u"Diagram page: navigation refused"_s);
        return false;
    }
    // Marks the navigation as accepted, not as finished, so a load that fails later cannot be
    // repeated on this page.
    m_loaded = true;
    return true;
}

QWebEnginePage* DiagramPage::createWindow(WebWindowType)
{
    return nullptr;
}

void DiagramPage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString&, int lineNumber, const QString& sourceID)
{
    // The message itself may quote the diagram, which is reply text: only where it came from.
    if (level == ErrorMessageLevel) {
        print(u"Diagram page: script error at "_s + sourceID + u':' + QString::number(lineNumber));
    }
}

bool DiagramRequestFilter::allows(const QUrl& url)
{
    // A data URL carries its content in itself, so nothing is fetched.
    if (url.scheme() == u"data"_s) {
        return true;
    }
    if (url.scheme() != u"qrc"_s || !url.host().isEmpty()) {
        return false;
    }
    const QString path = url.path();
    return !path.contains(u".."_s) && (path.startsWith(u"/diagram/"_s) || path == u"/qtwebchannel/qwebchannel.js"_s);
}

void DiagramRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!allows(info.requestUrl())) {
        info.block(true);
    }
}

} // namespace corvane::ui

#include "moc_DiagramPage.cpp"
