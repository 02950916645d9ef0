#pragma once

#include <QFrame>
#include <QTimer>

#include <chrono>
#include <vector>

class QVBoxLayout;

namespace corvane {
class Clock;
}

namespace corvane::ui {

/// A stack of error banners laid over the top of a sheet, or in the room the sheet keeps for them
/// (`markBannerRoom`, made before the overlay) when it has one: each shows its message with a close
/// mark and removes itself once its time is up, as read on the injected clock (looked at a few
/// times a second while any is shown).
class BannerOverlay : public QFrame
{
    Q_OBJECT
public:
    BannerOverlay(const Clock& clock, QWidget* parent);

    /// Adds a banner that goes after `lifetime` (five seconds unless told).
    void showError(const QString& message, std::chrono::milliseconds lifetime = std::chrono::seconds(5));
    /// The messages shown now, oldest first.
    QStringList messages() const;
    /// Removes the banners whose time is up; the overlay's timer calls it.
    void dismissExpired();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item
    {
        QWidget* view;
        QString message;
        std::chrono::steady_clock::time_point until;
    };
    void remove(QWidget* view);
    void place();

    const Clock* m_clock;
    std::vector<Item> m_items;
    QVBoxLayout* m_column;
    QWidget* m_room = nullptr;
    QTimer m_sweep;
};

} // namespace corvane::ui
