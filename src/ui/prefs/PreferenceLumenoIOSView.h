#pragma once

#include "foundation/CancelToken.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvane {
class HttpClient;
class NewPreferencesVM;
} // namespace corvane

namespace corvane::ui {

/// The "iOS" pane: the mobile app's introduction, its App Store QR code (downloaded, PNG only,
/// size-capped; a failure box with an App Store link when it cannot be shown), four activation
/// steps and a help link; in the Tovalo edition three lines about the Tovalo app and no download.
class PreferenceLumenoIOSView : public QWidget
{
    Q_OBJECT
public:
    enum class QrState
    {
        loading,
        loaded,
        failed,
        none,
    };

    PreferenceLumenoIOSView(const QString& heading, NewPreferencesVM& preferences, HttpClient& http, QUrl qrCode,
        QWidget* parent = nullptr);
    ~PreferenceLumenoIOSView() override;

    QrState qrState() const { return m_state; }
    /// The step titles in order (none in the Tovalo edition).
    QStringList stepTitles() const { return m_steps; }
    QPushButton* learnMoreButton() const { return m_learnMore; }
    QPushButton* appStoreButton() const { return m_appStore; }

private:
    void showQr(QrState state, const QImage& image = {});

    QrState m_state = QrState::none;
    QStringList m_steps;
    QStackedWidget* m_qr = nullptr;
    QLabel* m_image = nullptr;
    QPushButton* m_learnMore = nullptr;
    QPushButton* m_appStore = nullptr;
    CancelToken m_token;
};

} // namespace corvane::ui
