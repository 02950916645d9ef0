/*
 * Checks how MermaidJSView filters diagram source, hands it to a DiagramRenderer and shows the
 * result. CountingRenderer stands in for an engine and records what it was asked to draw, while
 * SourceDiagramRenderer covers the case where the source itself is shown. Text that fails the
 * check is replaced by errorDiagram before it reaches the renderer, so both the recorded source
 * and shownSource() hold the replacement. The fallback is judged from a picture, with inkBands()
 * counting its lines of text.
 */
#include "ui/chat/render/MermaidJSView.h"
#include "ui/chat/render/CodeBlockView.h"
#include "ui/chat/render/DiagramRenderer.h"

#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <cmath>

using namespace corvane;
using namespace corvane::ui;
using namespace Qt::StringLiterals;

namespace {

// The replacement is itself a valid "graph" source, so it can be drawn like any other diagram.
const QString errorDiagram = u"graph TD\nA[Error: Invalid diagram type]"_s;

/// A renderer that counts the views it makes and hands their downloads a fixed SVG.
class CountingRenderer : public DiagramRenderer
{
public:
    bool drawsDiagrams() const override { return true; }
    QWidget* createDiagramView(const QString& source, const QString& theme,
        std::function<void(const QByteArray&)> onDownload, QWidget* parent) override
    {
        ++made;
        lastSource = source;
        lastTheme = theme;
        download = std::move(onDownload);
        // The label is a child of the view, so counting the view's labels tells how many diagrams
        // are alive in it.
        return new QLabel(source, parent);
    }
    int made = 0;
    QString lastSource;
    QString lastTheme;
    std::function<void(const QByteArray&)> download;
};

/// How many bands of rows inside `area` hold ink: pixels plainly apart from the area's ground (its
/// top-left pixel). A line of text is one band; a blank area has none.
int inkBands(const QImage& picture, const QRect& area)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // The top-left pixel must lie on the background, or ink and ground change places.
    const QColor ground = image.pixelColor(area.topLeft());
    int bands = 0;
    bool inBand = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are added up: on white, a grey of 200 gives 165 and
            // counts as ink, a grey of 220 gives 105 and does not.
            ink = std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green())
                    + std::abs(pixel.blue() - ground.blue())
                > 120;
        }
        // A band is counted where ink follows a blank row, so lines with no blank row between them
        // would count as one.
        bands += ink && !inBand ? 1 : 0;
        inBand = ink;
    }
    return bands;
}

} // namespace

TEST(MermaidJSView, OnlyKnownDiagramKindsPassTheCheck)
{
    struct Case
    {
        QString source;
        bool accepted;
    };
    const Case cases[] = {
        { u"\n\n   mindmap\n  root((x))"_s, true },
        { u"\t stateDiagram-v2\n[*] --> A"_s, true },
        { u"sankey-beta\n\na,b,1"_s, true },
        { u"requirementDiagram"_s, true },
        { u"xychart-beta\n"_s, true },
        { u"graph TD\nA-->B"_s, true },
        { u"sankey\n\na,b,1"_s, false },
        { u"requirement"_s, false },
        { u"xyChart"_s, false },
        { u"Flowchart TD"_s, false },
        { QString(), false },
        { u"<script>alert(1)</script>"_s, false },
    };
    for (const Case& c : cases) {
        // Accepted text comes back unchanged, leading blank lines and spaces included. The match
        // minds case and the full keyword: "Flowchart" and "sankey" without "-beta" are refused.
        EXPECT_EQ(MermaidJSView::cleanupMermaid(c.source), c.accepted ? c.source : errorDiagram)
            << c.source.toStdString();
    }
}

TEST(MermaidJSView, RendersThroughTheRendererOncePerSource)
{
    CountingRenderer renderer;
    MermaidJSView view(&renderer);
    QByteArray downloaded;
    view.onDownloadClick = [&](const QByteArray& svg) {
        downloaded = svg;
    };
    view.renderMindmap(u"pie\n\"a\": 1"_s);
    // The same source and theme again must not build a second view.
    view.renderMindmap(u"pie\n\"a\": 1"_s);
    EXPECT_EQ(renderer.made, 1);
    EXPECT_EQ(renderer.lastTheme, u"default"_s);
    EXPECT_GE(view.minimumWidth(), 400);
    renderer.download("<svg/>");
    EXPECT_EQ(downloaded, QByteArray("<svg/>"));
    view.renderMindmap(u"bar chart"_s, u"dark"_s);
    EXPECT_EQ(renderer.made, 2);
    EXPECT_EQ(renderer.lastSource, errorDiagram);
    EXPECT_EQ(view.shownSource(), errorDiagram);
    // One label is left, so the first diagram's view was removed when the second was made.
    EXPECT_EQ(view.findChildren<QLabel*>().size(), 1);
}

TEST(MermaidJSView, WithoutAnEngineTheCheckedSourceIsShown)
{
    SourceDiagramRenderer renderer(14);
    MermaidJSView view(&renderer);
    view.renderMindmap(u"timeline\n    title History\n    2002 : LinkedIn"_s);
    view.resize(480, 200);
    view.show();
    const QList<CodeBlockView*> blocks = view.findChildren<CodeBlockView*>();
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0]->code(), u"timeline\n    title History\n    2002 : LinkedIn"_s);
    const QImage shot = corvane::test::view_checks::checkedShot(
        &view, corvane::test::view_checks::artifactPath(u"mermaid-source-fallback.png"_s));
    ASSERT_FALSE(shot.isNull());
    // The picture shows the source, not a blank block: one band of ink per line of it.
    QWidget* code = blocks[0]->codeView();
    // Cut to the view's own rectangle, since the picture has no pixels outside it.
    const QRect shown = QRect(code->mapTo(&view, QPoint()), code->size()) & view.rect();
    // The inset by one pixel keeps the block's edge from being taken for ground or ink.
    EXPECT_EQ(inkBands(shot, shown.adjusted(1, 1, -1, -1)), 3);
}
