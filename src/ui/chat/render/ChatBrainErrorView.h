#pragma once

#include <QFrame>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace corvane::ui {

/// The brain-file check as the banner calls it; the two blocking calls run off the GUI thread.
class BrainFileChecker
{
public:
    virtual ~BrainFileChecker();
    /// Asks for the brain's index files to be fetched; true when at least one request was accepted.
    virtual bool downloadBrainFiles(const QString& brainName) = 0;
    /// Checks the brain's files again; a message when they are not usable.
    virtual std::optional<QString> validateBrainFilesSync(const QString& brainName, bool forceRefresh) = 0;
    /// The check as the banner awaits it on the GUI thread. By default the blocking check runs on
    /// a worker; a checker whose records belong to the GUI thread reads them here first, so that
    /// no worker waits on the GUI thread. The caller keeps the checker alive until it is done.
    virtual QCoro::Task<std::optional<QString>> recheck(QString brainName, bool forceRefresh);
};

/// The chat screen's brain-file message, which the banner reads and writes.
struct BrainErrorBinding
{
    std::function<QString()> message;
    std::function<void(const QString&)> setMessage;
    /// The brain the chat screen shows now.
    std::function<QString()> selectedBrain;
};

/// The warning strip over the chat column for a brain whose index files are missing or not yet
/// downloaded: Download Files (for the two download messages), Retry and dismiss. A result that
/// arrives after the user switched to another brain is dropped, so it never replaces (or clears)
/// the other brain's message.
class ChatBrainErrorView : public QFrame
{
    Q_OBJECT
public:
    /// The checker is shared with the checks under way, which may outlast the banner.
    ChatBrainErrorView(BrainErrorBinding binding, QString brainName, std::shared_ptr<BrainFileChecker> checker,
        QWidget* parent = nullptr);

    /// Delays of the two settling steps (2 s after a download request, 1 s before the re-check and
    /// after it); shortened by tests.
    void setDelays(int afterDownloadMs, int settleMs);
    /// Reads the message again (the chat screen calls it when the message changed).
    void refresh();

    bool isDownloading() const { return m_downloading; }
    bool isRefreshing() const { return m_refreshing; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* dismissButton() const { return m_dismiss; }
    QString messageText() const;
    /// The check behind Retry.
    const std::shared_ptr<BrainFileChecker>& checker() const { return m_checker; }

    void downloadFiles();
    void refreshBrain();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> askForDownload();
    QCoro::Task<void> checkAgain();
    /// Writes the message unless the chat screen has moved on to another brain.
    void write(const QString& message);
    void updateButtons();

    BrainErrorBinding m_binding;
    QString m_brainName;
    std::shared_ptr<BrainFileChecker> m_checker;
    bool m_downloading = false;
    bool m_refreshing = false;
    int m_afterDownloadMs = 2000;
    int m_settleMs = 1000;
    QLabel* m_message = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_dismiss = nullptr;
};

} // namespace corvane::ui
