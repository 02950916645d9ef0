#pragma once

#include "brain/filelist/BrainFileListRules.h"
#include "store/Entities.h"
#include "ui/theme/CorvaneTheme.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace corvane::ui {

class PlaceWatch;

/// The status message of a row in one short line (`shortError`), in the status colour.
class ErrorStatusCapsuleLumeno : public QLabel
{
    Q_OBJECT
public:
    ErrorStatusCapsuleLumeno(const QString& errorMsg, AdaptiveColor color, QWidget* parent = nullptr);
    const QString& errorMsg() const { return m_errorMsg; }

    /// The shortened message, before the cell cuts what still does not fit.
    const QString& shortText() const { return m_short; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColor();
    QString m_errorMsg;
    QString m_short;
    AdaptiveColor m_color;
};

/// A small frame shown under a control while the pointer rests on it: an overlay inside the
/// window, never a window of its own, so it is placed alike on every desktop.
class FileRowPopover : public QFrame
{
    Q_OBJECT
public:
    explicit FileRowPopover(QWidget* parent = nullptr);
    /// Fills it with selectable plain text (a scroll area from seven lines on) and optional lines.
    void setContent(const QString& message, const QStringList& extraLines, int width);
    /// The width that holds `message` on one line.
    static int oneLineWidth(const QString& message);
    QScrollArea* scrollArea() const { return m_scroll; }
    QString text() const;

Q_SIGNALS:
    void hoverChanged(bool inside);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollArea* m_scroll = nullptr;
    QString m_text;
};

/// The delays of the row's popovers, shortened in tests.
struct PopoverDelays
{
    int showMs = 1000;
    int pathCloseMs = 200;
    int pathPopoverCloseMs = 300;
    int statusCloseMs = 100;
};

/// One row of the file list: icon, shortened name with its sync badge, status pill and date, with
/// a popover of the full name and one of the status details. It only displays.
class BrainListFileView : public QWidget
{
    Q_OBJECT
public:
    BrainListFileView(BrainFiles brainFile, int indexedCount, int nonIndexedCount, bool indexingInProgress,
        QWidget* parent = nullptr);
    ~BrainListFileView() override;

    static PopoverDelays& delays();

    QLabel* title() const { return m_title; }
    QWidget* statusCell() const { return m_statusCell; }
    QLabel* iconLabel() const { return m_icon; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* syncBadge() const { return m_syncBadge; }
    /// The capsule in the pill, when the status shows one.
    ErrorStatusCapsuleLumeno* capsule() const { return m_capsule; }
    /// "Indexed" in the pill, when the row is fully indexed without error.
    QLabel* indexedLabel() const { return m_indexedLabel; }
    /// Which picture the icon shows: "preview", a symbol name, or a symbol with "+error".
    const QString& iconName() const { return m_iconName; }
    bool iconIsGreyscale() const { return m_greyIcon; }
    const filelist::RowStatus& status() const { return m_status; }

    FileRowPopover* pathPopover() const { return m_pathPopover; }
    FileRowPopover* statusPopover() const { return m_statusPopover; }
    bool isPathPopoverShown() const;
    bool isStatusPopoverShown() const;

    // Pointer movements, also driven directly by tests.
    void pathHovered(bool inside);
    void pathPopoverHovered(bool inside);
    void statusHovered(bool inside);
    void statusPopoverHovered(bool inside);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildIcon();
    void setPathShown(bool shown);
    void setStatusShown(bool shown);
    void placePathPopover();
    void placeStatusPopover();
    /// Watches the row's place while a popover shows: the rows can move under it (a count that
    /// lands above the list, a scroll) and the popover goes with its row.
    void followRow();
    void closeStatusUnlessHovered();
    bool hasStatusDetails() const;

    BrainFiles m_file;
    int m_indexedCount = 0;
    int m_nonIndexedCount = 0;
    filelist::RowStatus m_status;
    QString m_iconName;
    bool m_greyIcon = false;

    QLabel* m_icon = nullptr;
    QLabel* m_syncBadge = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_statusCell = nullptr;
    ErrorStatusCapsuleLumeno* m_capsule = nullptr;
    QLabel* m_indexedLabel = nullptr;
    QLabel* m_date = nullptr;

    QPointer<FileRowPopover> m_pathPopover;
    QPointer<FileRowPopover> m_statusPopover;
    PlaceWatch* m_placeWatch = nullptr;
    bool m_isHovered = false;
    bool m_isPopoverHovered = false;
    bool m_isErrorHovered = false;
    bool m_showErrorPopover = false;
    bool m_isErrorPopoverHovered = false;
    QTimer m_pathHoverTimer;
    QTimer m_statusHoverTimer;
};

/// The colour of a status role.
AdaptiveColor fileStatusColor(filelist::StatusColorRole role);

} // namespace corvane::ui
