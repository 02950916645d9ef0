#include "ui/shell/WindowOpeners.h"

#include "ai/settings/LaunchSettings.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/DebugLog.h"
#include "process/AppState.h"
#include "templates/ShortFormModels.h"
#include "ui/classic/ClassicViews.h"
#include "ui/classic/CorvaneTryView.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/classic/SettingsView.h"
#include "ui/kit/CorvaneText.h"
#include "ui/shell/GenericView.h"
#include "ui/shell/MyLoadingPanel.h"
#include "ui/shell/WindowSlots.h"
#include "ui/templates/ShortFormViews.h"
#include "ui/templates/TemplateViews.h"
#include "ui/templates/WriterViews.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace windowOpening {

ResolvedMainWindow resolve(const MainWindowRequest& request)
{
    ResolvedMainWindow resolved;
    for (SegmentIcon segment : { SegmentIcon::dashboard, SegmentIcon::home, SegmentIcon::chat, SegmentIcon::workFlow,
             SegmentIcon::preference, SegmentIcon::support }) {
        if (rawValue(segment) == request.segmentIcon) {
            resolved.segment = segment;
        }
    }
    // The panes belong to the preferences; an unnamed one is the first, "General".
    resolved.preference = request.preferenceLeftSideTypeRawValue.isEmpty() ? QStringLiteral("General")
                                                                           : request.preferenceLeftSideTypeRawValue;
    resolved.selectedContent = indexing::brainFileTypeFromRaw(request.selectedContent)
        ? request.selectedContent
        : rawValue(indexing::BrainFileType::File);
    for (SourceCategory category :
        { SourceCategory::all, SourceCategory::local, SourceCategory::apps, SourceCategory::web }) {
        if (rawValue(category) == request.initialSourceTab) {
            resolved.sourceTab = category;
        }
    }
    return resolved;
}

bool needsRebuild(const MainWindowRequest& request, const ResolvedMainWindow& resolved)
{
    const bool reusableRoute = resolved.segment == SegmentIcon::home || resolved.segment == SegmentIcon::support;
    return !reusableRoute || !request.preferenceLeftSideTypeRawValue.isEmpty() || !request.brainName.isEmpty()
        || request.currentID.has_value() || !request.question.isEmpty();
}

const QStringList& chromiumBrowsers()
{
    static const QStringList browsers { QStringLiteral("com.google.Chrome"), QStringLiteral("com.google.Chrome.beta"),
        QStringLiteral("com.google.Chrome.dev"), QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("com.brave.Browser"), QStringLiteral("com.brave.Browser.beta"),
        QStringLiteral("com.brave.Browser.nightly"), QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.microsoft.edgemac.Beta"), QStringLiteral("com.microsoft.edgemac.Dev"),
        QStringLiteral("com.microsoft.edgemac.Canary"), QStringLiteral("com.mighty.app"),
        QStringLiteral("com.ghostbrowser.gb1"), QStringLiteral("com.bookry.wavebox"),
        QStringLiteral("com.pushplaylabs.sidekick"), QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("com.operasoftware.OperaNext"), QStringLiteral("com.operasoftware.OperaDeveloper"),
        QStringLiteral("com.vivaldi.Vivaldi"), QStringLiteral("company.thebrowser.Browser") };
    return browsers;
}

QString replyKind(const QString& type, const QString& activeApp)
{
    if (type == QLatin1String("Gmail") && chromiumBrowsers().contains(activeApp)) {
        return QStringLiteral("Email");
    }
    return type;
}

TemplateHeights templateHeights(std::optional<int> visibleHeight)
{
    if (!visibleHeight) {
        return { 360, 360, 300, 360 };
    }
    const int h = *visibleHeight;
    return { std::min(h - 40, 600), std::min(h - 40, 500), std::min(h - 100, 560), std::min(h - 40, 650) };
}

QRect replyPanelRect(std::optional<QSize> screen)
{
    if (!screen) {
        return QRect(-5000, 0, 500, 0);
    }
    return QRect(screen->width() - 5000, int(screen->height() * 0.25), 500, screen->height());
}

} // namespace windowOpening

namespace window_openers_detail {

// A surface whose view arrives with its own part of the program: the slot, size and state
// hand-over are in place, the window says what it is for.
QWidget* placeholderView(const QString& name, const QString& detail = {})
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setAlignment(Qt::AlignCenter);
    CorvaneText* heading = makeKitText(KitTextStyle::header, name, view);
    heading->setObjectName(QStringLiteral("surfaceName"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    if (!detail.isEmpty()) {
        CorvaneText* body = makeKitText(KitTextStyle::body, detail, view);
        body->setObjectName(QStringLiteral("surfaceDetail"));
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignCenter);
        layout->addWidget(body);
    }
    return view;
}

std::optional<QRect> visibleFrame()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry();
    }
    return std::nullopt;
}

} // namespace window_openers_detail

using window_openers_detail::placeholderView;

WindowOpeners::WindowOpeners(Services services, ClassicViews& classicViews, TemplateViews& templates, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_classicViews(classicViews)
    , m_templates(templates)
{ }

WindowOpeners::~WindowOpeners() = default;

MyLoadingPanel& WindowOpeners::loadingPanel()
{
    if (!m_loadingPanel) {
        m_loadingPanel = std::make_unique<MyLoadingPanel>();
    }
    return *m_loadingPanel;
}

QWidget* WindowOpeners::openLumenoView(const MainWindowRequest& request)
{
    const ResolvedMainWindow resolved = windowOpening::resolve(request);
    WindowSlots::Opening opening;
    opening.slot = WindowSlots::mainWindow;
    opening.reuse
        = windowOpening::needsRebuild(request, resolved) ? WindowSlots::Reuse::Replace : WindowSlots::Reuse::Visible;
    opening.title = QStringLiteral("Corvane Duzev Arizi");
    // Maximised rather than sized to the screen: a window exactly as large as the screen gets its
    // title bar pushed off it by the window manager.
    const std::optional<QRect> frame = window_openers_detail::visibleFrame();
    opening.size = frame ? frame->size() * 0.85 : QSize(1280, 800);
    opening.maximized = true;
    if (opening.reuse == WindowSlots::Reuse::Replace) {
        // A fresh main view starts a fresh chat session; nothing of the last answer stays.
        m_services.state->setOutputText(QString());
        // A window that was on screen hands its frame to the new one.
        if (m_services.windows->isWindowVisible(WindowSlots::mainWindow)) {
            opening.geometry.reset();
        }
    }
    const QString route = rawValue(resolved.segment);
    const QString pane = resolved.preference;
    const QString brain = request.brainName;
    auto makeMainView = m_services.makeMainView;
    opening.content = [route, pane, brain, makeMainView, request, resolved] {
        QWidget* view = makeMainView ? makeMainView(request, resolved) : nullptr;
        if (!view) {
            // Without the program's brains and chats there is no main view: the slot holds its frame.
            view = placeholderView(QStringLiteral("Corvane"),
                route == QLatin1String("preference") ? pane : (brain.isEmpty() ? route : brain));
        }
        auto* label = new QLabel(route, view);
        label->setObjectName(QStringLiteral("mainSegment"));
        label->hide();
        return view;
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::zazedEdod()
{
    MainWindowRequest request;
    request.segmentIcon = QStringLiteral("chat");
    return openLumenoView(request);
}

QWidget* WindowOpeners::openPreferencesWindow(const QString& pane)
{
    MainWindowRequest request;
    request.segmentIcon = QStringLiteral("preference");
    request.preferenceLeftSideTypeRawValue = pane;
    request.initialSourceTab = QStringLiteral("All");
    return openLumenoView(request);
}

QWidget* WindowOpeners::openAudioModelWindow()
{
    return openPreferencesWindow(QStringLiteral("Audio"));
}

QWidget* WindowOpeners::openReplyEmailWindow(const QString&, const QString& msg, const QString& type)
{
    print("Opening replying email window");
    m_services.state->setInputText(msg);
    m_services.state->setOutputText(QString());
    m_services.state->previousAppPID = m_services.frontmostPid ? m_services.frontmostPid() : 0;
    const QString kind = windowOpening::replyKind(type, m_services.activeApp ? m_services.activeApp() : QString());
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("replyEmailWindow");
    opening.reuse = WindowSlots::Reuse::Replace;
    opening.size = QSize(500, 600);
    opening.flags = Qt::Tool | Qt::WindowStaysOnTopHint;
    // The panel's first rectangle lies beyond the screen's right edge; its content sizes it, and
    // it is then put at the right-hand side of the visible screen, a quarter of the way down.
    if (const std::optional<QRect> frame = window_openers_detail::visibleFrame()) {
        const QRect first = windowOpening::replyPanelRect(frame->size());
        const int height = std::min(first.height() / 2, 600);
        opening.geometry = QRect(
            frame->right() - first.width() - 20, frame->top() + first.y() / 2, first.width(), std::max(height, 300));
    }
    opening.title = QStringLiteral("Corvane - Reply");
    const std::function<QWidget*(const QString&, const QString&)> make = m_services.makeSmartReplyView;
    opening.content = [make, kind, msg]() -> QWidget* {
        return make ? make(kind, msg) : nullptr;
    };
    QWidget* window = m_services.windows->open(opening);
    // The panel is as tall as its content asks, as far as the screen below its top allows: half a
    // laptop's screen left Generate under the panel's edge.
    const QWidget* content = window ? window->findChild<QWidget*>(QStringLiteral("smartReplyContent")) : nullptr;
    if (const std::optional<QRect> frame = window_openers_detail::visibleFrame(); content && frame) {
        const int room = frame->bottom() + 1 - window->geometry().top();
        window->resize(window->width(), std::max(300, std::min(content->sizeHint().height(), room)));
    }
    return window;
}

QWidget* WindowOpeners::openBookWindow(const QString&, const QString& msg)
{
    print("Book window", LoggedText(msg));
    if (m_services.windows->window(QStringLiteral("bookWindow"))
        && m_services.windows->window(QStringLiteral("bookWindow"))->isVisible()) {
        QWidget* open = m_services.windows->window(QStringLiteral("bookWindow"));
        open->raise();
        return open;
    }
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("bookWindow");
    opening.reuse = WindowSlots::Reuse::Replace;
    opening.title = QStringLiteral("Corvane - Read a book");
    opening.size = QSize(600, 480);
    TemplateViews* views = &m_templates;
    opening.content = [views]() -> QWidget* {
        return views->makeBookView();
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openGenericWindow(const QString& title, const QString& msg)
{
    // Written before the reuse test: an open window shows the new text too.
    m_services.state->setExplainText(msg);
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("genericWindow");
    opening.title = title;
    opening.size = QSize(800, 600);
    AppState* state = m_services.state;
    opening.content = [state] {
        state->setOutputText(QString());
        return new GenericView(*state);
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openRepurposeWindow(const QString& title, const QString& msg)
{
    m_services.state->setInputText(msg);
    // An open window takes the new text and keeps its output and marked kind.
    if (QWidget* open = m_services.windows->window(QStringLiteral("repurposeWindow")); open && open->isVisible()) {
        if (auto* view = open->findChild<RepurposeView*>()) {
            view->model().setInput(msg);
        }
    }
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("repurposeWindow");
    opening.title = title;
    opening.size = QSize(800, 600);
    TemplateViews* views = &m_templates;
    opening.content = [views, msg]() -> QWidget* {
        return views->makeRepurposeView(msg);
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openExplainWindow(const QString& title, const QString& msg, const QString& instruction)
{
    m_services.state->setExplainText(msg);
    if (QWidget* open = m_services.windows->window(QStringLiteral("explainWindow")); open && open->isVisible()) {
        if (auto* view = open->findChild<ExplainView*>()) {
            view->setInstruction(instruction);
        }
    }
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("explainWindow");
    opening.title = title;
    opening.size = QSize(540, 400);
    ClassicViews* views = &m_classicViews;
    opening.content = [views, instruction]() -> QWidget* {
        return views->makeExplainView(instruction);
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openPresentationWindow(const QString& title)
{
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("presentWindow");
    opening.title = QStringLiteral("Corvane - ") + title;
    opening.size = QSize(450, 250);
    TemplateViews* views = &m_templates;
    opening.content = [views]() -> QWidget* {
        return views->makePresentationView();
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openErrorWindow(
    const QString& title, const QString& msg, const QString& imageName, const QString& metaData)
{
    // An error ends whatever the user was waiting for.
    Q_EMIT loadingCompleted();
    loadingPanel().closeIt();
    // Written before the reuse test: an open window shows the new error, not the earlier one.
    m_services.state->setErrorText(msg);
    m_services.state->setErrorTitle(title);
    print("ERROR WINDOW");
    if (QWidget* open = m_services.windows->window(QStringLiteral("errorWindow")); open && open->isVisible()) {
        open->setWindowTitle(title);
        if (auto* view = open->findChild<ErrorView*>()) {
            view->setDetails(imageName, metaData);
        }
    }
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("errorWindow");
    opening.title = title;
    opening.size = QSize(480, 300);
    opening.escapeCloses = true;
    ClassicViews* views = &m_classicViews;
    opening.content = [views, imageName, metaData]() -> QWidget* {
        return views->makeErrorView(imageName, metaData);
    };
    return m_services.windows->open(opening);
}

bool WindowOpeners::errorWindowCheck()
{
    QWidget* error = m_services.windows->window(QStringLiteral("errorWindow"));
    if (error && error->isVisible()) {
        error->raise();
        return true;
    }
    return false;
}

QWidget* WindowOpeners::openPresetsWindow()
{
    if (QWidget* existing = m_services.windows->window(QStringLiteral("presetWindow"))) {
        print("windo exists");
        existing->show();
        existing->raise();
        return existing;
    }
    // A visible error is answered first; the presets open on the next request.
    if (errorWindowCheck()) {
        return nullptr;
    }
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("presetWindow");
    opening.reuse = WindowSlots::Reuse::Existing;
    opening.title = QStringLiteral("Manage Presets");
    opening.size = QSize(700, 450);
    ClassicViews* views = &m_classicViews;
    opening.content = [views] {
        return views->makePresetManager();
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openSettingsWindow(int tabParent)
{
    if (QWidget* open = m_services.windows->window(QStringLiteral("preferencesWindow")); open && open->isVisible()) {
        if (auto* view = open->findChild<SettingsView*>()) {
            view->setTabParent(tabParent);
            view->selectTag(tabParent);
        }
    }
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("preferencesWindow");
    opening.title = QStringLiteral("Corvane Settings");
    opening.size = QSize(760, 640);
    opening.escapeCloses = true;
    ClassicViews* views = &m_classicViews;
    opening.content = [views, tabParent] {
        return views->makeSettingsView(tabParent);
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::checkAndOpenCorvaneTry(bool takeFocus, QWidget* over)
{
    if (m_services.defaults->boolValue(QStringLiteral("corvaneTry"))) {
        return nullptr;
    }
    m_services.defaults->setValue(QStringLiteral("corvaneTry"), true);
    return openCorvaneTryView(takeFocus, over);
}

QWidget* WindowOpeners::openCorvaneTryView(bool takeFocus, QWidget* over)
{
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("tryCorvaneWindow");
    // Its heading names it to the window manager and screen readers; closing it also goes by it.
    opening.title = QStringLiteral("Test Drive Corvane");
    opening.size = QSize(600, 300);
    // Escape is Skip, as in every other window that asks and can be put off.
    opening.escapeCloses = true;
    opening.regularMode = false;
    opening.activate = takeFocus;
    opening.over = over;
    ClassicViews* views = &m_classicViews;
    opening.content = [views]() -> QWidget* {
        CorvaneTryView* view = views->makeTryView();
        // Skip closes the window; the slot keeps it until the next opening replaces it.
        QObject::connect(view, &CorvaneTryView::closeRequested, view, [view] {
            if (QWidget* window = view->window()) {
                window->close();
            }
        });
        return view;
    };
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openTemplate(
    const QString& slot, const QString& name, int width, int height, std::function<QWidget*()> content)
{
    // Each template window keeps its own output: opening one leaves the others' as they are.
    WindowSlots::Opening opening;
    opening.slot = slot;
    opening.title = QStringLiteral("Corvane - ") + name;
    opening.size = QSize(width, height);
    opening.content = std::move(content);
    return m_services.windows->open(opening);
}

QWidget* WindowOpeners::openEmailTemplate()
{
    const std::optional<QRect> frame = window_openers_detail::visibleFrame();
    const windowOpening::TemplateHeights heights
        = windowOpening::templateHeights(frame ? std::optional<int>(frame->height()) : std::nullopt);
    TemplateViews* views = &m_templates;
    QWidget* window = openTemplate(QStringLiteral("emailWindow"), QStringLiteral("Email"), 900, heights.emailCreated,
        [views]() -> QWidget* { return views->makeEmailView(); });
    if (window) {
        window->resize(900, heights.emailContent);
    }
    return window;
}

QWidget* WindowOpeners::openBlogTemplate()
{
    const std::optional<QRect> frame = window_openers_detail::visibleFrame();
    const windowOpening::TemplateHeights heights
        = windowOpening::templateHeights(frame ? std::optional<int>(frame->height()) : std::nullopt);
    TemplateViews* views = &m_templates;
    return openTemplate(QStringLiteral("blogWindow"), QStringLiteral("Blog"), 1000, heights.blog,
        [views]() -> QWidget* { return views->makeBlogView(); });
}

QWidget* WindowOpeners::openCopyTemplate()
{
    const std::optional<QRect> frame = window_openers_detail::visibleFrame();
    const windowOpening::TemplateHeights heights
        = windowOpening::templateHeights(frame ? std::optional<int>(frame->height()) : std::nullopt);
    TemplateViews* views = &m_templates;
    return openTemplate(QStringLiteral("copyWindow"), QStringLiteral("Copy"), 1000, heights.copy,
        [views]() -> QWidget* { return views->makeCopyView(); });
}

bool WindowOpeners::openHelp()
{
    return openHelpArticle(QString());
}

QUrl supportArticleAddress(const QString& site, const QString& path)
{
    QUrl address(site, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty()) {
        return {};
    }
    if (!path.isEmpty()) {
        QString base = address.path();
        while (base.endsWith(u'/')) {
            base.chop(1);
        }
        address.setPath(base + path);
    }
    return address;
}

bool WindowOpeners::openHelpArticle(const QString& path)
{
    const QUrl address = supportArticleAddress(launchSettings::supportSiteAddress(*m_services.defaults), path);
    if (address.isEmpty() || !m_services.openUrl) {
        return false;
    }
    if (m_services.openUrl(address)) {
        return true;
    }
    // A desktop with no web browser opens nothing and says nothing: the address is shown, to copy.
    openErrorWindow(QStringLiteral("No Browser Opened the Help Page"),
        QStringLiteral("Corvane asked the desktop to open the help page, but no web browser answered. Copy this "
                       "address into a browser: ")
            + address.toString(QUrl::FullyEncoded));
    return false;
}

} // namespace corvane::ui

#include "moc_WindowOpeners.cpp"
