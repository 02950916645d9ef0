#pragma once

#include "foundation/CancelToken.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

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
    /// The pictures of several files at once, by path (a file without one is left out); stops
    /// early, with what it has, once `stop` is cancelled. Kinds that are costly to start are made
    /// together here, so a folder of them pays the start once.
    virtual QHash<QString, QImage> thumbnails(const QStringList& paths, QSize box, CancelToken stop);
};

/// Images of every format the installed Qt image plugins read (decoded at the reduced size, so a
/// large photo never sits in memory whole), the first page of PDF documents, and the first page of
/// office documents (Word, OpenDocument, PowerPoint, Excel, RTF) where an office suite is installed.
class ImageFileThumbnails final : public ThumbnailGenerator
{
public:
    /// `officeSuite` is the office suite's program, empty for none (office documents then have no
    /// picture); a conversion that takes longer than `officeTimeout` is given up. Up to
    /// `conversions` starts of the suite run at once, each with a profile of its own.
    explicit ImageFileThumbnails(QString officeSuite = installedOfficeSuite(),
        std::chrono::milliseconds officeTimeout = std::chrono::seconds(60), int conversions = 1);

    ~ImageFileThumbnails() override;

    QImage thumbnail(const QString& path, QSize box) override;
    /// Every office document of `paths` is drawn by one start of the office suite (documents that
    /// would draw to the same picture name take another start).
    QHash<QString, QImage> thumbnails(const QStringList& paths, QSize box, CancelToken stop) override;

    /// The installed LibreOffice, found on the search path; empty when there is none.
    static QString installedOfficeSuite();
    /// How many starts of the office suite this machine carries at once: one per core, as far as
    /// the memory that is free holds them.
    static int conversionsTheMachineCarries();
    /// How many times the office suite was started.
    int officeStarts() const { return m_officeStarts.load(); }

private:
    QImage pictureOf(const QString& path, QSize box);
    QHash<QString, QImage> officeFirstPages(const QStringList& paths, QSize box, const CancelToken& stop);

    QString m_officeSuite;
    std::chrono::milliseconds m_officeTimeout;
    std::atomic<int> m_officeStarts { 0 };
    /// The office suite's profiles, each made at the first conversion that needs it and kept for
    /// every later one: making one is most of a start's cost. A running suite locks its profile,
    /// so two conversions at once take two.
    struct Profiles;
    std::unique_ptr<Profiles> m_profiles;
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
