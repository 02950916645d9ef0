/*
 * Builds a fixed-size, window-modal sheet out of release notes, all of it in the constructor;
 * nothing here rebuilds it afterwards. The title and the button keep their places while the
 * feature list between them takes the remaining height and scrolls. The widgets hang on the dialog
 * through Qt's parent chain, so the pointers kept for the accessors live as long as it does.
 */
#include "ui/engagement/WhatsNewDialog.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::ui {

WhatsNewDialog::WhatsNewDialog(const engagement::ReleaseNotes& notes, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"whatsNewSheet"_s);
    setWindowTitle(notes.title);
    setWindowModality(Qt::WindowModal);
    // The notes scroll: on a short screen the sheet takes the room there is, its frame's included.
    int height = 700;
    // The parent's screen counts, since the sheet opens over that window. With 728 pixels
    // available the height becomes 688; with 1040 it stays 700, as it does when there is no screen
    // to ask.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        height = std::min(height, screen->availableGeometry().height() - 40);
    }
    setFixedSize(600, height);
    const bool dark = CorvaneTheme::isDarkAppearance();
    // Resolved once for light or dark: the icon pixmaps and the button's style sheet are baked
    // from this value and do not follow a later change of appearance.
    const QColor accent = CorvaneTheme::Primary::p500().resolve(dark);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 48, 40, 32);
    column->setSpacing(28);
    m_title = new CorvaneText(notes.title, TextStyleType::bold, 30, CorvaneTheme::Text::primary(), 1.0, this);
    m_title->setObjectName(u"whatsNewTitle"_s);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(22);
    for (const engagement::ReleaseFeature& feature : notes.features) {
        auto* row = new QWidget(list);
        row->setObjectName(u"whatsNewFeature"_s);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        auto* icon = new QLabel(row);
        icon->setFixedSize(36, 36);
        icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        // Drawn for the device pixel ratio the dialog has at this moment, so the icon is sharp on
        // a scaled display.
        icon->setPixmap(symbolPixmap(feature.icon, accent, 30, devicePixelRatioF()));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* title
            = new CorvaneText(feature.title, TextStyleType::semiBold, 16, CorvaneTheme::Text::primary(), 1.0, row);
        title->setWordWrap(true);
        auto* subtitle = new CorvaneText(
            feature.subtitle, TextStyleType::regularText, 14, CorvaneTheme::Text::secondary(), 1.0, row);
        subtitle->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        rows->addWidget(row);
        m_rows.append(row);
    }
    // Takes up the spare height, so that a few rows stay together at the top instead of spreading
    // over the list.
    rows->addStretch(1);
    // Handed over only once its layout is filled: a scroll area does not show a widget properly
    // whose layout is added later.
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    m_continue = new QPushButton(u"Continue"_s, this);
    m_continue->setObjectName(u"whatsNewContinue"_s);
    m_continue->setCursor(Qt::PointingHandCursor);
    m_continue->setMinimumHeight(44);
    m_continue->setFont(corvaneFont(TextStyleType::semiBold, 15));
    // The selector matches the object name set above; renaming the button without changing it here
    // loses the style.
    m_continue->setStyleSheet(
        u"QPushButton#whatsNewContinue { color: white; background: %1; border: none; border-radius: 10px; }"_s.arg(
            accent.name()));
    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_continue);
}

} // namespace corvane::ui

#include "moc_WhatsNewDialog.cpp"
