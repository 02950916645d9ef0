/*
 * Builds a column of writing-action buttons and turns each click into one signal. The editable
 * flag picks one of two tables in the constructor, a helper makes a button for each row, and a
 * click sends that button's action title together with the text given at construction.
 */
#include "ui/floater/ActionButtonPanel.h"

#include <QVBoxLayout>

namespace corvane::ui {

ActionButtonPanel::ActionButtonPanel(QString textSelected, bool editable, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(textSelected))
{
    struct Entry
    {
        const char* title;
        const char* symbol;
    };
    static const Entry editing[]
        = { { "Professional", "highlighter" }, { "Friendly", "highlighter" }, { "Viral mode", "highlighter" },
              { "Continue", "ellipsis" }, { "Fix grammar", "wand.and.rays" }, { "Smart write", "bolt" } };
    static const Entry reading[]
        = { { "Smart reply", "" }, { "Summarize", "" }, { "Repurpose", "" }, { "Counter argument", "" } };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, editable ? 10 : 15);
    const auto add = [this, layout](const Entry& entry) {
        auto* button = new CustomButton(false, QString::fromUtf8(entry.title), QString::fromUtf8(entry.symbol), this);
        layout->addWidget(button);
        // Worked out once per button and copied into the click handler, because this local is gone
        // by the time a click arrives. "Summarize", for one, passes through unchanged.
        const QString title = button->text() == u"Continue" ? QStringLiteral("Continue writing") : button->text();
        connect(button, &QPushButton::clicked, this, [this, title] { Q_EMIT writingActionRequested(title, m_text); });
    };
    if (editable) {
        for (const Entry& entry : editing) {
            add(entry);
        }
    } else {
        for (const Entry& entry : reading) {
            add(entry);
        }
    }
}

} // namespace corvane::ui

#include "moc_ActionButtonPanel.cpp"
