#include "ui/brain/integrations/IntegrationsPage.h"

#include "ui/engagement/TipAttachment.h"

#include "brain/BrainViewModel.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"
#include "vocabulary/AIProviderEnum.h"

#include <QCheckBox>
#include <QCollator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

using indexing::IntegrationType;

namespace {
QString kindTitle(const std::optional<QString>& stored)
{
    const std::optional<IntegrationType> type = indexing::integrationTypeFromRaw(stored.value_or(QString()));
    return type ? indexing::displayName(*type) : QStringLiteral("Integration");
}
/// The applications' logos are artwork this program does not carry: the kind's initial on a tile.
QPixmap kindMark(const QString& kindName, qreal ratio)
{
    QPixmap mark(QSize(30, 30) * ratio);
    mark.setDevicePixelRatio(ratio);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(CorvaneTheme::Primary::p500().current(), 0.15));
    painter.drawRoundedRect(QRectF(0, 0, 30, 30), 7, 7);
    painter.setPen(CorvaneTheme::Primary::p500().current());
    painter.setFont(corvaneFont(TextStyleType::semiBold, 15));
    painter.drawText(QRectF(0, 0, 30, 30), Qt::AlignCenter, kindName.left(1).toUpper());
    return mark;
}
} // namespace

QList<ExternalIntegration> pageIntegrations(QList<ExternalIntegration> records)
{
    const QString drive = indexing::rawValue(IntegrationType::GoogleDrive);
    records.removeIf([&drive](const ExternalIntegration& record) { return record.integrationType == drive; });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(
        records.begin(), records.end(), [&collator](const ExternalIntegration& a, const ExternalIntegration& b) {
            return collator.compare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
        });
    return records;
}

IntegrationCard::IntegrationCard(const IntegrationsPageServices& services, ExternalIntegration record, QWidget* parent)
    : QFrame(parent)
    , m_services(services)
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("integrationCard"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout();
    const std::optional<IntegrationType> kind
        = indexing::integrationTypeFromRaw(m_record.integrationType.value_or(QString()));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("integrationIcon"));
    m_icon->setFixedSize(30, 30);
    if (kind) {
        m_icon->setPixmap(kindMark(indexing::displayName(*kind), devicePixelRatioF()));
        m_icon->setAccessibleName(indexing::displayName(*kind));
    }
    titleRow->addWidget(m_icon);
    m_title = new CorvaneText(m_record.title.value_or(kindTitle(m_record.integrationType)), TextStyleType::semiBold, 15,
        AssetColor::activeTextLumeno(), 1.0, this);
    m_title->setObjectName(QStringLiteral("integrationTitle"));
    titleRow->addWidget(m_title, 1);
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("integrationTitleEditor"));
    m_editor->hide();
    titleRow->addWidget(m_editor, 1);
    m_rename = new QToolButton(this);
    m_rename->setIcon(symbolIcon(QStringLiteral("pencil"), AssetColor::activeIconLumeno().current(), 12));
    m_rename->setToolTip(QStringLiteral("Rename"));
    m_rename->setAccessibleName(QStringLiteral("Rename"));
    m_rename->setAutoRaise(true);
    m_rename->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_rename);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("integrationMenu"));
    m_menuButton->setIcon(symbolIcon(QStringLiteral("ellipsis"), AssetColor::activeIconLumeno().current(), 14));
    m_menuButton->setAccessibleName(QStringLiteral("More"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setCursor(Qt::PointingHandCursor);
    m_menu = new QMenu(m_menuButton);
    m_menu->addAction(
        QStringLiteral("Delete"), this, [this] { detach(confirmDelete(), QStringLiteral("Deleting an integration")); });
    m_menu->addAction(QStringLiteral("Learn More"), this, [this, kind] {
        if (m_services.openHelpArticle) {
            m_services.openHelpArticle(indexing::helpArticlePath(kind));
        }
    });
    connect(m_menuButton, &QToolButton::clicked, this,
        [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });
    titleRow->addWidget(m_menuButton);
    column->addLayout(titleRow);

    m_path = new QLabel(m_record.mainPath.value_or(QString()), this);
    m_path->setObjectName(QStringLiteral("integrationPath"));
    m_path->setTextFormat(Qt::PlainText);
    m_path->setFont(corvaneFont(TextStyleType::lightText, 12));
    setAdaptiveRole(m_path, QPalette::WindowText, AssetColor::dimHeaderTextLumeno());
    // A long path keeps to one line, cut in the middle where the folder names matter least.
    m_path->setMinimumWidth(0);
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_path);

    auto* actionRow = new QHBoxLayout();
    AddNewButtonLumeno::Options options;
    options.backgroundColor = AssetColor::activeTextLumeno();
    options.foregroundColor = AdaptiveColor { Qt::white, Qt::black };
    if (!m_record.isActive) {
        options.systemIcon = QStringLiteral("link");
    }
    m_main
        = new AddNewButtonLumeno(m_record.isActive ? QStringLiteral("View") : QStringLiteral("Connect"), options, this);
    m_main->setObjectName(QStringLiteral("integrationMainButton"));
    actionRow->addWidget(m_main);
    actionRow->addStretch(1);
    m_autoSync = new QCheckBox(QStringLiteral("Auto-sync"), this);
    // Chosen before connecting too: the files the connection brings then follow their source at once.
    m_autoSync->setChecked(m_record.autoSync);
    actionRow->addWidget(m_autoSync);
    column->addLayout(actionRow);

    m_problem = new QLabel(this);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->hide();
    column->addWidget(m_problem);

    connect(m_rename, &QToolButton::clicked, this, &IntegrationCard::beginRename);
    connect(m_editor, &QLineEdit::returnPressed, this, &IntegrationCard::commitRename);
    connect(m_main, &QAbstractButton::clicked, this, [this] {
        const bool wasConnected = m_record.isActive;
        mainAction();
        if (m_services.synced) {
            m_services.synced->setValue(integrationsCreatedKey, true);
        }
        if (!wasConnected) {
            trackLog(QStringLiteral("Integration Connected"),
                { { QStringLiteral("info"), m_record.title.value_or(QString()) } });
        }
    });
    connect(m_autoSync, &QCheckBox::toggled, this, [this](bool on) {
        if (m_services.brains) {
            detach(updateAutoSync(on), QStringLiteral("Integration auto-sync"));
        }
    });
}

void IntegrationCard::mainAction()
{
    if (m_record.isActive) {
        if (m_services.open) {
            m_services.open(m_record);
        }
        return;
    }
    if (m_services.connect) {
        m_services.connect(m_record);
    }
}

void IntegrationCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    QFrame::mouseDoubleClickEvent(event);
    // While the name is being edited a double click selects in the field, nothing more.
    if (!m_editor->isVisible()) {
        mainAction();
    }
}

QCoro::Task<void> IntegrationCard::updateAutoSync(bool on)
{
    QPointer<IntegrationCard> self(this);
    auto saving = m_services.brains->autoSync().updateIntegrationAutoSync(m_record.objectId, on);
    const Result<void> done = co_await std::move(saving);
    if (!self) {
        co_return;
    }
    if (!done) {
        showProblem(done.error().message());
        co_return;
    }
    m_record.autoSync = on;
}

const QString IntegrationCard::deleteQuestion = QStringLiteral("Do you really want to delete the selected Integration");

// A click away from removing the integration with every file it brought: the user says so first.
QCoro::Task<void> IntegrationCard::confirmDelete()
{
    if (!m_services.alerts || !m_services.brains) {
        co_return;
    }
    QPointer<IntegrationCard> self(this);
    AlertQuestion question;
    question.title = deleteQuestion;
    question.buttons = { QStringLiteral("Yes"), QStringLiteral("No") };
    auto asking = m_services.alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    if (!self || answer.index != 0 || !m_services.brains) {
        co_return;
    }
    if (Result<void> done = m_services.brains->removals().deleteIntegration(m_record.objectId); !done) {
        showProblem(done.error().message());
        co_return;
    }
    Q_EMIT changed();
}

QString IntegrationCard::titleText() const
{
    return m_title->text();
}

QString IntegrationCard::problemText() const
{
    return m_problem->isVisible() ? m_problem->text() : QString();
}

void IntegrationCard::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

void IntegrationCard::beginRename()
{
    m_editor->setText(m_title->text());
    m_title->hide();
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
}

void IntegrationCard::commitRename()
{
    if (!m_services.brains) {
        return;
    }
    if (Result<void> done = m_services.brains->integrations().renameIntegration(m_record.objectId, m_editor->text());
        !done) {
        showProblem(done.error().message());
        return;
    }
    showProblem(QString());
    m_record.title = m_editor->text().trimmed();
    m_title->setText(*m_record.title);
    m_editor->hide();
    m_title->show();
    Q_EMIT changed();
}

IntegrationsPage::IntegrationsPage(IntegrationsPageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("integrationsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->addWidget(new CorvaneText(
        QStringLiteral("Integrations"), TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this));
    titles->addWidget(new CorvaneText(
        QStringLiteral("Supercharge your workflow by integrating your personal knowledge management apps."),
        TextStyleType::regularText, 14, AssetColor::dimHeaderTextLumeno(), 1.0, this));
    header->addLayout(titles, 1);
    AddNewButtonLumeno::Options options;
    options.backgroundColor = AssetColor::activeTextLumeno();
    options.foregroundColor = AdaptiveColor { Qt::white, Qt::black };
    m_add = new AddNewButtonLumeno(QStringLiteral("Add Integration"), options, this);
    m_add->setObjectName(QStringLiteral("addIntegration"));
    m_add->setFixedWidth(177);
    auto* menu = new QMenu(m_add);
    for (const IntegrationType type : addableKinds()) {
        menu->addAction(indexing::displayName(type), this, [this, type] { addIntegration(type); });
    }
    connect(m_add, &QAbstractButton::clicked, this,
        [this, menu] { menu->popup(m_add->mapToGlobal(QPoint(0, m_add->height()))); });
    header->addWidget(m_add, 0, Qt::AlignTop);
    column->addLayout(header);
    attachTip(m_add, chat::InAppTip::IntegrationViewTip);

    // The brain's embedding service cannot be used: nothing it brings in can be searched.
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("embeddingBanner"));
    m_banner->setTextFormat(Qt::PlainText);
    m_banner->setWordWrap(true);
    m_banner->setContentsMargins(12, 8, 12, 8);
    followAppearance(m_banner, [banner = m_banner] {
        banner->setStyleSheet(
            QStringLiteral("#embeddingBanner { color: %1; background: %2; border-radius: 8px; }")
                .arg(CorvaneTheme::Semantic::error().current().name(QColor::HexArgb),
                    withOpacity(CorvaneTheme::Semantic::error().current(), 0.1).name(QColor::HexArgb)));
    });
    m_banner->hide();
    column->addWidget(m_banner);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_gridHost = new QWidget(scroll);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setVerticalSpacing(30);
    m_grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_gridHost);
    scroll->viewport()->installEventFilter(this);
    column->addWidget(scroll, 1);

    auto* video
        = new TextButtonLumenoView(QStringLiteral("Watch Video"), QStringLiteral("play.circle.fill"), true, this);
    video->setObjectName(QStringLiteral("watchVideo"));
    connect(video, &QAbstractButton::clicked, this, [this] {
        const QUrl address = m_services.tutorialVideo ? m_services.tutorialVideo() : QUrl();
        if (address.isValid() && !address.scheme().isEmpty() && m_services.openUrl) {
            m_services.openUrl(address);
        }
    });
    m_watchVideo = video;
    column->addSpacing(10);
    column->addWidget(video, 0, Qt::AlignLeft);

    if (m_services.brains) {
        connect(m_services.brains.data(), &ObservableObject::objectWillChange, this, &IntegrationsPage::refreshSoon);
        // A change of brain is checked once it settles, and only when it is another brain.
        auto* settle = new QTimer(this);
        settle->setSingleShot(true);
        settle->setInterval(300);
        connect(settle, &QTimer::timeout, this, [this] {
            const std::optional<BrainItemNew> brain
                = m_services.brains ? m_services.brains->selectedBrain.get() : std::nullopt;
            const std::optional<QUuid> id = brain ? std::optional<QUuid>(brain->brainId) : std::nullopt;
            if (id == m_lastValidatedBrain) {
                return;
            }
            m_lastValidatedBrain = id;
            checkEmbedding();
        });
        m_services.brains->selectedBrain.subscribe(
            this, [settle](const std::optional<BrainItemNew>&) { settle->start(); });
        settle->start();
    }
    refresh();
}

QString IntegrationsPage::bannerText() const
{
    return m_banner->isVisible() ? m_banner->text() : QString();
}

namespace integrations_page_detail {

QCoro::Task<void> showEmbeddingProblem(QPointer<QLabel> banner,
    std::function<QCoro::Task<std::optional<QString>>(QString, QString)> check, QString provider, QString model)
{
    auto checking = check(std::move(provider), std::move(model));
    const std::optional<QString> problem = co_await std::move(checking);
    if (!banner) {
        co_return;
    }
    banner->setText(problem.value_or(QString()));
    banner->setVisible(!banner->text().isEmpty());
}

} // namespace integrations_page_detail

void IntegrationsPage::checkEmbedding()
{
    const std::optional<BrainItemNew> brain = m_services.brains ? m_services.brains->selectedBrain.get() : std::nullopt;
    const QString provider = brain ? brain->provider.value_or(QString()) : QString();
    if (provider.isEmpty() || !aiProvider::fromRaw(provider) || !m_services.checkEmbedding) {
        m_banner->clear();
        m_banner->hide();
        return;
    }
    detach(integrations_page_detail::showEmbeddingProblem(
               QPointer<QLabel>(m_banner), m_services.checkEmbedding, provider, brain->model.value_or(QString())),
        QStringLiteral("Integrations embedding check"));
}

QList<IntegrationType> IntegrationsPage::addableKinds()
{
    return { IntegrationType::AppleNotes, IntegrationType::Devonthink, IntegrationType::Loqseq, IntegrationType::Notion,
        IntegrationType::Obsidian, IntegrationType::Roam, IntegrationType::Zoom };
}

void IntegrationsPage::addIntegration(IntegrationType type)
{
    if (!m_services.brains) {
        return;
    }
    trackLog(QStringLiteral("New Integration Added"), { { QStringLiteral("info"), indexing::displayName(type) } });
    if (Result<void> added = m_services.brains->integrations().addIntegration(type); !added) {
        return;
    }
    refresh();
}

void IntegrationsPage::refreshSoon()
{
    if (m_pending) {
        return;
    }
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        refresh();
    });
}

void IntegrationsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page is where the integrations' guided sequence starts.
    chat::tipParameters::setCanShow(chat::InAppTip::IntegrationViewTip, true);
    checkEmbedding();
}

void IntegrationsPage::refresh()
{
    for (IntegrationCard* card : std::as_const(m_cards)) {
        m_grid->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    if (!m_services.brains) {
        return;
    }
    const bool shared = m_services.brains->selectedBrain.get() && m_services.brains->selectedBrain.get()->sharedByOther;
    m_add->setVisible(!shared);
    for (const ExternalIntegration& record :
        pageIntegrations(m_services.brains->integrations().selectedBrainIntegrations())) {
        auto* card = new IntegrationCard(m_services, record, m_gridHost);
        connect(card, &IntegrationCard::changed, this, &IntegrationsPage::refreshSoon);
        m_cards.append(card);
    }
    m_columns = 0;
    placeCards();
}

void IntegrationsPage::placeCards()
{
    // As many 320-point columns as the page's visible width holds (not the grid's own width, which
    // the columns already placed keep wide), decided again whenever it changes.
    const QWidget* shown = m_gridHost->parentWidget() ? m_gridHost->parentWidget() : m_gridHost;
    const int margins = m_grid->contentsMargins().left() + m_grid->contentsMargins().right();
    const int columns = std::max(1, (shown->width() - margins) / 320);
    if (columns == m_columns) {
        return;
    }
    m_columns = columns;
    for (IntegrationCard* card : std::as_const(m_cards)) {
        m_grid->removeWidget(card);
    }
    for (int column = 0; column < m_grid->columnCount(); ++column) {
        m_grid->setColumnStretch(column, 0);
    }
    for (qsizetype index = 0; index < m_cards.size(); ++index) {
        m_grid->addWidget(m_cards.at(index), int(index) / columns, int(index) % columns);
    }
    for (int column = 0; column < columns; ++column) {
        m_grid->setColumnStretch(column, 1);
    }
}

bool IntegrationsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gridHost->parentWidget() && event->type() == QEvent::Resize) {
        placeCards();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_IntegrationsPage.cpp"
