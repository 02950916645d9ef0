/*
 * Builds the preferences screen from a list of panes, a scrolling card with the chosen pane, and a
 * right column that appears for Support. The host's published selection drives it all: a row click
 * only writes that value, and the list and the route each subscribe to it, so a click and a change
 * made by the host take the same path. On a change, follow() moves the highlight and showPane()
 * swaps the card's widget for a new one from makePane(). Panes borrow the preferences state the
 * route owns, so they have to be destroyed before it.
 */
#include "ui/prefs/PreferencesRoute.h"

#include "platform/AlertService.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/YouTubeVideoListViewModel.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/AppearancePane.h"
#include "ui/prefs/GeneralPanes.h"
#include "ui/prefs/ModelSettingsPane.h"
#include "ui/prefs/OfflineAIPane.h"
#include "ui/prefs/PaneParts.h"
#include "ui/prefs/PreferenceLumenoIOSView.h"
#include "ui/prefs/PrivacyPane.h"
#include "ui/prefs/ShortcutsPane.h"
#include "ui/prefs/SnippetsPane.h"
#include "ui/prefs/SupportPane.h"
#include "ui/prefs/TonesPane.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

namespace preferences_route_detail {

/// The card the pane sits on: the content colour, rounded, with the card shadow.
class PaneCard : public QWidget
{
public:
    explicit PaneCard(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("paneCard"));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(6);
        shadow->setOffset(0, 0);
        shadow->setColor(AssetColor::LumenoCardShadow().current());
        setGraphicsEffect(shadow);
    }

protected:
    // The corners outside the rounded path are left unpainted, so what lies behind the card shows
    // there. The colour is looked up at every paint.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(shape, AssetColor::contentCardLumeno().current());
    }
};

} // namespace preferences_route_detail

using namespace preferences_route_detail;

// ---- a row of the pane list ----

PreferenceLeftRow::PreferenceLeftRow(PreferenceLeftSideType pane, QWidget* parent)
    : HoverButton(parent)
    , m_pane(pane)
{
    setObjectName(QStringLiteral("preferenceRow"));
    setText(title(pane));
    setAccessibleName(title(pane));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void PreferenceLeftRow::setSelected(bool selected)
{
    // follow() calls this on every row for each change, so the test limits the repaint to the row
    // that loses the highlight and the one that gains it.
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

QColor PreferenceLeftRow::textColor() const
{
    return (m_selected ? AssetColor::activeTextLumeno() : AssetColor::nonActiveTextLumeno()).current();
}

void PreferenceLeftRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel comes off each side so the smoothed edge stays inside the widget: a 198 by 34
    // row is filled over 197 by 33.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = AssetColor::selectedBGLumeno().current();
    // A selected row under the pointer shows both fills, as the two layers of the design do.
    for (bool layer : { isHovered(), m_selected }) {
        if (layer) {
            QPainterPath shape;
            shape.addRoundedRect(area, 8, 8);
            painter.fillPath(shape, fill);
        }
    }
    const QColor color = textColor();
    // Centres the 16 pixel symbol: in a 34 high row it starts at (34 - 16) / 2 = 9. The text below
    // starts at 8 + 16 + 7 = 31, hence the width less 31.
    painter.drawPixmap(QPoint(8, (height() - 16) / 2), symbolPixmap(iconName(m_pane), color, 16, devicePixelRatioF()));
    painter.setPen(color);
    painter.setFont(corvaneFont(TextStyleType::regularText, 13));
    painter.drawText(QRect(8 + 16 + 7, 0, width() - 31, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---- the pane list ----

PreferenceLumenoLeftView::PreferenceLumenoLeftView(PreferencesRouteHost host, QWidget* parent)
    : QWidget(parent)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("preferenceList"));
    setFixedWidth(230 + 16);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(4);
    auto* heading = new CorvaneText(
        QStringLiteral("Preferences"), TextStyleType::regularText, 12, AssetColor::dimHeaderTextLumeno(), 1.0, this);
    heading->setObjectName(QStringLiteral("preferencesHeading"));
    heading->setContentsMargins(10, 8, 10, 8);
    column->addWidget(heading);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(2);
    for (PreferenceLeftSideType pane : allPreferencePanes()) {
        auto* row = new PreferenceLeftRow(pane, this);
        connect(row, &QAbstractButton::clicked, this, [this, pane] {
            // `selection` is a reference into the host, so it may be written only while its owner
            // lives. The row is not highlighted here; that comes back through the subscription
            // below.
            if (m_host.owner) {
                m_host.selection.set(pane);
            }
        });
        rows->addWidget(row);
        m_rows.append(row);
    }
    column->addLayout(rows);
    column->addStretch(1);
    // Applied by hand first, so the initial highlight does not depend on whether subscribe()
    // reports the current value.
    follow(m_host.selection.get());
    m_host.selection.subscribe(this, [this](PreferenceLeftSideType selected) { follow(selected); });
}

// Uses the enum value as the list position, which is right only while allPreferencePanes() returns
// the panes in enum order without gaps. A position outside the list gives null.
PreferenceLeftRow* PreferenceLumenoLeftView::row(PreferenceLeftSideType pane) const
{
    return m_rows.value(int(pane));
}

void PreferenceLumenoLeftView::follow(PreferenceLeftSideType selected)
{
    for (PreferenceLeftRow* row : m_rows) {
        row->setSelected(row->pane() == selected);
    }
}

// ---- the route ----

PreferenceLumenoView::PreferenceLumenoView(
    PreferencesRouteServices services, PreferencesRouteHost host, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_host(std::move(host))
    , m_preferences(std::make_unique<NewPreferencesVM>(m_services.preferences, 0))
{
    // m_preferences is built from the stored m_services, so m_services must stay declared before
    // it in the class: members are initialised in declaration order.
    setObjectName(QStringLiteral("preferencesRoute"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The list gets its own copy of the host struct, but the references in it name the same
    // published values, so both parts follow one selection.
    m_list = new PreferenceLumenoLeftView(m_host, this);
    row->addWidget(m_list);

    m_card = new PaneCard(this);
    auto* cardColumn = new QVBoxLayout(m_card);
    cardColumn->setContentsMargins(0, 10, 0, 10);
    m_scroll = new QScrollArea(m_card);
    m_scroll->setObjectName(QStringLiteral("paneScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The pane scrolls on the card's own colour.
    followAppearance(m_scroll, [this] {
        // The viewport becomes the pane's parent in setWidget(), so a pane without a palette of
        // its own inherits this Window colour.
        QPalette card = m_scroll->viewport()->palette();
        card.setColor(QPalette::Window, AssetColor::contentCardLumeno().current());
        m_scroll->viewport()->setPalette(card);
        m_scroll->viewport()->setAutoFillBackground(true);
    });
    cardColumn->addWidget(m_scroll);
    auto* cardSlot = new QVBoxLayout;
    // The card keeps off the window's edge when no column stands to its right.
    cardSlot->setContentsMargins(0, 10, 10, 10);
    cardSlot->addWidget(m_card);
    // The stretch gives the card all the width the fixed columns leave: of 1000 pixels, 1000 - 246
    // = 754 go to this slot, or 556 when the 198 wide right column is visible.
    row->addLayout(cardSlot, 1);

    m_right = new QWidget(this);
    m_right->setObjectName(QStringLiteral("preferencesRightColumn"));
    m_right->setFixedWidth(198);
    m_rightColumn = new QVBoxLayout(m_right);
    m_rightColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_right);
    // Only Support fills the column: the other panes take its width, which half of a screen needs.
    m_right->hide();

    showPane(m_host.selection.get());
    m_host.selection.subscribe(this, [this](PreferenceLeftSideType selected) {
        // Reporting the same pane again must not rebuild it and lose what the user has typed or
        // opened there. A pane that has been deleted leaves m_pane null and is made anew.
        if (!m_pane || selected != m_shown) {
            showPane(selected);
        }
    });
}

// Members are destroyed after this body but before QWidget's own destructor, which would otherwise
// delete the children too late. The direct children include replaced panes still waiting for
// deleteLater(), since showPane() makes the route their parent.
PreferenceLumenoView::~PreferenceLumenoView()
{
    // The panes lean on the preferences state, which goes with the members: the widgets go first.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

YouTubeWebViewList* PreferenceLumenoView::videoList() const
{
    return m_videos;
}

void PreferenceLumenoView::showPane(PreferenceLeftSideType pane)
{
    m_shown = pane;
    // takeWidget() hands the old pane back undeleted, whereas setWidget() would delete it on the
    // spot. On the first call there is nothing to take.
    if (QWidget* old = m_scroll->takeWidget()) {
        // A pane may have asked for the change itself: it goes once its own handler has returned.
        old->setParent(this);
        old->hide();
        old->deleteLater();
    }
    m_pane = makePane(pane);
    m_pane->setAutoFillBackground(false);
    m_scroll->setWidget(m_pane);
    if (pane == PreferenceLeftSideType::support) {
        if (!m_videos) {
            m_videos = new YouTubeWebViewList(
                YouTubeVideoListViewModel::Services { m_services.http, m_services.tutorialCatalogue,
                    QStringLiteral(":/tutorials/YoutubeVideoLinks.json"), m_services.tutorialThumbnails },
                m_preferences.get(), m_right);
            m_rightColumn->addWidget(m_videos);
        }
    } else if (m_videos) {
        // Leaving Support drops the list and its loads; coming back downloads the catalogue again.
        m_videos->hide();
        m_videos->deleteLater();
        // Cleared at once, not when the deletion happens, so a quick return to Support makes a new
        // list instead of keeping the one about to go.
        m_videos = nullptr;
    }
    m_right->setVisible(pane == PreferenceLeftSideType::support);
}

// Returns a new pane without a parent; the scroll area takes ownership in showPane(). Only the
// state behind `vm` is shared between one pane and the next.
QWidget* PreferenceLumenoView::makePane(PreferenceLeftSideType pane)
{
    NewPreferencesVM& vm = *m_preferences;
    const QString heading = title(pane);
    switch (pane) {
    case PreferenceLeftSideType::general:
        return new PreferenceLumenoGeneralView(heading, vm);
    case PreferenceLeftSideType::privacy:
        return new PreferenceLumenoPrivacyView(heading, vm);
    case PreferenceLeftSideType::offLineAI:
        return new PreferenceLumenoOfflineAIView(heading, vm,
            OfflineAIFacts {
                m_services.device, m_services.engineInstalled, m_services.offline, &m_services.preferences.alerts });
    case PreferenceLeftSideType::appearance:
        return new PreferenceLumenoAppearanceView(vm, m_host.themeStyle, m_host.owner);
    case PreferenceLeftSideType::aiProviders:
        return new AIProviderPane(vm);
    case PreferenceLeftSideType::modelSettings:
        return new ModelSettingsPane(vm);
    case PreferenceLeftSideType::tone:
        return new TonesPane(vm);
    case PreferenceLeftSideType::shortcuts:
        return new HotkeyPreferncesCallerView(heading, vm);
    case PreferenceLeftSideType::snippets:
        // snippetID comes from the host struct copied at construction, so each visit to Snippets
        // passes the same id.
        return new SnippetsPane(m_services.preferences, m_host.snippetID);
    case PreferenceLeftSideType::audio:
        return new PreferenceLumenoAudioView(heading, vm, m_services.speechModels);
    case PreferenceLeftSideType::support:
        return new PreferenceLumenoSupportView(vm, m_services.clipboard);
    // Leaves the switch for the return below it, so every path returns a pane. With no default
    // case, the compiler can warn when a new enumerator is not handled.
    case PreferenceLeftSideType::iOS:
        break;
    }
    return new PreferenceLumenoIOSView(heading, vm, m_services.http, m_services.mobileQrCode);
}

} // namespace corvane::ui

#include "moc_PreferencesRoute.cpp"
