/*
 * Builds the panel's headers and rows from the picker's choices and paints the highlight from the
 * picker's state, not from state kept in the rows. A row reports hover changes to the picker; when
 * the picker announces a change, the popup queues a repaint of its rows, and each row compares
 * itself with the picker's hovered pair. A click hands the row's pair to the picker. The picker is
 * held by reference here and in the rows, so it must outlive them.
 */
#include "ui/brain/settings/BrainModelPopup.h"

#include "foundation/Tasks.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

namespace brain_model_popup_detail {

/// One model row: its text on the highlight while it is the last row crossed.
class PickerModelRow : public HoverButton
{
public:
    PickerModelRow(BrainModelPicker& picker, QString model, QString provider, QWidget* parent)
        : HoverButton(parent)
        , m_picker(picker)
        , m_model(std::move(model))
        , m_provider(std::move(provider))
    {
        setText(m_model + QStringLiteral(" (") + m_provider + QStringLiteral(")"));
        setFont(corvaneFont(TextStyleType::regularText, 13));
        setFixedSize(390, 25);
        setCursor(Qt::PointingHandCursor);
        // Entering or leaving: the row crossed last stays lit once the pointer has left the panel.
        connect(this, &HoverButton::hoverChanged, this, [this](bool) { m_picker.hover(m_model, m_provider); });
    }

    // Both halves must match, so a model name listed under two providers lights just the row whose
    // provider was crossed.
    bool isLit() const { return m_picker.hoveredText.get() == m_model && m_picker.hoveredProvider.get() == m_provider; }
    const QString& model() const { return m_model; }
    const QString& provider() const { return m_provider; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isLit()) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 8, 8);
            painter.fillPath(shape, withOpacity(AssetColor::hoverColorLumeno().current(), 0.5));
        }
        QColor ink = KitColor::rightColorText().current();
        if (!isEnabled()) {
            ink = withOpacity(ink, 0.4);
        }
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect().adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    BrainModelPicker& m_picker;
    QString m_model;
    QString m_provider;
};

} // namespace brain_model_popup_detail

BrainModelPopup::BrainModelPopup(BrainModelPicker& picker, QWidget* parent)
    : QFrame(parent)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("brainModelPopup"));
    setFixedWidth(412);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 20);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* host = new QWidget;
    m_sections = new QVBoxLayout(host);
    m_sections->setContentsMargins(0, 5, 0, 5);
    m_sections->setSpacing(0);
    scroll->setWidget(host);
    column->addWidget(scroll);
    // With the popup as context, a queued repaint is dropped if the popup is destroyed before it
    // runs.
    connect(&m_picker, &ObservableObject::objectWillChange, this, [this] {
        // Read a turn later: the announcement comes before the write.
        QMetaObject::invokeMethod(this, &BrainModelPopup::restyleRows, Qt::QueuedConnection);
    });
    rebuild();
}

// Old rows and headers are deleted at once, not on a later turn, so this must not be called from
// inside a row's own signal.
void BrainModelPopup::rebuild()
{
    while (QLayoutItem* item = m_sections->takeAt(0)) {
        // Spacing and stretch items carry no widget; deleting the null pointer does nothing.
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    m_headers.clear();
    // Read once per rebuild: if the picker's answer changes, existing rows keep their enabled
    // state until rebuild() runs again.
    const bool enabled = m_picker.canChoose();
    for (const auto& [provider, models] : m_picker.choices()) {
        auto* header = new QLabel(provider);
        header->setTextFormat(Qt::PlainText);
        header->setContentsMargins(20, 0, 0, 0);
        header->setForegroundRole(QPalette::PlaceholderText);
        m_sections->addWidget(header);
        m_headers.append(provider);
        for (const QString& model : models) {
            auto* row = new brain_model_popup_detail::PickerModelRow(m_picker, model, provider, nullptr);
            row->setEnabled(enabled);
            // Model and provider are captured by value because a click comes after the loop's
            // references have ended.
            connect(row, &QAbstractButton::clicked, this, [this, model, provider] {
                detach(m_picker.choose(model, provider), QStringLiteral("Choosing a brain's model"));
            });
            // A 390 row centred in the 412 panel leaves 11 on each side while no scroll bar takes
            // width; with the 10 text inset its text starts at 21, close to the header's 20.
            m_sections->addWidget(row, 0, Qt::AlignHCenter);
            m_rows.append(row);
        }
        m_sections->addSpacing(10);
    }
    m_sections->addStretch(1);
}

void BrainModelPopup::restyleRows()
{
    for (HoverButton* row : std::as_const(m_rows)) {
        row->update();
    }
}

} // namespace corvane::ui

#include "moc_BrainModelPopup.cpp"
