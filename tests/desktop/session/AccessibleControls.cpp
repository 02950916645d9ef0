/*
 * Finds the applications on the accessibility bus that carry the wanted process id and flattens
 * each of their windows into one list, a control before the controls inside it. One Walk serves a
 * whole call, so its node budget and its result run across all the windows, while the window title
 * is set anew at each top-level node. GLib strings, errors and objects are released as soon as
 * their values are copied, so a Control holds nothing of the bus. The list can then be turned into
 * text for a failure message.
 */
#include "AccessibleControls.h"

#include <QStringList>

#include <atspi/atspi.h>

namespace corvane::desktop {

namespace {

// Takes over the string: it is copied and then freed, so the caller must not use it again. Null,
// as after a failed call, gives a null QString.
QString taken(gchar* text)
{
    QString result = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return result;
}

// GLib wants the error pointer null when a call starts, and one pointer serves many calls here, so
// it is cleared after each of them. A failed read therefore leaves an empty value and the walk
// goes on.
void forget(GError*& error)
{
    if (error) {
        g_error_free(error);
        error = nullptr;
    }
}

AtspiAccessible* desktopRoot()
{
    static AtspiAccessible* root = [] {
        atspi_init();
        // A reply slower than this counts as a failed read; the walk then reads the control again.
        atspi_set_timeout(2000, 5000);
        AtspiAccessible* desktop = atspi_get_desktop(0);
        // The walk runs without the GLib loop that would keep a cache current: read every value fresh.
        atspi_accessible_set_cache_mask(desktop, ATSPI_CACHE_NONE);
        return desktop;
    }();
    return root;
}

struct Walk
{
    std::vector<Control> found;
    QString window;
    // Counts every node visited, hidden ones too, over all windows of one call: the 4000th is
    // still read, the 4001st brings it to -1 and returns.
    int budget = 4000;

    void visit(AtspiAccessible* node, int depth)
    {
        if (--budget < 0 || depth > 60) {
            return;
        }
        GError* error = nullptr;
        AtspiStateSet* states = atspi_accessible_get_state_set(node);
        // With no state set every flag is false, so a node that could not be read counts as
        // hidden.
        const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING)
            && atspi_state_set_contains(states, ATSPI_STATE_VISIBLE);
        const bool focused = states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
        const bool checked = states && atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
        const bool expandable = states && atspi_state_set_contains(states, ATSPI_STATE_EXPANDABLE);
        const bool expanded = states && atspi_state_set_contains(states, ATSPI_STATE_EXPANDED);
        if (states) {
            g_object_unref(states);
        }
        // A hidden node takes its whole subtree with it: its children are never asked for.
        if (!showing) {
            return;
        }
        Control control;
        control.role = taken(atspi_accessible_get_role_name(node, &error));
        forget(error);
        control.name = taken(atspi_accessible_get_name(node, &error));
        forget(error);
        control.focused = focused;
        control.checked = checked;
        control.expandable = expandable;
        control.expanded = expanded;
        control.depth = depth;
        if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
            if (AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error)) {
                control.frame = QRect(rect->x, rect->y, rect->width, rect->height);
                g_free(rect);
            }
            forget(error);
            g_object_unref(component);
        }
        if (AtspiText* text = atspi_accessible_get_text_iface(node)) {
            const gint length = atspi_text_get_character_count(text, &error);
            forget(error);
            if (length > 0) {
                // The second number is an end offset, so a text of 12000 characters is read from 0
                // to 8000.
                control.text = taken(atspi_text_get_text(text, 0, std::min(length, 8000), &error));
                forget(error);
            }
            g_object_unref(text);
        }
        // Only a top-level node sets the title, and it does so before its children are visited, so
        // they all copy it.
        if (depth == 0) {
            window = control.name;
        }
        control.window = window;
        // Added before its children, which makes the depth enough to tell what lies inside what.
        found.push_back(control);
        const gint count = atspi_accessible_get_child_count(node, &error);
        forget(error);
        for (gint i = 0; i < count; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
            forget(error);
            if (child) {
                visit(child, depth + 1);
                g_object_unref(child);
            }
        }
    }
};

} // namespace

std::vector<Control> showingControls(qint64 processId)
{
    AtspiAccessible* desktop = desktopRoot();
    GError* error = nullptr;
    Walk walk;
    const gint applications = atspi_accessible_get_child_count(desktop, &error);
    forget(error);
    for (gint a = 0; a < applications; ++a) {
        AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, a, &error);
        forget(error);
        if (!application) {
            continue;
        }
        const guint pid = atspi_accessible_get_process_id(application, &error);
        forget(error);
        // No break follows a match, so several bus entries with the same process id are all
        // walked. With no match the list is empty.
        if (qint64(pid) == processId) {
            const gint windows = atspi_accessible_get_child_count(application, &error);
            forget(error);
            for (gint w = 0; w < windows; ++w) {
                AtspiAccessible* window = atspi_accessible_get_child_at_index(application, w, &error);
                forget(error);
                if (window) {
                    walk.visit(window, 0);
                    g_object_unref(window);
                }
            }
        }
        g_object_unref(application);
    }
    return walk.found;
}

QString describeControls(const std::vector<Control>& controls)
{
    QStringList lines;
    for (const Control& control : controls) {
        // A line reads like [Settings] push button "Save" 10,20 80x30 focused. The open or closed
        // state is given only for a control that can expand, and the text is cut at 200
        // characters.
        lines.append(QStringLiteral("[%1] %2 \"%3\" %4,%5 %6x%7%8%9%10%11")
                         .arg(control.window, control.role, control.name)
                         .arg(control.frame.x())
                         .arg(control.frame.y())
                         .arg(control.frame.width())
                         .arg(control.frame.height())
                         .arg(control.focused ? QStringLiteral(" focused") : QString())
                         .arg(control.checked ? QStringLiteral(" checked") : QString())
                         .arg(control.expandable
                                 ? (control.expanded ? QStringLiteral(" expanded") : QStringLiteral(" collapsed"))
                                 : QString())
                         .arg(control.text.isEmpty() ? QString() : QStringLiteral(" text: ") + control.text.left(200)));
    }
    return lines.join(u'\n');
}

} // namespace corvane::desktop
