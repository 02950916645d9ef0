/*
 * Ties a sidebar button to the window model: clicks go out as toggle calls, route changes come
 * back as a new tooltip, and the model must outlive the button.
 */
#include "ui/main/LeadingSidebarToggleButton.h"

#include "mainwindow/MainWindowModel.h"
#include "ui/theme/NamedColors.h"

namespace corvane::ui {

namespace {

// A function, because the base class takes its options before the constructor's body runs.
IconButtonLumenoView::Options toggleLook()
{
    IconButtonLumenoView::Options options;
    options.iconSize = 18;
    options.hoverPadding = 5;
    options.pressedColor = AssetColor::nonActiveTextLumeno();
    return options;
}

} // namespace

LeadingSidebarToggleButton::LeadingSidebarToggleButton(mainwindow::MainWindowModel& model, QWidget* parent)
    : IconButtonLumenoView(QStringLiteral("sidebar.squares.leading"), toggleLook(), parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("sidebarToggle"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { m_model.toggleSidebar(); });
    // The route passed in is ignored: refreshTooltip() reads the model, which must already hold
    // the new value.
    m_model.route.subscribe(this, [this](mainwindow::SegmentIcon) { refreshTooltip(); });
    refreshTooltip();
}

void LeadingSidebarToggleButton::refreshTooltip()
{
    // Every route but chat gets the second text.
    setToolTip(m_model.route.get() == mainwindow::SegmentIcon::chat ? QStringLiteral("Toggle chat settings")
                                                                    : QStringLiteral("Toggle brain children view"));
}

} // namespace corvane::ui

#include "moc_LeadingSidebarToggleButton.cpp"
