/*
 * Supplies the look of the workflow builder: lookup tables from tools and action kinds to symbols
 * and colours, self-painted cards, pills and connector lines, and factories for the styled input
 * fields and labels. The painted buttons take their text from the enum value, measure or state a
 * size, and then fix themselves to it, so their paint code can work with known dimensions. The
 * field factories share one styling function, which finds its target by object name.
 */
#include "ui/workflow/builder/BuilderControls.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

namespace corvane::ui {

namespace builder_controls_detail {

QColor standard(Qt::GlobalColor color)
{
    return QColor(color);
}

AdaptiveColor fixedColor(const char* hex)
{
    return AdaptiveColor::fixed(QColor(QString::fromLatin1(hex)));
}

} // namespace builder_controls_detail

using namespace builder_controls_detail;

QString toolIconName(std::optional<AgentTool> tool)
{
    // An agent may have no tool yet; it gets the same question mark as a value that the switch
    // does not know.
    if (!tool) {
        return QStringLiteral("questionmark.circle");
    }
    switch (*tool) {
    case AgentTool::DuzevArizi:
        return QStringLiteral("brain");
    case AgentTool::webSearch:
    case AgentTool::webFetch:
        return QStringLiteral("globe");
    case AgentTool::ai:
        return QStringLiteral("bolt");
    case AgentTool::fileSystem:
        return QStringLiteral("folder");
    case AgentTool::api:
        return QStringLiteral("network");
    case AgentTool::diagram:
        return QStringLiteral("chart.pie");
    case AgentTool::exportTool:
        return QStringLiteral("doc");
    case AgentTool::tone:
        return QStringLiteral("pencil.and.outline");
    case AgentTool::youtube:
        return QStringLiteral("video");
    case AgentTool::pdfFormFill:
        return QStringLiteral("doc.text");
    case AgentTool::audio:
        return QStringLiteral("mic");
    }
    // The switch has no default case, which lets a compiler warn when a new tool is added without
    // a symbol. This return covers a value outside the enum's names.
    return QStringLiteral("questionmark.circle");
}

AdaptiveColor toolColor(std::optional<AgentTool> tool)
{
    if (!tool) {
        return KitColor::gray();
    }
    switch (*tool) {
    // Colours are shared between tools and do not identify one by themselves. Web search and web
    // fetch have the same globe symbol, so here they are kept apart by colour: fetch is blue,
    // search is green.
    case AgentTool::DuzevArizi:
    case AgentTool::exportTool:
    case AgentTool::tone:
    case AgentTool::webFetch:
        return fixedColor("#0A84FF");
    case AgentTool::webSearch:
    case AgentTool::pdfFormFill:
        return fixedColor("#30B050");
    case AgentTool::ai:
    case AgentTool::audio:
        return fixedColor("#AF52DE");
    case AgentTool::fileSystem:
        return fixedColor("#FF9500");
    case AgentTool::api:
    case AgentTool::youtube:
        return fixedColor("#FF3B30");
    case AgentTool::diagram:
        return fixedColor("#E6B800");
    }
    return KitColor::gray();
}

QColor actionColor(ActionType type)
{
    switch (type) {
    // Many kinds share one of four tints, while the four brain kinds further down have a tint of
    // their own. A new kind has to be added to a group, or it falls through to the gray at the
    // end.
    case ActionType::read:
    case ActionType::analyze:
    case ActionType::gantt:
    case ActionType::pie:
    case ActionType::gitGraph:
    case ActionType::xyChart:
    case ActionType::keynote:
    case ActionType::transcribe:
        return QColor(0xAF, 0x52, 0xDE);
    case ActionType::write:
    case ActionType::addToBrain:
    case ActionType::mindmap:
    case ActionType::flowchart:
    case ActionType::classDiagram:
    case ActionType::journey:
    case ActionType::pdf:
    case ActionType::search:
        return QColor(0x0A, 0x84, 0xFF);
    case ActionType::process:
    case ActionType::get:
    case ActionType::graph:
    case ActionType::stateDiagram:
    case ActionType::timeline:
    case ActionType::sankey:
    case ActionType::md:
    case ActionType::fill:
        return QColor(0x30, 0xB0, 0x50);
    case ActionType::transform:
    case ActionType::post:
    case ActionType::sequenceDiagram:
    case ActionType::erDiagram:
    case ActionType::quadrantChart:
    case ActionType::requirement:
    case ActionType::txt:
        return QColor(0xFF, 0x95, 0x00);
    case ActionType::readBrainFiles:
        return QColor(0x32, 0xAD, 0xE6);
    case ActionType::searchBrain:
        return QColor(0x58, 0x56, 0xD6);
    case ActionType::searchBrainFiles:
        return QColor(0x00, 0xC7, 0xBE);
    case ActionType::findBrainFiles:
        return QColor(0x30, 0xB0, 0xC7);
    }
    return standard(Qt::gray);
}

ToolSelectionCard::ToolSelectionCard(AgentTool tool, bool isSelected, QWidget* parent)
    : HoverButton(parent)
    , m_tool(tool)
    , m_selected(isSelected)
{
    setText(rawValue(tool));
    setFont(corvaneFont(TextStyleType::regularText, 11));
    setObjectName(QStringLiteral("toolCard"));
    // Fixes the card at 110 by 86, the size that the offsets in paintEvent() are laid out for.
    setFixedSize(sizeHint());
}

void ToolSelectionCard::setSelected(bool selected)
{
    // Only stores the state and asks for a repaint. No signal is emitted, so a caller that sets
    // the selection in a click handler does not trigger itself.
    m_selected = selected;
    update();
}

void ToolSelectionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves a 5-pixel margin around the card, plus half a pixel to centre the 1-wide outline on a
    // pixel row. At 110 by 86 the card runs from 5.5 to 104.5 across and from 5.5 to 80.5 down.
    const QRectF card = QRectF(rect()).adjusted(5.5, 5.5, -5.5, -5.5);
    const QColor purple = AssetColor::darkPurple().current();
    QPainterPath path;
    path.addRoundedRect(card, 8, 8);
    if (m_selected) {
        painter.fillPath(path, withOpacity(purple, 0.1));
    }
    painter.setPen(QPen(m_selected ? purple : withOpacity(KitColor::gray().current(), 0.3), 1));
    painter.drawPath(path);
    const QColor ink = palette().color(QPalette::WindowText);
    const QPixmap symbol = symbolPixmap(toolIconName(m_tool), ink, 24, devicePixelRatioF());
    // With the card's top at 5.5 this gives 5 + 12 = 17. The symbol fills 17 to 41, and the name
    // starts 30 below the top, at 47, which leaves a gap of 6 between them and 33.5 of height for
    // the text.
    const int top = int(card.top()) + 12;
    painter.drawPixmap(QRect(int(card.center().x()) - 12, top, 24, 24), symbol);
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(
        QRectF(card.left(), top + 30, card.width(), card.bottom() - top - 30), Qt::AlignHCenter | Qt::AlignTop, text());
}

ActionButton::ActionButton(ActionType action, bool isSelected, QWidget* parent)
    : HoverButton(parent)
    , m_action(action)
    , m_selected(isSelected)
{
    setText(rawValue(action));
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setObjectName(QStringLiteral("actionButton"));
    // Must follow setText() and setFont(): sizeHint() measures the label in the current font, and
    // the size is not adjusted again later.
    setFixedSize(sizeHint());
}

QSize ActionButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Adds 12 on the left and right and 6 above and below: a label 40 wide and 15 high gives a
    // pill of 64 by 27.
    return { metrics.horizontalAdvance(text()) + 24, metrics.height() + 12 };
}

void ActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor purple = AssetColor::darkPurple().current();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The faint fill is drawn in both states, in purple or gray; the outline below is added only
    // for a selected pill.
    painter.fillPath(path, withOpacity(m_selected ? purple : KitColor::gray().current(), 0.1));
    if (m_selected) {
        painter.setPen(QPen(purple, 1));
        painter.drawPath(path);
    }
    painter.setFont(font());
    painter.setPen(KitColor::primary().current());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

DottedLineConnector::DottedLineConnector(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agentConnector"));
    // At this height the 4-point pattern fits evenly: dashes at 0 to 4, 8 to 12 and 16 to 20, so
    // the line both starts and ends on a dash.
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DottedLineConnector::paintEvent(QPaintEvent*)
{
    if (height() <= 0) {
        return;
    }
    QPainter painter(this);
    // The flat cap keeps the dashes at their exact length. A square or round cap would extend each
    // dash by half the pen width, 1 point at both ends, and shrink the 4-point gaps to 2.
    QPen pen(withOpacity(KitColor::gray().current(), 0.5), 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths are in pen widths: 2 × 2 gives the 4-point dash and gap.
    pen.setDashPattern({ 2, 2 });
    pen.setMiterLimit(10);
    painter.setPen(pen);
    const qreal x = width() / 2.0;
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
}

void styleBuilderField(QWidget* field)
{
    // The style rule below selects by "#name", so a field without a name needs one. Selecting by
    // name also keeps the border off the field's child widgets. Renaming the field afterwards
    // would make it lose this look.
    if (field->objectName().isEmpty()) {
        field->setObjectName(QStringLiteral("builderField"));
    }
    // The colours are read once and written into the style sheet as fixed values, so a field keeps
    // them until this function is called on it again. HexArgb puts the alpha digits first, the
    // order in which Qt reads eight-digit colours.
    const QString border = withOpacity(KitColor::textFeildBorderColor().current(), 1).name(QColor::HexArgb);
    const QString ink = KitColor::rightColorText().current().name(QColor::HexArgb);
    // The three values go into one arg() call, which replaces the markers in a single pass; a
    // percent sign inside a name is not taken for another marker.
    field->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 8px; color: %3; padding: 4px 10px; "
                                        "background: transparent; }")
                             .arg(field->objectName(), border, ink));
}

QPlainTextEdit* makeBuilderEditor(const QString& objectName, const QString& text, int height, QWidget* parent)
{
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName(objectName);
    editor->setPlainText(text);
    // Tab moves on to the next field of the form instead of inserting a tab character.
    editor->setTabChangesFocus(true);
    // Zero or less sets no fixed height, so the layout decides it.
    if (height > 0) {
        editor->setFixedHeight(height);
    }
    if (height > 0 && height < 60) {
        // A one- or two-line field: scrolling is by the caret, not by arrows.
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Runs after setObjectName() so that the style rule is written for the editor's own name and
    // not for the fallback one.
    styleBuilderField(editor);
    return editor;
}

QLineEdit* makeBuilderLine(const QString& objectName, const QString& placeholder, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(objectName);
    line->setPlaceholderText(placeholder);
    styleBuilderField(line);
    return line;
}

QWidget* makeBuilderCaption(const QString& text, QWidget* parent)
{
    auto* caption = new CorvaneText(text, TextStyleType::lightText, 10, KitColor::primary(), 1.0, parent);
    caption->setWordWrap(true);
    return caption;
}

QWidget* makeBuilderLabel(const QString& text, QWidget* parent, int width)
{
    auto* label = makeKitText(KitTextStyle::regular, text, parent);
    // A width of 0, the default, leaves the label at its natural size. With a width of 80, a label
    // needing 50 becomes 80 wide and one needing 95 stays at 95.
    if (width > 0) {
        // The labels of a form line up on the width asked; a longer one is never cut to it.
        label->setFixedWidth(std::max(width, label->sizeHint().width()));
    }
    return label;
}

} // namespace corvane::ui

#include "moc_BuilderControls.cpp"
