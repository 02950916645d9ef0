#include "ui/chat/render/WebDiagramRenderer.h"

#include "foundation/DebugLog.h"
#include "ui/chat/render/DiagramPage.h"
#include "ui/kit/WebSheetPage.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane::ui {

namespace web_diagram_detail {

/// The browser profile every diagram page shares: in memory only, nothing kept on disk, every
/// request outside the program's own page files refused, and scripts allowed to do nothing but
/// draw (no windows, clipboard, storage, plug-ins or outside loads).
struct DiagramEngine
{
    DiagramEngine()
        : profile(std::make_unique<QWebEngineProfile>())
    {
        restrictWebProfile(*profile, &filter);
        // A diagram needs less than a web page: no storage, full screen, page icons, error
        // pages or drawing on the graphics card either.
        const QWebEngineSettings::WebAttribute refused[] = {
            QWebEngineSettings::LocalStorageEnabled,
            QWebEngineSettings::FullScreenSupportEnabled,
            QWebEngineSettings::WebGLEnabled,
            QWebEngineSettings::Accelerated2dCanvasEnabled,
            QWebEngineSettings::AutoLoadIconsForPage,
            QWebEngineSettings::DnsPrefetchEnabled,
            QWebEngineSettings::ErrorPageEnabled,
            QWebEngineSettings::SpatialNavigationEnabled,
        };
        for (const auto attribute : refused) {
            profile->settings()->setAttribute(attribute, false);
        }
    }
    ~DiagramEngine() { profile.reset(); }

    // Declared first: the profile refers to it until the profile is gone.
    DiagramRequestFilter filter;
    std::unique_ptr<QWebEngineProfile> profile;
};

/// How long a diagram page may take before its source is shown instead; loading the library and
/// drawing take well under a second.
constexpr int drawingDeadlineMs = 30000;

} // namespace web_diagram_detail

WebDiagramRenderer::WebDiagramRenderer(int fontSize, RenderServices services)
    : m_fallback(fontSize, std::move(services))
{ }

WebDiagramRenderer::~WebDiagramRenderer() = default;

QWidget* WebDiagramRenderer::createDiagramView(
    const QString& source, const QString& theme, std::function<void(const QByteArray& svg)> onDownload, QWidget* parent)
{
    // The engine starts with the first diagram, not with every chat screen.
    if (!m_engine) {
        prepareEngine();
        m_engine = std::make_shared<web_diagram_detail::DiagramEngine>();
    }
    return new WebDiagramView(m_engine, source, theme, std::move(onDownload), m_fallback, parent);
}

void WebDiagramRenderer::prepareEngine()
{
    prepareWebEngine();
}

WebDiagramView::WebDiagramView(std::shared_ptr<web_diagram_detail::DiagramEngine> engine, const QString& source,
    const QString& theme, std::function<void(const QByteArray&)> onDownload, SourceDiagramRenderer fallback,
    QWidget* parent)
    : QWidget(parent)
    , m_engine(std::move(engine))
    , m_source(source)
    , m_theme(theme)
    , m_onDownload(std::move(onDownload))
    , m_fallback(std::move(fallback))
{
    setObjectName(u"diagramWebBox"_s);
    setMinimumSize(400, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_page = std::make_unique<DiagramPage>(m_engine->profile.get());
    m_page->setBackgroundColor(Qt::transparent);
    auto* bridge = new DiagramBridge(source, theme, darkAppearance(), m_page.get());
    m_bridge = bridge;
    auto* channel = new QWebChannel(m_page.get());
    channel->registerObject(u"diagram"_s, bridge);
    m_page->setWebChannel(channel);
    connect(bridge, &DiagramBridge::drawn, this, &WebDiagramView::takeDrawing);
    connect(bridge, &DiagramBridge::heightChanged, this, &WebDiagramView::followHeight);
    connect(bridge, &DiagramBridge::failure, this, [this](const QString&) {
        // The library's message quotes the diagram, which is reply text: not logged.
        fail(u"the library could not draw it"_s);
    });
    connect(bridge, &DiagramBridge::downloadAsked, this, [this] {
        if (m_state == State::drawn && m_onDownload) {
            m_onDownload(m_svg);
        }
    });
    connect(m_page.get(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.url() == DiagramPage::pageUrl()) {
            fail(u"its page did not load: "_s + info.errorString());
        }
    });
    connect(m_page.get(), &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) { fail(u"its page's process ended"_s); });
    QTimer::singleShot(web_diagram_detail::drawingDeadlineMs, this, [this] {
        if (m_state == State::loading) {
            fail(u"its page gave no answer"_s);
        }
    });

    m_webView = new QWebEngineView(this);
    m_webView->setObjectName(u"diagramWeb"_s);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_webView->setAcceptDrops(false);
    m_webView->setPage(m_page.get());
    layout->addWidget(m_webView);
    m_page->loadDiagramPage();
}

WebDiagramView::~WebDiagramView()
{
    // The view before its page, the page before the profile it was made in.
    delete m_webView;
    m_page.reset();
}

QWebEnginePage* WebDiagramView::page() const
{
    return m_page.get();
}

bool WebDiagramView::redraw(const QString& source, const QString& theme)
{
    if (m_failing || m_state == State::shownAsSource) {
        return false;
    }
    m_source = source;
    m_theme = theme;
    m_state = State::loading;
    Q_EMIT stateChanged(m_state);
    m_bridge->redraw(source, theme);
    return true;
}

void WebDiagramView::takeDrawing(const QByteArray& svg, double height)
{
    if (m_state != State::loading) {
        return;
    }
    m_svg = svg;
    followHeight(height);
    m_state = State::drawn;
    Q_EMIT stateChanged(m_state);
}

void WebDiagramView::followHeight(double height)
{
    if (m_state == State::shownAsSource || !std::isfinite(height)) {
        return;
    }
    setMinimumHeight(std::max(400, static_cast<int>(std::ceil(std::min(height, 20000.0)))));
}

void WebDiagramView::fail(const QString& reason)
{
    if (m_failing || m_state == State::shownAsSource) {
        return;
    }
    m_failing = true;
    print(u"Diagram shown as source: "_s + reason);
    // Later: the failure is reported from inside the page that is about to go.
    QTimer::singleShot(0, this, &WebDiagramView::showSource);
}

void WebDiagramView::showSource()
{
    delete m_webView;
    m_bridge = nullptr;
    m_page.reset();
    setMinimumSize(0, 0);
    QWidget* card = m_fallback.createDiagramView(m_source, m_theme, m_onDownload, this);
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->addWidget(card);
    box->addStretch(1);
    card->show();
    m_state = State::shownAsSource;
    Q_EMIT stateChanged(m_state);
}

} // namespace corvane::ui

#include "moc_WebDiagramRenderer.cpp"
