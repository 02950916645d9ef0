/*
 * Builds four template windows on one pattern: a view creates its model as a child object, lays
 * out its widgets and wires the two together. What the user types or picks goes into the model at
 * once, and the action buttons then call the model without passing the text. When the model emits
 * changed, the view's refresh copies the model's state back into the widgets, so the widgets only
 * mirror it. Each constructor calls refresh last, once all the widgets it reads exist.
 */
#include "ui/templates/ShortFormViews.h"

#include "templates/ShortFormModels.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SegmentView.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFormParts.h"
#include "ui/theme/NamedColors.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane::ui {

using namespace corvane::templates;

namespace short_form_views_detail {

// Starts empty and hidden; showBusyAndError decides from then on when it is seen. Word wrap lets a
// long message break into lines.
CorvaneText* errorLine(QWidget* parent)
{
    auto* line = new CorvaneText(QString(), TextStyleType::regularText, 12, KitColor::alertColor(), 1.0, parent);
    line->setObjectName(QStringLiteral("templateError"));
    line->setWordWrap(true);
    line->hide();
    return line;
}

// Runs at each refresh of the views that use it and sets both directions: the spinner stops and
// disappears when the work ends, and an empty error text hides the line again.
void showBusyAndError(const TemplateModel& model, ActivityIndicator* spinner, CorvaneText* error)
{
    spinner->setAnimating(model.isBusy());
    spinner->setVisible(model.isBusy());
    error->setText(model.error());
    error->setVisible(!model.error().isEmpty());
}

} // namespace short_form_views_detail

using short_form_views_detail::showBusyAndError;

// ---- book notes ----

BookView::BookView(TemplateServices& services, QWidget* parent)
    : QWidget(parent)
    , m_model(new BookTemplateModel(services, this))
{
    // The copy handler below keeps this raw pointer for the life of the view, so the services must
    // outlive it.
    TemplateServices* svc = &services;
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(20);
    m_title = templateField(QStringLiteral("On Writing Well: The Classic Guide to Writing Nonfiction"), form);
    column->addWidget(labelledGroup(QStringLiteral("Enter a book title"), m_title, form));
    m_level = new CorvaneSgementView(bookLevels(), m_model->level, form);
    column->addWidget(labelledGroup(QStringLiteral("Summary level"), m_level, form, 12));
    m_submit = new SubmitRow(QStringLiteral("Submit"), form);
    column->addWidget(m_submit);
    column->addStretch(1);

    auto* panel = new OutputPanel(this);
    auto* output = new QVBoxLayout(panel);
    output->setSpacing(1);
    m_copy = new CopyToClipboardButton(panel);
    output->addLayout(outputHeader(QStringLiteral("Content"), m_copy, panel));
    output->addSpacing(5);
    m_output = new TextEditorView(QString(), QString(), true, panel);
    output->addWidget(m_output, 1);
    layOutColumns(this, form, panel, 950);
    setMinimumHeight(550);

    BookTemplateModel* model = m_model;
    // Assigning the title sends no signal, so the handler refreshes by itself; otherwise the
    // Submit button would not follow the title from empty to filled during typing. The signal
    // fires for the user's edits but not for setText, so writing the title back to the field
    // cannot re-enter here.
    connect(m_title, &QLineEdit::textEdited, model, [this](const QString& text) {
        m_model->title = text;
        refresh();
    });
    connect(m_level, &CorvaneSgementView::selectedItemWritten, model, [this](const QString& level) {
        m_model->level = level;
        refresh();
    });
    // Edits made in the output editor are handed to the model because the copy button reads the
    // text from the model at the moment of the click, not from the editor.
    connect(m_output, &TextEditorLumenoView::stringEdited, model, &BookTemplateModel::setOutput);
    connect(m_submit->button(), &QPushButton::clicked, model, &BookTemplateModel::submit);
    connect(m_copy, &QAbstractButton::clicked, this, [model, svc] { svc->copyText(model->output()); });
    connect(model, &TemplateModel::changed, this, &BookView::refresh);
    refresh();
}

void BookView::refresh()
{
    showText(m_title, m_model->title);
    m_level->setSelectedItem(m_model->level);
    // Decided from the model's title, not from the field's text, so an edit must reach the model
    // before refresh runs, as the handler in the constructor makes sure.
    m_submit->button()->setActionDisabled(m_model->title.isEmpty());
    m_submit->follow(*m_model);
    m_output->setString(m_model->output());
}

// ---- repurpose ----

RepurposeView::RepurposeView(TemplateServices& services, QWidget* parent)
    : QWidget(parent)
    , m_model(new RepurposeTemplateModel(services, this))
    , m_spinner(new ActivityIndicator(this))
    , m_error(short_form_views_detail::errorLine(this))
{
    TemplateServices* svc = &services;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(1);
    auto* top = new QHBoxLayout;
    m_language = templateField(QStringLiteral("English"), this, 305);
    top->addWidget(labelledGroup(QStringLiteral("Target language"), m_language, this), 1, Qt::AlignTop);
    m_copy = new CopyToClipboardButton(this);
    top->addWidget(m_copy, 0, Qt::AlignBottom | Qt::AlignRight);
    column->addLayout(top);
    column->addSpacing(20);

    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    m_input = new TextEditorView(QString(), QString(), true, this);
    m_input->setFixedHeight(300);
    row->addWidget(m_input, 1, Qt::AlignTop);
    auto* kinds = new QVBoxLayout;
    kinds->setSpacing(10);
    kinds->setContentsMargins(10, 10, 10, 10);
    const QStringList titles { QStringLiteral("Single Tweet"), QStringLiteral("Five Tweets"),
        QStringLiteral("LinkedIn Post"), QStringLiteral("Facebook Post") };
    // Positions count from 1 and array slots from 0, so position 3 takes titles[2], "LinkedIn
    // Post", and is stored in m_kinds[2]. Starting at 1 matters: a button's active position begins
    // as 0, so a button numbered 0 would count as marked before anything was asked.
    for (int position = 1; position <= 4; ++position) {
        auto* button = new OptionButton(titles[position - 1], position, this);
        m_kinds[std::size_t(position - 1)] = button;
        kinds->addWidget(button);
        // The position is captured by value, so each button keeps its own number after the loop
        // moves on. That number is all the model is told, so reordering the titles changes what
        // each one asks for.
        connect(button, &QAbstractButton::clicked, m_model, [this, position] { m_model->request(position); });
    }
    kinds->addWidget(m_spinner, 0, Qt::AlignHCenter);
    kinds->addWidget(m_error);
    kinds->addStretch(1);
    row->addLayout(kinds);
    m_output = new TextEditorView(QString(), QString(), true, this);
    m_output->setFixedHeight(300);
    row->addWidget(m_output, 1, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);
    setMinimumSize(800, 400);

    RepurposeTemplateModel* model = m_model;
    // The language goes into the model without a refresh, since no other widget of this view
    // depends on it.
    connect(m_language, &QLineEdit::textEdited, model, [model](const QString& text) { model->language = text; });
    connect(m_input, &TextEditorLumenoView::stringEdited, model, &RepurposeTemplateModel::setInput);
    connect(m_output, &TextEditorLumenoView::stringEdited, model, &RepurposeTemplateModel::setOutput);
    connect(m_copy, &QAbstractButton::clicked, this, [model, svc] { svc->copyText(model->output()); });
    connect(model, &TemplateModel::changed, this, &RepurposeView::refresh);
    refresh();
}

void RepurposeView::refresh()
{
    showText(m_language, m_model->language);
    m_input->setString(m_model->input());
    // Each button gets the same active number and compares it with its own, so marking a new one
    // unmarks the old. With 2 active only "Five Tweets" is marked; with 0 none is.
    for (OptionButton* button : m_kinds) {
        button->setActivePosition(m_model->activePosition());
    }
    showBusyAndError(*m_model, m_spinner, m_error);
    m_output->setString(m_model->output());
}

// ---- e-mail reply ----

ReplyEmailView::ReplyEmailView(TemplateServices& services, const QString& appType, QWidget* parent)
    : QWidget(parent)
    , m_model(new ReplyEmailModel(services, appType, this))
    , m_copy(new SubmitButtonView(
          QStringLiteral("Copy To Clipboard"), KitColor::primary(), KitColor::privacyButtonColor(), this))
    , m_insert(
          new SubmitButtonView(QStringLiteral("Insert"), KitColor::primary(), KitColor::privacyButtonColor(), this))
    , m_incoming(new TextEditorView(QString(), QString(), true, this))
    , m_hint(new TextEditorView(QString(), QString(), true, this))
    , m_tone(new QComboBox(this))
    , m_positive(new OptionButton(QStringLiteral("Reply positively"), 1, this))
    , m_negative(new OptionButton(QStringLiteral("Reply negatively"), 2, this))
    , m_spinner(new ActivityIndicator(this))
    , m_error(short_form_views_detail::errorLine(this))
    , m_output(new TextEditorView(QString(), QString(), true, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_copy);
    top->addSpacing(5);
    top->addWidget(m_insert);
    column->addLayout(top);

    auto* row = new QHBoxLayout;
    m_incoming->setFixedHeight(300);
    row->addWidget(m_incoming, 1, Qt::AlignTop);
    auto* middle = new QVBoxLayout;
    middle->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Hints (optional)"), this));
    m_hint->setFixedSize(150, 100);
    middle->addWidget(m_hint);
    middle->addSpacing(10);
    // The tones are added before currentTextChanged is connected. Filling an empty combo box
    // selects its first item and signals it, which would overwrite the model's tone; the refresh
    // at the end then selects the tone the model holds.
    m_tone->addItems(replyTones());
    m_tone->setFixedWidth(150);
    middle->addWidget(m_tone);
    middle->addSpacing(30);
    middle->addWidget(m_positive);
    middle->addSpacing(10);
    middle->addWidget(m_negative);
    middle->addWidget(m_spinner, 0, Qt::AlignHCenter);
    middle->addWidget(m_error);
    middle->addStretch(1);
    row->addLayout(middle);
    m_output->setFixedHeight(300);
    row->addWidget(m_output, 1, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);
    setMinimumSize(800, 330);

    ReplyEmailModel* model = m_model;
    connect(m_hint, &TextEditorLumenoView::stringEdited, model, [model](const QString& text) { model->hint = text; });
    // This signal also fires when code changes the selection, but then it only writes back the
    // value that refresh has just taken from the model.
    connect(m_tone, &QComboBox::currentTextChanged, model, [model](const QString& tone) { model->tone = tone; });
    connect(m_incoming, &TextEditorLumenoView::stringEdited, model, &ReplyEmailModel::setIncoming);
    connect(m_output, &TextEditorLumenoView::stringEdited, model, &ReplyEmailModel::setOutput);
    // For marking, the two buttons are positions 1 and 2, while the model gets the choice as a
    // bool.
    connect(m_positive, &QAbstractButton::clicked, model, [model] { model->reply(true); });
    connect(m_negative, &QAbstractButton::clicked, model, [model] { model->reply(false); });
    connect(m_copy, &QPushButton::clicked, model, &ReplyEmailModel::copy);
    connect(m_insert, &QPushButton::clicked, model, &ReplyEmailModel::insert);
    connect(model, &TemplateModel::changed, this, &ReplyEmailView::refresh);
    refresh();
}

void ReplyEmailView::refresh()
{
    m_incoming->setString(m_model->incoming());
    m_hint->setString(m_model->hint);
    // Skips a needless selection change. The picker is not editable, so a tone missing from its
    // list leaves the selection as it was.
    if (m_tone->currentText() != m_model->tone) {
        m_tone->setCurrentText(m_model->tone);
    }
    m_positive->setActivePosition(m_model->activePosition());
    m_negative->setActivePosition(m_model->activePosition());
    showBusyAndError(*m_model, m_spinner, m_error);
    m_output->setString(m_model->output());
}

// ---- presentation ----

PresentationView::PresentationView(TemplateServices& services, QWidget* parent)
    : QWidget(parent)
    , m_model(new PresentationModel(services, this))
    , m_title(templateField(QStringLiteral("Particulate Matter Air Pollution and Health Risks"), this))
    , m_language(templateField(QStringLiteral("English"), this, 250))
    , m_submit(new SubmitRow(QStringLiteral("Submit"), this))
    , m_waitHint(makeKitText(
          KitTextStyle::light, QStringLiteral("It takes up to 30 seconds, please wait once you submit."), this))
    , m_saved(makeKitText(KitTextStyle::regular, QString(), this))
{
    setMinimumSize(450, 250);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Enter your presentation title"), this));
    column->addSpacing(5);
    m_title->setObjectName(QStringLiteral("presentationTitle"));
    column->addWidget(m_title);
    column->addSpacing(20);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Target language"), this));
    column->addSpacing(5);
    m_language->setObjectName(QStringLiteral("presentationLanguage"));
    column->addWidget(m_language);
    column->addSpacing(20);
    column->addWidget(m_submit);
    m_waitHint->setObjectName(QStringLiteral("presentationWaitHint"));
    m_waitHint->setContentsMargins(0, 10, 0, 0);
    column->addWidget(m_waitHint);
    m_saved->setObjectName(QStringLiteral("presentationSaved"));
    m_saved->setWordWrap(true);
    column->addWidget(m_saved);
    column->addSpacing(20);

    PresentationModel* model = m_model;
    // The model receives both texts as they are typed, so Submit only starts the work and passes
    // no text of its own.
    connect(m_title, &QLineEdit::textEdited, model, [model](const QString& text) { model->title = text; });
    connect(m_language, &QLineEdit::textEdited, model, [model](const QString& text) { model->language = text; });
    connect(m_submit->button(), &QPushButton::clicked, model, &PresentationModel::submit);
    connect(model, &TemplateModel::changed, this, &PresentationView::refresh);
    refresh();
}

// Defined here and not in the header, where SubmitRow is only declared and its members cannot be
// called.
SubmitButtonView* PresentationView::submitButton() const
{
    return m_submit->button();
}

// Asks whether the hint would be seen if this view were shown, so the answer also holds while the
// window itself is hidden; isVisible would be false then.
bool PresentationView::isWaitHintVisible() const
{
    return m_waitHint->isVisibleTo(const_cast<PresentationView*>(this));
}

void PresentationView::refresh()
{
    showText(m_title, m_model->title);
    showText(m_language, m_model->language);
    m_submit->follow(*m_model);
    m_waitHint->setVisible(m_model->isBusy());
    const QString saved = m_model->savedDeck();
    m_saved->setVisible(!saved.isEmpty());
    // A path such as /tmp/decks/Air.pptx gives "Saved as Air.pptx in /tmp/decks.", with
    // backslashes on Windows. Both parts go into one arg call, which replaces them in a single
    // pass, so a file name that contains %2 stays as it is; chained calls would put the folder
    // into it.
    m_saved->setText(saved.isEmpty()
            ? QString()
            : QStringLiteral("Saved as %1 in %2.")
                  .arg(QFileInfo(saved).fileName(), QDir::toNativeSeparators(QFileInfo(saved).path())));
}

} // namespace corvane::ui

#include "moc_ShortFormViews.cpp"
