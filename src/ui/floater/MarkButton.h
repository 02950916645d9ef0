#pragma once

#include <QPushButton>

namespace corvane::ui {

/// The program's mark in a circle of its accent colour, the face of the floater and of the overlay
/// badge; `pixelSize` is the letter's size.
class MarkButton final : public QPushButton
{
    Q_OBJECT
public:
    explicit MarkButton(int pixelSize, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane::ui
