/*
 * Builds a row of route buttons and a small offline label, both drawn from the window model they
 * share by reference, which must outlive them. A press stores its route in the model, runs the
 * owner's action and redraws the row. Changes made elsewhere arrive through objectWillChange,
 * which each widget answers with a queued refresh, so the model is read after the emitting code
 * has finished.
 */
#include "ui/main/TopMenuView.h"

#include "ui/engagement/TipAttachment.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvane::ui {

using mainwindow::SegmentIcon;

TopMenuView::TopMenuView(mainwindow::MainWindowModel& model, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_action(std::move(action))
{
    setObjectName(QStringLiteral("topMenu"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (SegmentIcon route : mainwindow::allSegmentIcons()) {
        // The workflow builder and the preferences have no button of their own.
        if (route == SegmentIcon::workFlow || route == SegmentIcon::preference) {
            continue;
        }
        auto* button = new QPushButton(mainwindow::title(route), this);
        button->setObjectName(mainwindow::rawValue(route) + QStringLiteral("Tab"));
        button->setCheckable(true);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        if (route == SegmentIcon::home) {
            attachTip(button, chat::InAppTip::BrainTabViewTip);
        } else if (route == SegmentIcon::chat) {
            attachTip(button, chat::InAppTip::ChatTabViewTip);
        }
        // The route is stored first so that the action already finds it in the model. The direct
        // refresh also undoes Qt's own toggle: pressing Chat while on chat unchecks the button,
        // and refresh checks it again.
        connect(button, &QPushButton::clicked, this, [this, route] {
            m_model.route.set(route);
            if (m_action) {
                m_action();
            }
            refresh();
        });
        layout->addWidget(button);
        // Both lists grow together; refresh pairs button i with route i.
        m_buttons.append(button);
        m_routes.append(route);
    }
    connect(&m_model, &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &TopMenuView::refresh, Qt::QueuedConnection); });
    refresh();
}

void TopMenuView::refresh()
{
    const QColor ink = AssetColor::iconColorLumeno().resolve(CorvaneTheme::isDarkAppearance());
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons.at(i)->setChecked(m_model.route.get() == m_routes.at(i));
        m_buttons.at(i)->setIcon(symbolIcon(mainwindow::imageName(m_routes.at(i)), ink, 14));
    }
}

OfflineModeBadgeView::OfflineModeBadgeView(
    mainwindow::MainWindowModel& model, std::function<QString()> chatProvider, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_chatProvider(std::move(chatProvider))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addStretch();
    m_badge = new QLabel(QStringLiteral("Offline"), this);
    m_badge->setObjectName(QStringLiteral("offlineBadge"));
    QFont font = m_badge->font();
    font.setPixelSize(9);
    font.setWeight(QFont::Medium);
    m_badge->setFont(font);
    QColor ink = AssetColor::darkPurple().resolve(CorvaneTheme::isDarkAppearance());
    ink.setAlphaF(0.7);
    // HexArgb keeps the alpha in the style sheet: 0.7 becomes the leading b3 of the colour name,
    // which a plain name() would drop.
    m_badge->setStyleSheet(QStringLiteral("color: %1; padding: 3px 8px;").arg(ink.name(QColor::HexArgb)));
    layout->addWidget(m_badge);
    connect(&m_model, &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &OfflineModeBadgeView::refresh, Qt::QueuedConnection); });
    refresh();
}

bool OfflineModeBadgeView::isBadgeShown() const
{
    // Worked out afresh on each call, so the answer can run ahead of the label until the queued
    // refresh. An empty std::function would throw if called, hence the test.
    return mainwindow::offlineBadgeShown(
        m_model.route.get(), m_model.brains().selectedBrain(), m_chatProvider ? m_chatProvider() : QString());
}

void OfflineModeBadgeView::refresh()
{
    m_badge->setVisible(isBadgeShown());
}

} // namespace corvane::ui

#include "moc_TopMenuView.cpp"
