#include "ui/chat/render/MermaidJSView.h"

#include "foundation/DebugLog.h"
#include "ui/chat/render/DiagramRenderer.h"
#include "ui/chat/render/WebDiagramRenderer.h"

#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane::ui {

MermaidJSView::MermaidJSView(DiagramRenderer* renderer, QWidget* parent)
    : QWidget(parent)
    , m_renderer(renderer)
{
    setObjectName(u"mermaidView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

const QStringList& MermaidJSView::acceptedKinds()
{
    static const QStringList kinds { u"flowchart"_s, u"graph"_s, u"sequenceDiagram"_s, u"gantt"_s, u"classDiagram"_s,
        u"stateDiagram"_s, u"stateDiagram-v2"_s, u"erDiagram"_s, u"pie"_s, u"mindmap"_s, u"timeline"_s,
        u"quadrantChart"_s, u"gitGraph"_s, u"journey"_s, u"sankey-beta"_s, u"requirementDiagram"_s, u"xychart-beta"_s };
    return kinds;
}

QString MermaidJSView::cleanupMermaid(const QString& mermaid)
{
    static const QRegularExpression blanks(u"[ \\t]+"_s);
    QString kind;
    for (const QString& line : mermaid.split(u'\n')) {
        // Only spaces and tabs count as blank here, as the engine reads the header.
        QString stripped = line;
        while (!stripped.isEmpty() && (stripped.front() == u' ' || stripped.front() == u'\t')) {
            stripped.remove(0, 1);
        }
        while (!stripped.isEmpty() && (stripped.back() == u' ' || stripped.back() == u'\t')) {
            stripped.chop(1);
        }
        if (!stripped.isEmpty()) {
            kind = stripped.split(blanks).first();
            break;
        }
    }
    if (acceptedKinds().contains(kind)) {
        return mermaid;
    }
    print(u"Error: Invalid Mermaid diagram type: "_s + kind);
    return u"graph TD\nA[Error: Invalid diagram type]"_s;
}

void MermaidJSView::renderMindmap(const QString& mermaid, const QString& theme)
{
    if (m_rendered && mermaid == m_source && theme == m_theme) {
        return;
    }
    m_rendered = true;
    m_source = mermaid;
    m_theme = theme;
    m_shown = cleanupMermaid(mermaid);
    // A page that draws already draws the new source in place: a streaming reply grows its diagram
    // without a new page for every piece.
    if (auto* web = qobject_cast<WebDiagramView*>(m_view); web && web->redraw(m_shown, theme)) {
        return;
    }
    if (m_view) {
        layout()->removeWidget(m_view);
        // Later, since a view may be the one asking for the new diagram; out of the tree now.
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
        m_view = nullptr;
    }
    if (!m_renderer) {
        return;
    }
    m_view = m_renderer->createDiagramView(
        m_shown, theme,
        [this](const QByteArray& svg) {
            if (onDownloadClick) {
                onDownloadClick(svg);
            }
        },
        this);
    if (m_renderer->drawsDiagrams()) {
        // A drawn diagram needs room to be read; the source card sizes itself.
        setMinimumSize(400, 400);
        // A drawing that fails leaves the source card, which sizes itself again.
        if (auto* web = qobject_cast<WebDiagramView*>(m_view)) {
            connect(web, &WebDiagramView::stateChanged, this, [this](WebDiagramView::State state) {
                if (state == WebDiagramView::State::shownAsSource) {
                    setMinimumSize(0, 0);
                }
            });
        }
    }
    layout()->addWidget(m_view);
}

} // namespace corvane::ui
