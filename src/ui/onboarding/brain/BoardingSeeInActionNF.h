#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

class OnboardingChatPanel;
class OnboardingPrimaryCTA;

/// The see-in-action page: a ready-made demo brain for the user's role (its files and web sources)
/// beside a chat with it. The demo is chosen once, the first time the page is shown.
class BoardingSeeInActionNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingSeeInActionNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    QLabel* brainNameLabel() const { return m_brainName; }
    /// The labels of the source rows, files first, then web sources.
    QStringList sourceLabels() const;
    QList<QLabel*> sourceLabelViews() const { return m_labels; }
    OnboardingChatPanel* chat() const { return m_chat; }
    QAbstractButton* backButton() const { return m_back; }
    OnboardingPrimaryCTA* nextButton() const { return m_next; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    QLabel* m_brainName = nullptr;
    QScrollArea* m_scroll = nullptr;
    QHBoxLayout* m_columns = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStringList m_shown;
    QList<QLabel*> m_labels;
    OnboardingChatPanel* m_chat = nullptr;
    QAbstractButton* m_back = nullptr;
    OnboardingPrimaryCTA* m_next = nullptr;
};

} // namespace corvane::ui::onboarding
