#include "ui/prefs/SnippetsPane.h"

#include "foundation/Numbers.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "prefs/TitleOrder.h"
#include "ui/kit/AnchoredPopup.h"
#include "ui/kit/BannerOverlay.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/prefs/ModelSearchPopup.h"
#include "ui/prefs/PaneParts.h"
#include "ui/prefs/ShortcutRecorder.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace snippets_pane_detail {

CorvaneText* heading(const QString& text, QWidget* parent)
{
    return new CorvaneText(text, TextStyleType::mediumText, 14, AssetColor::activeTextLumeno(), 1.0, parent);
}

QPushButton* pickerButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(400, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 8px; border: 1px solid %1;"
                                         " border-radius: 8px; }")
                              .arg(KitColor::textFeildBorderColor().current().name(QColor::HexArgb)));
    return button;
}

// An empty title still makes a shortcut name, but one every unnamed snippet would share, so a key
// is recorded only for a snippet that has a name of its own.
std::optional<QString> recordableShortcutName(const SnippetItem& item)
{
    return item.title && !item.title->isEmpty() ? SnippetsViewModel::getSnippetShortcutName(item) : std::nullopt;
}

QCoro::Task<void> deleteFromButton(QPointer<SnippetsPane> pane, QUuid id)
{
    auto deleting = pane->deleteSnippet(id);
    co_await std::move(deleting);
}

} // namespace snippets_pane_detail

using namespace snippets_pane_detail;

// ---- the editor ----

SnippetEditorSheet::SnippetEditorSheet(SnippetsViewModel& model, QWidget* parent)
    : QDialog(parent)
    , m_vm(&model)
{
    setObjectName(QStringLiteral("snippetEditor"));
    setWindowTitle(QStringLiteral("Add Snippet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(920);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* header = new QHBoxLayout();
    header->addWidget(new CorvaneText(
        QStringLiteral("Add Snippet"), TextStyleType::mediumText, 18, AssetColor::activeTextLumeno(), 1.0, this));
    header->addStretch(1);
    auto* close = new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this);
    close->setObjectName(QStringLiteral("closeSheet"));
    m_close = close;
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    outer->addLayout(header);
    // The sheet's two columns are fields and their words from edge to edge: a refusal gets a line
    // of its own, under the heading it names.
    auto* bannerRoom = new QWidget(this);
    bannerRoom->setObjectName(QStringLiteral("snippetBannerRoom"));
    markBannerRoom(bannerRoom);
    outer->addWidget(bannerRoom);

    auto* columns = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->setSpacing(8);
    left->addWidget(heading(QStringLiteral("Name"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("snippetName"));
    m_name->setPlaceholderText(QStringLiteral("Snippet Name"));
    m_name->setFixedWidth(400);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_vm->setTitle(text);
        showRecorder();
    });
    left->addWidget(m_name);
    left->addWidget(heading(QStringLiteral("Instruction"), this));
    m_instruction = new QPlainTextEdit(this);
    m_instruction->setTabChangesFocus(true);
    m_instruction->setObjectName(QStringLiteral("snippetInstruction"));
    m_instruction->setFixedSize(400, 300);
    connect(m_instruction, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_instruction->toPlainText();
        if (m_vm->selectedSnippetItem.get()
            && m_vm->selectedSnippetItem.get()->instruction.value_or(QString()) != text) {
            m_vm->setInstruction(text);
        }
    });
    left->addWidget(m_instruction);
    left->addWidget(heading(QStringLiteral("AI Temperature"), this));
    m_temperature = new QLineEdit(this);
    m_temperature->setObjectName(QStringLiteral("snippetTemperature"));
    m_temperature->setPlaceholderText(QStringLiteral("0.1"));
    m_temperature->setFixedWidth(400);
    // A value that is not accepted stays in the field while the user types; nothing is stored.
    connect(m_temperature, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<double> value = readTemperature(text)) {
            m_vm->setTemperature(*value);
        }
    });
    left->addWidget(m_temperature);
    left->addStretch(1);
    columns->addLayout(left);

    auto* right = new QVBoxLayout();
    right->setSpacing(10);
    right->addWidget(heading(QStringLiteral("Model"), this));
    m_model = pickerButton(QStringLiteral("snippetModel"), this);
    connect(m_model, &QPushButton::clicked, this, &SnippetEditorSheet::openModels);
    right->addWidget(m_model);
    right->addWidget(heading(QStringLiteral("Brain"), this));
    m_brain = pickerButton(QStringLiteral("snippetBrain"), this);
    connect(m_brain, &QPushButton::clicked, this, [this] { openOptions(m_brain, m_vm->getBrainState(), true); });
    right->addWidget(m_brain);
    right->addWidget(heading(QStringLiteral("Behaviour"), this));
    // Each switch has a plain text button beside it that flips it, so the whole label is a target.
    auto makeSwitch
        = [this](QBoxLayout* into, const QString& title, const QString& name, void (SnippetsViewModel::*set)(bool)) {
              auto* toggle = new ToggleSwitch(this);
              toggle->setObjectName(name);
              toggle->setAccessibleName(title);
              connect(toggle, &QAbstractButton::toggled, this, [vm = m_vm, set](bool on) { (vm->*set)(on); });
              auto* label = new QPushButton(title, this);
              label->setObjectName(name + QStringLiteral("Label"));
              label->setFlat(true);
              label->setCursor(Qt::PointingHandCursor);
              label->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 4px; }"));
              connect(label, &QAbstractButton::clicked, toggle, &QAbstractButton::toggle);
              into->addWidget(toggle);
              into->addWidget(label);
              return toggle;
          };
    // Two rows as wide as the pickers, so the second switch and the recorder end where they do.
    auto switchRow = [this, right] {
        auto* row = new QWidget(this);
        row->setFixedWidth(400);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        right->addWidget(row);
        return line;
    };
    QHBoxLayout* firstSwitches = switchRow();
    m_preview = makeSwitch(
        firstSwitches, QStringLiteral("Show Preview"), QStringLiteral("showPreview"), &SnippetsViewModel::setNewWindow);
    firstSwitches->addStretch(1);
    m_reply = makeSwitch(
        firstSwitches, QStringLiteral("Inline Reply"), QStringLiteral("inlineReply"), &SnippetsViewModel::setInReply);
    // The snippet's system-wide shortcut sits beside the last switch, recorded as in the list's rows.
    QHBoxLayout* lastSwitchRow = switchRow();
    m_preserve = makeSwitch(lastSwitchRow, QStringLiteral("Preserve Original Text"), QStringLiteral("preserveText"),
        &SnippetsViewModel::setPreText);
    lastSwitchRow->addStretch(1);
    m_recorder = new ShortcutRecorder(model.services().shortcuts, QString(), this);
    m_recorder->setObjectName(QStringLiteral("snippetShortcut"));
    lastSwitchRow->addWidget(m_recorder);
    PreferencesShell* shell = &model.services().shell;
    connect(m_recorder, &ShortcutRecorder::changed, this, [shell] { shell->rebuildSnippets(); });
    right->addWidget(heading(QStringLiteral("Tone"), this));
    m_tone = pickerButton(QStringLiteral("snippetTone"), this);
    connect(m_tone, &QPushButton::clicked, this, [this] { openOptions(m_tone, m_vm->getToneState(), false); });
    right->addWidget(m_tone);
    right->addStretch(1);
    columns->addLayout(right);
    outer->addLayout(columns);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    auto* save = new LumenoMainButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    connect(save, &QAbstractButton::clicked, this, [this] { this->save(); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(shortcut, &QShortcut::activated, save, &QAbstractButton::click);
    bottom->addWidget(save);
    outer->addLayout(bottom);
    m_banners = new BannerOverlay(model.services().clock, this);
    showDraft();
}

void SnippetEditorSheet::showRecorder()
{
    const std::optional<SnippetItem>& draft = m_vm->selectedSnippetItem.get();
    // A snippet called "New", as a fresh one once was, is not offered a key here either.
    const std::optional<QString> name = draft && draft->title != u"New" ? recordableShortcutName(*draft) : std::nullopt;
    if (name && *name != m_recorder->name()) {
        m_recorder->setName(*name);
    }
    m_recorder->setVisible(name.has_value());
}

ModelSearchPopup* SnippetEditorSheet::modelPopup() const
{
    return m_popup;
}

QString SnippetEditorSheet::temperatureText(double value)
{
    return QString::number(value, 'f', 1);
}

std::optional<double> SnippetEditorSheet::readTemperature(const QString& text)
{
    const std::optional<double> value = parseDouble(text);
    if (!value || *value < 0.0 || *value > 1.0) {
        return std::nullopt;
    }
    return value;
}

void SnippetEditorSheet::showDraft()
{
    const std::optional<SnippetItem>& draft = m_vm->selectedSnippetItem.get();
    const SnippetItem item = draft.value_or(SnippetItem());
    {
        const QSignalBlocker quietName(m_name);
        const QSignalBlocker quietInstruction(m_instruction);
        const QSignalBlocker quietTemperature(m_temperature);
        m_name->setText(item.title.value_or(QString()));
        m_instruction->setPlainText(item.instruction.value_or(QString()));
        m_temperature->setText(temperatureText(draft ? item.snippetTemp : 0.3));
    }
    for (auto [box, on] : { std::pair { m_preview, item.newWindow }, std::pair { m_reply, item.isReply },
             std::pair { m_preserve, item.preserveText } }) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    m_model->setText(m_vm->getModelPrefName());
    m_brain->setText(m_vm->getSelectedValue(QStringLiteral("brain")));
    m_tone->setText(m_vm->getSelectedValue(QStringLiteral("tone")));
    showRecorder();
}

void SnippetEditorSheet::openModels()
{
    if (m_popup) {
        m_popup->close();
        return;
    }
    auto* popup = new ModelSearchPopup(m_vm->modelChoices(), m_model);
    m_popup = popup;
    connect(popup, &ModelSearchPopup::chosen, this, [this](const QString& provider, const QString& model) {
        m_vm->setModelPreference(ModelPreference { provider, model });
        m_model->setText(m_vm->getModelPrefName());
    });
    popup->popUp();
}

void SnippetEditorSheet::openOptions(QPushButton* anchor, const QStringList& options, bool brain)
{
    auto* popup = new AnchoredPopup(anchor);
    popup->setObjectName(brain ? QStringLiteral("brainOptions") : QStringLiteral("toneOptions"));
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    for (const QString& option : options) {
        auto* row = new QPushButton(option, popup);
        row->setObjectName(QStringLiteral("option"));
        row->setFlat(true);
        row->setFixedSize(390, 30);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; }"));
        connect(row, &QPushButton::clicked, this, [this, popup, option, brain] {
            if (brain) {
                m_vm->setBrain(option);
            } else {
                m_vm->setTone(option);
            }
            m_brain->setText(m_vm->getSelectedValue(QStringLiteral("brain")));
            m_tone->setText(m_vm->getSelectedValue(QStringLiteral("tone")));
            popup->close();
        });
        column->addWidget(row);
    }
    popup->popUp();
}

bool SnippetEditorSheet::save()
{
    const std::optional<SnippetItem>& draft = m_vm->selectedSnippetItem.get();
    if (!draft || snippetTitles::isBlank(draft->title.value_or(QString()))) {
        m_banners->showError(QStringLiteral("Enter Name for the Snippet."));
        return false;
    }
    if (draft->instruction.value_or(QString()).isEmpty()) {
        m_banners->showError(QStringLiteral("Enter Instruction for the Snippet."));
        return false;
    }
    Result<SnippetItem> saved = m_vm->save();
    if (!saved) {
        m_banners->showError(saved.error().code() == int(SnippetDraftError::titleTaken)
                ? QStringLiteral("Another snippet already has this name.")
                : QStringLiteral("The snippet could not be saved. Try again."));
        return false;
    }
    accept();
    return true;
}

// ---- the pane ----

SnippetsPane::SnippetsPane(PreferencesServices services, std::optional<QUuid> openSnippet, QWidget* parent)
    : EditableListPane(
        Texts {
            .paneName = QStringLiteral("snippetsPane"),
            .heading = QStringLiteral("Snippets"),
            .addTitle = QStringLiteral("Add Snippet"),
            .addName = QStringLiteral("addSnippet"),
            .introduction = QStringLiteral("Snippets let you customize Corvane for daily tasks, automating "
                                           "complex operations with a single click. Define tasks, and Corvane "
                                           "executes them instantly \u2014 extracting data, generating content, "
                                           "or debugging code\u2014while combining with tones to match your "
                                           "unique style."),
            .rowsName = QStringLiteral("snippetRows"),
            .rowTitleName = QStringLiteral("snippetTitle"),
            .emptyHint = QStringLiteral("Create new Snippet by clicking on \"Add Snippet\" "),
            .emptyName = QStringLiteral("emptySnippets"),
        },
        [this] { addSnippet(); }, parent)
    , m_model(std::make_unique<SnippetsViewModel>(services, openSnippet))
{
    rebuild();
    m_model->snippetItem.subscribe(this, [this](const QList<SnippetItem>&) { rebuild(); });
    if (m_model->showAddSnippetView.get()) {
        QMetaObject::invokeMethod(this, &SnippetsPane::openEditor, Qt::QueuedConnection);
    }
}

void SnippetsPane::rebuild()
{
    QList<SnippetItem> items = m_model->snippetItem.get();
    std::stable_sort(items.begin(), items.end(), [](const SnippetItem& a, const SnippetItem& b) {
        return titleLess(a.title.value_or(QString()), b.title.value_or(QString()));
    });
    QPointer<SnippetsPane> self(this);
    QList<Row> rows;
    for (const SnippetItem& item : items) {
        const QUuid id = item.objectId;
        // A snippet with no title has no name to record a key under; the next fetch removes it.
        ShortcutRecorder* recorder = nullptr;
        if (const std::optional<QString> name = recordableShortcutName(item)) {
            recorder = new ShortcutRecorder(m_model->services().shortcuts, *name);
            PreferencesShell* shell = &m_model->services().shell;
            connect(recorder, &ShortcutRecorder::changed, this, [shell] { shell->rebuildSnippets(); });
        }
        rows.append(Row { item.title.value_or(QString()),
            m_model->duplicates.get().contains(id) ? QStringLiteral("Same name as another snippet") : QString(),
            [this, id] { editSnippet(id); },
            [self, id] { detach(deleteFromButton(self, id), QStringLiteral("Snippet delete")); }, recorder });
    }
    showRows(rows);
}

void SnippetsPane::addSnippet()
{
    m_model->addNewSnippets();
    openEditor();
}

void SnippetsPane::editSnippet(const QUuid& objectId)
{
    for (const SnippetItem& item : m_model->snippetItem.get()) {
        if (item.objectId == objectId) {
            m_model->selectSnippetItem(item);
            openEditor();
            return;
        }
    }
}

void SnippetsPane::openEditor()
{
    openSheet(m_editor, new SnippetEditorSheet(*m_model, this), [this] { m_model->cancel(); });
}

QCoro::Task<void> SnippetsPane::deleteSnippet(QUuid objectId)
{
    QPointer<SnippetsPane> self(this);
    auto asking
        = confirmDeletion(m_model->services().alerts, QStringLiteral("Are you sure you want to delete this snippet?"));
    const bool confirmed = co_await std::move(asking);
    if (self && confirmed) {
        static_cast<void>(m_model->deleteSnippetItem(objectId));
    }
}

// ---- the classic snippet list ----

LeftSinppetsView::LeftSinppetsView(PreferencesServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<SnippetsViewModel>(services))
{
    setObjectName(QStringLiteral("olderSnippetList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 5);
    QPushButton* create = outlinedPaneButton(QStringLiteral("Create Snippet"), this);
    m_create = create;
    connect(create, &QPushButton::clicked, this, [this] {
        m_model->addNewSnippets();
        openEditor();
    });
    column->addWidget(create, 0, Qt::AlignLeft);
    column->addSpacing(5);
    m_list = new QVBoxLayout;
    m_list->setSpacing(2);
    column->addLayout(m_list);
    column->addStretch(1);
    m_model->snippetItem.subscribe(this, [this](const QList<SnippetItem>&) { rebuild(); });
    // The rows are drawn in the look's colours: a switch of look draws them again.
    followAppearance(this, [this] { rebuild(); });
}

void LeftSinppetsView::rebuild()
{
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    m_remove = nullptr;
    m_create->setIcon(symbolIcon(QStringLiteral("plus"), AssetColor::activeTextLumeno().current(), 12));
    for (const SnippetItem& snippet : m_model->snippetItem.get()) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* title = new QPushButton(snippet.title.value_or(QString()), row);
        title->setObjectName(QStringLiteral("snippetRow"));
        title->setFlat(true);
        title->setCursor(Qt::PointingHandCursor);
        const bool picked = m_picked == snippet.objectId;
        title->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; border: none; "
                                            "border-radius: 6px; color: %1; background: %2; }")
                                 .arg(AssetColor::activeTextLumeno().current().name(QColor::HexArgb),
                                     picked ? AssetColor::selectedBGLumeno().current().name(QColor::HexArgb)
                                            : QStringLiteral("transparent")));
        const SnippetItem record = snippet;
        connect(title, &QPushButton::clicked, this, [this, record] {
            m_picked = record.objectId;
            m_model->selectSnippetItem(record);
            rebuild();
            openEditor();
        });
        line->addWidget(title, 1);
        if (picked) {
            auto* remove = new QPushButton(row);
            remove->setObjectName(QStringLiteral("removeSnippet"));
            remove->setAccessibleName(QStringLiteral("Delete"));
            remove->setFlat(true);
            remove->setIcon(symbolIcon(QStringLiteral("trash"), AssetColor::nonActiveTextLumeno().current(), 12));
            const QUuid objectId = snippet.objectId;
            connect(remove, &QPushButton::clicked, this, [this, objectId] {
                detach(removePicked(QPointer<LeftSinppetsView>(this), objectId), QStringLiteral("Deleting a snippet"));
            });
            line->addWidget(remove);
            m_remove = remove;
        }
        m_list->addWidget(row);
        m_rows << title;
    }
}

void LeftSinppetsView::openEditor()
{
    if (m_editor) {
        m_editor->close();
    }
    auto* editor = new SnippetEditorSheet(*m_model, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor = editor;
    connect(editor, &QDialog::rejected, this, [this] { m_model->cancel(); });
    editor->open();
}

QCoro::Task<void> LeftSinppetsView::removePicked(QPointer<LeftSinppetsView> self, QUuid objectId)
{
    if (!self) {
        co_return;
    }
    auto asking = confirmDeletion(
        self->m_model->services().alerts, QStringLiteral("Do you really want to delete the selected snippet?"));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed) {
        co_return;
    }
    static_cast<void>(self->m_model->deleteSnippetItem(objectId));
    self->m_picked.reset();
    self->rebuild();
}

} // namespace corvane::ui

#include "moc_SnippetsPane.cpp"
