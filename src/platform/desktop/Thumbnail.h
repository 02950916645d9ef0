#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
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
/// large photo never sits in memory whole), the first page of PDF documents, and the first page of
/// office documents (Word, OpenDocument, PowerPoint, Excel, RTF) where an office suite is installed.
class ImageFileThumbnails final : public ThumbnailGenerator
{
public:
    /// `officeSuite` is the office suite's program, empty for none (office documents then have no
    /// picture); a conversion that takes longer than `officeTimeout` is given up.
    explicit ImageFileThumbnails(QString officeSuite = installedOfficeSuite(),
        std::chrono::milliseconds officeTimeout = std::chrono::seconds(60));

    QImage thumbnail(const QString& path, QSize box) override;

    /// The installed LibreOffice, found on the search path; empty when there is none.
    static QString installedOfficeSuite();

private:
    QImage officeFirstPage(const QString& path, QSize box) const;

    QString m_officeSuite;
    std::chrono::milliseconds m_officeTimeout;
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
