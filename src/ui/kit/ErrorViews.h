#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QUrl>
#include <QWidget>

namespace corvane::ui {

class SubmitFlushButtonView;

/// Where the installers of the old version are downloaded from; the hosts are deployment settings.
struct OldVersionDownloads
{
    QUrl assetHost = productWebsite;
    QUrl storageHost = productWebsite;
    bool tovaloEdition = false;

    /// "2.83" for the Tovalo edition, "9.36" otherwise.
    QString version() const;
    /// The installer of that version on the edition's host.
    QUrl installerAddress() const;
};

/// Tells a user whose brains still need the old-version migration to install that version first,
/// with a download button (the window stays open) and a skip button (the host opens the chat and
/// closes the window).
class MordernErrorView : public QWidget
{
    Q_OBJECT
public:
    MordernErrorView(OldVersionDownloads downloads, UrlOpener opener, QWidget* parent = nullptr);

    QAbstractButton* skipButton() const { return m_skip; }
    QAbstractButton* downloadButton() const;
    QString message() const;

Q_SIGNALS:
    void skipRequested();

private:
    OldVersionDownloads m_downloads;
    UrlOpener m_opener;
    QAbstractButton* m_skip;
    SubmitFlushButtonView* m_download;
    QString m_message;
};

/// A one-line warning pill: white text on translucent orange, centred in the width it is given.
class ErrorMessageView : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorMessageView(const QString& message, QWidget* parent = nullptr);
};

} // namespace corvane::ui
