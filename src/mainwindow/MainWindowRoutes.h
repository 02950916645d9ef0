#pragma once

#include "brain/filelist/BrainFileListRules.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "chat/screen/ChatScreenRules.h"
#include "store/Entities.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane::mainwindow {

/// The routes of the main window: which screen its content column shows.
enum class SegmentIcon
{
    dashboard,
    home,
    chat,
    workFlow,
    preference,
    support,
};
/// The tab the add-sources sheet opens on.
enum class SourceCategory
{
    all,
    local,
    apps,
    web,
};

QString rawValue(SegmentIcon segment);
/// The route whose raw value is `raw` exactly (case-sensitive); none otherwise.
std::optional<SegmentIcon> segmentIconFromRaw(const QString& raw);
/// The route's caption; empty when the route has none.
QString title(SegmentIcon segment);
/// The route's symbol name; empty when the route has no icon.
QString imageName(SegmentIcon segment);
/// Every route in declaration order.
const QList<SegmentIcon>& allSegmentIcons();

QString rawValue(SourceCategory category);
std::optional<SourceCategory> sourceCategoryFromRaw(const QString& raw);

/// One brain as the sidebar lists it.
struct BrainSidebarItem
{
    /// The brain's `brainId`.
    QUuid id;
    /// Empty when the record has none.
    QString name;
    std::optional<QString> systemIconBrain;
};
/// The sidebar's items for the brain list, in list order; records without a `brainId` have no row
/// to select and are left out.
QList<BrainSidebarItem> sidebarItems(const QList<BrainItemNew>& brains);

/// The status tabs of a brain's file list.
using filelist::FilterBrainFileStatus;
QString rawValue(FilterBrainFileStatus filter);
std::optional<FilterBrainFileStatus> filterBrainFileStatusFromRaw(const QString& raw);
/// The tab caption.
QString getName(FilterBrainFileStatus filter);
const QList<FilterBrainFileStatus>& allFilterBrainFileStatuses();
/// The files a tab shows, in input order. `allFiles` is the input unchanged; the other tabs keep the
/// files (never folders) of the given integration (none: files of no integration) and source kind.
/// A file names its integration by the integration record; `integrationIds` maps that record to
/// the integration's own id (a record missing there has no id).
QList<BrainFiles> filteredBrainFiles(FilterBrainFileStatus filter, const QList<BrainFiles>& brainFiles,
    const std::optional<QUuid>& externalIntegrationID, indexing::BrainFileType selectedContent,
    const QHash<QUuid, QUuid>& integrationIds = {});

/// The sidebar badge of a brain's file count: "..." while counting, nothing without files, the
/// count shortened with K or M.
std::optional<QString> fileCountBadge(std::optional<int> cachedCount, bool loading, const QLocale& locale = QLocale());
/// The label of the brain menu's sources entry: "Sources (12)", "Sources (...)" or "Sources".
QString sidebarSourcesTitle(std::optional<int> cachedCount, bool loading);

} // namespace corvane::mainwindow

namespace corvane::mainwindow {

/// The name of the on-device provider.
inline const QString offlineProviderName = QStringLiteral("Corvane Offline");
/// Whether the offline badge shows: on the chat route the chat's provider decides (with a brain of
/// its own, that brain must be on the device too); elsewhere the selected brain's own settings.
/// Names compare exactly.
bool offlineBadgeShown(
    SegmentIcon route, const std::optional<BrainItemNew>& selectedBrain, const QString& chatProvider);

} // namespace corvane::mainwindow

namespace corvane::mainwindow {

/// The rows of the chat settings panel belong to the chat screen.
using chat::ChatSettingsEnum;
using chat::chatSettingsFromRaw;
using chat::rawValue;

/// The preview image of a file, by the ending of its name (compared with regard to case).
enum class DefaultFileImageEnum
{
    pdf,
    png,
    jpeg,
    jpg,
    other,
};
DefaultFileImageEnum getFileImage(const QString& fileName);
/// The image asset of a kind: "pdfImage", "jpgImage" or "txtImage".
QString getIcon(DefaultFileImageEnum kind);

} // namespace corvane::mainwindow
