/*
 * Builds a settings pane once, in its constructor, and afterwards reacts to clicks and appearance
 * changes. The constructor stacks an Ollama block over one of two branches: makeLocalModels() when
 * an engine is installed, otherwise an explanatory card that may be followed by a model list which
 * cannot be operated. Both branches draw their frames with the same helper. The stored auto-unload
 * values are read once the controls exist and before their handlers are connected, so building the
 * pane writes neither of them. Qt parents own the widgets; the member pointers merely refer to
 * them.
 */
#include "ui/prefs/OfflineAIPane.h"

#include "ai/offline/IdleUnloadSettings.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/SupportRows.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/OfflineModelList.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane::ui {

namespace offline_pane_detail {

// Lives in the synced store, unlike the auto-unload values, which go to the defaults store.
const QString providerSelectedKey = QStringLiteral("isModelProviderSelected");

// The name serves as object name and as style selector, so it must be a plain identifier. A rule
// such as "QWidget#localModels" styles this box alone; a bare QWidget rule would draw the same
// border around every child widget too.
QWidget* framedBox(const QString& name, const AdaptiveColor& fill, int radius, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The colours are looked up inside the callback, so each run picks up the appearance of that
    // moment. The name and fill are captured by copy because the reference parameters cannot be
    // relied on after this function returns.
    followAppearance(box, [box, name, fill, radius] {
        box->setStyleSheet(
            QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                .arg(name, fill.current().name(QColor::HexArgb),
                    AssetColor::selectedBGLumeno().current().name(QColor::HexArgb), QString::number(radius)));
    });
    return box;
}

// Builds one column of the compatibility grid: a dimmed icon and title over the value. Every cell
// gives its value label the same object name, so a search by that name finds one label per cell
// and the order has to tell them apart.
QWidget* compatibilityCell(
    const QString& icon, const QColor& iconColor, const QString& title, const QString& value, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* symbol = new QLabel(cell);
    symbol->setPixmap(symbolPixmap(icon, iconColor, 12, cell->devicePixelRatioF()));
    head->addWidget(symbol);
    head->addWidget(
        new CorvaneText(title, TextStyleType::mediumText, 11, AssetColor::nonActiveTextLumeno(), 0.6, cell));
    head->addStretch(1);
    column->addLayout(head);
    auto* shown = new CorvaneText(value, TextStyleType::mediumText, 13, AssetColor::activeTextLumeno(), 1.0, cell);
    shown->setObjectName(QStringLiteral("compatibilityValue"));
    column->addWidget(shown);
    return cell;
}

} // namespace offline_pane_detail

using namespace offline_pane_detail;

PreferenceLumenoOfflineAIView::PreferenceLumenoOfflineAIView(
    const QString& heading, NewPreferencesVM& preferences, OfflineAIFacts facts, QWidget* parent)
    : QWidget(parent)
{
    // The facts are consulted only while the pane is being built. A later change, such as an
    // engine being installed, shows up only in a newly made pane.
    setObjectName(QStringLiteral("offlineAIPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 10);
    column->setSpacing(20);
    column->addWidget(paneHeading(heading, this));

    auto* ollama = new QWidget(this);
    auto* ollamaColumn = new QVBoxLayout(ollama);
    ollamaColumn->setContentsMargins(0, 0, 0, 0);
    ollamaColumn->setSpacing(12);
    auto* title = new QHBoxLayout;
    title->addWidget(new CorvaneText(
        QStringLiteral("Ollama"), TextStyleType::semiBold, 14, AssetColor::activeTextLumeno(), 1.0, ollama));
    title->addStretch(1);
    title->addWidget(new CorvaneText(
        QStringLiteral("All computers"), TextStyleType::regularText, 11, AssetColor::activeTextLumeno(), 1.0, ollama));
    ollamaColumn->addLayout(title);
    m_ollama = new AIProviderBlock(preferences, AIProviderEnum::offlineAI, false, ollama);
    ollamaColumn->addWidget(m_ollama);
    m_help = new QPushButton(QStringLiteral("How to run Ollama on this computer"), ollama);
    m_help->setObjectName(QStringLiteral("ollamaHelp"));
    m_help->setFlat(true);
    m_help->setCursor(Qt::PointingHandCursor);
    // Right-to-left layout puts the button's icon after its text, where an outward arrow belongs;
    // the wording itself is not reversed.
    m_help->setLayoutDirection(Qt::RightToLeft);
    m_help->setIcon(symbolIcon(QStringLiteral("arrow.up.right"), KitColor::gray().current(), 12));
    // The click handler lives as long as the pane, which may be longer than the view model. The
    // QPointer turns null when the view model is destroyed, and a click then does nothing.
    QPointer<NewPreferencesVM> vm(&preferences);
    connect(m_help, &QPushButton::clicked, this, [vm] {
        if (vm) {
            vm->openUrl(preferenceLinks::ollamaHelp, PreferencesButtonType::openUrl);
        }
    });
    auto* helpRow = new QHBoxLayout;
    helpRow->setContentsMargins(4, 0, 0, 0);
    helpRow->addWidget(m_help);
    helpRow->addStretch(1);
    ollamaColumn->addLayout(helpRow);
    column->addWidget(ollama);

    // Exactly one of m_local and m_unavailable is set here. Without an engine the switch and the
    // minutes picker are never created and the compatibility values stay empty, so callers of
    // those accessors must expect null or an empty list.
    if (facts.engineInstalled) {
        m_local = makeLocalModels(preferences, facts);
        column->addWidget(m_local);
    } else {
        auto* card = framedBox(QStringLiteral("offlineUnavailable"), AssetColor::LumenoBgColor(), 6, this);
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(16, 16, 16, 16);
        auto* cardTitle = new QHBoxLayout;
        cardTitle->addStretch(1);
        auto* logo = new QLabel(card);
        logo->setPixmap(
            symbolPixmap(QStringLiteral("cpu"), AssetColor::activeTextLumeno().current(), 20, devicePixelRatioF()));
        cardTitle->addWidget(logo);
        cardTitle->addWidget(new CorvaneText(QStringLiteral("Corvane Offline"), TextStyleType::regularText, 13,
            AssetColor::activeTextLumeno(), 1.0, card));
        cardTitle->addStretch(1);
        cardColumn->addLayout(cardTitle);
        auto* text = new CorvaneText(
            QStringLiteral("Corvane Offline needs its on-device engine plug-in, which is not installed on this "
                           "computer. Corvane Offline runs AI models within Corvane tuned for high performance. \n"
                           "You can use Ollama tool to run otherwise."),
            TextStyleType::regularText, 13, AssetColor::nonActiveTextLumeno(), 1.0, card);
        text->setObjectName(QStringLiteral("offlineUnavailableText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        cardColumn->addWidget(text);
        m_unavailable = card;
        column->addWidget(card);
        // Both pointers are dereferenced below, so the list needs both. The closing false is the
        // services' runnable flag: it disables each card's action button, hides Delete and makes
        // the status line say that the engine is missing.
        if (facts.runtime && facts.alerts) {
            // What the engine would run, so the catalogue can be weighed before installing it.
            auto* catalogue = framedBox(QStringLiteral("offlineCatalogue"), AssetColor::LumenoBgColor(), 12, this);
            auto* catalogueColumn = new QVBoxLayout(catalogue);
            catalogueColumn->setContentsMargins(20, 16, 20, 16);
            m_models
                = new OfflineModelListView(OfflineModelServices { *facts.runtime, *facts.alerts, false }, catalogue);
            catalogueColumn->addWidget(m_models);
            column->addWidget(catalogue);
        }
    }
    // Takes up the spare height, so the sections stay at the top instead of spreading apart in a
    // tall window.
    column->addStretch(1);

    // The palette and the tips read this once-set flag; a value already there is left alone.
    if (!preferences.services().synced.contains(providerSelectedKey)) {
        // The test above is for presence, not for truth: a stored false also counts as already
        // there and is kept.
        preferences.services().synced.setValue(providerSelectedKey, true);
    }
}

// Divides by 1024 three times and rounds to one decimal: 17179869184 bytes give "16.0 GB", while
// 8000000000 bytes give 7.45… and so "7.5 GB".
QString PreferenceLumenoOfflineAIView::memoryText(qint64 bytes)
{
    return QString::asprintf("%.1f GB", double(bytes) / (1024.0 * 1024.0 * 1024.0));
}

// Builds the section from top to bottom, then loads the stored auto-unload values and connects the
// handlers last. It also fills m_values, m_switch, m_minutesRow and m_minutes, and m_models when
// there is a runtime; the constructor stores the returned box and places it in the pane.
QWidget* PreferenceLumenoOfflineAIView::makeLocalModels(NewPreferencesVM& preferences, const OfflineAIFacts& facts)
{
    auto* section = framedBox(QStringLiteral("localModels"), AssetColor::LumenoBgColor(), 12, this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(24);
    auto* header = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(new CorvaneText(
        QStringLiteral("Local AI Models"), TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, section));
    auto* intro = new CorvaneText(QStringLiteral("Download and run AI models directly on this computer for enhanced "
                                                 "privacy and offline capabilities."),
        TextStyleType::regularText, 13, AssetColor::nonActiveTextLumeno(), 0.8, section);
    intro->setWordWrap(true);
    texts->addWidget(intro);
    header->addLayout(texts, 1);
    const ProcessorInfo processor = facts.device.processorInfo();
    // A two-way choice: every processor type other than arm64 gets the x86-64 badge.
    auto* badge
        = new CorvaneText(processor.type == ProcessorType::arm64 ? QStringLiteral("ARM64") : QStringLiteral("x86-64"),
            TextStyleType::mediumText, 11, AssetColor::activeTextLumeno(), 1.0, section);
    badge->setObjectName(QStringLiteral("processorBadge"));
    header->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* grid = framedBox(QStringLiteral("systemCompatibility"), AssetColor::contentCardLumeno(), 10, section);
    auto* gridColumn = new QVBoxLayout(grid);
    gridColumn->setContentsMargins(16, 16, 16, 16);
    gridColumn->setSpacing(16);
    gridColumn->addWidget(new CorvaneText(QStringLiteral("System Compatibility"), TextStyleType::mediumText, 14,
        AssetColor::activeTextLumeno(), 1.0, grid));
    auto* cells = new QGridLayout;
    const QColor dim = withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6);
    const QString brand = processor.brand.isEmpty() ? QStringLiteral("Unknown") : processor.brand;
    // The order matters: entries 0, 1 and 2 feed the grid columns below, and compatibilityValues()
    // hands out the same list. Showing the stored strings keeps the accessor and the screen in
    // agreement.
    m_values = { brand, memoryText(facts.device.memoryInfo().totalMemoryBytes), QStringLiteral("Compatible") };
    cells->addWidget(
        compatibilityCell(QStringLiteral("cpu"), dim, QStringLiteral("Processor"), m_values[0], grid), 0, 0);
    cells->addWidget(
        compatibilityCell(QStringLiteral("memorychip"), dim, QStringLiteral("Memory"), m_values[1], grid), 0, 1);
    cells->addWidget(compatibilityCell(QStringLiteral("checkmark.circle"), QColor(0x34, 0xC7, 0x59),
                         QStringLiteral("Status"), m_values[2], grid),
        0, 2);
    gridColumn->addLayout(cells);
    column->addWidget(grid);

    auto* unload = framedBox(QStringLiteral("autoUnload"), AssetColor::contentCardLumeno(), 10, section);
    auto* unloadColumn = new QVBoxLayout(unload);
    unloadColumn->setContentsMargins(16, 16, 16, 16);
    unloadColumn->setSpacing(12);
    m_switch = new ToggleSwitch(unload);
    m_switch->setAccessibleName(QStringLiteral("Auto-unload idle models"));
    // The on-device runtime runs its models on the processor: what an idle model holds is the
    // computer's memory, not a graphics card's.
    unloadColumn->addWidget(settingRow(QStringLiteral("Auto-unload idle models"),
        QStringLiteral("Free memory by unloading offline AI models that haven't been used for a while. They will "
                       "reload automatically on the next message."),
        m_switch, unload));
    // The label, the picker and the closing words share one widget so that the switch can show or
    // hide the whole line in one step.
    m_minutesRow = new QWidget(unload);
    auto* minutesLine = new QHBoxLayout(m_minutesRow);
    minutesLine->setContentsMargins(0, 0, 0, 0);
    minutesLine->setSpacing(10);
    minutesLine->addWidget(new CorvaneText(QStringLiteral("Unload after"), TextStyleType::regularText, 12,
        AssetColor::nonActiveTextLumeno(), 0.8, m_minutesRow));
    m_minutes = new QComboBox(m_minutesRow);
    m_minutes->setObjectName(QStringLiteral("unloadMinutes"));
    minutesLine->addWidget(m_minutes);
    minutesLine->addWidget(new CorvaneText(QStringLiteral("of inactivity"), TextStyleType::regularText, 12,
        AssetColor::nonActiveTextLumeno(), 0.8, m_minutesRow));
    minutesLine->addStretch(1);
    unloadColumn->addWidget(m_minutesRow);
    column->addWidget(unload);
    // The section is useful without a runtime as well; in that case only the list is left out and
    // modelList() returns null. Here the runnable flag is true, so the cards can act.
    if (facts.runtime && facts.alerts) {
        m_models = new OfflineModelListView(OfflineModelServices { *facts.runtime, *facts.alerts, true }, section);
        column->addWidget(m_models);
    }

    // From here on the stored values are put into the finished controls. The handlers that write
    // to the store are connected only after that.
    KeyValueStore& defaults = preferences.services().defaults;
    const bool enabled = idleUnload::enabled(defaults);
    const int minutes = idleUnload::minutes(defaults);
    showSwitch(m_switch, enabled);
    m_minutesRow->setVisible(enabled);
    {
        // The first item added to an empty combo box becomes current by itself, and
        // setCurrentIndex() may move the selection again. Blocking the signals keeps these steps
        // from looking like a choice.
        const QSignalBlocker quiet(m_minutes);
        // A stored value outside the options (5, 45, 480 …) stays the pane's value as an entry of its own.
        if (!idleUnload::minuteOptions().contains(minutes)) {
            m_minutes->addItem(idleUnload::minutesLabel(minutes), minutes);
        }
        for (int option : idleUnload::minuteOptions()) {
            m_minutes->addItem(idleUnload::minutesLabel(option), option);
        }
        // The lookup goes by minutes, not by position, and always finds a match because a value
        // outside the options was added above. With 45 stored, for example, that extra entry sits
        // at index 0 and is selected.
        m_minutes->setCurrentIndex(m_minutes->findData(minutes));
    }
    // A plain pointer without a guard, unlike the view model above: the store has to outlive the
    // pane's handlers.
    KeyValueStore* settings = &defaults;
    // The clicked signal comes from pressing the button, not from setChecked(), so setting the
    // switch in code does not write the setting. Switching off hides the line but leaves the
    // stored minutes alone, so they are still there when it is switched on again.
    connect(m_switch, &QAbstractButton::clicked, this, [this, settings](bool on) {
        settings->setValue(idleUnload::enabledKey, on);
        m_minutesRow->setVisible(on);
    });
    // The activated signal reports a choice made by the user, not an index set in code. The
    // minutes are read from the item's data, so the wording of the label can change without
    // affecting what is stored.
    connect(m_minutes, &QComboBox::activated, this, [this, settings](int index) {
        settings->setValue(idleUnload::minutesKey, qint64(m_minutes->itemData(index).toInt()));
    });
    return section;
}

} // namespace corvane::ui

#include "moc_OfflineAIPane.cpp"
