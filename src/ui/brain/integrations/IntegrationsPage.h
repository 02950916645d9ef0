#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "store/Entities.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace corvane {
class AlertService;
class BrainViewModel;
} // namespace corvane

namespace corvane::ui {

class AddNewButtonLumeno;

/// What the integrations page reaches besides the brain controller.
struct IntegrationsPageServices
{
    QPointer<BrainViewModel> brains;
    /// Asks before a card's Delete removes an integration; none: Delete does nothing.
    QPointer<AlertService> alerts;
    /// Presents the connection sheet of an integration that is not connected yet.
    std::function<void(const ExternalIntegration& record)> connect;
    /// Shows the files that came through a connected integration.
    std::function<void(const ExternalIntegration& record)> open;
};

/// The integrations of the selected brain shown by the page, in the order of their titles
/// (without regard to case; untitled first). Drive connections are managed from their own sheet
/// and are not listed.
QList<ExternalIntegration> pageIntegrations(QList<ExternalIntegration> records);

/// One integration of the brain: its name (renamed in place), whether its files follow their
/// source, and its main action (Connect, or Open once connected); Delete asks, then removes it
/// with every file it brought.
class IntegrationCard : public QFrame
{
    Q_OBJECT
public:
    static const QString deleteQuestion;

    IntegrationCard(const IntegrationsPageServices& services, ExternalIntegration record, QWidget* parent = nullptr);

    const ExternalIntegration& record() const { return m_record; }
    QString titleText() const;
    AddNewButtonLumeno* mainButton() const { return m_main; }
    QToolButton* renameButton() const { return m_rename; }
    QLineEdit* titleEditor() const { return m_editor; }
    QToolButton* deleteButton() const { return m_delete; }
    QCheckBox* autoSyncSwitch() const { return m_autoSync; }
    /// The last refusal of the controller (a rename, a delete), shown on the card; empty when none.
    QString problemText() const;

Q_SIGNALS:
    /// The record changed in the store (renamed, deleted, switched): the page lists again.
    void changed();

private:
    void beginRename();
    void commitRename();
    void showProblem(const QString& text);
    QCoro::Task<void> confirmDelete();
    QCoro::Task<void> updateAutoSync(bool on);

    IntegrationsPageServices m_services;
    ExternalIntegration m_record;
    QLabel* m_title = nullptr;
    QLineEdit* m_editor = nullptr;
    QToolButton* m_rename = nullptr;
    QToolButton* m_delete = nullptr;
    QCheckBox* m_autoSync = nullptr;
    AddNewButtonLumeno* m_main = nullptr;
    QLabel* m_problem = nullptr;
};

/// The integrations page of the selected brain: a grid of cards and "Add Integration", which
/// makes a new, unconnected integration of the chosen kind. Follows the brain controller.
class IntegrationsPage : public QWidget
{
    Q_OBJECT
public:
    explicit IntegrationsPage(IntegrationsPageServices services, QWidget* parent = nullptr);

    QList<IntegrationCard*> cards() const { return m_cards; }
    AddNewButtonLumeno* addButton() const { return m_add; }
    /// The kinds "Add Integration" offers, in its menu's order.
    static QList<indexing::IntegrationType> addableKinds();
    /// "Add Integration" with the kind chosen.
    void addIntegration(indexing::IntegrationType type);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshSoon();
    void placeCards();

    IntegrationsPageServices m_services;
    AddNewButtonLumeno* m_add = nullptr;
    QGridLayout* m_grid = nullptr;
    QWidget* m_gridHost = nullptr;
    QList<IntegrationCard*> m_cards;
    int m_columns = 0;
    bool m_pending = false;
};

} // namespace corvane::ui
