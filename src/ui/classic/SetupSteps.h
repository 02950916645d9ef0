#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QLineEdit;

namespace corvane {
class Accessibility;
class SecretStore;
} // namespace corvane

namespace corvane::ui {

/// The "Enter Your OpenAI Key" step: a masked field over the key in the secret store. A value the
/// user stops typing for `settle` is stored and handed on to be checked; the values typed on the way
/// are neither stored nor checked, and an empty field changes nothing.
class OpenAIKeys : public QWidget
{
    Q_OBJECT
public:
    OpenAIKeys(std::shared_ptr<SecretStore> secrets, std::function<void(const QString&)> changeOpenAIKey,
        UrlOpener openUrl, std::chrono::milliseconds settle = std::chrono::milliseconds(500),
        QWidget* parent = nullptr);

    QLineEdit* keyField() const { return m_key; }
    bool isLoaded() const { return m_loaded; }
    /// Whether a typed value waits for the typing to stop.
    bool isSettling() const { return m_settle.isActive(); }

    static inline const QString articleUrl
        = QStringLiteral("https://corvane.app/blog/how-to-create-openai-api-keys-cl5c4f21d281431po7k8fgyol0");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void settled();

    std::shared_ptr<SecretStore> m_secrets;
    std::function<void(const QString&)> m_changeOpenAIKey;
    QLineEdit* m_key;
    QTimer m_settle;
    bool m_loaded = false;
    bool m_shownOnce = false;
};

/// The "Enable Accessibility Access" step: asks the desktop whether the program may read other
/// applications' text (here: whether the accessibility bus answers) each time it is made, and tells
/// how to turn it on. It does not watch for a change.
class AccessCheck : public QWidget
{
    Q_OBJECT
public:
    explicit AccessCheck(Accessibility& accessibility, QWidget* parent = nullptr);

    bool wasTrusted() const { return m_trusted; }

private:
    bool m_trusted;
};

} // namespace corvane::ui
