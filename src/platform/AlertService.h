#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane {

enum class BannerKind
{
    Error,
    Warning,
    Success,
    Info,
};

/// A message shown inside a window, above its content, until dismissed or replaced.
struct Banner
{
    BannerKind kind = BannerKind::Info;
    QString title;
    QString message;
    /// Which window caused it; empty for the front window.
    QString windowId;
    /// Text the banner offers to copy (an address nothing opened), under its button's title; empty
    /// for a banner with no button.
    QString copyText;
    QString copyTitle;

    bool operator==(const Banner& other) const = default;
};

enum class AlertStyle
{
    Informational,
    Warning,
    Critical,
};

/// A modal question: a title, a longer message, and buttons in the order they are shown, the first
/// being the default.
struct AlertQuestion
{
    QString title;
    QString message;
    QStringList buttons;
    AlertStyle style = AlertStyle::Warning;
    /// The question also asks for a text that is shown masked (a password); it comes back in
    /// `AlertAnswer::input` and is never recorded or logged.
    bool asksForSecret = false;

    bool operator==(const AlertQuestion& other) const = default;
};

/// The index of the chosen button, or `dismissed` when the question was closed without a choice.
struct AlertAnswer
{
    static constexpr int dismissed = -1;
    int index = dismissed;
    /// The text typed into a question that asks for one; empty otherwise.
    QString input;

    bool isDismissed() const { return index == dismissed; }
    bool operator==(const AlertAnswer& other) const = default;
};

/// Every user-facing failure and question goes through this one service, so a test can read what
/// the user would have seen and script what they answer. GUI thread only.
class AlertService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AlertService() override;

    virtual void showBanner(Banner banner) = 0;
    /// Asks and waits for the user's choice.
    virtual QCoro::Task<AlertAnswer> ask(AlertQuestion question) = 0;

    void showError(QString title, QString message = {})
    {
        showBanner({ BannerKind::Error, std::move(title), std::move(message), {} });
    }
    void showWarning(QString title, QString message = {})
    {
        showBanner({ BannerKind::Warning, std::move(title), std::move(message), {} });
    }
    void showSuccess(QString title, QString message = {})
    {
        showBanner({ BannerKind::Success, std::move(title), std::move(message), {} });
    }
    void showInfo(QString title, QString message = {})
    {
        showBanner({ BannerKind::Info, std::move(title), std::move(message), {} });
    }
};

/// The program's service: it hands banners and questions to whichever views listen. A view that
/// shows a question reports the choice with `answer()` under the question's id.
class SignalAlertService : public AlertService
{
    Q_OBJECT
public:
    using AlertService::AlertService;
    /// Questions still open are answered `dismissed`, so no caller waits on a service that is gone.
    ~SignalAlertService() override;

    void showBanner(Banner banner) override;
    /// Answers `dismissed` at once when no view listens, so that a caller is never left waiting
    /// for a question nobody can see.
    QCoro::Task<AlertAnswer> ask(AlertQuestion question) override;

    /// Reports the choice for a question; unknown or already answered ids are ignored.
    void answer(quint64 questionId, corvane::AlertAnswer choice);
    /// Questions asked and not answered yet.
    int pendingCount() const { return int(m_pending.size()); }

Q_SIGNALS:
    void bannerRequested(const corvane::Banner& banner);
    void questionRequested(quint64 questionId, const corvane::AlertQuestion& question);
    /// A question was answered; the views that show it close it.
    void questionAnswered(quint64 questionId, corvane::AlertAnswer choice);

private:
    QHash<quint64, std::shared_ptr<QPromise<AlertAnswer>>> m_pending;
    quint64 m_nextId = 1;
};

/// Test double: records what would have been shown and answers questions from a script.
class ScriptedAlertService : public AlertService
{
    Q_OBJECT
public:
    using AlertService::AlertService;

    void showBanner(Banner banner) override;
    QCoro::Task<AlertAnswer> ask(AlertQuestion question) override;

    /// The answer to the next question; answers queue up in order. A question with no scripted
    /// answer is dismissed. A button text that the question does not offer fails the question's
    /// answer as dismissed, so a test with a stale label sees its branch not taken.
    void setNextAnswer(int buttonIndex);
    void setNextAnswer(QString buttonText);
    /// The next answer chooses `buttonIndex` with `input` typed into the question's text field.
    void setNextAnswer(int buttonIndex, QString input);

    const QList<Banner>& banners() const { return m_banners; }
    const QList<AlertQuestion>& questions() const { return m_questions; }
    /// Forgets what was shown and the answers not yet used.
    void clearRecords();

private:
    struct ScriptedAnswer
    {
        int index = AlertAnswer::dismissed;
        QString button;
        QString input;
    };
    QList<ScriptedAnswer> m_answers;
    QList<Banner> m_banners;
    QList<AlertQuestion> m_questions;
};

} // namespace corvane
