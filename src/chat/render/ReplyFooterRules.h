#pragma once

#include "chat/MessageRow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::chat {

/// Which tiles a strip of `count` cards with room for `limit` tiles shows.
struct VisibleTiles
{
    int shownCards = 0;
    /// Cards behind the overflow tile; 0 when there is none.
    int hiddenCount = 0;
};
VisibleTiles visibleTiles(int count, int limit = 10);
/// The symbol of a card: videos by address, then by kind.
QString iconForFileType(const QString& fileType, const QString& fullPath);
/// A title longer than 25 characters becomes its first 22 and "...".
QString contextCardTitle(const QString& title);

/// The name a file card shows: the base name, or its first 10 and last 12 characters around "...".
QString shortenFilename(const QString& fileName);
/// The colour role of a file's badge, by extension.
enum class FileBadgeColor
{
    Error,
    Primary500,
    Success,
    Primary400,
    Gray400,
    Warning,
};
FileBadgeColor fileBadgeColor(const QString& path);
bool isImageFile(const QString& path);
/// "1.5 MB": decimal units KB, MB and GB; "Unknown size" when the file cannot be read.
QString fileSizeLabel(const QString& path);
QString byteCountLabel(qint64 bytes);

} // namespace corvane::chat
