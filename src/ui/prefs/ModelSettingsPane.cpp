/*
 * Shows one row per feature with the model chosen for it, and lets the user change a choice or
 * reset them all. A row reads its stored choice when it is built, opens a picker on a click, and
 * saves and shows whatever the picker reports. The pane makes the rows from modelFeatures() and,
 * after a confirmed reset, replaces them so that they read the preferences again. Panes and rows
 * hold a plain pointer to the preferences, which must outlive them.
 */
#include "ui/prefs/ModelSettingsPane.h"

#include "ai/factory/SharedProviders.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "prefs/NewPreferencesVM.h"
#include "text/Edition.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/FormViews.h"
#include "ui/prefs/ModelPickerAccessible.h"
#include "ui/prefs/ModelPickerPanel.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

// ---- a row ----

ModelFeatureRow::ModelFeatureRow(NewPreferencesVM& preferences, ModelFeature feature, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_feature(std::move(feature))
{
    setObjectName(QStringLiteral("modelFeatureRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    auto* title = new CorvaneText(
        m_feature.title, TextStyleType::regularText, 14, AssetColor::nonActiveTextLumeno(), 1.0, this);
    title->setObjectName(QStringLiteral("featureTitle"));
    // Room for the longest feature name and no more: on half a screen the picker needs the rest.
    title->setMinimumWidth(130);
    title->setMaximumWidth(400);
    row->addWidget(title);
    row->addStretch(1);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("featureModel"));
    // A screen reader reaches the open list through the button, as the chat's model button.
    opensModelPicker(m_button);
    m_button->setCursor(Qt::PointingHandCursor);
    // Right-to-left layout puts the icon after the text, so the chevron stands at the button's
    // right end.
    m_button->setLayoutDirection(Qt::RightToLeft);
    m_button->setIcon(symbolIcon(QStringLiteral("chevron.down"), KitColor::primary4().current(), 12));
    connect(m_button, &QPushButton::clicked, this, &ModelFeatureRow::openList);
    row->addWidget(m_button);
    const ModelPreference stored = preferences.getEngine(m_feature.key);
    // Without a stored model the button stays blank and displayText() is empty.
    if (!stored.model.isEmpty()) {
        showChoice(stored.provider, stored.model);
    }
}

// The pointer clears itself when the popup is deleted, so a caller gets null and not a dangling
// address.
ModelSettingsPopoverView* ModelFeatureRow::popup() const
{
    return m_popup;
}

void ModelFeatureRow::showChoice(const QString& provider, const QString& model)
{
    m_display = model + QStringLiteral(" (") + provider + u')';
    m_button->setText(m_display);
}

void ModelFeatureRow::openList()
{
    // While a list exists, a further call closes it and does not open a second one.
    if (m_popup) {
        m_popup->close();
        return;
    }
    // The lists are read afresh: providers set up a moment ago show their models.
    const auto offer = [this] {
        PickerTable table;
        for (const auto& [provider, models] : m_preferences->modelList(m_feature.type, false)) {
            table.append({ provider, models });
        }
        return table;
    };
    auto* popup = new ModelSettingsPopoverView(offer(), isTovalo(), m_button);
    m_popup = popup;
    // A set-up that ends while the list is open (a resource listing its deployments late, or the
    // services set up again after a new model catalogue) changes what the list must offer.
    if (const std::shared_ptr<ModelListsNotice> notice = m_preferences->services().providers.modelListsNotice()) {
        QPointer<ModelFeatureRow> self(this);
        // The popup is the context object, so the connection ends with it. The row needs its own
        // guard because offer reads the preferences through it, and a reset replaces the rows.
        connect(notice.get(), &ModelListsNotice::changed, popup, [popup, self, offer] {
            if (self) {
                popup->setModels(offer());
            }
        });
    }
    m_button->setIcon(symbolIcon(QStringLiteral("chevron.up"), KitColor::primary4().current(), 12));
    // The preference is stored first, then the button shows the pair just picked, for example
    // "model (provider)", without reading it back.
    connect(popup, &ModelSettingsPopoverView::chosen, this, [this](const QString& provider, const QString& model) {
        m_preferences->saveEngineForFeature(m_feature.key, provider, model);
        showChoice(provider, model);
    });
    connect(popup, &AnchoredPopup::closed, this,
        [this] { m_button->setIcon(symbolIcon(QStringLiteral("chevron.down"), KitColor::primary4().current(), 12)); });
    // Comes after the connections, so that no choice or closing can go by unheard.
    popup->popUp();
}

// ---- the pane ----

namespace model_settings_detail {

// A free function taking the guarded pointer by value, so the coroutine's frame holds its own
// copy; captures of a coroutine lambda would vanish with the lambda. The task starts at once, so
// the pane is used while the click is still being handled, and is not touched after the wait.
QCoro::Task<void> resetFromButton(QPointer<ModelSettingsPane> pane)
{
    auto resetting = pane->resetToDefaults();
    co_await std::move(resetting);
}

} // namespace model_settings_detail

ModelSettingsPane::ModelSettingsPane(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("modelSettingsPane"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 2, 20, 0);
    auto* header = new QHBoxLayout();
    auto* heading = new CorvaneText(
        QStringLiteral("Model Settings"), TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this);
    heading->setObjectName(QStringLiteral("paneHeading"));
    header->addWidget(heading);
    header->addStretch(1);
    m_reset = new QPushButton(QStringLiteral("Reset to Defaults"), this);
    m_reset->setObjectName(QStringLiteral("resetModels"));
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setIcon(
        symbolIcon(QStringLiteral("arrow.triangle.2.circlepath"), CorvaneTheme::Primary::p500().current(), 12));
    m_reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 8px;"
                                          " padding: 8px 12px; }")
                               .arg(CorvaneTheme::Primary::p500().current().name(QColor::HexArgb),
                                   CorvaneTheme::Primary::subtle().current().name(QColor::HexArgb)));
    // The slot returns while the question may still be open; the rest of the reset runs when the
    // answer arrives.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        detach(
            model_settings_detail::resetFromButton(QPointer<ModelSettingsPane>(this)), QStringLiteral("Model reset"));
    });
    header->addWidget(m_reset);
    m_column->addLayout(header);
    m_column->addSpacing(8);
    auto* badge = new CorvaneWarningBadge(QStringLiteral("Corvane comes configured with best models by "
                                                         "default. Only change this if you know what you are "
                                                         "doing."),
        QStringLiteral("exclamationmark.triangle.fill"), false, this);
    // The badge takes the width it is given, so a narrow window never scrolls sideways.
    badge->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_column->addWidget(badge);
    m_column->addSpacing(5);
    // The rows go in last because buildRows() appends to the end of the column. Anything added
    // after this call would end up above the rows once a reset rebuilds them.
    buildRows();
}

void ModelSettingsPane::buildRows()
{
    // Null on the first call. On later ones the old rows are hidden at once, since they are
    // deleted only later and would otherwise take up room beside the new ones.
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = new QWidget(this);
    m_rows->setObjectName(QStringLiteral("modelFeatureRows"));
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const ModelFeature& feature : modelFeatures()) {
        // Each row reads its stored choice in its constructor, so making new rows is what brings
        // changed preferences on screen.
        rows->addWidget(new ModelFeatureRow(*m_preferences, feature, m_rows));
    }
    m_column->addWidget(m_rows);
}

QList<ModelFeatureRow*> ModelSettingsPane::rows() const
{
    // Children are found in the order they were made, which is that of modelFeatures(). The
    // pointers last only until the next reset, which deletes these rows.
    return m_rows->findChildren<ModelFeatureRow*>(Qt::FindDirectChildrenOnly);
}

QCoro::Task<void> ModelSettingsPane::resetToDefaults()
{
    // Taken before the wait, as the pane may be destroyed while the question is open.
    QPointer<ModelSettingsPane> self(this);
    AlertQuestion question { QStringLiteral("Reset Models to Defaults?"),
        QStringLiteral("This will reset all model settings to their default values. Your custom model selections will "
                       "be lost."),
        { QStringLiteral("Cancel"), QStringLiteral("Reset") }, AlertStyle::Warning };
    auto asking = m_preferences->services().alerts.ask(std::move(question));
    const AlertAnswer answer = co_await std::move(asking);
    // The guard is tested first, before any member is used. Index 1 is "Reset" in the button list
    // above; 0, "Cancel", or any other answer leaves the choices alone.
    if (!self || answer.index != 1) {
        co_return;
    }
    // The preferences must be reset before the rows are rebuilt, or the new rows would read the
    // old choices.
    m_preferences->resetAllModelsToDefault();
    buildRows();
}

} // namespace corvane::ui

#include "moc_ModelSettingsPane.cpp"
