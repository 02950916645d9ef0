#include "ui/floater/TextDiffView.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFormat>
#include <QVBoxLayout>

namespace corvane::ui {

namespace text_diff_detail {

QTextCharFormat formatFor(const inplace::StyledRun& run)
{
    using inplace::DiffRunStyle;
    QTextCharFormat format;
    const bool blank = run.style == DiffRunStyle::Separator || run.style == DiffRunStyle::StruckSeparator
        || run.style == DiffRunStyle::InnerSpace;
    if (run.style == DiffRunStyle::Separator || run.style == DiffRunStyle::StruckSeparator) {
        format.setFont(corvaneFont(TextStyleType::regularText, 13));
    } else if (!blank) {
        QFont font = corvaneFont(TextStyleType::regularText, 14);
        if (run.attributes.font) {
            font.setBold(run.attributes.font->bold);
            font.setItalic(run.attributes.font->italic);
        }
        format.setFont(font);
    }
    switch (run.style) {
    case DiffRunStyle::Unchanged:
        format.setForeground(KitColor::primary().current());
        format.setFontUnderline(run.attributes.link.has_value());
        break;
    case DiffRunStyle::Removed:
        // Qt draws the strike line in the text's colour; the red line stands for the grey one.
        format.setForeground(QColor(0xC6, 0x28, 0x28));
        format.setFontStrikeOut(true);
        break;
    case DiffRunStyle::Inserted:
        format.setForeground(QColor(0x4C, 0xAF, 0x50));
        break;
    case DiffRunStyle::Replacement:
        format.setForeground(QColor(0x7E, 0x57, 0xC2));
        break;
    case DiffRunStyle::StruckSeparator:
        format.setFontStrikeOut(true);
        format.setForeground(QColor(0xC6, 0x28, 0x28));
        break;
    case DiffRunStyle::Separator:
    case DiffRunStyle::InnerSpace:
        break;
    }
    return format;
}

} // namespace text_diff_detail

TextDiffView::TextDiffView(const QString& oldText, const std::vector<WordChange>& changes, QWidget* parent)
    : QWidget(parent)
    , m_runs(inplace::renderDiff(diffWords(oldText), changes))
    , m_text(new QTextEdit(this))
    , m_close(new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this))
{
    makeSeeThrough(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(m_close);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);

    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    // The unchanged words wear the appearance's text colour: written again when it changes.
    followAppearance(this, [this] {
        m_text->document()->clear();
        QTextCursor cursor(m_text->document());
        QTextBlockFormat block;
        block.setLineHeight(10, QTextBlockFormat::LineDistanceHeight);
        cursor.setBlockFormat(block);
        // Text from a model and from the user's document: inserted as characters, never as markup.
        for (const inplace::StyledRun& run : m_runs) {
            cursor.insertText(run.text, text_diff_detail::formatFor(run));
        }
    });
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void TextDiffView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(path, KitColor::bG().current());
}

} // namespace corvane::ui

#include "moc_TextDiffView.cpp"
