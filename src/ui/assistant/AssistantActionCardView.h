#pragma once

#include "assistant/ActionCard.h"
#include "assistant/cards/AssistantLiveIndexingModel.h"
#include "assistant/cards/CardPresentation.h"
#include "ui/theme/CorvaneTheme.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace corvane::ui {

class AssistantSuggestionButton;

/// A painted surface: a rounded rectangle with a fill and an optional outline.
class CardSurface : public QFrame
{
    Q_OBJECT
public:
    CardSurface(AdaptiveColor fill, std::optional<AdaptiveColor> outline, qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor m_fill;
    std::optional<AdaptiveColor> m_outline;
    qreal m_radius;
};

/// Draws an assistant action card under its reply: a structured card, a success banner or a
/// bordered card, then the toast bar and the options as wrapping pills. A card that follows a
/// brain's indexing shows that brain's live counts while it is on screen. Pressing an option or
/// the toast's action hands its command to `commandChosen`.
class AssistantActionCardView : public QWidget
{
    Q_OBJECT
public:
    /// `source` feeds the live counts; without one (or without a followed brain) the card shows
    /// what it stores.
    AssistantActionCardView(assistant::ActionCardPayload card, qreal fontSize,
        std::shared_ptr<const assistant::IndexingStatusSource> source, QWidget* parent = nullptr);
    ~AssistantActionCardView() override;

    const assistant::ActionCardPayload& card() const { return m_card; }
    assistant::CardForm form() const { return m_form; }
    QList<AssistantSuggestionButton*> optionButtons() const { return m_optionButtons; }
    /// What the header pill says now; empty when there is none.
    QString headerBadgeText() const;
    /// The bar's value in 0…1, or none when no bar shows.
    std::optional<double> shownProgress() const;
    /// The key-value rows as shown, "label: value".
    QStringList shownKeyValueRows() const;
    assistant::AssistantLiveIndexingModel* liveModel() const { return m_live.get(); }
    QWidget* toastButton() const { return m_toastButton; }

Q_SIGNALS:
    void commandChosen(const QString& command);

private:
    QWidget* structuredCard();
    QWidget* successBanner();
    QWidget* borderedCard();
    QWidget* toastBar(const assistant::CardToast& toast);
    QWidget* optionsRow();
    /// Header pill, bar and rows from the live counts (or the stored values).
    void refreshLive();
    QLabel* text(const QString& value, qreal size, QFont::Weight weight, const QColor& color);

    assistant::ActionCardPayload m_card;
    qreal m_fontSize;
    assistant::CardForm m_form;
    std::unique_ptr<assistant::AssistantLiveIndexingModel> m_live;
    QList<AssistantSuggestionButton*> m_optionButtons;
    QPointer<QLabel> m_badge;
    QPointer<QProgressBar> m_bar;
    QPointer<QWidget> m_kvHost;
    QVBoxLayout* m_kvLayout = nullptr;
    QWidget* m_toastButton = nullptr;
    bool m_refreshQueued = false;
};

} // namespace corvane::ui
