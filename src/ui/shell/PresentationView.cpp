/*
 * Builds the form that asks for a presentation and mirrors the program-wide template request in
 * it. The fields and the button only gather text: a click hands both texts to the delegate, which
 * makes the request. Progress comes back by another path, through the shared application state,
 * whose change signal carries the name of what changed. The view therefore follows requests it did
 * not start as well as its own.
 */
#include "ui/shell/PresentationView.h"

#include "app/AppDelegate.h"
#include "app/AppState.h"
#include "foundation/UserDefaults.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane::ui {

PresentationView::PresentationView(AppDelegate& delegate, QWidget* parent)
    : QWidget(parent)
    , m_delegate(delegate)
    , m_title(new QLineEdit(this))
    , m_language(new QLineEdit(this))
    , m_submit(
          new SubmitButtonView(QStringLiteral("Submit"), KitColor::primary(), KitColor::privacyButtonColor(), this))
    , m_waitHint(makeKitText(
          KitTextStyle::light, QStringLiteral("It takes up to 30 seconds, please wait once you submit."), this))
{
    setMinimumSize(450, 250);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Enter your presentation title"), this));
    column->addSpacing(5);
    m_title->setObjectName(QStringLiteral("presentationTitle"));
    m_title->setPlaceholderText(QStringLiteral("Particulate Matter Air Pollution and Health Risks"));
    applyCorvaneTextFieldStyle(m_title);
    column->addWidget(m_title);
    column->addSpacing(20);

    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Target language"), this));
    column->addSpacing(5);
    m_language->setObjectName(QStringLiteral("presentationLanguage"));
    m_language->setPlaceholderText(QStringLiteral("English"));
    m_language->setFixedWidth(250);
    applyCorvaneTextFieldStyle(m_language);
    // The language of the last template request, whichever window made it.
    const QString stored = delegate.environment().defaults->stringValue(QStringLiteral("myLangPref"));
    // An empty stored value counts as no choice, so a first run starts with English as real text,
    // not just as the placeholder.
    m_language->setText(stored.isEmpty() ? QStringLiteral("English") : stored);
    column->addWidget(m_language);
    column->addSpacing(20);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_submit->setObjectName(QStringLiteral("presentationSubmit"));
    row->addWidget(m_submit);
    column->addLayout(row);
    m_waitHint->setObjectName(QStringLiteral("presentationWaitHint"));
    m_waitHint->setContentsMargins(0, 10, 0, 0);
    column->addWidget(m_waitHint);
    column->addSpacing(20);

    connect(m_submit, &QPushButton::clicked, this, &PresentationView::submit);
    AppState& state = delegate.state();
    // The signal serves every change of the state, so the name is compared first. The view is the
    // connection's context, which ends the connection when the view is destroyed.
    connect(&state, &AppState::changed, this, [this, &state](const QString& name) {
        if (name == QLatin1String("templateLoading")) {
            showLoading(state.templateLoading());
        }
    });
    // The signal tells only of later changes. Without this call a form opened while a request is
    // running would look idle.
    showLoading(state.templateLoading());
}

bool PresentationView::isWaitHintVisible() const
{
    // Asks whether the hint would show if this form were shown, so the answer is right even while
    // the window is hidden. isVisibleTo takes a non-const widget, hence the cast.
    return m_waitHint->isVisibleTo(const_cast<PresentationView*>(this));
}

void PresentationView::showLoading(bool loading)
{
    m_submit->setLoading(loading);
    m_waitHint->setVisible(loading);
}

void PresentationView::submit()
{
    m_delegate.generatePresentation(m_title->text(), m_language->text());
}

} // namespace corvane::ui
