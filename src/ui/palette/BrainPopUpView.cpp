#include "ui/palette/BrainPopUpView.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvane::ui {

BrainPopUpView::BrainPopUpView(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("brainChooser"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(4, 4, 4, 4);
    m_list = new QListWidget(m_popup);
    m_list->setObjectName(QStringLiteral("brainChooserList"));
    layout->addWidget(m_list);
    m_list->installEventFilter(this);
    m_popup->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        setSelectedRow(m_list->row(item));
        setExpanded(false);
    });
    connect(this, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    refreshLabel();
}

BrainPopUpView::~BrainPopUpView() = default;

void BrainPopUpView::setBrains(const QStringList& brains)
{
    m_brains = brains;
    m_list->clear();
    m_list->addItems(brains);
    // The same row stays chosen while it still holds the same name.
    if (m_selectedRow >= 0 && m_selectedRow < brains.size() && brains.at(m_selectedRow) == m_selected) {
        setSelectedRow(m_selectedRow);
    } else {
        setSelectedBrain(m_selected);
    }
}

void BrainPopUpView::setSelectedBrain(const QString& brain)
{
    const qsizetype row = m_brains.indexOf(brain);
    if (row >= 0) {
        setSelectedRow(int(row));
        return;
    }
    const bool changed = brain != m_selected || m_selectedRow != -1;
    m_selected = brain;
    m_selectedRow = -1;
    m_list->setCurrentRow(-1);
    refreshLabel();
    if (changed) {
        Q_EMIT selectedBrainChanged(brain);
    }
}

void BrainPopUpView::setSelectedRow(int row)
{
    if (row < 0 || row >= m_brains.size()) {
        return;
    }
    const QString& brain = m_brains.at(row);
    const bool changed = brain != m_selected || row != m_selectedRow;
    m_selected = brain;
    m_selectedRow = row;
    m_list->setCurrentRow(row);
    refreshLabel();
    if (changed) {
        Q_EMIT selectedBrainChanged(brain);
    }
}

bool BrainPopUpView::isExpanded() const
{
    return m_popup && m_popup->isVisible();
}

void BrainPopUpView::setExpanded(bool expanded)
{
    if (expanded == isExpanded()) {
        return;
    }
    if (expanded) {
        m_popup->resize(std::max(160, width()), std::min(200, 8 + int(m_brains.size()) * 24 + 8));
        m_popup->move(mapToGlobal(QPoint(width() - m_popup->width(), height())));
        m_popup->show();
        m_list->setFocus();
    } else {
        m_popup->hide();
    }
    refreshLabel();
    Q_EMIT expandedChanged(expanded);
}

QListWidget* BrainPopUpView::list() const
{
    return isExpanded() ? m_list : nullptr;
}

void BrainPopUpView::step(int step)
{
    if (m_brains.isEmpty()) {
        return;
    }
    const qsizetype at = m_selectedRow;
    qsizetype next = 0;
    if (at < 0) {
        next = step > 0 ? 0 : m_brains.size() - 1;
    } else {
        next = (at + step + m_brains.size()) % m_brains.size();
    }
    setSelectedRow(int(next));
}

bool BrainPopUpView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) {
        refreshLabel();
        // Closed from outside (a click elsewhere) as well as by a choice.
        Q_EMIT expandedChanged(false);
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            step(1);
            return true;
        case Qt::Key_Up:
            step(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            setExpanded(false);
            return true;
        case Qt::Key_B:
            if (key->modifiers() & Qt::ControlModifier) {
                setExpanded(false);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QToolButton::eventFilter(watched, event);
}

void BrainPopUpView::refreshLabel()
{
    setText(m_selected);
    const bool dark = CorvaneTheme::isDarkAppearance();
    setIcon(QIcon(symbolPixmap(isExpanded() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
        CorvaneTheme::Text::secondary().resolve(dark), 12, devicePixelRatioF())));
}

} // namespace corvane::ui

#include "moc_BrainPopUpView.cpp"
