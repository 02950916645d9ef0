#pragma once

#include "chat/SuggestedQuestions.h"
#include "ui/kit/ActionButtons.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace corvane::chat {
class ChatScreenModel;
}

namespace corvane::ui {

/// The small "no network" mark of a chat that runs on the on-device model: a Wi-Fi fan crossed out.
class OfflineIndicatorIcon : public QWidget
{
    Q_OBJECT
public:
    explicit OfflineIndicatorIcon(int size = 11,
        AdaptiveColor color = { withOpacity(AssetColor::nonActiveIconLumeno().light, 0.6),
            withOpacity(AssetColor::nonActiveIconLumeno().dark, 0.6) },
        QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    AdaptiveColor m_color;
};

/// One sample question: its title (two lines at most) over its subtitle (one line), a chevron at
/// the trailing edge that moves right while hovered, on a soft rounded card.
class SampleQuestionCard : public HoverButton
{
    Q_OBJECT
public:
    SampleQuestionCard(chat::SuggestedQuestion question, QWidget* parent = nullptr);
    const chat::SuggestedQuestion& question() const { return m_question; }
    /// How far the chevron is moved (0 to 2).
    qreal chevronShift() const { return m_shift; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    /// The title as the card draws it at its present width: at most two lines, the second ending
    /// in "…" when the title needs more.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The title's lines in a card `width` wide.
    QString titleLines(int width) const;

    chat::SuggestedQuestion m_question;
    /// The title's lines by card width.
    mutable QHash<int, QString> m_titleCuts;
    qreal m_shift = 0;
    QVariantAnimation m_hover;
};

/// The sample questions' list: as tall as its cards at its width, up to its maximum height, and
/// scrolling beyond; a scroll area left to itself asks for a height of its own.
class SampleQuestionsScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit SampleQuestionsScroll(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

/// What an open chat without turns shows: a greeting naming the brain, a subtitle saying what can
/// be asked, the chat's model button, the assistant's welcome for users without a brain, and "TRY ASKING" with sample
/// questions. A click on a question (or the welcome's command) goes to `sampleTapped`; nothing is
/// sent from here.
class ModelPopoverButtonView;

class ChatEmptyLumenoView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatEmptyLumenoView(chat::ChatScreenModel* model, QWidget* parent = nullptr);

    bool isFromBrain() const { return m_isFromBrain; }
    QString greetingText() const;
    QString subtitleText() const;
    bool isOfflineMarkShown() const;
    bool isWelcomeShown() const;
    QList<SampleQuestionCard*> cards() const;
    QWidget* welcomeCommand() const { return m_welcomeCommand; }
    /// The button that opens the chat's model picker.
    ModelPopoverButtonView* modelButton() const { return m_modelButton; }
    /// The block shown as the welcome, in place of the built-in one; the empty chat still decides
    /// when it shows. Its commands come back through `tapCommand`.
    void setWelcomeView(QWidget* view);
    QWidget* welcomeView() const { return m_welcome; }
    /// Puts the text into the composer, as a sample question does.
    void tapCommand(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void recomputeQuestions();
    void questionsChanged();
    void rebuildSubtitle();
    void loadCountForSelectedBrain();

    QPointer<chat::ChatScreenModel> m_model;
    bool m_isFromBrain = false;
    QString m_lastBrain;
    QString m_lastRole;
    std::optional<QUuid> m_countedBrain;
    QLabel* m_greeting = nullptr;
    OfflineIndicatorIcon* m_offline = nullptr;
    QWidget* m_subtitle = nullptr;
    ModelPopoverButtonView* m_modelButton = nullptr;
    QString m_subtitleSentence;
    QWidget* m_welcome = nullptr;
    QWidget* m_welcomeCommand = nullptr;
    QWidget* m_cardsColumn = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
    QList<SampleQuestionCard*> m_cards;
};

} // namespace corvane::ui
