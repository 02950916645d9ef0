#pragma once

#include "ui/chat/render/RenderCommon.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>

namespace corvane::ui {

/// Draws Mermaid diagrams. An implementation makes one view per diagram; when the user asks for
/// the drawing as a file, the view calls `onDownload` with its SVG markup. The diagram source is
/// model output, so an implementation runs it with scripts of the diagram itself disabled, loads
/// nothing from outside and follows no navigation.
class DiagramRenderer
{
public:
    virtual ~DiagramRenderer();
    /// Whether diagrams are drawn as pictures (false: their source is shown).
    virtual bool drawsDiagrams() const = 0;
    virtual QWidget* createDiagramView(const QString& source, const QString& theme,
        std::function<void(const QByteArray& svg)> onDownload, QWidget* parent)
        = 0;
};

/// The renderer where no diagram engine is available: the diagram's source as a code card under a
/// note that no preview can be drawn. Also the renderer of the view tests.
class SourceDiagramRenderer final : public DiagramRenderer
{
public:
    explicit SourceDiagramRenderer(int fontSize = 14, RenderServices services = {})
        : m_fontSize(fontSize)
        , m_services(std::move(services))
    { }
    bool drawsDiagrams() const override { return false; }
    QWidget* createDiagramView(const QString& source, const QString& theme,
        std::function<void(const QByteArray& svg)> onDownload, QWidget* parent) override;

private:
    int m_fontSize;
    RenderServices m_services;
};

/// The diagram source of a segment: its content without the "{{mermaid}}" marker.
QString diagramSource(const QString& segmentContent);

/// Writes a downloaded diagram where the user chooses ("diagram.svg" proposed, SVG only). Returns
/// false when nothing was written (cancelled or failed; a failure is logged).
bool saveDiagram(const QByteArray& svg, const RenderServices& services);

} // namespace corvane::ui
