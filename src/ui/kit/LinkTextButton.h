#pragma once

#include <QAbstractButton>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvane::ui {

/// A text link with an outward arrow, in the link colour (the check-mark colour while hovered).
/// A click opens its address through `open` when it is an http or https address; anything else
/// does nothing.
class LinkTextButton : public QAbstractButton
{
    Q_OBJECT
public:
    LinkTextButton(QString url, const QString& title, std::function<bool(const QUrl&)> open, QWidget* parent = nullptr);

    const QString& url() const { return m_url; }
    /// What a click would open; nothing for an address that may not be opened.
    static std::optional<QUrl> openable(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_url;
    std::function<bool(const QUrl&)> m_open;
    bool m_hovered = false;
};

} // namespace corvane::ui
