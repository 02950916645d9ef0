#pragma once

#include "chat/composer/ChatInputModel.h"
#include "chat/composer/TextHeightCalculator.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QKeyEvent;

namespace corvane::ui {

class TokenTextView;
class FloatingPanelSuggestions;

/// The composer's text area: the token text view under its placeholder, growing with its text up
/// to 200 points, with "@" suggestions of workflows in a panel above it. Every edit goes to the
/// composer's model (which runs the mention check); a chosen suggestion becomes a mention.
class ExpandableTaggableEditor : public QWidget
{
    Q_OBJECT
public:
    ExpandableTaggableEditor(chat::ChatInputModel& model, QWidget* parent = nullptr);
    ~ExpandableTaggableEditor() override;

    TokenTextView* textView() const { return m_view; }
    FloatingPanelSuggestions* panel() const;
    QLabel* placeholderLabel() const { return m_placeholder; }
    chat::TextHeightCalculator& heightCalculator() { return m_heights; }

    /// The suggestion keys while the list is open and the text has focus: Return inserts the
    /// highlighted item, Escape closes, Up and Down move. True when the key was taken.
    bool handleSuggestionKey(QKeyEvent* event);
    /// Inserts `item` as a mention of the text (a click on a row, or Return).
    void insertName(const chat::TaggedName& item);

Q_SIGNALS:
    void heightChanged(qreal height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void edited();
    void measure();
    void fitHeight(qreal textHeight);
    void updatePanel();

    chat::ChatInputModel& m_model;
    chat::TextHeightCalculator m_heights;
    TokenTextView* m_view;
    QLabel* m_placeholder;
    QPointer<FloatingPanelSuggestions> m_panel;
    bool m_panelActive = true;
    qreal m_editorWidth = 100;
};

} // namespace corvane::ui
