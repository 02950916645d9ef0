#pragma once

#include "foundation/UserDefaults.h"
#include "mainwindow/MainWindowRoutes.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class AppState;
}

namespace corvane::ui {

class ClassicViews;
class MyLoadingPanel;
class TemplateViews;
class WindowSlots;

// The main window's routes and source tabs belong to its model.
using mainwindow::rawValue;
using mainwindow::SegmentIcon;
using mainwindow::SourceCategory;

/// What the main window is opened with; every road into it (menus, shortcuts, the palette,
/// notifications) fills the fields it knows and leaves the rest at their defaults.
struct MainWindowRequest
{
    QString question;
    bool hideFirst = false;
    /// Used only together with `provider`.
    QString model;
    QString brainName;
    /// The brain's id; none for the general chat, whatever `brainName` says.
    std::optional<QUuid> brainId;
    std::optional<QUuid> currentID;
    std::optional<QString> currentTitle;
    std::optional<QString> provider;
    double temp = 0.5;
    QString preferenceLeftSideTypeRawValue;
    QString segmentIcon = QStringLiteral("dashboard");
    std::optional<QUuid> snippetID;
    bool showBrainOnOpen = false;
    bool isFromSnippetPreview = false;
    QString selectedContent = QStringLiteral("file");
    QString initialSourceTab = QStringLiteral("all");
};

/// The request's raw values resolved (exact, case-sensitive matches; unknown values fall back).
struct ResolvedMainWindow
{
    SegmentIcon segment = SegmentIcon::chat;
    /// The preference pane; "General", the first pane, when none was named.
    QString preference;
    /// The file-type filter's raw value ("file" unless one of the known types).
    QString selectedContent;
    SourceCategory sourceTab = SourceCategory::all;
};

/// The support site's articles the menus point to.
/// The article at `path` of the support site at `site` ("" for the site itself); empty when the
/// site's address does not parse.
QUrl supportArticleAddress(const QString& site, const QString& path);

namespace helpArticles {
inline const QString rewrite
    = QStringLiteral("/features-walkthrough/wdkRih4NAYRnhae7GV2P66/using-the-rewrite-feature/jXCFXwNcXeYNMNEnNLYEt2");
inline const QString utils = QStringLiteral("/utilities/c7a3xBFQuNxVranXsGLh11");
inline const QString presets
    = QStringLiteral("/features-walkthrough/wdkRih4NAYRnhae7GV2P66/adding-custom-preset/wAU6FZoNW8gCKMB4zgagvK");
inline const QString content
    = QStringLiteral("/features-walkthrough/wdkRih4NAYRnhae7GV2P66/writing-headlines/azeZY9W8y2S7EcCtzroHXd");
inline const QString customInstructions = QStringLiteral("/chat/custom-instructions");
inline const QString presentation
    = QStringLiteral("/features-walkthrough/wdkRih4NAYRnhae7GV2P66/create-keynote-presentation/1jNfMkuuvFDn5anKJGP7i6");
} // namespace helpArticles

namespace windowOpening {

ResolvedMainWindow resolve(const MainWindowRequest& request);
/// Only the home and support routes with nothing else asked for may bring back the open window.
bool needsRebuild(const MainWindowRequest& request, const ResolvedMainWindow& resolved);
/// A Gmail reply captured in a Chromium-family browser is answered as an ordinary e-mail.
QString replyKind(const QString& type, const QString& activeApp);
const QStringList& chromiumBrowsers();

/// Heights of the template windows for a visible screen height (none without a screen).
struct TemplateHeights
{
    int emailCreated;
    int emailContent;
    int blog;
    int copy;
};
TemplateHeights templateHeights(std::optional<int> visibleHeight);
/// The reply panel's first rectangle for a screen size (none without a screen).
QRect replyPanelRect(std::optional<QSize> screen);

} // namespace windowOpening

/// The openers of the program's windows: each hands its input to the shared state, then re-uses
/// its slot's window by the slot's rule or builds a new one. GUI thread.
class WindowOpeners : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        WindowSlots* windows = nullptr;
        AppState* state = nullptr;
        std::shared_ptr<UserDefaults> defaults;
        /// The application whose text was captured last (its identifier).
        std::function<QString()> activeApp;
        /// The process id of the application in front; 0 when unknown.
        std::function<qint64()> frontmostPid;
        /// Opens an address in the desktop's browser.
        std::function<bool(const QUrl&)> openUrl;
        /// Builds the main window's view for a request; none (or a null view) leaves the slot's
        /// plain frame.
        std::function<QWidget*(const MainWindowRequest&, const ResolvedMainWindow&)> makeMainView;
        /// Builds the smart reply window's content for a message from an application of the reply
        /// kind; the content closes its own window.
        std::function<QWidget*(const QString& kind, const QString& message)> makeSmartReplyView;
    };

    /// `classicViews` builds the error, explain, presets, try-it and classic settings windows;
    /// `templates` the writing-template windows.
    WindowOpeners(Services services, ClassicViews& classicViews, TemplateViews& templates, QObject* parent = nullptr);
    ~WindowOpeners() override;

    QWidget* openLumenoView(const MainWindowRequest& request);
    /// The main window on the chat route, everything else at its default.
    QWidget* zazedEdod();
    QWidget* openPreferencesWindow(const QString& pane = QStringLiteral("General"));
    QWidget* openAudioModelWindow();

    /// A new smart reply window for the message `msg` from an application of kind `type`.
    QWidget* openReplyEmailWindow(const QString& title, const QString& msg, const QString& type);
    QWidget* openBookWindow(const QString& title, const QString& msg);
    QWidget* openGenericWindow(const QString& title, const QString& msg);
    /// The repurpose window with `msg` as its text; an open one takes the new text and keeps its
    /// output.
    QWidget* openRepurposeWindow(const QString& title, const QString& msg);
    /// `instruction` is what the explanation's run asked; "Tell me more" asks again with it.
    QWidget* openExplainWindow(const QString& title, const QString& msg, const QString& instruction = {});
    /// A window that is still visible is only brought forward, with what the user typed.
    QWidget* openPresentationWindow(const QString& title);
    /// A second error while the window is open replaces the first one's text, illustration and
    /// diagnostic before the window comes forward. `imageName` names an icon (empty: none);
    /// `metaData` is the error's extra diagnostic for the support mail.
    QWidget* openErrorWindow(
        const QString& title, const QString& msg, const QString& imageName = {}, const QString& metaData = {});
    /// Whether a visible error window was brought forward.
    bool errorWindowCheck();
    QWidget* openPresetsWindow();
    /// The classic settings window on the tab tagged `tabParent` (1: the keys); an open one goes
    /// to that tab.
    QWidget* openSettingsWindow(int tabParent = 1);
    /// The try-it window, once per user; none when it was shown before.
    /// `takeFocus`: the window takes the keyboard, as when the user asked for it. `over`: a window
    /// just opened that the invitation is to stay in front of.
    QWidget* checkAndOpenCorvaneTry(bool takeFocus = true, QWidget* over = nullptr);
    QWidget* openCorvaneTryView(bool takeFocus = true, QWidget* over = nullptr);
    QWidget* openEmailTemplate();
    QWidget* openBlogTemplate();
    QWidget* openCopyTemplate();
    /// The maker's support site (the setting "supportSiteAddress"); false when it does not parse.
    bool openHelp();
    /// The support site's article at `path` (one of `helpArticles`); false when the site's
    /// address does not parse.
    bool openHelpArticle(const QString& path);

    /// The mark shown next to the pointer while a writing command runs.
    MyLoadingPanel& loadingPanel();

Q_SIGNALS:
    /// An error window opens: a running generation is over as far as the user is concerned.
    void loadingCompleted();

private:
    QWidget* openTemplate(
        const QString& slot, const QString& name, int width, int height, std::function<QWidget*()> content);

    Services m_services;
    ClassicViews& m_classicViews;
    TemplateViews& m_templates;
    std::unique_ptr<MyLoadingPanel> m_loadingPanel;
};

} // namespace corvane::ui
