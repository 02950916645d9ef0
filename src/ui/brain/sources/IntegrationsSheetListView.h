#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "store/Entities.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui::sources {

/// One row of the integrations list: the kind's tile, its title over the count (connected) or
/// the kind's line (available), and a chevron or "Connect" at the right. The whole row is the
/// button.
class IntegrationSheetRow : public QAbstractButton
{
    Q_OBJECT
public:
    IntegrationSheetRow(QString title, QString subtitle, bool connect, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    /// The count line of a connected row ("1.2K files"), the kind's line of an available one;
    /// empty when a connected row has no files counted.
    QString subtitle() const { return m_subtitle; }
    bool offersConnect() const { return m_connect; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_subtitle;
    bool m_connect;
};

/// What the list reaches: the brain controller, and the host's two ways on.
struct IntegrationsSheetListServices
{
    QPointer<BrainViewModel> brains;
    /// A connected integration was chosen: the host shows its files.
    std::function<void(const ExternalIntegration&)> onIntegrationSelected;
    /// Opens the add-sources sheet on its apps tab, at the connection page of the kind.
    std::function<void(indexing::IntegrationType)> showAddSources;
};

/// The page of the integrations source's detail sheet before one integration is chosen: the
/// selected brain's connected integrations, each leading to its files, then the kinds it has not
/// connected, each with Connect. Both lists are drawn again whenever the brain controller changes,
/// so a kind that gets connected moves up.
class IntegrationsSheetListView : public QWidget
{
    Q_OBJECT
public:
    static const QString sharedByOtherMessage;

    explicit IntegrationsSheetListView(IntegrationsSheetListServices services, QWidget* parent = nullptr);

    /// The record's own title, else its kind's ("Unknown" for a kind this program does not know).
    static QString titleOf(const ExternalIntegration& integration);

    /// The records listed as connected and the kinds listed as available, in order.
    QList<ExternalIntegration> connected() const { return m_connected; }
    QList<indexing::IntegrationType> available() const { return m_available; }
    QList<IntegrationSheetRow*> connectedRows() const { return m_connectedRows; }
    QList<IntegrationSheetRow*> availableRows() const { return m_availableRows; }
    /// "AVAILABLE INTEGRATIONS", when that block is shown.
    QLabel* availableHeading() const { return m_heading; }

    /// The Connect action of an available kind.
    void handleConnectIntegration(indexing::IntegrationType type);

public Q_SLOTS:
    void rebuild();

private:
    IntegrationsSheetListServices m_services;
    QVBoxLayout* m_rows = nullptr;
    QList<ExternalIntegration> m_connected;
    QList<indexing::IntegrationType> m_available;
    QList<IntegrationSheetRow*> m_connectedRows;
    QList<IntegrationSheetRow*> m_availableRows;
    QLabel* m_heading = nullptr;
    bool m_rebuildQueued = false;
};

} // namespace corvane::ui::sources
