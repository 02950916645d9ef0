#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "store/Entities.h"

#include <QFrame>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGridLayout;
class QMenu;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QToolButton;

namespace corvane {
class AlertService;
class BrainViewModel;
class KeyValueStore;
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
    /// Opens the support site's article at a path; none: "Learn More" does nothing.
    std::function<bool(const QString& path)> openHelpArticle;
    /// Opens an address in the browser ("Watch Video").
    std::function<bool(const QUrl& address)> openUrl;
    /// The synced store that remembers the user has set an integration going.
    std::shared_ptr<KeyValueStore> synced;
    /// The address of the integrations tutorial video.
    std::function<QUrl()> tutorialVideo;
    /// Checks the brain's embedding service (provider raw value, model); the problem to show, or
    /// none when it can be used.
    std::function<QCoro::Task<std::optional<QString>>(QString provider, QString model)> checkEmbedding;
};

/// The synced key set once the user has pressed an integration card's main button.
inline const QString integrationsCreatedKey = QStringLiteral("IsIntegrationsCreated");
/// The setting with the address of the integrations tutorial video.
inline const QString integrationsTutorialVideoKey = QStringLiteral("integrationsTutorialVideoURL");

/// The integrations of the selected brain shown by the page, in the order of their titles
/// (without regard to case; untitled first). Drive connections are managed from their own sheet
/// and are not listed.
QList<ExternalIntegration> pageIntegrations(QList<ExternalIntegration> records);

/// One integration of the brain: its kind's mark, its name (renamed in place), its path, whether
/// its files follow their source, and its main action (Connect, or View once connected; a double
/// click does the same); its menu's Delete asks, then removes it with every file it brought, and
/// "Learn More" opens the kind's help article.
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
    /// The card's menu button ("Delete", "Learn More").
    QToolButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }
    QLabel* iconLabel() const { return m_icon; }
    QLabel* pathLabel() const { return m_path; }
    QCheckBox* autoSyncSwitch() const { return m_autoSync; }
    /// The last refusal of the controller (a rename, a delete), shown on the card; empty when none.
    QString problemText() const;

Q_SIGNALS:
    /// The record changed in the store (renamed, deleted, switched): the page lists again.
    void changed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// Connect, or show the files of a connected integration.
    void mainAction();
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
    QToolButton* m_menuButton = nullptr;
    QMenu* m_menu = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_path = nullptr;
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

public:
    QAbstractButton* watchVideoButton() const { return m_watchVideo; }
    /// The embedding service's problem shown over the cards; empty when none shows.
    QString bannerText() const;

private:
    void checkEmbedding();
    void refreshSoon();
    void placeCards();

    IntegrationsPageServices m_services;
    AddNewButtonLumeno* m_add = nullptr;
    QAbstractButton* m_watchVideo = nullptr;
    QLabel* m_banner = nullptr;
    std::optional<QUuid> m_lastValidatedBrain;
    QGridLayout* m_grid = nullptr;
    QWidget* m_gridHost = nullptr;
    QList<IntegrationCard*> m_cards;
    int m_columns = 0;
    bool m_pending = false;
};

} // namespace corvane::ui
