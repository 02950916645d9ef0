/*
 * Builds the scrolling pane of AI providers, where each listed provider gets a block that expands
 * to show its saved models. A block keeps its state in m_open, and showList() turns that into the
 * chevron and a freshly built list, so a change of the state or of the saved models must be
 * followed by a call to it. The settings sheet reports back through signals that end in showList()
 * too. The connection mark is read separately, by a coroutine that may finish after its block is
 * gone. Blocks hold the preferences by plain pointer, so those must outlive them.
 */
#include "ui/prefs/AIProviderPane.h"

#include "ai/factory/AIProviderFactory.h"
#include "foundation/Tasks.h"
#include "prefs/NewPreferencesVM.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/ProviderConnectionSheet.h"
#include "ui/prefs/ProviderLogo.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

// ---- the list ----

ProviderModelList::ProviderModelList(const QStringList& models, QWidget* parent)
    : QWidget(parent)
    , m_models(models)
{
    setObjectName(QStringLiteral("providerModels"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(10);
    for (qsizetype i = 0; i < models.size(); ++i) {
        auto* row = new CorvaneText(models.at(i), TextStyleType::regularText, 12, KitColor::primary4(), 1.0, this);
        row->setObjectName(QStringLiteral("providerModel"));
        row->setContentsMargins(15, 0, 5, 0);
        column->addWidget(row);
        // Dividers go between rows only, so three models get two and a single model gets none;
        // dividerCount() reports this tally.
        if (i + 1 < models.size()) {
            auto* divider = new QFrame(this);
            divider->setObjectName(QStringLiteral("providerModelDivider"));
            divider->setFrameShape(QFrame::NoFrame);
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            // With no frame shape, the Window colour of the palette is all that paints the line.
            // It is read once, so a divider keeps it until showList() builds another list.
            QPalette line = divider->palette();
            line.setColor(QPalette::Window, AssetColor::selectedBGLumeno().current());
            divider->setPalette(line);
            column->addWidget(divider);
            ++m_dividers;
        }
    }
}

void ProviderModelList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The one-pixel pen is centred on the path, so the half-pixel inset keeps the stroke inside
    // the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 1
    // and 99 to 100.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(outline, AssetColor::LumenoBgColor().current());
    painter.setPen(QPen(AssetColor::selectedBGLumeno().current(), 1));
    painter.drawPath(outline);
}

// ---- the block ----

AIProviderBlock::AIProviderBlock(NewPreferencesVM& preferences, AIProviderEnum provider, bool striped, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_provider(provider)
    , m_striped(striped)
{
    setObjectName(QStringLiteral("providerBlock"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("providerHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    // A plain widget has no click signal, so the block watches the header's events in
    // eventFilter().
    m_header->installEventFilter(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(10, 10, 10, 10);
    row->addWidget(new ProviderLogo(provider, m_header));
    auto* title = new CorvaneText(
        aiProvider::title(provider), TextStyleType::regularText, 12, CorvaneTheme::Text::primary(), 1.0, m_header);
    title->setObjectName(QStringLiteral("providerTitle"));
    row->addWidget(title);
    m_connected = new QWidget(m_header);
    m_connected->setObjectName(QStringLiteral("providerConnected"));
    auto* mark = new QHBoxLayout(m_connected);
    mark->setContentsMargins(8, 0, 0, 0);
    mark->setSpacing(4);
    auto* tick = new QLabel(m_connected);
    tick->setPixmap(symbolPixmap(
        QStringLiteral("checkmark.circle.fill"), CorvaneTheme::Semantic::success().current(), 13, devicePixelRatioF()));
    mark->addWidget(tick);
    mark->addWidget(new CorvaneText(QStringLiteral("Connected"), TextStyleType::mediumText, 11,
        CorvaneTheme::Semantic::success(), 1.0, m_connected));
    m_connected->setAccessibleName(aiProvider::title(provider) + QStringLiteral(" is connected"));
    // The explicit hide keeps the mark from appearing along with the header; showConnection()
    // reveals it once a saved connection is found.
    m_connected->hide();
    row->addWidget(m_connected);
    row->addStretch(1);
    m_gear = new QToolButton(m_header);
    m_gear->setObjectName(QStringLiteral("providerSettings"));
    m_gear->setAutoRaise(true);
    m_gear->setCursor(Qt::PointingHandCursor);
    m_gear->setIcon(symbolIcon(QStringLiteral("gearshape"), AssetColor::nonActiveTextLumeno().current(), 16));
    m_gear->setToolTip(QStringLiteral("Settings"));
    // Fourteen rows have a gear each: a screen reader says whose.
    m_gear->setAccessibleName(aiProvider::title(provider) + QStringLiteral(" settings"));
    connect(m_gear, &QToolButton::clicked, this, &AIProviderBlock::openSheet);
    row->addWidget(m_gear);
    m_chevron = new QToolButton(m_header);
    m_chevron->setObjectName(QStringLiteral("providerChevron"));
    m_chevron->setAccessibleName(QStringLiteral("Show or hide models"));
    m_chevron->setAutoRaise(true);
    m_chevron->setCursor(Qt::PointingHandCursor);
    connect(m_chevron, &QToolButton::clicked, this, &AIProviderBlock::toggle);
    row->addWidget(m_chevron);
    m_column->addWidget(m_header);
    // Has to come after m_chevron is created, which it writes to. As m_open is still false, it
    // only sets up the chevron, replacing the general accessible name above with one that names
    // the provider, and builds no list.
    showList();
    detach(showConnection(), QStringLiteral("Provider connection mark"));
}

QCoro::Task<void> AIProviderBlock::showConnection()
{
    // This copy lives in the coroutine's frame, so the factory stays alive across the wait below
    // even if the preferences drop theirs.
    const std::shared_ptr<AIProviderFactory> factory = m_preferences->services().factory;
    // With no factory there is nothing to ask, and the mark stays as it was.
    if (!factory) {
        co_return;
    }
    QPointer<AIProviderBlock> self(this);
    // The factory's own test of a saved connection: the one the chat's provider is made from.
    auto reading = factory->canAnswer(m_provider);
    const bool connected = co_await std::move(reading);
    // The block can be destroyed during the wait. Members may be touched only after this test, or
    // a late answer would write to a widget that no longer exists.
    if (self) {
        m_connected->setVisible(connected);
    }
}

bool AIProviderBlock::eventFilter(QObject* watched, QEvent* event)
{
    // A click anywhere on the header (outside its two buttons, which take their own) opens or closes.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AIProviderBlock::toggle()
{
    // The state flips before showList(), which reads it. For a provider with no models, opening
    // leaves m_open true with no list under the header, and the sheet's closedByUser signal later
    // sets it back to false.
    m_open = !m_open;
    showList();
    if (m_preferences->getSavedModelsFor(aiProvider::rawValue(m_provider)).isEmpty()) {
        openSheet();
    }
}

void AIProviderBlock::showList()
{
    const QColor chevronColor = AssetColor::nonActiveTextLumeno().current();
    QColor dimmed = chevronColor;
    // Halves whatever opacity the theme colour has, so an alpha of 1.0 becomes 0.5 and one of 0.6
    // becomes 0.3.
    dimmed.setAlphaF(chevronColor.alphaF() * 0.5f);
    m_chevron->setIcon(symbolIcon(m_open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), dimmed, 14));
    // A QIcon does not tell which symbol it was drawn from, so the name is kept as a property
    // beside it.
    m_chevron->setProperty("symbol", m_open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
    m_chevron->setAccessibleName((m_open ? QStringLiteral("Hide %1 models") : QStringLiteral("Show %1 models"))
                                     .arg(aiProvider::title(m_provider)));
    // The list is replaced, not updated. Deletion waits for the event loop, so the old list is
    // hidden first to give up its space in the column at once, and the pointer is cleared so that
    // modelList() never returns a list on its way out.
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
        m_list = nullptr;
    }
    if (!m_open) {
        return;
    }
    const QStringList models = m_preferences->getSavedModelsFor(aiProvider::rawValue(m_provider));
    // An open block without models has a null m_list, so isOpen() alone does not promise a list.
    if (models.isEmpty()) {
        return;
    }
    m_list = new ProviderModelList(models, this);
    m_column->addWidget(m_list);
}

ProviderConnectionSheet* AIProviderBlock::sheet() const
{
    return m_sheet;
}

void AIProviderBlock::openSheet()
{
    // One sheet per block: a second request brings the existing one to the front.
    if (m_sheet) {
        m_sheet->raise();
        return;
    }
    auto* sheet = new ProviderConnectionSheet(*m_preferences, m_provider, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // A QPointer, so it clears itself when the closed sheet is deleted and the next call builds a
    // new one.
    m_sheet = sheet;
    // What the sheet saved shows in the open list at once.
    connect(sheet, &ProviderConnectionSheet::saved, this, [this] {
        // If the block is closed at this point, showList() builds no list, and the new models are
        // read at the next opening. The connection is read again because saving may have changed
        // it.
        showList();
        detach(showConnection(), QStringLiteral("Provider connection mark"));
    });
    connect(sheet, &ProviderConnectionSheet::closedByUser, this, [this] {
        // Sets the state directly because toggle() would not do here: it would open a block that
        // was already closed, and would bring the sheet straight back while the provider has no
        // models.
        m_open = false;
        showList();
    });
    sheet->open();
}

void AIProviderBlock::paintEvent(QPaintEvent*)
{
    if (!m_striped) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, AssetColor::LumenoBgColor().current());
}

// ---- the pane ----

std::vector<std::pair<int, AIProviderEnum>> AIProviderPane::listedProviders(bool tovaloEdition)
{
    std::vector<std::pair<int, AIProviderEnum>> listed;
    int index = 0;
    for (AIProviderEnum provider : aiProvider::allCases) {
        // The place is taken before any provider is skipped, so gaps remain in the numbering. If
        // the provider at place 1 is left out, the listed places run 0, 2, 3, and the first two
        // blocks are both striped.
        const int at = index++;
        if (provider == AIProviderEnum::offlineAI) {
            continue;
        }
        const bool makerService = provider == AIProviderEnum::corvane || provider == AIProviderEnum::corvaneOffline;
        // The Tovalo edition leaves out both of the maker's own services, and the other edition
        // leaves out only the Tovalo provider.
        if (tovaloEdition ? makerService : provider == AIProviderEnum::tovalo) {
            continue;
        }
        listed.emplace_back(at, provider);
    }
    return listed;
}

AIProviderPane::AIProviderPane(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aiProviderPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 0);
    column->setSpacing(5);
    auto* heading = new CorvaneText(
        QStringLiteral("AI Providers"), TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this);
    heading->setObjectName(QStringLiteral("paneHeading"));
    column->addWidget(heading);
    // The heading stays put above the list: only the blocks scroll, however many are open.
    m_list = new QScrollArea(this);
    m_list->setObjectName(QStringLiteral("providerScroll"));
    // The stack follows the width of the viewport, which it needs to do since there is no
    // horizontal scroll bar to reach anything wider.
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* stack = new QWidget(m_list);
    auto* blocks = new QVBoxLayout(stack);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(5);
    for (const auto& [index, provider] : listedProviders(preferences.services().tovaloEdition)) {
        // Even places are striped. The stack is the parent, which is what blocks() relies on to
        // find them.
        blocks->addWidget(new AIProviderBlock(preferences, provider, index % 2 == 0, stack));
    }
    // Takes up the spare height, so that closed blocks stay together at the top and are not spread
    // over the pane.
    blocks->addStretch(1);
    m_list->setWidget(stack);
    column->addWidget(m_list, 1);
}

QList<AIProviderBlock*> AIProviderPane::blocks() const
{
    // Looks only at direct children of the stack, so a block has to be parented to it to be found
    // here and by block().
    return m_list->widget()->findChildren<AIProviderBlock*>(Qt::FindDirectChildrenOnly);
}

AIProviderBlock* AIProviderPane::block(AIProviderEnum provider) const
{
    for (AIProviderBlock* found : blocks()) {
        if (found->provider() == provider) {
            return found;
        }
    }
    // Reached for a provider this edition does not list, so callers must expect null.
    return nullptr;
}

} // namespace corvane::ui

#include "moc_AIProviderPane.cpp"
