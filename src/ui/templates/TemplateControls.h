#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

class QLineEdit;
class QVariantAnimation;

namespace corvane::ui {

class CorvaneText;

/// The template windows' single-line field look: a plain field with 8 points inside, on a rounded
/// box (corners of 6) of the text background at half strength, outlined by the field border colour.
/// Follows the light and dark look as it changes.
void applyTemplateFieldStyle(QLineEdit* field);

/// A template form's group label: regular text at `size` points in the form's label colour.
CorvaneText* templateLabel(const QString& text, QWidget* parent, int size = 13);

/// The spinner of a running request; it turns only while animating and shown.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget* parent = nullptr, int size = 16);

    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }
    /// Whether its animation runs now (only while animating and shown).
    bool isTurning() const;
    qreal angle() const { return m_angle; }
    QSize sizeHint() const override { return { m_size, m_size }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    int m_size;
    bool m_animating = false;
    qreal m_angle = 0;
    QVariantAnimation* m_turn;
};

/// One button of a row of options in which the option used last is marked: its outline is strong
/// while its position is the row's active one and faint otherwise.
class OptionButton : public QAbstractButton
{
    Q_OBJECT
public:
    OptionButton(const QString& title, int position, QWidget* parent = nullptr);

    int position() const { return m_position; }
    void setActivePosition(int active);
    bool isMarked() const { return m_position == m_active; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_position;
    int m_active = 0;
};

} // namespace corvane::ui
