#include "ui/brain/integrations/ConnectionSheets.h"

#include "brain/BrainViewModel.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "integrations/IntegrationSources.h"
#include "platform/FileChooser.h"
#include "ui/brain/integrations/DriveConnectionSheet.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QDir>
#include <QFileInfo>

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {
const QString notionHelpAddress = QStringLiteral("https://www.notion.so/help/create-integrations-with-the-notion-api");
constexpr int pageIdRole = Qt::UserRole + 1;

AddNewButtonLumeno* sheetButton(const QString& title, QWidget* parent)
{
    AddNewButtonLumeno::Options options;
    options.backgroundColor = AssetColor::activeTextLumeno();
    // The label takes the window's colour, so it reads on the dark fill in light and the light one in dark.
    options.foregroundColor = AdaptiveColor { Qt::white, Qt::black };
    auto* button = new AddNewButtonLumeno(title, options, parent);
    button->setFixedWidth(100);
    return button;
}
} // namespace

ConnectionSheetHeader::ConnectionSheetHeader(const QString& title, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    auto* row = new QHBoxLayout();
    row->addWidget(new CorvaneText(title, TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this));
    row->addStretch(1);
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("connectionSheetClose"));
    closeButton->setText(QStringLiteral("✕"));
    closeButton->setAutoRaise(true);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setAccessibleName(QStringLiteral("Close"));
    connect(closeButton, &QToolButton::clicked, this, [close] {
        if (close) {
            close();
        }
    });
    m_close = closeButton;
    row->addWidget(closeButton);
    column->addLayout(row);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
}

NotionConnectionView::NotionConnectionView(
    ConnectionSheetServices services, ExternalIntegration record, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("notionConnectionView"));
    setMinimumWidth(584);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 10);
    column->setSpacing(20);
    column->addWidget(new ConnectionSheetHeader(QStringLiteral("Add Notion"), m_services.close, this));

    m_tokenPane = new QWidget(this);
    auto* tokenColumn = new QVBoxLayout(m_tokenPane);
    tokenColumn->setContentsMargins(0, 0, 0, 0);
    m_token = new QLineEdit(m_tokenPane);
    m_token->setObjectName(QStringLiteral("notionToken"));
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setPlaceholderText(QStringLiteral("ntn_"));
    m_token->setFixedHeight(35);
    tokenColumn->addWidget(m_token);
    auto* buttons = new QHBoxLayout();
    auto* learnMore = new QPushButton(QStringLiteral("Learn More"), m_tokenPane);
    learnMore->setFlat(true);
    learnMore->setCursor(Qt::PointingHandCursor);
    connect(learnMore, &QPushButton::clicked, this, [this] {
        if (m_services.openUrl) {
            m_services.openUrl(QUrl(notionHelpAddress));
        }
    });
    buttons->addWidget(learnMore);
    buttons->addStretch(1);
    m_busy = new QLabel(QStringLiteral("Fetching pages…"), m_tokenPane);
    m_busy->setObjectName(QStringLiteral("notionBusy"));
    m_busy->hide();
    buttons->addWidget(m_busy);
    buttons->addStretch(1);
    m_fetch = sheetButton(QStringLiteral("Fetch"), m_tokenPane);
    m_fetch->setObjectName(QStringLiteral("notionFetch"));
    connect(m_fetch, &QAbstractButton::clicked, this, &NotionConnectionView::fetchPages);
    buttons->addWidget(m_fetch);
    tokenColumn->addLayout(buttons);
    column->addWidget(m_tokenPane);

    m_listPane = new QWidget(this);
    auto* listColumn = new QVBoxLayout(m_listPane);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QCheckBox(QStringLiteral("Select All"), m_listPane);
    listColumn->addWidget(m_selectAll);
    m_pages = new QListWidget(m_listPane);
    m_pages->setObjectName(QStringLiteral("notionPages"));
    m_pages->setMinimumHeight(200);
    listColumn->addWidget(m_pages);
    m_listPane->hide();
    column->addWidget(m_listPane);
    connect(m_selectAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < m_pages->count(); ++i) {
            m_pages->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    });
    connect(m_pages, &QListWidget::itemChanged, this, [this] { updateAddButton(); });

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("notionError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    QPalette alert = m_error->palette();
    alert.setColor(QPalette::WindowText, QColor(0xd9, 0x3b, 0x3b));
    m_error->setPalette(alert);
    m_error->hide();
    column->addWidget(m_error);

    auto* addRow = new QHBoxLayout();
    addRow->addStretch(1);
    m_add = sheetButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("notionAdd"));
    m_add->setEnabled(false);
    m_add->hide();
    connect(m_add, &QAbstractButton::clicked, this, &NotionConnectionView::addSelectedPages);
    addRow->addWidget(m_add);
    column->addLayout(addRow);
    column->addStretch(1);

    // Ctrl+Return presses whichever of Fetch and Add is showing.
    auto* submit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(submit, &QShortcut::activated, this, [this] {
        if (m_listPane->isVisible()) {
            if (m_add->isEnabled()) {
                addSelectedPages();
            }
        } else if (!m_loading) {
            fetchPages();
        }
    });
}

QString NotionConnectionView::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

void NotionConnectionView::setLoading(bool loading)
{
    m_loading = loading;
    m_busy->setVisible(loading);
    m_fetch->setEnabled(!loading);
    Q_EMIT loadingChanged(loading);
}

void NotionConnectionView::setError(const QString& message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

void NotionConnectionView::fetchPages()
{
    if (m_loading) {
        return;
    }
    const QString token = m_token->text().trimmed();
    if (token.isEmpty()) {
        setError(QStringLiteral("Please enter your Notion integration token."));
        return;
    }
    if (!m_services.sources) {
        setError(QStringLiteral("Notion cannot be reached from this version."));
        return;
    }
    setError(QString());
    setLoading(true);
    detach(listPages(SecretString(token)), QStringLiteral("Notion page listing"));
}

QCoro::Task<void> NotionConnectionView::listPages(SecretString token)
{
    QPointer<NotionConnectionView> self(this);
    NotionClient client = m_services.sources->notionClient(std::move(token));
    auto searching = client.searchPages();
    const Result<QList<NotionPage>> pages = co_await std::move(searching);
    if (!self) {
        co_return;
    }
    setLoading(false);
    if (!pages) {
        setError(pages.error().message());
        co_return;
    }
    if (pages->isEmpty()) {
        setError(
            QStringLiteral("No pages were found. Share your pages with the integration in Notion, then fetch again."));
        co_return;
    }
    showPages(*pages);
}

void NotionConnectionView::showPages(const QList<NotionPage>& pages)
{
    m_pages->clear();
    for (const NotionPage& page : pages) {
        auto* item = new QListWidgetItem(page.url, m_pages);
        item->setData(pageIdRole, page.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (!page.title.isEmpty()) {
            item->setToolTip(page.title);
        }
    }
    m_tokenPane->hide();
    m_listPane->show();
    m_add->show();
    updateAddButton();
}

void NotionConnectionView::updateAddButton()
{
    bool any = false;
    for (int i = 0; i < m_pages->count() && !any; ++i) {
        any = m_pages->item(i)->checkState() == Qt::Checked;
    }
    m_add->setEnabled(any);
}

void NotionConnectionView::addSelectedPages()
{
    QStringList chosen;
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->item(i)->checkState() == Qt::Checked) {
            chosen.append(m_pages->item(i)->text());
        }
    }
    if (chosen.isEmpty() || !m_services.brains) {
        return;
    }
    QPointer<BrainViewModel> brains = m_services.brains;
    detach(brains->integrationAdds().addNotion(
               chosen, SecretString(m_token->text().trimmed()), m_record.externalIntergrationID.value_or(QUuid()), {}),
        QStringLiteral("Adding Notion pages"));
    m_token->clear();
    if (m_services.close) {
        m_services.close();
    }
}

const QString AppleNotesUnavailableView::unavailableText
    = QStringLiteral("Apple Notes is unavailable on this system, so its notes cannot be connected to a brain.");

AppleNotesUnavailableView::AppleNotesUnavailableView(std::function<void()> close, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appleNotesUnavailable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 10);
    column->setSpacing(20);
    column->addWidget(new ConnectionSheetHeader(QStringLiteral("Apple Notes"), close, this));
    auto* text = new CorvaneText(
        unavailableText, TextStyleType::regularText, 14, AssetColor::dimHeaderTextLumeno(), 1.0, this);
    text->setObjectName(QStringLiteral("appleNotesUnavailableText"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    m_connect = sheetButton(QStringLiteral("Connect"), this);
    m_connect->setEnabled(false);
    // A Connect that cannot act is drawn faded, so it does not invite a click that does nothing.
    const AdaptiveColor fill = AssetColor::activeTextLumeno();
    m_connect->setBackgroundColor({ withOpacity(fill.light, 0.35), withOpacity(fill.dark, 0.35) });
    row->addWidget(m_connect);
    column->addLayout(row);
    column->addStretch(1);
}

const QString DevonthinkConnectionView::missingPathText
    = QStringLiteral("The path doesn't exist or permission was denied.");

namespace {
const QUrl devonthinkHelpAddress(QStringLiteral("https://support.corvane.app/articles/connect-devonthink"));

QPushButton* learnMoreLink(ConnectionSheetServices& services, QUrl address, QWidget* parent)
{
    auto* link = new QPushButton(QStringLiteral("Learn More"), parent);
    link->setObjectName(QStringLiteral("learnMoreLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // A link, not a button: small, in the faded purple of the sheets' help links.
    QFont small = link->font();
    small.setPixelSize(12);
    link->setFont(small);
    setAdaptiveRole(link, QPalette::ButtonText, AssetColor::darkPurple(), 0.5);
    QObject::connect(link, &QPushButton::clicked, parent, [open = services.openUrl, address] {
        if (open && address.isValid() && !address.isRelative()) {
            open(address);
        }
    });
    return link;
}

/// "Integrate" and the kind's title, the title of the folder and database sheets.
QString integrateTitle(indexing::IntegrationType type)
{
    switch (type) {
    case indexing::IntegrationType::Devonthink:
        return QStringLiteral("Integrate Devonthink");
    case indexing::IntegrationType::Loqseq:
        return QStringLiteral("Integrate Loqseq");
    case indexing::IntegrationType::Obsidian:
        return QStringLiteral("Integrate Obsidian");
    case indexing::IntegrationType::Roam:
        return QStringLiteral("Integrate Roam");
    default:
        return QStringLiteral("Integrate ") + indexing::displayName(type);
    }
}

QLabel* alertLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette alert = label->palette();
    alert.setColor(QPalette::WindowText, QColor(0xd9, 0x3b, 0x3b));
    label->setPalette(alert);
    label->hide();
    return label;
}
} // namespace

DevonthinkConnectionView::DevonthinkConnectionView(
    ConnectionSheetServices services, ExternalIntegration record, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("devonthinkConnectionView"));
    setFixedWidth(584);
    setMinimumHeight(190);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 15, 20, 10);
    column->setSpacing(10);
    column->addWidget(
        new ConnectionSheetHeader(integrateTitle(indexing::IntegrationType::Devonthink), m_services.close, this));
    column->addStretch(1);
    auto* fieldRow = new QHBoxLayout();
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("devonthinkPath"));
    m_path->setPlaceholderText(QStringLiteral("/Library/Application/Devonthink"));
    m_path->setFixedHeight(35);
    QFont font = m_path->font();
    font.setPointSize(14);
    m_path->setFont(font);
    fieldRow->addWidget(m_path, 1);
    auto* browseButton = new QPushButton(QStringLiteral("Browse…"), this);
    browseButton->setObjectName(QStringLiteral("devonthinkBrowse"));
    browseButton->setCursor(Qt::PointingHandCursor);
    connect(
        browseButton, &QPushButton::clicked, this, [this] { detach(browse(), QStringLiteral("Choosing a database")); });
    m_browse = browseButton;
    fieldRow->addWidget(browseButton);
    column->addLayout(fieldRow);
    auto* row = new QHBoxLayout();
    row->addWidget(learnMoreLink(m_services, devonthinkHelpAddress, this));
    row->addStretch(1);
    m_save = sheetButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("devonthinkSave"));
    connect(m_save, &QAbstractButton::clicked, this, &DevonthinkConnectionView::save);
    row->addWidget(m_save);
    column->addLayout(row);
    m_error = alertLabel(QStringLiteral("devonthinkError"), this);
    column->addWidget(m_error);
    column->addStretch(1);
}

QString DevonthinkConnectionView::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

QString DevonthinkConnectionView::databaseFolder(const QString& typed)
{
    QStringList pieces = typed.split(u'/', Qt::SkipEmptyParts);
    if (!pieces.contains(QStringLiteral("Files.noindex"))) {
        pieces.append(QStringLiteral("Files.noindex"));
    }
    return u'/' + pieces.join(u'/');
}

QCoro::Task<void> DevonthinkConnectionView::browse()
{
    QPointer<DevonthinkConnectionView> self(this);
    std::shared_ptr<FileChooser> chooser = m_services.brains ? m_services.brains->fileChooser() : nullptr;
    if (!chooser) {
        co_return;
    }
    auto choosing = chooser->chooseFolder(QStringLiteral("Choose the DEVONthink database"));
    const QString chosen = co_await std::move(choosing);
    if (!self || chosen.isEmpty()) {
        co_return;
    }
    m_path->setText(chosen);
}

void DevonthinkConnectionView::save()
{
    const QString folder = databaseFolder(m_path->text().trimmed());
    // Checked here, so a mistyped path is said at once instead of after the sheet closed.
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isReadable()) {
        m_error->setText(missingPathText);
        m_error->show();
        return;
    }
    m_error->hide();
    if (!m_services.brains) {
        return;
    }
    QPointer<BrainViewModel> brains = m_services.brains;
    detach(brains->integrationAdds().addIntegrationPaths({ folder }, m_record.objectId),
        QStringLiteral("Adding a DEVONthink database"));
    if (m_services.close) {
        m_services.close();
    }
}

const QString FolderConnectionView::helpText = QStringLiteral("Choose your root folder to integrate");

FolderConnectionView::FolderConnectionView(
    ConnectionSheetServices services, ExternalIntegration record, QUrl helpAddress, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("folderConnectionView"));
    setMinimumSize(450, 200);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(5);
    const std::optional<indexing::IntegrationType> type
        = indexing::integrationTypeFromRaw(m_record.integrationType.value_or(QString()));
    column->addWidget(new ConnectionSheetHeader(
        type ? integrateTitle(*type) : m_record.title.value_or(QString()), m_services.close, this));
    column->addStretch(1);
    auto* line = new QHBoxLayout();
    line->addStretch(1);
    line->addWidget(
        new CorvaneText(helpText, TextStyleType::regularText, 14, AssetColor::activeTextLumeno(), 1.0, this));
    line->addWidget(learnMoreLink(m_services, helpAddress, this));
    line->addStretch(1);
    column->addLayout(line);
    column->addSpacing(25);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    auto* select = new QPushButton(QStringLiteral("Select Root Folder"), this);
    select->setObjectName(QStringLiteral("selectRootFolder"));
    select->setCursor(Qt::PointingHandCursor);
    connect(select, &QPushButton::clicked, this, &FolderConnectionView::selectRootFolder);
    m_select = select;
    buttonRow->addWidget(select);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);
    column->addStretch(1);
}

void FolderConnectionView::selectRootFolder()
{
    QPointer<BrainViewModel> brains = m_services.brains;
    const QUuid record = m_record.objectId;
    // The sheet goes first; the chooser and what follows belong to the brain.
    if (m_services.close) {
        m_services.close();
    }
    if (brains) {
        detach(brains->integrationAdds().chooseIntegrationPaths(record), QStringLiteral("Choosing a note folder"));
    }
}

QWidget* makeConnectionView(
    indexing::IntegrationType type, ConnectionSheetServices services, ExternalIntegration record, QWidget* parent)
{
    switch (type) {
    case indexing::IntegrationType::Notion:
        return new NotionConnectionView(std::move(services), std::move(record), parent);
    case indexing::IntegrationType::AppleNotes:
        return new AppleNotesUnavailableView(std::move(services.close), parent);
    case indexing::IntegrationType::Devonthink:
        return new DevonthinkConnectionView(std::move(services), std::move(record), parent);
    case indexing::IntegrationType::Obsidian:
        return new FolderConnectionView(std::move(services), std::move(record),
            QUrl(QStringLiteral("https://support.corvane.app/articles/connect-obsidian")), parent);
    case indexing::IntegrationType::Loqseq:
        return new FolderConnectionView(std::move(services), std::move(record),
            QUrl(QStringLiteral("https://support.corvane.app/articles/connect-logseq")), parent);
    case indexing::IntegrationType::Roam:
        return new FolderConnectionView(std::move(services), std::move(record),
            QUrl(QStringLiteral("https://support.corvane.app/articles/connect-roam")), parent);
    case indexing::IntegrationType::Zoom:
        return new FolderConnectionView(std::move(services), std::move(record),
            QUrl(QStringLiteral("https://support.corvane.app/articles/integrate-zoom-meetings")), parent);
    case indexing::IntegrationType::GoogleDrive:
        return new DriveConnectionView(std::move(services), std::move(record), parent);
    default:
        return nullptr;
    }
}

std::function<QWidget*(const sources::AddSourcesNavigationState& state, std::function<void()> close, QWidget* parent)>
connectionChildViews(QPointer<BrainViewModel> brains, std::shared_ptr<IntegrationSources> integrations,
    std::function<bool(const QUrl&)> openUrl)
{
    return [brains, integrations, openUrl](const sources::AddSourcesNavigationState& state, std::function<void()> close,
               QWidget* parent) -> QWidget* {
        if (state.kind != sources::AddSourcesNavigationState::Kind::integration || !state.integration || !brains) {
            return nullptr;
        }
        // Made once, when the sheet turns to the app, never while it is drawn.
        const std::optional<ExternalIntegration> record
            = brains->integrations().getOrCreateIntegration(*state.integration);
        if (!record) {
            return nullptr;
        }
        return makeConnectionView(
            *state.integration, { brains, integrations, std::move(close), openUrl }, *record, parent);
    };
}

} // namespace corvane::ui

#include "moc_ConnectionSheets.cpp"
