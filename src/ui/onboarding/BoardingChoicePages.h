#pragma once

#include "onboarding/OnboardingPages.h"
#include "redaction/DataSensitivity.h"
#include "ui/onboarding/kit/RoundedFrame.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

class OnboardingPrimaryCTA;
class OnboardingSecondaryCTA;
class OnboardingScreenScaffold;

/// A selectable row or card of a choice page: its look follows whether it is selected, changing
/// colour over 0.2 s (ease in and out) while it is on screen.
class ChoiceCard : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ChoiceCard(QWidget* parent = nullptr);
    void setSelectedLook(bool selected);
    bool isSelectedLook() const { return m_selected; }
    /// How far the look has come towards selected: 0 unselected, 1 selected, between while it
    /// changes.
    qreal selectionProgress() const { return m_progress; }
    static constexpr int selectionDurationMs = 200;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    qreal radius = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_selected = false;
    qreal m_progress = 0;
    QVariantAnimation* m_change = nullptr;
};

/// The reinforcement banner under a choice: an icon and a sentence on a tinted band.
class ChoiceBanner : public RoundedFrame
{
    Q_OBJECT
public:
    explicit ChoiceBanner(QWidget* parent = nullptr);
    void setContent(
        const QString& icon, const QString& html, const QColor& tint, qreal fillOpacity, qreal strokeOpacity);
    QString icon() const;
    QLabel* textLabel() const { return m_text; }

private:
    SymbolView* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

/// How sensitive the user's work is: three levels, a banner telling what the level does, Back and
/// Continue (which applies the level).
class BoardingDataSensitivityNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingDataSensitivityNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    ChoiceCard* row(DataSensitivityLevel level) const;
    ChoiceBanner* banner() const { return m_banner; }
    OnboardingSecondaryCTA* backButton() const { return m_back; }
    OnboardingPrimaryCTA* continueButton() const { return m_continue; }
    /// The description a row shows.
    static QString rowDescription(DataSensitivityLevel level);

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    QList<ChoiceCard*> m_rows;
    QList<QWidget*> m_checks;
    QList<RoundedFrame*> m_discs;
    QList<SymbolView*> m_icons;
    ChoiceBanner* m_banner = nullptr;
    OnboardingSecondaryCTA* m_back = nullptr;
    OnboardingPrimaryCTA* m_continue = nullptr;
};

/// Where brain data lives: the cloud folder (only while one is there) or this computer.
class BoardingICloudStorageNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingICloudStorageNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    ChoiceCard* card(corvane::onboarding::OnboardingStorageOption option) const;
    /// What the card's corner shows: "badge", "checkmark" or "".
    QString cornerMark(corvane::onboarding::OnboardingStorageOption option) const;
    /// The texts under a card's title, as shown.
    QStringList bulletTexts(corvane::onboarding::OnboardingStorageOption option) const;
    ChoiceBanner* banner() const { return m_banner; }
    OnboardingSecondaryCTA* backButton() const { return m_back; }
    OnboardingPrimaryCTA* continueButton() const { return m_continue; }

    static inline const QString unavailableText = QStringLiteral(
        "Cloud storage isn't set up on this computer, so brains sync to no other device. You can keep everything "
        "local for now.");
    /// What the local card says of the cloud later: the Privacy settings move brains only into a
    /// cloud folder this computer has.
    static inline const QString laterWithCloudText
        = QStringLiteral("You can move it to the cloud folder later in Privacy settings");
    static inline const QString laterWithoutCloudText
        = QStringLiteral("This computer has no cloud folder to move it to later");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    ChoiceCard* m_cloud = nullptr;
    ChoiceCard* m_local = nullptr;
    QList<QWidget*> m_badges;
    QList<QWidget*> m_checks;
    ChoiceBanner* m_banner = nullptr;
    QLabel* m_later = nullptr;
    OnboardingSecondaryCTA* m_back = nullptr;
    OnboardingPrimaryCTA* m_continue = nullptr;
};

} // namespace corvane::ui::onboarding
