/*
 * Builds the detail sheet of one source: a header with sync, help and close, a row with back and
 * add, room for banners, and below them a file list. For integrations the list of integrations
 * comes first, and choosing one hides it and puts that integration's files in its place; back
 * climbs out of open folders before it returns there. m_selected says which of the two is showing,
 * and the header's title and count follow it. Model, brain controller and source figures drive the
 * header through refresh(). The sheet owns the model that its header refers to, so the child
 * widgets must be destroyed before it.
 */
#include "ui/brain/sources/SourceDetailSheetView.h"

#include "ui/engagement/TipAttachment.h"

#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/sources/IntegrationsSheetListView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::sources {

using indexing::BrainFileType;

const QUrl UnifiedSourceDetailHeader::autoSyncHelp { QStringLiteral("https://help.corvane.app/articles/auto-sync") };

namespace source_detail_detail {

// Dynamic property that holds a button's symbol name, so that paintTextButton can draw the icon
// again in a new colour without being told which symbol it is.
const char* const symbolProperty = "corvaneSymbol";

// The symbol and words of a text button in the accent of the current appearance.
void paintTextButton(QToolButton* button)
{
    const int iconSize = button->iconSize().width();
    const QColor accent = CorvaneTheme::Primary::p500().current();
    button->setIcon(symbolIcon(button->property(symbolProperty).toString(), accent, iconSize));
    // The palette is set only when the colour differs, because each setPalette sends the button a
    // change event and a repaint.
    QPalette palette = button->palette();
    if (palette.color(QPalette::ButtonText) != accent) {
        palette.setColor(QPalette::ButtonText, accent);
        button->setPalette(palette);
    }
}

QToolButton* textButton(const QString& symbol, const QString& text, int iconSize, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // An empty text makes an icon-only button, as for the help button; otherwise the words stand
    // beside the symbol.
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setProperty(symbolProperty, symbol);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setText(text);
    QFont font = corvaneFont(TextStyleType::mediumText, 13);
    button->setFont(font);
    // Reads the symbol property and the icon size back from the button, so both have to be set
    // above.
    paintTextButton(button);
    return button;
}

bool isAppearanceChange(const QEvent* event)
{
    return event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
}

} // namespace source_detail_detail

using namespace source_detail_detail;

QToolButton* makeAddFilesInlineButton(const QString& title, QWidget* parent)
{
    auto* add = textButton(QStringLiteral("plus"), title, 12, parent);
    add->setObjectName(QStringLiteral("addFilesInline"));
    return add;
}

// Takes a button from makeAddFilesInlineButton: the symbol is read from the property set there.
void paintAddFilesInlineButton(QToolButton* button)
{
    paintTextButton(button);
}

// Keeps a reference to the model, not a copy: whoever owns the model has to destroy this header
// first.
UnifiedSourceDetailHeader::UnifiedSourceDetailHeader(SourceDetailModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("sourceDetailHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(32, 32);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new CorvaneText(
        SourceDetailModel::title(model.kind()), TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this);
    m_title->setObjectName(QStringLiteral("sourceTitle"));
    m_count = new CorvaneText(QString(), TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 1.0, this);
    m_count->setObjectName(QStringLiteral("sourceCount"));
    texts->addWidget(m_title);
    texts->addWidget(m_count);
    row->addLayout(texts);
    row->addStretch(1);

    m_help = textButton(QStringLiteral("info.circle"), QString(), 14, this);
    m_help->setObjectName(QStringLiteral("autoSyncHelp"));
    m_help->setToolTip(QStringLiteral("Learn more about Auto Sync"));
    connect(m_help, &QToolButton::clicked, this, &UnifiedSourceDetailHeader::helpRequested);
    row->addWidget(m_help);
    m_sync = textButton(QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Sync Now"), 12, this);
    m_sync->setObjectName(QStringLiteral("syncNow"));
    m_sync->setToolTip(QStringLiteral("To sync new files in folder, enable Auto Sync"));
    // The sync runs as a detached task, so the click returns at once. Progress comes back through
    // isSyncing, which changes the button's text and state in refresh().
    connect(m_sync, &QToolButton::clicked, this,
        [this] { detach(m_model.syncNow(), QStringLiteral("Sync Now of a source")); });
    row->addWidget(m_sync);
    attachTip(m_sync, chat::InAppTip::ReSyncBrainFilesViewTip);
    m_close = IconButtonLumenoView::closeButton(15, this);
    m_close->setObjectName(QStringLiteral("sourceDetailClose"));
    m_close->setToolTip(QStringLiteral("Close"));
    connect(m_close, &QAbstractButton::clicked, this, &UnifiedSourceDetailHeader::closeRequested);
    row->addWidget(m_close);

    model.isSyncing.subscribe(this, [this](const bool&) { refresh(); });
    applyColors();
    // The count label was created empty; this first call fills it and sets the state of the sync
    // button.
    refresh();
}

void UnifiedSourceDetailHeader::applyColors()
{
    m_icon->setPixmap(symbolPixmap(
        SourceDetailModel::symbol(m_model.kind()), CorvaneTheme::Primary::p500().current(), 20, devicePixelRatioF()));
    paintTextButton(m_help);
    // Replaces the accent icon that paintTextButton has just set: the help symbol is quieter than
    // the sync button. The order of the two calls matters.
    m_help->setIcon(symbolIcon(QStringLiteral("info.circle"), CorvaneTheme::Text::tertiary().current(), 14));
    paintTextButton(m_sync);
    // HexArgb keeps the alpha in the colour's name; the plain form would drop it and make the 0.18
    // hover ground opaque.
    const QString sheet = QStringLiteral("QToolButton { padding: 8px 12px; border-radius: 8px; background: %1; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(CorvaneTheme::Primary::subtle().current().name(QColor::HexArgb),
                                  withOpacity(CorvaneTheme::Primary::p500().current(), 0.18).name(QColor::HexArgb));
    // Setting a style sheet makes Qt polish the button again, so an unchanged one is not set a
    // second time.
    if (m_sync->styleSheet() != sheet) {
        m_sync->setStyleSheet(sheet);
    }
}

void UnifiedSourceDetailHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // m_sync is made after the icon and the help button, so once it is set, everything applyColors
    // touches exists.
    if (isAppearanceChange(event) && m_sync) {
        applyColors();
    }
}

// Switches the header between one integration and the whole source. Passing std::nullopt and a
// null controller, as backToIntegrations does, brings back the source's own title and count.
void UnifiedSourceDetailHeader::showIntegration(std::optional<ExternalIntegration> integration, BrainViewModel* brains)
{
    m_integration = std::move(integration);
    m_brains = brains;
    refresh();
}

void UnifiedSourceDetailHeader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // "Sync Now" explains itself the first times a source's detail is open.
    chat::tipParameters::setCanShow(chat::InAppTip::ReSyncBrainFilesViewTip, true);
}

// Writes every text from current state, so it can be called at any time and any number of times.
// The integration form needs both the record and the controller; if either is missing, the
// source's own title and count are shown.
void UnifiedSourceDetailHeader::refresh()
{
    if (m_integration && m_brains) {
        // Takes the total the cache holds now and waits for nothing. chooseIntegration starts the
        // fetch after its first call here, and a change of the figures then leads to another
        // refresh.
        const int total
            = m_brains->sourceFigures()
                  .cachedSourceStatistics(BrainFileType::Integrations, m_integration->externalIntergrationID)
                  .total;
        // The title carries the plain number, for example "Notes (12)", while the count line below
        // words the same total.
        m_title->setText(
            IntegrationsSheetListView::titleOf(*m_integration) + QStringLiteral(" (") + QString::number(total) + u')');
        m_count->setText(SourceDetailModel::countLine(total, std::nullopt));
    } else {
        m_title->setText(SourceDetailModel::title(m_model.kind()));
        m_count->setText(m_model.countLine());
    }
    m_sync->setEnabled(m_model.canSync());
    m_sync->setText(m_model.isSyncing.get() ? QStringLiteral("Syncing…") : QStringLiteral("Sync Now"));
}

SourceDetailSheetView::SourceDetailSheetView(
    ConnectedSource source, SourceDetailSheetServices services, QWidget* parent)
    : QDialog(parent)
    , m_model(std::make_unique<SourceDetailModel>(source, services.model))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("sourceDetailSheet"));
    // Closing also deletes the sheet, so it has to be created with new, and a pointer kept
    // elsewhere may dangle after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(SourceDetailModel::title(source.brainFileType));
    resize(960, 800);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_header = new UnifiedSourceDetailHeader(*m_model, this);
    connect(m_header, &UnifiedSourceDetailHeader::closeRequested, this, &QDialog::reject);
    connect(m_header, &UnifiedSourceDetailHeader::helpRequested, this, [this] {
        if (m_services.openUrl) {
            m_services.openUrl(UnifiedSourceDetailHeader::autoSyncHelp);
        }
    });
    column->addWidget(m_header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    m_divider = divider;
    column->addWidget(divider);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(20, 8, 20, 0);
    auto* back = new BackButtonLumenoView(this);
    back->setObjectName(QStringLiteral("sourceDetailBack"));
    // Hidden at first: there is nothing to go back to until a folder is opened or an integration
    // is chosen.
    back->hide();
    connect(back, &QAbstractButton::clicked, this, &SourceDetailSheetView::backTapped);
    m_back = back;
    actions->addWidget(back);
    actions->addStretch(1);
    auto* add = makeAddFilesInlineButton(SourceDetailModel::addButtonTitle(source.brainFileType), this);
    connect(add, &QToolButton::clicked, this, &SourceDetailSheetView::addTapped);
    m_add = add;
    actions->addWidget(add);
    column->addLayout(actions);
    // The banners of the brain and of the program take a place of their own above the list: laid
    // over it, a five-second toast hid the rows the user had opened the sheet to read.
    m_bannerRoom = new QWidget(this);
    m_bannerRoom->setObjectName(QStringLiteral("sourceBannerRoom"));
    markBannerRoom(m_bannerRoom);
    column->addWidget(m_bannerRoom);
    // Needs m_divider and m_add, which are both set by now.
    applyColors();
    // Kept because chooseIntegration adds its file list to this column later.
    m_column = column;
    if (source.brainFileType == BrainFileType::Integrations) {
        // No integration chosen yet: the brain's integrations, each leading to its own files.
        IntegrationsSheetListServices list;
        list.brains = m_services.model.brains;
        list.onIntegrationSelected = [this](const ExternalIntegration& integration) {
            chooseIntegration(integration);
        };
        list.showAddSources = m_services.connectIntegration;
        m_integrations = new IntegrationsSheetListView(std::move(list), this);
        column->addWidget(m_integrations, 1);
    } else if (m_services.files.brains) {
        m_files = makeBrainFileList(
            m_services.files, { source.brainFileType, std::nullopt }, source, m_services.alerts, this);
        column->addWidget(m_files, 1);
        // Must follow the assignment of m_files, from which it gets the controller.
        followFolderTrail();
    }
    // The header's "Sync Now" follows the brain controller (runs), its figures the sources' counts.
    if (BrainViewModel* brains = m_services.model.brains) {
        // Queued, so the header reads the state after the code that sent the signal has finished,
        // not in the middle of its change. With m_header as the context, the connections end when
        // the header is destroyed.
        const auto refreshHeader = [header = m_header] {
            QMetaObject::invokeMethod(header, &UnifiedSourceDetailHeader::refresh, Qt::QueuedConnection);
        };
        connect(brains, &ObservableObject::objectWillChange, m_header, refreshHeader);
        connect(&brains->sourceFigures(), &ObservableObject::objectWillChange, m_header, refreshHeader);
        detach(brains->sourceFigures().refreshSourceMetadata(source.brainFileType, std::nullopt),
            QStringLiteral("Source statistics of the detail sheet"));
    }
}

QAbstractButton* SourceDetailSheetView::addButton() const
{
    return m_add;
}

void SourceDetailSheetView::applyColors()
{
    QPalette palette = this->palette();
    const QColor card = AssetColor::contentCardLumeno().current();
    // setPalette sends a PaletteChange to this same sheet, which leads through changeEvent back
    // into applyColors. The comparison ends that loop: the nested pass finds the colour already in
    // place.
    if (palette.color(QPalette::Window) != card) {
        palette.setColor(QPalette::Window, card);
        setPalette(palette);
    }
    // A plain QFrame line is drawn in the WindowText colour, so that is the role to set.
    QPalette line = m_divider->palette();
    const QColor border = CorvaneTheme::border().current();
    if (line.color(QPalette::WindowText) != border) {
        line.setColor(QPalette::WindowText, border);
        m_divider->setPalette(line);
    }
    paintTextButton(m_add);
}

void SourceDetailSheetView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The divider is made before m_add, so a set m_add means that applyColors finds both.
    if (isAppearanceChange(event) && m_add) {
        applyColors();
    }
}

SourceDetailSheetView::~SourceDetailSheetView()
{
    // The views hold the model: they go first. A row deletes the popovers it opened in this window,
    // which are children of the sheet too, so each child is looked at again before it goes.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // A QPointer turns null when its object is deleted. If deleting the file list takes a popover
    // with it, that popover's entry is null at its turn, and deleting null does nothing.
    QList<QPointer<QWidget>> guarded(children.begin(), children.end());
    for (const QPointer<QWidget>& child : guarded) {
        delete child.data();
    }
}

void SourceDetailSheetView::fitToRoom()
{
    const QScreen* screen = this->screen();
    if (!screen) {
        return;
    }
    // The title bar stands on the screen too. Before its first showing the sheet has no frame yet:
    // the window it opens over has one from the same desktop.
    int frame = frameExtraHeight(this);
    if (const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) {
        frame = std::max(frame, frameExtraHeight(over));
    }
    const QRect room = screen->availableGeometry();
    // 960 x 800 is the upper limit. In a room of 1280 x 720 with a frame of 28 the sheet becomes
    // 960 x 692; on a larger screen it gets its full size. Since showEvent calls this, the size is
    // worked out anew at each showing.
    resize(std::min(960, room.width()), std::min(800, room.height() - frame));
}

void SourceDetailSheetView::showEvent(QShowEvent* event)
{
    // The size is settled first, so that keepOnScreen works with the final one.
    fitToRoom();
    QDialog::showEvent(event);
    keepOnScreen(this);
}

void SourceDetailSheetView::chooseIntegration(const ExternalIntegration& integration)
{
    // A record without its id has no files of its own to show: the list stays.
    if (!integration.externalIntergrationID || !m_services.files.brains || m_selected) {
        return;
    }
    m_selected = integration;
    // Hidden, not deleted: backToIntegrations shows the same widget again.
    m_integrations->hide();
    m_files = makeBrainFileList(m_services.files, { BrainFileType::Integrations, integration.externalIntergrationID },
        m_model->source(), m_services.alerts, this);
    m_column->addWidget(m_files, 1);
    // Shown directly, because at the top of the integration's list the folder trail is still
    // empty.
    m_back->show();
    followFolderTrail();
    BrainViewModel* brains = m_services.model.brains;
    m_header->showIntegration(integration, brains);
    if (brains) {
        detach(brains->sourceFigures().refreshSourceMetadata(
                   BrainFileType::Integrations, integration.externalIntergrationID),
            QStringLiteral("Statistics of an integration"));
    }
}

filelist::BrainFileListController* SourceDetailSheetView::fileListController() const
{
    // Gives null both when there is no list yet and when the list is of another type; callers have
    // to check for it.
    auto* list = qobject_cast<BrainListViewLumeno*>(m_files);
    return list ? list->controller() : nullptr;
}

void SourceDetailSheetView::followFolderTrail()
{
    filelist::BrainFileListController* controller = fileListController();
    if (!controller) {
        return;
    }
    // Back is offered while a folder is open, and while an integration's files are shown.
    controller->previousBrainNameList.subscribe(
        m_files, [this](const QStringList& trail) { m_back->setVisible(!trail.isEmpty() || m_selected.has_value()); });
}

void SourceDetailSheetView::backTapped()
{
    // A folder opened inside the sheet is left one level at a time; only at the top of the list
    // does back leave the integration.
    if (filelist::BrainFileListController* controller = fileListController()) {
        const int depth = int(controller->previousBrainNameList.get().size());
        if (depth > 0) {
            // The argument is a position in the trail: with three folders open the call passes 2,
            // with one open it passes 0. The trail's own change then updates the back button.
            controller->backButtonTapped(depth - 1);
            return;
        }
    }
    // Does nothing for a source other than integrations, since m_selected is never set there.
    backToIntegrations();
}

void SourceDetailSheetView::backToIntegrations()
{
    if (!m_selected) {
        return;
    }
    // Cleared first, so that a late change of the folder trail no longer counts an integration as
    // chosen.
    m_selected.reset();
    if (m_files) {
        m_files->hide();
        // Deletion waits for the event loop, so calls still running in the list can finish.
        // m_files is cleared at once, so fileListController does not reach the outgoing list in
        // the meantime.
        m_files->deleteLater();
        m_files = nullptr;
    }
    m_back->hide();
    m_header->showIntegration(std::nullopt, nullptr);
    // Rebuilt while still hidden, so the user sees the present integrations and not those from
    // before the choice.
    m_integrations->rebuild();
    m_integrations->show();
}

void SourceDetailSheetView::addTapped()
{
    runAddAction(*m_model, m_services);
}

// Shared by the sheet and the inline view. The model decides what adding means for its kind, and
// this function only carries it out through the host's callbacks; a callback that is not set makes
// the action do nothing.
void runAddAction(SourceDetailModel& model, const SourceDetailSheetServices& services)
{
    const SourceDetailModel::AddAction action = model.add();
    const QString kind = indexing::rawValue(model.kind());
    switch (action) {
    case SourceDetailModel::AddAction::chooseFiles:
        // Logged before the callback is checked, so the click is recorded even if the host gave
        // none. The addSources case writes no such entry here.
        trackLog(QStringLiteral("SourceDetail.AddFiles.Clicked"), { { QStringLiteral("brainFileType"), kind } });
        if (services.chooseFiles) {
            services.chooseFiles();
        }
        break;
    case SourceDetailModel::AddAction::addWebPages:
    case SourceDetailModel::AddAction::addVideos:
        trackLog(QStringLiteral("SourceDetail.AddFiles.Clicked"), { { QStringLiteral("brainFileType"), kind } });
        if (services.addWebContent) {
            services.addWebContent(
                action == SourceDetailModel::AddAction::addVideos ? BrainFileType::YouTube : BrainFileType::WebURL);
        }
        break;
    case SourceDetailModel::AddAction::addSources:
        if (services.addSources) {
            services.addSources();
        }
        break;
    case SourceDetailModel::AddAction::refusedShared:
    // These outcomes are listed by name instead of under a default, so the compiler can warn when
    // a new action is left out of the switch.
    case SourceDetailModel::AddAction::nothing:
        break;
    }
}

} // namespace corvane::ui::sources

#include "moc_SourceDetailSheetView.cpp"
