/*
 * Reads and writes the focused field of other programs over AT-SPI, or offers the X11 PRIMARY
 * selection where the accessibility bus does not answer or the library does not start. Library
 * handles live in one shared session, keyed by id, and are used on its accessibility thread. The
 * elements given out carry an id and hand their reads to that thread, where a short-lived node
 * makes the library calls. Offsets are converted between code points and UTF-16 units in that
 * node, and a password field yields neither text nor selection. The factory at the end chooses
 * which service the program gets.
 */
#include "platform/desktop/AccessibilityAtspi.h"

#include "foundation/DebugLog.h"
#include "platform/AccessibilityThread.h"
#include "platform/Clipboard.h"

#include <QHash>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <atspi/atspi.h>

namespace corvane {

namespace atspi_detail {

// Offsets from AT-SPI count characters (code points); the program counts UTF-16 units.
qint64 toUtf16(const QString& text, qint64 codePoints)
{
    qint64 units = 0;
    // Steps over whole characters, so the result never falls inside a surrogate pair. For "a", an
    // emoji and "b", 2 code points give 1 + 2 = 3 units. A count past the end stops at the text's
    // size, and a negative one gives 0.
    for (qint64 seen = 0; units < text.size() && seen < codePoints; ++seen) {
        units += (text[units].isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    }
    return units;
}

qint64 toCodePoints(const QString& text, qint64 units)
{
    qint64 points = 0;
    for (qint64 i = 0; i < units && i < text.size(); ++i) {
        // Counting each unit that is not a low surrogate counts a pair once, at its first half.
        // For "a", an emoji and "b", 3 units give 2 points; so do 2 units, which cut the pair in
        // half.
        if (!text[i].isLowSurrogate()) {
            ++points;
        }
    }
    return points;
}

// Takes ownership of a string the library allocated and frees it with GLib's own function. Null
// becomes an empty string, so callers tell a failed read from an empty text by the error, not by
// the result.
QString takeText(gchar* text)
{
    if (!text) {
        return {};
    }
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Resets the pointer as well as freeing the error: GLib calls expect a null error on entry, and
// callers here reuse one variable for several calls. Callers that need to know of the failure must
// note it before calling this.
void clear(GError*& error)
{
    if (error) {
        g_error_free(error);
        error = nullptr;
    }
}

// Folds AT-SPI's finer roles into the names the rest of the program compares against.
// ATSPI_ROLE_TEXT maps to a text area here; the node's role read turns the one-line ones into text
// fields before it gets this far.
QString roleName(AtspiRole role)
{
    switch (role) {
    case ATSPI_ROLE_PASSWORD_TEXT:
        return AXRole::secureTextField;
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_SPIN_BUTTON:
        return AXRole::textField;
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_DOCUMENT_TEXT:
        return AXRole::textArea;
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_STATIC:
        return AXRole::staticText;
    case ATSPI_ROLE_TABLE:
        return AXRole::table;
    case ATSPI_ROLE_DOCUMENT_WEB:
        return AXRole::webArea;
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
    case ATSPI_ROLE_DIALOG:
        return AXRole::window;
    case ATSPI_ROLE_SCROLL_PANE:
        return AXRole::scrollArea;
    case ATSPI_ROLE_MENU:
        return AXRole::menu;
    case ATSPI_ROLE_MENU_BAR:
        return AXRole::menuBar;
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
        return AXRole::menuItem;
    case ATSPI_ROLE_SPLIT_PANE:
        return AXRole::splitGroup;
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE:
        return AXRole::outline;
    case ATSPI_ROLE_COLUMN_HEADER:
        return AXRole::column;
    case ATSPI_ROLE_HEADING:
        return AXRole::heading;
    default:
        return QStringLiteral("AXUnknown");
    }
}

bool hasState(AtspiAccessible* accessible, AtspiStateType state)
{
    // The state set comes as a new reference and has to be dropped here. No set at all counts as
    // the state being absent.
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    const bool has = states && atspi_state_set_contains(states, state);
    if (states) {
        g_object_unref(states);
    }
    return has;
}

// AT-SPI answers "no extents" with this rectangle (and some toolkits with an empty one at the
// origin); neither says where the text is.
std::optional<QRectF> knownExtents(const AtspiRect& rect)
{
    // Both sides must be empty for the answer to be dropped. A rectangle 0 wide and 18 high, as a
    // caret between two letters may have, is still a place and is kept.
    if (rect.width <= 0 && rect.height <= 0) {
        return std::nullopt;
    }
    return QRectF(rect.x, rect.y, rect.width, rect.height);
}

// The reads of one element, on the accessibility thread only; it borrows the handle its proxy's
// session holds.
class AtspiNode
{
public:
    explicit AtspiNode(AtspiAccessible* accessible)
        : m_accessible(accessible)
    { }

    std::optional<QString> text(AXAttribute attribute) const
    {
        GError* error = nullptr;
        // Checked before the switch, so a secret field gives no answer for its value or selection.
        // Its role and title can still be read.
        if ((attribute == AXAttribute::Value || attribute == AXAttribute::SelectedText) && isSecret()) {
            return std::nullopt;
        }
        switch (attribute) {
        case AXAttribute::Role: {
            const AtspiRole role = atspi_accessible_get_role(m_accessible, &error);
            // The failure is noted first because clearing sets the pointer back to null. The same
            // three steps recur in the other reads.
            const bool failed = error != nullptr;
            clear(error);
            if (failed) {
                return std::nullopt;
            }
            // Qt says "text" for its one-line fields too, and only its multi-line ones say so.
            if (role == ATSPI_ROLE_TEXT && !hasState(m_accessible, ATSPI_STATE_MULTI_LINE)) {
                return AXRole::textField;
            }
            return roleName(role);
        }
        case AXAttribute::Title: {
            QString name = takeText(atspi_accessible_get_name(m_accessible, &error));
            const bool failed = error != nullptr;
            clear(error);
            return failed ? std::nullopt : std::optional<QString>(name);
        }
        case AXAttribute::Value: {
            auto whole = allText();
            return whole;
        }
        case AXAttribute::SelectedText: {
            const auto whole = allText();
            const auto range = selectedRange();
            if (!whole || !range) {
                return std::nullopt;
            }
            // The range is already in UTF-16 units, as `mid` needs. With a bare caret its length
            // is 0, so the answer is an empty string rather than no answer.
            return whole->mid(range->location, range->length);
        }
        case AXAttribute::DocumentAddress:
            return documentAddress();
        }
        return std::nullopt;
    }

    // Firefox names the page's address "DocURL" among its document attributes, Chromium "URI".
    std::optional<QString> documentAddress() const
    {
        AtspiDocument* document = atspi_accessible_get_document_iface(m_accessible);
        if (!document) {
            return std::nullopt;
        }
        std::optional<QString> address;
        // The names are tried in turn, and the first that reads without error and is not empty
        // wins. A page that answers "DocURL" is not asked for "URI".
        for (QByteArray name : { QByteArrayLiteral("DocURL"), QByteArrayLiteral("URI") }) {
            GError* error = nullptr;
            // The library asks for a mutable name it does not change.
            gchar* value = atspi_document_get_document_attribute_value(document, name.data(), &error);
            // The error is declared inside the loop, so a failure under the first name does not
            // spoil the try with the second.
            const bool failed = error != nullptr;
            clear(error);
            const QString read = takeText(value);
            if (!failed && !read.isEmpty()) {
                address = read;
                break;
            }
        }
        g_object_unref(document);
        return address;
    }

    std::optional<TextRange> selectedRange() const
    {
        // A password's caret and selection offsets are withheld along with its letters.
        if (isSecret()) {
            return std::nullopt;
        }
        AtspiText* textInterface = atspi_accessible_get_text_iface(m_accessible);
        if (!textInterface) {
            return std::nullopt;
        }
        GError* error = nullptr;
        std::optional<TextRange> range;
        // The whole text is needed to turn the library's code-point offsets into UTF-16 units.
        // Without it no range is given, even if the offsets themselves could be read.
        const auto whole = allText();
        if (atspi_text_get_n_selections(textInterface, &error) > 0 && !error && whole) {
            // Where a field has several selections, the first one stands for all.
            AtspiRange* selection = atspi_text_get_selection(textInterface, 0, &error);
            if (selection && !error) {
                const qint64 start = toUtf16(*whole, selection->start_offset);
                // Start and end are converted separately, since the characters before and inside
                // the selection may be pairs. In an emoji followed by " ok", the selection from 2
                // to 4 becomes units 3 to 5, so location 3 and length 2.
                range = TextRange { start, toUtf16(*whole, selection->end_offset) - start };
            }
            g_free(selection);
        } else if (!error && whole) {
            const gint caret = atspi_text_get_caret_offset(textInterface, &error);
            // A negative offset means no caret; 0 is a caret before the first letter and gives an
            // empty range there.
            if (!error && caret >= 0) {
                range = TextRange { toUtf16(*whole, caret), 0 };
            }
        }
        clear(error);
        g_object_unref(textInterface);
        return range;
    }

    /// Owned references, handed to the session.
    QList<AtspiAccessible*> children() const
    {
        QList<AtspiAccessible*> list;
        GError* error = nullptr;
        const gint count = atspi_accessible_get_child_count(m_accessible, &error);
        // At most the first 1000 children are returned, which bounds the bus calls for a long list
        // or table. An error ends the loop, but the children collected before it are kept and
        // still belong to the caller.
        for (gint i = 0; !error && i < count && i < 1000; ++i) {
            if (AtspiAccessible* child = atspi_accessible_get_child_at_index(m_accessible, i, &error)) {
                list.append(child);
            }
        }
        clear(error);
        return list;
    }

    std::optional<QRectF> bounds(TextRange range) const
    {
        AtspiText* textInterface = atspi_accessible_get_text_iface(m_accessible);
        const auto whole = allText();
        // The text comes back empty-handed for a password field as well, so no bounds are given
        // there. The interface may have been obtained all the same and must be released on this
        // way out.
        if (!textInterface || !whole) {
            if (textInterface) {
                g_object_unref(textInterface);
            }
            return std::nullopt;
        }
        GError* error = nullptr;
        const qint64 start = toCodePoints(*whole, range.location);
        // The end is converted on its own instead of adding the UTF-16 length to `start`. A range
        // of one emoji at unit 0 has length 2, yet ends at code point 1.
        const qint64 end = toCodePoints(*whole, range.location + range.length);
        AtspiRect* rect = atspi_text_get_range_extents(
            textInterface, static_cast<gint>(start), static_cast<gint>(end), ATSPI_COORD_TYPE_SCREEN, &error);
        std::optional<QRectF> frame;
        if (rect && !error) {
            frame = knownExtents(*rect);
        }
        // The rectangle was copied into `frame` above, so the library's allocation can go whether
        // or not the call succeeded.
        g_free(rect);
        clear(error);
        g_object_unref(textInterface);
        return frame;
    }

    bool setValue(const QString& value)
    {
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(m_accessible);
        if (!editable) {
            return false;
        }
        GError* error = nullptr;
        // The temporary UTF-8 bytes live until the end of this full expression, which covers the
        // call. Success needs both a true result and no error, because either can report a
        // refusal.
        const bool done = atspi_editable_text_set_text_contents(editable, value.toUtf8().constData(), &error) && !error;
        clear(error);
        g_object_unref(editable);
        return done;
    }

    std::optional<qint64> processId() const
    {
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(m_accessible, &error);
        // Success is judged by the error rather than by the number, so an unanswered call does not
        // pass for a process id.
        const bool failed = error != nullptr;
        clear(error);
        return failed ? std::nullopt : std::optional<qint64>(pid);
    }

    std::optional<QRectF> frame() const
    {
        AtspiComponent* component = atspi_accessible_get_component_iface(m_accessible);
        if (!component) {
            return std::nullopt;
        }
        GError* error = nullptr;
        // Screen coordinates are asked for here and in `bounds`, so an element's frame and its
        // text's rectangles can be compared.
        AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
        std::optional<QRectF> extents;
        if (rect && !error) {
            extents = knownExtents(*rect);
        }
        g_free(rect);
        clear(error);
        g_object_unref(component);
        return extents;
    }

    /// An owned reference, or null.
    AtspiAccessible* parent() const
    {
        GError* error = nullptr;
        AtspiAccessible* up = atspi_accessible_get_parent(m_accessible, &error);
        clear(error);
        return up;
    }

private:
    // A password field's text is never read, whether or not its toolkit withholds it: the role
    // alone decides (an element whose role cannot be read counts as one).
    bool isSecret() const
    {
        // The role is asked for afresh on each check instead of being remembered, so a field that
        // changes its role is judged by its present one.
        GError* error = nullptr;
        const AtspiRole role = atspi_accessible_get_role(m_accessible, &error);
        const bool failed = error != nullptr;
        clear(error);
        return failed || role == ATSPI_ROLE_PASSWORD_TEXT;
    }

    std::optional<QString> allText() const
    {
        // Checked here too, although some callers have already done so: this is the one place that
        // fetches a field's text, so a new caller cannot pass by the rule.
        if (isSecret()) {
            return std::nullopt;
        }
        AtspiText* textInterface = atspi_accessible_get_text_iface(m_accessible);
        if (!textInterface) {
            return std::nullopt;
        }
        GError* error = nullptr;
        // From 0 to -1 means the whole text. An empty field gives an empty string, a failed read
        // gives no value.
        QString text = takeText(atspi_text_get_text(textInterface, 0, -1, &error));
        const bool failed = error != nullptr;
        clear(error);
        g_object_unref(textInterface);
        return failed ? std::nullopt : std::optional<QString>(text);
    }

    // Borrowed and never released here. A node must not outlive the call that looked its handle
    // up.
    AtspiAccessible* m_accessible;
};

// Depth-first search for the focused element, bounded so a huge tree cannot stall the caller.
AtspiAccessible* findFocused(AtspiAccessible* node, int depth, int& budget)
{
    // The budget is shared by reference across the whole recursion, so it counts visited nodes in
    // all branches together. The depth limit also keeps a tree that loops back on itself from
    // recursing without end.
    if (--budget < 0 || depth > 60) {
        return nullptr;
    }
    if (hasState(node, ATSPI_STATE_FOCUSED)) {
        // The extra reference is the caller's. It keeps the element alive when the levels above
        // drop theirs on the way back up.
        return static_cast<AtspiAccessible*>(g_object_ref(node));
    }
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(node, &error);
    clear(error);
    // Once the budget is spent, no further child is fetched, which saves a bus call for a node
    // that would be turned away at once.
    for (gint i = 0; i < count && budget > 0; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        clear(error);
        if (!child) {
            continue;
        }
        AtspiAccessible* found = findFocused(child, depth + 1, budget);
        g_object_unref(child);
        if (found) {
            return found;
        }
    }
    return nullptr;
}

// Every element handle the program holds, kept on the accessibility thread: the rest of the
// program holds ids. Shared by the service and its elements, so an element that outlives the
// service only fails its reads.
class AtspiSession
{
public:
    AccessibilityThread thread { QStringLiteral("accessibility") };

    // The calls below are for the accessibility thread only.
    quint64 adopt(AtspiAccessible* accessible)
    {
        // Takes over the caller's reference. Ids start at 1 and are not reused, so 0 never names
        // an element, and the id of a released element cannot come to mean another.
        m_handles.insert(++m_lastId, accessible);
        return m_lastId;
    }
    // Null for an id that has been released; callers must test it before use.
    AtspiAccessible* handle(quint64 id) const { return m_handles.value(id); }
    void release(quint64 id)
    {
        // `take` removes the entry before the reference is dropped. A second release of the same
        // id, or one after `releaseAll`, finds nothing and does nothing.
        if (AtspiAccessible* accessible = m_handles.take(id)) {
            g_object_unref(accessible);
        }
    }
    void releaseAll()
    {
        for (AtspiAccessible* accessible : std::as_const(m_handles)) {
            g_object_unref(accessible);
        }
        // The last id is left as it is, so elements still held elsewhere keep ids that match no
        // handle.
        m_handles.clear();
    }
    /// `fn`'s value, read on the accessibility thread (see `AccessibilityThread::call`).
    template<typename Fn, typename R = std::invoke_result_t<Fn>> R read(Fn fn)
    {
        // A read made from within another is run on the spot: waiting for this thread from itself
        // would never end.
        if (thread.isCurrent()) {
            return fn();
        }
        return thread.call([this, fn = std::move(fn)]() mutable -> R {
            keepConnectionsHere();
            return fn();
        });
    }
    /// `reads` run on the accessibility thread while the caller goes on (see `AccessibilityThread::run`).
    QCoro::Task<void> run(std::function<void()> reads)
    {
        return thread.run([this, reads = std::move(reads)] {
            keepConnectionsHere();
            reads();
            // The reads may have opened a connection to an application not met before, which the
            // library binds to the default context. Taking it back at once keeps that from lasting
            // until the next hand-over.
            keepConnectionsHere();
        });
    }

    // On the accessibility thread, once the library is up: its connections then answer here.
    void bindConnections()
    {
        // Borrowed from the thread and so not released in the destructor, unlike `m_parking`.
        // Without a thread default context both stay null and connections are left where the
        // library puts them.
        m_context = g_main_context_get_thread_default();
        if (m_context) {
            m_parking = g_main_context_new();
            atspi_set_main_context(m_context);
        }
    }
    ~AtspiSession()
    {
        if (m_parking) {
            g_main_context_unref(m_parking);
        }
    }

private:
    // The library binds each application's own connection, when it opens one, to the default
    // context, which the GUI thread runs: its replies and signals would then update the element
    // cache there while this thread reads it. Binding every connection to this thread's context
    // again around each hand-over takes them back before anything here reads.
    void keepConnectionsHere()
    {
        if (!m_context) {
            return;
        }
        // The library ignores a context it already has, so setting ours again would rebind
        // nothing. Switching to the parking context first makes the second call a real change that
        // goes over the connections.
        atspi_set_main_context(m_parking);
        atspi_set_main_context(m_context);
    }

    // Each value is one owned reference. The same library object may appear under several ids,
    // each holding a reference of its own.
    QHash<quint64, AtspiAccessible*> m_handles;
    quint64 m_lastId = 0;
    GMainContext* m_context = nullptr;
    GMainContext* m_parking = nullptr;
};

// An element as the rest of the program sees it: an id whose reads run on the accessibility
// thread (at once when already there, else waited for).
class AtspiElement final : public AccessibleElement
{
public:
    AtspiElement(std::shared_ptr<AtspiSession> session, quint64 id)
        : m_session(std::move(session))
        , m_id(id)
    { }
    ~AtspiElement() override
    {
        // Handles are released on the accessibility thread, while the last pointer to an element
        // may be dropped on another. The destructor does not wait, so the task holds the session
        // and the id, not the element, which is gone by then.
        m_session->thread.post([session = m_session, id = m_id] { session->release(id); });
    }

    /// Takes an owned reference (on the accessibility thread); null stays null.
    static AccessibleElementPtr adopt(const std::shared_ptr<AtspiSession>& session, AtspiAccessible* accessible)
    {
        return accessible ? std::make_shared<AtspiElement>(session, session->adopt(accessible)) : nullptr;
    }

    std::optional<QString> text(AXAttribute attribute) const override
    {
        return read([attribute](const AtspiNode& node) { return node.text(attribute); });
    }
    std::optional<TextRange> selectedRange() const override
    {
        return read([](const AtspiNode& node) { return node.selectedRange(); });
    }
    std::optional<QString> markerSelectedText() const override { return std::nullopt; }
    QList<AccessibleElementPtr> children() const override
    {
        return m_session->read([session = m_session, id = m_id] {
            QList<AccessibleElementPtr> list;
            if (AtspiAccessible* accessible = session->handle(id)) {
                // Each child's reference passes to the session through `adopt` and is dropped
                // again when its element goes. An element already released has no children.
                for (AtspiAccessible* child : AtspiNode(accessible).children()) {
                    list.append(adopt(session, child));
                }
            }
            return list;
        });
    }
    std::optional<QRectF> bounds(TextRange range) const override
    {
        return read([range](const AtspiNode& node) { return node.bounds(range); });
    }
    bool setValue(const QString& value) override
    {
        return m_session->read([session = m_session.get(), id = m_id, value] {
            AtspiAccessible* accessible = session->handle(id);
            return accessible && AtspiNode(accessible).setValue(value);
        });
    }
    std::optional<qint64> processId() const override
    {
        return read([](const AtspiNode& node) { return node.processId(); });
    }
    std::optional<QRectF> frame() const override
    {
        return read([](const AtspiNode& node) { return node.frame(); });
    }
    AccessibleElementPtr parent() const override
    {
        return m_session->read([session = m_session, id = m_id]() -> AccessibleElementPtr {
            AtspiAccessible* accessible = session->handle(id);
            return accessible ? adopt(session, AtspiNode(accessible).parent()) : nullptr;
        });
    }
    // The library hands out one object per remote element, so the same field is the same object.
    bool isSameElement(const AccessibleElement& other) const override
    {
        const auto* element = dynamic_cast<const AtspiElement*>(&other);
        if (!element || element->m_session != m_session) {
            return false;
        }
        // Each adoption gives a new id, so two elements for the same field differ in id and the
        // handles are compared instead. Both ids belong to this session, as tested above. Two
        // released elements are not the same: a null handle matches nothing.
        return m_session->read([session = m_session.get(), mine = m_id, theirs = element->m_id] {
            AtspiAccessible* accessible = session->handle(mine);
            return accessible && accessible == session->handle(theirs);
        });
    }

private:
    template<typename Fn, typename R = std::invoke_result_t<Fn, const AtspiNode&>> R read(Fn fn) const
    {
        // A released element answers with a default-made result, which for the optionals read here
        // is no value. The plain session pointer is enough because the caller waits and holds the
        // session meanwhile.
        return m_session->read([session = m_session.get(), id = m_id, fn]() -> R {
            AtspiAccessible* accessible = session->handle(id);
            return accessible ? fn(AtspiNode(accessible)) : R();
        });
    }

    std::shared_ptr<AtspiSession> m_session;
    quint64 m_id;
};

class AtspiAccessibility final : public Accessibility
{
public:
    explicit AtspiAccessibility(std::shared_ptr<AtspiSession> session)
        : m_session(std::move(session))
    { }
    ~AtspiAccessibility() override
    {
        // Handles go first, on their own thread, while it still runs. Elements that outlive the
        // service then find no handle for their ids.
        m_session->read([session = m_session.get()] { session->releaseAll(); });
        m_session->thread.stop();
    }

    bool isTrusted(bool) override { return true; }

    AccessibleElementPtr focusedElement() override
    {
        // Each call searches the desktop again and gives a new element. The result is null when no
        // active window has a focused element.
        return m_session->read(
            [session = m_session] { return AtspiElement::adopt(session, findFocusedInActiveWindow()); });
    }

    QCoro::Task<void> runReads(std::function<void()> reads) override { return m_session->run(std::move(reads)); }

private:
    static AtspiAccessible* findFocusedInActiveWindow()
    {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (!desktop) {
            return nullptr;
        }
        GError* error = nullptr;
        const gint apps = atspi_accessible_get_child_count(desktop, &error);
        clear(error);
        AtspiAccessible* found = nullptr;
        for (gint a = 0; a < apps && !found; ++a) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, a, &error);
            clear(error);
            if (!app) {
                continue;
            }
            const gint windows = atspi_accessible_get_child_count(app, &error);
            clear(error);
            for (gint w = 0; w < windows && !found; ++w) {
                AtspiAccessible* window = atspi_accessible_get_child_at_index(app, w, &error);
                clear(error);
                if (!window) {
                    continue;
                }
                // Inactive windows are passed over because they may hold a focused element of
                // their own. If an active window yields nothing, the search goes on with the next
                // one.
                if (hasState(window, ATSPI_STATE_ACTIVE)) {
                    // Each active window gets its own allowance, so a large one searched in vain
                    // leaves the next its full 5000 nodes.
                    int budget = 5000;
                    found = findFocused(window, 0, budget);
                }
                g_object_unref(window);
            }
            g_object_unref(app);
        }
        g_object_unref(desktop);
        return found;
    }

    std::shared_ptr<AtspiSession> m_session;
};

// Where only the PRIMARY selection can be read: an element that offers the selected text.
class SelectionOnlyElement final : public AccessibleElement
{
public:
    explicit SelectionOnlyElement(QString text)
        : m_text(std::move(text))
    { }
    std::optional<QString> text(AXAttribute attribute) const override
    {
        // Value and selected text are the same string, so the range from 0 to its size fits both.
        // For "abc" it is location 0, length 3.
        if (attribute == AXAttribute::SelectedText || attribute == AXAttribute::Value) {
            return m_text;
        }
        return std::nullopt;
    }
    std::optional<TextRange> selectedRange() const override { return TextRange { 0, m_text.size() }; }
    std::optional<QString> markerSelectedText() const override { return std::nullopt; }
    QList<AccessibleElementPtr> children() const override { return {}; }
    std::optional<QRectF> bounds(TextRange) const override { return std::nullopt; }
    bool setValue(const QString&) override { return false; }
    std::optional<qint64> processId() const override { return std::nullopt; }

private:
    QString m_text;
};

class PrimarySelectionAccessibility final : public Accessibility
{
public:
    explicit PrimarySelectionAccessibility(Clipboard& clipboard)
        : m_clipboard(clipboard)
    { }
    bool isTrusted(bool) override { return false; }
    AccessibleElementPtr focusedElement() override
    {
        // The selection is read at the time of the call and kept in the element, so a later change
        // needs a new call. An empty selection counts as no focused element.
        const QString selected = m_clipboard.text(ClipboardMode::Selection);
        return selected.isEmpty() ? nullptr : std::make_shared<SelectionOnlyElement>(selected);
    }

private:
    Clipboard& m_clipboard;
};

bool accessibilityBusAnswers()
{
    // Tested first, so that no connection is tried when the session names no bus.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The order matters: the bus interface is null without a connection. A session bus alone is
    // not enough; the accessibility service must have its name registered on it.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"));
}

} // namespace atspi_detail

std::unique_ptr<Accessibility> createDesktopAccessibility(Clipboard* selection)
{
    if (atspi_detail::accessibilityBusAnswers()) {
        auto session = std::make_shared<atspi_detail::AtspiSession>();
        const bool up = session->thread.call([session = session.get()] {
            // The library answers 0 when it starts and 1 when it was already running; larger
            // numbers are failures.
            if (atspi_init() > 1) {
                return false;
            }
            // Called after the start-up, when there is a connection to bind, and before anything
            // is read.
            session->bindConnections();
            // Replies that take longer than this count as failed reads rather than hanging the caller.
            atspi_set_timeout(800, 3000);
            return true;
        });
        if (up) {
            return std::make_unique<atspi_detail::AtspiAccessibility>(std::move(session));
        }
    }
    // Also reached when the bus answered but the library did not start; the session made above is
    // gone by then.
    if (selection && selection->supportsSelection()) {
        print("Accessibility bus unavailable: reading the PRIMARY selection only");
        return std::make_unique<atspi_detail::PrimarySelectionAccessibility>(*selection);
    }
    print("Accessibility unavailable");
    return std::make_unique<UnavailableAccessibility>();
}

} // namespace corvane
