/*
 * Tests the web-drawn diagrams from the request filter and page loading up to a whole message row,
 * mostly with a real web engine. A typical test hands Mermaid source to a view through
 * renderMindmap, finds the WebDiagramView inside it, then pumps events with waitFor until its
 * state leaves loading. Only then does it read the SVG, the widgets or the pixels, because the
 * drawing arrives asynchronously. The outcome is either drawn, with an SVG, or shownAsSource, with
 * a code block. Screenshots pass through inkPixels to tell a painted diagram from an empty
 * background.
 */
#include "ui/chat/render/WebDiagramRenderer.h"
#include "chat/render/ChatRenderModel.h"
#include "testing/ViewChecks.h"
#include "ui/chat/render/CodeBlockView.h"
#include "ui/chat/render/DiagramPage.h"
#include "ui/chat/render/MermaidJSView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/kit/WebEngineGraphics.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace corvane;
using namespace corvane::ui;
using namespace Qt::StringLiterals;

namespace web_diagram_test {

// The diagrams are drawn as in the program, whose start holds the engine's graphics context back
// until the first page.
const bool graphicsHeldBack = (deferWebEngineGraphics(), true);

// The last line has no newline, so a test that extends this source has to begin its addition with
// one. The labels are also searched for word by word in the SVG, so rewording them here means
// changing those checks.
const QString flowchart = u"flowchart TD\n"
                          "    Start[Question asked] --> Search{Context found?}\n"
                          "    Search -->|Yes| Answer[Answer with sources]\n"
                          "    Search -->|No| General[General answer]\n"
                          "    Answer --> Done[Reply shown]\n"
                          "    General --> Done"_s;

/// A web engine starts its own processes and loads the library first, which takes seconds on a
/// loaded machine; the deadline only stops a broken test from hanging.
bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    // The condition is tested before the deadline in each round, so a result that came in during
    // the last round still counts.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Results from the engine arrive through this thread's event loop. Sleeping here instead
        // would keep the awaited state from ever changing.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

/// Pixels that differ clearly from the card's flat background.
int inkPixels(const QImage& image, QColor background)
{
    // Looks at every second pixel in both directions, about a quarter of the image, so a count of
    // 2000 stands for roughly 8000 pixels.
    int ink = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are summed, and exactly 60 is still background.
            // Against #f2f2f7, white differs by 13 + 13 + 8 = 34 and is not ink, while black
            // differs by 731 and is.
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue())
                > 60) {
                ++ink;
            }
        }
    }
    return ink;
}

// Gives a path in a folder beside the test executable, whatever the working directory is. mkpath
// also succeeds when the folder already exists, so repeated calls do no harm.
QString artifactPath(const QString& name)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(u"render-artifacts"_s);
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// Fixture for the tests that start the engine. The suite hook runs before the first test body, so
// the variable is set before a renderer or profile exists. The filter test calls only a static
// function and does without it.
class WebDiagramTest : public ::testing::Test
{
protected:
    // Each test is a process of its own; the engine reads this as it starts. Its sandbox cannot
    // start for the root user the suite runs as.
    static void SetUpTestSuite() { qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); }
};

} // namespace web_diagram_test

using web_diagram_test::WebDiagramTest;

// Pins the filter as a table of addresses. Scheme, host and path all matter: the page's own path
// is refused under http, under file, and under qrc with a host, and a path that starts in
// /diagram/ but climbs out with .. is refused too.
TEST(DiagramRequestFilter, OnlyTheProgramsOwnPageFilesAreFetched)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        { "qrc:/diagram/diagram.html", true },
        { "qrc:/diagram/mermaid.min.js", true },
        { "qrc:///qtwebchannel/qwebchannel.js", true },
        { "data:image/png;base64,iVBORw0KGgo=", true },
        { "qrc:/icons/brain.svg", false },
        { "qrc:/diagram/../presets/presetsData.json", false },
        { "qrc://evil/diagram/diagram.html", false },
        { "https://cdn.example.com/mermaid.min.js", false },
        { "http://127.0.0.1:8080/diagram/diagram.html", false },
        { "file:///etc/passwd", false },
        { "file:///diagram/diagram.html", false },
        { "ftp://example.com/x", false },
        { "blob:qrc:/diagram/x", false },
    };
    for (const Case& c : cases) {
        // A failed expectation does not end the loop, so one run reports all wrong rows, each
        // named by its address.
        EXPECT_EQ(DiagramRequestFilter::allows(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
    }
}

TEST_F(WebDiagramTest, DrawsAFlowchartAndItsDownloadButtonHandsOverTheSvg)
{
    // Declared before the host so that it is destroyed after it: the view inside the host was
    // given a pointer to this renderer.
    WebDiagramRenderer renderer(14);
    QWidget host;
    // Must stay the same colour as the QColor(0xf2, 0xf2, 0xf7) passed to inkPixels below.
    // Otherwise the plain background could count as ink and the pixel checks would pass on an
    // empty card.
    host.setStyleSheet(u"background: #f2f2f7;"_s);
    auto* layout = new QVBoxLayout(&host);
    auto* view = new MermaidJSView(&renderer, &host);
    layout->addWidget(view);
    QByteArray downloaded;
    view->onDownloadClick = [&downloaded](const QByteArray& svg) {
        downloaded = svg;
    };
    view->renderMindmap(web_diagram_test::flowchart);
    host.resize(720, 560);
    host.show();

    auto* diagram = view->findChild<WebDiagramView*>();
    ASSERT_NE(diagram, nullptr);
    // Waits for the end of loading rather than for drawn, so a diagram that fell back to its
    // source fails at the next line instead of using up the full minute.
    ASSERT_TRUE(web_diagram_test::waitFor([diagram] { return diagram->state() != WebDiagramView::State::loading; }));
    ASSERT_EQ(diagram->state(), WebDiagramView::State::drawn);
    const QByteArray svg = diagram->svg();
    EXPECT_TRUE(svg.startsWith("<svg")) << svg.left(80).constData();
    for (const char* label : { "Question asked", "Context found?", "Answer with sources", "Reply shown" }) {
        EXPECT_TRUE(svg.contains(label)) << label;
    }
    EXPECT_GE(diagram->minimumHeight(), 400);

    // The script runs asynchronously in the page, so the click's result has to be waited for. The
    // bytes that reach onDownloadClick must equal the SVG the view already holds.
    diagram->page()->runJavaScript(u"document.getElementById('download').click();"_s);
    ASSERT_TRUE(web_diagram_test::waitFor([&downloaded] { return !downloaded.isEmpty(); }));
    EXPECT_EQ(downloaded, svg);

    QImage shot;
    // The drawn state does not prove that anything has been painted yet, so the host is grabbed
    // again and again until enough ink shows.
    ASSERT_TRUE(web_diagram_test::waitFor([&] {
        shot = host.grab().toImage();
        return web_diagram_test::inkPixels(shot, QColor(0xf2, 0xf2, 0xf7)) > 2000;
    })) << "the drawing never reached the screen";
    const QImage settled = corvane::test::view_checks::checkedShot(
        &host, web_diagram_test::artifactPath(u"diagram-web-flowchart.png"_s));
    // Counts once more on the later screenshot, which catches a drawing that appeared and then
    // vanished.
    EXPECT_GT(web_diagram_test::inkPixels(settled, QColor(0xf2, 0xf2, 0xf7)), 2000) << "the drawing went";

    // A streaming reply grows its diagram: the same page draws the longer source.
    view->renderMindmap(web_diagram_test::flowchart + u"\n    Done --> Feedback[Feedback asked]"_s);
    // Comparing the whole list checks two things: there is still just one diagram view, and it is
    // the same object as before.
    ASSERT_EQ(view->findChildren<WebDiagramView*>(), QList<WebDiagramView*> { diagram });
    // This relies on renderMindmap having set the state back to loading before it returned. If it
    // were still drawn, the wait would end at once and the checks below would read the old SVG.
    ASSERT_TRUE(web_diagram_test::waitFor([diagram] { return diagram->state() != WebDiagramView::State::loading; }));
    ASSERT_EQ(diagram->state(), WebDiagramView::State::drawn);
    EXPECT_TRUE(diagram->svg().contains("Feedback asked"));
    EXPECT_TRUE(diagram->svg().contains("Question asked"));
}

TEST_F(WebDiagramTest, ASourceChangedWhileThePageStartsIsTheOneDrawn)
{
    WebDiagramRenderer renderer(14);
    MermaidJSView view(&renderer);
    view.renderMindmap(u"flowchart LR\n    A[First version] --> B[Old end]"_s);
    // No events are processed between the two calls, so the second source arrives before the first
    // could have been drawn.
    view.renderMindmap(u"flowchart LR\n    A[Second version] --> B[New end]"_s);
    view.resize(640, 420);
    view.show();

    auto* diagram = view.findChild<WebDiagramView*>();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(web_diagram_test::waitFor([diagram] { return diagram->state() != WebDiagramView::State::loading; }));
    ASSERT_EQ(diagram->state(), WebDiagramView::State::drawn);
    EXPECT_TRUE(diagram->svg().contains("Second version"));
    EXPECT_FALSE(diagram->svg().contains("First version"));
}

TEST_F(WebDiagramTest, ASourceTheLibraryRejectsFallsBackToTheSourceCard)
{
    WebDiagramRenderer renderer(14);
    MermaidJSView view(&renderer);
    const QString broken = u"flowchart TD\n    A[Start] --> ((\n    --> B{"_s;
    view.renderMindmap(broken);
    view.resize(640, 420);
    view.show();

    auto* diagram = view.findChild<WebDiagramView*>();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(web_diagram_test::waitFor([diagram] { return diagram->state() != WebDiagramView::State::loading; }));
    ASSERT_EQ(diagram->state(), WebDiagramView::State::shownAsSource);
    // Hidden children are found by findChild as well, so a null result means the engine's view has
    // left the widget tree and is not merely covered by the source card.
    EXPECT_EQ(diagram->page(), nullptr);
    EXPECT_EQ(view.findChild<QWebEngineView*>(), nullptr);
    const QList<CodeBlockView*> blocks = view.findChildren<CodeBlockView*>();
    // Has to be an ASSERT, since the lines below index blocks[0].
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0]->code(), broken);
    EXPECT_TRUE(blocks[0]->isVisible());
    EXPECT_TRUE(diagram->svg().isEmpty());
    EXPECT_LT(view.minimumHeight(), 400) << "the source card sizes itself";
    corvane::test::view_checks::checkedShot(&view, web_diagram_test::artifactPath(u"diagram-web-fallback.png"_s));
}

TEST_F(WebDiagramTest, ThePageAcceptsOnlyItsOwnFirstLoad)
{
    // The profile has to outlive the page that uses it, and locals are destroyed in reverse order,
    // so it comes first.
    QWebEngineProfile profile;
    DiagramPage page(&profile);
    const QUrl own = DiagramPage::pageUrl();
    // Nothing before the program asks for its page, not even the page itself.
    EXPECT_FALSE(page.acceptNavigationRequest(own, QWebEnginePage::NavigationTypeTyped, true));

    // Two flags, so that a failed load ends the wait straight away and is then reported by the
    // check on loaded.
    bool finished = false;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &page, [&](bool ok) {
        finished = true;
        loaded = ok;
    });
    page.loadDiagramPage();
    ASSERT_TRUE(web_diagram_test::waitFor([&finished] { return finished; }));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(page.url(), own);

    struct Case
    {
        const char* url;
        QWebEnginePage::NavigationType type;
        bool mainFrame;
    };
    // Once the first load is done, even the page's own address is refused, whether as a reload, a
    // typed address or a subframe. The rows ask acceptNavigationRequest directly, so nothing is
    // actually loaded.
    const Case refused[] = {
        { "qrc:/diagram/diagram.html", QWebEnginePage::NavigationTypeReload, true },
        { "qrc:/diagram/diagram.html", QWebEnginePage::NavigationTypeTyped, true },
        { "https://example.com/", QWebEnginePage::NavigationTypeLinkClicked, true },
        { "https://example.com/", QWebEnginePage::NavigationTypeRedirect, true },
        { "file:///etc/passwd", QWebEnginePage::NavigationTypeTyped, true },
        { "qrc:/diagram/diagram.html", QWebEnginePage::NavigationTypeOther, false },
        { "javascript:alert(1)", QWebEnginePage::NavigationTypeOther, true },
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(page.acceptNavigationRequest(QUrl(QString::fromUtf8(c.url)), c.type, c.mainFrame)) << c.url;
    }
}

TEST_F(WebDiagramTest, ThePointerOverADrawnDiagramCountsAsOverTheReply)
{
    WebDiagramRenderer renderer(14);
    chat::ChatRenderModel model;
    chat::MessageRow turn;
    // The reply is one paragraph followed by the marker and the diagram source, which gives the
    // row both text and a drawing for the pointer to cross.
    turn.responseText = u"Here is how a question is answered.\n\n{{mermaid}}"_s + web_diagram_test::flowchart;
    model.setFontSize(14);
    model.setMessages({ turn });
    RenderServices services;
    services.animations = false;

    // A margin around the reply gives the pointer somewhere outside it to come from and go to.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(40, 40, 40, 40);
    auto* row = new MessageRowView(&model, turn.id, services, &renderer, &host);
    layout->addWidget(row);
    host.resize(820, 900);
    host.show();

    auto* diagram = row->findChild<WebDiagramView*>();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(web_diagram_test::waitFor([diagram] { return diagram->state() != WebDiagramView::State::loading; }));
    ASSERT_EQ(diagram->state(), WebDiagramView::State::drawn);
    auto* web = diagram->findChild<QWebEngineView*>();
    ASSERT_NE(web, nullptr);
    // The pointer target below is computed from this widget's geometry, so the widget must be
    // visible and laid out first.
    ASSERT_TRUE(web_diagram_test::waitFor([web] { return web->isVisible() && web->height() > 100; }));

    auto* toggle = row->findChild<QPushButton*>(u"selectionToggle"_s);
    ASSERT_NE(toggle, nullptr);
    const auto toggleShown = [toggle] {
        // A toggle without an opacity effect yields null here and counts as not shown.
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toggle->graphicsEffect());
        return effect && effect->opacity() > 0.5;
    };
    // Lies inside the 40 pixel margin, so it is over the host but not over the row.
    const QPoint outside(10, 10);
    const QPoint overDiagram = web->mapTo(&host, web->rect().center());

    // Sets a known start with the toggle hidden, so its later appearance can only come from the
    // move onto the diagram.
    QTest::mouseMove(&host, outside);
    ASSERT_TRUE(web_diagram_test::waitFor([&] { return !toggleShown(); }));
    // Straight from outside onto the drawing: the reply is under the pointer.
    QTest::mouseMove(&host, overDiagram);
    EXPECT_TRUE(web_diagram_test::waitFor(toggleShown)) << "entering over the diagram";
    // Across the drawing and back to the reply's text it stays so.
    QTest::mouseMove(&host, overDiagram + QPoint(30, 20));
    QTest::mouseMove(&host, row->mapTo(&host, QPoint(row->width() / 2, 20)));
    QCoreApplication::processEvents();
    // Checked directly rather than through waitFor, which would also pass if the toggle had gone
    // and come back.
    EXPECT_TRUE(toggleShown());
    QTest::mouseMove(&host, overDiagram);
    QCoreApplication::processEvents();
    EXPECT_TRUE(toggleShown());
    // Leaving from the drawing leaves the reply.
    QTest::mouseMove(&host, outside);
    EXPECT_TRUE(web_diagram_test::waitFor([&] { return !toggleShown(); })) << "leaving from the diagram";
}
