#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace corvane::ui::onboarding {

/// Set true on a page whose list scrolls on its own between its heading and its footer: the
/// onboarding's card holds it as it is, not in a scroll of its own.
inline const char* const scrollsItsOwnListProperty = "scrollsItsOwnList";

/// A font of the onboarding pages: the program's typeface at `pixelSize` and `weight`.
QFont onboardingFont(int pixelSize, QFont::Weight weight = QFont::Normal);
/// A label of plain text in the onboarding's look; `wrap` lets it take more lines rather than cut.
QLabel* onboardingLabel(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color,
    bool wrap = false, QWidget* parent = nullptr);

/// `content` in a frameless area that scrolls up and down only, the page behind showing through:
/// what a short window cannot hold scrolls while the page's footer stays.
QScrollArea* onboardingScroll(QWidget* content);

/// A rich-text run of our own words in one colour (and weight, when given); the words are escaped
/// all the same.
QString styledRun(const QString& text, const QColor& color, int weight = -1);

/// The onboarding's backdrop: the app background under a purple and an indigo glow.
class OnboardingAmbientBackground : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingAmbientBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The bar at the foot of a page: a hairline on top, `leading` and `trailing` at its two ends.
class OnboardingBottomBar : public QWidget
{
    Q_OBJECT
public:
    OnboardingBottomBar(QWidget* leading, QWidget* trailing, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A full-window page: its content scrolls (at least as tall as the view, inset by `insets`, whose
/// top and bottom shrink on a short view before it scrolls) over the ambient background, above a
/// fixed bottom bar. It reads no onboarding state.
class OnboardingScreenScaffold : public OnboardingAmbientBackground
{
    Q_OBJECT
public:
    OnboardingScreenScaffold(QWidget* content, QWidget* footerLeading, QWidget* footerTrailing,
        QWidget* parent = nullptr, QMargins insets = QMargins(40, 64, 40, 24));

    QScrollArea* scrollArea() const { return m_scroll; }
    OnboardingBottomBar* bottomBar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitContentToView();

    /// The least room kept above and below the content together, where the page is short.
    static constexpr int leastVerticalInsets = 28;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_inset = nullptr;
    QMargins m_insets;
    OnboardingBottomBar* m_bar = nullptr;
};

/// A page's heading: the step in capitals, the title and the subtitle; at most 820 wide.
class OnboardingHeroHeader : public QWidget
{
    Q_OBJECT
public:
    OnboardingHeroHeader(const QString& step, const QString& title, const QString& subtitle, int titleSize = 34,
        QWidget* parent = nullptr);

    QLabel* stepLabel() const { return m_step; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

private:
    QLabel* m_step = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};

/// The small capsule naming a step ("SETUP", "STEP 2 OF 6").
class OnboardingStepBadge : public QLabel
{
    Q_OBJECT
public:
    explicit OnboardingStepBadge(const QString& step, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A heading block: the step badge, a serif title and a description that wraps.
class OnboardingIntroBlock : public QWidget
{
    Q_OBJECT
public:
    OnboardingIntroBlock(const QString& step, const QString& title, const QString& description,
        Qt::Alignment alignment = Qt::AlignLeft, int titleSize = 52, int descriptionSize = 20,
        QWidget* parent = nullptr);
};

/// Content on a rounded card, padded 24.
class OnboardingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingPanel(QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A labelled figure with a bar: the fill is the track width × progress held between 0.05 and 1,
/// never under 18 px. A progress that is not a number draws as the smallest fill.
class OnboardingMetricBarRow : public QWidget
{
    Q_OBJECT
public:
    OnboardingMetricBarRow(QWidget* parent = nullptr);
    void setValues(const QString& label, const QString& value, double progress, const QColor& tint);

    /// The width the fill takes in a track `trackWidth` wide.
    static qreal fillWidth(qreal trackWidth, double progress);
    QRectF trackRect() const;
    double progress() const { return m_progress; }
    QColor tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QLabel* m_value = nullptr;
    double m_progress = 0;
    QColor m_tint;
};

/// The filled call to action: title then icon, white on the primary colour, at least 180 wide;
/// disabled it is drawn at 35 % and takes no clicks.
class OnboardingPrimaryCTA : public QAbstractButton
{
    Q_OBJECT
public:
    OnboardingPrimaryCTA(const QString& title, const QString& icon = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

/// The outlined call to action: icon then title.
class OnboardingSecondaryCTA : public QAbstractButton
{
    Q_OBJECT
public:
    OnboardingSecondaryCTA(const QString& title, const QString& icon = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

} // namespace corvane::ui::onboarding
