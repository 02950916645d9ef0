/*
 * Ties a compact reply form to a view model. Each control writes the user's change into the model,
 * and a change of a subscribed model value calls refresh(), which sets the controls from the model
 * again. The text handlers and the check box compare before they write, so a value that comes back
 * from refresh() ends there instead of circling. The model is held by reference and must outlive
 * the view.
 */
#include "ui/overlay/ReplyPopupView.h"

#include "foundation/Tasks.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/Pickers.h"
#include "ui/overlay/SmartReplyWindow.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane::ui {

ReplyPopupView::ReplyPopupView(overlay::SmartReplyViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_positive(new QRadioButton(QStringLiteral("Positive"), this))
    , m_negative(new QRadioButton(QStringLiteral("Negative"), this))
    , m_tones(new BoundPicker(this))
    , m_brains(new BoundPicker(this))
    , m_hint(new QPlainTextEdit(this))
    , m_main(new QPushButton(this))
    , m_insert(new QCheckBox(QStringLiteral("Insert by default"), this))
    , m_spinner(new ActivityIndicator(this, 20))
    , m_error(new QLabel(this))
    , m_output(new QWidget(this))
    , m_outputText(new QPlainTextEdit(m_output))
{
    using overlay::SmartReplyOptions;
    auto* layout = new QVBoxLayout(this);
    auto* attitude = new QHBoxLayout;
    attitude->addWidget(m_positive);
    attitude->addWidget(m_negative);
    attitude->addStretch();
    layout->addLayout(attitude);
    // The choices are read once, here; refresh() later moves the selection but does not reload the
    // items.
    m_tones->setItems(m_model.getReplyOption(SmartReplyOptions::tone));
    layout->addWidget(m_tones);
    m_brains->setItems(m_model.getReplyOption(SmartReplyOptions::brain));
    layout->addWidget(m_brains);
    m_hint->setPlaceholderText(m_model.inputHintPlaceholder.get());
    m_hint->setFixedHeight(80);
    // Tab moves on to the next control; by default this editor would insert a tab character.
    m_hint->setTabChangesFocus(true);
    layout->addWidget(m_hint);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_main);
    actions->addWidget(m_insert);
    // It turns whenever it is shown, while a reply is written.
    m_spinner->setAnimating(true);
    actions->addWidget(m_spinner);
    actions->addStretch();
    layout->addLayout(actions);
    // Keeps an error that contains characters such as "<" from being read as markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    setAdaptiveRole(m_error, QPalette::WindowText, CorvaneTheme::Semantic::error());
    layout->addWidget(m_error);
    auto* output = new QVBoxLayout(m_output);
    output->setContentsMargins(0, 0, 0, 0);
    m_outputText->setFixedHeight(100);
    output->addWidget(m_outputText);
    auto* outputButtons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Copy"), m_output);
    auto* fill = new QPushButton(QStringLiteral("Smart Fill"), m_output);
    outputButtons->addWidget(copy);
    outputButtons->addWidget(fill);
    outputButtons->addStretch();
    output->addLayout(outputButtons);
    layout->addWidget(m_output);

    // clicked comes from the user's action, whereas toggled would also fire for the setChecked()
    // calls in refresh() and send the model its own value.
    connect(m_positive, &QRadioButton::clicked, this,
        [this] { m_model.userTappedReplyTone(QStringLiteral("Positive"), SmartReplyOptions::response); });
    connect(m_negative, &QRadioButton::clicked, this,
        [this] { m_model.userTappedReplyTone(QStringLiteral("Negative"), SmartReplyOptions::response); });
    connect(m_tones, &BoundPicker::selectionChosen, this,
        [this](const QString& tone) { m_model.userTappedReplyTone(tone, SmartReplyOptions::tone); });
    connect(m_brains, &BoundPicker::selectionChosen, this,
        [this](const QString& brain) { m_model.userTappedReplyTone(brain, SmartReplyOptions::brain); });
    connect(m_hint, &QPlainTextEdit::textChanged, this, [this] {
        if (m_model.inputHint.get() != m_hint->toPlainText()) {
            m_model.inputHint.set(m_hint->toPlainText());
        }
    });
    // toggled fires for setChecked() in refresh() too; the value then equals the model's, and the
    // comparison stops it from being written again.
    connect(m_insert, &QCheckBox::toggled, this, [this](bool on) {
        if (m_model.checkStateInsert.get() != on) {
            m_model.checkStateInsert.set(on);
        }
    });
    // Passes on the same flag that refresh() names the button by: "Smart Fill" calls
    // generate(true), "Generate" calls generate(false).
    connect(m_main, &QPushButton::clicked, this,
        [this] { detach(m_model.generate(m_model.checkStateInsert.get()), QStringLiteral("Reply popup")); });
    connect(m_outputText, &QPlainTextEdit::textChanged, this, [this] {
        if (m_model.outputText.get() != m_outputText->toPlainText()) {
            m_model.outputText.set(m_outputText->toPlainText());
        }
    });
    connect(copy, &QPushButton::clicked, this, [this] { m_model.copyReply(); });
    connect(fill, &QPushButton::clicked, this, [this] {
        // Asked again at the click, because the button's enabled state is set once at construction
        // and the answer may have changed since.
        if (m_model.isSmartFillActive()) {
            detach(m_model.insertReply(), QStringLiteral("Reply popup insertion"));
        }
    });
    fill->setEnabled(m_model.isSmartFillActive());
    m_insert->setEnabled(m_model.isSmartFillActive());

    // Generic because the subscribed values differ in type, such as a text and a flag. The value
    // passed in is ignored, since refresh() reads everything from the model.
    auto follow = [this](const auto&) {
        refresh();
    };
    m_model.replyTone.subscribe(this, follow);
    m_model.modeSelected.subscribe(this, follow);
    m_model.brainSelected.subscribe(this, follow);
    m_model.outputText.subscribe(this, follow);
    m_model.templateLoading.subscribe(this, follow);
    m_model.checkStateInsert.subscribe(this, follow);
    m_model.errorText.subscribe(this, follow);
    // Brings the controls to the model's present state without waiting for its first change.
    refresh();
}

void ReplyPopupView::refresh()
{
    // Qt does not uncheck the checked button of an exclusive set directly. On a change from
    // "Positive" to "Negative" this line leaves the first button on, and checking the second one
    // then releases it.
    m_positive->setChecked(m_model.replyTone.get() == u"Positive");
    m_negative->setChecked(m_model.replyTone.get() == u"Negative");
    m_tones->setSelection(m_model.modeSelected.get());
    m_brains->setSelection(m_model.brainSelected.get());
    m_insert->setChecked(m_model.checkStateInsert.get());
    m_main->setText(m_model.checkStateInsert.get() ? QStringLiteral("Smart Fill") : QStringLiteral("Generate"));
    m_spinner->setVisible(m_model.templateLoading.get());
    m_error->setText(m_model.errorText.get());
    m_error->setVisible(!m_model.errorText.get().isEmpty());
    // Setting the text moves the cursor to the start and clears the undo history, so it must not
    // happen while the user types here: each keystroke goes to the model and returns to this
    // method with the same text.
    if (m_outputText->toPlainText() != m_model.outputText.get()) {
        m_outputText->setPlainText(m_model.outputText.get());
    }
    // With "Insert by default" on, the block stays hidden even when there is a reply. Deleting the
    // whole text in the editor also hides it, as the model's reply is then empty.
    m_output->setVisible(!m_model.outputText.get().isEmpty() && !m_model.checkStateInsert.get());
}

} // namespace corvane::ui

#include "moc_ReplyPopupView.cpp"
