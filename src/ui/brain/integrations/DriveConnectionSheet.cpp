/*
 * Signs a connection in to Google Drive, lists its folders as a tree that loads deeper levels on
 * demand, and hands the ticked folders to one brain. The view moves between a connect panel and a
 * connected pane: stored credentials or a fresh sign-in lead to loadFolders, which fills the tree,
 * and ticks there decide whether the Add button is enabled. Adding fetches the ticked folders'
 * content, starts the add and closes the sheet. The work runs in detached coroutines, which check
 * a QPointer to their widget after a wait before they touch its members again.
 */
#include "ui/brain/integrations/DriveConnectionSheet.h"

#include "brain/BrainViewModel.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "integrations/IntegrationSource.h"
#include "integrations/IntegrationSources.h"
#include "integrations/drive/DriveFolders.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {
// Folder rows carry their Drive id under this role. Loading and error lines leave it unset, so an
// empty id tells the handlers that a row is not a folder.
constexpr int idRole = Qt::UserRole + 1;
// Holds the bare message of an error line, without the "Error: " prefix its widget displays.
constexpr int errorRole = Qt::UserRole + 2;

AddNewButtonLumeno* driveButton(const QString& title, int width, QWidget* parent)
{
    AddNewButtonLumeno::Options options;
    options.backgroundColor = AssetColor::activeTextLumeno();
    options.foregroundColor = AdaptiveColor { Qt::white, Qt::black };
    auto* button = new AddNewButtonLumeno(title, options, parent);
    button->setFixedWidth(width);
    return button;
}

// Equal stretches above and below keep the text in the vertical middle. The object name goes on
// the label, not on the page around it.
QWidget* placeholder(const QString& name, const QString& text, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    auto* label = new CorvaneText(text, TextStyleType::regularText, 14, AssetColor::activeTextLumeno(), 1.0, page);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addStretch(1);
    return page;
}

/// The text a folder that failed to open shows after "Error: ".
QString folderErrorText(const AppError& error)
{
    // A code means something only within its domain, so both are compared. This test must precede
    // the wider domain check below, which would otherwise catch the sign-in case as well.
    if (error.domain() == integrationErrorDomain && error.code() == int(IntegrationError::NotSignedIn)) {
        return QStringLiteral("Authentication required");
    }
    if (error.domain() == integrationErrorDomain) {
        return QStringLiteral("Failed to load folder contents");
    }
    // Errors from any other domain keep their own message: "timed out" becomes "Network error:
    // timed out", shown in the tree as "Error: Network error: timed out".
    return QStringLiteral("Network error: ") + error.message();
}

// Tells loadFolders which failure sends the user back to the connect panel; other failures leave
// the connected pane up with a message.
bool isNotSignedIn(const AppError& error)
{
    return error.domain() == integrationErrorDomain && error.code() == int(IntegrationError::NotSignedIn);
}
} // namespace

// The order in which the pages are added is the panel's state: index 0 is the idle page with the
// button, index 1 the waiting text. setConnecting and isConnecting rely on these numbers.
DriveConnectPanel::DriveConnectPanel(std::function<void()> connectAction, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("driveConnectPanel"));
    auto* outer = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    auto* idle = new QWidget(m_pages);
    auto* column = new QVBoxLayout(idle);
    column->setSpacing(15);
    column->addStretch(1);
    auto* title = new CorvaneText(QStringLiteral("Connect Your Google Drive"), TextStyleType::semiBold, 16,
        AssetColor::activeTextLumeno(), 1.0, idle);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* line = new CorvaneText(
        QStringLiteral("Securely connect your Google Drive to access and index your files with Corvane."),
        TextStyleType::regularText, 14, AssetColor::dimHeaderTextLumeno(), 1.0, idle);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    m_connect = driveButton(QStringLiteral("Connect Google Drive"), 200, idle);
    m_connect->setObjectName(QStringLiteral("connectGoogleDrive"));
    connect(m_connect, &QAbstractButton::clicked, this, [connectAction] {
        // Calling an empty std::function throws, so without an action a click does nothing.
        if (connectAction) {
            connectAction();
        }
    });
    row->addWidget(m_connect);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    m_pages->addWidget(idle);
    m_pages->addWidget(
        placeholder(QStringLiteral("driveConnecting"), QStringLiteral("Connecting to Google Drive..."), m_pages));
}

void DriveConnectPanel::setConnecting(bool connecting)
{
    m_pages->setCurrentIndex(connecting ? 1 : 0);
}

bool DriveConnectPanel::isConnecting() const
{
    return m_pages->currentIndex() == 1;
}

// Pages are added as 0 loading, 1 tree, 2 empty, and showState and shownState both depend on that
// order. The loader is kept for folders opened later; the first rows come through setFolders.
DriveFolderTree::DriveFolderTree(Loader loadChildren, QWidget* parent)
    : QWidget(parent)
    , m_load(std::move(loadChildren))
{
    setObjectName(QStringLiteral("driveFolderTree"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new CorvaneText(QStringLiteral("Select Folders to Index"), TextStyleType::semiBold, 16,
        AssetColor::activeTextLumeno(), 1.0, this));
    m_pages = new QStackedWidget(this);
    m_pages->setMaximumHeight(400);
    m_pages->setMinimumHeight(260);
    m_pages->addWidget(
        placeholder(QStringLiteral("driveFoldersLoading"), QStringLiteral("Loading Google Drive folders..."), m_pages));
    m_tree = new QTreeWidget(m_pages);
    m_tree->setObjectName(QStringLiteral("driveFolders"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderHidden(true);
    m_tree->setTextElideMode(Qt::ElideMiddle);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_pages->addWidget(m_tree);
    m_pages->addWidget(
        placeholder(QStringLiteral("driveFoldersEmpty"), QStringLiteral("No folders found in Google Drive"), m_pages));
    column->addWidget(m_pages);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &DriveFolderTree::onExpanded);
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        // itemChanged fires for changes made by code too, and for text as well as check marks.
        // m_updating shuts out the tree's own edits, and the id test shuts out loading and error
        // lines.
        if (m_updating || column != 0 || row->data(0, idRole).toString().isEmpty()) {
            return;
        }
        setChosen(row, row->checkState(0) == Qt::Checked);
    });
    showState();
}

void DriveFolderTree::setLoading(bool loading)
{
    m_isLoading = loading;
    showState();
}

// Replaces the rows but keeps m_selected, so folders chosen before come back ticked if they are
// listed again. No selectionChanged is sent; a caller that wants an empty selection also calls
// clearSelection.
void DriveFolderTree::setFolders(const QList<DriveFolderPick>& folders)
{
    m_updating = true;
    m_tree->clear();
    m_records.clear();
    m_rows.clear();
    m_loaded.clear();
    for (const DriveFolderPick& folder : folders) {
        QTreeWidgetItem* row = addRow(nullptr, folder);
        // The top holds its first level already.
        m_loaded.insert(folder.id);
        for (const DriveFolderPick& child : folder.children) {
            addRow(row, child);
        }
        // Expanding calls onExpanded at once. The id is already in m_loaded by then, so no request
        // goes out. The children added above are not in m_loaded, so opening one of them asks the
        // loader.
        row->setExpanded(true);
    }
    // Lowered before refreshChecks, which raises and lowers the same flag itself. The flag does
    // not nest, so a call inside the guarded part would end the guard early.
    m_updating = false;
    refreshChecks();
    showState();
}

void DriveFolderTree::clearSelection()
{
    m_selected.clear();
    refreshChecks();
    Q_EMIT selectionChanged();
}

// Returns null for an id that has no row, for example after setFolders has replaced the list.
QTreeWidgetItem* DriveFolderTree::rowOf(const QString& folderId) const
{
    return m_rows.value(folderId, nullptr);
}

QString DriveFolderTree::shownState() const
{
    switch (m_pages->currentIndex()) {
    case 0:
        return QStringLiteral("loading");
    case 1:
        return QStringLiteral("tree");
    default:
        return QStringLiteral("empty");
    }
}

// Loading wins over content: while the flag is set, existing rows stay hidden. Once it is off, one
// top row is enough for page 1, and none gives page 2.
void DriveFolderTree::showState()
{
    m_pages->setCurrentIndex(m_isLoading ? 0 : (m_tree->topLevelItemCount() > 0 ? 1 : 2));
}

// Callers raise m_updating first, since the text, id and check mark set here would otherwise reach
// the itemChanged handler as user input.
QTreeWidgetItem* DriveFolderTree::addRow(QTreeWidgetItem* parent, const DriveFolderPick& folder)
{
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    row->setText(0, folder.name);
    row->setToolTip(0, folder.name);
    row->setData(0, idRole, folder.id);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // A folder that arrives late still shows its tick if its id was selected earlier, for instance
    // through a parent's record.
    row->setCheckState(0, m_selected.contains(folder.id) ? Qt::Checked : Qt::Unchecked);
    // A count of 3 shows as "(3)"; zero leaves the second column blank.
    if (const int count = folder.count(); count > 0) {
        row->setText(1, QStringLiteral("(%1)").arg(count));
    }
    // The forced indicator lets a row with no child items yet be opened, and that opening is what
    // triggers the load. Without it a folder with unloaded children would look like a leaf.
    row->setChildIndicatorPolicy(
        folder.hasChildren ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // The record is what setChosen walks and what onExpanded asks about children; the row is what
    // rowOf finds again after a wait.
    m_records.insert(folder.id, folder);
    m_rows.insert(folder.id, row);
    return row;
}

void DriveFolderTree::onExpanded(QTreeWidgetItem* row)
{
    const QString id = row->data(0, idRole).toString();
    // A folder is fetched once: m_loaded stops a repeat after success, m_loading stops a second
    // request while one is running. A failed folder is in neither set, so closing and opening it
    // tries again.
    if (id.isEmpty() || m_loaded.contains(id) || m_loading.contains(id) || !m_load) {
        return;
    }
    const DriveFolderPick record = m_records.value(id);
    if (!record.hasChildren) {
        return;
    }
    detach(loadChildren(id), QStringLiteral("Opening a Drive folder"));
}

// Swaps the row's children for a loading line, waits for the loader, then puts in the folders or
// an error line. The id is taken by value because the coroutine outlives the caller's string.
QCoro::Task<void> DriveFolderTree::loadChildren(QString folderId)
{
    QPointer<DriveFolderTree> self(this);
    m_loading.insert(folderId);
    if (QTreeWidgetItem* row = rowOf(folderId)) {
        m_updating = true;
        // Clears what an earlier attempt left, such as its error line with the Retry button.
        // takeChildren only detaches the items, so they must be deleted here.
        qDeleteAll(row->takeChildren());
        auto* busy = new QTreeWidgetItem(row);
        busy->setText(0, QStringLiteral("Loading…"));
        busy->setFlags(Qt::ItemIsEnabled);
        m_updating = false;
    }
    auto loading = m_load(folderId);
    const Result<QList<DriveFolderPick>> children = co_await std::move(loading);
    if (!self) {
        co_return;
    }
    m_loading.remove(folderId);
    // The row is looked up again because setFolders may have deleted it during the wait; a pointer
    // kept from before could dangle. With no row left, the result is dropped.
    QTreeWidgetItem* row = rowOf(folderId);
    if (!row) {
        co_return;
    }
    m_updating = true;
    qDeleteAll(row->takeChildren());
    m_updating = false;
    if (!children) {
        print("Failed to load children for a Drive folder: ", children.error());
        showError(row, folderErrorText(children.error()));
        co_return;
    }
    m_updating = true;
    // Marked only on success, and also for an empty list, so a folder that turns out to hold
    // nothing is not asked for again.
    m_loaded.insert(folderId);
    for (const DriveFolderPick& child : *children) {
        addRow(row, child);
    }
    m_updating = false;
    refreshChecks();
}

// Adds a child line whose visible content is a widget with the message and a Retry button. The
// line has no folder id, so ticking and expanding ignore it.
void DriveFolderTree::showError(QTreeWidgetItem* row, const QString& message)
{
    m_updating = true;
    auto* line = new QTreeWidgetItem(row);
    line->setFlags(Qt::ItemIsEnabled);
    line->setData(0, errorRole, message);
    m_updating = false;
    auto* box = new QWidget(m_tree);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 2, 0, 2);
    auto* text = new QLabel(QStringLiteral("Error: ") + message, box);
    text->setObjectName(QStringLiteral("driveFolderError"));
    // The message can carry text from outside the program; plain text keeps markup in it from
    // being rendered.
    text->setTextFormat(Qt::PlainText);
    QPalette red = text->palette();
    red.setColor(QPalette::WindowText, QColor(0xd9, 0x3b, 0x3b));
    text->setPalette(red);
    boxRow->addWidget(text);
    auto* retry = new QPushButton(QStringLiteral("Retry"), box);
    retry->setObjectName(QStringLiteral("driveFolderRetry"));
    // The button keeps the id rather than the row pointer, since the row can be gone by the time
    // it is clicked.
    const QString id = row->data(0, idRole).toString();
    connect(retry, &QPushButton::clicked, this, [this, id] {
        if (!m_loading.contains(id)) {
            detach(loadChildren(id), QStringLiteral("Opening a Drive folder"));
        }
    });
    boxRow->addWidget(retry);
    boxRow->addStretch(1);
    // The tree takes ownership of the box, and the line must already belong to the tree for this
    // to work, which its parent row ensures.
    m_tree->setItemWidget(line, 0, box);
}

// Applies a tick or untick to the folder and everything in its record, then redraws the boxes. It
// walks the records, not the rows: ticking a folder whose record holds A and B selects three ids.
void DriveFolderTree::setChosen(QTreeWidgetItem* row, bool chosen)
{
    const QString id = row->data(0, idRole).toString();
    if (id.isEmpty()) {
        return;
    }
    // The record the row was built from, with what it holds below; a record met again along its
    // own ancestry is not walked twice.
    struct Step
    {
        DriveFolderPick folder;
        int depth;
        QSet<QString> ancestry;
    };
    QList<Step> pending { { m_records.value(id), 0, {} } };
    while (!pending.isEmpty()) {
        Step step = pending.takeLast();
        // The start is depth 0, so folders at maxSelectionDepth and below are left alone. The
        // ancestry stops cycles: in A, B, A the second A finds itself in {A, B} and is skipped.
        if (step.depth >= maxSelectionDepth || step.ancestry.contains(step.folder.id)) {
            continue;
        }
        if (chosen) {
            m_selected.insert(step.folder.id);
        } else {
            m_selected.remove(step.folder.id);
        }
        step.ancestry.insert(step.folder.id);
        for (const DriveFolderPick& child : std::as_const(step.folder.children)) {
            // Each child gets its own copy of the ancestry, so a folder reached through two
            // separate branches is handled in both. That does no harm, as inserting or removing an
            // id twice changes nothing.
            pending.append({ child, step.depth + 1, step.ancestry });
        }
    }
    refreshChecks();
    Q_EMIT selectionChanged();
}

// Makes the boxes follow m_selected, which is the authority on what is chosen. The guard keeps
// these changes from coming back through itemChanged as new ticks.
void DriveFolderTree::refreshChecks()
{
    m_updating = true;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        it.value()->setCheckState(0, m_selected.contains(it.key()) ? Qt::Checked : Qt::Unchecked);
    }
    m_updating = false;
}

DriveConnectionView::DriveConnectionView(ConnectionSheetServices services, ExternalIntegration record, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("driveConnectionView"));
    setMinimumWidth(584);
    setMinimumHeight(300);
    // The folders go to the brain the user was looking at, whatever is selected by the time they
    // arrive.
    if (m_services.brains && m_services.brains->selectedBrain.get()) {
        m_brain = m_services.brains->selectedBrain.get()->objectId;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 10);
    column->setSpacing(20);
    column->addWidget(new ConnectionSheetHeader(QStringLiteral("Connect Google Drive"), m_services.close, this));

    m_panel = new DriveConnectPanel([this] { connectDrive(); }, this);
    column->addWidget(m_panel);

    m_connectedPane = new QWidget(this);
    auto* connected = new QVBoxLayout(m_connectedPane);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->setSpacing(15);
    auto* switchRow = new QHBoxLayout();
    auto* switchButton = new QPushButton(QStringLiteral("Switch Account"), m_connectedPane);
    switchButton->setObjectName(QStringLiteral("driveSwitchAccount"));
    switchButton->setCursor(Qt::PointingHandCursor);
    connect(switchButton, &QPushButton::clicked, this, &DriveConnectionView::switchAccount);
    m_switch = switchButton;
    switchRow->addWidget(switchButton);
    switchRow->addStretch(1);
    connected->addLayout(switchRow);
    std::shared_ptr<IntegrationSources> sources = m_services.sources;
    // The loader captures the shared sources and the id by value, so a request does not depend on
    // this view being alive. It runs only for rows in the tree, and those appear only after a
    // listing made through the same sources.
    const QString connection = connectionId();
    m_tree = new DriveFolderTree(
        [sources, connection](QString folderId) {
            return drivefolders::subfolders(sources->driveClient(connection), std::move(folderId));
        },
        m_connectedPane);
    connected->addWidget(m_tree);
    m_connectedPane->hide();
    column->addWidget(m_connectedPane);
    connect(m_tree, &DriveFolderTree::selectionChanged, this, &DriveConnectionView::updateAddRow);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("driveError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    QPalette alert = m_error->palette();
    alert.setColor(QPalette::WindowText, QColor(0xd9, 0x3b, 0x3b));
    m_error->setPalette(alert);
    m_error->hide();
    column->addWidget(m_error);

    auto* addRow = new QHBoxLayout();
    addRow->addStretch(1);
    m_add = driveButton(QStringLiteral("Add Selected Folders"), 180, this);
    m_add->setObjectName(QStringLiteral("driveAddFolders"));
    connect(m_add, &QAbstractButton::clicked, this, &DriveConnectionView::addSelectedFolders);
    addRow->addWidget(m_add);
    column->addLayout(addRow);
    column->addStretch(1);
    // Reads m_tree and m_add, so it has to come after both are built.
    updateAddRow();
    // Started last because a QCoro task runs at once up to its first wait and may already use the
    // panel, tree and error label.
    if (m_services.sources) {
        detach(checkSignedIn(), QStringLiteral("Drive sign-in check"));
    }
}

QString DriveConnectionView::connectionId() const
{
    // The key the indexing run reads the connection's files with.
    return m_record.objectId.toString(QUuid::WithoutBraces);
}

// isVisible is also false while a parent is hidden, so the text is empty until the sheet itself is
// on screen.
QString DriveConnectionView::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

void DriveConnectionView::setError(const QString& message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

// Swaps panel and pane, and gives the tree more room: the minimum height goes from 300 to 550 and
// back.
void DriveConnectionView::setConnected(bool connected)
{
    m_connected = connected;
    m_panel->setVisible(!connected);
    m_connectedPane->setVisible(connected);
    setMinimumHeight(connected ? 550 : 300);
    updateAddRow();
}

// The button appears only when connected with a listing loaded, and is enabled only with something
// ticked and no add running. Code that changes one of these conditions has to call this again.
void DriveConnectionView::updateAddRow()
{
    const bool any = !m_tree->selectedIds().isEmpty();
    m_add->setVisible(m_connected && m_hasFolders);
    m_add->setEnabled(any && !m_adding);
}

QCoro::Task<void> DriveConnectionView::checkSignedIn()
{
    QPointer<DriveConnectionView> self(this);
    auto loading = m_services.sources->driveCredentials(connectionId()).load();
    const std::optional<DriveCredentials> stored = co_await std::move(loading);
    // Without stored credentials the connect panel simply stays, with no error.
    if (!self || !stored) {
        co_return;
    }
    // Tokens are kept: the sheet counts as connected only once Drive has taken them.
    auto listing = loadFolders(false);
    co_await std::move(listing);
}

// A click does one of three things: reports a missing setup, reopens the consent page of a sign-in
// still waiting, or starts a new sign-in.
void DriveConnectionView::connectDrive()
{
    setError(QString());
    if (!m_services.sources || !m_services.sources->isDriveConfigured()) {
        setError(drivesignin::notConfiguredText);
        return;
    }
    if (m_panel->isConnecting()) {
        return;
    }
    // A page is remembered only while signIn waits for the browser's answer. Opening it again
    // helps a user who closed the tab, without starting a second sign-in beside the first.
    if (m_consentPage) {
        if (!m_services.openUrl || !m_services.openUrl(*m_consentPage)) {
            setError(QStringLiteral("The browser could not be opened for the sign-in."));
        }
        return;
    }
    m_panel->setConnecting(true);
    detach(signIn(), QStringLiteral("Drive sign-in"));
}

QCoro::Task<void> DriveConnectionView::signIn()
{
    QPointer<DriveConnectionView> self(this);
    // Copied out of m_services because the callback may run after the view, and its members, are
    // gone.
    std::function<bool(const QUrl&)> open = m_services.openUrl;
    DriveSignIn signing = m_services.sources->driveSignIn(connectionId());
    auto running = signing.signIn([self, open](const QUrl& consent) {
        const bool opened = open && open(consent);
        // The browser has the page now; the sheet waits for its answer.
        if (self) {
            // Brings the button back while the sign-in goes on, so that the next click can reopen
            // the page.
            self->m_panel->setConnecting(false);
            if (opened) {
                self->m_consentPage = consent;
            }
        }
        return opened;
    });
    const Result<void> signedIn = co_await std::move(running);
    if (!self) {
        co_return;
    }
    // The attempt is over either way. A page left here would make the next click reopen a finished
    // sign-in instead of starting a new one.
    m_consentPage.reset();
    m_panel->setConnecting(false);
    if (!signedIn) {
        setError(signedIn.error().message());
        co_return;
    }
    auto listing = loadFolders(true);
    co_await std::move(listing);
}

// After a fresh sign-in the pane shows at once with its loading text; for stored credentials the
// connect panel stays until Drive answers. Callers must have checked that the sources exist.
QCoro::Task<void> DriveConnectionView::loadFolders(bool signedIn)
{
    QPointer<DriveConnectionView> self(this);
    if (signedIn) {
        setConnected(true);
    }
    m_tree->setLoading(true);
    auto listing = drivefolders::topLevel(m_services.sources->driveClient(connectionId()));
    const Result<DriveFolderPick> top = co_await std::move(listing);
    if (!self) {
        co_return;
    }
    m_tree->setLoading(false);
    if (!top) {
        if (isNotSignedIn(top.error())) {
            // Drive does not take the tokens: the user connects anew.
            setConnected(false);
            co_return;
        }
        // Other failures, such as a lost network, do not mean the sign-in is bad, so the pane
        // stays with the message. If no listing has succeeded yet, the Add button remains hidden.
        setConnected(true);
        setError(QStringLiteral("Failed to load Google Drive folders: ") + top.error().message());
        co_return;
    }
    setConnected(true);
    m_tree->setFolders({ *top });
    m_hasFolders = true;
    updateAddRow();
}

// Starts removing the stored credentials without waiting for it, and returns to the connect panel
// with an empty tree.
void DriveConnectionView::switchAccount()
{
    if (m_services.sources) {
        detach(m_services.sources->driveCredentials(connectionId()).remove(), QStringLiteral("Drive sign-out"));
    }
    m_hasFolders = false;
    m_tree->setFolders({});
    // setFolders keeps the selection, so it is dropped separately; otherwise ids from the old
    // account would still be selected under the next one.
    m_tree->clearSelection();
    setConnected(false);
}

void DriveConnectionView::addSelectedFolders()
{
    if (m_adding || m_tree->selectedIds().isEmpty() || !m_services.sources) {
        return;
    }
    QStringList ids(m_tree->selectedIds().cbegin(), m_tree->selectedIds().cend());
    // Makes the order of the request independent of the order in which folders were ticked.
    ids.sort();
    detach(fetchAndAdd(ids), QStringLiteral("Adding Drive folders"));
}

QCoro::Task<void> DriveConnectionView::fetchAndAdd(QStringList ids)
{
    QPointer<DriveConnectionView> self(this);
    // Set before the first wait, so a second click cannot start another add. It is lowered again
    // before the result is examined, so a failure leaves the ticks in place and the button usable.
    m_adding = true;
    updateAddRow();
    auto fetching = drivefolders::withContent(m_services.sources->driveClient(connectionId()), std::move(ids));
    const Result<QList<DriveFolderPick>> folders = co_await std::move(fetching);
    if (!self) {
        co_return;
    }
    m_adding = false;
    updateAddRow();
    if (!folders) {
        print("Error fetching Google Drive folders: ", folders.error());
        setError(QStringLiteral("Failed to fetch selected folders: ") + folders.error().message());
        co_return;
    }
    // The fetch can take a while, so the brain controller may have gone in the meantime. m_brain
    // is also empty when no brain was selected as the sheet was made.
    if (!m_services.brains || !m_brain) {
        setError(QStringLiteral("The brain these folders were chosen for is no longer open."));
        co_return;
    }
    QPointer<BrainViewModel> brains = m_services.brains;
    // Detached, so the add does not depend on the sheet that is about to close.
    detach(brains->integrationAdds().addDriveFolders(*m_brain, m_record.objectId, *folders),
        QStringLiteral("Adding Drive folders"));
    // Closing comes last because it may destroy this view; no member may be used after it.
    if (m_services.close) {
        m_services.close();
    }
}

} // namespace corvane::ui

#include "moc_DriveConnectionSheet.cpp"
