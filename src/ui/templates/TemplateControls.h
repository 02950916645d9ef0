#pragma once

#include "ui/kit/ActivityIndicator.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace corvane::ui {

class CorvaneText;

/// The template windows' single-line field look: a plain field with 8 points inside, on a rounded
/// box (corners of 6) of the text background at half strength, outlined by the field border colour.
/// Follows the light and dark look as it changes.
void applyTemplateFieldStyle(QLineEdit* field);

/// A template form's group label: regular text at `size` points in the form's label colour.
CorvaneText* templateLabel(const QString& text, QWidget* parent, int size = 13);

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
