#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"

#include "brain/BrainViewModel.h"
#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "text/DisplayFormats.h"
#include "ui/brain/settings/BrainSettingsParts.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace corvane::ui {

namespace knowledge_base_rows_detail {

QFont rowFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

/// A system symbol at a size, tinted, as a plain flat button.
class SymbolButton : public HoverButton
{
public:
    SymbolButton(QString symbol, int size, AdaptiveColor color, int padding, QWidget* parent)
        : HoverButton(parent)
        , m_symbol(std::move(symbol))
        , m_size(size)
        , m_color(std::move(color))
        , m_padding(padding)
    { }

    void setSymbol(const QString& symbol)
    {
        m_symbol = symbol;
        update();
    }
    QSize sizeHint() const override { return { m_size + 2 * m_padding, m_size + 2 * m_padding }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPixmap(
            m_padding, m_padding, symbolPixmap(m_symbol, m_color.current(), m_size, devicePixelRatioF()));
    }

private:
    QString m_symbol;
    int m_size;
    AdaptiveColor m_color;
    int m_padding;
};

} // namespace knowledge_base_rows_detail

using namespace knowledge_base_rows_detail;

// ---- header ----

KnowledgeBaseHeaderRow::KnowledgeBaseHeaderRow(
    std::function<void()> onClose, std::function<void()> showBrainCreationView, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("knowledgeBaseHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 20, 0, 0);
    row->addWidget(new CorvaneText(
        QStringLiteral("Knowledge Base"), TextStyleType::regularText, 18, CorvaneTheme::Text::secondary(), 1.0, this));
    auto* settings = new SymbolButton(QStringLiteral("gearshape"), 14, CorvaneTheme::Text::tertiary(), 2, this);
    settings->setObjectName(QStringLiteral("brainSettingsButton"));
    settings->setToolTip(QStringLiteral("Brain Settings"));
    settings->setAccessibleName(settings->toolTip());
    connect(settings, &QAbstractButton::clicked, this, [showBrainCreationView = std::move(showBrainCreationView)] {
        if (showBrainCreationView) {
            showBrainCreationView();
        }
    });
    m_settings = settings;
    attachTip(settings, chat::InAppTip::BrainSettingsSyncViewTip);
    row->addWidget(settings);
    row->addStretch(1);
    IconButtonLumenoView::Options closeLook;
    closeLook.color = CorvaneTheme::Text::primary();
    closeLook.iconSize = 12;
    closeLook.hoverPadding = 5;
    auto* close = new IconButtonLumenoView(QStringLiteral("xmark"), closeLook, this);
    close->setObjectName(QStringLiteral("closeKnowledgeBase"));
    close->setAccessibleName(QStringLiteral("Close Knowledge Base"));
    connect(close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose) {
            onClose();
        }
    });
    m_close = close;
    row->addWidget(close);
}

// ---- metrics ----

KnowledgeBaseMetricCardView::KnowledgeBaseMetricCardView(
    const QString& valueText, const QString& labelText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("metricCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    // No side margins: the centred captions keep clear of the rounded corners anyway, and the three
    // cards must fit the narrow panel beside its scroll bar.
    column->setContentsMargins(0, 18, 0, 18);
    column->setSpacing(8);
    m_value = new CorvaneText(valueText, TextStyleType::semiBold, 28, CorvaneTheme::Primary::p500(), 1.0, this);
    m_value->setAlignment(Qt::AlignCenter);
    // The figure never widens the card: in the narrowest panel the cards share what is left beside
    // the scroll bar, and a figure as wide as "1.48M" shrinks into its card instead.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A shrunk figure keeps the line of its design size, so the captions stay level across cards.
    m_value->setMinimumHeight(m_value->fontMetrics().height());
    m_label = new CorvaneText(labelText, TextStyleType::regularText, 13, CorvaneTheme::Text::secondary(), 1.0, this);
    m_label->setAlignment(Qt::AlignCenter);
    column->addWidget(m_value);
    column->addWidget(m_label);
}

QString KnowledgeBaseMetricCardView::valueText() const
{
    return m_value->text();
}

QString KnowledgeBaseMetricCardView::labelText() const
{
    return m_label->text();
}

void KnowledgeBaseMetricCardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitValue();
}

void KnowledgeBaseMetricCardView::fitValue()
{
    constexpr int designSize = 28;
    constexpr int leastSize = 14;
    // Clear of the card's rounded corners.
    const int room = width() - 2 * 8;
    QFont font = m_value->font();
    int size = designSize;
    for (; size > leastSize; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(m_value->text()) <= room) {
            break;
        }
    }
    font.setPixelSize(size);
    if (font != m_value->font()) {
        m_value->setFont(font);
    }
}

void KnowledgeBaseMetricCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 16, CorvaneTheme::Primary::p50().current());
}

KnowledgeBaseMetricsRow::KnowledgeBaseMetricsRow(
    int documentsCount, int pagesCount, int sourcesCount, bool storeEdition, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("metricsRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    struct Card
    {
        int value;
        QString caption;
    };
    QList<Card> shown { { documentsCount, QStringLiteral("Documents") }, { pagesCount, QStringLiteral("Webpages") } };
    if (!storeEdition) {
        shown.append({ sourcesCount, QStringLiteral("Integrations") });
    }
    for (const Card& card : shown) {
        auto* view = new KnowledgeBaseMetricCardView(numberInKsOrMillions(card.value), card.caption, this);
        row->addWidget(view, 1);
        m_cards.append(view);
    }
}

// ---- share ----

ShareBrainStatusButton::ShareBrainStatusButton(BrainViewModel& brains, std::function<void()> share, QWidget* parent)
    : HoverButton(parent)
    , m_brains(&brains)
    , m_share(std::move(share))
{
    setObjectName(QStringLiteral("shareBrainButton"));
    setText(QStringLiteral("Share"));
    setToolTip(QStringLiteral("Share with other Corvane users"));
    setFont(rowFont(11, QFont::Medium));
    connect(this, &HoverButton::hoverChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        trackLog(QStringLiteral("KnowledgeBase.Share.Clicked"));
        if (!m_brains || !m_brains->selectedBrain.get()) {
            return;
        }
        if (m_share) {
            m_share();
        } else {
            print(QStringLiteral("Sharing is not available for this panel"));
        }
    });
}

QSize ShareBrainStatusButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { 12 + 11 + 6 + metrics.horizontalAdvance(text()) + 12, metrics.height() + 16 };
}

void ShareBrainStatusButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 8,
        isHovered() ? CorvaneTheme::Primary::p200().current() : CorvaneTheme::Primary::subtle().current());
    const QColor color = CorvaneTheme::Primary::p500().current();
    const int symbolTop = (height() - 11) / 2;
    painter.drawPixmap(
        12, symbolTop, symbolPixmap(QStringLiteral("arrowshape.turn.up.right.fill"), color, 11, devicePixelRatioF()));
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(QRect(12 + 11 + 6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---- status ----

KnowledgeBaseStatusRow::KnowledgeBaseStatusRow(
    BrainViewModel& brains, bool storeEdition, std::function<void()> share, QWidget* parent)
    : QWidget(parent)
    , m_brains(&brains)
{
    setObjectName(QStringLiteral("statusRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (!storeEdition) {
        auto* group = new QWidget(this);
        group->setObjectName(QStringLiteral("autoSyncGroup"));
        group->setProperty("spotlightAnchor", QStringLiteral("autoSync"));
        auto* inner = new QHBoxLayout(group);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(2);
        inner->addWidget(new CorvaneText(
            QStringLiteral("Auto-sync"), TextStyleType::regularText, 13, CorvaneTheme::Text::secondary(), 1.0, group));
        auto* toggle = new ToggleSwitch(group);
        toggle->setObjectName(QStringLiteral("autoSyncSwitch"));
        toggle->setAccessibleName(QStringLiteral("Auto-sync"));
        toggle->setCheckable(true);
        connect(toggle, &QAbstractButton::clicked, this, &KnowledgeBaseStatusRow::switchChanged);
        m_switch = toggle;
        inner->addWidget(toggle);
        attachTip(group, chat::InAppTip::AutoSyncViewTip);
        row->addWidget(group);
    }
    row->addStretch(1);
    m_share = new ShareBrainStatusButton(brains, std::move(share), this);
    attachTip(m_share, chat::InAppTip::ShareBrainViewTip);
    row->addWidget(m_share);
    brains.selectedBrain.subscribe(this, [this](const std::optional<BrainItemNew>&) { refresh(); });
    refresh();
}

void KnowledgeBaseStatusRow::refresh()
{
    if (!m_switch) {
        return;
    }
    const std::optional<BrainItemNew>& brain = m_brains ? m_brains->selectedBrain.get() : std::nullopt;
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(brain && brain->autoSync);
}

void KnowledgeBaseStatusRow::switchChanged(bool on)
{
    trackLog(on ? QStringLiteral("KnowledgeBase.AutoSync.Enabled") : QStringLiteral("KnowledgeBase.AutoSync.Disabled"));
    const std::optional<BrainItemNew> brain = m_brains ? m_brains->selectedBrain.get() : std::nullopt;
    if (!brain) {
        refresh();
        return;
    }
    m_brains->autoSyncTapped(on);
    // The switch shows what the brain holds now, whether or not the write went through.
    refresh();
}

// ---- instruction ----

const QString KnowledgeBaseSystemInstructionCard::placeholder
    = QStringLiteral("Add optional instructions here to guide how responses should behave.");

KnowledgeBaseSystemInstructionCard::KnowledgeBaseSystemInstructionCard(Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("instructionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    auto* caption = makeCapitalHeaderText(QStringLiteral("BRAIN INSTRUCTION"), 12, this);
    caption->setContentsMargins(4, 0, 4, 0);
    header->addWidget(caption);
    header->addStretch(1);
    auto* edit = new SymbolButton(QStringLiteral("plus"), 12,
        { withOpacity(AssetColor::nonActiveIconLumeno().light, 0.8),
            withOpacity(AssetColor::nonActiveIconLumeno().dark, 0.8) },
        6, this);
    edit->setObjectName(QStringLiteral("editInstructionButton"));
    attachTip(edit, chat::InAppTip::SystemMessageViewTip);
    connect(edit, &QAbstractButton::clicked, this, [this] {
        if (m_hooks.toggleEditing) {
            m_hooks.toggleEditing();
        }
        refresh();
    });
    m_edit = edit;
    header->addWidget(edit);
    column->addLayout(header);
    m_preview = new CorvaneText(QString(), TextStyleType::regularText, 12,
        { withOpacity(AssetColor::activeTextLumeno().light, 0.5),
            withOpacity(AssetColor::activeTextLumeno().dark, 0.5) },
        1.0, this);
    m_preview->setObjectName(QStringLiteral("instructionPreview"));
    m_preview->setContentsMargins(4, 0, 4, 0);
    m_preview->setWordWrap(false);
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_preview);
    refresh();
}

void KnowledgeBaseSystemInstructionCard::refresh()
{
    const QString instruction = m_hooks.instruction ? m_hooks.instruction().trimmed() : QString();
    // A new brain carries the instruction every brain starts with: there is none of its own to
    // edit yet, so the button offers to add one.
    const bool own = !instruction.isEmpty() && (!m_hooks.isOwnInstruction || m_hooks.isOwnInstruction());
    m_symbol = own ? QStringLiteral("pencil") : QStringLiteral("plus");
    static_cast<SymbolButton*>(m_edit)->setSymbol(m_symbol);
    // The mark alone says nothing to a screen reader: the name says what a click does.
    m_edit->setAccessibleName(own ? QStringLiteral("Edit Brain Instruction") : QStringLiteral("Add Brain Instruction"));
    // A multi-line instruction reads as one line.
    m_fullPreview
        = instruction.isEmpty() ? placeholder : QString(instruction).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool editing = m_hooks.isEditing && m_hooks.isEditing() && m_hooks.editor;
    if (editing && !m_editor) {
        m_editor = m_hooks.editor(this);
        if (m_editor) {
            m_editor->setContentsMargins(0, 8, 0, 0);
            static_cast<QVBoxLayout*>(layout())->addWidget(m_editor);
        }
    } else if (!editing && m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    m_preview->setVisible(!m_editor);
    refreshPreviewText();
}

void KnowledgeBaseSystemInstructionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width decides the cut. Each refresh of the panel around the card lets it grow in height and shrink
    // back (the connected sources' rows are rebuilt); during indexing that would cut the same line again each time.
    if (event->size().width() != event->oldSize().width()) {
        refreshPreviewText();
    }
}

void KnowledgeBaseSystemInstructionCard::refreshPreviewText()
{
    const int room = std::max(0, width() - 8);
    // The panel refreshes the card at each change of the brain (a run's end brings several); cutting
    // the same line to the same room again would shape it again for the same text.
    if (room == m_cutRoom && m_fullPreview == m_cutFrom && m_preview->font() == m_cutFont) {
        return;
    }
    m_cutRoom = room;
    m_cutFrom = m_fullPreview;
    m_cutFont = m_preview->font();
    m_preview->setText(QFontMetrics(m_preview->font()).elidedText(m_fullPreview, Qt::ElideRight, room));
}

} // namespace corvane::ui

#include "moc_KnowledgeBaseRows.cpp"
