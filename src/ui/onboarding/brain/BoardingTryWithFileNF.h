#pragma once

#include <optional>

#include <QMenu>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

class DropZone;
class OnboardingChatPanel;
class OnboardingPrimaryCTA;

/// Offers the two file choices (files, or one folder) under `anchor`; the choice is handed to the
/// onboarding brain. The menu deletes itself once closed.
QMenu* openBrowseMenu(QWidget* anchor, corvane::onboarding::OnboardingState& state);

/// One dropped file on the try-with-your-file page: its name, whether it is being indexed, ready or
/// not indexed (with the indexing's reason), and the run's progress on the card of the first file.
class TryFileCard : public QWidget
{
    Q_OBJECT
public:
    TryFileCard(const QString& fileName, QWidget* parent = nullptr);
    /// `failure` is set once the file's run ended without its text in the brain (possibly empty).
    void setState(bool indexing, bool complete, bool showsProgress, double progress,
        std::optional<QString> failure = std::nullopt);
    QString statusText() const;
    bool showsCheckmark() const;
    QProgressBar* progressBar() const { return m_bar; }
    QLabel* percentLabel() const { return m_percent; }

private:
    QLabel* m_status = nullptr;
    QWidget* m_check = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
};

/// The try-with-your-file page: a drop zone until files are taken, then their cards with the
/// run's progress; beside it the chat with the files, live once their questions are ready.
class BoardingTryWithFileNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingTryWithFileNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    DropZone* dropZone() const { return m_dropZone; }
    /// The file list, a drop target too.
    DropZone* fileList() const { return m_fileList; }
    bool showsFileList() const;
    QList<TryFileCard*> cards() const { return m_cards; }
    QLabel* countBadge() const { return m_badge; }
    QLabel* brainNameLabel() const { return m_brainName; }
    QAbstractButton* addMoreButton() const { return m_addMore; }
    QWidget* chatCard() const { return m_right; }
    /// Shown over the chat card while it is not live; it takes the card's clicks.
    QWidget* chatVeil() const { return m_veil; }
    OnboardingChatPanel* chat() const { return m_chat; }
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* skipButton() const { return m_skip; }
    OnboardingPrimaryCTA* nextButton() const { return m_next; }
    QMenu* lastBrowseMenu() const { return m_menu; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeDropZone();
    QWidget* makeFileList();
    QWidget* makeChatCard();
    void refresh();
    void browse(QWidget* anchor);

    corvane::onboarding::OnboardingState& m_state;
    QStackedWidget* m_left = nullptr;
    DropZone* m_dropZone = nullptr;
    DropZone* m_fileList = nullptr;
    QLabel* m_brainName = nullptr;
    QLabel* m_badge = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QList<TryFileCard*> m_cards;
    QAbstractButton* m_addMore = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_veil = nullptr;
    OnboardingChatPanel* m_chat = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_skip = nullptr;
    OnboardingPrimaryCTA* m_next = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace corvane::ui::onboarding
