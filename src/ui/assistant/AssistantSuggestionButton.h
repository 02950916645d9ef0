#pragma once

#include <QAbstractButton>

namespace corvane::ui {

/// The outlined pill that offers a next step. Its text wraps rather than being cut; a pressed pill
/// shrinks and fades slightly; a quiet one writes its text in the secondary colour.
class AssistantSuggestionButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr qreal pressedScale = 0.97;
    static constexpr qreal pressedOpacity = 0.85;

    AssistantSuggestionButton(const QString& label, qreal fontSize, bool quiet, QWidget* parent = nullptr);

    bool isQuiet() const { return m_quiet; }
    bool isHovering() const { return m_hovering; }
    QColor textColor() const;
    /// The label's point size: one below the chat's, never under 11.
    qreal labelPointSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    bool m_quiet;
    bool m_hovering = false;
};

} // namespace corvane::ui
