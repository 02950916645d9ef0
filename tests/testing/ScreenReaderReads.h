#pragma once

// What a screen reader finds walking the accessibility tree the toolkit builds from the widgets.

#include <QAccessible>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace corvane::test::screen_reader {

/// What a screen reader finds showing under `node`, itself first, in reading order.
inline std::vector<QAccessibleInterface*> showingUnder(QAccessibleInterface* node)
{
    std::vector<QAccessibleInterface*> found;
    if (!node || node->state().invisible) {
        return found;
    }
    found.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) {
        for (QAccessibleInterface* inner : showingUnder(node->child(i))) {
            found.push_back(inner);
        }
    }
    return found;
}

/// The first of `nodes` with that role and name, or null.
inline QAccessibleInterface* named(
    const std::vector<QAccessibleInterface*>& nodes, QAccessible::Role role, const QString& name)
{
    const auto it = std::find_if(nodes.begin(), nodes.end(),
        [&](QAccessibleInterface* node) { return node->role() == role && node->text(QAccessible::Name) == name; });
    return it == nodes.end() ? nullptr : *it;
}

/// The names of the list items under `node`.
inline QStringList listItems(QAccessibleInterface* node)
{
    QStringList names;
    for (QAccessibleInterface* item : showingUnder(node)) {
        if (item->role() == QAccessible::ListItem) {
            names << item->text(QAccessible::Name);
        }
    }
    return names;
}

} // namespace corvane::test::screen_reader
