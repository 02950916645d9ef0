/*
 * Puts together the workflow screen: a list of workflows, a card holding either the selected
 * workflow's agents or an empty page, and a panel for test runs. The sidebar and the empty page
 * only send signals; WorkflowBuilderView answers them by calling the shared view model or opening
 * a sheet. Results come back through the model's changed signal, which refills the list and picks
 * the card's page, so the sheets need no link back to the builder. The layout has its own path: a
 * resize decides whether the list and the test panel stand beside the card or above and below it.
 */
#include "ui/workflow/builder/WorkflowBuilderView.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/workflow/builder/AgentTestPanel.h"
#include "ui/workflow/builder/AgentWorkflowLibrary.h"
#include "ui/workflow/builder/BuilderControls.h"
#include "workflow/builder/WorkflowBrainDirectory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace workflow_builder_detail {

// The help text serves as both the tool tip and the accessible name, so it should read well on its
// own. The icon's colour is read once, when the button is made.
QToolButton* iconButton(const QString& symbol, const QString& name, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(help);
    // A symbol alone says nothing to a screen reader: its tip names it.
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbol, AssetColor::dimHeaderTextLumeno().current(), 14));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

/// The content card: the card colour, rounded 12.
class ContentCard : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;

protected:
    // The base class's painting is not called, so the card's ground is this fill alone; the pages
    // are child widgets and draw on top of it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // One pixel in from each edge keeps the smoothed outline inside the widget, where it is
        // not cut off.
        fillRounded(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 12, AssetColor::contentCardLumeno().current());
    }
};

} // namespace workflow_builder_detail

using namespace workflow_builder_detail;

// Replaces rows and selection together in one model reset, so a view never sees new rows with the
// old mark. Indexes held from before are invalid afterwards, and a reference from workflowAt may
// dangle.
void WorkflowListModel::setWorkflows(const QList<Workflow>& workflows, std::optional<QUuid> selected)
{
    beginResetModel();
    m_workflows = workflows;
    m_selected = selected;
    endResetModel();
}

// The list is flat: a valid parent is a row, and a row has no children.
int WorkflowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_workflows.size());
}

QVariant WorkflowListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row past the end gives an empty value rather than reaching into the
    // list.
    if (!index.isValid() || index.row() >= m_workflows.size()) {
        return {};
    }
    const Workflow& workflow = m_workflows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return workflow.name;
    case DescriptionRole:
        return workflow.description;
    case CountTextRole:
        return agentCountText(workflow.agents.size());
    case SelectedRole:
        // With nothing selected the optional is empty and equals no id, so every row answers
        // false.
        return m_selected == workflow.id;
    default:
        return {};
    }
}

namespace workflow_builder_detail {

// Shared by paint and sizeHint. The two must use the same spacing, or a row's text is cut off or
// leaves a gap.
constexpr int rowPadding = 13;
constexpr int rowInset = 11;

QFont rowNameFont()
{
    return corvaneFont(TextStyleType::regularText, 12);
}

QFont rowDetailFont()
{
    return corvaneFont(TextStyleType::regularText, 10);
}

/// The description's height: its wrapped lines, two at most.
int descriptionHeight(const QString& text, int width)
{
    // Zero tells both callers to leave out the description and the 4 px gap after it.
    if (text.isEmpty()) {
        return 0;
    }
    const QFontMetrics metrics(rowDetailFont());
    // The 10000 px box sets no practical limit on height, so the result is the full height of the
    // wrapped text at this width.
    const int wrapped = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
    // With a line spacing of 13, a text that wraps to 52 px is held to 26; a shorter one keeps its
    // own height.
    return std::min(wrapped, metrics.lineSpacing() * 2);
}

} // namespace workflow_builder_detail

// Draws from top to bottom with a running y: name, description if there is one, then the agent
// count with its icon. Each step forward in y has its counterpart in sizeHint's sum, so a change
// to one needs the same change in the other.
void WorkflowRowContent::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Two pixels off the top and the bottom leave 4 px between the backgrounds of neighbouring
    // rows, as the list itself adds no spacing.
    const QRect row = option.rect.adjusted(0, 2, 0, -2);
    // The mark comes from the model's role, not from the view's selection state, because the list
    // runs with NoSelection.
    const bool selected = index.data(WorkflowListModel::SelectedRole).toBool();
    if (selected || (option.state & QStyle::State_MouseOver)) {
        fillRounded(*painter, QRectF(row), 8, AssetColor::selectedBGLumeno().current());
    }
    const QRect content = row.adjusted(rowInset, rowPadding, -rowInset, -rowPadding);
    const QColor ink = (selected ? AssetColor::activeTextLumeno() : AssetColor::nonActiveTextLumeno()).current();
    const QFontMetrics nameMetrics(rowNameFont());
    painter->setFont(rowNameFont());
    painter->setPen(ink);
    int y = content.top();
    painter->drawText(QRect(content.left(), y, content.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, content.width()));
    y += nameMetrics.height() + 4;
    const QString description = index.data(WorkflowListModel::DescriptionRole).toString();
    painter->setFont(rowDetailFont());
    painter->setPen(withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.5));
    if (const int height = descriptionHeight(description, content.width()); height > 0) {
        painter->save();
        // The whole text is drawn and the clip cuts it after the second line. The inner save and
        // restore drop the clip again; otherwise the agent count below would be cut away too.
        painter->setClipRect(QRect(content.left(), y, content.width(), height));
        painter->drawText(QRect(content.left(), y, content.width(), height), Qt::TextWordWrap, description);
        painter->restore();
        y += height + 4;
    }
    y += 5;
    const int line = QFontMetrics(rowDetailFont()).height();
    painter->drawPixmap(QRect(content.left(), y + (line - 11) / 2, 11, 11),
        symbolPixmap(QStringLiteral("person.2.fill"), withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.4), 11,
            painter->device() ? painter->device()->devicePixelRatioF() : 1.0));
    // Starts 13 px in: the icon's 11 px and a gap of 2.
    painter->drawText(QRect(content.left() + 13, y, content.width() - 13, line), Qt::AlignLeft | Qt::AlignVCenter,
        index.data(WorkflowListModel::CountTextRole).toString());
    painter->restore();
}

// Works out the height that paint will fill, wrapping the description at the width paint leaves
// for it.
QSize WorkflowRowContent::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // 214 is the sidebar's 230 less the list's 8 px padding on each side. It stands in when the
    // option has a narrower rectangle or none, and leaves 192 px for text after the insets.
    const int width = std::max(option.rect.width(), 214) - 2 * rowInset;
    const int description = descriptionHeight(index.data(WorkflowListModel::DescriptionRole).toString(), width);
    // The last 4 is the 2 px that paint takes off above and below. With a name line of 15, a
    // detail line of 13 and a description of 26, the sum is 26 + 15 + 4 + 30 + 5 + 13 + 4 = 97;
    // without a description it is 67.
    const int height = 2 * rowPadding + QFontMetrics(rowNameFont()).height() + 4
        + (description > 0 ? description + 4 : 0) + 5 + QFontMetrics(rowDetailFont()).height() + 4;
    return { 214, height };
}

// Builds the header, the list and the library button, and turns clicks into signals. It changes
// nothing in the model itself: the owner acts on the signals and calls refresh once the model has
// changed.
WorkflowSidebarView::WorkflowSidebarView(WorkflowViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("workflowSidebar"));
    setFixedWidth(columnWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 8, 10, 8);
    auto* title = new CorvaneText(
        QStringLiteral("Workflows"), TextStyleType::regularText, 12, AssetColor::dimHeaderTextLumeno(), 1, this);
    header->addWidget(title);
    header->addStretch(1);
    m_import = iconButton(QStringLiteral("square.and.arrow.down"), QStringLiteral("importWorkflow"),
        QStringLiteral("Import Workflow as JSON"), this);
    m_create = iconButton(
        QStringLiteral("plus"), QStringLiteral("createWorkflow"), QStringLiteral("Create a new Workflow"), this);
    attachTip(m_create, chat::InAppTip::AddWorkFlowViewTip);
    header->addWidget(m_import);
    header->addWidget(m_create);
    layout->addLayout(header);
    m_rows = new WorkflowListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("workflowList"));
    m_list->setSpacing(0);
    m_list->setStyleSheet(QStringLiteral("#workflowList { background: transparent; padding: 0 8px; }"));
    m_list->setModel(m_rows);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted along with it.
    m_list->setItemDelegate(new WorkflowRowContent(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view keeps no selection of its own, so a click cannot mark a row before the model has
    // taken the choice. The clicked signal still arrives.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    // Hover events on the viewport are what give a row the State_MouseOver flag that the delegate
    // checks.
    m_list->viewport()->setAttribute(Qt::WA_Hover, true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_list, 1);
    auto* library = new TextButtonLumenoView(QStringLiteral("Browse Library"), {}, true, this);
    library->setObjectName(QStringLiteral("browseLibrary"));
    library->setFixedWidth(215);
    m_library = library;
    layout->addWidget(library, 0, Qt::AlignHCenter);
    connect(m_import, &QAbstractButton::clicked, this, &WorkflowSidebarView::importRequested);
    connect(m_create, &QAbstractButton::clicked, this, &WorkflowSidebarView::createRequested);
    connect(m_library, &QAbstractButton::clicked, this, &WorkflowSidebarView::libraryRequested);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            Q_EMIT selectRequested(m_rows->workflowAt(index.row()));
        }
    });
    // The position is in the viewport's coordinates, which is what indexAt expects and why the
    // menu is placed through the viewport below. A click under the last row hits no index and
    // opens no menu.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const QModelIndex index = m_list->indexAt(position);
        if (!index.isValid()) {
            return;
        }
        // A copy, not a reference: the menu runs its own event loop, and the list may be refilled
        // while it is open.
        const Workflow workflow = m_rows->workflowAt(index.row());
        QMenu menu(this);
        QAction* remove
            = menu.addAction(symbolIcon(QStringLiteral("trash"), QColor(Qt::red), 14), QStringLiteral("Delete"));
        remove->setToolTip(QStringLiteral("Delete Workflows"));
        // exec returns null when the menu is dismissed, which never equals the action, so nothing
        // is deleted then.
        if (menu.exec(m_list->viewport()->mapToGlobal(position)) == remove) {
            Q_EMIT deleteRequested(workflow);
        }
    });
    refresh();
}

// A row that does not exist gives an invalid index and so an empty rectangle; one scrolled out of
// view gives a rectangle outside the viewport.
QRect WorkflowSidebarView::rowRect(int row) const
{
    return m_list->visualRect(m_rows->index(row));
}

// Reads the workflows and the selected id afresh from the model and resets the rows with them. The
// selection stays empty when no workflow is open, which clears the mark.
void WorkflowSidebarView::refresh()
{
    std::optional<QUuid> selection;
    if (m_model.selectedWorkflow()) {
        selection = m_model.selectedWorkflow()->id;
    }
    m_rows->setWorkflows(m_model.workflows(), selection);
}

// Lays out the import button, the picture, two lines of text and the create and library buttons.
// Like the sidebar it only sends signals, and the builder joins both views' signals to the same
// slots.
EmptyWorkflowView::EmptyWorkflowView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyWorkflowView"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    m_import
        = new TextButtonLumenoView(QStringLiteral("Import JSON"), QStringLiteral("square.and.arrow.down"), true, this);
    m_import->setObjectName(QStringLiteral("emptyImport"));
    attachTip(m_import, chat::InAppTip::ImportWorkFlowViewTip);
    top->addWidget(m_import);
    layout->addLayout(top);
    layout->addSpacing(100);
    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(symbolPixmap(QStringLiteral("square.grid.2x2"),
        withOpacity(AssetColor::activeIconLumeno().current(), 0.5), 100, devicePixelRatioF()));
    layout->addWidget(picture);
    layout->addSpacing(50);
    auto* title = new CorvaneText(
        QStringLiteral("No Workflow Selected"), TextStyleType::mediumText, 14, AssetColor::activeIconLumeno(), 1, this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* help = new CorvaneText(QStringLiteral("Create a new workflow or import from the library"),
        TextStyleType::lightText, 12, KitColor::webLinkText(), 1, this);
    help->setAlignment(Qt::AlignCenter);
    layout->addWidget(help);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    auto* create = new AddNewButtonLumeno(QStringLiteral("Create New"), this);
    create->setObjectName(QStringLiteral("emptyCreate"));
    m_create = create;
    m_library = new TextButtonLumenoView(QStringLiteral("Browse Library"), {}, true, this);
    m_library->setObjectName(QStringLiteral("emptyLibrary"));
    attachTip(m_create, chat::InAppTip::createWorkFlowViewTip);
    attachTip(m_library, chat::InAppTip::BrowseWorkFlowLibraryViewTip);
    buttons->addWidget(m_create);
    buttons->addWidget(m_library);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(m_import, &QAbstractButton::clicked, this, &EmptyWorkflowView::importRequested);
    connect(m_create, &QAbstractButton::clicked, this, &EmptyWorkflowView::createRequested);
    connect(m_library, &QAbstractButton::clicked, this, &EmptyWorkflowView::libraryRequested);
}

// The card shows a page when it becomes the current one, so this runs again when the builder
// returns here after a workflow was open.
void EmptyWorkflowView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    chat::tipParameters::setCanShow(chat::InAppTip::createWorkFlowViewTip, true);
}

// The model is built from m_services, not from the parameter, which has been moved from by then;
// this relies on m_services being declared before m_model. The views are made and connected before
// the first load starts, so a change raised by that load finds them complete.
WorkflowBuilderView::WorkflowBuilderView(WorkflowBuilderServices services, QString brainName, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_model(std::make_unique<WorkflowViewModel>(m_services.model, brainName))
    , m_importTexts(std::make_shared<ImportSheetTexts>())
    , m_selectedBrain(brainName)
{
    setObjectName(QStringLiteral("workflowBuilder"));
    m_panes = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_panes->setSpacing(0);
    m_sidebar = new WorkflowSidebarView(*m_model, this);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(8, 0, 8, 0);
    left->addWidget(m_sidebar, 1);
    m_panes->addLayout(left);
    m_card = new ContentCard(this);
    m_card->setObjectName(QStringLiteral("workflowCard"));
    m_empty = new EmptyWorkflowView(m_card);
    // The first page added to a stacked widget becomes its current one, so the card starts on the
    // empty view.
    m_card->addWidget(m_empty);
    // The open workflow is tried beside its agents, on the brains of the program's store.
    // It scrolls in a window too short for it rather than hold the window taller than the screen.
    m_testHolder = new QScrollArea(this);
    m_testHolder->setObjectName(QStringLiteral("agentTestScroll"));
    m_testHolder->setFrameShape(QFrame::NoFrame);
    m_testHolder->setWidgetResizable(true);
    m_testHolder->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_testHolder->viewport()->setAutoFillBackground(false);
    // The panel gets a bare pointer to the brains. It stays valid because m_services shares
    // ownership of them and the destructor deletes the panel before the members go.
    m_test = new AgentTestPanel(*m_model, m_services.brains.get(), m_services.openUrl, m_testHolder);
    m_testHolder->setWidget(m_test);
    // The scroll area fills what it holds with the window's ground; the panel is drawn on the builder's.
    m_test->setAutoFillBackground(false);
    // Hidden until modelChanged finds a selected workflow.
    m_testHolder->hide();
    m_work = new QBoxLayout(QBoxLayout::LeftToRight);
    m_work->setSpacing(0);
    m_work->addWidget(m_card, 1);
    m_work->addWidget(m_testHolder);
    m_panes->addLayout(m_work, 1);
    arrangePanes();

    connect(m_sidebar, &WorkflowSidebarView::selectRequested, this, &WorkflowBuilderView::select);
    // deleteWorkflow takes its argument by value, so the row's workflow is copied before the
    // coroutine first waits.
    connect(m_sidebar, &WorkflowSidebarView::deleteRequested, this,
        [this](const Workflow& workflow) { detach(deleteWorkflow(workflow), QStringLiteral("Deleting a workflow")); });
    connect(m_sidebar, &WorkflowSidebarView::importRequested, this, &WorkflowBuilderView::showImportSheet);
    connect(m_sidebar, &WorkflowSidebarView::createRequested, this, &WorkflowBuilderView::showNewWorkflowSheet);
    connect(m_sidebar, &WorkflowSidebarView::libraryRequested, this, &WorkflowBuilderView::showLibrary);
    connect(m_empty, &EmptyWorkflowView::importRequested, this, &WorkflowBuilderView::showImportSheet);
    connect(m_empty, &EmptyWorkflowView::createRequested, this, &WorkflowBuilderView::showNewWorkflowSheet);
    connect(m_empty, &EmptyWorkflowView::libraryRequested, this, &WorkflowBuilderView::showLibrary);
    connect(m_model.get(), &WorkflowViewModel::changed, this, &WorkflowBuilderView::modelChanged);
    detach(reload(brainName), QStringLiteral("Loading workflows"));
}

WorkflowBuilderView::~WorkflowBuilderView()
{
    // The views below hold the model by reference; they go before it.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Members are destroyed before the QWidget base class deletes its children. Left to that, the
    // views would outlive m_model and hold a dead reference.
    qDeleteAll(children);
}

// loadWorkflows takes no argument, so the brain's name has to be set on the model first. A failure
// is only logged, by domain and code; nothing is shown to the user. After the wait no member is
// read.
QCoro::Task<void> WorkflowBuilderView::reload(QString brainName)
{
    QPointer<WorkflowBuilderView> self(this);
    WorkflowViewModel* model = m_model.get();
    model->setBrainName(brainName);
    auto loading = model->loadWorkflows();
    Result<void> loaded = co_await std::move(loading);
    if (!loaded) {
        print("Error loading workflows: ", loaded.error().domain(), " ", loaded.error().code());
    }
}

// The name is stored before the load starts, so a second call with the same name does nothing even
// while the first load is running. The selection is cleared first, so that a workflow of the
// former brain does not stay open during the load.
void WorkflowBuilderView::setSelectedBrainName(const QString& brainName)
{
    if (brainName == m_selectedBrain) {
        return;
    }
    m_selectedBrain = brainName;
    m_model->clearSelection();
    detach(reload(brainName), QStringLiteral("Loading workflows"));
}

void WorkflowBuilderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangePanes();
}

// Picks the direction of the outer layout from the room left for the card, then passes that room
// on to place the test panel.
void WorkflowBuilderView::arrangePanes()
{
    // The agents' column needs room for a card with its chip and its handle.
    constexpr int leastAgentsWidth = 340;
    // The 16 is the sidebar column's margin of 8 on each side. At a width of 586 the card has 340
    // and the list stays beside it; at 585 it has 339 and the list goes above.
    const int cardRoom = width() - WorkflowSidebarView::columnWidth - 16;
    const bool listAbove = cardRoom < leastAgentsWidth;
    // The layout's direction is the record of the present arrangement, so sizes are set when it
    // flips and not at each step of a resize.
    if (listAbove != (m_panes->direction() == QBoxLayout::TopToBottom)) {
        m_panes->setDirection(listAbove ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // Above the card the list spans the builder and scrolls in a band; beside it, it keeps
        // its column. Either way the card asks for no width of its own, or on half a laptop's
        // screen it held the window wider than the screen before the list could go above.
        m_sidebar->setMinimumWidth(listAbove ? 1 : WorkflowSidebarView::columnWidth);
        m_sidebar->setMaximumWidth(listAbove ? QWIDGETSIZE_MAX : WorkflowSidebarView::columnWidth);
        m_sidebar->setMaximumHeight(listAbove ? WorkflowSidebarView::bandHeight : QWIDGETSIZE_MAX);
        m_card->setMinimumWidth(1);
        m_panes->setSpacing(listAbove ? 8 : 0);
    }
    // With the list above, the card's row has the full width. A builder 500 wide leaves 254 beside
    // the list, so the list moves up and the room passed on is 500.
    arrangeTestPanel(listAbove ? width() : cardRoom);
}

// The panel goes beside the agents when the room holds their least width plus the panel's own; one
// pixel less puts it below. As in arrangePanes, nothing is touched while the direction stays the
// same.
void WorkflowBuilderView::arrangeTestPanel(int room)
{
    constexpr int leastAgentsWidth = 340;
    const bool beside = room >= leastAgentsWidth + AgentTestPanel::besideWidth;
    const auto direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_work->direction() == direction) {
        return;
    }
    m_work->setDirection(direction);
    // Beside, the panel keeps its width; under the agents it takes the card's. Its least width is
    // the folded one either way: beside, it would hold the window wider than the user sizes it,
    // and the panel would never get the room to fold.
    m_test->setMinimumWidth(beside ? AgentTestPanel::besideWidth : 1);
    m_test->setMaximumWidth(beside ? AgentTestPanel::besideWidth : QWIDGETSIZE_MAX);
    m_testHolder->setMinimumWidth(1);
    m_testHolder->setMaximumWidth(beside ? AgentTestPanel::besideWidth : QWIDGETSIZE_MAX);
    m_testHolder->setMinimumHeight(1);
    // Beside the card the panel takes no share of extra width, which all goes to the card. Below
    // it, both have a stretch of 1 and share the height.
    m_work->setStretchFactor(m_testHolder, beside ? 0 : 1);
}

// Brings the views in line with the model. It may run many times for one selection, so it rebuilds
// the agents' list only when the selected id differs from that of the list on show.
void WorkflowBuilderView::modelChanged()
{
    m_sidebar->refresh();
    const std::optional<Workflow>& selected = m_model->selectedWorkflow();
    // Only a workflow that is open can be tried.
    m_testHolder->setVisible(selected.has_value());
    if (!selected) {
        if (m_list) {
            m_list->hide();
            // Deletion waits for the event loop, since the change may have been set off by a
            // handler of this very list that is still running. Hiding it takes it off the screen
            // at once.
            m_list->deleteLater();
            // The QPointer would turn null only when the deletion happens. Until then, selecting
            // the same workflow again would match its id below and keep a list that is about to
            // go.
            m_list = nullptr;
        }
        m_card->setCurrentWidget(m_empty);
        return;
    }
    // A new copy of the same workflow keeps the list and its open editor; another workflow gets a
    // fresh list.
    if (m_list && m_list->controller().workflow().id == selected->id) {
        return;
    }
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    // The editor gets bare pointers to the model and the brains, both of which the builder keeps
    // alive longer than the list.
    AgentListServices services;
    services.editor.model = m_model.get();
    services.editor.brains = m_services.brains.get();
    services.editor.files = m_services.files;
    services.editor.tones = m_services.tones;
    services.alerts = m_services.alerts;
    services.exporting = { m_services.clipboard, m_services.files, m_services.alerts };
    m_list = new AgentListView(*selected, *m_model, std::move(services), m_card);
    m_card->addWidget(m_list);
    m_card->setCurrentWidget(m_list);
}

void WorkflowBuilderView::select(const Workflow& workflow)
{
    // The row may live in the sidebar's list, which selecting refills: keep what is needed first.
    const QString name = workflow.name;
    m_model->selectWorkflow(workflow.id);
    // The title callback is optional; without one, selecting still works.
    if (m_services.setTitle) {
        m_services.setTitle(name);
    }
}

// The workflow is a value, so the coroutine keeps its own copy after the row it came from is gone.
QCoro::Task<void> WorkflowBuilderView::deleteWorkflow(Workflow workflow)
{
    QPointer<WorkflowBuilderView> self(this);
    // Taken into a local so that nothing after the wait reads a member. The QPointer turns null if
    // the service goes away meanwhile, and the failure is then only logged.
    QPointer<AlertService> alerts = m_services.alerts;
    auto deleting = m_model->deleteWorkflow(workflow.id);
    Result<void> deleted = co_await std::move(deleting);
    if (!deleted) {
        print("Error deleting workflow: ", deleted.error().domain(), " ", deleted.error().code());
        if (alerts) {
            alerts->showError(QStringLiteral("The workflow was not deleted"), deleted.error().message());
        }
    }
}

// The sheet deletes itself on closing, which sets the QPointer back to null and lets it open
// again; while it is up, a second request does nothing. open returns at once, so no nested event
// loop runs here.
void WorkflowBuilderView::showNewWorkflowSheet()
{
    if (m_newSheet) {
        return;
    }
    auto* sheet = new NewWorkflowSheet(*m_model, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_newSheet = sheet;
    sheet->open();
}

void WorkflowBuilderView::showImportSheet()
{
    if (m_importSheet) {
        return;
    }
    // The texts are shared with the builder, so pasted JSON and the last error outlive the sheet
    // and reappear at the next opening.
    auto* sheet = new ImportJSONSheet(*m_model, m_importTexts, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_importSheet = sheet;
    sheet->open();
}

// Follows the same pattern as the sheets: one library at a time, deleted when it closes.
void WorkflowBuilderView::showLibrary()
{
    if (m_library) {
        return;
    }
    auto* library = new AgentWorkflowLibrary(*m_model, m_services.http, m_services.library, this);
    library->setAttribute(Qt::WA_DeleteOnClose);
    m_library = library;
    library->open();
}

} // namespace corvane::ui

#include "moc_WorkflowBuilderView.cpp"
