#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace corvane::ui {

/// What a reply that did not finish says under its text: the error that ended it, or that the
/// user stopped it, with Retry to ask again. A reply that finished shows none.
class ReplyStatusView : public QFrame
{
    Q_OBJECT
public:
    enum class Kind
    {
        Failed,
        Stopped,
    };

    /// What the row offers beside Retry.
    enum class Offer
    {
        nothing,
        /// "Set Up AI": no AI model was set up.
        setup,
        /// "Download" and "Choose AI Provider": the on-device model asked is not here yet.
        onDeviceModel,
    };

    /// `error` is shown as plain text (it may come from a server).
    ReplyStatusView(Kind kind, const QString& error, int fontSize, Offer offer, QWidget* parent = nullptr);
    /// The offer an error's words call for.
    static Offer offerFor(const QString& error);

    Kind kind() const { return m_kind; }
    QString messageText() const;
    QPushButton* retryButton() const { return m_retry; }
    /// None unless offered ("Set Up AI", or "Choose AI Provider" beside "Download").
    QPushButton* setupButton() const { return m_setup; }
    QPushButton* downloadButton() const { return m_download; }

Q_SIGNALS:
    void retryRequested();
    void setupRequested();
    /// The user asked for the on-device model's download.
    void downloadRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_setup = nullptr;
    QPushButton* m_download = nullptr;
};

/// The text of a stopped reply's mark.
QString stoppedReplyText();

} // namespace corvane::ui
