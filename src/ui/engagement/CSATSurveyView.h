#pragma once

#include "engagement/Survey.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace corvane::ui {

/// The survey over the whole window: a dimmed backdrop that takes every click once the survey
/// has been on screen for a moment, and a 520-pixel card with the question and its hearts or
/// numbers, then the reason page for ratings below 5.
class CSATSurveyView : public QWidget
{
    Q_OBJECT
public:
    CSATSurveyView(std::unique_ptr<engagement::CSATSurveyViewModel> model, QWidget* window);
    ~CSATSurveyView() override;

    engagement::CSATSurveyViewModel& model() const { return *m_model; }
    QWidget* card() const { return m_card; }
    QLabel* questionLabel() const { return m_question; }
    /// The hearts (1 to 5) or the numbers (0 to 5), in order.
    QList<QToolButton*> ratingButtons() const { return m_ratings; }
    QPlainTextEdit* reasonEditor() const { return m_reason; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* closeButton() const { return m_close; }
    bool showsReason() const;
    /// Clicks reach the card and the backdrop takes them; false for a moment after it appears.
    bool takesClicks() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

    /// How long after it appears the survey lets clicks through to the window: a click that
    /// close to its appearance was aimed at what the user saw before it, not at the survey.
    static constexpr int clickGraceMs = 800;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void styleCard();
    void refresh();
    void fitWindow();

    std::unique_ptr<engagement::CSATSurveyViewModel> m_model;
    QWidget* m_card = nullptr;
    QStackedWidget* m_steps = nullptr;
    QLabel* m_question = nullptr;
    QLabel* m_summary = nullptr;
    QList<QToolButton*> m_ratings;
    QPlainTextEdit* m_reason = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_close = nullptr;
};

/// Lays the survey over `window` whenever `survey` asks for one, and takes it away when it closes.
void followSurvey(engagement::CSATSurvey& survey, QWidget* window);

} // namespace corvane::ui
