#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

class QPlainTextEdit;
class QStackedWidget;
class QTextBrowser;
class QToolButton;

namespace corvane::ui {

/// The banner's tab: the full width on top, 20 in from each side at the bottom.
QPainterPath skewPath(const QRectF& rect);

/// A short message on a small trapezoid tab ("Esc to close"). Hidden, it draws nothing but keeps
/// its place, so the window around it does not change size.
class SlantedBanner : public QWidget
{
    Q_OBJECT
public:
    explicit SlantedBanner(QString message, QWidget* parent = nullptr);
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    QSize sizeHint() const override { return QSize(200, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    bool m_shown = false;
};

/// The palette's answer: rendered as Markdown (raw HTML shown as text) or as raw selectable text,
/// with a chip that switches between them; the mode stays while the answer grows. Links open
/// through `linkActivated` (the palette lets only http and https through).
class SuperCommandMarkdownPreview : public QWidget
{
    Q_OBJECT
public:
    explicit SuperCommandMarkdownPreview(QWidget* parent = nullptr);

    void setText(const QString& text, qreal fontSize);
    bool isSelectionMode() const { return m_selectionMode; }
    void setSelectionMode(bool selectionMode);
    /// The text the user selected in the shown mode; empty when none.
    QString selectedText() const;

    QTextBrowser* renderedView() const { return m_rendered; }
    QPlainTextEdit* rawView() const { return m_raw; }
    QToolButton* chip() const { return m_chip; }

Q_SIGNALS:
    void linkActivated(const QString& url);

private:
    void render();
    void styleChip();

    QToolButton* m_chip = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTextBrowser* m_rendered = nullptr;
    QPlainTextEdit* m_raw = nullptr;
    QString m_text;
    qreal m_fontSize = 15;
    bool m_selectionMode = false;
};

} // namespace corvane::ui
