#pragma once

#include "ui/chat/render/RenderCommon.h"

#include <QScrollArea>

class QPushButton;

namespace corvane::ui {

/// Whether a reply's file may be opened with its default application: it lies inside one of the
/// program's own output folders (links resolved) and is neither executable nor a desktop entry,
/// which the desktop would run rather than open.
bool mayOpenArtifact(const QString& path, const QStringList& allowedFolders);

/// Copies a reply's file to `destination`, replacing a file already there (the save dialog has
/// asked). The copy is made beside the destination and renamed over it, so a failure leaves the
/// old file as it was. Returns the error message, empty on success.
QString copyArtifact(const QString& source, const QString& destination);

/// The files a reply produced, one card each: an image preview, the extension badge, the short
/// name and size, and "Open" and "Download".
class FileArtifactsView : public QScrollArea
{
    Q_OBJECT
public:
    FileArtifactsView(QStringList paths, int fontSize, RenderServices services, QWidget* parent = nullptr);

    QList<QWidget*> cards() const;
    void open(const QString& path);
    void download(const QString& path);

private:
    RenderServices m_services;
};

} // namespace corvane::ui
