/*
 * Builds a right-aligned row of tool buttons, one per Menu value, and fills their menus with
 * entries that start the matching TranscriptActions call. A menu is filled once at construction
 * and again each time it is about to open, with the old entries cleared first. The slower actions
 * run detached, and the changed signal of TranscriptActions brings back refresh(), which enables
 * or disables the whole row. Buttons are found by the number of their Menu value, so the order in
 * which they are made matters.
 */
#include "ui/audio/TransTitleBar.h"

#include "audio/TranscriptActions.h"
#include "foundation/Tasks.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace corvane {

TransTitleBar::TransTitleBar(TranscriptActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    const QColor tint = palette().color(QPalette::ButtonText);
    struct Look
    {
        Menu menu;
        const char* name;
        QString symbol;
        QString label;
        QString tip;
    };
    // Keep these in the order of the Menu enum: button() uses the enum value as an index into
    // m_buttons, which is filled in this order.
    const QList<Look> looks {
        { Menu::Convert, "convert", QStringLiteral("highlighter"), QString(), tr("Convert") },
        { Menu::Translate, "translate", QStringLiteral("globe"), QString(), tr("Translate") },
        { Menu::Snippets, "snippets", QString(), tr("Snippets"), QString() },
        { Menu::Copy, "copy", QStringLiteral("doc.on.doc"), QString(), tr("Copy or paste") },
        { Menu::AddToBrain, "addToBrain", QStringLiteral("brain"), tr("Add to brain"), QString() },
    };
    for (const Look& look : looks) {
        if (!m_buttons.isEmpty()) {
            row->addSpacing(10);
        }
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(look.name));
        button->setAutoRaise(true);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (!look.symbol.isEmpty()) {
            button->setIcon(ui::symbolIcon(look.symbol, tint, 16));
        }
        button->setText(look.label);
        button->setToolTip(look.tip.isEmpty() ? look.label : look.tip);
        // Convert has a symbol alone and shows just its icon, Snippets has a label alone and shows
        // just text, and "Add to brain" has both and shows them side by side.
        button->setToolButtonStyle(look.label.isEmpty()
                ? Qt::ToolButtonIconOnly
                : (look.symbol.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon));
        auto* menu = new QMenu(button);
        const Menu which = look.menu;
        // Lists from data are read as the menu opens, so a new snippet or brain shows at once.
        connect(menu, &QMenu::aboutToShow, this, [this, which] { fillMenu(which); });
        button->setMenu(menu);
        row->addWidget(button);
        m_buttons.append(button);
    }
    connect(&m_actions, &TranscriptActions::changed, this, &TransTitleBar::refresh);
    // Filled once up front, so that items() has titles to return before a menu has ever been
    // opened. This has to follow the loop above, as fillMenu() looks its button up in m_buttons.
    for (Menu menu : { Menu::Convert, Menu::Translate, Menu::Snippets, Menu::Copy, Menu::AddToBrain }) {
        fillMenu(menu);
    }
    refresh();
}

QToolButton* TransTitleBar::button(Menu menu) const
{
    return m_buttons.value(int(menu));
}

QStringList TransTitleBar::items(Menu menu) const
{
    QStringList titles;
    // Reads the data and not the text, because the text has its ampersands doubled.
    for (const QAction* action : button(menu)->menu()->actions()) {
        titles << action->data().toString();
    }
    return titles;
}

void TransTitleBar::refresh()
{
    for (QToolButton* button : std::as_const(m_buttons)) {
        // All the buttons go together, so no second action can be started from this row while one
        // is being processed.
        button->setEnabled(!m_actions.processing());
    }
}

void TransTitleBar::fillMenu(Menu which)
{
    QMenu* menu = button(which)->menu();
    // Deletes the entries of the last filling, which the menu owns, together with their
    // connections; without it each opening would add the list again.
    menu->clear();
    // The handlers capture this pointer rather than the title bar, as the actions object is all
    // they need.
    TranscriptActions* actions = &m_actions;
    const auto add = [menu](const QString& title, auto run) {
        QAction* action = menu->addAction(title);
        // Titles from data are shown as they are: no "&" becomes a mnemonic.
        action->setText(QString(title).replace(u'&', QStringLiteral("&&")));
        // Keeps the title as it came: "R&D" here, where the text holds "R&&D".
        action->setData(title);
        connect(action, &QAction::triggered, menu, run);
    };
    switch (which) {
    case Menu::Convert:
        for (const QString& title : TranscriptActions::convertOptions().keys()) {
            add(title,
                [actions, title] { detach(actions->applyConvert(title), QStringLiteral("convert transcript")); });
        }
        break;
    case Menu::Translate:
        for (const QString& language : TranscriptActions::translateOptions()) {
            add(language, [actions, language] {
                detach(actions->applyTranslate(language), QStringLiteral("translate transcript"));
            });
        }
        break;
    case Menu::Snippets:
        for (const QString& title : m_actions.snippetTitles()) {
            add(title,
                [actions, title] { detach(actions->applySnippet(title), QStringLiteral("transcript snippet")); });
        }
        break;
    case Menu::Copy:
        // Copying is done within the click; the other entries start a task that is detached.
        add(tr("Copy"), [actions] { actions->copy(); });
        add(tr("Paste"), [actions] { detach(actions->paste(), QStringLiteral("paste transcript")); });
        break;
    case Menu::AddToBrain:
        for (const QString& name : m_actions.brainChoices()) {
            add(name, [actions, name] { detach(actions->addToBrain(name), QStringLiteral("transcript to brain")); });
        }
        break;
    }
}

} // namespace corvane

#include "moc_TransTitleBar.cpp"
