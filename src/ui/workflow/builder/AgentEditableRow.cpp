/*
 * Builds the editor for one workflow agent as widgets over a single draft, m_state. A field's
 * handler writes its new value into the draft and then calls edited(), which updates the Save
 * button and emits the draft. Choosing a tool or action changes the draft first and then rebuilds
 * the widgets that depend on it. The settings area is thrown away and built again from the draft,
 * so a value must be in m_state before a rebuild or it is lost. Cancel, delete and save leave as
 * signals. Two helper widgets serve the settings: a menu of earlier agents to mention and a
 * searchable file picker.
 */
#include "ui/workflow/builder/AgentEditableRow.h"

#include "foundation/Tasks.h"
#include "platform/FileChooser.h"
#include "ui/kit/ChipFlowLayout.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/kit/SidewaysStrip.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/workflow/builder/BuilderControls.h"
#include "ui/workflow/builder/WorkflowSheets.h"
#include "workflow/builder/AgentReference.h"
#include "workflow/builder/WorkflowBrainDirectory.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace agent_editor_view_detail {

// With a parent the layout installs itself on that widget, which must not have a layout yet.
// Without one it has no owner until the caller adds it to another layout, as the button row of
// AgentEditableRow does.
QHBoxLayout* row(QWidget* parent = nullptr)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QVBoxLayout* column(QWidget* parent, int spacing)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The icon colour is read once, here, so the button keeps the gray that was current when it was
// made. A caller that wants another colour sets the icon again afterwards, as the red remove
// buttons in apiSettings() do.
QToolButton* symbolButton(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbol, KitColor::gray().current(), 16));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Both parameters are taken by value so that they live in the coroutine's own frame: the caller
// has usually returned by the time the choice is made, and references to its locals would dangle.
QCoro::Task<void> chooseThen(QCoro::Task<QStringList> choosing, std::function<void(QStringList)> apply)
{
    QStringList chosen = co_await std::move(choosing);
    apply(chosen);
}

} // namespace agent_editor_view_detail

using namespace agent_editor_view_detail;

AgentMentionMenu::AgentMentionMenu(WorkflowViewModel& model, Agent agent, QWidget* parent)
    : QToolButton(parent)
    , m_model(model)
    , m_agent(std::move(agent))
{
    setObjectName(QStringLiteral("agentMentionMenu"));
    setText(QStringLiteral("@"));
    setFixedWidth(30);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    setMenu(new QMenu(this));
    // The list is refreshed at each opening, since agents may have been added, renamed or moved
    // since the last one. The call below fills it once more at construction, so previousAgents()
    // has an answer before the menu was ever opened.
    connect(menu(), &QMenu::aboutToShow, this, &AgentMentionMenu::reload);
    reload();
}

QList<Agent> AgentMentionMenu::previousAgents() const
{
    return m_previous;
}

// Finds the selected workflow by id among the model's workflows and asks for the agents before
// m_agent there. The list is emptied first, so with no workflow selected, or none with that id,
// both the menu and previousAgents() end up empty instead of showing old entries.
void AgentMentionMenu::reload()
{
    m_previous.clear();
    // The workflow as stored, not unsaved edits of other editors.
    if (const auto& selected = m_model.selectedWorkflow()) {
        for (const Workflow& stored : m_model.workflows()) {
            if (stored.id == selected->id) {
                m_previous = WorkflowViewModel::getPreviousAgents(m_agent, stored);
            }
        }
    }
    menu()->clear();
    for (const Agent& earlier : m_previous) {
        QAction* entry = menu()->addAction(QStringLiteral("@") + earlier.name);
        // Copied for the handler, because `earlier` refers into m_previous, which the next
        // reload() replaces.
        const QUuid id = earlier.id;
        const QString name = earlier.name;
        connect(entry, &QAction::triggered, this, [this, id, name] { Q_EMIT agentChosen(id, name); });
    }
}

// `brains` may be null: the chips still work then, and any search finds nothing. The initial
// selection is shown without emitting selectionChanged, so building the widget does not count as
// an edit by the user.
MultiSelectList::MultiSelectList(WorkflowBrainDirectory* brains, QUuid brainId, QStringList selected, QWidget* parent)
    : QWidget(parent)
    , m_brains(brains)
    , m_brainId(brainId)
    , m_selected(std::move(selected))
{
    setObjectName(QStringLiteral("multiSelectList"));
    auto* layout = column(this, 8);
    m_search = makeBuilderLine(QStringLiteral("fileSearch"), QStringLiteral("Search"), this);
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(300);
    layout->addWidget(m_search);
    m_chips = new QWidget(this);
    m_chipRow = row(m_chips);
    m_chipRow->setSpacing(4);
    layout->addWidget(m_chips);
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("fileResults"));
    m_results->setMaximumSize(300, 200);
    layout->addWidget(m_results);
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        // After this change is handled, so the results always follow the last text typed.
        QTimer::singleShot(0, this, &MultiSelectList::search);
    });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The "No matching files found" entry carries no path, so it yields an empty string here
        // and is ignored.
        const QString path = item->data(Qt::UserRole).toString();
        if (!path.isEmpty()) {
            // Toggling rebuilds the results, the clicked item among them: after the click.
            QTimer::singleShot(0, this, [this, path] { toggle(path); });
        }
    });
    showChips();
    showResults();
}

// Refills m_found from the current text. An empty text clears it without asking the directory; the
// list is then hidden by showResults(), which also reads the text.
void MultiSelectList::search()
{
    const QString text = m_search->text();
    m_found = text.isEmpty() || !m_brains ? QStringList() : m_brains->searchFiles(m_brainId, text);
    showResults();
}

// Draws one of three states: hidden while the search text is empty, a single disabled entry when
// nothing was found, or the paths found with a check mark on the selected ones. It works from the
// cached m_found, so toggle() can call it to renew the check marks without searching again.
void MultiSelectList::showResults()
{
    m_results->clear();
    const bool searching = !m_search->text().isEmpty();
    m_results->setVisible(searching);
    if (!searching) {
        return;
    }
    if (m_found.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("No matching files found"), m_results);
        none->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const QString& path : m_found) {
        auto* item = new QListWidgetItem(path, m_results);
        item->setData(Qt::UserRole, path);
        if (m_selected.contains(path)) {
            item->setIcon(symbolIcon(QStringLiteral("checkmark"), QColor(0x0A, 0x84, 0xFF), 14));
        }
    }
}

// Rebuilds the whole chip row from m_selected, including the trailing stretch, which the loop
// removes along with the chips.
void MultiSelectList::showChips()
{
    while (QLayoutItem* item = m_chipRow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // takeAt() hands over the layout item but not its widget, so the two are freed
            // separately. The widget has to wait for the event loop, because the chip being
            // removed may be the one whose click is still running. The stretch has no widget,
            // hence the check.
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString& path : m_selected) {
        auto* chip = new QPushButton(path + QStringLiteral("  ×"), m_chips);
        chip->setObjectName(QStringLiteral("fileChip"));
        chip->setFlat(true);
        chip->setCursor(Qt::PointingHandCursor);
        // The path is captured by value, since toggle() changes the very list that `path` refers
        // into.
        connect(chip, &QAbstractButton::clicked, this, [this, path] { toggle(path); });
        m_chipRow->addWidget(chip);
    }
    m_chipRow->addStretch(1);
    m_chips->setVisible(!m_selected.isEmpty());
}

// Reads the chips back from the layout, so chips already taken out but not yet deleted are left
// out. The stretch has no widget, and the cast turns that into null.
QList<QAbstractButton*> MultiSelectList::chips() const
{
    QList<QAbstractButton*> out;
    for (int i = 0; i < m_chipRow->count(); ++i) {
        if (auto* chip = qobject_cast<QAbstractButton*>(m_chipRow->itemAt(i)->widget())) {
            out.append(chip);
        }
    }
    return out;
}

// Removes the path if it is selected and appends it otherwise, so the selection keeps the order of
// choosing: from [a, b], toggling a gives [b], and toggling it again gives [b, a]. The signal goes
// out last, when chips and check marks already match the new selection.
void MultiSelectList::toggle(const QString& item)
{
    if (const qsizetype at = m_selected.indexOf(item); at >= 0) {
        m_selected.removeAt(at);
    } else {
        m_selected.append(item);
    }
    showChips();
    showResults();
    Q_EMIT selectionChanged(m_selected);
}

AgentEditableRow::AgentEditableRow(AgentEditorState state, AgentEditorServices services, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("agentEditor"));
    auto* layout = column(this, 20);
    layout->setContentsMargins(0, 8, 0, 8);

    // Details.
    auto* details = new QWidget(this);
    auto* detailRows = column(details, 10);
    // The editors are given their text here, before their textChanged signals are connected below,
    // so filling them does not report an edit.
    m_name = makeBuilderEditor(QStringLiteral("agentName"), m_state.name, 32, details);
    m_description = makeBuilderEditor(QStringLiteral("agentDescription"), m_state.description, 32, details);
    m_inputSource = new QComboBox(details);
    m_inputSource->setObjectName(QStringLiteral("inputSource"));
    for (AgentInputSource source : allCases<AgentInputSource>()) {
        m_inputSource->addItem(rawValue(source), int(source));
    }
    // The entry is looked up by the enum value kept as its data, not by position, so the order in
    // which the sources are listed does not matter.
    m_inputSource->setCurrentIndex(m_inputSource->findData(int(m_state.selectedInputSource)));
    m_inputSource->setFixedWidth(200);
    const std::pair<const char*, QWidget*> detailFields[]
        = { { "Name", m_name }, { "Description", m_description }, { "Input Source", m_inputSource } };
    for (const auto& [label, field] : detailFields) {
        auto* line = new QWidget(details);
        auto* lineRow = row(line);
        lineRow->addWidget(makeBuilderLabel(QString::fromUtf8(label), line, 100));
        field->setParent(line);
        // The text fields take all the width left beside the label. The combo box keeps its fixed
        // width, and the stretch added after it takes the rest, so that it stays next to its
        // label.
        lineRow->addWidget(field, field == m_inputSource ? 0 : 1);
        if (field == m_inputSource) {
            lineRow->addStretch(1);
        }
        detailRows->addWidget(line);
    }
    layout->addWidget(details);
    connect(m_name, &QPlainTextEdit::textChanged, this, [this] {
        m_state.name = m_name->toPlainText();
        edited();
    });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        m_state.description = m_description->toPlainText();
        edited();
    });
    // activated comes from the user's choice and not from setCurrentIndex(), so mentionMenu() can
    // move the box to another source without triggering this rebuild. The settings are rebuilt
    // because the file and brain settings show different fields for different sources.
    connect(m_inputSource, &QComboBox::activated, this, [this] {
        m_state.selectedInputSource = AgentInputSource(m_inputSource->currentData().toInt());
        rebuildSettings();
        edited();
    });

    // Tools.
    auto* tools = new QWidget(this);
    auto* toolColumn = column(tools, 8);
    toolColumn->addWidget(makeBuilderLabel(QStringLiteral("Select Tool"), tools));
    auto* strip = new QWidget(tools);
    strip->setFixedHeight(110);
    auto* stripRow = row(strip);
    stripRow->setSpacing(0);
    QToolButton* left = symbolButton(QStringLiteral("chevron.left"), QStringLiteral("toolsLeft"), strip);
    left->setAccessibleName(QStringLiteral("Scroll tools left"));
    QToolButton* right = symbolButton(QStringLiteral("chevron.right"), QStringLiteral("toolsRight"), strip);
    right->setAccessibleName(QStringLiteral("Scroll tools right"));
    left->setFixedWidth(30);
    right->setFixedWidth(30);
    m_toolStrip = new QScrollArea(strip);
    m_toolStrip->setObjectName(QStringLiteral("toolStrip"));
    // Hiding the bars does not remove them: the horizontal one still holds the scroll position,
    // and pageTools() and centreCard() move the strip through it.
    m_toolStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toolStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toolStrip->setFrameShape(QFrame::NoFrame);
    m_toolStrip->setWidgetResizable(true);
    auto* cards = new QWidget(m_toolStrip);
    auto* cardRow = row(cards);
    cardRow->setContentsMargins(8, 0, 8, 0);
    cardRow->setSpacing(12);
    for (AgentTool tool : allCases<AgentTool>()) {
        auto* card = new ToolSelectionCard(tool, m_state.selectedTool == tool, cards);
        connect(card, &QAbstractButton::clicked, this, [this, tool] { chooseTool(tool); });
        cardRow->addWidget(card);
        // m_cards must keep the order of allCases<AgentTool>(), because chooseTool() uses a tool's
        // index there to find the card to centre.
        m_cards.append(card);
    }
    m_toolStrip->setWidget(cards);
    scrollSidewaysWithWheel(m_toolStrip);
    stripRow->addWidget(left);
    stripRow->addWidget(m_toolStrip, 1);
    stripRow->addWidget(right);
    toolColumn->addWidget(strip);
    layout->addWidget(tools);
    connect(left, &QAbstractButton::clicked, this, &AgentEditableRow::scrollLeft);
    connect(right, &QAbstractButton::clicked, this, &AgentEditableRow::scrollRight);

    // Actions and the tool's settings.
    m_actionSection = new QWidget(this);
    auto* actionColumn = column(m_actionSection, 16);
    auto* chooser = new QWidget(m_actionSection);
    auto* chooserColumn = column(chooser, 8);
    chooserColumn->addWidget(makeBuilderLabel(QStringLiteral("Actions"), chooser));
    // The row shows no scroll bar, and scrolling it sideways without one needs a wheel: where the
    // editor is narrow (beside the test panel) the actions that do not fit go on a further line,
    // so each stays in sight and a click away.
    auto* actionHolder = new QWidget(chooser);
    actionHolder->setObjectName(QStringLiteral("actionRow"));
    m_actionRow = new ChipFlowLayout(actionHolder, 12);
    chooserColumn->addWidget(actionHolder);
    actionColumn->addWidget(chooser);
    m_actionCaption = makeBuilderCaption(QString(), m_actionSection);
    m_actionCaption->setObjectName(QStringLiteral("actionDescription"));
    actionColumn->addWidget(m_actionCaption);
    // Holds the settings widget, which rebuildSettings() swaps. It is made without a parent and
    // gets its owner from addLayout() below.
    m_settingsHost = new QVBoxLayout;
    m_settingsHost->setContentsMargins(0, 0, 0, 0);
    actionColumn->addLayout(m_settingsHost);
    layout->addWidget(m_actionSection);

    // Buttons.
    auto* buttons = row();
    buttons->setSpacing(12);
    buttons->setContentsMargins(0, 8, 0, 0);
    m_cancel = new TextButtonLumenoView(QStringLiteral("Cancel"), {}, true, this);
    m_cancel->setObjectName(QStringLiteral("cancelAgent"));
    m_delete = new TextButtonLumenoView(QStringLiteral("Delete Agent"), {}, true, this);
    m_delete->setObjectName(QStringLiteral("deleteAgent"));
    m_save = new LumenoMainButton(QStringLiteral("Save Changes"), this);
    m_save->setObjectName(QStringLiteral("saveAgent"));
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_cancel, &QAbstractButton::clicked, this, &AgentEditableRow::cancelRequested);
    connect(m_delete, &QAbstractButton::clicked, this, &AgentEditableRow::deleteRequested);
    // The agent is made from the draft at the moment of the click, so it includes the last edit.
    connect(m_save, &QAbstractButton::clicked, this, [this] { Q_EMIT saveRequested(m_state.save()); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    // The shortcut works only while the focus is in this editor or one of its children, so it does
    // not answer for other parts of the window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (m_save->isEnabled()) {
            // Going through the button gives the shortcut the same save handler as a click, and
            // the check above keeps it silent while the draft cannot be saved.
            m_save->click();
        }
    });

    // These come last because they use widgets made above: refreshChoices() fills the action row
    // and caption and sets the Save button's state. Neither emits draftChanged, so opening an
    // editor does not look like an edit.
    refreshChoices();
    rebuildSettings();
}

// To be called after m_state has changed, as the listeners get the draft as it stands now. It does
// not redraw any field: code that changes a value other than through its own field has to call
// rebuildSettings() or update the field itself.
void AgentEditableRow::edited()
{
    m_save->setEnabled(m_state.canSave());
    Q_EMIT draftChanged(m_state);
}

// Walks the layout instead of the widget's children, since replaced buttons stay children until
// the event loop deletes them.
QList<ActionButton*> AgentEditableRow::actionButtons() const
{
    QList<ActionButton*> out;
    for (int i = 0; i < m_actionRow->count(); ++i) {
        if (auto* button = qobject_cast<ActionButton*>(m_actionRow->itemAt(i)->widget())) {
            out.append(button);
        }
    }
    return out;
}

// Brings the tool cards, action buttons, caption and Save button in line with the draft. The
// action buttons are made anew, because the supported actions depend on the tool; without a tool
// the whole section is hidden. The settings are not touched here, so callers run rebuildSettings()
// as well.
void AgentEditableRow::refreshChoices()
{
    for (ToolSelectionCard* card : m_cards) {
        card->setSelected(m_state.selectedTool == card->tool());
    }
    while (QLayoutItem* item = m_actionRow->takeAt(0)) {
        // The button clicked to get here may be among them: it goes once its click returns.
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so the old button is hidden now; otherwise it
            // would stay visible among the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_actionSection->setVisible(m_state.selectedTool.has_value());
    if (m_state.selectedTool) {
        const std::optional<ActionType> first = m_state.firstActionType();
        for (ActionType type : supportedActions(*m_state.selectedTool)) {
            // `first` is optional, so with no action selected the comparison is false for every
            // type and no button is marked.
            auto* button = new ActionButton(type, first == type, m_actionRow->parentWidget());
            connect(button, &QAbstractButton::clicked, this, [this, type] { chooseAction(type); });
            m_actionRow->addWidget(button);
        }
    }
    // The cast is unchecked: m_actionCaption has to remain a QLabel.
    auto* caption = static_cast<QLabel*>(m_actionCaption);
    caption->setText(m_state.selectedActions.isEmpty() ? QString() : m_state.selectedActions.first().description);
    caption->setVisible(!m_state.selectedActions.isEmpty());
    m_save->setEnabled(m_state.canSave());
}

// The draft changes first, because the steps after it read the tool and its actions from there.
// edited() comes last, so listeners are told once the editor shows the new tool.
void AgentEditableRow::chooseTool(AgentTool tool)
{
    m_state.chooseTool(tool);
    refreshChoices();
    rebuildSettings();
    centreCard(int(allCases<AgentTool>().indexOf(tool)));
    edited();
}

void AgentEditableRow::chooseAction(ActionType type)
{
    m_state.chooseAction(type);
    refreshChoices();
    // The settings depend on the action as well as on the tool: an API agent shows query
    // parameters for get, but headers and a body for post.
    rebuildSettings();
    edited();
}

// Scrolls so that the card's middle lies in the middle of the visible strip. With the card's
// centre at x = 500 and a viewport 300 wide, the value is 500 - 150 = 350. Near the ends the
// result can fall outside the bar's range, and the scroll bar clamps it, so the first and last
// cards simply stay at the edge. An index of -1, from a tool not found, does nothing.
void AgentEditableRow::centreCard(int index)
{
    if (index < 0 || index >= m_cards.size()) {
        return;
    }
    ToolSelectionCard* card = m_cards.at(index);
    QScrollBar* bar = m_toolStrip->horizontalScrollBar();
    bar->setValue(card->geometry().center().x() - m_toolStrip->viewport()->width() / 2);
}

void AgentEditableRow::scrollLeft()
{
    pageTools(-1);
}

void AgentEditableRow::scrollRight()
{
    pageTools(1);
}

void AgentEditableRow::pageTools(int direction)
{
    // A page of whole cards at a time: the first click already shows the tools that were hidden,
    // and where the editor leaves the strip room for only two or three cards (beside the test
    // panel on a laptop's screen) no click is spent on a card already in view.
    QScrollBar* bar = m_toolStrip->horizontalScrollBar();
    const int spacing = m_toolStrip->widget()->layout()->spacing();
    const int card = m_cards.isEmpty() ? 0 : m_cards.first()->width() + spacing;
    // The last visible card needs no gap after it, so one spacing is added to the viewport before
    // dividing. With cards 100 wide, a spacing of 12 and a viewport of 330, (330 + 12) / 112 gives
    // 3 cards, which do fit in 324, where 330 / 112 would give 2. The step is then 3 * 112 = 336.
    // A viewport narrower than a card still moves by one, and without cards the step is 0. The
    // first card's width stands for all of them.
    const int cards = card > 0 ? std::max(1, (m_toolStrip->viewport()->width() + spacing) / card) : 0;
    bar->setValue(bar->value() + direction * cards * card);
}

// Replaces the settings widget with one built from the current draft. Focus, cursor and search
// text inside the old one are lost, so plain typing calls edited() alone, and a rebuild is kept
// for changes that alter which fields or values are shown.
void AgentEditableRow::rebuildSettings()
{
    if (m_settings) {
        // This often runs from a handler of a widget inside m_settings, such as the brain picker
        // or a remove button, so the old widget is hidden now and deleted later. Deleting it at
        // once would destroy the sender during its own signal.
        m_settings->hide();
        m_settings->deleteLater();
        m_settings = nullptr;
    }
    // buildToolSettings() dereferences the selected tool, so it must not be reached without one.
    if (!m_state.selectedTool) {
        return;
    }
    m_settings = buildToolSettings(m_actionSection);
    if (m_settings) {
        m_settings->setObjectName(QStringLiteral("toolSettings"));
        m_settingsHost->addWidget(m_settings);
    }
}

// `field` is a pointer to member that says which string of the draft the line edits, so one helper
// serves several settings. The text is read from the draft when the line is built; a later change
// made elsewhere shows after a rebuild.
QWidget* AgentEditableRow::textRow(
    const QString& label, QString AgentEditorState::*field, const QString& name, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* lineRow = row(line);
    lineRow->addWidget(makeBuilderLabel(label, line, 100));
    auto* editor = makeBuilderLine(name, QString(), line);
    editor->setText(m_state.*field);
    lineRow->addWidget(editor, 1);
    // textEdited reports typing by the user and not setText(), so filling the line above does not
    // count as an edit.
    connect(editor, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        m_state.*field = text;
        edited();
    });
    return line;
}

// Like textRow(), but the typed text is handed to the CountMirror's edit() instead of being
// assigned, and its `text` is what the line shows when it is built.
QWidget* AgentEditableRow::countRow(
    const QString& label, CountMirror AgentEditorState::*field, const QString& name, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* lineRow = row(line);
    lineRow->addWidget(makeBuilderLabel(label, line, 100));
    auto* editor = makeBuilderLine(name, QString(), line);
    editor->setText((m_state.*field).text);
    editor->setMaximumWidth(200);
    lineRow->addWidget(editor);
    lineRow->addStretch(1);
    connect(editor, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        (m_state.*field).edit(text);
        edited();
    });
    return line;
}

// Makes a button that puts a chosen path into `field` of the draft. The choice finishes later,
// outside this call, and without a file service a click does nothing.
QWidget* AgentEditableRow::chooserButton(QString AgentEditorState::*field, bool folder, QWidget* parent)
{
    auto* button = new TextButtonLumenoView(QStringLiteral("Choose File..."), {}, true, parent);
    button->setObjectName(folder ? QStringLiteral("chooseFolder") : QStringLiteral("chooseFile"));
    connect(button, &QAbstractButton::clicked, this, [this, field, folder] {
        if (!m_services.files) {
            return;
        }
        FileChoiceRequest request;
        request.kind = folder ? FileChoiceKind::Folder : FileChoiceKind::Files;
        request.allowsMultiple = false;
        QPointer<AgentEditableRow> self(this);
        // The callback holds the row weakly, as the row may be closed while the user is still
        // choosing. It does not use the button, which a rebuild may have replaced by then. An
        // empty list leaves the path as it was.
        auto apply = [self, field](QStringList chosen) {
            if (!self || chosen.isEmpty()) {
                return;
            }
            self->m_state.*field = chosen.first();
            // The path line reads the draft when it is built, so the rebuild is what makes the
            // chosen path appear. It also replaces this button.
            self->rebuildSettings();
            self->edited();
        };
        detach(chooseThen(m_services.files->choose(request), std::move(apply)), QStringLiteral("Choosing a path"));
    });
    return button;
}

// Returns null when there is no workflow model, so callers check before adding the menu to a
// layout. Choosing an agent appends a reference to the draft's text at `field` and copies the
// result into `editor`.
AgentMentionMenu* AgentEditableRow::mentionMenu(
    QString AgentEditorState::*field, QPlainTextEdit* editor, QWidget* parent)
{
    if (!m_services.model) {
        return nullptr;
    }
    auto* menu = new AgentMentionMenu(*m_services.model, m_state.agent, parent);
    QPointer<QPlainTextEdit> target(editor);
    connect(menu, &AgentMentionMenu::agentChosen, this, [this, field, target](const QUuid& id, const QString& name) {
        // A mention switches the agent to the dynamic input source. The box is updated to match,
        // and since setCurrentIndex() does not emit activated, the settings holding this menu and
        // its editor are not rebuilt under the running handler.
        if (m_state.selectedInputSource != AgentInputSource::dynamic) {
            m_state.selectedInputSource = AgentInputSource::dynamic;
            m_inputSource->setCurrentIndex(m_inputSource->findData(int(AgentInputSource::dynamic)));
        }
        m_state.*field = appendAgentReference(m_state.*field, id, name);
        if (target) {
            // Without the blocker, setPlainText() would fire the editor's textChanged handler,
            // which writes the draft and calls edited() itself, so one mention would be reported
            // more than once.
            const QSignalBlocker quiet(target);
            target->setPlainText(m_state.*field);
        }
        edited();
    });
    return menu;
}

// Needs a selected tool, which rebuildSettings() checks first. The returned widget may be empty:
// audio has no settings, and web fetch and YouTube show their row limit just for the get action.
QWidget* AgentEditableRow::buildToolSettings(QWidget* parent)
{
    const std::optional<ActionType> first = m_state.firstActionType();
    auto* view = new QWidget(parent);
    auto* layout = column(view, 8);
    switch (*m_state.selectedTool) {
    case AgentTool::DuzevArizi:
        layout->addWidget(brainSettings(view));
        break;
    case AgentTool::webSearch:
        layout->addWidget(makeBuilderLabel(QStringLiteral("Configuration"), view));
        layout->addWidget(countRow(
            QStringLiteral("Max Articles"), &AgentEditorState::maxArticles, QStringLiteral("maxArticles"), view));
        layout->addWidget(
            textRow(QStringLiteral("Limit Search"), &AgentEditorState::urlPath, QStringLiteral("urlPath"), view));
        layout->addWidget(makeBuilderCaption(
            QStringLiteral("Enter a domain name or path, example.com or example.com/path or au"), view));
        break;
    case AgentTool::ai: {
        layout->addWidget(makeBuilderLabel(QStringLiteral("Configuration"), view));
        layout->addWidget(
            countRow(QStringLiteral("Max Tokens"), &AgentEditorState::maxWords, QStringLiteral("maxWords"), view));
        auto* header = new QWidget(view);
        auto* headerRow = row(header);
        headerRow->addWidget(makeBuilderLabel(QStringLiteral("Instructions"), header));
        headerRow->addStretch(1);
        QPlainTextEdit* instructions
            = makeBuilderEditor(QStringLiteral("agentInstructions"), m_state.instructions, 100, view);
        // The mention menu is offered from order 1 upwards; an agent with order 0, or with none
        // set, gets no menu here.
        if (m_state.agent.order.value_or(0) >= 1 && m_state.agent.order.has_value()) {
            if (AgentMentionMenu* menu = mentionMenu(&AgentEditorState::instructions, instructions, header)) {
                headerRow->addWidget(menu);
            }
        }
        layout->addWidget(header);
        layout->addWidget(instructions);
        // QPlainTextEdit has no signal for user typing alone, so textChanged also fires when code
        // sets the text; mentionMenu() blocks it for that reason.
        connect(instructions, &QPlainTextEdit::textChanged, this, [this, instructions] {
            m_state.instructions = instructions->toPlainText();
            edited();
        });
        break;
    }
    case AgentTool::fileSystem:
        layout->addWidget(fileSettings(view));
        break;
    case AgentTool::api:
        layout->addWidget(apiSettings(view));
        break;
    case AgentTool::diagram:
        layout->addWidget(makeBuilderLabel(QStringLiteral("Draws diagrams"), view));
        break;
    case AgentTool::exportTool: {
        layout->addWidget(makeBuilderLabel(QStringLiteral("Additional Instructions"), view));
        QPlainTextEdit* extra
            = makeBuilderEditor(QStringLiteral("configInstructions"), m_state.configInstructions, 100, view);
        layout->addWidget(extra);
        connect(extra, &QPlainTextEdit::textChanged, this, [this, extra] {
            m_state.configInstructions = extra->toPlainText();
            edited();
        });
        break;
    }
    case AgentTool::tone: {
        auto* picker = new QComboBox(view);
        picker->setObjectName(QStringLiteral("tonePicker"));
        picker->setMaximumWidth(200);
        picker->setPlaceholderText(QStringLiteral("Select Tone"));
        const QStringList tones = m_services.tones ? m_services.tones() : QStringList();
        picker->addItems(tones);
        // A stored tone that is not in the list gives -1, which selects nothing and shows the
        // placeholder. The draft keeps its tone until the user picks another.
        picker->setCurrentIndex(int(tones.indexOf(m_state.modeSelected)));
        layout->addWidget(picker);
        connect(picker, &QComboBox::activated, this, [this, picker] {
            m_state.modeSelected = picker->currentText();
            edited();
        });
        break;
    }
    case AgentTool::webFetch:
    case AgentTool::youtube:
        if (first == ActionType::get) {
            layout->addWidget(countRow(QStringLiteral("Max Rows to Process"), &AgentEditorState::maxRowsToProcess,
                QStringLiteral("maxRowsToProcess"), view));
        }
        break;
    case AgentTool::pdfFormFill:
        layout->addWidget(pdfSettings(view));
        break;
    case AgentTool::audio:
        break;
    }
    return view;
}

QWidget* AgentEditableRow::fileSettings(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = column(view, 4);
    layout->addWidget(makeBuilderLabel(QStringLiteral("Configuration"), view));
    layout->addWidget(makeBuilderCaption(QStringLiteral("Path Configuration"), view));
    const AgentInputSource source = m_state.selectedInputSource;
    // The write action decides before the input source does: it asks for an output folder whatever
    // the source is. Otherwise a file is asked for with the dynamic and fixed sources, and the
    // remaining sources show no path. Both branches edit the same configuredPath, so a path
    // entered in one appears in the other after switching.
    if (m_state.firstActionType() == ActionType::write) {
        layout->addWidget(textRow(QStringLiteral("Output Folder"), &AgentEditorState::configuredPath,
            QStringLiteral("configuredPath"), view));
        layout->addWidget(chooserButton(&AgentEditorState::configuredPath, true, view));
    } else if (source == AgentInputSource::dynamic || source == AgentInputSource::fixed) {
        layout->addWidget(makeBuilderCaption(QStringLiteral("Input File"), view));
        auto* path = makeBuilderLine(QStringLiteral("configuredPath"), QString(), view);
        path->setText(m_state.configuredPath);
        connect(path, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_state.configuredPath = text;
            edited();
        });
        layout->addWidget(path);
        layout->addWidget(chooserButton(&AgentEditorState::configuredPath, false, view));
        if (source == AgentInputSource::dynamic) {
            layout->addWidget(makeBuilderCaption(
                QStringLiteral("{{1}} to use first WF input file, {{2}} to use second WF file"), view));
        }
    }
    return view;
}

// The template file and the output folder are separate fields of the draft, each with its own line
// and chooser button, so choosing one leaves the other unchanged.
QWidget* AgentEditableRow::pdfSettings(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = column(view, 10);
    layout->addWidget(makeBuilderCaption(QStringLiteral("Input Template"), view));
    auto* input = makeBuilderLine(QStringLiteral("configuredPathInput"), QString(), view);
    input->setText(m_state.configuredPathInput);
    input->setFixedWidth(400);
    connect(input, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_state.configuredPathInput = text;
        edited();
    });
    layout->addWidget(input);
    layout->addWidget(chooserButton(&AgentEditorState::configuredPathInput, false, view));
    layout->addWidget(makeBuilderLabel(QStringLiteral("Configuration"), view));
    layout->addWidget(textRow(QStringLiteral("Output Folder"), &AgentEditorState::configuredPathOutput,
        QStringLiteral("configuredPathOutput"), view));
    layout->addWidget(chooserButton(&AgentEditorState::configuredPathOutput, true, view));
    return view;
}

// Shows the brain picker, or a note in its place when the source does not name a brain, and then
// the fields of the first selected action. It is built again when the brain, the source or the
// action changes.
QWidget* AgentEditableRow::brainSettings(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = column(view, 8);
    layout->addWidget(makeBuilderLabel(QStringLiteral("Configuration"), view));
    const AgentInputSource source = m_state.selectedInputSource;
    const std::optional<ActionType> first = m_state.firstActionType();
    // The run reads the chosen brain for these sources, so the user must see and choose it.
    const bool namesBrain = source == AgentInputSource::fixed || source == AgentInputSource::previousAgent
        || source == AgentInputSource::allPrevious;
    if (namesBrain) {
        auto* picker = new QComboBox(view);
        picker->setObjectName(QStringLiteral("brainPicker"));
        picker->setMaximumWidth(200);
        const QList<WorkflowBrainChoice> brains
            = m_services.brains ? m_services.brains->brains() : QList<WorkflowBrainChoice>();
        // The stored id decides when there is one, compared as a QUuid so that braces or letter
        // case in the text make no difference. The name counts only when no id is stored, and the
        // first match wins: of two brains called "Notes" the upper one is taken. A stored id that
        // matches nothing does not fall back to a brain of the same name.
        int current = -1;
        for (const WorkflowBrainChoice& brain : brains) {
            picker->addItem(brain.name, brain.id.toString(QUuid::WithoutBraces));
            const bool sameId
                = !m_state.selectedBrainId.isEmpty() && QUuid::fromString(m_state.selectedBrainId) == brain.id;
            if (sameId
                || (current < 0 && m_state.selectedBrainId.isEmpty() && brain.name == m_state.selectedBrainName)) {
                current = picker->count() - 1;
            }
        }
        if (current < 0) {
            // A brain that is gone (or was never chosen here) still shows, so the agent's real
            // setting is what the user sees.
            picker->insertItem(0, m_state.selectedBrainName, m_state.selectedBrainId);
            // The inserted entry moves the others down by one, which does no harm because the
            // handler below reads the item's data and text, not its index. Selecting it emits no
            // activated, so the draft is unchanged.
            current = 0;
        }
        picker->setCurrentIndex(current);
        layout->addWidget(picker);
        connect(picker, &QComboBox::activated, this, [this, picker] {
            // Both values are read before the rebuild, which replaces this picker. The rebuild is
            // needed because the file list below searches the brain it was created with.
            m_state.chooseBrain(picker->currentData().toString(), picker->currentText());
            rebuildSettings();
            edited();
        });
        if (source == AgentInputSource::fixed
            && (first == ActionType::readBrainFiles || first == ActionType::searchBrainFiles)) {
            auto* files = new MultiSelectList(
                m_services.brains, QUuid::fromString(m_state.selectedBrainId), m_state.selectedFiles, view);
            // No rebuild here: the list redraws itself in toggle(), and replacing it would throw
            // away the search the user is in the middle of.
            connect(files, &MultiSelectList::selectionChanged, this, [this](const QStringList& selected) {
                m_state.selectedFiles = selected;
                edited();
            });
            layout->addWidget(files);
        }
    } else {
        layout->addWidget(makeBuilderCaption(QStringLiteral("Will use active brain & files from the session"), view));
    }
    if (first == ActionType::searchBrainFiles || first == ActionType::searchBrain) {
        auto* query = new QWidget(view);
        auto* queryRow = row(query);
        queryRow->addWidget(makeBuilderLabel(QStringLiteral("Search Query"), query, 100));
        QPlainTextEdit* text
            = makeBuilderEditor(QStringLiteral("brainSearchQuery"), m_state.brainSearchQuery, 40, query);
        // The menu is added to the layout before the query line, so it appears above the text it
        // appends to.
        if (AgentMentionMenu* menu = mentionMenu(&AgentEditorState::brainSearchQuery, text, view)) {
            layout->addWidget(menu);
        }
        queryRow->addWidget(text, 1);
        connect(text, &QPlainTextEdit::textChanged, this, [this, text] {
            m_state.brainSearchQuery = text->toPlainText();
            edited();
        });
        layout->addWidget(query);
        layout->addWidget(
            makeBuilderCaption(QStringLiteral("{{input}} will be replaced with the workflow input text"), view));
        layout->addWidget(countRow(QStringLiteral("Contexts Count"), &AgentEditorState::brainMaxContextsCount,
            QStringLiteral("maxContextsCount"), view));
    } else if (first == ActionType::findBrainFiles) {
        auto* line = new QWidget(view);
        auto* lineRow = row(line);
        lineRow->addWidget(makeBuilderLabel(QStringLiteral("Similarity Threshold"), line, 100));
        auto* editor = makeBuilderLine(QStringLiteral("similarityThreshold"), QString(), line);
        editor->setText(m_state.similarityThreshold.text);
        editor->setMaximumWidth(200);
        lineRow->addWidget(editor);
        lineRow->addStretch(1);
        connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_state.similarityThreshold.edit(text);
            edited();
        });
        layout->addWidget(line);
    }
    return view;
}

// The URL is shown for any action. Get adds the query parameters, and post adds the headers and
// the request body; the pairs hidden by a change of action stay in the draft.
QWidget* AgentEditableRow::apiSettings(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = column(view, 8);
    layout->addWidget(makeBuilderLabel(QStringLiteral("Configuration"), view));
    auto* urlLine = new QWidget(view);
    auto* urlRow = row(urlLine);
    urlRow->addWidget(makeBuilderLabel(QStringLiteral("API URL"), urlLine, 100));
    QPlainTextEdit* url = makeBuilderEditor(QStringLiteral("apiURL"), m_state.apiURL, 40, urlLine);
    urlRow->addWidget(url, 1);
    connect(url, &QPlainTextEdit::textChanged, this, [this, url] {
        m_state.apiURL = url->toPlainText();
        edited();
    });
    layout->addWidget(urlLine);
    const std::optional<ActionType> first = m_state.firstActionType();
    // Builds the list of pairs for either the headers or the parameters, with a button to add one
    // and a button on each row to remove it. It is called while this method runs; its click
    // handlers come later and therefore select the list again from `header`.
    auto pairBlock = [this, view, layout](const QString& heading, bool header) {
        QList<KeyValuePair>& pairs = header ? m_state.apiHeaders : m_state.apiParams;
        auto* block = new QWidget(view);
        block->setObjectName(header ? QStringLiteral("headersBlock") : QStringLiteral("paramsBlock"));
        auto* blockColumn = column(block, 4);
        auto* top = new QWidget(block);
        auto* topRow = row(top);
        topRow->addWidget(makeBuilderLabel(heading, top));
        topRow->addStretch(1);
        QToolButton* add = symbolButton(QStringLiteral("plus.circle"), QStringLiteral("addPair"), top);
        add->setAccessibleName(QStringLiteral("Add"));
        topRow->addWidget(add);
        connect(add, &QAbstractButton::clicked, this, [this, header] { addPair(header); });
        blockColumn->addWidget(top);
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            auto* entry = new QWidget(block);
            entry->setObjectName(QStringLiteral("pairRow"));
            auto* entryRow = row(entry);
            auto* text = new QLabel(pairs.at(i).key + QStringLiteral(":") + pairs.at(i).value, entry);
            text->setObjectName(QStringLiteral("pairText"));
            // Keys and values are typed by the user, so they are shown literally: a value such as
            // <b>x</b> appears as written instead of as bold text.
            text->setTextFormat(Qt::PlainText);
            entryRow->addWidget(text);
            entryRow->addStretch(1);
            QToolButton* remove = symbolButton(QStringLiteral("minus.circle"), QStringLiteral("removePair"), entry);
            remove->setAccessibleName(QStringLiteral("Remove"));
            remove->setIcon(symbolIcon(QStringLiteral("minus.circle"), QColor(Qt::red), 16));
            entryRow->addWidget(remove);
            connect(remove, &QAbstractButton::clicked, this, [this, header, i] {
                QList<KeyValuePair>& list = header ? m_state.apiHeaders : m_state.apiParams;
                // The row remembers its index, which stays right because adding or removing a pair
                // rebuilds the rows: after removing index 1 of three pairs, the new rows are
                // numbered 0 and 1. The check covers an index past the end of a list that has
                // become shorter.
                if (i < list.size()) {
                    list.removeAt(i);
                }
                rebuildSettings();
                edited();
            });
            blockColumn->addWidget(entry);
        }
        layout->addWidget(block);
    };
    if (first == ActionType::get) {
        pairBlock(QStringLiteral("Query Parameters"), false);
    } else if (first == ActionType::post) {
        pairBlock(QStringLiteral("Headers"), true);
        layout->addWidget(makeBuilderLabel(QStringLiteral("Request Body"), view));
        QPlainTextEdit* body = makeBuilderEditor(QStringLiteral("apiBody"), m_state.apiBody, 100, view);
        layout->addWidget(body);
        connect(body, &QPlainTextEdit::textChanged, this, [this, body] {
            m_state.apiBody = body->toPlainText();
            edited();
        });
    }
    return view;
}

// Opens the sheet and returns at once; the pair is added from the callback, which is why it holds
// the row weakly. `header` selects the list. The pair is appended without looking for its key, so
// a repeated key becomes a second row.
void AgentEditableRow::addPair(bool header)
{
    QPointer<AgentEditableRow> self(this);
    auto* sheet = new AddKeyValueSheet(
        header ? QStringLiteral("Add Header") : QStringLiteral("Add Parameter"),
        [self, header](QString key, QString value) {
            if (!self) {
                return;
            }
            (header ? self->m_state.apiHeaders : self->m_state.apiParams).append({ key, value });
            // The rows are built from the draft, so the new pair shows only after this rebuild.
            self->rebuildSettings();
            self->edited();
        },
        this);
    // open() does not wait for the sheet to close, so the sheet has to delete itself then;
    // otherwise closed sheets would pile up as children of the row.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

} // namespace corvane::ui

#include "moc_AgentEditableRow.cpp"
