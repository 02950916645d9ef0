#include "ui/engagement/CSATSurveyView.h"

#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane::ui {

namespace {
bool darkLook()
{
    return CorvaneTheme::isDarkAppearance();
}
} // namespace

CSATSurveyView::CSATSurveyView(std::unique_ptr<engagement::CSATSurveyViewModel> model, QWidget* window)
    : QWidget(window)
    , m_model(std::move(model))
{
    setObjectName(u"csatSurvey"_s);
    const bool isDark = darkLook();
    m_card = new QFrame(this);
    m_card->setObjectName(u"csatCard"_s);
    m_card->setFixedWidth(520);
    styleCard();
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(28, 16, 28, 28);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    m_close = new QPushButton(m_card);
    m_close->setObjectName(u"csatClose"_s);
    m_close->setAccessibleName(u"Close"_s);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setIcon(symbolIcon(u"xmark"_s, CorvaneTheme::Text::tertiary().resolve(isDark), 14));
    connect(m_close, &QPushButton::clicked, this, [this] { m_model->dismiss(); });
    closeRow->addWidget(m_close);
    column->addLayout(closeRow);
    m_steps = new QStackedWidget(m_card);
    column->addWidget(m_steps);

    // The rating page.
    auto* rating = new QWidget(m_steps);
    auto* ratingColumn = new QVBoxLayout(rating);
    m_question = new CorvaneText(engagement::csat::question(m_model->type()), TextStyleType::semiBold, 18,
        CorvaneTheme::Text::primary(), 1.0, rating);
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignCenter);
    ratingColumn->addWidget(m_question);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    const bool hearts = engagement::csat::usesHearts(m_model->type());
    for (int value = hearts ? 1 : 0; value <= 5; ++value) {
        auto* button = new QToolButton(rating);
        button->setObjectName(u"csatRating%1"_s.arg(value));
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(40, 40);
        button->setAutoRaise(true);
        if (hearts) {
            button->setAccessibleName(u"%1 of 5"_s.arg(value));
            button->setIcon(symbolIcon(u"heart"_s, CorvaneTheme::Text::tertiary().resolve(isDark), 26));
            button->setIconSize(QSize(26, 26));
            button->installEventFilter(this);
        } else {
            button->setText(QString::number(value));
            button->setStyleSheet(u"QToolButton { border: 1px solid %1; border-radius: 8px; color: %2; }"_s.arg(
                CorvaneTheme::border().resolve(isDark).name(), CorvaneTheme::Text::primary().resolve(isDark).name()));
        }
        connect(button, &QToolButton::clicked, this, [this, value] { m_model->selectRating(value); });
        buttons->addWidget(button);
        m_ratings.append(button);
    }
    buttons->addStretch(1);
    ratingColumn->addLayout(buttons);
    m_steps->addWidget(rating);

    // The reason page.
    auto* reason = new QWidget(m_steps);
    auto* reasonColumn = new QVBoxLayout(reason);
    m_summary = new CorvaneText(QString(), TextStyleType::mediumText, 13, CorvaneTheme::Text::secondary(), 1.0, reason);
    reasonColumn->addWidget(m_summary);
    reasonColumn->addWidget(new CorvaneText(
        u"What could we do better?"_s, TextStyleType::semiBold, 16, CorvaneTheme::Text::primary(), 1.0, reason));
    m_reason = new QPlainTextEdit(reason);
    m_reason->setTabChangesFocus(true);
    m_reason->setObjectName(u"csatReason"_s);
    m_reason->setPlaceholderText(u"Tell us more (optional)"_s);
    m_reason->setFixedHeight(100);
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] { m_model->reasonText.set(m_reason->toPlainText()); });
    reasonColumn->addWidget(m_reason);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_skip = new QPushButton(u"Skip"_s, reason);
    m_submit = new QPushButton(u"Submit"_s, reason);
    m_submit->setObjectName(u"csatSubmit"_s);
    m_submit->setStyleSheet(
        u"QPushButton#csatSubmit { color: white; background: %1; border: none; border-radius: 8px; padding: 8px 18px; }"_s
            .arg(CorvaneTheme::Primary::p500().resolve(isDark).name()));
    for (QPushButton* button : { m_skip, m_submit }) {
        button->setCursor(Qt::PointingHandCursor);
        actions->addWidget(button);
    }
    connect(m_skip, &QPushButton::clicked, this, [this] { m_model->skipReason(); });
    connect(m_submit, &QPushButton::clicked, this, [this] { m_model->submitReason(); });
    reasonColumn->addLayout(actions);
    m_steps->addWidget(reason);
    m_steps->addWidget(new QWidget(m_steps));

    m_model->currentStep.subscribe(this, [this](engagement::CSATSurveyStep) { refresh(); });
    window->installEventFilter(this);
    // Escape puts the survey away wherever the window's keyboard is (often still the composer
    // under the backdrop), before the window's own Escape (closing a panel) can take it.
    qApp->installEventFilter(this);
    fitWindow();
    refresh();
    // The survey appears after a quiet spell, often just as the user reaches for the window
    // again: those clicks go where they were aimed until the card can have been seen.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QTimer::singleShot(clickGraceMs, this, [this] { setAttribute(Qt::WA_TransparentForMouseEvents, false); });
    raise();
    show();
}

CSATSurveyView::~CSATSurveyView() = default;

void CSATSurveyView::styleCard()
{
    const bool isDark = darkLook();
    m_card->setStyleSheet(u"QFrame#csatCard { background: %1; border: 1px solid %2; border-radius: 16px; }"_s.arg(
        CorvaneTheme::Background::elevated().resolve(isDark).name(), CorvaneTheme::border().resolve(isDark).name()));
}

void CSATSurveyView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The card's colours are named in its style sheet, so a change of appearance names them again.
    if (event->type() == QEvent::PaletteChange && m_card) {
        styleCard();
    }
}

bool CSATSurveyView::showsReason() const
{
    return m_steps->currentIndex() == 1;
}

void CSATSurveyView::refresh()
{
    switch (m_model->currentStep.get()) {
    case engagement::CSATSurveyStep::rating:
        m_steps->setCurrentIndex(0);
        break;
    case engagement::CSATSurveyStep::reason:
        m_summary->setText(u"You rated %1/5"_s.arg(m_model->selectedRating.get().value_or(0)));
        m_steps->setCurrentIndex(1);
        // The editor takes the keys once the page is on screen.
        QTimer::singleShot(300, m_reason, [editor = m_reason] { editor->setFocus(); });
        break;
    case engagement::CSATSurveyStep::completed:
        m_steps->setCurrentIndex(2);
        break;
    }
    // The card is as tall as the step it shows: a stack sized for its tallest page would leave
    // the rating a blank block over the thread.
    for (int page = 0; page < m_steps->count(); ++page) {
        m_steps->widget(page)->setSizePolicy(
            QSizePolicy::Preferred, page == m_steps->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    m_steps->updateGeometry();
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

void CSATSurveyView::fitWindow()
{
    setGeometry(parentWidget()->rect());
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

bool CSATSurveyView::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // A guide shown over the survey (the brain tour) takes the key first.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && widget && widget->window() == window()
            && !isTipHeld(window())) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                m_model->dismiss();
            }
            return true;
        }
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        fitWindow();
    }
    // Hovering a heart previews the rating it would give: it and the ones before it are filled.
    if (auto* button = qobject_cast<QToolButton*>(watched); button && m_ratings.contains(button)) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            const int hovered = event->type() == QEvent::Enter ? int(m_ratings.indexOf(button)) : -1;
            const bool isDark = darkLook();
            for (int i = 0; i < m_ratings.size(); ++i) {
                const QColor color = i <= hovered ? CorvaneTheme::Primary::p500().resolve(isDark)
                                                  : CorvaneTheme::Text::tertiary().resolve(isDark);
                m_ratings[i]->setIcon(symbolIcon(u"heart"_s, color, 26));
                m_ratings[i]->setProperty("previewed", i <= hovered);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSATSurveyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}

void CSATSurveyView::mousePressEvent(QMouseEvent* event)
{
    // The backdrop takes the click; nothing under it is reached.
    event->accept();
}

namespace {
// A sheet the user is filling in (a new brain's) stays theirs: the survey comes to the window
// once it is the one in front again, never over or under the sheet. So does a guide of the
// window's own (the brain tour): one guide at a time. And so does a menu or a picker left open:
// the survey would land under it and take the click meant for it.
bool isOccupied(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return QApplication::activePopupWidget() || (modal && modal->window() != window->window())
        || isTipHeld(window->window());
}
} // namespace

void followSurvey(engagement::CSATSurvey& survey, QWidget* window)
{
    QPointer<engagement::CSATSurvey> owner(&survey);
    auto* waiting = new QTimer(window);
    waiting->setInterval(500);
    auto place = [owner, window, waiting](bool show) {
        auto* shown = window->findChild<CSATSurveyView*>(QString(), Qt::FindDirectChildrenOnly);
        if (!show || !owner || !owner->currentSurveyType.get()) {
            waiting->stop();
            if (shown) {
                // Taken out of the window at once; deleted later, as this may run inside one of
                // its own buttons' clicks.
                shown->hide();
                shown->setParent(nullptr);
                shown->deleteLater();
            }
            return;
        }
        if (shown) {
            return;
        }
        if (isOccupied(window)) {
            if (!waiting->isActive()) {
                waiting->start();
            }
            return;
        }
        waiting->stop();
        new CSATSurveyView(std::make_unique<engagement::CSATSurveyViewModel>(
                               *owner, *owner->currentSurveyType.get(), owner->currentMetadata.get()),
            window);
    };
    QObject::connect(waiting, &QTimer::timeout, window, [owner, place] { place(owner && owner->showSurvey.get()); });
    survey.isOccupied = [guard = QPointer<QWidget>(window)] {
        return guard && isOccupied(guard);
    };
    survey.showSurvey.subscribe(window, place);
    place(survey.showSurvey.get());
}

} // namespace corvane::ui

#include "moc_CSATSurveyView.cpp"
