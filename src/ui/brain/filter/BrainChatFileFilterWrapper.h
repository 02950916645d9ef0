#pragma once

#include "brain/filelist/BrainChatFileFilterModel.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QAbstractButton;
class QDialog;
class QLineEdit;
class QListView;

namespace corvane {
class ObjectStore;
}

namespace corvane::ui {
class AddNewButtonLumeno;
}

namespace corvane::ui::filter {

/// The grid's rows: the files the search lets through, each with its decoded preview (decoded once
/// per file, not at every paint) and whether it is chosen.
class FilterTilesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        PathRole = Qt::UserRole + 1,
        NameRole,
        PreviewRole,
        /// The file's picture is still being decoded.
        PreviewPendingRole,
        SelectedRole,
    };

    explicit FilterTilesModel(filelist::BrainChatFileFilterModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Reads the shown files again (a new search text, the files arrived).
    void reload();
    /// Only the marks changed.
    void refreshMarks();

private:
    QCoro::Task<void> decodePreviews(QList<std::pair<QString, QByteArray>> undecoded);

    filelist::BrainChatFileFilterModel& m_model;
    QList<filelist::FilterFile> m_rows;
    QHash<QString, QPixmap> m_previews;
    QSet<QString> m_decoding;
};

/// The chat's file filter: a search field with the sheet's close button, a grid of the brain's
/// files as tiles (preview or "No preview", name, a check mark while chosen) and "Apply". A tap
/// puts a file in (or out of) the chat's filter and attachments together; "Apply" closes once
/// something is chosen; the close button gives the chat back the lists it had at opening.
class BrainChatFileFilterWrapper : public QWidget
{
    Q_OBJECT
public:
    /// `close` is called by "Apply" and the close button (after the lists were restored).
    BrainChatFileFilterWrapper(ObjectStore& store, QUuid brainId, std::shared_ptr<FileFilterSelection> selection,
        std::function<void()> close, QWidget* parent = nullptr);
    ~BrainChatFileFilterWrapper() override;

    /// The filter of the brain with this id in a window-modal sheet of 800 × 500 over `parent`,
    /// deleted when closed. Its files are read as it opens.
    static QDialog* openSheet(
        ObjectStore& store, QUuid brainId, std::shared_ptr<FileFilterSelection> selection, QWidget* parent);

    filelist::BrainChatFileFilterModel& model() const { return *m_model; }
    QLineEdit* searchField() const { return m_search; }
    QListView* grid() const { return m_grid; }
    QAbstractButton* applyButton() const;
    QAbstractButton* closeButton() const { return m_close; }
    /// Reads the brain's files (the sheet does it when it opens).
    QCoro::Task<void> load();

private:
    void refreshApply();

    filelist::BrainChatFileFilterModel* m_model = nullptr;
    FilterTilesModel* m_tiles = nullptr;
    std::function<void()> m_closeSheet;
    QLineEdit* m_search = nullptr;
    QAbstractButton* m_close = nullptr;
    QListView* m_grid = nullptr;
    AddNewButtonLumeno* m_apply = nullptr;
};

} // namespace corvane::ui::filter
