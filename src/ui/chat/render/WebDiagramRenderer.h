#pragma once

#include "ui/chat/render/DiagramRenderer.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QWebEnginePage;
class QWebEngineView;

namespace corvane::ui {

class DiagramPage;
class DiagramBridge;

namespace web_diagram_detail {
struct DiagramEngine;
}

/// Draws diagrams with the Mermaid library inside a web view, one view per diagram, all sharing
/// one private in-memory browser profile that fetches nothing but the program's own page files.
/// A diagram the library cannot draw, or a web engine that fails, leaves the source card in its
/// place.
///
/// The diagram stays a web page rather than SVG handed to Qt Svg: the library writes its labels as
/// HTML inside SVG, which Qt Svg cannot draw, and its plain-text labels neither wrap nor cover every
/// diagram kind.
class WebDiagramRenderer final : public DiagramRenderer
{
public:
    explicit WebDiagramRenderer(int fontSize = 14, RenderServices services = {});
    ~WebDiagramRenderer() override;
    bool drawsDiagrams() const override { return true; }
    QWidget* createDiagramView(const QString& source, const QString& theme,
        std::function<void(const QByteArray& svg)> onDownload, QWidget* parent) override;

    /// Sets what the web engine reads as it starts (with the first diagram): the engine's sandbox
    /// cannot start for the root user, so it is switched off then and only then.
    static void prepareEngine();

private:
    SourceDiagramRenderer m_fallback;
    std::shared_ptr<web_diagram_detail::DiagramEngine> m_engine;
};

/// One diagram in a web view. Until the drawing arrives the view is empty; a failure of the page,
/// its process or the library swaps the view for the source card.
class WebDiagramView : public QWidget
{
    Q_OBJECT
public:
    enum class State
    {
        loading,
        drawn,
        shownAsSource,
    };

    WebDiagramView(std::shared_ptr<web_diagram_detail::DiagramEngine> engine, const QString& source,
        const QString& theme, std::function<void(const QByteArray&)> onDownload, SourceDiagramRenderer fallback,
        QWidget* parent = nullptr);
    ~WebDiagramView() override;

    State state() const { return m_state; }
    /// The drawing's SVG markup, once drawn.
    const QByteArray& svg() const { return m_svg; }
    /// The page while the diagram is in a web view; null once the source is shown.
    QWebEnginePage* page() const;
    /// Draws another source in the same page, the last drawing staying until the new one is there;
    /// false once the view shows the source (a new view is needed then).
    bool redraw(const QString& source, const QString& theme);

Q_SIGNALS:
    void stateChanged(corvane::ui::WebDiagramView::State state);

private:
    void takeDrawing(const QByteArray& svg, double height);
    void followHeight(double height);
    void fail(const QString& reason);
    void showSource();

    std::shared_ptr<web_diagram_detail::DiagramEngine> m_engine;
    std::unique_ptr<DiagramPage> m_page;
    DiagramBridge* m_bridge = nullptr;
    QPointer<QWebEngineView> m_webView;
    QString m_source;
    QString m_theme;
    std::function<void(const QByteArray&)> m_onDownload;
    SourceDiagramRenderer m_fallback;
    QByteArray m_svg;
    State m_state = State::loading;
    bool m_failing = false;
};

} // namespace corvane::ui
