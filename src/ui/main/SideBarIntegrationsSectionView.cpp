#include "ui/main/SideBarIntegrationsSectionView.h"

#include "brain/BrainViewModel.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IntegrationButtonRow.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <algorithm>

#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

using indexing::IntegrationType;

namespace integrations_section_detail {

/// The last branch of the tree: a dashed corner and "more".
class MoreBranchButton : public HoverButton
{
public:
    explicit MoreBranchButton(QWidget* parent)
        : HoverButton(parent)
    {
        setObjectName(QStringLiteral("integrationsMore"));
        setText(QStringLiteral("more"));
        setFont(corvaneFont(TextStyleType::regularText, 12));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return QSize(20 + 35 + 160 + 8, 30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen dashed(KitColor::textFeildBorderColor().current(), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dashed.setDashPattern({ 2, 3 });
        painter.setPen(dashed);
        const qreal middle = 20 + 17.5;
        const qreal corner = height() / 2.0;
        painter.drawLine(QPointF(middle, 0), QPointF(middle, corner));
        painter.drawLine(QPointF(middle, corner), QPointF(middle + 18, corner));
        const QRectF box(20 + 35, 2, 160, height() - 4);
        if (isHovered()) {
            fillRounded(painter, box, 6, AssetColor::selectedBGLumeno().current());
        }
        QColor text = AssetColor::nonActiveTextLumeno().current();
        text.setAlphaF(text.alphaF() * 0.7);
        painter.setPen(text);
        painter.setFont(font());
        painter.drawText(box.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, this->text());
    }
};

const QList<IntegrationType> defaultIntegrations { IntegrationType::AppleNotes, IntegrationType::Notion };

} // namespace integrations_section_detail

using integrations_section_detail::defaultIntegrations;

const QString SideBarIntegrationsSectionView::deleteAlertTitle
    = QStringLiteral("Do you really want to delete the selected Integration");
const QString SideBarIntegrationsSectionView::sharedByOtherMessage
    = QStringLiteral("You can't add data to this brain as it is shared by another user.");

IntegrationRowLook integrationRowLook(const std::optional<QString>& storedType, const std::optional<QString>& title)
{
    const std::optional<IntegrationType> type = indexing::integrationTypeFromRaw(storedType.value_or(QString()));
    IntegrationRowLook look;
    if (!type) {
        look.title = QStringLiteral("Unknown");
    } else {
        switch (*type) {
        case IntegrationType::AppleNotes:
            look = { QStringLiteral("AppleNotes"), QStringLiteral("Apple Notes") };
            break;
        case IntegrationType::Devonthink:
            look = { QStringLiteral("DevonThinkLogo"), QStringLiteral("Devonthink") };
            break;
        case IntegrationType::GoogleDrive:
            look = { QStringLiteral("GoogleDrive"), QStringLiteral("Google Drive") };
            break;
        case IntegrationType::Loqseq:
            look = { QStringLiteral("loqseqLogo"), QStringLiteral("Loqseq") };
            break;
        case IntegrationType::Notion:
            look = { QStringLiteral("notionIntegrationIcon"), QStringLiteral("Notion") };
            break;
        case IntegrationType::Obsidian:
            look = { QStringLiteral("ObsidianLogo"), QStringLiteral("Obsidian") };
            break;
        case IntegrationType::Roam:
            look = { QStringLiteral("RoamResearch"), QStringLiteral("Roam") };
            break;
        case IntegrationType::Zoom:
            look = { QStringLiteral("Zoom"), QStringLiteral("Zoom") };
            break;
        }
    }
    if (title) {
        look.title = *title;
    }
    return look;
}

QString integrationCountKey(const std::optional<QUuid>& externalIntegrationID)
{
    const QString id
        = externalIntegrationID ? externalIntegrationID->toString(QUuid::WithoutBraces).toUpper() : QString();
    return id + QStringLiteral("allFiles");
}

IntegrationsSectionSource integrationsSectionSource(
    BrainViewModel& controller, std::function<std::optional<int>(const QString& key)> fileCount)
{
    QPointer<BrainViewModel> brains(&controller);
    IntegrationsSectionSource source;
    source.observed = &controller;
    source.connected = [brains] {
        return brains ? brains->integrations().getConnectedIntegrations() : QList<ExternalIntegration>();
    };
    source.fileCount = std::move(fileCount);
    source.deleteIntegration = [brains](const QUuid& record) -> Result<void> {
        if (!brains) {
            return {};
        }
        return brains->removals().deleteIntegration(record);
    };
    source.sharedByOther = [brains] {
        return brains && brains->selectedBrain.get() && brains->selectedBrain.get()->sharedByOther;
    };
    source.addBanner = [brains](LumenoErrorItem item) {
        if (brains) {
            brains->errorListView.update([&item](QList<LumenoErrorItem>& items) { items.append(item); });
        }
    };
    source.resetNavigation = [brains] {
        if (brains) {
            brains->filteredNavigationPath.set({});
        }
    };
    return source;
}

SideBarIntegrationsSectionView::SideBarIntegrationsSectionView(
    mainwindow::MainWindowModel& owner, IntegrationsSectionSource source, AlertService* alerts, QWidget* parent)
    : QWidget(parent)
    , m_owner(owner)
    , m_source(std::move(source))
    , m_alerts(alerts)
{
    setObjectName(QStringLiteral("integrationsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_list = new QVBoxLayout;
    m_list->setSpacing(2);
    layout->addLayout(m_list);
    m_more = new integrations_section_detail::MoreBranchButton(this);
    connect(m_more, &QAbstractButton::clicked, this, [this] { chooseMore(); });
    layout->addWidget(m_more);
    auto later = [this] {
        if (m_pending) {
            return;
        }
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            refresh();
        });
    };
    connect(&m_owner, &ObservableObject::objectWillChange, this, later);
    if (m_source.observed) {
        connect(m_source.observed.data(), &ObservableObject::objectWillChange, this, later);
    }
    refresh();
}

std::optional<ExternalIntegration> SideBarIntegrationsSectionView::recordOf(IntegrationButtonRow* row) const
{
    for (const RowInfo& info : m_info) {
        if (info.row == row) {
            return info.record;
        }
    }
    return std::nullopt;
}

QString SideBarIntegrationsSectionView::iconNameOf(IntegrationButtonRow* row) const
{
    for (const RowInfo& info : m_info) {
        if (info.row == row) {
            return info.iconName;
        }
    }
    return {};
}

void SideBarIntegrationsSectionView::refresh()
{
    const QList<ExternalIntegration> connected
        = m_source.connected ? m_source.connected() : QList<ExternalIntegration>();
    QList<ShownRow> shown;
    for (const ExternalIntegration& integration : connected) {
        const int count = m_source.fileCount
            ? m_source.fileCount(integrationCountKey(integration.externalIntergrationID)).value_or(0)
            : 0;
        const bool selected = m_owner.externalIntegrationID.get() == integration.externalIntergrationID
            && m_owner.selectedContent.get() == indexing::BrainFileType::Integrations;
        shown.append({ integrationRowLook(integration.integrationType, integration.title), count, true, selected,
            integration.objectId, integration.externalIntergrationID });
    }
    QList<IntegrationType> defaults;
    // Whether a default kind is connected is read off the same list: the section refreshes many
    // times while a run indexes, and asking the store again for each kind cost a query each.
    for (IntegrationType type : defaultIntegrations) {
        const bool isConnected
            = std::any_of(connected.cbegin(), connected.cend(), [type](const ExternalIntegration& integration) {
                  return integration.integrationType == indexing::rawValue(type);
              });
        if (!isConnected) {
            defaults.append(type);
            shown.append({ integrationRowLook(indexing::rawValue(type), std::nullopt), 0, false, false, {}, {} });
        }
    }
    // The owner and the brains announce changes many times while a run indexes, mostly with
    // nothing here changed: the rows are made again only when what they show did.
    const qreal ratio = devicePixelRatioF();
    const QColor iconColor = AssetColor::activeIconLumeno().current();
    if (m_shown && *m_shown == shown && m_shownIcons == std::pair(iconColor, ratio)) {
        return;
    }
    m_shown = shown;
    m_shownIcons = { iconColor, ratio };
    for (IntegrationButtonRow* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    m_info.clear();
    auto add = [this, ratio, iconColor](const ShownRow& look, std::optional<ExternalIntegration> record) {
        auto* row = new IntegrationButtonRow(symbolPixmap(look.look.iconName, iconColor, 16, ratio), look.look.title,
            look.count, look.connected, look.selected, this);
        row->setObjectName(
            look.connected ? QStringLiteral("connectedIntegration") : QStringLiteral("defaultIntegration"));
        m_list->addWidget(row);
        m_rows.append(row);
        m_info.append({ row, look.look.iconName, record });
        return row;
    };
    for (qsizetype i = 0; i < connected.size(); ++i) {
        const ExternalIntegration& integration = connected[i];
        IntegrationButtonRow* row = add(shown[i], integration);
        connect(row, &QAbstractButton::clicked, this, [this, integration] { showIntegration(integration); });
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, integration](const QPoint& at) {
            QMenu menu(row);
            menu.addAction(QStringLiteral("Delete"), this,
                [this, integration] { detach(requestDelete(integration), QStringLiteral("Deleting an integration")); });
            menu.exec(row->mapToGlobal(at));
        });
    }
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        const IntegrationType type = defaults[i];
        IntegrationButtonRow* row = add(shown[connected.size() + i], std::nullopt);
        connect(row, &QAbstractButton::clicked, this, [this, type] { chooseDefault(type); });
    }
}

QCoro::Task<void> SideBarIntegrationsSectionView::requestDelete(ExternalIntegration integration)
{
    if (!m_alerts) {
        co_return;
    }
    QPointer<SideBarIntegrationsSectionView> self(this);
    AlertQuestion question;
    question.title = deleteAlertTitle;
    question.buttons = { QStringLiteral("Yes"), QStringLiteral("No") };
    auto asking = m_alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    if (!self || answer.index != 0 || !m_source.deleteIntegration) {
        co_return;
    }
    Result<void> deleted = m_source.deleteIntegration(integration.objectId);
    if (!deleted) {
        if (m_alerts) {
            m_alerts->showError(QStringLiteral("The integration could not be deleted"), deleted.error().message());
        }
        co_return;
    }
    refresh();
}

void SideBarIntegrationsSectionView::showIntegration(const ExternalIntegration& integration)
{
    m_owner.externalIntegrationID.set(integration.externalIntergrationID);
    m_owner.selectedContent.set(indexing::BrainFileType::Integrations);
    m_owner.currentFilter.set(mainwindow::FilterBrainFileStatus::allFiles);
    if (m_source.resetNavigation) {
        m_source.resetNavigation();
    }
}

void SideBarIntegrationsSectionView::chooseDefault(IntegrationType type)
{
    if (m_source.sharedByOther && m_source.sharedByOther()) {
        if (m_source.addBanner) {
            m_source.addBanner(
                LumenoErrorItem { QUuid::createUuid(), sharedByOtherMessage, LumenoErrorType::warning, 5.0 });
        }
        return;
    }
    Q_EMIT connectionRequested(type);
}

void SideBarIntegrationsSectionView::chooseMore()
{
    m_owner.selectedContent.set(indexing::BrainFileType::Integrations);
    m_owner.currentFilter.set(mainwindow::FilterBrainFileStatus::allFiles);
    if (m_source.resetNavigation) {
        m_source.resetNavigation();
    }
    if (m_owner.externalIntegrationID.get()) {
        m_owner.externalIntegrationID.set(std::nullopt);
    }
}

} // namespace corvane::ui

#include "moc_SideBarIntegrationsSectionView.cpp"
