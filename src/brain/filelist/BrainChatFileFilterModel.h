#pragma once

#include "foundation/Observable.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvane {

class ObjectStore;

/// Where a chat keeps the files it is narrowed to: the paths its brain search is limited to and the
/// local files attached to its next message. The file filter sheet reads both when it opens and
/// writes both on every tap.
class FileFilterSelection
{
public:
    virtual ~FileFilterSelection() = default;
    virtual QStringList filterPaths() const = 0;
    /// Local paths.
    virtual QStringList attachments() const = 0;
    virtual void setSelection(const QStringList& filterPaths, const QStringList& attachments) = 0;
};

namespace filelist {

/// One file of the brain as the filter sheet shows it.
struct FilterFile
{
    QString path;
    std::optional<QString> urlTitle;
    std::optional<QByteArray> preview;
    /// A local path that may go along with a message: an existing regular file of a brain the user
    /// owns. Pages and files of brains shared by others only narrow the brain search.
    bool attachable = false;
    bool operator==(const FilterFile&) const = default;
};

/// The tile's name: the text after the last "/" of the title (else the path); 25 characters or
/// more keep their first and last 12 around "...". Characters are grapheme clusters.
QString filterTileName(const QString& pathOrTitle);

/// Whether a file matches the search text: its path or title, lower-cased, holds the lower-cased
/// text (no trimming, so " doc" needs the blank). An empty text matches everything.
bool matchesFilterSearch(const FilterFile& file, const QString& search);

/// The chat file filter sheet's state: every file (never a folder) of one brain, each path once,
/// narrowed by the search text, and the tap that puts a file in (or out of) both of the chat's
/// lists together. The chat's lists as they were at opening are kept so that the close button can
/// give them back. GUI thread only.
class BrainChatFileFilterModel : public ObservableObject
{
    Q_OBJECT
public:
    /// `brainId` is the brain's own id (its `brainId`; its store key is accepted too).
    BrainChatFileFilterModel(
        ObjectStore& store, QUuid brainId, std::shared_ptr<FileFilterSelection> selection, QObject* parent = nullptr);

    /// The brain's files, in the order its file set gives them.
    Published<QList<FilterFile>> files { this };
    Published<QString> searchQuery { this };
    /// The files were read (or found missing); the grid shows them from then on.
    Published<bool> loaded { this, false };

    /// Reads the brain's files on a worker. No brain, or one without files, leaves the list empty.
    QCoro::Task<void> load();

    /// The files the search lets through, in list order.
    QList<FilterFile> shownFiles() const;
    bool isSelected(const QString& path) const;
    /// Nothing is chosen: "Apply" is grey and does nothing.
    bool canApply() const;

    /// A tile was tapped: the path goes into the filter and, when attachable, among the
    /// attachments; tapped again it leaves both.
    void toggle(const QString& path);
    /// The close button: both of the chat's lists go back to what they were at opening.
    void restoreOpeningSelection();

Q_SIGNALS:
    /// The chat's lists changed through this sheet.
    void selectionChanged();

private:
    QPointer<ObjectStore> m_store;
    QUuid m_brainId;
    std::shared_ptr<FileFilterSelection> m_selection;
    QStringList m_openingFilter;
    QStringList m_openingAttachments;
};

} // namespace filelist
} // namespace corvane
