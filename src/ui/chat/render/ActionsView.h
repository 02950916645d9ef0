#pragma once

#include "ui/chat/render/RenderCommon.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QWidget>

class QLabel;

namespace corvane::ui {

class BackgroundHoverableView;

/// The export popover's content: the export view for the reply, made afresh each time the popover
/// opens, so its own state starts empty.
class ActionsRows : public QWidget
{
    Q_OBJECT
public:
    ActionsRows(const QString& messageToCopy, const QString& lastQuery, const ExportViewFactory& exportView,
        QWidget* parent = nullptr);
    QWidget* exportView() const { return m_exportView; }

private:
    QWidget* m_exportView = nullptr;
};

/// The share button under a reply and its popover holding the export view. The popover flag is
/// the caller's: a press toggles it, and the popover closing by itself (a click elsewhere, Esc)
/// clears it.
class ActionsView : public QWidget
{
    Q_OBJECT
public:
    /// The export view's frame; taller when the view needs it (its word of where the file went).
    static constexpr QSize contentSize { 400, 350 };

    ActionsView(QString messageToCopy, QString lastQuery, ExportViewFactory exportView, QWidget* parent = nullptr);
    ~ActionsView() override;

    BackgroundHoverableView* button() const { return m_button; }
    bool showPopover() const { return m_popover != nullptr; }
    void setShowPopover(bool show);
    /// The open popover window, or none.
    QFrame* popover() const { return m_popover; }
    /// The popover's content while it is open.
    ActionsRows* rows() const;

Q_SIGNALS:
    void showPopoverChanged(bool shown);

private:
    void openPopover();
    void closePopover();

    QString m_message;
    QString m_query;
    ExportViewFactory m_exportView;
    BackgroundHoverableView* m_button = nullptr;
    QFrame* m_popover = nullptr;
    /// Set when a press on the button closed the popover.
    QElapsedTimer m_closedByAnchorPress;
};

} // namespace corvane::ui
