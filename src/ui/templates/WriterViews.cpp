/*
 * Runs three writing windows, for blogs, e-mails and copywriting, each with a form beside an
 * output panel and a model of its own. The constructors build the widgets, connect them and end
 * with a first refresh(). User edits travel from widget signals to the model; when the model emits
 * changed, refresh() copies its state back to the widgets. What is shown and what the copy buttons
 * send to the services therefore both come from the model. The copy handlers hold a plain pointer
 * to the services, which must outlive the views.
 */
#include "ui/templates/WriterViews.h"

#include "templates/WriterModels.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SegmentView.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFormParts.h"
#include "ui/theme/NamedColors.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::ui {

using namespace corvane::templates;

namespace writer_views_detail {

// Wraps the content in a frameless area that scrolls vertically and takes ownership of it, so
// callers can create the content without a parent.
QScrollArea* scrolling(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(content);
    // Lets the content follow the viewport's width. With the horizontal bar switched off, content
    // that kept a larger width of its own would be cut off with no bar to reach the rest.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // setWidget() turns this flag on, so it has to be cleared after that call; the background
    // painted by OutputPanel then shows through.
    content->setAutoFillBackground(false);
    return area;
}

} // namespace writer_views_detail

// ---- blog ----

BlogView::BlogView(TemplateServices& services, QWidget* parent)
    : QWidget(parent)
    , m_model(new BlogTemplateModel(services, this))
{
    TemplateServices* svc = &services;
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(12);
    // The model already exists, from the initializer list, so the selectors can start on its
    // current values.
    m_stage = new CorvaneSgementView(blogStages(), m_model->stage(), form);
    column->addWidget(labelledGroup(QStringLiteral("Choose a type"), m_stage, form));
    m_title = templateField(QStringLiteral("Type your title"), form);
    // Groups kept in members are the ones refresh() shows or hides by stage. The type, creativity
    // and language groups have no member because they stay visible in all stages.
    m_titleGroup = labelledGroup(QStringLiteral("Enter a blog title"), m_title, form);
    column->addWidget(m_titleGroup);
    m_description = templateEditor(QString(), 100, form);
    m_descriptionGroup = labelledGroup(QStringLiteral("Describe your blog"), m_description, form);
    column->addWidget(m_descriptionGroup);
    m_outline = templateEditor(QString(), 100, form);
    m_outlineGroup = labelledGroup(QStringLiteral("Enter your outline"), m_outline, form);
    column->addWidget(m_outlineGroup);
    m_keywords = templateField(QStringLiteral("Sleep, Eat"), form, 250);
    m_keywordsGroup = labelledGroup(QStringLiteral("What are the main keywords?"), m_keywords, form);
    column->addWidget(m_keywordsGroup);
    m_creativity = new CorvaneSgementView(creativities(), m_model->creativity(), form);
    column->addWidget(labelledGroup(QStringLiteral("Creativity level?"), m_creativity, form));
    m_language = templateField(QStringLiteral("English"), form);
    column->addWidget(labelledGroup(QStringLiteral("Target language"), m_language, form));
    m_audience = templateField(QStringLiteral("Business owners"), form, 250);
    m_audienceGroup = labelledGroup(QStringLiteral("Who is your target audience(Optional)?"), m_audience, form);
    column->addWidget(m_audienceGroup);
    m_sections = new CorvaneSgementView(sectionCounts(), m_model->sectionCount(), form);
    m_sectionsGroup = labelledGroup(QStringLiteral("Number of sections"), m_sections, form);
    column->addWidget(m_sectionsGroup);
    m_submit = new SubmitRow(QStringLiteral("Submit"), form);
    column->addWidget(m_submit);
    column->addStretch(1);

    auto* panel = new OutputPanel(this);
    auto* results = new QVBoxLayout(panel);
    m_copy = new CopyToClipboardButton(panel);
    results->addLayout(outputHeader(QStringLiteral("Output"), m_copy, panel));
    // The order of the addWidget() calls below sets the page numbers that refresh() relies on:
    // ideas 0, headings 1, post 2.
    m_results = new QStackedWidget(panel);
    m_ideas = new QWidget;
    m_ideasColumn = new QVBoxLayout(m_ideas);
    // Has to stay the last item: it pushes the buttons to the top, and showIdeas() inserts in
    // front of it.
    m_ideasColumn->addStretch(1);
    // Makes the ideas mutually exclusive and reports clicks from one place. It does not own the
    // buttons; m_ideas, their parent widget, does.
    m_ideaGroup = new QButtonGroup(this);
    m_results->addWidget(writer_views_detail::scrolling(m_ideas, m_results));
    m_headings = new QWidget;
    m_headingsColumn = new QVBoxLayout(m_headings);
    // Has to stay the last item, since showHeadings() clears the column down to one item and takes
    // that one to be the stretch.
    m_headingsColumn->addStretch(1);
    m_results->addWidget(writer_views_detail::scrolling(m_headings, m_results));
    m_post = new TextEditorView(QString(), QString(), true, m_results);
    m_post->setMaximumHeight(480);
    m_results->addWidget(m_post);
    results->addWidget(m_results, 1);
    m_next = new SubmitButtonView(QStringLiteral("Next"), KitColor::primary(), KitColor::privacyButtonColor(), panel);
    m_next->setObjectName(QStringLiteral("blogNext"));
    auto* nextRow = new QHBoxLayout;
    nextRow->addStretch(1);
    nextRow->addWidget(m_next);
    results->addLayout(nextRow);
    layOutColumns(this, form, panel, 950);

    // From here on the widgets write to the model. QLineEdit::textEdited fires for typing but not
    // for setText(), so field texts written by refresh() do not come back as edits.
    connect(m_stage, &CorvaneSgementView::selectedItemWritten, m_model, &BlogTemplateModel::setStage);
    connect(m_title, &QLineEdit::textEdited, m_model, &BlogTemplateModel::setTitle);
    connect(m_description, &TextEditorLumenoView::stringEdited, m_model, &BlogTemplateModel::setDescription);
    connect(m_outline, &TextEditorLumenoView::stringEdited, m_model, &BlogTemplateModel::setOutlineText);
    connect(m_keywords, &QLineEdit::textEdited, m_model, &BlogTemplateModel::setKeywords);
    connect(m_creativity, &CorvaneSgementView::selectedItemWritten, m_model, &BlogTemplateModel::setCreativity);
    connect(m_language, &QLineEdit::textEdited, m_model, &BlogTemplateModel::setLanguage);
    connect(m_audience, &QLineEdit::textEdited, m_model, &BlogTemplateModel::setAudience);
    connect(m_sections, &CorvaneSgementView::selectedItemWritten, m_model, &BlogTemplateModel::setSectionCount);
    connect(m_post, &TextEditorLumenoView::stringEdited, m_model, &BlogTemplateModel::setFullBlog);
    connect(m_submit->button(), &QPushButton::clicked, m_model, &BlogTemplateModel::submit);
    connect(m_next, &QPushButton::clicked, m_model, &BlogTemplateModel::next);
    // Asks the model for the text at the moment of the click, so nothing has to be updated here
    // when the stage or the result changes.
    connect(m_copy, &QAbstractButton::clicked, this, [this, svc] { svc->copyText(m_model->copyText()); });
    // Choosing an idea makes its text the blog title; the title field itself is hidden in the
    // ideas stage and shows it in the others.
    connect(m_ideaGroup, &QButtonGroup::buttonClicked, m_model,
        [this](QAbstractButton* button) { m_model->setTitle(button->text()); });
    connect(m_model, &TemplateModel::changed, this, &BlogView::refresh);
    // Fills the widgets for the first time. This must follow the creation of all of them, because
    // refresh() dereferences members that have no value until the constructor sets them.
    refresh();
}

// The order is the group's own, which is the order in which showIdeas() added the buttons.
QList<QAbstractButton*> BlogView::ideaButtons() const
{
    return m_ideaGroup->buttons();
}

// Collects the buttons from the widget tree, so the result reflects the rows built at this moment.
// The pointers are good only until showHeadings() next replaces the rows.
QList<QAbstractButton*> BlogView::removeButtons() const
{
    QList<QAbstractButton*> buttons;
    for (PlainIconButtonView* button : m_headings->findChildren<PlainIconButtonView*>()) {
        buttons.append(button);
    }
    return buttons;
}

QStringList BlogView::outlineRows() const
{
    QStringList rows;
    // Finds the labels by the object name that showHeadings() gives them; if the two strings
    // differ, the result is empty.
    for (CorvaneText* row : m_headings->findChildren<CorvaneText*>(QStringLiteral("outlineRow"))) {
        rows.append(row->text());
    }
    return rows;
}

// Rebuilds the radio buttons only when the list differs from the one shown last. An unchanged list
// keeps its buttons, and with them the checked one, through refreshes caused by other fields.
void BlogView::showIdeas()
{
    if (m_shownIdeas == m_model->ideas()) {
        return;
    }
    // buttons() returns its list by value, so removing from the group inside the loop does not
    // disturb the iteration.
    for (QAbstractButton* button : m_ideaGroup->buttons()) {
        m_ideaGroup->removeButton(button);
        delete button;
    }
    m_shownIdeas = m_model->ideas();
    for (const QString& idea : m_shownIdeas) {
        auto* option = new QRadioButton(idea, m_ideas);
        option->setFont(corvaneFont(TextStyleType::regularText, 13));
        m_ideaGroup->addButton(option);
        // With the stretch last, count() - 1 is the slot just before it: the first idea goes in at
        // 0 (count 1), the second at 1 (count 2), which keeps the list order.
        m_ideasColumn->insertWidget(m_ideasColumn->count() - 1, option);
    }
}

// Replaces all outline rows when the headings have changed. Both the number in a row's text and
// the index in its remove handler depend on the row's position, so a single removed heading also
// affects the rows after it.
void BlogView::showHeadings()
{
    if (m_shownHeadings == m_model->headings()) {
        return;
    }
    // Stops at one item, the trailing stretch: with three rows the count goes from 4 down to 1.
    while (m_headingsColumn->count() > 1) {
        QLayoutItem* item = m_headingsColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    m_shownHeadings = m_model->headings();
    for (int index = 0; index < m_shownHeadings.size(); ++index) {
        auto* row = new QWidget(m_headings);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 4, 10, 4);
        // Shown numbers start at 1, so a heading "Sleep" at index 0 reads "1. Sleep".
        auto* text = new CorvaneText(QString::number(index + 1) + QStringLiteral(". ") + m_shownHeadings[index],
            TextStyleType::regularText, 13, KitColor::primary4(), 1.0, row);
        text->setObjectName(QStringLiteral("outlineRow"));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        auto* remove = new PlainIconButtonView(QStringLiteral("minus.circle"), row);
        remove->setIdleColor(KitColor::alertColor());
        remove->setAccessibleName(QStringLiteral("Remove heading"));
        line->addWidget(remove);
        // Passes the zero-based position, not the text, so two equal headings can be told apart.
        // The row numbered 2 passes 1.
        connect(remove, &QAbstractButton::clicked, m_model, [this, index] { m_model->removeHeading(index); });
        // Inserting at the row's own index keeps the rows in order and the stretch behind them.
        m_headingsColumn->insertWidget(index, row);
    }
}

// Copies the model's state to the widgets, whatever the change was; showIdeas() and showHeadings()
// skip their rebuild when their list is the same.
void BlogView::refresh()
{
    const QString stage = m_model->stage();
    m_stage->setSelectedItem(stage);
    const bool ideas = stage == blogStage::ideas;
    const bool outline = stage == blogStage::outline;
    const bool full = stage == blogStage::full;
    // The ideas stage shows description, keywords and audience; the outline stage shows title,
    // keywords, audience and number of sections; the full stage shows title and outline.
    m_titleGroup->setVisible(!ideas);
    m_descriptionGroup->setVisible(ideas);
    m_outlineGroup->setVisible(full);
    m_keywordsGroup->setVisible(!full);
    m_audienceGroup->setVisible(!full);
    m_sectionsGroup->setVisible(outline);
    showText(m_title, m_model->title());
    m_description->setString(m_model->description());
    m_outline->setString(m_model->outlineText());
    showText(m_keywords, m_model->keywords());
    m_creativity->setSelectedItem(m_model->creativity());
    showText(m_language, m_model->language());
    showText(m_audience, m_model->audience());
    m_sections->setSelectedItem(m_model->sectionCount());
    m_submit->follow(*m_model);

    // The buttons have to match the current ideas before the loop below looks for the title among
    // them.
    showIdeas();
    for (QAbstractButton* button : m_ideaGroup->buttons()) {
        if (button->text() == m_model->title() && !button->isChecked()) {
            // setChecked() does not emit clicked, so marking the button does not set the title
            // again. The exclusive group unchecks the previous one.
            button->setChecked(true);
        }
    }
    showHeadings();
    m_post->setString(m_model->fullBlog());
    // A stage other than ideas or outline falls through to page 2, the post.
    m_results->setCurrentIndex(ideas ? 0 : outline ? 1 : 2);
    m_next->setVisible(m_model->canGoNext());
}

// ---- e-mail ----

EmailView::EmailView(TemplateServices& services, QWidget* parent)
    : QWidget(parent)
    , m_model(new EmailTemplateModel(services, this))
{
    TemplateServices* svc = &services;
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(12);
    m_purpose = templateField(QStringLiteral("Product update notification"), form);
    column->addWidget(labelledGroup(QStringLiteral("What is this email for?"), m_purpose, form));
    m_points = templateEditor(emailPointsExample, 100, form);
    column->addWidget(labelledGroup(QStringLiteral("What are the main points you want to cover?"), m_points, form));
    m_audience = templateField(QStringLiteral("Business owners"), form);
    column->addWidget(labelledGroup(QStringLiteral("Who is your target audience(Optional)?"), m_audience, form));
    m_tone = new CorvaneSgementView(tones(), m_model->entries.tone, form);
    // Uses a label size of 12 where the other groups keep the default of 13.
    column->addWidget(labelledGroup(QStringLiteral("Choose a tone"), m_tone, form, 12));
    m_language = templateField(QStringLiteral("English"), form);
    column->addWidget(labelledGroup(QStringLiteral("Target language"), m_language, form));
    m_creativity = new CorvaneSgementView(creativities(), m_model->creativity, form);
    column->addWidget(labelledGroup(QStringLiteral("Creativity level"), m_creativity, form));
    m_submit = new SubmitRow(QStringLiteral("Submit"), form);
    column->addWidget(m_submit);
    column->addStretch(1);

    auto* panel = new OutputPanel(this);
    auto* output = new QVBoxLayout(panel);
    output->setSpacing(2);
    m_subjectCopy = new CopyToClipboardButton(panel);
    output->addLayout(outputHeader(QStringLiteral("Email subject"), m_subjectCopy, panel));
    m_subject = templateField(QStringLiteral("Email subject"), panel);
    output->addWidget(m_subject);
    output->addSpacing(20);
    m_bodyCopy = new CopyToClipboardButton(panel);
    output->addLayout(outputHeader(QStringLiteral("Email body"), m_bodyCopy, panel));
    output->addSpacing(5);
    m_body = templateEditor(QStringLiteral("Email body"), 100, panel);
    m_body->setMinimumHeight(100);
    // templateEditor() fixed the height by setting both limits to 100. Raising the maximum lets
    // the body grow with the window, from 100 up to 400.
    m_body->setMaximumHeight(400);
    output->addWidget(m_body, 1);
    // Takes up the height that is left once the body has reached its maximum, so the surplus ends
    // up below it.
    output->addStretch(0);
    layOutColumns(this, form, panel, 950);

    EmailTemplateModel* model = m_model;
    // The text handlers assign to the model's fields directly and do not call refresh(), since the
    // widget already shows what was typed.
    connect(m_purpose, &QLineEdit::textEdited, model, [model](const QString& text) { model->entries.purpose = text; });
    connect(m_points, &TextEditorLumenoView::stringEdited, model,
        [model](const QString& text) { model->entries.points = text; });
    connect(
        m_audience, &QLineEdit::textEdited, model, [model](const QString& text) { model->entries.audience = text; });
    // This is a direct field write as well, but the handler calls refresh() itself so that the
    // selector is set to the tone the model now holds.
    connect(m_tone, &CorvaneSgementView::selectedItemWritten, model, [this](const QString& tone) {
        m_model->entries.tone = tone;
        refresh();
    });
    connect(
        m_language, &QLineEdit::textEdited, model, [model](const QString& text) { model->entries.language = text; });
    connect(m_creativity, &CorvaneSgementView::selectedItemWritten, model, [this](const QString& level) {
        m_model->creativity = level;
        refresh();
    });
    connect(m_subject, &QLineEdit::textEdited, model, &EmailTemplateModel::setSubject);
    connect(m_body, &TextEditorLumenoView::stringEdited, model, &EmailTemplateModel::setBody);
    connect(m_submit->button(), &QPushButton::clicked, model, &EmailTemplateModel::submit);
    // Reads the model rather than the field. An edited subject is included because textEdited has
    // already passed it to setSubject(); the body works the same way through setBody().
    connect(m_subjectCopy, &QAbstractButton::clicked, this, [model, svc] { svc->copyText(model->subject()); });
    connect(m_bodyCopy, &QAbstractButton::clicked, this, [model, svc] { svc->copyText(model->body()); });
    connect(model, &TemplateModel::changed, this, &EmailView::refresh);
    refresh();
}

// Covers both columns, so a result arriving in the model and a choice made in the form reach the
// widgets by the same path.
void EmailView::refresh()
{
    showText(m_purpose, m_model->entries.purpose);
    m_points->setString(m_model->entries.points);
    showText(m_audience, m_model->entries.audience);
    m_tone->setSelectedItem(m_model->entries.tone);
    showText(m_language, m_model->entries.language);
    m_creativity->setSelectedItem(m_model->creativity);
    m_submit->follow(*m_model);
    showText(m_subject, m_model->subject());
    m_body->setString(m_model->body());
}

// ---- copywriting ----

CopyView::CopyView(TemplateServices& services, QWidget* parent)
    : QWidget(parent)
    , m_model(new CopyTemplateModel(services, this))
{
    TemplateServices* svc = &services;
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(20);
    m_kind = new CorvaneSgementView(copyKinds(), m_model->kind(), form);
    column->addWidget(labelledGroup(QStringLiteral("Headline type"), m_kind, form));
    // Built by hand because refresh() has to rewrite the label when the kind changes, and
    // labelledGroup() returns only the group, not its label.
    auto* description = new QWidget(form);
    auto* descriptionColumn = new QVBoxLayout(description);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    m_label = makeKitText(KitTextStyle::regular, m_model->label(), description);
    m_label->setObjectName(QStringLiteral("copyLabel"));
    descriptionColumn->addWidget(m_label);
    m_description = templateEditor(m_model->placeholder(), 100, description);
    descriptionColumn->addWidget(m_description);
    column->addWidget(description);
    m_creativity = new CorvaneSgementView(creativities(), m_model->creativity, form);
    column->addWidget(labelledGroup(QStringLiteral("Creativity level"), m_creativity, form));
    // Both mode selectors are created up front and refresh() shows the one that fits the kind, so
    // switching kinds creates no widgets.
    m_subjectModes = new CorvaneSgementView(emailSubjectModes(), m_model->mode(), form);
    m_subjectModesGroup = labelledGroup(QStringLiteral("Subject mode"), m_subjectModes, form);
    column->addWidget(m_subjectModesGroup);
    m_adModes = new CorvaneSgementView(googleAdModes(), m_model->mode(), form);
    m_adModesGroup = labelledGroup(QStringLiteral("Ad mode"), m_adModes, form);
    column->addWidget(m_adModesGroup);
    m_language = templateField(QStringLiteral("English"), form);
    m_languageGroup = labelledGroup(QStringLiteral("Target language"), m_language, form);
    column->addWidget(m_languageGroup);
    m_submit = new SubmitRow(QStringLiteral("Submit"), form);
    column->addWidget(m_submit);
    column->addStretch(1);

    auto* panel = new OutputPanel(this);
    auto* output = new QVBoxLayout(panel);
    m_copy = new CopyToClipboardButton(panel);
    output->addLayout(outputHeader(QStringLiteral("Output"), m_copy, panel));
    output->addSpacing(5);
    m_output = new TextEditorView(m_model->output(), QStringLiteral("Output"), true, panel);
    // Only an upper limit: the stretch below gives the editor the height left under the header, up
    // to 480.
    m_output->setMaximumHeight(480);
    output->addWidget(m_output, 1);
    layOutColumns(this, form, panel, 950);

    CopyTemplateModel* model = m_model;
    connect(m_kind, &CorvaneSgementView::selectedItemWritten, model, &CopyTemplateModel::setKind);
    connect(m_description, &TextEditorLumenoView::stringEdited, model, &CopyTemplateModel::setDescription);
    // Creativity is a plain field of the model, unlike the kind and mode with their setters, so
    // the handler refreshes the view itself.
    connect(m_creativity, &CorvaneSgementView::selectedItemWritten, model, [this](const QString& level) {
        m_model->creativity = level;
        refresh();
    });
    // Both selectors write the same mode in the model; the kind decides which of them the user can
    // reach.
    connect(m_subjectModes, &CorvaneSgementView::selectedItemWritten, model, &CopyTemplateModel::setMode);
    connect(m_adModes, &CorvaneSgementView::selectedItemWritten, model, &CopyTemplateModel::setMode);
    connect(m_language, &QLineEdit::textEdited, model, &CopyTemplateModel::setLanguage);
    connect(m_output, &TextEditorLumenoView::stringEdited, model, &CopyTemplateModel::setOutput);
    connect(m_submit->button(), &QPushButton::clicked, model, &CopyTemplateModel::submit);
    connect(m_copy, &QAbstractButton::clicked, this, [model, svc] { svc->copyText(model->output()); });
    connect(model, &TemplateModel::changed, this, &CopyView::refresh);
    refresh();
}

// Reads the kind once and derives from it which groups are visible; label, placeholder and texts
// come from the model as they are.
void CopyView::refresh()
{
    const QString kind = m_model->kind();
    m_kind->setSelectedItem(kind);
    m_label->setText(m_model->label());
    m_description->setString(m_model->description());
    // The placeholder given at construction belongs to the model's state at that time, so it has
    // to be replaced here when the kind changes.
    m_description->editor()->setPlaceholderText(m_model->placeholder());
    m_creativity->setSelectedItem(m_model->creativity);
    // An e-mail subject shows the subject modes and the language; a Google ad shows the ad modes
    // and no language; other kinds show the language and neither mode group.
    m_subjectModesGroup->setVisible(kind == copyKind::emailSubject);
    m_adModesGroup->setVisible(kind == copyKind::googleAd);
    // The hidden selector is given the mode too, so both follow the model and no extra step is
    // needed when a group becomes visible.
    m_subjectModes->setSelectedItem(m_model->mode());
    m_adModes->setSelectedItem(m_model->mode());
    m_languageGroup->setVisible(kind != copyKind::googleAd);
    showText(m_language, m_model->language());
    m_submit->follow(*m_model);
    m_output->setString(m_model->output());
}

} // namespace corvane::ui

#include "moc_WriterViews.cpp"
