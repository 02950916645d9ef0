#pragma once

#include "brain/filelist/BrainFileListController.h"
#include "integrations/sources/SourceDetailModel.h"

#include <QDialog>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace corvane {
class AlertService;
class BrainViewModel;
} // namespace corvane

namespace corvane::ui::sources {

class IntegrationsSheetListView;

/// What the detail sheet of one connected source reaches.
struct SourceDetailSheetServices
{
    SourceDetailModel::Services model;
    /// The file list of the source (its own rows, never the brain controller's list).
    filelist::BrainFileListServices files;
    AlertService* alerts = nullptr;
    /// The add actions: files and folders, the add-web sheet of a kind, the add-sources sheet.
    std::function<void()> chooseFiles;
    std::function<void(indexing::BrainFileType kind)> addWebContent;
    std::function<void()> addSources;
    /// The add-sources sheet on its apps tab, opened at the connection page of the kind.
    std::function<void(indexing::IntegrationType kind)> connectIntegration;
    /// Opens the help article on auto sync.
    std::function<bool(const QUrl&)> openUrl;
};

/// The add button of a source's detail ("Add Files", "Add Webpages"…): a plus and the title in the
/// accent, without a bezel.
QToolButton* makeAddFilesInlineButton(const QString& title, QWidget* parent);
/// Paints the add button in the accent of the current appearance, again after every switch of it.
void paintAddFilesInlineButton(QToolButton* button);
/// Runs the add action of the source's kind (the shared-brain refusal included) through the
/// services: the file chooser, the add-web sheet of the kind or the add-sources sheet.
void runAddAction(SourceDetailModel& model, const SourceDetailSheetServices& services);

/// The head of the source detail sheet: the kind's symbol, its title and count line, the help
/// link about auto sync, "Sync Now" (a spinner-free busy state while the sync runs; off while
/// any run indexes) and the close button.
class UnifiedSourceDetailHeader : public QWidget
{
    Q_OBJECT
public:
    UnifiedSourceDetailHeader(SourceDetailModel& model, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    QAbstractButton* syncButton() const { return m_sync; }
    QAbstractButton* helpButton() const { return m_help; }
    QAbstractButton* closeButton() const { return m_close; }

    static const QUrl autoSyncHelp;

    /// The title and count of one chosen integration instead of the source's; none: the source's.
    void showIntegration(std::optional<ExternalIntegration> integration, BrainViewModel* brains);

Q_SIGNALS:
    void closeRequested();
    void helpRequested();

public Q_SLOTS:
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The colours of the current appearance, again after every switch of it.
    void applyColors();

    SourceDetailModel& m_model;
    std::optional<ExternalIntegration> m_integration;
    QPointer<BrainViewModel> m_brains;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_help = nullptr;
    QToolButton* m_sync = nullptr;
    QAbstractButton* m_close = nullptr;
};

/// The sheet (960 × 800) with the detail of one connected source of the selected brain: its
/// header, the add button of its kind and its file list. The integrations source lists the
/// brain's integrations first; choosing one shows its files. Back leaves a folder opened in the
/// list one level at a time, then returns to the integrations.
/// Closing it leaves the brain controller's file list as it was.
class SourceDetailSheetView : public QDialog
{
    Q_OBJECT
public:
    SourceDetailSheetView(ConnectedSource source, SourceDetailSheetServices services, QWidget* parent = nullptr);
    ~SourceDetailSheetView() override;

    SourceDetailModel& model() { return *m_model; }
    UnifiedSourceDetailHeader* header() const { return m_header; }
    QAbstractButton* addButton() const;
    /// Where banners shown over the sheet go, between its add button's row and its list; it
    /// shows only while a banner is up.
    QWidget* bannerRoom() const { return m_bannerRoom; }
    QWidget* fileList() const { return m_files; }
    /// The integrations list of the integrations source, while no integration is chosen.
    IntegrationsSheetListView* integrationsList() const { return m_integrations; }
    QAbstractButton* backButton() const { return m_back; }
    const std::optional<ExternalIntegration>& selectedIntegration() const { return m_selected; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// The design's size, unless the screen is smaller: then the list scrolls, so the foot of the
    /// sheet (its disconnect button) stays on screen.
    void fitToRoom();
    void addTapped();
    void chooseIntegration(const ExternalIntegration& integration);
    void backToIntegrations();
    /// Back: out of the folder open in the list, else out of the chosen integration.
    void backTapped();
    void followFolderTrail();
    /// The controller of the file list shown; null while the integrations list is shown.
    filelist::BrainFileListController* fileListController() const;
    /// The colours of the current appearance, again after every switch of it.
    void applyColors();

    std::unique_ptr<SourceDetailModel> m_model;
    SourceDetailSheetServices m_services;
    UnifiedSourceDetailHeader* m_header;
    QWidget* m_divider = nullptr;
    QToolButton* m_add = nullptr;
    QAbstractButton* m_back = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_bannerRoom = nullptr;
    QWidget* m_files = nullptr;
    IntegrationsSheetListView* m_integrations = nullptr;
    std::optional<ExternalIntegration> m_selected;
};

} // namespace corvane::ui::sources
