#include "ui/kit/WebPageSheet.h"
#include "ui/kit/WebSheetPage.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QWebEngineView>

using namespace corvane;
using namespace corvane::ui;
using namespace Qt::StringLiterals;

namespace web_sheet_test {

/// The engine starts processes of its own, which takes seconds on a loaded machine; the deadline
/// only stops a broken test from hanging.
bool waitForEngine(const std::function<bool()>& done)
{
    for (int round = 0; round < 6; ++round) {
        if (async_test::processEventsUntil(done)) {
            return true;
        }
    }
    return false;
}

/// Shows `html` in a fresh view's page and waits until the page has loaded and its script has
/// given it a title.
bool showPage(WebView& view, const QString& html)
{
    view.resize(820, 600);
    view.show();
    if (!view.page()) {
        return false;
    }
    QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);
    if (!view.page()->openEmbedPage(html)) {
        return false;
    }
    return waitForEngine([&] { return !loaded.isEmpty() && view.page()->title().startsWith(u"ended:"_s); });
}

class WebSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { prepareWebEngine(); }
};

} // namespace web_sheet_test

using web_sheet_test::WebSheetTest;

TEST(WebSheetAddresses, OnlyPublicWebAddressesMayBeFetched)
{
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = {
        { "https://www.youtube-nocookie.com/embed/abc", true },
        { "http://example.com/page?x=1", true },
        { "https://93.184.216.34/", true },
        { "data:text/html,<p>x</p>", true },
        { "file:///etc/passwd", false },
        { "http://127.0.0.1:8080/", false },
        { "http://192.168.1.10/admin", false },
        { "http://10.0.0.1/", false },
        { "http://172.16.5.4/", false },
        { "http://169.254.169.254/latest/meta-data", false },
        { "http://100.64.0.1/", false },
        { "http://0.0.0.0/", false },
        { "http://[::1]/", false },
        { "http://[fe80::1]/", false },
        { "http://[::ffff:192.168.1.1]/", false },
        { "http://localhost:3000/", false },
        { "http://LOCALHOST./", false },
        { "http://app.localhost/", false },
        { "http://printer.local/", false },
        { "http://nas/", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com/file", false },
        { "chrome://settings", false },
        { "about:blank", false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        EXPECT_EQ(isPublicWebAddress(QUrl(QString::fromLatin1(test.address))), test.allowed);
    }
}

TEST(WebSheetAddresses, TheViewLoadsNothingBeyondPublicWebAddresses)
{
    for (const char* address :
        { "file:///etc/hostname", "http://127.0.0.1:9/x", "http://192.168.0.1/", "http://localhost/", "not a url" }) {
        SCOPED_TRACE(address);
        WebView view(QString::fromLatin1(address));
        EXPECT_TRUE(view.requestedUrl().isEmpty());
        EXPECT_FALSE(view.embedPage().has_value());
    }
    WebView page(u"https://example.com/tips/1"_s);
    EXPECT_EQ(page.requestedUrl(), QUrl(u"https://example.com/tips/1"_s));
    EXPECT_EQ(page.page(), nullptr) << "nothing starts before the view is shown";
}

TEST_F(WebSheetTest, ALocalAddressIsNeverRequestedWhenShown)
{
    test::ScriptedServer server;
    server.on("GET", u"/page"_s, { 200, { { "Content-Type", "text/html" } }, "<p>local</p>" });
    WebView view(server.url(u"/page"_s).toString());
    view.resize(400, 300);
    view.show();
    ASSERT_NE(view.page(), nullptr);
    // Refused before the engine is asked: the page opens nothing, and no load starts.
    EXPECT_FALSE(view.page()->openAddress(server.url(u"/page"_s)));
    EXPECT_TRUE(view.page()->url().isEmpty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebSheetTest, APageCannotReachFilesTheLocalNetworkOrNewWindows)
{
    test::ScriptedServer server;
    server.on("GET", u"/image.png"_s, { 200, { { "Content-Type", "image/png" } }, "png" });
    server.on("GET", u"/frame"_s, { 200, { { "Content-Type", "text/html" } }, "<p>frame</p>" });
    const QString local = server.baseUrl().toString();
    const QString html = uR"(<!DOCTYPE html><html><body>
<h1>Hostile page</h1>
<img src="%1/image.png">
<iframe src="%1/frame"></iframe>
<iframe src="file:///etc/hostname"></iframe>
<iframe src="http://192.168.1.1/"></iframe>
<a id="link" href="https://example.com/elsewhere">elsewhere</a>
<script>
window.addEventListener('load', function () {
  var windows = [window.open('https://example.com/popup'), window.open('%1/popup')];
  var opened = windows.filter(function (w) { return w !== null; }).length;
  fetch('%1/fetch').catch(function () {});
  location.href = 'file:///etc/passwd';
  setTimeout(function () {
    location.href = 'http://192.168.1.1/';
    document.getElementById('link').click();
    setTimeout(function () { document.title = 'ended:' + opened; }, 200);
  }, 200);
});
</script></body></html>)"_s.arg(local);

    WebView view(QString {});
    ASSERT_TRUE(web_sheet_test::showPage(view, html));
    WebSheetPage* page = view.page();
    EXPECT_TRUE(web_sheet_test::waitForEngine([&] { return page->refusedNavigations() >= 3; }))
        << page->refusedNavigations();
    EXPECT_EQ(page->title(), u"ended:0"_s) << "no window opened";
    EXPECT_TRUE(server.requests().empty()) << server.requests().front().path.toStdString();
    EXPECT_NE(page->url().scheme(), u"file"_s);
    EXPECT_NE(page->url().host(), u"192.168.1.1"_s);
    EXPECT_NE(page->url().host(), u"example.com"_s);
    // A frame inside the page is held to the same rule as every request.
    EXPECT_FALSE(
        page->acceptNavigationRequest(QUrl(u"http://10.1.1.1/"_s), QWebEnginePage::NavigationTypeLinkClicked, false));
    EXPECT_TRUE(page->acceptNavigationRequest(
        QUrl(u"https://www.youtube-nocookie.com/embed/x"_s), QWebEnginePage::NavigationTypeOther, false));
    // The page has opened what it was given; it opens nothing more.
    EXPECT_FALSE(page->openEmbedPage(u"<p>another</p>"_s));
    EXPECT_FALSE(page->openAddress(QUrl(u"https://example.com/"_s)));
}

TEST_F(WebSheetTest, TheSheetShowsItsPageUnderTheCloseButton)
{
    int opened = 0;
    WebViewSheet sheet(QString {}, [&opened](const QUrl&) {
        ++opened;
        return true;
    });
    sheet.resize(840, 760);
    const QString html = uR"(<!DOCTYPE html><html><body style="margin:0;background:#f4f0ff;font:24px sans-serif">
<div style="padding:40px"><h1 style="color:#5b3fd6">Smart tip</h1><p>A lesson page in the program's web view.</p>
</div><script>document.title = 'ended:';</script></body></html>)"_s;
    sheet.show();
    ASSERT_NE(sheet.webView()->page(), nullptr);
    QSignalSpy loaded(sheet.webView()->page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(sheet.webView()->page()->openEmbedPage(html));
    ASSERT_TRUE(web_sheet_test::waitForEngine([&] { return !loaded.isEmpty(); }));
    EXPECT_TRUE(loaded.front().front().toBool());
    EXPECT_EQ(opened, 0) << "an address that is no web address is not handed to the browser";

    // The engine paints on its own schedule: wait for the page's colour on screen.
    QImage shot;
    const QPoint inside = sheet.webView()->mapTo(&sheet, QPoint(400, 300));
    EXPECT_TRUE(web_sheet_test::waitForEngine([&] {
        shot = sheet.grab().toImage();
        return shot.pixelColor(inside) == QColor(0xf4, 0xf0, 0xff);
    }));
    // The close button stays in reach above the page, and the page keeps its colour once the
    // window settled.
    QImage settled
        = corvane::test::view_checks::checkedShot(&sheet, corvane::test::view_checks::artifactPath(u"web-sheet.png"_s));
    // On a loaded machine a grab can land between two of the engine's frames and read its blank
    // surface; what counts is that the page comes back, not which frame one grab caught.
    EXPECT_TRUE(web_sheet_test::waitForEngine([&] {
        if (settled.pixelColor(inside) != QColor(0xf4, 0xf0, 0xff)) {
            settled = sheet.grab().toImage();
        }
        return settled.pixelColor(inside) == QColor(0xf4, 0xf0, 0xff);
    }));
}
