#pragma once

#include "brain/LumenoErrorItem.h"
#include "platform/AlertService.h"
#include "ui/main/LumenoErrorView.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace corvane::ui {

class BannerStackOverlay;

/// Draws the banners of the program's alert service where the user is looking, so that a failure
/// reported anywhere in the program reaches the screen.
///
/// A banner goes to the window that caused it (`Banner::windowId`, the window's object name) or
/// else to the program's window in front. The main window shows it among its own banners; any
/// other window gets a stack of the same cards in the room it keeps for them (`markBannerRoom`), or
/// else at its top-right corner. With no window of the
/// program in front (a hot key pressed over another application, a window closed meanwhile), the
/// cards open in a small window at the top-right of the screen that takes no focus from the
/// application the user is in. Failures and warnings stay until the user closes them; the rest
/// leave after five seconds. GUI thread only.
class AlertBannerPresenter : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        /// The main window, while it is open.
        std::function<QWidget*()> mainWindow;
        /// Adds a banner to the main window's own list; false when that list is not there.
        std::function<bool(const LumenoErrorItem& item)> toMainWindow;
        /// What the cards' "Contact support" composes the e-mail with.
        std::function<bool(const QUrl&)> openUrl;
        SupportMailSource supportMail;
        /// What a card's "Copy Address" puts on the clipboard with.
        std::function<bool(const QString&)> copyText;
    };

    AlertBannerPresenter(SignalAlertService& service, Services services, QObject* parent = nullptr);
    ~AlertBannerPresenter() override;

    /// The card a banner of the service is drawn as.
    static LumenoErrorItem itemOf(const Banner& banner);
    /// Appends `item` unless the list shows the same words of the same kind already: the same
    /// failure reported again while its card is up is not stacked a second time.
    static void appendOnce(QList<LumenoErrorItem>& list, const LumenoErrorItem& item);
    /// The stack this presenter keeps over `window` (the screen's corner window included); none
    /// before its first banner there.
    LumenoErrorView* stackOver(const QWidget* window) const;
    /// The window at the screen's corner; none before a banner came with no window in front.
    QWidget* cornerWindow() const { return m_corner.get(); }

private:
    struct Layer;
    void present(const Banner& banner);
    QWidget* windowFor(const Banner& banner) const;
    void addTo(QWidget* window, const LumenoErrorItem& item);
    void showInCorner(const LumenoErrorItem& item);
    void placeCorner();

    Services m_services;
    QHash<const QWidget*, std::shared_ptr<Layer>> m_layers;
    std::unique_ptr<QWidget> m_corner;
};

} // namespace corvane::ui
