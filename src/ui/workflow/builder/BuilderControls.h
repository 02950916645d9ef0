#pragma once

#include "ui/kit/ActionButtons.h"
#include "ui/theme/CorvaneTheme.h"
#include "workflow/WorkflowModel.h"

#include <QWidget>

class QPlainTextEdit;
class QLineEdit;

namespace corvane::ui {

/// The symbol and colour of each tool.
QString toolIconName(std::optional<AgentTool> tool);
AdaptiveColor toolColor(std::optional<AgentTool> tool);
/// The tint of an action kind's chip.
QColor actionColor(ActionType type);

/// A selectable card of one tool: its symbol over its name. The caller passes the selection and
/// hears clicks; the card never changes its own look on click.
class ToolSelectionCard : public HoverButton
{
    Q_OBJECT
public:
    ToolSelectionCard(AgentTool tool, bool isSelected, QWidget* parent = nullptr);
    AgentTool tool() const { return m_tool; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return { 110, 86 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgentTool m_tool;
    bool m_selected;
};

/// A selectable pill of one action kind, labelled with its display name.
class ActionButton : public HoverButton
{
    Q_OBJECT
public:
    ActionButton(ActionType action, bool isSelected, QWidget* parent = nullptr);
    ActionType action() const { return m_action; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActionType m_action;
    bool m_selected;
};

/// The dashed vertical line between two agents, at the horizontal middle.
class DottedLineConnector : public QWidget
{
    Q_OBJECT
public:
    explicit DottedLineConnector(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The builder's input look: rounded 8, a 1-point field border, the field text colour.
void styleBuilderField(QWidget* field);
/// A plain-text editor of the builder, `height` high (none: it grows with the layout).
QPlainTextEdit* makeBuilderEditor(const QString& objectName, const QString& text, int height, QWidget* parent);
QLineEdit* makeBuilderLine(const QString& objectName, const QString& placeholder, QWidget* parent);
/// A caption: light, 10 points, the primary colour.
QWidget* makeBuilderCaption(const QString& text, QWidget* parent);
/// A label of the editor.
QWidget* makeBuilderLabel(const QString& text, QWidget* parent, int width = 0);

} // namespace corvane::ui
