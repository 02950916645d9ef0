#pragma once

#include <QFrame>
#include <QVariantAnimation>

class QLabel;
class QLineEdit;

namespace corvane::ui {

class IconButtonLumenoView;

/// The search field above the thread list: the text and the focus belong to the owner, which
/// hears every change of the text through `searchTextChanged` (the clear button of the list's bar
/// reports twice, once itself and once through the field, as the owner's filter expects).
class ChatSearchBarLumenoView : public QFrame
{
    Q_OBJECT
public:
    explicit ChatSearchBarLumenoView(QWidget* parent = nullptr);

    QString searchText() const;
    /// Sets the text as the owner would; reports the change like typing does.
    void setSearchText(const QString& text);
    bool isTextFieldFocused() const { return m_focused; }
    /// Moves the keyboard focus into the field (the owner's Ctrl+K).
    void focusField();

    QLineEdit* field() const { return m_field; }
    /// Shown while there is text; the shortcut hint shows otherwise.
    IconButtonLumenoView* clearButton() const { return m_clear; }
    QWidget* shortcutHint() const { return m_hint; }

Q_SIGNALS:
    /// `onSearchTextChange`.
    void searchTextChanged();
    void focusChanged(bool focused);

protected:
    /// The plain variant of the list (no hint, no outline, one report on clear).
    struct Look
    {
        int spacing;
        int iconSize;
        int fontSize;
        QString placeholder;
        bool tintsOnFocus;
        bool showsHint;
        bool outlined;
        bool clearReportsItself;
        int paddingX;
        int paddingY;
        int radius;
    };
    ChatSearchBarLumenoView(Look look, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static Look lumenoLook();
    void build();
    void refresh();
    void setFocused(bool focused);

    Look m_look;
    QLabel* m_magnifier = nullptr;
    QLineEdit* m_field = nullptr;
    IconButtonLumenoView* m_clear = nullptr;
    QWidget* m_hint = nullptr;
    bool m_focused = false;
    /// 0 unfocused, 1 focused; drives the outline and the magnifier tint together.
    QVariantAnimation m_focusFade;
};

/// The smaller, plainer search field.
class ChatSearchBarView : public ChatSearchBarLumenoView
{
    Q_OBJECT
public:
    explicit ChatSearchBarView(QWidget* parent = nullptr);
};

} // namespace corvane::ui
