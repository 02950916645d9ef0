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

    /// `error` is shown as plain text (it may come from a server). `offerSetup` adds "Set Up AI"
    /// (no AI model was set up).
    ReplyStatusView(Kind kind, const QString& error, int fontSize, bool offerSetup, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QString messageText() const;
    QPushButton* retryButton() const { return m_retry; }
    /// None unless offered.
    QPushButton* setupButton() const { return m_setup; }

Q_SIGNALS:
    void retryRequested();
    void setupRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_setup = nullptr;
};

/// The text of a stopped reply's mark.
QString stoppedReplyText();

} // namespace corvane::ui
