/*
 * Covers diagrams where none can be drawn, and the saving of those that were. The fallback view
 * shows the source as a code block, while saveDiagram asks for a path through the services and
 * writes the SVG there.
 */
#include "ui/chat/render/DiagramRenderer.h"

#include "chat/render/ReplySegments.h"
#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "ui/chat/render/CodeBlockView.h"
#include "ui/theme/CorvaneTheme.h"

#include <QVBoxLayout>

namespace corvane::ui {

DiagramRenderer::~DiagramRenderer() = default;

// The theme and the download callback go unused: without a drawing there is nothing to colour or
// to save.
QWidget* SourceDiagramRenderer::createDiagramView(
    const QString& source, const QString&, std::function<void(const QByteArray&)>, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("diagramFallback"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* note = plainLabel(QStringLiteral("Diagram preview unavailable"), std::max(10, m_fontSize - 2),
        CorvaneTheme::Text::muted().resolve(darkAppearance()), QFont::Medium, box);
    note->setObjectName(QStringLiteral("diagramNote"));
    layout->addWidget(note);
    layout->addWidget(new CodeBlockView(source, QStringLiteral("mermaid"), m_fontSize, m_services, box));
    return box;
}

QString diagramSource(const QString& segmentContent)
{
    // Cuts the marker's length off the front without comparing, so the content must begin with the
    // marker.
    return segmentContent.mid(mermaidMarker.size());
}

bool saveDiagram(const QByteArray& svg, const RenderServices& services)
{
    // A missing chooser ends like a cancelled dialog: false, and no log line.
    if (!services.chooseSaveLocation) {
        return false;
    }
    const QString path = services.chooseSaveLocation(QStringLiteral("diagram.svg"), QStringLiteral("SVG (*.svg)"));
    if (path.isEmpty()) {
        return false;
    }
    const auto written = writeFileAtomically(path, svg);
    if (!written) {
        print("Error saving file: ", written.error().message());
        return false;
    }
    print("File saved successfully");
    return true;
}

} // namespace corvane::ui
