#pragma once

#include <QWidget>

class QToolButton;

namespace corvane {

class TranscriptActions;

/// The row of menus above a transcript: convert, translate, snippets, copy or paste, add to a
/// brain. The menus read the snippet and brain lists each time they open and are disabled while
/// an action waits for its answer.
class TransTitleBar : public QWidget
{
    Q_OBJECT
public:
    enum class Menu
    {
        Convert,
        Translate,
        Snippets,
        Copy,
        AddToBrain
    };

    explicit TransTitleBar(TranscriptActions& actions, QWidget* parent = nullptr);

    QToolButton* button(Menu menu) const;
    /// The item titles the menu offers now, in order.
    QStringList items(Menu menu) const;

private:
    void refresh();
    void fillMenu(Menu menu);

    TranscriptActions& m_actions;
    QList<QToolButton*> m_buttons;
};

} // namespace corvane
