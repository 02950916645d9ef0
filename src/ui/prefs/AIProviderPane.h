#pragma once

#include "vocabulary/AIProviderEnum.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <utility>
#include <vector>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace corvane {
class NewPreferencesVM;
}

namespace corvane::ui {

class ProviderConnectionSheet;

/// The visible models of one provider under its open block, one row each with a divider between
/// rows; nothing when the provider shows no model.
class ProviderModelList : public QWidget
{
    Q_OBJECT
public:
    ProviderModelList(const QStringList& models, QWidget* parent = nullptr);
    const QStringList& models() const { return m_models; }
    int dividerCount() const { return m_dividers; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_models;
    int m_dividers = 0;
};

/// One provider's collapsible block: logo and name, the gear that opens its settings sheet, the
/// chevron, and when open the models it shows. Opening or closing a provider that shows no model
/// opens its sheet, since there is nothing to see before it is set up.
class AIProviderBlock : public QWidget
{
    Q_OBJECT
public:
    AIProviderBlock(NewPreferencesVM& preferences, AIProviderEnum provider, bool striped, QWidget* parent = nullptr);

    AIProviderEnum provider() const { return m_provider; }
    bool isOpen() const { return m_open; }
    bool isStriped() const { return m_striped; }
    QWidget* header() const { return m_header; }
    QToolButton* gear() const { return m_gear; }
    QToolButton* chevron() const { return m_chevron; }
    /// The list under the open block, or null.
    ProviderModelList* modelList() const { return m_list; }
    /// The settings sheet while it is shown.
    ProviderConnectionSheet* sheet() const;
    /// "Connected" beside the name: shown while a connection is saved for the provider, which is
    /// what a feature set to one of its models is sent with.
    QWidget* connectedMark() const { return m_connected; }

    /// The open-or-close step of the header.
    void toggle();
    void openSheet();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList();
    /// Reads afresh whether the provider has a saved connection and shows the mark by it.
    QCoro::Task<void> showConnection();

    NewPreferencesVM* m_preferences;
    AIProviderEnum m_provider;
    bool m_striped;
    bool m_open = false;
    QWidget* m_header;
    QToolButton* m_gear;
    QToolButton* m_chevron;
    QWidget* m_connected;
    QVBoxLayout* m_column;
    ProviderModelList* m_list = nullptr;
    QPointer<ProviderConnectionSheet> m_sheet;
};

/// The "AI Providers" pane: a block per provider of this edition (Ollama has a pane of its own),
/// striped by the provider's place in the full list so the stripes stay with the provider.
class AIProviderPane : public QWidget
{
    Q_OBJECT
public:
    AIProviderPane(NewPreferencesVM& preferences, QWidget* parent = nullptr);

    /// The providers listed in an edition, each with its place in the full list.
    static std::vector<std::pair<int, AIProviderEnum>> listedProviders(bool tovaloEdition);
    QList<AIProviderBlock*> blocks() const;
    AIProviderBlock* block(AIProviderEnum provider) const;
    /// The scrolling list of the blocks, below the heading.
    QScrollArea* list() const { return m_list; }

private:
    QScrollArea* m_list;
};

} // namespace corvane::ui
