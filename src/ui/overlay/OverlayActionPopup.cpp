#include "ui/overlay/OverlayActionPopup.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace corvane::ui {

OverlayActionPopup::OverlayActionPopup(const QStringList& titles, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_list(new QListWidget(this))
    , m_count(static_cast<int>(titles.size()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFont(corvaneFont(TextStyleType::regularText, 13));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // Titles come from the program's own table; shown as plain text.
    for (const QString& title : titles) {
        auto* item = new QListWidgetItem(title, m_list);
        item->setSizeHint(QSize(180, 30));
    }
    auto* closing = new QListWidgetItem(m_list);
    closing->setFlags(Qt::NoItemFlags);
    closing->setSizeHint(QSize(180, 5));
    // The popup outlives an appearance switch while the badge stays on its field.
    followAppearance(m_list, [list = m_list] {
        list->setStyleSheet(
            QStringLiteral("QListWidget { background: %1; color: %2; border-radius: 8px; padding: 0; }"
                           "QListWidget::item { padding-left: 8px; }"
                           "QListWidget::item:hover { background: %3; color: white; }")
                .arg(CorvaneTheme::Gray::g100().current().name(), CorvaneTheme::Text::primary().current().name(),
                    CorvaneTheme::Primary::p500().current().name()));
    });
    connect(m_list, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < m_count) {
            Q_EMIT rowChosen(index.row());
        }
    });
    setFixedSize(180, 30 * m_count + 5);
}

} // namespace corvane::ui

#include "moc_OverlayActionPopup.cpp"
