/*
 * Builds the sections of the brain settings sheet and binds them to one shared controller and its
 * draft. An edit travels from a widget's signal to a controller setter; sections that mirror the
 * draft subscribe to it and redraw themselves from it, which is also how a choice in one section
 * reaches another. The text editors are filled once, before their change signal is connected, and
 * from then on mainly write to the draft. The embedding model choice and the folder picker are
 * coroutines that check, after waiting, that their section still exists. The controller is held as
 * a plain pointer and has to stay alive as long as these handlers can run.
 */
#include "ui/brain/settings/BrainSettingsSections.h"

#include "brain/settings/BrainSettingsRules.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "platform/FileChooser.h"
#include "ui/brain/settings/BrainSettingsParts.h"
#include "ui/brain/settings/ModelDropDown.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::ui {

namespace brain_settings_sections_detail {

const QString privacyPage = QStringLiteral("https://corvane.app/privacy");
const QString instructionsArticle = QStringLiteral("https://corvane.app/help/custom-instructions");
const QString ignoreArticle = QStringLiteral("https://corvane.app/help/ignore-files");

// Made without a parent, like body() and symbol() below: the layout that receives the label hands
// it to its widget, which then owns it.
CorvaneText* heading(const QString& text, int size = 15, TextStyleType style = TextStyleType::semiBold)
{
    return new CorvaneText(text, style, size, AssetColor::activeTextLumeno());
}

CorvaneText* body(const QString& text, int size, AdaptiveColor color, qreal opacity = 1.0)
{
    auto* label = new CorvaneText(text, TextStyleType::regularText, size, color, opacity);
    // Without wrapping, a long sentence would set the minimum width of the whole section.
    label->setWordWrap(true);
    return label;
}

QLabel* symbol(const QString& name, AdaptiveColor color, int size)
{
    auto* label = new QLabel;
    // The pixmap is baked in one colour, unlike the widgets that resolve colours while painting,
    // so it has to be made again when the appearance changes. The callback outlives this call and
    // therefore captures name, colour and size by value.
    followAppearance(
        label, [label, name, color, size] { label->setPixmap(symbolPixmap(name, color.current(), size)); });
    // Small symbols share a 20-point box, so an 11-point clock and a 16-point shield take the same
    // room and the text beside them lines up. A symbol larger than 20 gets a box of its own size.
    label->setFixedSize(std::max(size, 20), std::max(size, 20));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPlainTextEdit* plainEditor(const QString& placeholder, int height, QWidget* parent)
{
    auto* editor = new QPlainTextEdit(parent);
    // Tab moves on to the next control instead of inserting a tab character, so the keyboard can
    // leave the editor.
    editor->setTabChangesFocus(true);
    editor->setPlaceholderText(placeholder);
    editor->setFont(corvaneFont(TextStyleType::regularText, 14));
    // The height stays put as text grows; longer text scrolls inside the editor.
    editor->setFixedHeight(height);
    editor->setFrameShape(QFrame::NoFrame);
    // A style sheet holds its colour as text and cannot adapt by itself, so the sheet is built
    // again for each appearance.
    followAppearance(editor, [editor] {
        editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: 1px solid %1; "
                                             "border-radius: 12px; padding: 8px; }")
                                  .arg(cssColor(KitColor::textFeildBorderColor().current())));
    });
    return editor;
}

/// A plain text button whose whole rectangle takes the click.
class LinkButton : public HoverButton
{
public:
    LinkButton(const QString& text, const QString& icon, AdaptiveColor color, int size, QWidget* parent)
        : HoverButton(parent)
        , m_icon(icon)
        , m_color(color)
    {
        setText(text);
        setFont(corvaneFont(TextStyleType::mediumText, size));
        // Keeps the button at its sizeHint(), so the clickable rectangle does not stretch over the
        // empty part of a row.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setColor(AdaptiveColor color)
    {
        m_color = color;
        update();
    }
    // The icon counts in sizeHint(), so the layout has to ask for the size again when one is set
    // or cleared; a repaint alone would leave the old width.
    void setIcon(const QString& icon)
    {
        m_icon = icon;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // 12 points of glyph and 4 of gap. A text 100 wide asks for 100 + 16 + 4 = 120 with an
        // icon and 104 without.
        const int icon = m_icon.isEmpty() ? 0 : 16;
        return { metrics.horizontalAdvance(text()) + icon + 4, std::max(metrics.height(), 14) + 4 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor color = m_color.current();
        painter.setPen(color);
        int x = 0;
        if (!m_icon.isEmpty() && m_iconFirst) {
            painter.drawPixmap(QPointF(0, (height() - 12) / 2.0), symbolPixmap(m_icon, color, 12, devicePixelRatioF()));
            x = 16;
        }
        // With a leading icon the text starts at 16, after glyph and gap; otherwise it starts at
        // the left edge.
        painter.drawText(rect().adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (!m_icon.isEmpty() && !m_iconFirst) {
            // A trailing icon is placed from the right edge: at a width of 120 it begins at 108.
            painter.drawPixmap(
                QPointF(width() - 12, (height() - 12) / 2.0), symbolPixmap(m_icon, color, 12, devicePixelRatioF()));
        }
    }

public:
    // A plain field, so changing it does not repaint; set it before the button is first shown. The
    // size is the same on either side.
    bool m_iconFirst = true;

private:
    QString m_icon;
    AdaptiveColor m_color;
};

/// One segment of the redaction control.
class Segment : public HoverButton
{
public:
    Segment(const QString& text, QWidget* parent)
        : HoverButton(parent)
    {
        setText(text);
        // The checked state only carries the mark. The segments do not exclude one another by
        // themselves; BrainSmartRedactionPickerView::refresh() sets each of them from the draft.
        setCheckable(true);
        setFont(corvaneFont(TextStyleType::regularText, 12));
        setAccessibleName(text);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // 14 points at each side and 6 above and below the text.
        return { metrics.horizontalAdvance(text()) + 28, metrics.height() + 12 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An unchecked segment paints no background, so the track behind it shows through.
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AssetColor::contentCardLumeno().current());
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        painter.setPen(
            isChecked() ? AssetColor::activeTextLumeno().current() : AssetColor::nonActiveTextLumeno().current());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace brain_settings_sections_detail

using namespace brain_settings_sections_detail;

BrainSettingsHeaderView::BrainSettingsHeaderView(bool isNewBrain, QWidget* parent)
    : QWidget(parent)
    , m_title(heading(isNewBrain ? QStringLiteral("Create New Brain") : QStringLiteral("Brain Details"), 18,
          TextStyleType::mediumText))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 12, 16, 0);
    row->addWidget(m_title);
    row->addStretch();
    auto* close = IconButtonLumenoView::closeButton(15, this);
    close->setObjectName(QStringLiteral("closeButton"));
    // The header closes nothing itself; it passes the click on, and the sheet decides what closing
    // means for the draft.
    connect(close, &QAbstractButton::clicked, this, &BrainSettingsHeaderView::closeRequested);
    row->addWidget(close);
    column->addLayout(row);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);
}

QString BrainSettingsHeaderView::title() const
{
    return m_title->text();
}

// The field and the tile start from the draft. Afterwards the tile follows the draft by
// subscription, while the field is corrected directly from what setName() returns.
BrainNameSectionView::BrainNameSectionView(BrainSettingsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_tile(new BrainIconPickerButton(controller->draft.get().icon, this))
    , m_field(new QLineEdit(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(10);
    column->addWidget(heading(QStringLiteral("Brain name")));
    auto* card = new SettingsCard(this);
    card->setColors(AdaptiveColor::fixed(Qt::transparent), KitColor::textFeildBorderColor(), 12);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    row->addWidget(m_tile);
    m_field->setObjectName(QStringLiteral("nameField"));
    m_field->setAccessibleName(QStringLiteral("Brain name"));
    attachTip(m_field, chat::InAppTip::NameYourBrainTip);
    m_field->setPlaceholderText(QStringLiteral("e.g., Q4 Strategy, Client Projects, Research Papers..."));
    m_field->setFont(corvaneFont(TextStyleType::regularText, 14));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_field->setText(controller->draft.get().name);
    // The name can be typed only while a brain is being created. For a stored brain the field just
    // displays it, though the icon can still be changed.
    if (!controller->isCreating()) {
        m_field->setReadOnly(true);
        m_field->setEnabled(false);
    }
    row->addWidget(m_field, 1);
    column->addWidget(card);
    // textEdited reports the user's typing only, so the setText() call below does not run this
    // handler a second time.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The controller answers with the name it kept, which can differ from what was typed; the
        // field must then show the kept one, or it would disagree with the draft.
        const QString kept = m_controller->setName(text);
        if (kept != text) {
            // setText() sends the cursor to the end, so its place is noted first and limited to
            // the new length: a cursor at 12 in a name kept at 10 characters goes to 10.
            const int cursor = std::min<int>(m_field->cursorPosition(), kept.size());
            m_field->setText(kept);
            m_field->setCursorPosition(cursor);
        }
    });
    connect(m_tile, &QAbstractButton::clicked, this, &BrainNameSectionView::togglePicker);
    controller->draft.subscribe(this, [this](const BrainDraft& d) { m_tile->setIcon(d.icon); });
}

// Closes an open picker, or else builds a new one. Building it for each opening means that it
// starts with the icon the draft holds at that moment.
void BrainNameSectionView::togglePicker()
{
    if (m_picker) {
        m_picker->close();
        return;
    }
    auto* picker = new IconPickerView(m_controller->draft.get().icon, this);
    // As a popup the picker is a window of its own that can reach past the sheet, although this
    // section stays its parent. Its position is therefore given in screen coordinates below.
    picker->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Without this, the press that dismisses the popup could be replayed to the tile underneath,
    // and the picker would open again at once.
    picker->setAttribute(Qt::WA_NoMouseReplay);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &IconPickerView::iconSelected, this, [this, picker](const QString& icon) {
        // The tile is not touched here: the draft's subscription brings it the new icon.
        m_controller->setIcon(icon);
        picker->close();
    });
    // No layout sizes a popup, so it takes its size from the grid: six cells of 38, five gaps of 6
    // and two margins of 12 make 282 wide, and two rows make 106 high.
    picker->adjustSize();
    picker->move(m_tile->mapToGlobal(QPoint(0, m_tile->height() + 4)));
    m_picker = picker;
    picker->show();
}

const QString BrainDescriptionSectionView::placeholder
    = QStringLiteral("Describe what you'll store here — helps AI give better answers");

BrainDescriptionSectionView::BrainDescriptionSectionView(BrainSettingsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_editor(plainEditor(placeholder, 80, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->addWidget(heading(QStringLiteral("Description")));
    title->addWidget(new CorvaneText(QStringLiteral("(helps AI understand your content)"), TextStyleType::regularText,
        15, AssetColor::secondaryTextLumeno(), 0.5));
    title->addStretch();
    column->addLayout(title);
    m_editor->setObjectName(QStringLiteral("descriptionEditor"));
    m_editor->setAccessibleName(QStringLiteral("Description"));
    // Filled before textChanged is connected, because that signal also fires for text set by code
    // and would report the opening text as an edit.
    m_editor->setPlainText(controller->draft.get().description);
    column->addWidget(m_editor);
    column->addWidget(
        body(QStringLiteral("A good description helps Corvane pull right information when you ask a question"), 13,
            AssetColor::nonActiveIconLumeno()));
    connect(m_editor, &QPlainTextEdit::textChanged, this,
        [this, controller] { controller->setDescription(m_editor->toPlainText()); });
}

// The card takes its look from its own switch and not from the draft: the switch is set once from
// the draft, and each toggle then updates both the draft and the colours.
AutoSyncToggleView::AutoSyncToggleView(BrainSettingsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_card(new SettingsCard(this))
    , m_switch(new ToggleSwitch(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 5, 16, 5);
    outer->addWidget(m_card);
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* icon = new QLabel(m_card);
    icon->setObjectName(QStringLiteral("autoSyncIcon"));
    icon->setFixedSize(20, 20);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(heading(QStringLiteral("Auto-sync")));
    column->addWidget(body(QStringLiteral("Keep this Brain fresh as your files and integrations change"), 13,
        CorvaneTheme::Text::secondary()));
    auto* caption = new QHBoxLayout;
    caption->setSpacing(4);
    caption->addWidget(symbol(QStringLiteral("clock"), AssetColor::secondaryTextLumeno(), 11));
    caption->addWidget(new CorvaneText(QStringLiteral("Syncs automatically every 4 hours"), TextStyleType::regularText,
        12, AssetColor::secondaryTextLumeno(), 0.5));
    caption->addStretch();
    column->addSpacing(2);
    column->addLayout(caption);
    row->addLayout(column, 1);
    m_switch->setObjectName(QStringLiteral("autoSyncSwitch"));
    m_switch->setAccessibleName(QStringLiteral("Auto-sync"));
    m_switch->setChecked(controller->draft.get().autoSync);
    row->addWidget(m_switch, 0, Qt::AlignTop);
    // The switch was set before its signal was connected, so opening the section writes nothing to
    // the draft, and the first look has to be applied by hand.
    refresh(m_switch->isChecked());
    connect(m_switch, &QAbstractButton::toggled, this, [this, controller](bool on) {
        controller->setAutoSync(on);
        refresh(on);
    });
}

// Finds the icon by its object name, so the name must match the one given in the constructor, and
// the icon has to be in the card before the first call.
void AutoSyncToggleView::refresh(bool enabled)
{
    m_card->setColors(enabled ? CorvaneTheme::Primary::p50() : CorvaneTheme::Background::card(),
        enabled ? CorvaneTheme::Primary::p200() : CorvaneTheme::border());
    auto* icon = m_card->findChild<QLabel*>(QStringLiteral("autoSyncIcon"));
    icon->setPixmap(symbolPixmap(QStringLiteral("arrow.triangle.2.circlepath"),
        (enabled ? CorvaneTheme::Primary::p500() : CorvaneTheme::Text::tertiary()).current(), 16));
}

BrainSmartRedactionPickerView::BrainSmartRedactionPickerView(BrainSettingsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_explanation(body(QString(), 12, AssetColor::secondaryTextLumeno(), 0.5))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 5, 16, 5);
    auto* card = new SettingsCard(this);
    outer->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(
        symbol(QStringLiteral("shield.lefthalf.filled"), CorvaneTheme::Text::tertiary(), 16), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(heading(QStringLiteral("Smart Redaction")));
    column->addWidget(
        body(QStringLiteral("Choose whether this Brain inherits the global Smart Redaction setting, always "
                            "anonymizes before cloud calls, or disables redaction."),
            13, CorvaneTheme::Text::secondary()));
    auto* track = new SettingsCard(card);
    // The opacity is applied to the light and the dark colour separately, so the pair still adapts
    // to the appearance. The radius of 6 matches the rounding of a checked segment.
    track->setColors(AdaptiveColor { withOpacity(AssetColor::selectedBGLumeno().light, 0.6),
                         withOpacity(AssetColor::selectedBGLumeno().dark, 0.6) },
        AdaptiveColor::fixed(Qt::transparent), 6);
    auto* segments = new QHBoxLayout(track);
    segments->setContentsMargins(4, 4, 4, 4);
    segments->setSpacing(0);
    // The order matters: refresh() and segment() use the numeric value of a mode as its index in
    // m_segments, so this list has to follow the order of the enum values.
    for (BrainSmartRedactionMode mode : { BrainSmartRedactionMode::useGlobal, BrainSmartRedactionMode::alwaysEnable,
             BrainSmartRedactionMode::disableForBrain }) {
        auto* segment = new Segment(displayName(mode), track);
        // Uses clicked and not toggled, since setChecked() in refresh() would emit toggled and
        // send the mode back to the controller.
        connect(segment, &QAbstractButton::clicked, this, [this, mode] { m_controller->setRedactionMode(mode); });
        m_segments.append(segment);
        segments->addWidget(segment);
    }
    auto* trackRow = new QHBoxLayout;
    trackRow->addWidget(track);
    trackRow->addStretch();
    column->addSpacing(4);
    column->addLayout(trackRow);
    column->addSpacing(2);
    column->addWidget(m_explanation);
    row->addLayout(column, 1);
    // Needs the segments in place, as it checks one of them; later calls come from the draft.
    refresh();
    controller->draft.subscribe(this, [this](const BrainDraft&) { refresh(); });
}

void BrainSmartRedactionPickerView::refresh()
{
    const BrainSmartRedactionMode mode = m_controller->draft.get().redactionMode;
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments.at(i)->setChecked(i == int(mode));
    }
    // The sentence depends on the global setting as well as on the mode, so both are read again at
    // each refresh.
    m_explanation->setText(brainsettings::redactionExplanation(mode, m_controller->globalRedactionEnabled()));
}

QAbstractButton* BrainSmartRedactionPickerView::segment(BrainSmartRedactionMode mode) const
{
    // value() gives null, where at() would require a valid index, if the mode has no segment.
    return m_segments.value(int(mode));
}

QString BrainSmartRedactionPickerView::explanation() const
{
    return m_explanation->text();
}

// Keeps both versions of the summary in a stack and shows one according to the draft's indexed
// mode. The order in which the pages are added is their index: 0 is the privacy card and 1 the
// behaviour lines, and both the refresh below and showsIndexedLines() count on that.
AIBehaviorSummaryView::AIBehaviorSummaryView(BrainSettingsController* controller, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 10);
    outer->addWidget(m_stack);

    auto* privacy = new QWidget(m_stack);
    auto* privacyOuter = new QVBoxLayout(privacy);
    privacyOuter->setContentsMargins(0, 0, 0, 0);
    auto* card = new SettingsCard(privacy);
    card->setColors(CorvaneTheme::Semantic::successBg(),
        AdaptiveColor { withOpacity(CorvaneTheme::Semantic::success().light, 0.3),
            withOpacity(CorvaneTheme::Semantic::success().dark, 0.3) });
    privacyOuter->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(symbol(QStringLiteral("lock.shield"), CorvaneTheme::Semantic::success(), 18));
    row->addWidget(new CorvaneText(QStringLiteral("Your files stay on this computer"), TextStyleType::mediumText, 14,
        CorvaneTheme::Text::primary()));
    row->addStretch();
    auto* learn = new LinkButton(QStringLiteral("Learn more"), QString(), CorvaneTheme::Semantic::success(), 13, card);
    learn->setObjectName(QStringLiteral("privacyLearnMore"));
    // The opener is copied into the handler, because the constructor's parameter is gone by the
    // time of a click.
    connect(learn, &QAbstractButton::clicked, this, [openUrl] { openWebAddress(privacyPage, openUrl); });
    row->addWidget(learn);
    m_stack->addWidget(privacy);

    auto* lines = new QWidget(m_stack);
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(heading(QStringLiteral("AI behavior")));
    for (const auto& [icon, text] : { std::pair { QStringLiteral("doc.text.magnifyingglass"),
                                          QStringLiteral("Prefers exact sources over guesses") },
             std::pair { QStringLiteral("brain.head.profile"), QStringLiteral("Designed for long-term memory") } }) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(symbol(icon, CorvaneTheme::Semantic::success(), 12));
        line->addWidget(body(text, 13, CorvaneTheme::Text::secondary()), 1);
        column->addLayout(line);
    }
    m_stack->addWidget(lines);
    // One function serves the first display and the later draft changes, so the two cannot drift
    // apart.
    const auto refresh = [this](const BrainDraft& d) {
        m_stack->setCurrentIndex(d.useIndexedMode ? 1 : 0);
        // A stack is as tall as its tallest page: only the page shown asks for room, so the privacy
        // card keeps the height of its one line.
        for (int page = 0; page < m_stack->count(); ++page) {
            // With indexed mode off, page 0 gets Preferred and page 1 Ignored, so the hidden lines
            // add nothing to the height; with it on, the two swap.
            const bool shown = page == m_stack->currentIndex();
            m_stack->widget(page)->setSizePolicy(
                QSizePolicy::Preferred, shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        }
        // The stack's size hint has changed with its pages, so the surrounding layout has to ask
        // for it again.
        m_stack->updateGeometry();
    };
    refresh(controller->draft.get());
    controller->draft.subscribe(this, refresh);
}

bool AIBehaviorSummaryView::showsIndexedLines() const
{
    return m_stack->currentIndex() == 1;
}

AdvancedSettingsToggleView::AdvancedSettingsToggleView(QWidget* parent)
    : QWidget(parent)
{
    auto* link = new LinkButton(QStringLiteral("Compatibility & control"), QStringLiteral("chevron.down"),
        CorvaneTheme::Text::tertiary(), 14, this);
    link->m_iconFirst = false;
    link->setObjectName(QStringLiteral("advancedToggle"));
    // LinkButton is known only in this source, so users of the view reach it through button() as a
    // plain QAbstractButton.
    m_button = link;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->addStretch();
    row->addWidget(link);
    row->addStretch();
    connect(link, &QAbstractButton::clicked, this, [this, link] {
        // The view changes only its arrow and colour and reports the new state. It is flipped
        // first, so that the icon, the colour and the signal all speak of the state after the
        // click.
        m_expanded = !m_expanded;
        link->setIcon(m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
        link->setColor(m_expanded ? CorvaneTheme::Primary::p500() : CorvaneTheme::Text::tertiary());
        Q_EMIT expandedChanged(m_expanded);
    });
}

QAbstractButton* AdvancedSettingsToggleView::button() const
{
    return m_button;
}

// Both options write the mode to the draft, and refresh() moves the marks and shows or hides the
// embedding picker when the draft reports back. The alert service is held by a guarded pointer, so
// choose() can find it gone.
KnowledgeModeSelectionView::KnowledgeModeSelectionView(
    BrainSettingsController* controller, QPointer<AlertService> alerts, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_alerts(std::move(alerts))
    , m_automatic(new RadioOptionButton(QStringLiteral("Automatic"),
          QStringLiteral("Uses query-time intelligence. Scales to very large Brains."),
          new BadgeLabelView(
              QStringLiteral("recommended"), CorvaneTheme::Semantic::success(), CorvaneTheme::Semantic::successBg())))
    , m_indexed(new RadioOptionButton(QStringLiteral("Indexed"), QStringLiteral("Our old method"),
          new BadgeLabelView(
              QStringLiteral("legacy"), CorvaneTheme::Semantic::warning(), CorvaneTheme::Semantic::warningBg())))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(16);
    column->addWidget(heading(QStringLiteral("How this Brain understands content")));
    column->addWidget(m_automatic);
    column->addWidget(m_indexed);
    auto* inner = new QWidget;
    auto* blockColumn = new QVBoxLayout(inner);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(8);
    blockColumn->addWidget(heading(QStringLiteral("Indexing approach")));
    // Receives a function instead of a finished list, so the picker gets its choices from the
    // controller by itself.
    m_picker = new ModelDropDown([controller] { return controller->embeddingChoices(); });
    m_picker->setObjectName(QStringLiteral("embeddingPicker"));
    blockColumn->addWidget(m_picker);
    blockColumn->addWidget(
        body(QStringLiteral("Recommended only for small or offline-first Brains."), 12, CorvaneTheme::Text::muted()));
    m_lock = new QWidget;
    auto* lockRow = new QHBoxLayout(m_lock);
    lockRow->setContentsMargins(0, 0, 0, 0);
    lockRow->setSpacing(6);
    lockRow->addWidget(symbol(QStringLiteral("lock.fill"), CorvaneTheme::Text::tertiary(), 11));
    lockRow->addWidget(
        body(QStringLiteral("Cannot change embedding model after indexing files"), 12, CorvaneTheme::Text::tertiary()),
        1);
    blockColumn->addWidget(m_lock);
    // Wraps approach, picker, note and lock line in one block, so refresh() can hide them
    // together.
    m_block = guidedBlock(inner, this);
    column->addWidget(m_block);
    connect(m_automatic, &QAbstractButton::clicked, this, [this] { m_controller->setUseIndexedMode(false); });
    connect(m_indexed, &QAbstractButton::clicked, this, [this] { m_controller->setUseIndexedMode(true); });
    connect(m_picker, &ModelDropDown::chosen, this, [this](const QString& model, const QString& provider) {
        // A signal handler cannot wait for the question in choose(), so the task is left to run on
        // its own under this label.
        detach(choose(model, provider), QStringLiteral("Indexing model choice"));
    });
    refresh();
    controller->draft.subscribe(this, [this](const BrainDraft&) { refresh(); });
}

// Sets everything from the current draft and controller, whatever changed, so it can be called at
// any time. The block is visible only in indexed mode; the lock applies as soon as the brain has
// files.
void KnowledgeModeSelectionView::refresh()
{
    const bool indexed = m_controller->draft.get().useIndexedMode;
    m_automatic->setSelected(!indexed);
    m_indexed->setSelected(indexed);
    m_block->setVisible(indexed);
    const bool locked = m_controller->hasFiles();
    m_picker->setEnabled(!locked);
    // The widget deletes its previous effect when given a new one, so a fresh effect at each
    // refresh leaves none behind.
    auto* dim = new QGraphicsOpacityEffect(m_picker);
    dim->setOpacity(locked ? 0.6 : 1.0);
    m_picker->setGraphicsEffect(dim);
    m_lock->setVisible(locked);
    m_picker->setLabel(m_controller->embeddingLabel());
}

// Stores the embedding model, asking first when the controller calls for the Ada notice. The
// strings are taken by value, because the task can be suspended after the signal's own arguments
// have gone.
QCoro::Task<void> KnowledgeModeSelectionView::choose(QString model, QString provider)
{
    // The section can be destroyed while the question is open, for instance with its sheet; this
    // pointer then turns null.
    QPointer<KnowledgeModeSelectionView> self(this);
    // Without an alert service the question is skipped and the choice goes straight through.
    if (BrainSettingsController::needsAdaNotice(model) && m_alerts) {
        auto asked = m_alerts->ask({ QStringLiteral("Ada embedding model"),
            QStringLiteral("The Ada embedding model is less accurate; try using the 'Small' model. Click Proceed to "
                           "continue using 'Ada' model"),
            { QStringLiteral("Proceed"), QStringLiteral("Cancel") }, AlertStyle::Warning });
        const AlertAnswer answer = co_await std::move(asked);
        // The answer index follows the button list: 0 is "Proceed". Any other answer leaves the
        // draft as it was. The pointer is tested first, since m_controller cannot be read once the
        // section is gone.
        if (!self || answer.index != 0) {
            co_return;
        }
    }
    m_controller->chooseEmbeddingModel(model, provider);
}

// Two pickers share one place in a stack, page 0 for cloud models and page 1 for offline ones, and
// the draft's processing mode decides which is shown. Each writes through its own controller call,
// while both take their label from chatLabel().
ResponseModelSectionView::ResponseModelSectionView(BrainSettingsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_stack(new QStackedWidget(this))
    , m_cloud(new ModelDropDown([controller] { return controller->chatChoices(); }))
    , m_offline(new ModelDropDown(
          [controller] {
              ModelsByProvider models;
              const QStringList offline = controller->offlineChatModels();
              // The picker expects models grouped by provider, so the plain offline list is put
              // under a single heading. That is why the handler for this picker ignores the
              // provider it is given.
              models[QStringLiteral("Corvane Offline")] = offline;
              return models;
          },
          400, true))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(heading(QStringLiteral("Chat model")));
    m_cloud->setObjectName(QStringLiteral("chatPicker"));
    m_offline->setObjectName(QStringLiteral("offlinePicker"));
    m_stack->addWidget(m_cloud);
    m_stack->addWidget(m_offline);
    // A fixed height keeps the section from moving when the pickers are swapped.
    m_stack->setFixedHeight(44);
    column->addWidget(m_stack);
    column->addWidget(body(
        QStringLiteral("Controls how answers are written, not what is remembered."), 12, CorvaneTheme::Text::muted()));
    connect(m_cloud, &ModelDropDown::chosen, this,
        [this](const QString& model, const QString& provider) { m_controller->chooseChatModel(model, provider); });
    connect(m_offline, &ModelDropDown::chosen, this,
        [this](const QString& model, const QString&) { m_controller->chooseOfflineChatModel(model); });
    refresh();
    controller->draft.subscribe(this, [this](const BrainDraft&) { refresh(); });
}

ModelDropDown* ResponseModelSectionView::currentPicker() const
{
    return m_stack->currentIndex() == 1 ? m_offline : m_cloud;
}

void ResponseModelSectionView::refresh()
{
    const bool offline = m_controller->draft.get().processingMode == BrainMode::offline;
    // Has to be read before the index changes, because currentPicker() derives its result from
    // that index. Read later, it would equal the new picker, and the one being left would not be
    // closed.
    ModelDropDown* previous = currentPicker();
    m_stack->setCurrentIndex(offline ? 1 : 0);
    if (previous != currentPicker()) {
        previous->close();
    }
    currentPicker()->setLabel(m_controller->chatLabel());
}

// The two options only set the processing mode in the draft. The chat model section inside
// subscribes to the same draft and swaps its picker by itself, so the two need no direct call. Its
// block stays visible in both modes.
ExecutionModeSelectionView::ExecutionModeSelectionView(BrainSettingsController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_online(new RadioOptionButton(QStringLiteral("Online"), QString(),
          new BadgeLabelView(
              QStringLiteral("recommended"), CorvaneTheme::Semantic::success(), CorvaneTheme::Semantic::successBg())))
    , m_offline(new RadioOptionButton(QStringLiteral("Offline"), QStringLiteral("No cloud models")))
    , m_chat(new ResponseModelSectionView(controller))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(16);
    column->addWidget(heading(QStringLiteral("Chat mode")));
    column->addWidget(m_online);
    column->addWidget(m_offline);
    column->addWidget(guidedBlock(m_chat, this));
    // Asked once, when the section is built. Disabling the row also dims it, through
    // RadioOptionButton::changeEvent(), and the tooltip gives the reason.
    if (!controller->offlineAvailable()) {
        m_offline->setEnabled(false);
        m_offline->setToolTip(QStringLiteral("No on-device model engine is installed on this computer."));
    }
    connect(
        m_online, &QAbstractButton::clicked, this, [this] { m_controller->setProcessingMode(BrainMode::allModels); });
    connect(
        m_offline, &QAbstractButton::clicked, this, [this] { m_controller->setProcessingMode(BrainMode::offline); });
    refresh();
    controller->draft.subscribe(this, [this](const BrainDraft&) { refresh(); });
}

void ExecutionModeSelectionView::refresh()
{
    const bool offline = m_controller->draft.get().processingMode == BrainMode::offline;
    // Any mode other than offline is shown as "Online", so one of the two is marked at all times.
    m_online->setSelected(!offline);
    m_offline->setSelected(offline);
}

// The editor receives the stored instructions in its constructor, before the edit signal is
// connected. From then on text flows one way, from the editor to the draft; this section does not
// subscribe to it.
BrainCustomInstructionsSectionView::BrainCustomInstructionsSectionView(
    BrainSettingsController* controller, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent)
    , m_editor(new TextEditorView(controller->draft.get().systemMessage,
          QStringLiteral("Add any special instructions for how the AI should respond..."), false, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(heading(QStringLiteral("Custom Instructions"), 14));
    header->addStretch();
    header->addWidget(new LearnMoreButtonView(instructionsArticle, openUrl, this));
    column->addLayout(header);
    m_editor->setObjectName(QStringLiteral("instructionsEditor"));
    m_editor->setFixedHeight(120);
    column->addWidget(m_editor);
    connect(m_editor, &TextEditorLumenoView::stringEdited, this,
        [controller](const QString& text) { controller->setSystemMessage(text); });
}

IgnoredFilesView::IgnoredFilesView(
    BrainSettingsController* controller, QPointer<FileChooser> chooser, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_chooser(std::move(chooser))
    , m_editor(plainEditor(QStringLiteral("No files ignored"), 140, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 5, 16, 5);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(heading(QStringLiteral("Ignored Files"), 14, TextStyleType::mediumText));
    header->addStretch();
    auto* add = new TextButtonLumenoView(QStringLiteral("Add"), QStringLiteral("plus"), true, this);
    add->setObjectName(QStringLiteral("ignoreAddButton"));
    m_add = add;
    header->addWidget(add);
    header->addWidget(new LearnMoreButtonView(ignoreArticle, openUrl, this));
    column->addLayout(header);
    m_editor->setObjectName(QStringLiteral("ignoreEditor"));
    // Set ahead of the connection below, so that loading the text does not count as an edit.
    m_editor->setPlainText(controller->draft.get().ignoreText);
    column->addWidget(m_editor);
    connect(
        m_editor, &QPlainTextEdit::textChanged, this, [this] { m_controller->setIgnoreText(m_editor->toPlainText()); });
    // Choosing folders waits for a dialog, so the click starts a detached task and returns at
    // once.
    connect(add, &QAbstractButton::clicked, this,
        [this] { detach(openFolderPicker(), QStringLiteral("Ignored folders")); });
}

// Lets the user pick several folders and adds them to the ignore text. Each change typed in the
// editor has already gone to the draft, so the folders are added to the latest text and no typing
// is lost.
QCoro::Task<void> IgnoredFilesView::openFolderPicker()
{
    // With no chooser available the button does nothing.
    if (!m_chooser) {
        co_return;
    }
    // Guards against the section being destroyed while the dialog is open.
    QPointer<IgnoredFilesView> self(this);
    FileChoiceRequest request;
    request.kind = FileChoiceKind::Folder;
    request.title = QStringLiteral("Choose Folders");
    request.allowsMultiple = true;
    auto asked = m_chooser->choose(request);
    const QStringList folders = co_await std::move(asked);
    // An empty list, as when nothing was chosen, leaves draft and editor untouched.
    if (!self || folders.isEmpty()) {
        co_return;
    }
    m_controller->addIgnoredFolders(folders);
    // The editor does not follow the draft, so the combined text is fetched by hand, after the
    // folders have been added. Setting it fires textChanged, which passes the text to
    // setIgnoreText() again, and it also resets the cursor and the undo history.
    m_editor->setPlainText(m_controller->draft.get().ignoreText);
}

// Stacks the four advanced sections and gives each the same controller, so they stay in step
// through the draft and need no links between them. The sections bring their own side margins,
// which is why the column has none and the divider gets a row with margins of 16.
BrainAdvancedSettingsContentView::BrainAdvancedSettingsContentView(
    BrainSettingsController* controller, const BrainSettingsViewServices& services, QWidget* parent)
    : QWidget(parent)
    , m_knowledge(new KnowledgeModeSelectionView(controller, services.alerts, this))
    , m_execution(new ExecutionModeSelectionView(controller, this))
    , m_instructions(new BrainCustomInstructionsSectionView(controller, services.openUrl, this))
    , m_ignored(new IgnoredFilesView(controller, services.fileChooser, services.openUrl, this))
{
    setObjectName(QStringLiteral("showMoreSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(28);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(16, 0, 16, 0);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);
    column->addWidget(m_knowledge);
    column->addWidget(m_execution);
    column->addWidget(m_instructions);
    column->addWidget(m_ignored);
    // Checked once, at construction: a brain without a storage folder gets no link, and m_storage
    // is not assigned.
    if (controller->hasStorageFolder()) {
        auto* link = new LinkButton(
            QStringLiteral("Open storage folder"), QStringLiteral("folder"), CorvaneTheme::Text::muted(), 11, this);
        link->setObjectName(QStringLiteral("storageFolderLink"));
        connect(link, &QAbstractButton::clicked, this, [controller] { controller->openStorageFolder(); });
        m_storage = link;
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 16, 0);
        row->addStretch();
        row->addWidget(link);
        // Takes 12 points off the column's spacing of 28, so the link sits closer to the ignored
        // files than the sections sit to one another.
        column->addSpacing(-12);
        column->addLayout(row);
    }
}

} // namespace corvane::ui

#include "moc_BrainSettingsSections.cpp"
