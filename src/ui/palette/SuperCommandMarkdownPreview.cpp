/*
 * Shows one text in two forms, rendered markdown with clickable links and raw text for copying,
 * with a chip that switches between them; a small slanted banner is drawn here as well. `setText`
 * stores the text and size, and when either is new `render` fills both pages, so switching needs
 * no new render. `setSelectionMode` swaps the visible page and restyles the chip, and
 * `selectedText` reads from the page in view.
 */
#include "ui/palette/SuperCommandMarkdownPreview.h"

#include "text/MarkdownRenderer.h"
#include "ui/kit/AttributedTextDocument.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

// Full width at the top and 20 shorter on each side at the bottom: 200 x 20 gives the corners 0,0,
// 20,20, 180,20 and 200,0. Under a width of 40 the slanted sides would cross.
QPainterPath skewPath(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(rect.left(), rect.top());
    path.lineTo(rect.left() + 20, rect.bottom());
    path.lineTo(rect.right() - 20, rect.bottom());
    path.lineTo(rect.right(), rect.top());
    path.closeSubpath();
    return path;
}

SlantedBanner::SlantedBanner(QString message, QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
{
    setFixedSize(200, 20);
}

// Changes only what is painted: the widget itself stays visible, so its 200 x 20 remain taken in a
// layout and nothing moves when the banner appears.
void SlantedBanner::setShown(bool shown)
{
    if (shown != m_shown) {
        m_shown = shown;
        update();
    }
}

void SlantedBanner::paintEvent(QPaintEvent*)
{
    if (!m_shown) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = CorvaneTheme::isDarkAppearance();
    QColor fill = CorvaneTheme::Background::elevated().resolve(dark);
    fill.setAlphaF(0.9);
    painter.fillPath(skewPath(QRectF(rect())), fill);
    painter.setPen(CorvaneTheme::Text::secondary().resolve(dark));
    painter.setFont(corvaneFont(TextStyleType::regularText, 11));
    painter.drawText(rect().adjusted(0, 2, 0, -2), Qt::AlignCenter, m_message);
}

SuperCommandMarkdownPreview::SuperCommandMarkdownPreview(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* chipRow = new QHBoxLayout;
    chipRow->addStretch();
    m_chip = new QToolButton(this);
    m_chip->setObjectName(QStringLiteral("previewModeChip"));
    m_chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_chip->setCursor(Qt::PointingHandCursor);
    chipRow->addWidget(m_chip);
    layout->addLayout(chipRow);

    m_pages = new QStackedWidget(this);
    m_rendered = new QTextBrowser(m_pages);
    // The browser follows no link itself. A click still raises `anchorClicked`, which leaves as
    // `linkActivated`, so the owner decides what a link does.
    m_rendered->setOpenLinks(false);
    m_rendered->setOpenExternalLinks(false);
    m_rendered->setFrameShape(QFrame::NoFrame);
    m_rendered->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    m_raw = new QPlainTextEdit(m_pages);
    m_raw->setTabChangesFocus(true);
    m_raw->setReadOnly(true);
    m_raw->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(m_rendered);
    m_pages->addWidget(m_raw);
    layout->addWidget(m_pages, 1);

    connect(m_rendered, &QTextBrowser::anchorClicked, this,
        [this](const QUrl& url) { Q_EMIT linkActivated(url.toString()); });
    connect(m_chip, &QToolButton::clicked, this, [this] { setSelectionMode(!m_selectionMode); });
    styleChip();
}

void SuperCommandMarkdownPreview::setText(const QString& text, qreal fontSize)
{
    // Line ends are unified before the comparison, so "a\r\nb" after "a\nb" counts as the same
    // text. Returning early then also spares the raw page's selection, which a new render would
    // drop.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (normalised == m_text && fontSize == m_fontSize) {
        return;
    }
    m_text = normalised;
    m_fontSize = fontSize;
    render();
}

void SuperCommandMarkdownPreview::setSelectionMode(bool selectionMode)
{
    m_selectionMode = selectionMode;
    // The cast gives both branches of the conditional one type, as the two pages are of unrelated
    // pointer types.
    m_pages->setCurrentWidget(selectionMode ? static_cast<QWidget*>(m_raw) : m_rendered);
    styleChip();
}

QString SuperCommandMarkdownPreview::selectedText() const
{
    // Qt separates the paragraphs of a selection with U+2029; they become plain newlines, so
    // copied text has ordinary line ends.
    return m_selectionMode ? m_raw->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n')
                           : m_rendered->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

void SuperCommandMarkdownPreview::render()
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    MarkdownStyle style;
    style.bodyFamily = corvaneFont(TextStyleType::regularText, m_fontSize).family();
    style.bodySize = m_fontSize;
    // The families pair by position with the sizes below: two semibold, one medium, then the body
    // face.
    style.headingFamilies = { corvaneFont(TextStyleType::semiBold, m_fontSize).family(),
        corvaneFont(TextStyleType::semiBold, m_fontSize).family(),
        corvaneFont(TextStyleType::mediumText, m_fontSize).family(), style.bodyFamily, style.bodyFamily,
        style.bodyFamily };
    // A body of 14 gives 19, 17, 15 and then 14 three times, so the last three levels have the
    // body's size and family.
    style.headingSizes = { m_fontSize + 5, m_fontSize + 3, m_fontSize + 1, m_fontSize, m_fontSize, m_fontSize };
    // Code keeps the body face.
    style.codeFamily = style.bodyFamily;
    // Answers written line by line read as the model wrote them.
    style.softBreaksAsLines = true;
    const QColor text = CorvaneTheme::Text::primary().resolve(dark);
    // The channels of a `QColor` lie between 0 and 255, so the narrowing loses nothing.
    style.color = TextColor { quint8(text.red()), quint8(text.green()), quint8(text.blue()), quint8(text.alpha()) };

    QScrollBar* renderedBar = m_rendered->verticalScrollBar();
    QScrollBar* rawBar = m_raw->verticalScrollBar();
    // Both positions are read before the contents are replaced, since that changes range and
    // value. With a maximum of 500, a value from 496 up counts as the end. An empty page counts
    // too, so a first text is followed from the start.
    const bool followRendered = renderedBar->value() >= renderedBar->maximum() - 4;
    // `QPlainTextEdit` scrolls by lines, not pixels, so the slack of 4 means four lines here.
    const bool followRaw = rawBar->value() >= rawBar->maximum() - 4;
    setAttributedText(*m_rendered->document(), renderMarkdown(m_text, style));
    m_raw->setFont(corvaneFont(TextStyleType::regularText, m_fontSize));
    m_raw->setPlainText(m_text);
    // Comes after `setPlainText`, so that the new text is what gets the spacing.
    setLineSpacing(*m_raw->document(), 7);
    // A growing answer keeps its end in view unless the user scrolled up to read.
    if (followRendered) {
        // Reads the maximum again, because the new contents may have changed it.
        renderedBar->setValue(renderedBar->maximum());
    }
    if (followRaw) {
        rawBar->setValue(rawBar->maximum());
    }
}

void SuperCommandMarkdownPreview::styleChip()
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    const QColor word = m_selectionMode ? QColor(Qt::white) : CorvaneTheme::Text::secondary().resolve(dark);
    const QColor fill = m_selectionMode ? CorvaneTheme::Primary::p500().resolve(dark)
                                        : CorvaneTheme::Background::subtle().resolve(dark);
    QColor border
        = m_selectionMode ? CorvaneTheme::Primary::p500().resolve(dark) : CorvaneTheme::border().resolve(dark);
    if (m_selectionMode) {
        border.setAlphaF(0.2);
    }
    // The chip names the mode a click leads to, not the current one: it says "Selection" over the
    // rendered page and "Rendered" over the raw one.
    m_chip->setText(m_selectionMode ? tr("Rendered") : tr("Selection"));
    m_chip->setToolTip(
        m_selectionMode ? tr("Switch back to rendered markdown") : tr("Switch to selectable raw text for manual copy"));
    // The colour is drawn into the pixmap, so the icon has to be rebuilt when the mode changes.
    m_chip->setIcon(
        QIcon(symbolPixmap(m_selectionMode ? QStringLiteral("text.alignleft") : QStringLiteral("text.viewfinder"), word,
            11, devicePixelRatioF())));
    m_chip->setFont(corvaneFont(TextStyleType::mediumText, 11));
    // The selector matches the object name given in the constructor; change both together.
    // `HexArgb` keeps the alpha, without which the border's 0.2 would be lost.
    m_chip->setStyleSheet(
        QStringLiteral("QToolButton#previewModeChip { color: %1; background: %2; border: 1px solid %3;"
                       " border-radius: 10px; padding: 6px 10px; }")
            .arg(word.name(QColor::HexArgb), fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
}

} // namespace corvane::ui

#include "moc_SuperCommandMarkdownPreview.cpp"
