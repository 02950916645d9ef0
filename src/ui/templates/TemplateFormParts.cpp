/*
 * Supplies the shared pieces of the template windows: labelled controls, styled fields and
 * editors, the two-column layout, the painted output panel and the submit row. A view fills its
 * form and panel with these pieces, then hands both to layOutColumns(). Later model state reaches
 * the widgets through showText() and SubmitRow::follow().
 */
#include "ui/templates/TemplateFormParts.h"

#include "templates/TemplateModel.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/templates/TemplateControls.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvane::ui {

QWidget* labelledGroup(const QString& label, QWidget* control, QWidget* parent, int labelSize)
{
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(templateLabel(label, group, labelSize));
    // The group takes over the control from whichever parent it was created with, so hiding or
    // deleting the group covers the control too.
    control->setParent(group);
    column->addWidget(control);
    return group;
}

QLineEdit* templateField(const QString& placeholder, QWidget* parent, int width)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    applyTemplateFieldStyle(field);
    if (width > 0) {
        field->setFixedWidth(width);
    }
    return field;
}

TextEditorView* templateEditor(const QString& placeholder, int height, QWidget* parent)
{
    auto* editor = new TextEditorView(QString(), placeholder, true, parent);
    editor->editor()->setPlaceholderText(placeholder);
    editor->setFixedHeight(height);
    return editor;
}

QHBoxLayout* outputHeader(const QString& label, CopyToClipboardButton* copy, QWidget* parent)
{
    // The row has no parent yet; the caller must pass it to addLayout(), which takes ownership of
    // it.
    auto* row = new QHBoxLayout;
    row->addWidget(templateLabel(label, parent));
    row->addStretch(1);
    row->addWidget(copy);
    return row;
}

void layOutColumns(QWidget* view, QWidget* form, QWidget* panel, int minimumWidth)
{
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(5);
    form->setContentsMargins(10, 10, 10, 10);
    // Stretch shares what margins and spacing leave: a view 950 wide has 925, about 416 for the
    // form and 509 for the panel when their minimum widths allow.
    row->addWidget(form, 45);
    panel->setContentsMargins(12, 12, 12, 12);
    row->addWidget(panel, 55);
    view->setMinimumWidth(minimumWidth);
}

void showText(QLineEdit* field, const QString& text)
{
    // setText() moves the cursor to the end. It does not emit textEdited, so text written here is
    // not reported as typing.
    if (field->text() != text) {
        field->setText(text);
    }
}

OutputPanel::OutputPanel(QWidget* parent)
    : QWidget(parent)
{ }

void OutputPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    // Half a unit inside, the 1-wide outline lies wholly within the widget: at width 100 its
    // centre runs from 0.5 to 99.5.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(panel, KitColor::mainBGColor().current());
    painter.setPen(QPen(withOpacity(KitColor::lineColor().current(), 0.3), 1));
    painter.drawPath(panel);
}

SubmitRow::SubmitRow(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_button(new SubmitButtonView(title, KitColor::primary(), KitColor::privacyButtonColor(), this))
    , m_spinner(new ActivityIndicator(this))
    , m_error(new CorvaneText(QString(), TextStyleType::regularText, 12, KitColor::alertColor(), 1.0, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    // Keeps the button at the right edge whether or not the spinner is visible.
    row->addStretch(1);
    row->addWidget(m_spinner);
    row->addWidget(m_button);
    column->addLayout(row);
    m_error->setObjectName(QStringLiteral("templateError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
}

void SubmitRow::follow(const templates::TemplateModel& model)
{
    m_spinner->setAnimating(model.isBusy());
    m_spinner->setVisible(model.isBusy());
    m_error->setText(model.error());
    // An empty error hides the line, which then takes no height in the column.
    m_error->setVisible(!model.error().isEmpty());
}

} // namespace corvane::ui

#include "moc_TemplateFormParts.cpp"
