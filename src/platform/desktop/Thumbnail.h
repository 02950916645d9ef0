#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace corvane {

/// Small pictures of files for lists and previews.
///
/// Implementations are called from worker threads, several at once, and block while they decode;
/// they keep no state between calls that is not their own to lock.
class ThumbnailGenerator
{
public:
    virtual ~ThumbnailGenerator();
    /// The file's picture scaled to fit inside `box` (pixels, aspect ratio kept, never enlarged);
    /// a null image when the file is missing, unreadable or of a kind without a picture.
    virtual QImage thumbnail(const QString& path, QSize box) = 0;
};

/// Images of every format the installed Qt image plugins read (decoded at the reduced size, so a
/// large photo never sits in memory whole) and the first page of PDF documents.
class ImageFileThumbnails final : public ThumbnailGenerator
{
public:
    QImage thumbnail(const QString& path, QSize box) override;
};

/// Test double: pictures by path, every request counted.
class ScriptedThumbnails final : public ThumbnailGenerator
{
public:
    QImage thumbnail(const QString& path, QSize box) override;

    void setImage(const QString& path, QImage image);
    int requestCount() const { return m_requests.load(); }
    QSize lastBox() const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, QImage> m_images;
    QSize m_lastBox;
    std::atomic<int> m_requests { 0 };
};

} // namespace corvane
