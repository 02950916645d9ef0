#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "integrations/notion/NotionClient.h"
#include "store/Entities.h"
#include "ui/brain/sources/AddSourcesSheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace corvane {
class BrainViewModel;
class IntegrationSources;
} // namespace corvane

namespace corvane::ui {

class AddNewButtonLumeno;

/// The title row of a connection sheet with its close button, and a divider below.
class ConnectionSheetHeader : public QWidget
{
    Q_OBJECT
public:
    ConnectionSheetHeader(const QString& title, std::function<void()> close, QWidget* parent = nullptr);
    QAbstractButton* closeButton() const { return m_close; }

private:
    QAbstractButton* m_close = nullptr;
};

/// What a connection sheet reaches: the brain controller, the connected sources, and how to close
/// the sheet it sits in.
struct ConnectionSheetServices
{
    QPointer<BrainViewModel> brains;
    std::shared_ptr<IntegrationSources> sources;
    std::function<void()> close;
    /// Opens an address in the browser (a help article, Google's sign-in page); false when it
    /// could not be opened. None: links do nothing and Drive cannot sign in.
    std::function<bool(const QUrl&)> openUrl;
};

/// Connects Notion pages to the selected brain: the user pastes an integration token, "Fetch"
/// lists the pages the token can see, the user picks some, and "Add" hands them with the token to
/// the brain controller, which keeps the token in the secret store and indexes the pages. The
/// token lives only in the field while the sheet is open and is never shown or logged.
class NotionConnectionView : public QWidget
{
    Q_OBJECT
public:
    NotionConnectionView(ConnectionSheetServices services, ExternalIntegration record, QWidget* parent = nullptr);

    QLineEdit* tokenField() const { return m_token; }
    AddNewButtonLumeno* fetchButton() const { return m_fetch; }
    AddNewButtonLumeno* addButton() const { return m_add; }
    QListWidget* pageList() const { return m_pages; }
    QCheckBox* selectAll() const { return m_selectAll; }
    QString errorText() const;
    bool isLoading() const { return m_loading; }

    /// The Fetch action: lists the pages for the token in the field.
    void fetchPages();
    /// The Add action: hands the picked pages to the brain controller and closes the sheet.
    void addSelectedPages();

Q_SIGNALS:
    void loadingChanged(bool loading);

private:
    QCoro::Task<void> listPages(SecretString token);
    void showPages(const QList<NotionPage>& pages);
    void setLoading(bool loading);
    void setError(const QString& message);
    void updateAddButton();

    ConnectionSheetServices m_services;
    ExternalIntegration m_record;
    QLineEdit* m_token = nullptr;
    AddNewButtonLumeno* m_fetch = nullptr;
    AddNewButtonLumeno* m_add = nullptr;
    QWidget* m_tokenPane = nullptr;
    QWidget* m_listPane = nullptr;
    QListWidget* m_pages = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_busy = nullptr;
    bool m_loading = false;
};

/// Apple Notes on a system without it: says so plainly, with nothing that waits or connects.
class AppleNotesUnavailableView : public QWidget
{
    Q_OBJECT
public:
    static const QString unavailableText;
    AppleNotesUnavailableView(std::function<void()> close, QWidget* parent = nullptr);
    AddNewButtonLumeno* connectButton() const { return m_connect; }

private:
    AddNewButtonLumeno* m_connect = nullptr;
};

/// Connects a DEVONthink database: the user types or browses to the database, and "Save" adds its
/// "Files.noindex" folder to the selected brain through the integration, once the folder exists.
class DevonthinkConnectionView : public QWidget
{
    Q_OBJECT
public:
    static const QString missingPathText;
    DevonthinkConnectionView(ConnectionSheetServices services, ExternalIntegration record, QWidget* parent = nullptr);

    QLineEdit* pathField() const { return m_path; }
    QAbstractButton* browseButton() const { return m_browse; }
    AddNewButtonLumeno* saveButton() const { return m_save; }
    QString errorText() const;

    /// The folder the typed path stands for: its pieces, with "Files.noindex" added when no piece
    /// is that already, from the root of the disk.
    static QString databaseFolder(const QString& typed);
    void save();

private:
    QCoro::Task<void> browse();

    ConnectionSheetServices m_services;
    ExternalIntegration m_record;
    QLineEdit* m_path = nullptr;
    QAbstractButton* m_browse = nullptr;
    AddNewButtonLumeno* m_save = nullptr;
    QLabel* m_error = nullptr;
};

/// Connects a source that keeps its items in a folder (an Obsidian vault, a Logseq graph, a Roam
/// export, a folder of meeting recordings): one line on what to choose, a help link and "Select
/// Root Folder", which closes the sheet and lets the user pick the folder that is added to the brain.
class FolderConnectionView : public QWidget
{
    Q_OBJECT
public:
    static const QString helpText;
    FolderConnectionView(
        ConnectionSheetServices services, ExternalIntegration record, QUrl helpAddress, QWidget* parent = nullptr);
    QAbstractButton* selectButton() const { return m_select; }
    void selectRootFolder();

private:
    ConnectionSheetServices m_services;
    ExternalIntegration m_record;
    QAbstractButton* m_select = nullptr;
};

/// The connection view for an integration kind inside the add-sources sheet or over an
/// integration card; none for kinds connected elsewhere.
QWidget* makeConnectionView(
    indexing::IntegrationType type, ConnectionSheetServices services, ExternalIntegration record, QWidget* parent);

/// The add-sources sheet's child views for apps: the selected brain's integration of the chosen
/// kind (made when it has none) with its connection view; nothing for other states.
std::function<QWidget*(const sources::AddSourcesNavigationState& state, std::function<void()> close, QWidget* parent)>
connectionChildViews(QPointer<BrainViewModel> brains, std::shared_ptr<IntegrationSources> integrations,
    std::function<bool(const QUrl&)> openUrl = {});

} // namespace corvane::ui
