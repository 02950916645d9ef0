#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace corvane::ui {

/// The brain views' small search box: a magnifier and a borderless field ("Search files") inside a
/// thin rounded outline, 180 wide whatever it holds. Every keystroke is written to the owner at
/// once (`textEdited`); the owner's own changes come back through `setText` without echoing.
class SearchField : public QWidget
{
    Q_OBJECT
public:
    explicit SearchField(const QString& text = {}, QWidget* parent = nullptr);

    /// Shows the owner's string; the cursor stays where it is when nothing changed.
    void setText(const QString& text);
    QString text() const;
    QLineEdit* field() const { return m_field; }

Q_SIGNALS:
    /// The user changed the text (one signal per keystroke).
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyIcon();

    QLineEdit* m_field = nullptr;
    QLabel* m_icon = nullptr;
};

} // namespace corvane::ui
