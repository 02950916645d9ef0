#include "ui/onboarding/BoardingNewDesignNF.h"

#include "onboarding/OnboardingState.h"
#include "ui/kit/FocusRing.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/BoardingClosingPages.h"
#include "ui/onboarding/BoardingModelPages.h"
#include "ui/onboarding/BoardingTestimonialsNF.h"
#include "ui/onboarding/BoardingUserRoleNF.h"
#include "ui/onboarding/BoardingWelcomPageNF.h"
#include "ui/onboarding/brain/BoardingAskBrainNF.h"
#include "ui/onboarding/brain/BoardingSeeInActionNF.h"
#include "ui/onboarding/brain/BoardingTryWithFileNF.h"
#include "ui/onboarding/brain/BoardingcreateBrainView.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane::ui::onboarding {

using corvane::onboarding::BoardingPageNFEnum;
using corvane::onboarding::OnboardingPageLayer;
using corvane::onboarding::OnboardingState;

namespace {

constexpr qreal cardShadowBlur = 20;
constexpr QPointF cardShadowOffset(0, 5);
constexpr qreal cardCornerRadius = 6;

/// How far past the card its shadow may reach on any side (a blur spreads up to twice its radius).
int cardShadowReach()
{
    return int(
        std::ceil(2 * cardShadowBlur + std::max(std::abs(cardShadowOffset.x()), std::abs(cardShadowOffset.y()))));
}

/// The card's silhouette, blurred and offset as a drop shadow, with the card's own fill on top;
/// the image starts `cardShadowReach()` above and left of the card.
QImage renderCardShadow(QSize card, qreal pixelRatio)
{
    QGraphicsScene scene;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), card), cardCornerRadius, cardCornerRadius);
    auto* silhouette = scene.addPath(outline, Qt::NoPen, onboardingColor(CorvaneTheme::Background::card()));
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(cardShadowBlur);
    shadow->setOffset(cardShadowOffset);
    shadow->setColor(onboardingColor(CorvaneTheme::Shadow::card()));
    silhouette->setGraphicsEffect(shadow);
    const int reach = cardShadowReach();
    const QRectF area = QRectF(QPointF(0, 0), card).adjusted(-reach, -reach, reach, reach);
    QImage image((area.size() * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

} // namespace

OnboardingWhiteCard::OnboardingWhiteCard(QWidget* page, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A page whose list scrolls itself, its footer under the list, is not scrolled again: the list
    // gives up the height a short window lacks, and the footer stays in view.
    if (page->property(scrollsItsOwnListProperty).toBool()) {
        layout->addWidget(page);
    } else {
        layout->addWidget(onboardingScroll(page));
    }
    // The shadow is drawn by the view behind the card, not by a graphics effect on it: an effect
    // renders and blurs the whole card again for every change inside it, so a page that animates
    // (a pulsing drop zone, a spinner) kept the program busy drawing and slow to answer a click.
}

void OnboardingWhiteCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), cardCornerRadius, cardCornerRadius);
    painter.fillPath(path, onboardingColor(CorvaneTheme::Background::card()));
}

BoardingNewDesignNF::BoardingNewDesignNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    // The onboarding draws light whatever the desktop's appearance.
    setPalette(corvanePalette(false));
    setAutoFillBackground(true);
    setMaximumSize(1280, 720);
    // The pages are placed by hand, so no page's layout tells the window how small it may go:
    // without a floor the window shrank until the pages' own columns were squeezed and cut. A
    // screen narrower than the floor (a window on half a laptop's screen) lowers it to its own
    // width: a wider window ran off the screen and cut the right of every page.
    fitFloorToScreen(QGuiApplication::primaryScreen());
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &BoardingNewDesignNF::fitFloorToScreen);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this, screen] { fitFloorToScreen(screen); });
    }
    m_state.navigation().currentPage.subscribe(
        this, [this](const BoardingPageNFEnum& page) { showPage(page, m_state.navigation().isPageChangeAnimated()); });
    showPage(m_state.navigation().currentPage.get(), false);
    // The pages' own buttons paint no focus: one ring shows where Tab went.
    m_ring = new FocusRing(this);
    qApp->installEventFilter(this);
}

QAbstractButton* BoardingNewDesignNF::primaryButton() const
{
    if (!m_page) {
        return nullptr;
    }
    QAbstractButton* found = nullptr;
    for (OnboardingPrimaryCTA* button : m_page->findChildren<OnboardingPrimaryCTA*>()) {
        if (!button->isVisibleTo(m_page) || !button->isEnabled()) {
            continue;
        }
        // The bar at the page's foot holds the way on; a button in the page's body offers a choice.
        bool inBar = false;
        for (const QWidget* holder = button->parentWidget(); holder && holder != m_page && !inBar;
             holder = holder->parentWidget()) {
            inBar = qobject_cast<const OnboardingBottomBar*>(holder) != nullptr;
        }
        if (!found || inBar) {
            found = button;
        }
    }
    return found;
}

void BoardingNewDesignNF::focusPage()
{
    const QWidget* focused = QApplication::focusWidget();
    if (m_page && !(focused && m_page->isAncestorOf(focused))) {
        if (QAbstractButton* button = primaryButton()) {
            // As Tab would: the ring shows it to a user who came by the keyboard.
            button->setFocus(Qt::TabFocusReason);
        }
    }
}

bool BoardingNewDesignNF::eventFilter(QObject* watched, QEvent* event)
{
    // A key that reaches a field of the page first is the field's, also when the field lets it go on
    // to the page (the ask page's sends the question and gives up the keyboard as it does).
    if (event->type() == QEvent::KeyPress) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->testAttribute(Qt::WA_InputMethodEnabled) && isAncestorOf(widget)) {
            m_fieldKey = event;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BoardingNewDesignNF::keyPressEvent(QKeyEvent* event)
{
    // Return presses the button Tab ringed, else the page's way on, as a dialog's default button
    // does: a choice the pointer clicked keeps the keyboard without taking Return from the way on.
    const bool fields = std::exchange(m_fieldKey, nullptr) == event;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !fields
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* ringed = qobject_cast<QAbstractButton*>(m_ring ? m_ring->target() : nullptr);
        QAbstractButton* pressed
            = ringed && m_page && m_page->isAncestorOf(ringed) && ringed->isEnabled() ? ringed : primaryButton();
        if (pressed) {
            pressed->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QWidget* BoardingNewDesignNF::makePage(BoardingPageNFEnum page)
{
    switch (page) {
    case BoardingPageNFEnum::welcomePage:
        return new BoardingWelcomPageNF(m_state);
    case BoardingPageNFEnum::dataSensitivityPage:
        return new BoardingDataSensitivityNF(m_state);
    case BoardingPageNFEnum::iCloudStoragePage:
        return new BoardingICloudStorageNF(m_state);
    case BoardingPageNFEnum::userRolePage:
        return new BoardingUserRoleNF(m_state);
    case BoardingPageNFEnum::meetDuzevAriziPage:
        return new BoardingMeetDuzevAriziNF(m_state);
    case BoardingPageNFEnum::privacyModePage:
        return new BoardingPrivacyModeNF(m_state);
    case BoardingPageNFEnum::deviceCheckPage:
        return new BoardingDeviceCheckNF(m_state);
    case BoardingPageNFEnum::localModelChoicePage:
        return new BoardingLocalModelChoiceNF(m_state);
    case BoardingPageNFEnum::localModelDownloadPage:
        return new BoardingLocalModelDownloadNF(m_state);
    case BoardingPageNFEnum::superCommandPage:
        return new BoardingTextAndImageViewNF(m_state, QStringLiteral("Unlock Zudav Adiduda"),
            QStringLiteral("Corvane needs accessibility access to help you write across applications."));
    case BoardingPageNFEnum::browserPermissionPage:
        return new BoardingBrowserPermissionNF(m_state);
    case BoardingPageNFEnum::completionPage:
        return new BoardingCompletionNF(m_state);
    case BoardingPageNFEnum::createBrainPage:
        return new BoardingcreateBrainView(m_state);
    case BoardingPageNFEnum::tryWithYourFilePage:
        return new BoardingTryWithFileNF(m_state);
    case BoardingPageNFEnum::askBrainPage:
        return new BoardingAskBrainNF(m_state);
    case BoardingPageNFEnum::seeInActionPage:
        return new BoardingSeeInActionNF(m_state);
    case BoardingPageNFEnum::testimonialsPage:
        return new BoardingTestimonialsNF(m_state);
    }
    // Every page has its view (the switch names them all); an integer no page has shows welcome.
    return new BoardingWelcomPageNF(m_state);
}

void BoardingNewDesignNF::showPage(BoardingPageNFEnum page, bool animated)
{
    // The outgoing page is usually the sender of the click that moved on, so it is hidden now (its
    // timers stop) and deleted once the click has returned.
    if (m_slot) {
        m_slot->hide();
        m_slot->deleteLater();
    }
    m_card = nullptr;
    QWidget* view = makePage(page);
    m_page = view;
    if (corvane::onboarding::onboardingPageLink(page).layer == OnboardingPageLayer::card) {
        m_card = new OnboardingWhiteCard(view, this);
        m_slot = m_card.data();
    } else {
        view->setParent(this);
        m_slot = view;
    }
    placeCard();
    m_slot->show();
    // Once the page's controls have settled (a page may focus a field of its own as it shows).
    QTimer::singleShot(0, this, [this] { focusPage(); });
    if (animated) {
        auto* fade = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(fade);
        auto* animation = new QPropertyAnimation(fade, "opacity", view);
        animation->setDuration(200);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QAbstractAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void BoardingNewDesignNF::placeCard()
{
    if (!m_slot) {
        return;
    }
    if (!m_card) {
        m_slot->setGeometry(rect());
        return;
    }
    const int width = std::min(cardWidth, this->width());
    const int height = std::min(cardHeight, this->height());
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    update();
}

void BoardingNewDesignNF::fitFloorToScreen(QScreen* screen)
{
    const int width
        = screen ? std::clamp(screen->availableSize().width(), narrowestWidth, smallestWidth) : smallestWidth;
    setMinimumSize(width, smallestHeight);
}

void BoardingNewDesignNF::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void BoardingNewDesignNF::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), onboardingColor(CorvaneTheme::Background::app()));
    if (!m_card || !m_card->isVisible()) {
        return;
    }
    // Made once per card size; a repaint inside the card only copies the part it covers.
    if (m_cardShadow.isNull() || m_cardShadowSize != m_card->size()
        || m_cardShadow.devicePixelRatio() != devicePixelRatioF()) {
        m_cardShadow = renderCardShadow(m_card->size(), devicePixelRatioF());
        m_cardShadowSize = m_card->size();
    }
    const int reach = cardShadowReach();
    painter.drawImage(m_card->geometry().topLeft() - QPoint(reach, reach), m_cardShadow);
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingNewDesignNF.cpp"
