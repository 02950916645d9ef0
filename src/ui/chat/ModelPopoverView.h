#pragma once

#include "ui/prefs/ModelPickerPanel.h"

#include "ui/kit/Headings.h"

#include <QPointer>

#include <functional>

namespace corvane::chat {
class ChatScreenModel;
}

namespace corvane::ui {

/// The chat's form of the model picker: offers the chat models the user keeps visible; choosing a
/// row applies the model to the chat, closes the panel and reports the model id (`modelChosen`).
class ModelPopoverView : public ModelPickerPanel
{
    Q_OBJECT
public:
    /// `models`: the chat models on offer, provider by provider; `apply` moves the chat to a model.
    ModelPopoverView(QList<ModelPreference> models, bool tovaloEdition,
        std::function<void(const ModelPreference&)> apply, QWidget* anchor);
    /// The picker of the chat screen's models, applying the choice to that screen's chat; while
    /// open it follows the screen's offer.
    static ModelPopoverView* forChat(chat::ChatScreenModel* screen, QWidget* anchor);
    /// Offers `models` instead, keeping the search and the groups the user opened.
    void setModels(QList<ModelPreference> models);

Q_SIGNALS:
    void modelChosen(const QString& model);

protected:
    QList<PickerGroup> groups(const QString& query) const override;
    QStringList providers() const override;
    QSize logoSize(AIProviderEnum provider) const override;
    void choose(const ModelPreference& model) override;

private:
    QList<ModelPreference> m_models;
    std::function<void(const ModelPreference&)> m_apply;
};

/// The empty chat's model button: a framed label with the chat's model that opens the chat's
/// model picker under it. The picker applies the choice; the button only follows the chat.
class ModelPopoverButtonView : public LumenoDropDownButtonView
{
    Q_OBJECT
public:
    explicit ModelPopoverButtonView(chat::ChatScreenModel* model, QWidget* parent = nullptr);

    /// The open picker, or null.
    ModelPopoverView* popover() const { return m_popover; }
    void togglePopover();

private:
    void refresh();

    QPointer<chat::ChatScreenModel> m_model;
    QPointer<ModelPopoverView> m_popover;
};

} // namespace corvane::ui
