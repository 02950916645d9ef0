#pragma once

#include "foundation/Observable.h"
#include "onboarding/classic/OnboardingVM.h"
#include "onboarding/video/VideoService.h"
#include "ui/theme/CorvaneTheme.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace corvane::ui::onboarding::classic {

using corvane::onboarding::classic::ButtonType;
using corvane::onboarding::classic::OnboardingVM;

/// The backdrop that fills a window of the classic onboarding: one theme colour, the same
/// whether or not the window is active.
class VisualEffect : public QWidget
{
    Q_OBJECT
public:
    explicit VisualEffect(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A thin line whose fill grows to `width` a tenth of a second after it comes on screen. The
/// growth is one animation that always ends at the target, whatever the target; a line that has
/// reached it stays.
class OnBoardingProcessBarView : public QWidget
{
    Q_OBJECT
public:
    explicit OnBoardingProcessBarView(int width, int height = 4, QWidget* parent = nullptr);
    qreal currentWidth() const { return m_current; }
    int targetWidth() const { return m_target; }
    /// Grows the fill to the target (nothing when it is there).
    void updateWidth();
    static constexpr int growDelayMs = 100;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_target;
    qreal m_current = 0;
    QVariantAnimation* m_growth = nullptr;
};

/// A line showing a given fill width; from 900 on it shows complete.
class OnBoardingProcessBarView2 : public QWidget
{
    Q_OBJECT
public:
    explicit OnBoardingProcessBarView2(int width, int height = 4, QWidget* parent = nullptr);
    void setFillWidth(int width);
    int fillWidth() const { return m_width; }
    bool isComplete() const { return m_width >= 900; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_width;
};

/// A page's heading: a title with an optional note, a centred description, and on request a
/// keyboard picture at the top trailing corner.
class OnBoardingTitleView : public QWidget
{
    Q_OBJECT
public:
    OnBoardingTitleView(const QString& title, const QString& desText, const std::optional<QString>& optionalText,
        bool isImageNeed, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }
    /// Null without a note.
    QLabel* noteLabel() const { return m_note; }
    /// Null without the picture.
    QWidget* keyboardPicture() const { return m_keyboard; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_note = nullptr;
    QWidget* m_keyboard = nullptr;
};

/// A button of the classic pages drawn flat: a filled, rounded one (the bar's back and
/// primary buttons, "Continue"), or a text link with a chevron on either side. Its colours follow
/// the pointer; the pointing hand shows over it.
class ClassicButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind
    {
        filled,
        linkForward,
        linkBack,
    };
    ClassicButton(Kind kind, const QString& text, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }
    /// The colour the label is drawn in now.
    QColor labelColor() const;
    QColor fillColor() const;
    QSize sizeHint() const override;
    qreal textSize = 14;
    AdaptiveColor fill;
    AdaptiveColor hoveredFill;
    AdaptiveColor label;
    AdaptiveColor hoveredLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind m_kind;
};

/// What a page puts in its bottom bar.
struct BottomBarConfig
{
    QString leftButtonText;
    std::optional<QString> leftButtonUrlString;
    QString rightFirstButtonText;
    QString rightSecondButtonText;
    /// `emptyButton` makes the left element a plain caption.
    ButtonType leftButtonActionType = ButtonType::emptyButton;
    ButtonType rightSecondButtonActionType = ButtonType::moveNextPage;
};

/// The bottom bar of a classic page: a caption or link on the left, a back button and a
/// primary button on the right. Its buttons act only through the onboarding state.
class OnBoardingBottomView : public QWidget
{
    Q_OBJECT
public:
    OnBoardingBottomView(OnboardingVM& vm, BottomBarConfig config, QWidget* parent = nullptr);
    /// Null when the left element is a caption.
    ClassicButton* leftLink() const { return m_link; }
    /// Null when the left element is a link.
    QLabel* leftCaption() const { return m_caption; }
    ClassicButton* backButton() const { return m_back; }
    ClassicButton* primaryButton() const { return m_primary; }
    /// The primary button's title and action (a page that follows a permission changes them).
    void setPrimary(const QString& text, ButtonType type);
    ButtonType primaryAction() const { return m_config.rightSecondButtonActionType; }

private:
    OnboardingVM& m_vm;
    BottomBarConfig m_config;
    ClassicButton* m_link = nullptr;
    QLabel* m_caption = nullptr;
    ClassicButton* m_back = nullptr;
    ClassicButton* m_primary = nullptr;
};

/// The classic welcome page: the logo over "Welcome to" and "Corvane"; two seconds after
/// it comes on screen the logo goes, the title settles and nine feature cards fade in with
/// "Continue", which adds one to the host's screen counter.
class OnBoardingWelcomeView : public QWidget
{
    Q_OBJECT
public:
    explicit OnBoardingWelcomeView(Published<int>& screenCount, QWidget* parent = nullptr);
    bool isSecondScreen() const { return m_second; }
    QWidget* logoRow() const { return m_logo; }
    QWidget* featureBlock() const { return m_features; }
    ClassicButton* continueButton() const { return m_continue; }
    /// The feature cards' titles, column by column.
    QStringList featureTitles() const;
    static constexpr int revealDelayMs = 2000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reveal();

    Published<int>& m_screenCount;
    bool m_second = false;
    QWidget* m_logo = nullptr;
    QWidget* m_titleSpace = nullptr;
    QWidget* m_features = nullptr;
    ClassicButton* m_continue = nullptr;
    QStringList m_titles;
};

/// The classic page asking for the accessibility permission: a moment after it comes on
/// screen its steps fade in with the bar, whose primary button reads "Grant Access" (it asks the
/// desktop, which may prompt) until the program is trusted, then "Next". Drawing asks without a
/// prompt.
class OnBoardingEnableAccessView : public QWidget
{
    Q_OBJECT
public:
    OnBoardingEnableAccessView(OnboardingVM& vm, QString privacyAddress, QWidget* parent = nullptr);
    /// Whether the content is shown (a tenth of a second after the first showing, and from then on).
    bool canAnimate() const { return m_canAnimate; }
    QWidget* content() const { return m_content; }
    OnBoardingBottomView* bottomView() const { return m_bar; }
    /// The numbered steps as shown ("1." … and their texts, without markup).
    QStringList stepTexts() const;
    static constexpr int revealDelayMs = 100;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followTrust();

    OnboardingVM& m_vm;
    bool m_canAnimate = false;
    QWidget* m_content = nullptr;
    OnBoardingBottomView* m_bar = nullptr;
    QList<QLabel*> m_steps;
};

/// The five AI services the program works with, their logos (drawn here) spread evenly.
class AIProviderPreviews : public QWidget
{
    Q_OBJECT
public:
    explicit AIProviderPreviews(QWidget* parent = nullptr);
    QStringList captions() const;

private:
    QList<QLabel*> m_captions;
};

/// The demo-video page: how far the series has come, the current video (a "Watch video" link
/// where nothing can play here), and a bar naming it with the previous and next videos. The
/// video event and the player's restart happen only when the video changes. "Skip all" and
/// "Complete" pause the player and close the window that shows the page.
class OnboardingDemoVideoView : public QWidget
{
    Q_OBJECT
public:
    OnboardingDemoVideoView(OnboardingVM& vm, std::unique_ptr<corvane::onboarding::videos::MediaPlayer> player,
        QList<corvane::onboarding::videos::OnboardingModel> videos, QWidget* parent = nullptr);
    ~OnboardingDemoVideoView() override;

    QLabel* percentLabel() const { return m_percent; }
    OnBoardingProcessBarView2* progressBar() const { return m_bar; }
    ClassicButton* skipAllButton() const { return m_skipAll; }
    QLabel* centerTitle() const { return m_center; }
    ClassicButton* previousButton() const { return m_previous; }
    /// The next video's button, or "Complete" at the last.
    ClassicButton* nextButton() const { return m_next; }
    /// The player, or the link standing in for it.
    QWidget* playerBlock() const { return m_playerBlock; }
    QAbstractButton* watchLink() const { return m_watch; }
    QWidget* bottomBar() const { return m_bottom; }
    corvane::onboarding::videos::MediaPlayer& player() const { return *m_player; }

private:
    void showVideo();
    void refreshLabels();

    OnboardingVM& m_vm;
    std::unique_ptr<corvane::onboarding::videos::MediaPlayer> m_player;
    QList<corvane::onboarding::videos::OnboardingModel> m_videos;
    std::optional<int> m_shownVideo;
    QLabel* m_percent = nullptr;
    OnBoardingProcessBarView2* m_bar = nullptr;
    ClassicButton* m_skipAll = nullptr;
    QWidget* m_playerBlock = nullptr;
    QAbstractButton* m_watch = nullptr;
    QWidget* m_bottom = nullptr;
    QLabel* m_center = nullptr;
    ClassicButton* m_previous = nullptr;
    ClassicButton* m_next = nullptr;
};

/// The root of the onboarding videos window: the demo-video page at 960 × 660 over the backdrop.
/// It closes the window it is in when the page asks to.
class OnboardingDemoVideoViewCaller : public QWidget
{
    Q_OBJECT
public:
    OnboardingDemoVideoViewCaller(
        std::unique_ptr<OnboardingVM> vm, OnboardingDemoVideoView* page, QWidget* parent = nullptr);
    ~OnboardingDemoVideoViewCaller() override;
    OnboardingVM& vm() const { return *m_vm; }
    OnboardingDemoVideoView* page() const { return m_page; }
    static constexpr QSize pageSize { 960, 660 };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<OnboardingVM> m_vm;
    VisualEffect* m_backdrop = nullptr;
    OnboardingDemoVideoView* m_page = nullptr;
};

/// The single-video overview ("Quick overview") with its own player: it plays while shown and
/// pauses when hidden.
class OnboardingVideoView : public QWidget
{
    Q_OBJECT
public:
    OnboardingVideoView(OnboardingVM& vm, std::unique_ptr<corvane::onboarding::videos::MediaPlayer> player,
        corvane::onboarding::videos::OnboardingModel video, QWidget* parent = nullptr);
    ~OnboardingVideoView() override;
    OnBoardingBottomView* bottomView() const { return m_bar; }
    corvane::onboarding::videos::MediaPlayer& player() const { return *m_player; }
    QAbstractButton* watchLink() const { return m_watch; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    OnboardingVM& m_vm;
    std::unique_ptr<corvane::onboarding::videos::MediaPlayer> m_player;
    corvane::onboarding::videos::OnboardingModel m_video;
    OnBoardingBottomView* m_bar = nullptr;
    QAbstractButton* m_watch = nullptr;
};

} // namespace corvane::ui::onboarding::classic
