#pragma once

#include "assistant/ActionCard.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace corvane::ui {

/// One numbered option of the dock; Return sends the highlighted one.
class AssistantPressFeedbackStyle;

class ChoiceDockRow : public QAbstractButton
{
    Q_OBJECT
public:
    ChoiceDockRow(int number, assistant::ActionCardOption option, qreal fontSize, QWidget* parent = nullptr);

    int number() const { return m_number; }
    const assistant::ActionCardOption& option() const { return m_option; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    AssistantPressFeedbackStyle* pressFeedback() const { return m_press; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont numberFont() const;
    QFont labelFont() const;
    int numberWidth() const;

    int m_number;
    assistant::ActionCardOption m_option;
    qreal m_fontSize;
    bool m_selected = false;
    bool m_hovering = false;
    AssistantPressFeedbackStyle* m_press;
};

/// The options of the newest question card as a numbered list above the composer. Five rows show
/// at first; "Load all" shows every option in a list that scrolls past 260 points.
class ChoiceDockView : public QWidget
{
    Q_OBJECT
public:
    ChoiceDockView(assistant::ActionCardPayload card, qreal fontSize, std::optional<int> selectedNumber,
        QWidget* parent = nullptr);

    void setSelectedNumber(std::optional<int> number);
    bool showsAll() const { return m_showsAll; }
    QList<ChoiceDockRow*> rows() const { return m_rows; }
    QAbstractButton* loadAllButton() const { return m_loadAll; }

Q_SIGNALS:
    void commandChosen(const QString& command);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildRows();

    assistant::ActionCardPayload m_card;
    qreal m_fontSize;
    std::optional<int> m_selected;
    bool m_showsAll = false;
    QWidget* m_listHost = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<ChoiceDockRow*> m_rows;
    QAbstractButton* m_loadAll = nullptr;
};

} // namespace corvane::ui
