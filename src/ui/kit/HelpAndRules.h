#pragma once

#include "ui/kit/CorvaneText.h"

#include <QFrame>

namespace corvane::ui {

/// A short explanation under a control: light text in the link colour, 10 px unless told.
class CorvaneHelpText : public CorvaneText
{
    Q_OBJECT
public:
    explicit CorvaneHelpText(const QString& text, qreal fontSize = 10, QWidget* parent = nullptr);
};

/// A horizontal rule in the line colour.
class lineView : public QFrame
{
    Q_OBJECT
public:
    explicit lineView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A hairline standing upright between columns, in the text-field border colour.
class HlineView : public QFrame
{
    Q_OBJECT
public:
    explicit HlineView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane::ui
