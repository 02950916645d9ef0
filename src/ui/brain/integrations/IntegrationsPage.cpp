#include "ui/brain/integrations/IntegrationsPage.h"

#include "ui/engagement/TipAttachment.h"

#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "ui/kit/AddNewButton.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QCheckBox>
#include <QCollator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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
    m_title = new CorvaneText(m_record.title.value_or(kindTitle(m_record.integrationType)), TextStyleType::semiBold, 15,
        AssetColor::activeTextLumeno(), 1.0, this);
    m_title->setObjectName(QStringLiteral("integrationTitle"));
    titleRow->addWidget(m_title, 1);
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("integrationTitleEditor"));
    m_editor->hide();
    titleRow->addWidget(m_editor, 1);
    m_rename = new QToolButton(this);
    m_rename->setText(QStringLiteral("Rename"));
    m_rename->setAutoRaise(true);
    m_rename->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_rename);
    m_delete = new QToolButton(this);
    m_delete->setText(QStringLiteral("Delete"));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_delete);
    column->addLayout(titleRow);

    column->addWidget(new CorvaneText(kindTitle(m_record.integrationType), TextStyleType::regularText, 12,
        AssetColor::dimHeaderTextLumeno(), 1.0, this));

    auto* actionRow = new QHBoxLayout();
    m_autoSync = new QCheckBox(QStringLiteral("Auto Sync"), this);
    m_autoSync->setChecked(m_record.autoSync);
    // Only what came through a connection can follow its source.
    m_autoSync->setEnabled(m_record.isActive);
    actionRow->addWidget(m_autoSync);
    actionRow->addStretch(1);
    AddNewButtonLumeno::Options options;
    options.backgroundColor = AssetColor::activeTextLumeno();
    options.foregroundColor = AdaptiveColor { Qt::white, Qt::black };
    m_main
        = new AddNewButtonLumeno(m_record.isActive ? QStringLiteral("Open") : QStringLiteral("Connect"), options, this);
    m_main->setObjectName(QStringLiteral("integrationMainButton"));
    actionRow->addWidget(m_main);
    column->addLayout(actionRow);

    m_problem = new QLabel(this);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->hide();
    column->addWidget(m_problem);

    connect(m_rename, &QToolButton::clicked, this, &IntegrationCard::beginRename);
    connect(m_editor, &QLineEdit::returnPressed, this, &IntegrationCard::commitRename);
    connect(m_main, &QAbstractButton::clicked, this, [this] {
        if (m_record.isActive) {
            if (m_services.open) {
                m_services.open(m_record);
            }
            return;
        }
        trackLog(QStringLiteral("Integration Connected"),
            { { QStringLiteral("info"), kindTitle(m_record.integrationType) } });
        if (m_services.connect) {
            m_services.connect(m_record);
        }
    });
    connect(m_autoSync, &QCheckBox::toggled, this, [this](bool on) {
        if (m_services.brains) {
            detach(updateAutoSync(on), QStringLiteral("Integration auto-sync"));
        }
    });
    connect(m_delete, &QToolButton::clicked, this,
        [this] { detach(confirmDelete(), QStringLiteral("Deleting an integration")); });
}

QCoro::Task<void> IntegrationCard::updateAutoSync(bool on)
{
    QPointer<IntegrationCard> self(this);
    auto saving = m_services.brains->updateIntegrationAutoSync(m_record.objectId, on);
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
    if (Result<void> done = m_services.brains->deleteIntegration(m_record.objectId); !done) {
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
    if (Result<void> done = m_services.brains->renameIntegration(m_record.objectId, m_editor->text()); !done) {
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

    if (m_services.brains) {
        connect(m_services.brains.data(), &ObservableObject::objectWillChange, this, &IntegrationsPage::refreshSoon);
    }
    refresh();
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
    if (Result<void> added = m_services.brains->addIntegration(type); !added) {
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
    for (const ExternalIntegration& record : pageIntegrations(m_services.brains->selectedBrainIntegrations())) {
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
