#include "ui/chat/ModelPopoverView.h"

#include "chat/screen/ChatScreenModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "text/Edition.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/prefs/ModelPickerAccessible.h"

namespace corvane::ui {

ModelPopoverView::ModelPopoverView(QList<ModelPreference> models, bool tovaloEdition,
    std::function<void(const ModelPreference&)> apply, QWidget* anchor)
    : ModelPickerPanel(tovaloEdition, anchor)
    , m_models(std::move(models))
    , m_apply(std::move(apply))
{
    rebuild();
}

ModelPopoverView* ModelPopoverView::forChat(chat::ChatScreenModel* screen, QWidget* anchor)
{
    QPointer<chat::ChatScreenModel> chat = screen;
    auto* picker = new ModelPopoverView(
        screen ? screen->modelChoices() : QList<ModelPreference>(), isTovalo(),
        [chat](const ModelPreference& model) {
            if (chat) {
                chat->chooseModel(model);
            }
        },
        anchor);
    if (screen) {
        // A service whose list arrives while the picker is open shows at once, not at the next
        // opening.
        connect(screen, &chat::ChatScreenModel::modelChoicesChanged, picker,
            [picker, screen] { picker->setModels(screen->modelChoices()); });
    }
    return picker;
}

void ModelPopoverView::setModels(QList<ModelPreference> models)
{
    if (models == m_models) {
        return;
    }
    m_models = std::move(models);
    rebuild();
}

QList<PickerGroup> ModelPopoverView::groups(const QString& query) const
{
    return chatPickerGroups(filterChatModels(m_models, query), tovaloEdition());
}

QStringList ModelPopoverView::providers() const
{
    QStringList names;
    for (const auto& entry : pickerTable(m_models)) {
        names << entry.first;
    }
    return names;
}

QSize ModelPopoverView::logoSize(AIProviderEnum provider) const
{
    return provider == AIProviderEnum::corvane || provider == AIProviderEnum::corvaneOffline ? QSize(20, 17)
                                                                                             : QSize(20, 20);
}

void ModelPopoverView::choose(const ModelPreference& model)
{
    // The chat moves to the model before anyone hears of the choice.
    if (m_apply) {
        m_apply(model);
    }
    close();
    Q_EMIT modelChosen(model.model);
}

// ---- the empty chat's button ----

ModelPopoverButtonView::ModelPopoverButtonView(chat::ChatScreenModel* model, QWidget* parent)
    : LumenoDropDownButtonView({}, QStringLiteral("chevron.down"), parent)
    , m_model(model)
{
    // Before the first button is asked for: a screen reader reaches the open picker through it.
    opensModelPicker(this);
    setObjectName(QStringLiteral("modelPopoverButton"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    attachTip(this, chat::InAppTip::AIModelProviderViewTip);
    connect(this, &QAbstractButton::clicked, this, &ModelPopoverButtonView::togglePopover);
    if (m_model) {
        connect(m_model, &chat::ChatScreenModel::sessionChanged, this, &ModelPopoverButtonView::refresh);
    }
    refresh();
}

void ModelPopoverButtonView::refresh()
{
    const ModelPreference model = m_model ? m_model->nextMessageModel() : ModelPreference {};
    const QString text = model.model.isEmpty() ? QString() : chat::modelRowText(model.model, model.provider);
    if (text != this->text()) {
        setText(text);
        updateGeometry();
    }
}

void ModelPopoverButtonView::togglePopover()
{
    // A panel closed by Escape or a click is only deleted later: a hidden one is opened anew.
    if (m_popover && m_popover->isVisible()) {
        m_popover->close();
        return;
    }
    auto* popover = ModelPopoverView::forChat(m_model, this);
    m_popover = popover;
    popover->popUp();
}

} // namespace corvane::ui

#include "moc_ModelPopoverView.cpp"
