#pragma once

#include <QWidget>

class QTimer;
class QVBoxLayout;

namespace corvane::ui {

/// A column whose content can show a short confirmation toast ("Success" by default) over it:
/// shown while `saved` is true, gone after two seconds or at a click, after which `saved` is false.
class VStackWithToast : public QWidget
{
    Q_OBJECT
public:
    explicit VStackWithToast(
        QWidget* content, const QString& message = QStringLiteral("Success"), QWidget* parent = nullptr);

    void setSaved(bool saved);
    bool saved() const { return m_saved; }
    bool isToastShown() const;
    QWidget* toast() const { return m_toast; }
    /// How long a toast stays (two seconds unless changed).
    void setDuration(int milliseconds);

Q_SIGNALS:
    /// `saved` changed; false once the toast hides.
    void savedChanged(bool saved);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideToast();
    void placeToast();

    QWidget* m_toast = nullptr;
    QTimer* m_timer = nullptr;
    bool m_saved = false;
};

} // namespace corvane::ui
