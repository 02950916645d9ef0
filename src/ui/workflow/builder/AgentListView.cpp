/*
 * Shows one workflow as a column of agent rows and turns clicks, drags and sheet edits into calls
 * on an AgentListController. The controller owns the state. Its changed signal runs rebuild, which
 * throws the rows away and makes new ones, so widgets and row indexes hold just until the next
 * rebuild. At most one agent stands open in an editor, whose drafts are kept in the controller and
 * so outlive the widgets. Dragging starts in eventFilter on a row's handle, travels as a row index
 * in the drag data, and ends in dropEvent, where dropRow turns the point into a target index.
 */
#include "ui/workflow/builder/AgentListView.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/workflow/builder/BuilderControls.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace agent_list_detail {

// Marks a drag as one of this list's rows. The data under it is the row index as decimal text,
// written in eventFilter and read back in dropEvent; drags without this format are ignored.
const QString dragType = QStringLiteral("application/x-corvane-agent-row");
/// The widest an agent's card and the connector under it stand.
constexpr int sectionWidth = 650;

/// The collapsed look of an agent: a rounded card that is one button.
class AgentCard : public HoverButton
{
public:
    using HoverButton::HoverButton;

protected:
    // Does not call the base class, so the button draws nothing of its own under the labels laid
    // out on it. Colours are read on each paint, unlike the chips, which fix theirs when built.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset keeps the one pixel border whole: on a card 100 wide the path runs
        // from 0.5 to 99.5, so the pen covers 0 to 1 and 99 to 100. Without it half the line would
        // fall outside the widget and be cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(path, AssetColor::contentCardLumeno().current());
        painter.setPen(QPen(withOpacity(KitColor::gray().current(), 0.2), 1));
        painter.drawPath(path);
    }
};

QLabel* chip(const QString& text, const QColor& tint, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("agentChip"));
    // Action names are shown as typed; with the default automatic format a name containing tags
    // would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(corvaneFont(TextStyleType::regularText, 11));
    // HexArgb writes the colour as #AARRGGBB. The plain name() leaves the alpha out, and the pale
    // tint would become a solid fill. The selector on the object name ties the rule to this label.
    label->setStyleSheet(
        QStringLiteral("#agentChip { background: %1; border-radius: 10px; padding: 3px 8px; color: %2; }")
            .arg(withOpacity(tint, 0.1).name(QColor::HexArgb),
                AssetColor::activeTextLumeno().current().name(QColor::HexArgb)));
    return label;
}

QToolButton* headerButton(const QString& symbol, const QString& name, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(help);
    // The button has an icon and no text, so the help text also serves as its name for screen
    // readers.
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbol, withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.8), 16));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace agent_list_detail

using namespace agent_list_detail;

// Builds one of two forms: with an editor the section holds that editor and no card, without one
// it holds the card. Badge name, tool line and chip texts are filled in before that choice, so
// their accessors answer the same in both forms.
AgentSection::AgentSection(const Agent& agent, QWidget* editor, QWidget* parent)
    : QWidget(parent)
    , m_agent(agent)
{
    setObjectName(QStringLiteral("agentSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_badge = toolIconName(agent.tool);
    // The tool is optional; an agent without one gets an empty line instead of a read from an
    // empty optional.
    m_toolLine = agent.tool ? rawValue(*agent.tool) : QString();
    for (const AgentAction& action : agent.actions) {
        m_chips.append(action.name);
    }
    m_chips.append(rawValue(agent.inputSource));
    if (editor) {
        m_editor = qobject_cast<AgentEditableRow*>(editor);
        // The editor arrives without a parent. From here the section owns it, and it goes when the
        // row is deleted.
        editor->setParent(this);
        layout->addWidget(editor);
        return;
    }
    auto* card = new AgentCard(this);
    card->setObjectName(QStringLiteral("agentCard"));
    m_card = card;
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(14, 12, 14, 12);
    auto* badge = new QLabel(card);
    badge->setObjectName(QStringLiteral("toolBadge"));
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    const QColor tint = toolColor(agent.tool).current();
    badge->setPixmap(symbolPixmap(m_badge, tint, 20, devicePixelRatioF()));
    badge->setStyleSheet(QStringLiteral("#toolBadge { background: %1; border-radius: 22px; }")
                             .arg(withOpacity(tint, 0.1).name(QColor::HexArgb)));
    cardRow->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new CorvaneText(agent.name, TextStyleType::semiBold, 13, AssetColor::activeTextLumeno(), 1, card);
    name->setObjectName(QStringLiteral("agentName"));
    texts->addWidget(name);
    auto* tool
        = new CorvaneText(m_toolLine, TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 1, card);
    tool->setObjectName(QStringLiteral("agentTool"));
    texts->addWidget(tool);
    cardRow->addLayout(texts);
    cardRow->addStretch(1);
    for (const AgentAction& action : agent.actions) {
        cardRow->addWidget(chip(action.name, actionColor(action.type), card));
    }
    // The input source chip comes last, in the same order as m_chips.
    cardRow->addWidget(chip(rawValue(agent.inputSource), QColor(0x0A, 0x84, 0xFF), card));
    layout->addWidget(card);
    connect(card, &QAbstractButton::clicked, this, &AgentSection::toggleExpand);
}

QStringList AgentSection::chipTexts() const
{
    return m_chips;
}

// Builds the fixed frame once: title line, scrolling column and add button. Rows come from
// rebuild, which needs m_header, m_rows and m_controller set and is therefore called at the very
// end. The store is created before the controller, which works on it by reference.
AgentListView::AgentListView(Workflow workflow, WorkflowViewModel& model, AgentListServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_services(std::move(services))
    , m_store(std::make_unique<ViewModelAgentListStore>(model))
{
    setObjectName(QStringLiteral("agentList"));
    m_controller = new AgentListController(std::move(workflow), *m_store, this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->setSpacing(15);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("workflowTitle"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(corvaneFont(TextStyleType::semiBold, 15));
    top->addWidget(m_header);
    top->addStretch(1);
    m_export = headerButton(QStringLiteral("square.and.arrow.up"), QStringLiteral("exportWorkflow"),
        QStringLiteral("Export Workflow as JSON"), this);
    m_settings = headerButton(
        QStringLiteral("gear"), QStringLiteral("workflowSettings"), QStringLiteral("Workflow settings"), this);
    attachTip(m_export, chat::InAppTip::ExportWorkFlowViewTip);
    attachTip(m_settings, chat::InAppTip::EditWorkFlowViewTip);
    top->addWidget(m_export);
    top->addWidget(m_settings);
    layout->addLayout(top);

    // The agents' column ends above the "Add Agent" tip while its card stands over the button: at
    // the foot of a full column the card hid the last agent.
    auto* columnPage = new QWidget(this);
    columnPage->setObjectName(QStringLiteral("agentColumnPage"));
    auto* pageLayout = new QVBoxLayout(columnPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    makeRoomForTip(columnPage, chat::InAppTip::AddAgentViewTip, TipRoom::foot);
    auto* scroll = new QScrollArea(columnPage);
    scroll->setObjectName(QStringLiteral("agentScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_rowsHost = new QWidget(scroll);
    m_rowsHost->setAcceptDrops(true);
    // Drops land on the rows' host, not on this view, so the filter passes its drag events to the
    // handlers below. Their positions are then already in the host's coordinates, as dropRow
    // expects.
    m_rowsHost->installEventFilter(this);
    // One centred column for all rows, each as wide as the column: centred one by one, a row whose
    // chips need more room than its share stood wider than the others and out of line with them.
    auto* centred = new QHBoxLayout(m_rowsHost);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(m_rowsHost);
    column->setObjectName(QStringLiteral("agentColumn"));
    column->setMaximumWidth(700);
    m_rows = new QVBoxLayout(column);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    centred->addStretch(1);
    // The stretches share the width 1 to 10 to 1 until the column reaches its maximum. At 600 wide
    // the column gets about 500; at 1200 its share would be 1000, so it stops at 700 and the sides
    // take about 250 each.
    centred->addWidget(column, 10);
    centred->addStretch(1);
    scroll->setWidget(m_rowsHost);
    // The card shows through: rows sit on the card colour, not on the window's.
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches automatic background filling on for the widget it is
    // given.
    m_rowsHost->setAutoFillBackground(false);
    pageLayout->addWidget(scroll);
    layout->addWidget(columnPage, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addStretch(1);
    m_add = new TextButtonLumenoView(QStringLiteral("Add Agent"), {}, true, this);
    m_add->setObjectName(QStringLiteral("addAgent"));
    attachTip(m_add, chat::InAppTip::AddAgentViewTip);
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    layout->addLayout(addRow);

    connect(m_add, &QAbstractButton::clicked, this,
        [this] { detach(m_controller->addAgent(), QStringLiteral("Adding an agent")); });
    connect(m_export, &QAbstractButton::clicked, this, &AgentListView::openExport);
    connect(m_settings, &QAbstractButton::clicked, this, &AgentListView::openSettings);
    // Rows are redrawn from the controller's state through this signal, so the handlers here
    // change the controller and leave the layout alone.
    connect(m_controller, &AgentListController::changed, this, &AgentListView::rebuild);
    // A guarded copy goes into the handler: if the alert service is absent or already destroyed,
    // the failure shows no dialog.
    QPointer<AlertService> alerts = m_services.alerts;
    connect(m_controller, &AgentListController::failed, this, [alerts](const QString& title, const AppError& error) {
        if (alerts) {
            alerts->showError(title, error.message());
        }
    });
    rebuild();
}

// Left to Qt, the controller would be deleted as a child in the QWidget destructor, which runs
// after the members, m_store among them, are gone.
AgentListView::~AgentListView()
{
    // The controller holds the store by reference: it goes first.
    delete m_controller;
}

QList<AgentSection*> AgentListView::sections() const
{
    return m_sections;
}

int AgentListView::connectorCount() const
{
    return int(m_rowsHost->findChildren<DottedLineConnector*>().size());
}

// Sections showing a card return a null editor and are passed over; with no agent open the result
// is null.
AgentEditableRow* AgentListView::openEditor() const
{
    for (AgentSection* section : m_sections) {
        if (section->editor()) {
            return section->editor();
        }
    }
    return nullptr;
}

// Replaces all rows with new ones made from the controller's agents. Anything that must survive,
// such as typed text or which agent is open, has to live in the controller.
void AgentListView::rebuild()
{
    m_header->setText(m_controller->workflow().name);
    // Cleared before the old widgets go, so that the accessors don't hand out sections or a
    // details button that are about to be deleted.
    m_sections.clear();
    m_details = nullptr;
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // This may run while a button inside the row is still emitting its click, so the row
            // is deleted later rather than at once. Until then it remains a child of the column,
            // and taking it out of the layout does not hide it.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which is separate from the widget. The closing
        // stretch is an item with no widget, hence the check above.
        delete item;
    }
    const QList<Agent>& agents = m_controller->agents();
    for (qsizetype index = 0; index < agents.size(); ++index) {
        const Agent& agent = agents.at(index);
        const bool open = m_controller->expandedAgentId() == agent.id;
        auto* line = new QWidget(m_rows->parentWidget());
        line->setObjectName(QStringLiteral("agentRow"));
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 0, 0, 0);
        lineRow->setSpacing(0);
        auto* handle = new QLabel(line);
        handle->setObjectName(QStringLiteral("dragHandle"));
        handle->setPixmap(
            symbolPixmap(QStringLiteral("line.3.horizontal"), KitColor::gray().current(), 16, devicePixelRatioF()));
        handle->setContentsMargins(8, 0, 8, 0);
        // The handle keeps its own width: growing, it took the room a row's card could not, and the
        // last row, whose card has no connector under it to fill that room, stood out of line.
        handle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        handle->setCursor(Qt::OpenHandCursor);
        // The index serves as drag data and also tells eventFilter that this label is a handle. It
        // matches the list because each rebuild makes new handles.
        handle->setProperty("agentRow", int(index));
        handle->installEventFilter(this);
        lineRow->addWidget(handle);
        auto* stack = new QVBoxLayout;
        stack->setSpacing(0);
        if (open) {
            auto* details = new TextButtonLumenoView(
                QStringLiteral("Agent details"), QStringLiteral("chevron.down"), false, line);
            details->setObjectName(QStringLiteral("agentDetails"));
            connect(details, &QAbstractButton::clicked, m_controller, &AgentListController::collapse);
            m_details = details;
            stack->addWidget(details);
        }
        AgentEditableRow* editor = nullptr;
        if (open) {
            // A kept draft brings unsaved typing back after a rebuild. The argument of value_or is
            // evaluated first, so load runs even when a draft exists.
            AgentEditorState state
                = m_controller->draft(agent.id).value_or(AgentEditorState::load(agent, m_model.brainName()));
            // The draft was typed over an older copy of the agent; what the store holds now wins for
            // every field the editor does not show.
            state.agent = agent;
            editor = new AgentEditableRow(std::move(state), m_services.editor);
            QPointer<AgentListController> controller(m_controller);
            // Copied because agent is a reference used for this pass of the loop, while the
            // handlers run much later.
            const QUuid id = agent.id;
            connect(editor, &AgentEditableRow::draftChanged, m_controller, &AgentListController::keepDraft);
            connect(editor, &AgentEditableRow::cancelRequested, m_controller, &AgentListController::collapse);
            connect(editor, &AgentEditableRow::deleteRequested, m_controller, [controller, id] {
                if (controller) {
                    detach(controller->deleteAgent(id), QStringLiteral("Deleting an agent"));
                }
            });
            connect(editor, &AgentEditableRow::saveRequested, m_controller, [controller](const Agent& edited) {
                if (controller) {
                    detach(controller->saveAgent(edited), QStringLiteral("Saving an agent"));
                }
            });
        }
        auto* section = new AgentSection(agent, editor, line);
        section->setMaximumWidth(sectionWidth);
        connect(section, &AgentSection::toggleExpand, m_controller,
            [this, id = agent.id] { m_controller->toggleExpand(id); });
        stack->addWidget(section);
        m_sections.append(section);
        if (index < agents.size() - 1) {
            // As wide as the card, so that its line runs from the card's middle.
            auto* connector = new DottedLineConnector(line);
            connector->setMaximumWidth(sectionWidth);
            stack->addWidget(connector);
        }
        lineRow->addLayout(stack, 1);
        lineRow->addStretch(0);
        m_rows->addWidget(line);
    }
    // Takes the spare height below the last row, so that a short list stays at the top instead of
    // spreading out.
    m_rows->addStretch(1);
}

// Exports the model's stored workflow with the same id when there is one, and otherwise the
// controller's copy.
void AgentListView::openExport()
{
    Workflow exported = m_controller->workflow();
    for (const Workflow& stored : m_model.workflows()) {
        if (stored.id == exported.id) {
            exported = stored;
            break;
        }
    }
    const QString json = m_model.exportWorkflow(exported);
    // Logs the length, not the content, of the exported text.
    print("Exported JSON", json.size());
    if (m_exportSheet) {
        m_exportSheet->close();
    }
    auto* sheet = new ExportWorkflowSheet(json, m_controller->workflow().name, m_services.exporting, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once and the sheet deletes itself on closing, so the member is a QPointer
    // that turns null by then. An earlier sheet still showing is closed first, leaving one at a
    // time.
    m_exportSheet = sheet;
    sheet->open();
}

void AgentListView::openSettings()
{
    auto* sheet = new EditWorkflowSheet(m_model, m_controller->workflow(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<AgentListController> controller(m_controller);
    // The sheet reports new texts through its signal and the controller takes them over; the title
    // here changes when rebuild next reads the name.
    connect(sheet, &EditWorkflowSheet::updated, m_controller,
        [controller](const QString& name, const QString& description) {
            if (controller) {
                controller->setWorkflowTexts(name, description);
            }
        });
    m_editSheet = sheet;
    sheet->open();
}

// Serves two kinds of watched objects: the drag handles, known by their agentRow property, and the
// rows' host. Other events go on to the base class.
bool AgentListView::eventFilter(QObject* watched, QEvent* event)
{
    auto* handle = qobject_cast<QLabel*>(watched);
    if (handle && handle->property("agentRow").isValid()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Remembered in the handle's own coordinates, the same ones the move events below use.
            // The press itself is not consumed.
            m_dragStart = static_cast<QMouseEvent*>(event)->pos();
        } else if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
            && (static_cast<QMouseEvent*>(event)->pos() - m_dragStart).manhattanLength()
                >= QApplication::startDragDistance()) {
            // Reached once the pointer has gone far enough with the left button down, so a plain
            // click starts no drag. From (5, 5) to (9, 11) the length is 4 + 6 = 10, which is
            // enough at a start distance of 10.
            auto* drag = new QDrag(handle);
            auto* data = new QMimeData;
            data->setData(dragType, QByteArray::number(handle->property("agentRow").toInt()));
            drag->setMimeData(data);
            drag->setPixmap(handle->window()->grab(handle->parentWidget()->geometry()).scaledToWidth(300));
            // Blocks until the drag ends, so a drop on the rows runs dropEvent before this
            // returns.
            drag->exec(Qt::MoveAction);
            return true;
        }
        return false;
    }
    if (watched == m_rowsHost) {
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AgentListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    chat::tipParameters::setCanShow(chat::InAppTip::AddAgentViewTip, true);
}

void AgentListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(dragType)) {
        event->acceptProposedAction();
    }
}

void AgentListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(dragType)) {
        event->acceptProposedAction();
    }
}

// Counts the sections whose middle is at or above the point. With middles at 50, 150 and 250, a
// drop at 120 gives 1 and one at 300 gives 3, the place after the last agent; an empty list gives
// 0. The dragged row is counted too, so the result refers to the order before the move.
int AgentListView::dropRow(const QPoint& position) const
{
    int row = 0;
    for (AgentSection* section : m_sections) {
        // A section lies several parents deep, so its corner is mapped to the host, the system the
        // drop position is in.
        const QRect area(section->mapTo(m_rowsHost, QPoint(0, 0)), section->size());
        if (position.y() < area.center().y()) {
            return row;
        }
        ++row;
    }
    return row;
}

void AgentListView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(dragType)) {
        return;
    }
    bool ok = false;
    const int from = event->mimeData()->data(dragType).toInt(&ok);
    // Data that does not parse as a number is dropped without accepting the event.
    if (!ok) {
        return;
    }
    event->acceptProposedAction();
    dropAgent(from, event->position().toPoint());
}

// Dragging row 0 to a point between the middles of rows 1 and 2 calls move with { 0 } and 2,
// meaning before the agent now at index 2.
void AgentListView::dropAgent(int fromRow, const QPoint& position)
{
    detach(m_controller->move({ fromRow }, dropRow(position)), QStringLiteral("Moving an agent"));
}

} // namespace corvane::ui

#include "moc_AgentListView.cpp"
