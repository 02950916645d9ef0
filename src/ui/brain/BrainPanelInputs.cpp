#include "ui/brain/BrainPanelInputs.h"

#include "brain/BrainViewModel.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane::ui {

namespace brain_panel_inputs_detail {

void plainField(QWidget* field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, KitColor::rightColorText().current());
    field->setPalette(palette);
    field->setFont(corvaneFont(TextStyleType::regularText, 12));
}

} // namespace brain_panel_inputs_detail

using brain_panel_inputs_detail::plainField;

HoverOutlineFrame::HoverOutlineFrame(QWidget* field, int padding, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    field->setParent(this);
    column->addWidget(field);
    setAttribute(Qt::WA_Hover);
}

QColor HoverOutlineFrame::outlineColor() const
{
    return m_hovered ? KitColor::secondary04().current() : withOpacity(KitColor::textFeildBorderColor().current(), 0.2);
}

void HoverOutlineFrame::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void HoverOutlineFrame::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void HoverOutlineFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outlineColor(), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

SystemMessagetextBoxView::SystemMessagetextBoxView(BrainViewModel& brains, QWidget* parent)
    : HoverOutlineFrame(new QPlainTextEdit, 6, parent)
    , m_brains(brains)
{
    setObjectName(QStringLiteral("brainInstructionBox"));
    m_editor = findChild<QPlainTextEdit*>();
    m_editor->setFixedSize(638, 70);
    m_editor->setTabChangesFocus(true);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setContentsMargins(3, 3, 6, 0);
    plainField(m_editor);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &SystemMessagetextBoxView::edited);
    m_brains.selectedBrain.subscribe(this, [this](const std::optional<BrainItemNew>& brain) {
        const std::optional<QUuid> now = brain ? std::optional<QUuid>(brain->objectId) : std::nullopt;
        if (now != m_loaded && isVisible()) {
            load();
        }
    });
}

void SystemMessagetextBoxView::showEvent(QShowEvent* event)
{
    HoverOutlineFrame::showEvent(event);
    load();
}

void SystemMessagetextBoxView::load()
{
    const std::optional<BrainItemNew> brain = m_brains.selectedBrain.get();
    m_loaded = brain ? std::optional<QUuid>(brain->objectId) : std::nullopt;
    const QString text = brain ? brain->systemHeadline.value_or(QString()) : QString();
    // Reading is no edit: the record is not touched by showing it.
    m_loading = true;
    if (m_editor->toPlainText() != text) {
        m_editor->setPlainText(text);
    }
    m_loading = false;
    Q_EMIT textChanged(text);
}

void SystemMessagetextBoxView::edited()
{
    if (m_loading) {
        return;
    }
    const QString text = m_editor->toPlainText();
    Q_EMIT textChanged(text);
    const std::optional<BrainItemNew> brain = m_brains.selectedBrain.get();
    if (brain && m_loaded && brain->objectId == *m_loaded) {
        m_brains.selectedBrain.update([&text](std::optional<BrainItemNew>& selected) {
            if (selected) {
                selected->systemHeadline = text;
            }
        });
    }
}

BrainSearchBoxView::BrainSearchBoxView(QWidget* parent)
    : HoverOutlineFrame(new QLineEdit, 4, parent)
{
    setObjectName(QStringLiteral("brainSearchBox"));
    m_field = findChild<QLineEdit*>();
    m_field->setPlaceholderText(QStringLiteral("Search"));
    m_field->setFrame(false);
    m_field->setFixedSize(250, 20);
    m_field->setTextMargins(6, 0, 6, 0);
    plainField(m_field);
}

} // namespace corvane::ui

#include "moc_BrainPanelInputs.cpp"
