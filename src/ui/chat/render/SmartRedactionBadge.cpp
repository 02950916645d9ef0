/*
 * Shows what was redacted: a capsule button with the total, and a popover that lists each original
 * beside its placeholder. A click on the badge creates the popover from the summary the badge
 * holds. The popover groups the items by type, for the strip of counts as well as for the list
 * below it, and takes labels and colours from one table looked up by type. Folding or unfolding a
 * section builds the whole list again, so the set of unfolded types is kept apart from the
 * widgets.
 */
#include "ui/chat/render/SmartRedactionBadge.h"
#include "foundation/CountText.h"

#include "ui/chat/render/RenderCommon.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

namespace redaction_badge_detail {

// Wording and colour for one entity type. `section` heads the type's part of the list, while `one`
// and `many` are the short labels chosen by count. The strings are converted with `fromLatin1`, so
// they must stay within Latin-1.
struct KindText
{
    PIIEntityType type;
    const char* section;
    const char* one;
    const char* many;
    int color; // 0 p500, 1 success, 2 p400, 3 info, 4 warning, 5 error
};

// Rows are found by `type`, not by position, so their order is free except for the first, which is
// also the fallback in `textOf`.
const KindText kindTexts[] = {
    { PIIEntityType::person, "Names", "Name", "Names", 0 },
    { PIIEntityType::organization, "Organizations", "Organization", "Organizations", 1 },
    { PIIEntityType::place, "Places", "Place", "Places", 2 },
    { PIIEntityType::email, "Emails", "Email", "Emails", 3 },
    { PIIEntityType::phone, "Phones", "Phone", "Phones", 3 },
    { PIIEntityType::ssn, "SSNs", "SSN", "SSNs", 5 },
    { PIIEntityType::caseNumber, "Case Numbers", "Case", "Cases", 4 },
    { PIIEntityType::date, "Dates", "Date", "Dates", 4 },
    { PIIEntityType::currency, "Amounts", "Amount", "Amounts", 4 },
    { PIIEntityType::address, "Addresses", "Address", "Addresses", 3 },
    { PIIEntityType::taxId, "Tax IDs", "Tax ID", "Tax IDs", 5 },
    { PIIEntityType::medicalRecordNumber, "Medical Record Numbers", "MRN", "MRNs", 5 },
    { PIIEntityType::policyNumber, "Policy or Member IDs", "Policy", "Policies", 4 },
    { PIIEntityType::npi, "NPIs", "NPI", "NPIs", 3 },
    { PIIEntityType::nhsNumber, "NHS Numbers", "NHS", "NHS", 5 },
    { PIIEntityType::creditCard, "Credit Cards", "Card", "Cards", 5 },
    { PIIEntityType::iban, "IBANs", "IBAN", "IBANs", 4 },
    { PIIEntityType::routingNumber, "Routing Numbers", "Routing", "Routing", 4 },
    { PIIEntityType::accountNumber, "Account Numbers", "Account", "Accounts", 5 },
    { PIIEntityType::swiftBic, "SWIFT or BIC Codes", "SWIFT", "SWIFT", 3 },
    { PIIEntityType::passport, "Passport Numbers", "Passport", "Passports", 5 },
    { PIIEntityType::licenseNumber, "License Numbers", "License", "Licenses", 4 },
    { PIIEntityType::ipAddress, "IP Addresses", "IP", "IPs", 3 },
    { PIIEntityType::url, "URLs", "URL", "URLs", 3 },
    { PIIEntityType::ukNationalInsurance, "UK NI Numbers", "UK NI", "UK NIs", 5 },
    { PIIEntityType::inPAN, "PANs", "PAN", "PANs", 5 },
    { PIIEntityType::inAadhaar, "Aadhaar", "Aadhaar", "Aadhaar", 5 },
    { PIIEntityType::inGSTIN, "GSTINs", "GSTIN", "GSTINs", 4 },
};

// The reference points into the static table and stays valid for callers to hold. A type without a
// row gets the first one, and so reads as a name.
const KindText& textOf(PIIEntityType type)
{
    for (const KindText& entry : kindTexts) {
        if (entry.type == type) {
            return entry;
        }
    }
    return kindTexts[0];
}

// Turns the table's colour number into a theme colour for the given appearance. Emails carry 3 and
// get the info colour; 5 has no case of its own and lands in `default`.
QColor kindColor(PIIEntityType type, bool dark)
{
    switch (textOf(type).color) {
    case 0:
        return CorvaneTheme::Primary::p500().resolve(dark);
    case 1:
        return CorvaneTheme::Semantic::success().resolve(dark);
    case 2:
        return CorvaneTheme::Primary::p400().resolve(dark);
    case 3:
        return CorvaneTheme::Semantic::info().resolve(dark);
    case 4:
        return CorvaneTheme::Semantic::warning().resolve(dark);
    default:
        return CorvaneTheme::Semantic::error().resolve(dark);
    }
}

QFrame* separator(QWidget* parent, bool dark)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // `HexArgb` keeps the colour's alpha in the style sheet, which a plain `name()` would drop.
    line->setStyleSheet(
        QStringLiteral("background: %1;").arg(CorvaneTheme::border().resolve(dark).name(QColor::HexArgb)));
    return line;
}

} // namespace redaction_badge_detail

QString piiSectionLabel(PIIEntityType type)
{
    return QString::fromLatin1(redaction_badge_detail::textOf(type).section);
}

// Only a count of exactly 1 takes the singular: for emails, 1 gives "Email", while 0 and 2 both
// give "Emails".
QString piiShortLabel(PIIEntityType type, qint64 count)
{
    const auto& entry = redaction_badge_detail::textOf(type);
    return QString::fromLatin1(count == 1 ? entry.one : entry.many);
}

// Collects the items into one group per type, largest group first, with the items inside a group
// in their summary order. Items of type email, person, email, date give email with 2, then person
// and date with 1 each. An empty summary gives an empty list.
QList<QPair<PIIEntityType, QList<RedactedPIIItem>>> groupedEntities(const RedactionSummary& summary)
{
    QList<QPair<PIIEntityType, QList<RedactedPIIItem>>> groups;
    for (const RedactedPIIItem& item : summary.items) {
        auto it
            = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == item.type; });
        if (it == groups.end()) {
            groups.append({ item.type, { item } });
        } else {
            it->second.append(item);
        }
    }
    // The sort has to be stable: groups of equal size then stay in the order their types first
    // appeared, so each call on the same summary gives the same order and sections do not jump
    // when the list is rebuilt.
    std::stable_sort(
        groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    return groups;
}

// Header, strip and footer are built once here; the list between them is only an empty container
// until `rebuild` fills it on the last line. `Qt::Popup` makes this a window of its own that
// closes on a click outside it, even though it has a parent.
SmartRedactionPopover::SmartRedactionPopover(RedactionSummary summary, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_summary(std::move(summary))
{
    using namespace redaction_badge_detail;
    setObjectName(QStringLiteral("redactionPopover"));
    const bool dark = darkAppearance();
    setFixedWidth(340);
    setStyleSheet(QStringLiteral("QFrame#redactionPopover { background: %1; border: 1px solid %2; }")
                      .arg(CorvaneTheme::Background::elevated().resolve(dark).name(),
                          CorvaneTheme::border().resolve(dark).name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("popoverHeader"));
    header->setStyleSheet(QStringLiteral("QFrame#popoverHeader { background: %1; }")
                              .arg(CorvaneTheme::Semantic::successBg().resolve(dark).name(QColor::HexArgb)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    headerRow->setSpacing(10);
    auto* shield = new QLabel(header);
    shield->setPixmap(
        symbolPixmap(QStringLiteral("checkmark.circle.fill"), CorvaneTheme::Semantic::success().resolve(dark), 20));
    headerRow->addWidget(shield);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(
        QStringLiteral("Smart Redaction"), 14, CorvaneTheme::Text::primary().resolve(dark), QFont::Bold, header));
    titles->addWidget(plainLabel(QStringLiteral("PII anonymized before cloud"), 11,
        withOpacity(CorvaneTheme::Semantic::success().resolve(dark), 0.8), QFont::Normal, header));
    headerRow->addLayout(titles, 1);
    layout->addWidget(header);

    const auto groups = groupedEntities(m_summary);
    if (!groups.isEmpty()) {
        auto* strip = new QWidget(this);
        auto* stripRow = new QHBoxLayout(strip);
        stripRow->setContentsMargins(0, 8, 0, 8);
        stripRow->setSpacing(0);
        // At most the three largest groups get a cell, and a thin rule goes before every cell but
        // the first. With five groups the strip shows three cells and two rules, and the other two
        // groups appear only in the list. The equal stretch shares the width evenly between the
        // cells.
        for (qsizetype i = 0; i < std::min<qsizetype>(3, groups.size()); ++i) {
            if (i > 0) {
                auto* rule = new QFrame(strip);
                rule->setFixedSize(1, 24);
                rule->setStyleSheet(
                    QStringLiteral("background: %1;").arg(CorvaneTheme::border().resolve(dark).name(QColor::HexArgb)));
                stripRow->addWidget(rule);
            }
            auto* cell = new QVBoxLayout;
            cell->setSpacing(1);
            auto* count = plainLabel(
                QString::number(groups[i].second.size()), 13, kindColor(groups[i].first, dark), QFont::Bold, strip);
            auto* label = plainLabel(piiShortLabel(groups[i].first, groups[i].second.size()), 10,
                CorvaneTheme::Text::secondary().resolve(dark), QFont::Normal, strip);
            count->setAlignment(Qt::AlignCenter);
            label->setAlignment(Qt::AlignCenter);
            cell->addWidget(count);
            cell->addWidget(label);
            stripRow->addLayout(cell, 1);
        }
        layout->addWidget(strip);
    }
    layout->addWidget(separator(this, dark));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(300);
    m_list = new QWidget;
    // The layout must be in place before `setWidget`, or the scroll area would not show the
    // contents added later. `rebuild` also relies on it, casting the list's layout to
    // `QVBoxLayout` without a check. The scroll area takes ownership of `m_list`, which is why it
    // is created without a parent.
    new QVBoxLayout(m_list);
    scroll->setWidget(m_list);
    layout->addWidget(scroll);
    layout->addWidget(separator(this, dark));
    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 10, 14, 10);
    footerRow->setSpacing(6);
    auto* small = new QLabel(footer);
    small->setPixmap(
        symbolPixmap(QStringLiteral("checkmark.circle.fill"), CorvaneTheme::Semantic::success().resolve(dark), 11));
    footerRow->addWidget(small);
    footerRow->addWidget(plainLabel(QStringLiteral("Sensitive identifiers were anonymized before cloud send."), 10,
                             CorvaneTheme::Text::tertiary().resolve(dark), QFont::Normal, footer),
        1);
    layout->addWidget(footer);
    rebuild();
}

// Flips whether a type is unfolded, then builds the list again. For a type with three items or
// fewer the list looks the same either way.
void SmartRedactionPopover::toggle(PIIEntityType type)
{
    if (m_expanded.contains(type)) {
        m_expanded.remove(type);
    } else {
        m_expanded.insert(type);
    }
    rebuild();
}

// Empties the list and fills it from the summary and `m_expanded`. It reads the appearance anew,
// so the sections take the colours in force at that moment.
void SmartRedactionPopover::rebuild()
{
    using namespace redaction_badge_detail;
    const bool dark = darkAppearance();
    auto* layout = static_cast<QVBoxLayout*>(m_list->layout());
    // `takeAt` hands the item over to the caller, so both the widget and its layout item are
    // deleted here. The rows and labels go with their section, being its children. The stretch at
    // the end has no widget, and deleting the null pointer does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto groups = groupedEntities(m_summary);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const auto& [type, items] = groups[g];
        auto* section = new QWidget(m_list);
        section->setObjectName(QStringLiteral("redactionSection"));
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(8);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        const QColor color = kindColor(type, dark);
        // Passing 1 asks for the singular label, whose first letter marks the tile: "Email" gives
        // E. Types can share a letter, as "Case" and "Card" do, so the title beside it tells them
        // apart.
        auto* tile = plainLabel(piiShortLabel(type, 1).left(1), 12, color, QFont::Bold, section);
        tile->setAlignment(Qt::AlignCenter);
        tile->setFixedSize(24, 24);
        tile->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; }")
                                .arg(withOpacity(color, 0.15).name(QColor::HexArgb)));
        head->addWidget(tile);
        auto* title = plainLabel(
            piiSectionLabel(type).toUpper(), 11, CorvaneTheme::Text::primary().resolve(dark), QFont::Bold, section);
        head->addWidget(title, 1);
        auto* count = plainLabel(
            QString::number(items.size()), 11, CorvaneTheme::Text::secondary().resolve(dark), QFont::Medium, section);
        count->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 9px; padding: 3px 8px; }")
                                 .arg(CorvaneTheme::border().resolve(dark).name(QColor::HexArgb)));
        head->addWidget(count);
        column->addLayout(head);
        // Up to three items are shown in full without being unfolded. This also keeps the loop
        // below in range, since its fixed bound of 3 is used only when there are at least four
        // items.
        const bool expanded = m_expanded.contains(type) || items.size() <= 3;
        for (qsizetype i = 0; i < (expanded ? items.size() : 3); ++i) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(4, 0, 0, 0);
            auto* original = plainLabel(
                items[i].original, 12, CorvaneTheme::Text::primary().resolve(dark), QFont::Normal, section);
            original->setObjectName(QStringLiteral("redactedOriginal"));
            row->addWidget(original, 1);
            row->addWidget(
                plainLabel(QStringLiteral("→"), 8, CorvaneTheme::Text::muted().resolve(dark), QFont::Normal, section));
            QLabel* placeholder = plainLabel(
                items[i].placeholder, 11, CorvaneTheme::Semantic::success().resolve(dark), QFont::Medium, section);
            placeholder->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            row->addWidget(placeholder);
            column->addLayout(row);
        }
        // The button appears only where something can be hidden. With five items a folded section
        // shows three and "+ 2 more"; unfolded, it shows all five and "Show less".
        if (items.size() >= 4) {
            auto* more = new QPushButton(m_expanded.contains(type) ? QStringLiteral("Show less")
                                                                   : QStringLiteral("+ %1 more").arg(items.size() - 3),
                section);
            more->setObjectName(QStringLiteral("moreButton"));
            more->setFlat(true);
            more->setStyleSheet(
                QStringLiteral("QPushButton { border: none; text-align: left; padding-left: 4px; color: %1; }")
                    .arg(CorvaneTheme::Text::muted().resolve(dark).name()));
            // The type is copied into the lambda because `groups`, which `type` refers to, is gone
            // once `rebuild` returns, long before a click.
            connect(more, &QPushButton::clicked, this, [this, type = type] { toggle(type); });
            column->addWidget(more);
        }
        layout->addWidget(section);
        // Separators go between sections only, so none follows the last one, where the line above
        // the footer already closes the list.
        if (g + 1 < groups.size()) {
            layout->addWidget(separator(m_list, dark));
        }
    }
    // Takes up spare height, so a short list stays at the top instead of its sections being spread
    // out.
    layout->addStretch(1);
}

SmartRedactionBadge::SmartRedactionBadge(RedactionSummary summary, QWidget* parent)
    : QAbstractButton(parent)
    , m_summary(std::move(summary))
{
    setObjectName(QStringLiteral("redactionBadge"));
    setCursor(Qt::PointingHandCursor);
    setFont(pixelFont(11, QFont::Medium));
    connect(this, &QAbstractButton::clicked, this, &SmartRedactionBadge::showPopover);
}

QString SmartRedactionBadge::labelText() const
{
    return countText(m_summary.totalCount, QStringLiteral("item")) + QStringLiteral(" redacted");
}

// The width adds up what `paintEvent` draws: 10 margin, 12 icon, 4 gap, the text, 4 gap, 8
// chevron, 10 margin. A text 80 wide gives 128. A change to one of these numbers has to be made in
// both methods. The height is the font's plus 10, but at least 22.
QSize SmartRedactionBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { 10 + 12 + 4 + metrics.horizontalAdvance(labelText()) + 4 + 8 + 10, std::max(22, metrics.height() + 10) };
}

void SmartRedactionBadge::paintEvent(QPaintEvent*)
{
    const bool dark = darkAppearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the edges in by half a pixel puts the one-pixel outline on pixel centres and keeps it
    // inside the widget. The radius is half the box height, which makes the ends round: a badge 22
    // high has a box of 21 and a radius of 10.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, CorvaneTheme::Semantic::successBg().resolve(dark));
    painter.setPen(QPen(withOpacity(CorvaneTheme::Semantic::success().resolve(dark), 0.3), 1));
    painter.drawPath(capsule);
    int x = 10;
    const QPixmap shield = symbolPixmap(QStringLiteral("checkmark.circle.fill"),
        CorvaneTheme::Semantic::success().resolve(dark), 12, devicePixelRatioF());
    painter.drawPixmap(QPointF(x, (height() - 12) / 2.0), shield);
    // Skips the 12 wide icon and its gap of 4, so the text starts at 26. A text 80 wide then puts
    // the chevron at 110, and it ends at 118, leaving the right margin of 10.
    x += 16;
    painter.setPen(CorvaneTheme::Text::primary().resolve(dark));
    painter.setFont(font());
    const int textWidth = QFontMetrics(font()).horizontalAdvance(labelText());
    painter.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, labelText());
    x += textWidth + 4;
    const QPixmap chevron = symbolPixmap(
        QStringLiteral("chevron.down"), CorvaneTheme::Text::muted().resolve(dark), 8, devicePixelRatioF());
    painter.drawPixmap(QPointF(x, (height() - 8) / 2.0), chevron);
}

void SmartRedactionBadge::showPopover()
{
    // While `m_popover` is set, a call closes that popover and opens no second one.
    if (m_popover) {
        m_popover->close();
        return;
    }
    m_popover = new SmartRedactionPopover(m_summary, this);
    // Closing deletes the popover, so each opening builds a new one and sections the user had
    // unfolded start folded again.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->adjustSize();
    // Lines up the right edges of popover and badge, 4 below the badge. For a badge 150 wide, the
    // popover's fixed 340 gives an x of -190, which is then mapped to the screen because a popup
    // is placed in global coordinates.
    m_popover->move(mapToGlobal(QPoint(width() - m_popover->width(), height() + 4)));
    m_popover->show();
}

} // namespace corvane::ui

#include "moc_SmartRedactionBadge.cpp"
