/*
 * Builds two message views: a migration notice with a skip button, and a short error text in an
 * orange pill. The notice composes its message once, shows it in a wrapping label and reports a
 * click through skipRequested. It does not close itself; that is left to whoever receives the
 * signal. The pill view has no actions and just centres its message.
 */
#include "ui/kit/ErrorViews.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/FormViews.h"
#include "ui/kit/KitStrings.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

QString MordernErrorView::oldVersion(bool tovaloEdition)
{
    return tovaloEdition ? QStringLiteral("2.83") : QStringLiteral("9.36");
}

MordernErrorView::MordernErrorView(bool tovaloEdition, QWidget* parent)
    : QWidget(parent)
{
    // The old version's installers are for another system: the words say where the migration can
    // run instead of offering a download that would not install here.
    m_message = QStringLiteral("To have your Duzev Arizis migrated, first open them once in the ")
        + oldVersion(tovaloEdition)
        + QStringLiteral(" version on the computer that made them: that version cannot be installed on this "
                         "computer.");
    CorvaneText* header = makeKitText(KitTextStyle::header, m_message, this);
    header->setWordWrap(true);
    header->setContentsMargins(16, 16, 16, 16);

    auto* skip = new QPushButton(localizedString(u"Localized_Skip_Text"), this);
    skip->setObjectName(QStringLiteral("skipButton"));
    skip->setFlat(true);
    skip->setCursor(Qt::PointingHandCursor);
    QFont underlined = corvaneFont(TextStyleType::regularText, 14);
    underlined.setUnderline(true);
    skip->setFont(underlined);
    QPalette palette = skip->palette();
    // The theme colour is resolved here and its alpha is set to 0.8, replacing the one it came
    // with.
    QColor text = KitColor::generalLeftText().current();
    text.setAlphaF(0.8);
    palette.setColor(QPalette::ButtonText, text);
    skip->setPalette(palette);
    m_skip = skip;

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    // The stretch takes the free width and pushes the button to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(m_skip);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(header);
    layout->addLayout(buttons);

    // The queued connection emits skipRequested from the event loop, after the button has finished
    // handling its click. A receiver may therefore delete this view in its slot without destroying
    // a button that is still running its own code.
    connect(m_skip, &QAbstractButton::clicked, this, &MordernErrorView::skipRequested, Qt::QueuedConnection);
}

QString MordernErrorView::message() const
{
    return m_message;
}

namespace {

/// The orange rounded box behind the pill's text.
class Pill : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The box fills the whole widget and is half transparent, so what lies behind it shows
    // through. The text is a child label, painted on top at full strength.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        QColor orange(255, 149, 0);
        orange.setAlphaF(0.5);
        painter.fillPath(shape, orange);
    }
};

} // namespace

ErrorMessageView::ErrorMessageView(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    auto* pill = new Pill(this);
    pill->setObjectName(QStringLiteral("errorPill"));
    auto* text = new CorvaneText(message, TextStyleType::regularText, 12, KitColor::corvaneWhite(), 1.0, pill);
    text->setObjectName(QStringLiteral("errorMessage"));
    // This adds to the pill's own left margin: the text starts 15 + 10 = 25 pixels from the left
    // edge.
    text->setContentsMargins(10, 0, 0, 0);
    auto* inside = new QHBoxLayout(pill);
    inside->setContentsMargins(15, 5, 15, 5);
    inside->setSpacing(2);
    inside->addWidget(text);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 5, 0, 0);
    // Equal stretches on both sides keep the pill centred at the width its text asks for, instead
    // of filling the row.
    row->addStretch(1);
    row->addWidget(pill);
    row->addStretch(1);
}

} // namespace corvane::ui

#include "moc_ErrorViews.cpp"
