#pragma once

#include "brain/DriveFolderFiles.h"
#include "foundation/Result.h"
#include "ui/brain/integrations/ConnectionSheets.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <optional>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane::ui {

/// What the Drive sheet shows while no account is connected: a title, one line and "Connect
/// Google Drive", or while the sign-in opens, "Connecting to Google Drive...".
class DriveConnectPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DriveConnectPanel(std::function<void()> connectAction, QWidget* parent = nullptr);
    void setConnecting(bool connecting);
    bool isConnecting() const;
    AddNewButtonLumeno* connectButton() const { return m_connect; }

private:
    QStackedWidget* m_pages = nullptr;
    AddNewButtonLumeno* m_connect = nullptr;
};

/// The Drive's folders as a tree whose levels are read only when the user opens a folder; each
/// folder has a switch. Turning a folder on or off does the same to every folder its record holds
/// below it (50 levels at most). The chosen ids are the tree's; a folder that fails to open shows
/// why, with "Retry".
class DriveFolderTree : public QWidget
{
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<Result<QList<DriveFolderPick>>>(QString folderId)>;
    static constexpr int maxSelectionDepth = 50;

    explicit DriveFolderTree(Loader loadChildren, QWidget* parent = nullptr);

    void setLoading(bool loading);
    void setFolders(const QList<DriveFolderPick>& folders);
    const QSet<QString>& selectedIds() const { return m_selected; }
    void clearSelection();
    QTreeWidget* tree() const { return m_tree; }
    /// The row of a folder id among the rows built so far.
    QTreeWidgetItem* rowOf(const QString& folderId) const;
    /// Switches a row's folder on or off, with what its record holds below it.
    void setChosen(QTreeWidgetItem* row, bool chosen);
    QString shownState() const;

Q_SIGNALS:
    void selectionChanged();

private:
    QTreeWidgetItem* addRow(QTreeWidgetItem* parent, const DriveFolderPick& folder);
    void onExpanded(QTreeWidgetItem* row);
    QCoro::Task<void> loadChildren(QString folderId);
    void showError(QTreeWidgetItem* row, const QString& message);
    void refreshChecks();
    void showState();

    Loader m_load;
    QStackedWidget* m_pages = nullptr;
    QTreeWidget* m_tree = nullptr;
    QHash<QString, DriveFolderPick> m_records;
    QHash<QString, QTreeWidgetItem*> m_rows;
    QSet<QString> m_loaded;
    QSet<QString> m_loading;
    QSet<QString> m_selected;
    bool m_isLoading = false;
    bool m_updating = false;
};

/// Connects a brain's Google Drive: signs the connection in through the browser (when it is not
/// signed in already), shows the Drive's folders and adds the chosen ones, with everything below
/// them, to the brain that was selected when the sheet opened.
class DriveConnectionView : public QWidget
{
    Q_OBJECT
public:
    DriveConnectionView(ConnectionSheetServices services, ExternalIntegration record, QWidget* parent = nullptr);

    DriveConnectPanel* connectPanel() const { return m_panel; }
    DriveFolderTree* folderTree() const { return m_tree; }
    QAbstractButton* switchAccountButton() const { return m_switch; }
    AddNewButtonLumeno* addButton() const { return m_add; }
    QString errorText() const;
    bool isConnected() const { return m_connected; }

    void connectDrive();
    void switchAccount();
    void addSelectedFolders();

private:
    QCoro::Task<void> checkSignedIn();
    QCoro::Task<void> signIn();
    /// Lists the top of the Drive; `signedIn`: a sign-in just finished, so the tree shows while it loads.
    QCoro::Task<void> loadFolders(bool signedIn);
    QCoro::Task<void> fetchAndAdd(QStringList ids);
    QString connectionId() const;
    void setConnected(bool connected);
    void setError(const QString& message);
    void updateAddRow();

    ConnectionSheetServices m_services;
    ExternalIntegration m_record;
    std::optional<QUuid> m_brain;
    DriveConnectPanel* m_panel = nullptr;
    QWidget* m_connectedPane = nullptr;
    DriveFolderTree* m_tree = nullptr;
    QAbstractButton* m_switch = nullptr;
    AddNewButtonLumeno* m_add = nullptr;
    QLabel* m_error = nullptr;
    bool m_connected = false;
    // The consent page of the sign-in under way: another Connect click shows it again rather than
    // starting a second listener.
    std::optional<QUrl> m_consentPage;
    bool m_hasFolders = false;
    bool m_adding = false;
};

} // namespace corvane::ui
