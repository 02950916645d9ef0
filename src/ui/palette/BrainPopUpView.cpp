/*
 * Shows the chosen name on a tool button and lets the user pick another from a popup list. Clicks,
 * arrow keys and callers all end in `setSelectedRow` or `setSelectedBrain`, which change name,
 * row, list highlight and label together and emit only when name or row differs. The popup opens
 * through `setExpanded`, and the event filter handles the list's keys and notices when the popup
 * hides.
 */
#include "ui/palette/BrainPopUpView.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

BrainPopUpView::BrainPopUpView(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("brainChooser"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    // A popup window closes by itself on a click elsewhere, without passing through `setExpanded`;
    // the filter installed on it below catches that.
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
    // Stored before the selection is restored, because both setters look rows up in it.
    m_brains = brains;
    m_list->clear();
    m_list->addItems(brains);
    // The same row stays chosen while it still holds the same name.
    if (m_selectedRow >= 0 && m_selectedRow < brains.size() && brains.at(m_selectedRow) == m_selected) {
        // A lookup by name would jump to the first match: with "default" at rows 0 and 1 and row 1
        // chosen, the choice would slip to row 0.
        setSelectedRow(m_selectedRow);
    } else {
        // The name may have moved to another row, or gone; a name that is gone stays on the label
        // with row -1.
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
    // Also true when only the row is lost, so listeners can be told the same name again.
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
    // Going from one row to another with the same name counts as a change too.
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
        placePopup();
        m_popup->show();
        m_list->setFocus();
    } else {
        m_popup->hide();
    }
    refreshLabel();
    Q_EMIT expandedChanged(expanded);
}

void BrainPopUpView::placePopup()
{
    // As wide as the longest name, so no brain's name is cut, within the screen the chooser is on;
    // right-aligned under the chooser, moved back onto that screen when the palette stands at its edge.
    m_popup->ensurePolished();
    // Styles are applied before measuring, so the size hints below use the final fonts.
    m_list->ensurePolished();
    const QScreen* shownOn = screen();
    const QRect room = shownOn ? shownOn->availableGeometry() : QRect();
    const int rows = int(m_brains.size());
    // Three brains give 8 + 72 + 8 = 88; eight would need 208 and are held to 200, so the list
    // scrolls.
    const int height = std::min(200, 8 + rows * 24 + 8);
    const QMargins margins = m_popup->layout()->contentsMargins();
    int wanted = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() + margins.left() + margins.right()
        + 2 * m_popup->frameWidth() + 8;
    // The height was capped, so the scroll bar needs width of its own or it would cover the names.
    if (8 + rows * 24 + 8 > height) {
        wanted += m_list->verticalScrollBar()->sizeHint().width();
    }
    int popupWidth = std::max({ 160, width(), wanted });
    if (room.isValid()) {
        // Also keeps the clamp below valid, whose upper bound must not fall under its lower one.
        popupWidth = std::min(popupWidth, room.width());
    }
    m_popup->resize(popupWidth, height);
    // The offset is negative when the popup is wider: a chooser of 100 and a popup of 160 give
    // -60, which lines up the right edges.
    QPoint at = mapToGlobal(QPoint(width() - popupWidth, this->height()));
    if (room.isValid()) {
        // `QRect::right()` is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a
        // popup of 160 starts at 1760 at most.
        at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - popupWidth));
        if (at.y() + height > room.bottom() + 1) {
            // No room below: the popup's foot goes to the chooser's top, but never above the top
            // of the screen area.
            at.setY(std::max(room.top(), mapToGlobal(QPoint(0, 0)).y() - height));
        }
    }
    m_popup->move(at);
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
        // Adding the size keeps the sum from going negative, as `%` would keep the sign: with
        // three brains, -1 from row 0 gives 2 and +1 from row 2 gives 0.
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
            // The list must not see the key: its own handling stops at the ends and would move the
            // highlight without changing the choice.
            return true;
        case Qt::Key_Up:
            step(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Nothing is left to commit, since the arrow keys have already changed the choice.
            setExpanded(false);
            return true;
        case Qt::Key_B:
            if (key->modifiers() & Qt::ControlModifier) {
                setExpanded(false);
                return true;
            }
            // B without Control goes on to the list like other keys.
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
