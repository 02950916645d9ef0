#include "ui/kit/TitleBarView.h"

#include "foundation/DebugLog.h"
#include "foundation/NotificationCenter.h"
#include "ui/kit/KitExtensions.h"

#include <QComboBox>

namespace corvane::ui {

TitleBarView::TitleBarView(
    const QSize& frame, const QStringList& options, NotificationCenter* notifications, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_menuButton(new QComboBox(this))
{
    print("frameRect.width ", frame.width());
    resize(frame);
    // Placed 12 in from the left but as wide as the bar, as the design has it.
    m_menuButton->setGeometry(12, 0, frame.width(), frame.height());
    m_menuButton->addItems(options);
    connect(m_menuButton, &QComboBox::activated, this, &TitleBarView::menuItemSelected);
    if (!notifications) {
        return;
    }
    notifications->observe(NotificationName::chatInitiated, this, [this](const QVariant&) {
        print("Chat initiated");
        m_menuButton->setEnabled(false);
    });
    notifications->observe(NotificationName::removeEnable, this, [this](const QVariant&) {
        print("Chat initiated");
        m_menuButton->setEnabled(true);
    });
    notifications->observe(NotificationName::updateMenuUI, this, [this](const QVariant& object) {
        const QString shown = object.typeId() == QMetaType::QString ? object.toString() : QStringLiteral("Eroor");
        // Like a pop-up menu's title: the entry of that name is chosen, added first when missing.
        int index = m_menuButton->findText(shown);
        if (index < 0) {
            m_menuButton->addItem(shown);
            index = m_menuButton->count() - 1;
        }
        m_menuButton->setCurrentIndex(index);
    });
}

void TitleBarView::menuItemSelected(int index)
{
    if (index < 0) {
        return;
    }
    print("selectedTitle ", index);
}

} // namespace corvane::ui

#include "moc_TitleBarView.cpp"
