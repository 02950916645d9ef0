#pragma once

#include "foundation/CancelToken.h"
#include "support/SmartTips.h"
#include "ui/kit/WebPageSheet.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace corvane::ui {

/// What the lesson sheet is built over.
struct SmartTipSheetServices
{
    UrlOpener openUrl;
    /// The video of a lesson: the program's web view on the embed address.
    std::function<QWidget*(const QUrl& embed, QWidget* parent)> makeVideo;
    /// The support mail ("mailto:…") and the meeting page; empty hides nothing but opens nothing.
    QUrl contactUrl;
    QString meetingUrl;
    /// The privacy-enhanced video host.
    QString videoHost = QStringLiteral("https://www.youtube-nocookie.com");
    /// Told whether the card has lessons to show (the tips engine's `hasSmartTips`).
    std::function<void(bool)> reportHasTips;
};

/// One lesson in the sheet: title and close, the video, the lesson text (Markdown, raw HTML as
/// text, only web links open) or a spinner, and Contact Us, Meet with us, Skip, Next, Try Now. A
/// lesson shown for 10 seconds is recorded as viewed; its text download ends with the widget.
class SmartTipDetailWidget : public QWidget
{
    Q_OBJECT
public:
    SmartTipDetailWidget(support::SmartTip tip, support::SmartTipViewModel& model,
        const SmartTipSheetServices& services, QWidget* parent = nullptr);
    ~SmartTipDetailWidget() override;

    static constexpr int viewedAfterMs = 10000;

    const support::SmartTip& tip() const { return m_tip; }
    QLabel* titleLabel() const { return m_title; }
    QTextBrowser* lessonText() const { return m_text; }
    QWidget* video() const { return m_video; }
    QPushButton* watchLink() const { return m_watch; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* tryNowButton() const { return m_tryNow; }
    QPushButton* closeButton() const { return m_close; }
    bool isLoadingText() const { return m_loading; }
    QTimer* viewTimer() const { return m_viewTimer; }

Q_SIGNALS:
    void skipRequested();
    void nextRequested();
    void tryNowRequested();
    void closeRequested();

private:
    QCoro::Task<void> fetchText(QUrl url);
    void showText(const QString& markdown);

    support::SmartTip m_tip;
    support::SmartTipViewModel& m_model;
    QLabel* m_title = nullptr;
    QWidget* m_video = nullptr;
    QPushButton* m_watch = nullptr;
    QTextBrowser* m_text = nullptr;
    QLabel* m_spinner = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_tryNow = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_viewTimer = nullptr;
    bool m_loading = false;
    CancelToken m_cancel;
};

/// The card in the chat header: the next lesson's title and "i/n", opening the lesson sheet;
/// hidden while there is no lesson.
class SmartTipView : public QWidget
{
    Q_OBJECT
public:
    SmartTipView(
        std::unique_ptr<support::SmartTipViewModel> model, SmartTipSheetServices services, QWidget* parent = nullptr);
    ~SmartTipView() override;

    support::SmartTipViewModel& model() const { return *m_model; }
    QAbstractButton* button() const { return m_button; }
    QString titleText() const;
    QString progressText() const;
    int currentIndex() const { return m_index; }
    /// The open sheet, or null.
    QDialog* sheet() const { return m_sheet; }
    SmartTipDetailWidget* detail() const { return m_detail; }

    void openSheet();

private:
    void refresh();
    void showTip();
    const support::SmartTip* shownTip() const;

    std::unique_ptr<support::SmartTipViewModel> m_model;
    SmartTipSheetServices m_services;
    QAbstractButton* m_button = nullptr;
    int m_index = 0;
    QPointer<QDialog> m_sheet;
    QPointer<SmartTipDetailWidget> m_detail;
};

} // namespace corvane::ui
