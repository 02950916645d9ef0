#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "ui/kit/ActionButtons.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui::sources {

/// The tabs of the add-sources sheet; the raw value is the tab's title.
enum class SourceCategory
{
    all,
    local,
    apps,
    web,
};
QString rawValue(SourceCategory category);
/// Exactly "All", "Local", "Apps" or "Web"; nothing for any other text.
std::optional<SourceCategory> sourceCategoryFromRaw(const QString& raw);

/// One row of the sheet's fixed table of sources.
struct SourceOption
{
    enum class SourceActionType
    {
        browse,
        connect,
        add,
    };
    QUuid id = QUuid::createUuid();
    QString name;
    QString description;
    /// An image name, "sf:" and a symbol name, or an emoji.
    QString icon;
    SourceCategory category = SourceCategory::all;
    SourceActionType actionType = SourceActionType::browse;
    std::optional<indexing::IntegrationType> integrationType;
    /// False for a source this system cannot read: its row offers no action.
    bool available = true;

    /// The ten options, in the sheet's order.
    static QList<SourceOption> table();
    /// The options a tab lists: the table's order, without the apps in the store edition.
    static QList<SourceOption> filtered(SourceCategory tab, bool storeEdition);
    /// The tabs offered: the apps tab is not in the store edition.
    static QList<SourceCategory> availableCategories(bool storeEdition);
};

/// What the sheet shows: its option list, a connection view, or the add-web view.
struct AddSourcesNavigationState
{
    enum class Kind
    {
        main,
        integration,
        webView,
    };
    Kind kind = Kind::main;
    std::optional<indexing::IntegrationType> integration;
    std::optional<indexing::BrainFileType> fileType;
    bool operator==(const AddSourcesNavigationState&) const = default;
};

/// What the sheet reaches beyond the brain controller.
struct AddSourcesServices
{
    BrainViewModel* brains = nullptr;
    /// An indexing run holds the one-brain lock.
    std::function<bool()> isIndexingLockHeld;
    /// Adds paths to the selected brain and indexes it; absent: the controller's own.
    std::function<void(const QStringList& paths)> startIndexing;
    /// Lets the user choose files for the selected brain; absent: the controller's own chooser.
    std::function<void()> chooseFiles;
    /// The view the sheet shows in place of its list for a connection or a web source; `close`
    /// closes the sheet. Absent, or none made: the card stays empty.
    std::function<QWidget*(const AddSourcesNavigationState& state, std::function<void()> close, QWidget* parent)>
        childView;
    bool storeEdition = false;
};

/// The drop zone at the top of the sheet: a click chooses files; files and folders dropped on it
/// are indexed into the selected brain. Dimmed, deaf to clicks and refusing drops while disabled.
class FileDropZone : public HoverButton
{
    Q_OBJECT
public:
    FileDropZone(BrainViewModel& brains, bool isDisabled, QWidget* parent = nullptr);

    bool isDragOver() const { return m_dragOver; }
    void setDragOver(bool over);
    QString titleText() const;
    QString symbolName() const;
    bool isDisabled() const { return m_disabled; }

Q_SIGNALS:
    /// Dropped paths (files and folders) to index; refusals have been reported already.
    void dropped(const QList<QUrl>& urls);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<BrainViewModel> m_brains;
    bool m_disabled = false;
    bool m_dragOver = false;
};

/// One option: its icon, name over description, and a badge saying what choosing it does.
class SourceOptionRow : public HoverButton
{
    Q_OBJECT
public:
    SourceOptionRow(SourceOption option, QWidget* parent = nullptr);

    const SourceOption& option() const { return m_option; }
    /// "Browse", "Connect" or "Add".
    QString badgeText() const;
    /// The colour an "sf:" symbol is drawn in, by the option's name.
    static QColor symbolColor(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SourceOption m_option;
    bool m_pressed = false;
};

/// The modal sheet through which sources are added to the selected brain: the drop zone, the
/// category tabs over the options, and the footer's note on where files are processed. It writes
/// nothing itself: everything goes through the brain controller.
class AddSourcesSheet : public QDialog
{
    Q_OBJECT
public:
    static const QString downloadingWarning;
    static const QString sharedDataWarning;
    static const QString sharedFilesWarning;
    static const QString lockHeldWarning;
    static const QString dropDownloadingWarning;
    /// What the sheet says in place of a source that has no view here.
    static const QString unavailableSourceText;

    AddSourcesSheet(AddSourcesServices services, SourceCategory initialTab = SourceCategory::all,
        std::optional<indexing::IntegrationType> initialIntegration = std::nullopt, QWidget* parent = nullptr);

    SourceCategory activeTab() const { return m_activeTab; }
    void setActiveTab(SourceCategory tab);
    const AddSourcesNavigationState& navigationState() const { return m_state; }
    QList<QAbstractButton*> tabButtons() const { return m_tabs; }
    QList<SourceOptionRow*> optionRows() const { return m_rows; }
    FileDropZone* dropZone() const { return m_dropZone; }
    QAbstractButton* doneButton() const { return m_done; }
    QAbstractButton* closeButton() const { return m_close; }
    QString footerText() const;
    /// True for a brain that keeps its files here: no brain, no knowledge mode, or full-text only.
    bool isLocalProcessing() const;

    /// What choosing an option does.
    void handleSourceSelection(const SourceOption& option);
    /// What a click on the drop zone does.
    void dropZoneClicked();
    /// What a drop on the zone does; false when it was refused outright.
    bool dropFiles(const QList<QUrl>& urls);

protected:
    bool event(QEvent* event) override;

private:
    /// As tall as its content asks, up to its screen's room with the desktop's frame: the list of
    /// sources gives up height (and scrolls) so the footer stays on the screen.
    void fitToRoom();
    void rebuild();
    void rebuildOptions();
    /// Closes the sheet, then asks for files for the selected brain.
    void chooseFilesAfterClosing();
    void warn(const QString& message);
    void navigate(AddSourcesNavigationState state);

    AddSourcesServices m_services;
    SourceCategory m_activeTab;
    AddSourcesNavigationState m_state;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_options = nullptr;
    QList<QAbstractButton*> m_tabs;
    QList<SourceOptionRow*> m_rows;
    FileDropZone* m_dropZone = nullptr;
    QAbstractButton* m_done = nullptr;
    QAbstractButton* m_close = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace corvane::ui::sources
