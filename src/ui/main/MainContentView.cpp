/*
 * Swaps the screens beside the sidebar to match the window model and keeps the brain's banners
 * visible over them. A change in the model schedules one rebuild for the next turn of the event
 * loop; it reduces the model to a small snapshot and stops there if that equals the one on show.
 * Otherwise the old screens are dropped, the factory's new ones are put in the row, and the
 * placing step reports whether they carry banners themselves, which decides if an overlay is laid
 * over the whole content. The chat column also takes dropped files and hands their paths to the
 * model.
 */
#include "ui/main/MainContentView.h"

#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/theme/NamedColors.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

using mainwindow::MainWindowModel;
using mainwindow::SegmentIcon;

namespace main_content_detail {

// The colour is resolved at each paint, so a repaint after a switch between light and dark uses
// the right one.
void paintCard(QWidget& widget)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), AssetColor::contentCardLumeno().resolve(CorvaneTheme::isDarkAppearance()));
}

} // namespace main_content_detail

ContentRightSideCallerView::ContentRightSideCallerView(
    MainWindowModel& model, const MainScreenFactory& factory, BannerServices banners, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("chatColumn"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (factory.chatThread) {
        m_chat = factory.chatThread(model, this);
        if (m_chat) {
            layout->addWidget(m_chat);
        }
    }
    // The column has its banners even when the factory gives no chat; only the placing under the
    // chat's header depends on one.
    m_banners = new BrainBannerOverlay(model.brains(), std::move(banners), BrainBannerOverlay::Corner::topRight, this);
    if (m_chat) {
        m_banners->keepBelow(m_chat->findChild<UnifiedChatHeaderView*>());
    }
}

// The stack holds no list of its own: it reads the banners from `brains` and writes closed or
// timed-out ones back there. The lambdas keep a plain pointer, so `brains` must outlive this
// overlay.
BrainBannerOverlay::BrainBannerOverlay(
    mainwindow::MainWindowBrains& brains, BannerServices services, Corner corner, QWidget* screen)
    : BannerStackOverlay([owner = &brains] { return owner->banners(); },
        [owner = &brains](QList<LumenoErrorItem> items) { owner->setBanners(std::move(items)); }, std::move(services),
        corner, screen)
{
    mainwindow::MainWindowBrains* owner = &brains;
    stack().setAction([owner](const QUuid& id) { owner->actOnBanner(id); });
    connect(owner, &mainwindow::MainWindowBrains::brainsChanged, this, &BannerStackOverlay::refresh);
}

void ContentRightSideCallerView::paintEvent(QPaintEvent*)
{
    main_content_detail::paintCard(*this);
}

void ContentRightSideCallerView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void ContentRightSideCallerView::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // URLs that are not local files are skipped: two files and a web link dropped together
        // give two paths. The model is called even when no path is left.
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    m_model.filesDropped(paths);
    event->acceptProposedAction();
}

MainContentView::MainContentView(
    MainWindowModel& model, MainScreenFactory factory, BannerServices banners, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_factory(std::move(factory))
    , m_bannerServices(std::move(banners))
{
    setObjectName(QStringLiteral("mainContent"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    connect(&m_model, &ObservableObject::objectWillChange, this, [this] {
        // Ten changes in one turn give one rebuild, which reads the model after all of them. The
        // flag is cleared before `rebuild` runs, so a change made during it schedules another.
        if (m_pending) {
            return;
        }
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            rebuild();
        });
    });
    rebuild();
}

QList<QWidget*> MainContentView::screens() const
{
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& screen : m_screens) {
        // A screen deleted elsewhere leaves a null pointer in the list until the next placing.
        if (screen) {
            shown.append(screen);
        }
    }
    return shown;
}

void MainContentView::rebuild()
{
    const SegmentIcon route = m_model.route.get();
    const bool thread = m_model.showsThread();
    const bool integrationsContent = (route == SegmentIcon::chat || route == SegmentIcon::home)
        && m_model.selectedContent.get() == indexing::BrainFileType::Integrations;
    const std::optional<QUuid> openIntegration = m_model.externalIntegrationID.get();
    // At most one of the two integration views is chosen: the list when no integration is open,
    // its files when one is. If the factory lacks the view needed, neither is set and the route
    // decides as usual.
    const bool integrations = integrationsContent && m_factory.integrations && !openIntegration.has_value();
    const std::optional<QUuid> integrationFiles
        = integrationsContent && m_factory.integrationFiles ? openIntegration : std::nullopt;
    // The thread and settings flags count only on the chat route, so flipping the right toggle on
    // the dashboard leaves the snapshot equal and rebuilds nothing.
    const Shown now { route, route == SegmentIcon::chat && thread,
        route == SegmentIcon::chat && thread && m_model.isRightToggleOn.get(), integrations, integrationFiles };
    // A screen keeps its own state while its route stays: only a change of screen rebuilds.
    if (m_shown == now) {
        return;
    }
    m_shown = now;
    const bool ownBanners = placeScreens(now);
    // Every route tells the user what became of a request: where its screen has no banner stack of
    // its own, the window's banners lie over the content.
    delete m_contentBanners.data();
    if (!ownBanners) {
        // Every preference pane keeps a control at the right of its first row (the speech language,
        // the first switch), and Home its greeting's buttons under its heading, which a banner at
        // the top would cover until closed (a failed download's stays for minutes).
        const BrainBannerOverlay::Corner corner
            = now.route == SegmentIcon::preference || now.route == SegmentIcon::dashboard
            ? BrainBannerOverlay::Corner::bottomRight
            : BrainBannerOverlay::Corner::topRight;
        m_contentBanners = new BrainBannerOverlay(m_model.brains(), m_bannerServices, corner, this);
    }
}

// Returns true when what was placed brings its own banner stack; a wrong answer would show the
// banners twice or not at all.
bool MainContentView::placeScreens(const Shown& now)
{
    for (const QPointer<QWidget>& screen : std::as_const(m_screens)) {
        if (screen) {
            // Deletion waits for the event loop; without hiding, the old screen would share the
            // row with the new one until then.
            screen->hide();
            screen->deleteLater();
        }
    }
    m_screens.clear();
    auto place = [this](QWidget* screen) {
        if (screen) {
            m_row->addWidget(screen, 1);
            m_screens.append(screen);
            screen->show();
        }
    };
    auto make = [this](const MainScreenFactory::Make& maker) -> QWidget* {
        return maker ? maker(m_model, this) : nullptr;
    };
    // Checked before the route, which is still chat or home here and would otherwise place its own
    // screen.
    if (now.integrations) {
        place(make(m_factory.integrations));
        return false;
    }
    if (now.integrationFiles) {
        place(make(m_factory.integrationFiles));
        return false;
    }
    switch (now.route) {
    case SegmentIcon::dashboard:
        place(make(m_factory.dashboard));
        break;
    case SegmentIcon::workFlow:
        place(make(m_factory.workflows));
        break;
    case SegmentIcon::preference:
        place(make(m_factory.preferences));
        break;
    case SegmentIcon::support:
        place(make(m_factory.support));
        break;
    case SegmentIcon::home:
        break;
    case SegmentIcon::chat:
        if (now.thread) {
            place(new ContentRightSideCallerView(m_model, m_factory, m_bannerServices, this));
            if (now.settings) {
                if (QWidget* settings = make(m_factory.chatSettings)) {
                    // Stretch 0 against the thread's 1: the thread takes the spare width.
                    m_row->addWidget(settings, 0);
                    m_screens.append(settings);
                }
            }
            return true;
        }
        if (QWidget* list = make(m_factory.threadList)) {
            // The brain's banners say what became of the user's last request here too: files
            // picked for the brain shown beside the list may have been refused.
            new BrainBannerOverlay(m_model.brains(), m_bannerServices, BrainBannerOverlay::Corner::bottomRight, list);
            place(list);
            return true;
        }
        break;
    }
    return false;
}

void MainContentView::paintEvent(QPaintEvent*)
{
    main_content_detail::paintCard(*this);
}

} // namespace corvane::ui

#include "moc_MainContentView.cpp"
