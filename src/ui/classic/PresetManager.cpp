/*
 * Lets the user edit prompt presets: a list on the left, and on the right either a note or the
 * editor of the selected preset. Edits go from the fields into m_editing under the selected id,
 * and the widgets are refilled from there. reloadList() rebuilds the rows, showEditor() fills the
 * page and updateButtons() sets what can be clicked; after a save, a deletion or a rollback they
 * run in that order. Deleting and filling wait in detached coroutines that check whether the
 * widget still exists. m_syncing marks changes made by the code, not by the user.
 */
#include "ui/classic/PresetManager.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/classic/ClassicControls.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::ui {

namespace preset_manager_detail {

constexpr int idRole = Qt::UserRole + 1;

// fill is taken by value so that the callable, with whatever it captured, lives in the coroutine's
// frame until the answer arrives. done runs only if the view still exists.
QCoro::Task<void> runFill(QPointer<PresetManager> view, PresetManagerServices::Fill fill, QString prompt,
    std::function<void(Result<QString>)> done)
{
    auto asking = fill(std::move(prompt));
    Result<QString> answer = co_await std::move(asking);
    if (view) {
        done(std::move(answer));
    }
}

} // namespace preset_manager_detail

using namespace preset_manager_detail;

// m_editing is built from m_services, which has taken over the parameter. The initialisers must
// not read services itself, since it has been moved from, and m_services has to be initialised
// first.
PresetManager::PresetManager(PresetManagerServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_editing(m_services.context, m_services.searchIndex)
{
    setObjectName(QStringLiteral("presetManager"));
    setMinimumSize(700, 450);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* left = new QWidget(this);
    left->setFixedWidth(243);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(5, 10, 5, 10);
    m_list = new QListWidget(left);
    m_list->setObjectName(QStringLiteral("presetList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setCursor(Qt::PointingHandCursor);
    leftColumn->addWidget(m_list, 1);
    leftColumn->addWidget(new lineView(left));
    auto* buttons = new QHBoxLayout;
    auto* create = new QPushButton(QStringLiteral("Create New preset"), left);
    create->setObjectName(QStringLiteral("createPreset"));
    create->setFlat(true);
    create->setIcon(symbolIcon(QStringLiteral("plus"), KitColor::primary().current(), 14));
    create->setFont(corvaneFont(TextStyleType::regularText, 12));
    create->setCursor(Qt::PointingHandCursor);
    m_create = create;
    buttons->addWidget(create);
    buttons->addStretch(1);
    auto* trash = new QPushButton(left);
    trash->setObjectName(QStringLiteral("deletePreset"));
    trash->setFlat(true);
    trash->setToolTip(QStringLiteral("Delete"));
    trash->setIcon(symbolIcon(QStringLiteral("trash"), KitColor::alertColor().current(), 14));
    trash->setCursor(Qt::PointingHandCursor);
    m_delete = trash;
    buttons->addWidget(trash);
    leftColumn->addLayout(buttons);
    root->addWidget(left);
    root->addWidget(new HlineView(this));

    // The order of the pages is fixed: the note is added first and has index 0, the editor index
    // 1. emptyNote() and showEditor() work with these numbers.
    m_right = new QStackedWidget(this);
    auto* notePage = new QWidget(m_right);
    auto* noteColumn = new QVBoxLayout(notePage);
    noteColumn->addStretch(1);
    m_note = new QLabel(notePage);
    m_note->setObjectName(QStringLiteral("presetNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setFont(corvaneFont(TextStyleType::regularText, 12));
    noteColumn->addWidget(m_note);
    QPushButton* learnMore = classic::linkButton(QStringLiteral("Learn more"), notePage);
    learnMore->setObjectName(QStringLiteral("presetsLearnMore"));
    noteColumn->addWidget(learnMore, 0, Qt::AlignHCenter);
    noteColumn->addStretch(1);
    m_right->addWidget(notePage);

    const classic::TitledEditorPage page = classic::addTitledEditorPage(m_right, QStringLiteral("Title"));
    QWidget* editor = page.page;
    editor->setMinimumWidth(450);
    QVBoxLayout* column = page.column;
    QPushButton* help = page.help;
    m_title = page.title;
    m_title->setObjectName(QStringLiteral("presetTitle"));
    applyCorvaneTextFieldStyle(m_title);
    column->addWidget(makeKitText(
        KitTextStyle::light, QStringLiteral("Should be unique. This will appear in the Presets menu."), editor));
    column->addSpacing(20);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Instruction"), editor));
    m_instruction = new TextEditorView(QString(), QStringLiteral("Instruction"), true, editor);
    m_instruction->setObjectName(QStringLiteral("presetInstruction"));
    m_instruction->setFixedHeight(200);
    column->addWidget(m_instruction);
    CorvaneText* instructionHint = makeKitText(KitTextStyle::light,
        QStringLiteral("Give a short and definitive start followed by more details. Ex: 'Write an article about "
                       "TITLE'. Then more details in the next lines."),
        editor);
    instructionHint->setWordWrap(true);
    column->addWidget(instructionHint);
    column->addSpacing(20);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Output format(Optional)"), editor));
    m_spinner = new QProgressBar(editor);
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(40, 8);
    m_spinner->hide();
    formatRow->addWidget(m_spinner);
    formatRow->addStretch(1);
    m_fill = new SubmitButtonView(QStringLiteral("Fill it for me"));
    m_fill->setObjectName(QStringLiteral("fillFormat"));
    formatRow->addWidget(m_fill);
    column->addLayout(formatRow);
    m_format = new TextEditorView(QString(), QStringLiteral("Output format"), true, editor);
    m_format->setObjectName(QStringLiteral("presetFormat"));
    m_format->setFixedHeight(200);
    column->addWidget(m_format);
    auto* formatHelp = new QHBoxLayout;
    formatHelp->addWidget(
        makeKitText(KitTextStyle::light, QStringLiteral("Adjust the output format. Check out"), editor));
    QPushButton* thePage = classic::linkButton(QStringLiteral("the page"), editor);
    formatHelp->addWidget(thePage);
    formatHelp->addWidget(makeKitText(KitTextStyle::light, QStringLiteral("for samples."), editor));
    formatHelp->addStretch(1);
    column->addLayout(formatHelp);
    m_failure = new QLabel(editor);
    m_failure->setObjectName(QStringLiteral("presetFailure"));
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(KitColor::alertColor().current())));
    m_failure->hide();
    column->addWidget(m_failure);
    column->addSpacing(20);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    m_save = new SubmitButtonView(QStringLiteral("Save preset"));
    m_save->setObjectName(QStringLiteral("savePreset"));
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);
    column->addSpacing(40);
    column->addStretch(1);
    root->addWidget(m_right, 1);

    // The three help buttons share this. The address is read from the settings at the click, and
    // nothing opens if it is empty, malformed under strict parsing or of another scheme, such as
    // file:, or if no opener was given.
    auto openHelp = [this] {
        const QUrl address(m_services.defaults.stringValue(helpUrlKey), QUrl::StrictMode);
        if (address.isValid() && (address.scheme() == u"https" || address.scheme() == u"http") && m_services.openUrl) {
            m_services.openUrl(address);
        }
    };
    connect(learnMore, &QPushButton::clicked, this, openHelp);
    connect(help, &QPushButton::clicked, this, openHelp);
    connect(thePage, &QPushButton::clicked, this, openHelp);
    // A selection, not the current row: a list that takes the focus makes a row current by itself.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // value(0) yields null for an empty selection. The m_syncing test stops select() and
        // reloadList() from triggering another select() when they set the current row themselves.
        QListWidgetItem* item = m_list->selectedItems().value(0);
        if (!m_syncing && item) {
            select(item->data(idRole).toUuid());
        }
    });
    connect(create, &QPushButton::clicked, this, &PresetManager::create);
    connect(trash, &QPushButton::clicked, this, &PresetManager::confirmDelete);
    connect(m_save, &QPushButton::clicked, this, &PresetManager::save);
    connect(m_fill, &QPushButton::clicked, this, &PresetManager::fill);
    // textEdited is emitted for typing but not for setText(), so unlike the two fields below this
    // one needs no m_syncing test. The row's label follows each keystroke, before anything is
    // saved.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_selected) {
            m_editing.setTitle(*m_selected, text);
            if (QListWidgetItem* item = m_list->currentItem()) {
                item->setText(text);
            }
            updateButtons();
        }
    });
    connect(m_instruction, &TextEditorLumenoView::stringEdited, this, [this](const QString& text) {
        if (m_selected && !m_syncing) {
            m_editing.setInstruction(*m_selected, text);
            updateButtons();
        }
    });
    connect(m_format, &TextEditorLumenoView::stringEdited, this, [this](const QString& text) {
        if (m_selected && !m_syncing) {
            m_editing.setFormat(*m_selected, text);
        }
    });
    print("Presets in");
    reloadList();
    showEditor();
}

PresetManager::~PresetManager() = default;

QString PresetManager::emptyNote() const
{
    return m_right->currentIndex() == 0 ? m_note->text() : QString();
}

QString PresetManager::failureText() const
{
    return m_failure->isHidden() ? QString() : m_failure->text();
}

// Rebuilds the rows from m_editing and marks the selected one again. A selected preset that is
// gone clears m_selected, which leaves the right side out of date, so callers follow with
// showEditor() or select().
void PresetManager::reloadList()
{
    static_cast<void>(m_editing.reload());
    m_syncing = true;
    m_list->clear();
    for (const PresetData& stored : m_editing.stored()) {
        const PresetData preset = m_editing.shown(stored.objectId).value_or(stored);
        auto* item = new QListWidgetItem(preset.title.value_or(QString()), m_list);
        item->setData(idRole, preset.objectId);
        if (m_selected == preset.objectId) {
            m_list->setCurrentItem(item);
        }
    }
    m_syncing = false;
    if (m_selected && !m_editing.shown(*m_selected)) {
        m_selected.reset();
    }
}

// Does nothing for an id that shown() does not find. An earlier failure message is hidden, as it
// concerned what was done before. m_syncing is set because setCurrentRow() emits the selection
// signal that calls this method.
void PresetManager::select(const QUuid& id)
{
    if (!m_editing.shown(id)) {
        return;
    }
    m_selected = id;
    m_failure->hide();
    m_syncing = true;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(idRole).toUuid() == id) {
            m_list->setCurrentRow(row);
        }
    }
    m_syncing = false;
    showEditor();
}

void PresetManager::showEditor()
{
    // Without a preset the note page appears. Its text and the "Learn more" button depend on
    // stored(): an empty list explains how to add a first preset, otherwise the user is asked to
    // pick one.
    const std::optional<PresetData> preset = m_selected ? m_editing.shown(*m_selected) : std::nullopt;
    if (!preset) {
        m_note->setText(m_editing.stored().isEmpty()
                ? QStringLiteral("Add a new preset by clicking the '+' at the left bottom of the window.\n\nPresets "
                                 "allow you to define content template.")
                : QStringLiteral("Select a preset from the left side bar."));
        m_right->findChild<QPushButton*>(QStringLiteral("presetsLearnMore"))->setVisible(m_editing.stored().isEmpty());
        m_right->setCurrentIndex(0);
        updateButtons();
        return;
    }
    m_syncing = true;
    // setText() moves the cursor to the end and clears the undo history, so the title is set only
    // when it differs.
    if (m_title->text() != preset->title.value_or(QString())) {
        m_title->setText(preset->title.value_or(QString()));
    }
    m_instruction->setString(preset->instruction.value_or(QString()));
    m_format->setString(preset->format.value_or(QString()));
    m_syncing = false;
    m_right->setCurrentIndex(1);
    updateButtons();
}

// Works out the delete, save and fill buttons from the selection, the preset's rules and the
// running fill, so it has to be called after a change to any of them. The spinner and the loading
// look follow isFilling() alone: they stay on when the user goes to another preset meanwhile.
void PresetManager::updateButtons()
{
    const std::optional<PresetData> preset = m_selected ? m_editing.shown(*m_selected) : std::nullopt;
    m_delete->setEnabled(preset.has_value());
    m_save->setActionDisabled(!preset || !presetRules::canSave(*preset));
    m_fill->setActionDisabled(!preset || !presetRules::canFill(*preset) || !m_services.fill || isFilling());
    m_fill->setLoading(isFilling());
    m_spinner->setVisible(isFilling());
}

void PresetManager::showFailure(const QString& text)
{
    m_failure->setText(text);
    m_failure->show();
}

void PresetManager::create()
{
    print("Adding new data");
    // A new preset's language is the templates' last one; never used, "English" when unset.
    const ReadResult<QString> language = m_services.defaults.read<QString>(QStringLiteral("myLangPref"));
    Result<PresetData> created = m_editing.create(language.valueOr(QStringLiteral("English")));
    if (!created) {
        reloadList();
        showEditor();
        showFailure(QStringLiteral("The preset could not be created: ") + created.error().message());
        return;
    }
    if (m_services.presetsChanged) {
        m_services.presetsChanged();
    }
    // Set before reloadList(), which then makes the new row current; select() afterwards hides an
    // old failure message and opens the editor.
    m_selected = created->objectId;
    reloadList();
    select(created->objectId);
}

// Checks canSave() again instead of relying on the button's state. If saving fails, the method
// returns before the reload, so the fields keep the user's text and the message appears with it.
// On success presetsChanged runs first, then the list and the editor are refreshed.
void PresetManager::save()
{
    if (!m_selected) {
        return;
    }
    const std::optional<PresetData> preset = m_editing.shown(*m_selected);
    if (!preset || !presetRules::canSave(*preset)) {
        return;
    }
    Result<PresetData> saved = m_editing.save(*m_selected);
    if (!saved) {
        showFailure(QStringLiteral("The preset was not saved: ") + saved.error().message());
        return;
    }
    m_failure->hide();
    if (m_services.presetsChanged) {
        m_services.presetsChanged();
    }
    reloadList();
    showEditor();
}

void PresetManager::confirmDelete()
{
    if (!m_selected) {
        return;
    }
    // The id is fixed before the question is asked; a different selection made while it is open
    // does not change which preset is deleted.
    const QUuid id = *m_selected;
    AlertQuestion question;
    question.title = QStringLiteral("delete the selected Preset ?");
    // The order matters: the answer is compared by index, 0 for "No" and 1 for "Delete", and
    // anything but 1 leaves the preset alone.
    question.buttons = { QStringLiteral("No"), QStringLiteral("Delete") };
    question.style = AlertStyle::Warning;
    // The lambda captures nothing and gets all it needs as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in asking, which is gone once
    // confirmDelete() returns with the answer still awaited. The QPointer tells whether the widget
    // outlived the question.
    auto asking = [](QPointer<PresetManager> self, AlertService* alerts, AlertQuestion question,
                      QUuid id) -> QCoro::Task<void> {
        auto answering = alerts->ask(std::move(question));
        const AlertAnswer answer = co_await std::move(answering);
        if (!self || answer.index != 1) {
            co_return;
        }
        Result<void> removed = self->m_editing.remove(id);
        if (!removed) {
            self->showFailure(QStringLiteral("The preset could not be deleted: ") + removed.error().message());
            co_return;
        }
        if (self->m_services.presetsChanged) {
            self->m_services.presetsChanged();
        }
        self->m_selected.reset();
        self->reloadList();
        self->showEditor();
    };
    detach(asking(this, &m_services.alerts, std::move(question), id), QStringLiteral("Delete preset"));
}

void PresetManager::fill()
{
    if (!m_selected || !m_services.fill || isFilling()) {
        return;
    }
    const std::optional<PresetData> preset = m_editing.shown(*m_selected);
    if (!preset || !presetRules::canFill(*preset)) {
        return;
    }
    print("FIll");
    m_failure->hide();
    // Each fill gets a new number, and m_filling holds the one awaited: the first fill sets both
    // to 1, and fillFinished() accepts only an answer that brings 1. m_filling is set before
    // updateButtons(), so that the button turns to loading at once.
    const quint64 run = ++m_runs;
    m_filling = run;
    updateButtons();
    const QUuid id = *m_selected;
    QPointer<PresetManager> self(this);
    auto done = [self, id, run](Result<QString> answer) {
        if (self) {
            self->fillFinished(id, run, std::move(answer));
        }
    };
    detach(runFill(self, m_services.fill, presetRules::fillPrompt(preset->instruction.value_or(QString())),
               std::move(done)),
        QStringLiteral("Fill preset format"));
}

void PresetManager::fillFinished(QUuid preset, quint64 run, Result<QString> answer)
{
    if (m_filling != run) {
        return;
    }
    // Cleared before updateButtons() and before the result is looked at, so the button is released
    // after a failure as well.
    m_filling.reset();
    updateButtons();
    if (!answer) {
        // The format stays as the user left it; the reason is said here, never put in its place.
        if (m_selected == preset) {
            showFailure(QStringLiteral("Fill it for me failed: ") + answer.error().message());
        }
        return;
    }
    // The answer belongs to the preset it was asked for, even when another one is shown now.
    m_editing.setFormat(preset, *answer);
    // The text went in through the same setFormat() as typed input, so it is an unsaved edit until
    // "Save preset" is clicked. The fields are refilled only if this preset is the one on screen.
    if (m_selected == preset) {
        showEditor();
    }
}

// A minimised window gets a hide event too, but isVisible() stays true for it, so the edits
// survive.
void PresetManager::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The window closed: every unsaved edit goes, as the saved state is what the menus show.
    if (!isVisible()) {
        // rollback() comes first, since the two calls after it redraw the rows and the fields from
        // m_editing.
        m_editing.rollback();
        reloadList();
        showEditor();
    }
}

} // namespace corvane::ui

#include "moc_PresetManager.cpp"
