#pragma once

#include "ai/offline/DeviceInfo.h"
#include "foundation/Observable.h"
#include "prefs/PreferencesServices.h"
#include "ui/kit/ActionButtons.h"
#include "vocabulary/PreferencePane.h"

#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace corvane {
class Clipboard;
class HttpClient;
class NewPreferencesVM;
class OfflineRuntime;
class SpeechModelCatalogue;
} // namespace corvane

namespace corvane::ui {

class YouTubeWebViewList;

/// What the panes of the preferences use of the running program besides the preferences state.
/// All required; each must outlive the route.
struct PreferencesRouteServices
{
    PreferencesServices preferences;
    HttpClient& http;
    Clipboard& clipboard;
    SpeechModelCatalogue& speechModels;
    /// The processor and memory facts the Offline AI pane shows.
    DeviceInfo device;
    /// An on-device engine plug-in is installed: the local models can run here.
    bool engineInstalled = false;
    QUrl tutorialCatalogue;
    /// Where tutorial thumbnails are fetched; empty: YouTube's picture host.
    QUrl tutorialThumbnails;
    QUrl mobileQrCode;
    /// The on-device runtime whose models the Offline AI pane lists; null: no list.
    OfflineRuntime* offline = nullptr;
};

/// What the route's host owns: the selected pane (a host that sets it switches the pane), the main
/// window's background style, and the snippet the Snippets pane opens on. `owner` is the object
/// the two published values belong to; the route stops touching them once it is gone.
struct PreferencesRouteHost
{
    Published<PreferenceLeftSideType>& selection;
    Published<QString>& themeStyle;
    QPointer<QObject> owner;
    std::optional<QUuid> snippetID;
};

/// One row of the pane list: the pane's symbol and title; the selected row is filled and in the
/// active text colour, the row under the pointer gets the same fill.
class PreferenceLeftRow : public HoverButton
{
    Q_OBJECT
public:
    PreferenceLeftRow(PreferenceLeftSideType pane, QWidget* parent = nullptr);
    PreferenceLeftSideType pane() const { return m_pane; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QColor textColor() const;
    QSize sizeHint() const override { return { 198, 34 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreferenceLeftSideType m_pane;
    bool m_selected = false;
};

/// The pane list: "Preferences" and one row per pane in list order, 230 wide. A click sets the
/// host's selection.
class PreferenceLumenoLeftView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoLeftView(PreferencesRouteHost host, QWidget* parent = nullptr);
    QList<PreferenceLeftRow*> rows() const { return m_rows; }
    PreferenceLeftRow* row(PreferenceLeftSideType pane) const;

private:
    void follow(PreferenceLeftSideType selected);

    PreferencesRouteHost m_host;
    QList<PreferenceLeftRow*> m_rows;
};

/// The preferences screen of the main window: the pane list, the selected pane on a card, and a
/// 198-wide right column that holds the tutorial videos while Support is selected. The route owns
/// one preferences state and lends it to every pane; a pane (and any model of its own) is made
/// when the selection changes and only then.
class PreferenceLumenoView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoView(PreferencesRouteServices services, PreferencesRouteHost host, QWidget* parent = nullptr);
    ~PreferenceLumenoView() override;

    NewPreferencesVM& preferences() { return *m_preferences; }
    PreferenceLumenoLeftView* paneList() const { return m_list; }
    /// The pane on the card now.
    QWidget* pane() const { return m_pane; }
    PreferenceLeftSideType shownPane() const { return m_shown; }
    QWidget* rightColumn() const { return m_right; }
    /// The tutorial videos while Support is shown; null otherwise.
    YouTubeWebViewList* videoList() const;

private:
    void showPane(PreferenceLeftSideType pane);
    QWidget* makePane(PreferenceLeftSideType pane);

    PreferencesRouteServices m_services;
    PreferencesRouteHost m_host;
    std::unique_ptr<NewPreferencesVM> m_preferences;
    PreferenceLumenoLeftView* m_list;
    QWidget* m_card;
    QScrollArea* m_scroll;
    QWidget* m_right;
    QVBoxLayout* m_rightColumn;
    QPointer<QWidget> m_pane;
    QPointer<YouTubeWebViewList> m_videos;
    PreferenceLeftSideType m_shown = PreferenceLeftSideType::general;
};

} // namespace corvane::ui
