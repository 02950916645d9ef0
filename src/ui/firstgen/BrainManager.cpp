/*
 * Shows a list of brains and edits one at a time through a draft copy. Picking a row or adding a
 * brain goes through open(), which fills the fields from the draft; typing writes back into the
 * draft, and saveDraft() hands it to the controller. After a successful save or removal, reload()
 * fetches the list afresh and closes the editor, so a save then has to open its brain again. The
 * list's signals are blocked wherever this code changes rows or selection itself, since a row
 * change would otherwise replace the draft.
 */
#include "ui/firstgen/BrainManager.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "store/BrainRecords.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

// Defined out of line so that the interface's virtual table has one home, in this translation
// unit.
BrainManagerController::~BrainManagerController() = default;

namespace brain_manager_detail {

// Doubles as the marker of a name not chosen yet: showDraft() compares the draft's name with it
// exactly.
const QString newBrainName = QStringLiteral("Change me");

// Asks, then runs `remove` only on a yes. The parameters are taken by value because the coroutine
// outlives the call that starts it; references to the caller's locals would dangle once it waits
// for the answer.
QCoro::Task<void> confirmRemoval(
    QPointer<BrainManager> manager, AlertService* alerts, QString name, std::function<void()> remove)
{
    AlertQuestion question { QStringLiteral("Delete this brain?"),
        QStringLiteral("\"%1\" and everything added to it will be removed.").arg(name),
        { QStringLiteral("Delete"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    auto asking = alerts->ask(std::move(question));
    const AlertAnswer answer = co_await std::move(asking);
    // Index 0 is "Delete", the first button in the list above, so reordering the buttons must
    // change this test. The manager may have been destroyed while the question was open, hence the
    // check of the guarded pointer.
    if (manager && answer.index == 0) {
        remove();
    }
}

} // namespace brain_manager_detail

using brain_manager_detail::newBrainName;

BrainManager::BrainManager(BrainManagerController& controller, AlertService& alerts, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_alerts(alerts)
    , m_list(new QListWidget(this))
    , m_add(new QPushButton(QStringLiteral("+"), this))
    , m_remove(new QPushButton(QStringLiteral("\u2212"), this))
    , m_placeholder(makeKitText(KitTextStyle::regular, QString(), this))
    , m_editor(new QWidget(this))
    , m_name(new QLineEdit(m_editor))
    , m_safeName(makeKitText(KitTextStyle::regular, QString(), m_editor))
    , m_systemMessage(new TextEditorView(QString(), QStringLiteral("system Headline"), true, m_editor))
    , m_save(new SubmitButtonView(
          QStringLiteral("Save Brain"), KitColor::primary(), KitColor::privacyButtonColor(), m_editor))
    , m_result(makeKitText(KitTextStyle::regular, QString(), m_editor))
{
    auto* row = new QHBoxLayout(this);
    auto* sidebar = new QVBoxLayout;
    sidebar->addSpacing(20);
    m_list->setObjectName(QStringLiteral("brainList"));
    sidebar->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add->setObjectName(QStringLiteral("addBrain"));
    m_remove->setObjectName(QStringLiteral("removeBrain"));
    for (QPushButton* button : { m_add, m_remove }) {
        button->setFlat(true);
        button->setFixedSize(20, 20);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    sidebar->addLayout(buttons);
    row->addLayout(sidebar, 1);

    auto* detail = new QVBoxLayout;
    m_placeholder->setObjectName(QStringLiteral("brainPlaceholder"));
    m_placeholder->setWordWrap(true);
    m_placeholder->setAlignment(Qt::AlignCenter);
    detail->addWidget(m_placeholder, 1);
    auto* form = new QVBoxLayout(m_editor);
    form->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Brain name"), m_editor));
    m_name->setObjectName(QStringLiteral("brainName"));
    m_name->setPlaceholderText(QStringLiteral("Enter a unique name"));
    applyCorvaneTextFieldStyle(m_name);
    form->addWidget(m_name);
    form->addWidget(makeKitText(
        KitTextStyle::light, QStringLiteral("You can't change the name once you have added data."), m_editor));
    m_safeName->setObjectName(QStringLiteral("brainSafeName"));
    form->addWidget(m_safeName);
    form->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("System message"), m_editor));
    m_systemMessage->setFixedHeight(125);
    form->addWidget(m_systemMessage);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(m_result, 1);
    m_result->setObjectName(QStringLiteral("brainSaveResult"));
    m_result->setWordWrap(true);
    saveRow->addWidget(m_save);
    form->addLayout(saveRow);
    form->addStretch(1);
    detail->addWidget(m_editor, 1);
    row->addLayout(detail, 2);

    // The index is -1 when no row is current. Rows match m_brains one to one, because reload()
    // fills both from the same list in the same order.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0 && index < m_brains.size()) {
            open(m_brains.at(index));
        }
    });
    connect(m_add, &QPushButton::clicked, this, &BrainManager::addBrain);
    connect(m_remove, &QPushButton::clicked, this, &BrainManager::removeSelected);
    // textEdited fires for the user's typing only, not for setText(), so filling the field in
    // open() does not write back into the draft.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) {
        m_draft.name = name;
        showDraft();
    });
    connect(m_systemMessage, &TextEditorLumenoView::stringEdited, this,
        [this](const QString& text) { m_draft.systemHeadline = text; });
    connect(m_save, &QPushButton::clicked, this, &BrainManager::saveDraft);
    // Comes last because it hides the editor and fills the list, which needs every widget in
    // place.
    reload();
}

QString BrainManager::placeholderText() const
{
    return m_placeholder->text();
}

bool BrainManager::isEditing() const
{
    return m_editing;
}

QString BrainManager::saveResult() const
{
    return m_result->text();
}

void BrainManager::reload()
{
    m_brains = m_controller.brains();
    // Holds until the function returns, covering the clearing, the filling and the reset of the
    // current row.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const BrainItemNew& brain : m_brains) {
        // Names are the user's text: shown as they are, never as markup.
        m_list->addItem(brain.name.value_or(QString()));
    }
    m_list->setCurrentRow(-1);
    m_placeholder->setText(m_brains.isEmpty()
            ? QStringLiteral("Add a new brain by clicking the '+' at the left bottom of the window.\n\nBrain allow you "
                             "to define custom data source, called 'Brain'.")
            : QStringLiteral("Select a brain from the left sidebar."));
    // Only the view leaves editing; m_draft keeps its contents, and saveDraft() relies on that to
    // find a new brain by name after the reload.
    m_editing = false;
    m_editor->hide();
    m_placeholder->show();
}

void BrainManager::open(const BrainItemNew& brain)
{
    m_draft = brain;
    m_editing = true;
    // Drops the message of the previous brain or save. A message meant to stay must therefore be
    // set after open().
    m_result->clear();
    m_name->setText(brain.name.value_or(QString()));
    // A brain without instructions shows the default ones; only an edit stores them.
    const QString instructions = brain.systemHeadline.value_or(QString());
    m_systemMessage->setString(instructions.isEmpty() ? genericSystemMessage() : instructions);
    m_placeholder->hide();
    m_editor->show();
    showDraft();
}

void BrainManager::showDraft()
{
    const QString name = m_draft.name.value_or(QString());
    // While the name is still the marker, the field gets a red border and stays editable whatever
    // the size. Otherwise a size of 0 leaves it editable, and a size of 12 makes it read-only.
    const bool placeholderName = name == newBrainName;
    // A brain that holds data keeps its name: its folder and index are named after it.
    m_name->setReadOnly(m_draft.size != 0 && !placeholderName);
    m_name->setStyleSheet(placeholderName ? QStringLiteral("QLineEdit { border: 1px solid red; }") : QString());
    m_safeName->setText(QStringLiteral("Safe name: ") + m_draft.safeName.value_or(QString())
        + QStringLiteral("   Size: ") + QString::number(m_draft.size) + QStringLiteral(" KB"));
    // A name of only spaces disables saving; a draft with no name at all does not, and goes to the
    // controller to judge.
    m_save->setActionDisabled(m_draft.name && m_draft.name->trimmed().isEmpty());
}

void BrainManager::addBrain()
{
    print("Adding new data");
    // A draft with no id: the store has no record of it until "Save Brain".
    BrainItemNew brain;
    brain.name = newBrainName;
    brain.systemHeadline = genericSystemMessage();
    brain.safeName = QString();
    brain.useBM25 = true;
    // clearSelection() removes the highlight but leaves the list's current row as it was, which is
    // why removeSelected() cannot go by the row alone.
    const QSignalBlocker quiet(m_list);
    m_list->clearSelection();
    open(brain);
}

void BrainManager::removeSelected()
{
    print("Deleting Brain");
    const int index = m_list->currentRow();
    // The current row must be the very brain in the editor. If row 2 is still current while a new
    // draft is open, the draft's null id ends it here, and the brain in row 2 is not offered for
    // deletion.
    if (!m_editing || m_draft.objectId.isNull() || index < 0 || index >= m_brains.size()
        || m_brains.at(index).objectId != m_draft.objectId) {
        return;
    }
    // Kept by value: the draft or the rows may change while the question is open, and the removal
    // must still hit the brain that was named in it.
    const QUuid id = m_draft.objectId;
    QPointer<BrainManager> self(this);
    detach(brain_manager_detail::confirmRemoval(self, &m_alerts, m_brains.at(index).name.value_or(QString()),
               [self, id] {
                   if (!self) {
                       return;
                   }
                   // A failure leaves the editor open with the reason beside the save button; a
                   // success falls through to the reload, which returns to the placeholder.
                   if (Result<void> removed = self->m_controller.remove(id); !removed) {
                       self->m_result->setText(removed.error().message());
                       return;
                   }
                   self->reload();
               }),
        QStringLiteral("Brain removal"));
}

void BrainManager::saveDraft()
{
    const QString name = m_draft.name.value_or(QString());
    // The same test that disables the button in showDraft(), repeated so that a blank name does
    // not reach the controller from here.
    if (m_draft.name && name.trimmed().isEmpty()) {
        m_result->setText(QStringLiteral("Enter a name for the brain."));
        return;
    }
    // Read before the save; null means the brain is new, which decides how its row is looked up
    // below.
    const QUuid id = m_draft.objectId;
    if (Result<void> saved = m_controller.save(m_draft); !saved) {
        m_result->setText(saved.error().message());
        return;
    }
    // Runs only after a successful save, so a rejected draft stays in the editor as typed.
    reload();
    // A new brain got its id from the store: it is found again by its name.
    for (int row = 0; row < m_brains.size(); ++row) {
        const BrainItemNew& brain = m_brains.at(row);
        if (id.isNull() ? brain.name == m_draft.name : brain.objectId == id) {
            // Moving the current row would otherwise open the brain through the list's handler as
            // well as through the call below.
            const QSignalBlocker quiet(m_list);
            m_list->setCurrentRow(row);
            open(brain);
            break;
        }
    }
    // Set after the loop because open() clears this text.
    m_result->setText(QStringLiteral("Success"));
}

} // namespace corvane::ui

#include "moc_BrainManager.cpp"
