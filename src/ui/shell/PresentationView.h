#pragma once

#include <QWidget>

class QLineEdit;

namespace corvane {
class AppDelegate;
}

namespace corvane::ui {

class CorvaneText;
class SubmitButtonView;

/// The presentation window's form: a title and a target language; Submit asks for the slides,
/// which the writing host then writes as a presentation file. While any template request runs the
/// button shows it is busy and a hint says how long it takes.
class PresentationView : public QWidget
{
    Q_OBJECT
public:
    explicit PresentationView(AppDelegate& delegate, QWidget* parent = nullptr);

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* languageField() const { return m_language; }
    SubmitButtonView* submitButton() const { return m_submit; }
    bool isWaitHintVisible() const;

private:
    void submit();
    void showLoading(bool loading);

    AppDelegate& m_delegate;
    QLineEdit* m_title;
    QLineEdit* m_language;
    SubmitButtonView* m_submit;
    CorvaneText* m_waitHint;
};

} // namespace corvane::ui
