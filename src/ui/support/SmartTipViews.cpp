/*
 * Shows the support lessons one at a time: a card with the current lesson's button, and a modal
 * sheet holding that lesson's detail. The model's `smartTips` list is the shared state. A change
 * to it runs `refresh()`, which rebuilds the button and, while a sheet is there, has `showTip()`
 * swap the detail if another lesson is now due. The detail changes no position itself: it emits
 * signals, and the card answers by moving `m_index`, telling the model or closing the sheet. The
 * lesson text is downloaded by a coroutine that may finish after its widget has gone.
 */
#include "ui/support/SmartTipViews.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "text/MarkdownRenderer.h"
#include "ui/kit/AttributedTextDocument.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ShortcutGlassButtonLumeno.h"
#include "ui/support/SupportStyle.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane::ui {

using support_style::colorName;
using support_style::dark;

namespace {

// The shared look of the row's secondary buttons. The colours are resolved once, when the button
// is made, and written into its style sheet as fixed names.
QPushButton* actionButton(const QString& title, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(symbolIcon(symbol, CorvaneTheme::Text::secondary().resolve(dark()), 12));
    button->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 8px 13px; }"_s
            .arg(colorName(CorvaneTheme::Text::secondary()), colorName(CorvaneTheme::Background::card()),
                colorName(CorvaneTheme::border())));
    return button;
}

// Skip and Next on the last lesson: invisible and inert, but keeping their place in the row.
void hideKeepingPlace(QPushButton* button, bool hidden)
{
    auto* effect = new QGraphicsOpacityEffect(button);
    effect->setOpacity(hidden ? 0.0 : 1.0);
    // The button owns its effect, and setting another deletes the one before, so repeated calls do
    // not pile effects up.
    button->setGraphicsEffect(effect);
    button->setEnabled(!hidden);
}

// Logs a button press. The value sent under `tipId` is the lesson's title; `tip.id` is not part of
// the event.
void trackTip(const QString& event, const support::SmartTip& tip)
{
    // The lesson's title is the maker's text, not the user's.
    trackLog(event, { { u"tipId"_s, UsageValue(tip.title) } });
}

} // namespace

// Builds the whole sheet content, then starts the viewing timer and the text download. The body
// reads `m_tip`, since the `tip` parameter has already been moved from. The slots keep their own
// copies of the opener and addresses, so they do not lean on the caller's `services` object after
// the constructor returns.
SmartTipDetailWidget::SmartTipDetailWidget(
    support::SmartTip tip, support::SmartTipViewModel& model, const SmartTipSheetServices& services, QWidget* parent)
    : QWidget(parent)
    , m_tip(std::move(tip))
    , m_model(model)
{
    setObjectName(u"smartTipDetail"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 20, 28, 20);
    column->setSpacing(20);
    auto* header = new QHBoxLayout;
    m_title = new CorvaneText(m_tip.title, TextStyleType::mediumText, 24, CorvaneTheme::Text::primary(), 1.0, this);
    m_title->setWordWrap(true);
    header->addWidget(m_title, 1);
    m_close = new QPushButton(this);
    m_close->setObjectName(u"smartTipClose"_s);
    m_close->setAccessibleName(u"Close"_s);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setIcon(symbolIcon(u"xmark"_s, CorvaneTheme::Text::tertiary().resolve(dark()), 15));
    connect(m_close, &QPushButton::clicked, this, &SmartTipDetailWidget::closeRequested);
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);

    // The video only for a well-formed video id on the embed host; the watch page opens in the
    // browser either way.
    if (const std::optional<QUrl> embed = support::smartTipEmbedUrl(m_tip.urlforvideo, services.videoHost);
        embed && services.makeVideo) {
        // Needs both an embed address and a factory. Without either, `m_video` stays null and
        // `video()` returns null, so callers have to check it.
        m_video = services.makeVideo(*embed, this);
        m_video->setFixedHeight(300);
        column->addWidget(m_video);
    }
    // Judged apart from the embed above: an address that can be opened but not embedded still gets
    // this link. Otherwise `m_watch` stays null.
    if (isOpenableWebAddress(QUrl(m_tip.urlforvideo))) {
        m_watch = new QPushButton(u"Watch video"_s, this);
        m_watch->setObjectName(u"smartTipWatch"_s);
        m_watch->setFlat(true);
        m_watch->setCursor(Qt::PointingHandCursor);
        m_watch->setIcon(symbolIcon(u"play.rectangle.fill"_s, CorvaneTheme::Primary::p500().resolve(dark()), 12));
        UrlOpener opener = services.openUrl;
        connect(m_watch, &QPushButton::clicked, this,
            [opener, address = m_tip.urlforvideo] { openWebAddress(address, opener); });
        column->addWidget(m_watch, 0, Qt::AlignLeft);
    }

    // The spinner and the text share one place in the column, and `fetchText()` shows one while
    // hiding the other. With no download the spinner stays hidden and the browser stays empty.
    m_spinner = new QLabel(u"Loading…"_s, this);
    m_spinner->setAlignment(Qt::AlignCenter);
    m_spinner->setVisible(false);
    column->addWidget(m_spinner, 1);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(u"smartTipText"_s);
    // With link opening on, the browser would try to load a clicked link as its own document. Off,
    // a click only emits `anchorClicked`, and the slot below passes the address to
    // `openWebAddress`.
    m_text->setOpenLinks(false);
    m_text->setOpenExternalLinks(false);
    m_text->setFrameShape(QFrame::NoFrame);
    UrlOpener opener = services.openUrl;
    connect(m_text, &QTextBrowser::anchorClicked, this,
        [opener](const QUrl& url) { openWebAddress(url.toString(), opener); });
    column->addWidget(m_text, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* contact = actionButton(u"Contact Us"_s, u"envelope"_s, this);
    const QUrl contactUrl = services.contactUrl;
    connect(contact, &QPushButton::clicked, this, [opener, contactUrl] {
        // The opener is called directly here, so the slot checks for an empty one itself. An empty
        // contact address has no scheme and fails the comparison, so the press does nothing.
        if (opener && contactUrl.scheme() == u"mailto") {
            opener(contactUrl);
        }
    });
    auto* meeting = actionButton(u"Meet with us"_s, u"calendar"_s, this);
    connect(meeting, &QPushButton::clicked, this,
        [opener, address = services.meetingUrl] { openWebAddress(address, opener); });
    row->addWidget(contact);
    row->addWidget(meeting);
    row->addStretch(1);
    m_skip = actionButton(u"Skip"_s, u"forward.fill"_s, this);
    m_next = actionButton(u"Next"_s, u"chevron.right"_s, this);
    // Decided once, for the lesson this widget was built with.
    const bool last = m_model.isLastTip(m_tip.id);
    hideKeepingPlace(m_skip, last);
    hideKeepingPlace(m_next, last);
    connect(m_skip, &QPushButton::clicked, this, [this] {
        // Logged before the signal goes out, because the connected slots run within the emit and
        // may already put another lesson in this one's place.
        trackTip(u"Onboarding.SmartTip.SkipClicked"_s, m_tip);
        Q_EMIT skipRequested();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        trackTip(u"Onboarding.SmartTip.NextClicked"_s, m_tip);
        Q_EMIT nextRequested();
    });
    row->addWidget(m_skip);
    row->addWidget(m_next);
    m_tryNow = new QPushButton(u"Try Now"_s, this);
    m_tryNow->setObjectName(u"smartTipTryNow"_s);
    m_tryNow->setCursor(Qt::PointingHandCursor);
    m_tryNow->setStyleSheet(
        u"QPushButton#smartTipTryNow { color: white; background: %1; border: none; border-radius: 8px; padding: 10px 16px; }"_s
            .arg(colorName(CorvaneTheme::Primary::p600())));
    // A lesson without a place to try it offers nothing to press.
    m_tryNow->setVisible(support::SmartTipViewModel::hasTryNow(m_tip.id));
    connect(m_tryNow, &QPushButton::clicked, this, [this] {
        trackTip(u"Onboarding.SmartTip.TryNow"_s, m_tip);
        Q_EMIT tryNowRequested();
    });
    row->addWidget(m_tryNow);
    column->addLayout(row);

    // Counts from construction, not from the end of the download. The timer is a child of this
    // widget, so a lesson replaced or closed before the ten seconds are up takes its timer with it
    // and is not recorded.
    m_viewTimer = new QTimer(this);
    m_viewTimer->setSingleShot(true);
    m_viewTimer->setInterval(viewedAfterMs);
    connect(m_viewTimer, &QTimer::timeout, this, [this] { m_model.saveViewedTipLink(m_tip); });
    m_viewTimer->start();

    if (const std::optional<QUrl> lesson = support::SmartTipViewModel::lessonUrl(m_tip)) {
        // Has to come after the widgets are made: the task starts at once and runs up to its first
        // suspension inside this call, already touching `m_spinner` and `m_text`.
        detach(fetchText(*lesson), u"Smart tip lesson"_s);
    }
}

SmartTipDetailWidget::~SmartTipDetailWidget()
{
    m_cancel.cancel();
}

// Takes the address by value, because the coroutine outlives the call that started it and a
// reference could dangle by the time it resumes.
QCoro::Task<void> SmartTipDetailWidget::fetchText(QUrl url)
{
    QPointer<SmartTipDetailWidget> self(this);
    m_loading = true;
    m_spinner->setVisible(true);
    m_text->setVisible(false);
    HttpRequest request = HttpRequest::get(url);
    request.urlFromOutside = true;
    // 524288 bytes at most for one lesson's text.
    request.maxResponseBytes = 512 * 1024;
    auto fetching = m_model.services().http->send(std::move(request), m_cancel);
    Result<HttpResponse> response = co_await std::move(fetching);
    // The widget may have been deleted during the wait. From here on members are reached through
    // `self`, and nothing of `this` may be touched before this check.
    if (!self) {
        co_return;
    }
    self->m_loading = false;
    self->m_spinner->setVisible(false);
    self->m_text->setVisible(true);
    if (!response) {
        self->showText(u"Error loading content: "_s + response.error().message());
    } else if (!response->isSuccess()) {
        // A host's error page is no lesson.
        self->showText(
            u"Error loading content: the server answered with status "_s + QString::number(response->status));
    } else if (response->body.isEmpty()) {
        self->showText(u"Unable to load content"_s);
    } else {
        self->showText(QString::fromUtf8(response->body));
    }
}

// Lesson text and error messages both come through here, so a message is rendered as Markdown too.
void SmartTipDetailWidget::showText(const QString& markdown)
{
    MarkdownStyle style;
    style.bodyFamily = corvaneFont(TextStyleType::regularText, 14).family();
    style.bodySize = 14;
    setAttributedText(*m_text->document(), renderMarkdown(markdown, style));
}

SmartTipView::SmartTipView(
    std::unique_ptr<support::SmartTipViewModel> model, SmartTipSheetServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_services(std::move(services))
{
    setObjectName(u"smartTipCard"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout has to be in place before this, since `refresh()` adds the button to it.
    m_model->smartTips.subscribe(this, [this](const QList<support::SmartTip>&) { refresh(); });
    refresh();
}

SmartTipView::~SmartTipView() = default;

// Falls back to the first lesson when `m_index` has run past the end, and returns null only for an
// empty list. The pointer leads into the model's list, so it must not be kept across a change of
// that list.
const support::SmartTip* SmartTipView::shownTip() const
{
    const QList<support::SmartTip>& tips = m_model->smartTips.get();
    if (tips.isEmpty()) {
        return nullptr;
    }
    return m_index < tips.size() ? &tips[m_index] : &tips.first();
}

QString SmartTipView::titleText() const
{
    const support::SmartTip* tip = shownTip();
    return tip ? tip->title : QString();
}

// Follows the same fallback as `shownTip()`, so number and title agree. At index 2 of three
// lessons it gives "3/3"; if the list shrinks to two, the first lesson is shown and it gives
// "1/2".
QString SmartTipView::progressText() const
{
    const qsizetype count = m_model->smartTips.get().size();
    return QString::number(m_index < count ? m_index + 1 : 1) + u'/' + QString::number(count);
}

// Brings card and sheet in line with the list and `m_index`. It may run at any time, and reports
// the state on each run, not only when it changes.
void SmartTipView::refresh()
{
    const bool any = !m_model->smartTips.get().isEmpty();
    if (m_services.reportHasTips) {
        m_services.reportHasTips(any);
    }
    if (m_button) {
        // Hidden now because the deletion waits for the event loop. `m_button` is a plain pointer
        // and has to be cleared by hand.
        m_button->hide();
        m_button->deleteLater();
        m_button = nullptr;
    }
    setVisible(any);
    if (!any) {
        // The last lesson went: so does the sheet (later: this may run inside one of its signals).
        if (m_sheet) {
            // `hide()` does not emit `finished`, so the slot that resets the index does not call
            // `refresh()` again from in here.
            m_sheet->hide();
            m_sheet->deleteLater();
        }
        return;
    }
    auto* button = new ShortcutGlassButtonLumeno(titleText(), std::nullopt, progressText(), this);
    button->setObjectName(u"smartTipButton"_s);
    button->setIcon(symbolIcon(u"play.rectangle.fill"_s, CorvaneTheme::Primary::p500().resolve(dark()), 14));
    connect(button, &QAbstractButton::clicked, this, &SmartTipView::openSheet);
    layout()->addWidget(button);
    m_button = button;
    if (m_sheet) {
        showTip();
    }
}

void SmartTipView::openSheet()
{
    if (!shownTip()) {
        return;
    }
    if (!m_sheet) {
        m_sheet = new QDialog(window());
        m_sheet->setObjectName(u"smartTipSheet"_s);
        m_sheet->setWindowModality(Qt::WindowModal);
        m_sheet->setFixedSize(800, 720);
        // Closing deletes the sheet together with the detail inside it. Both are held in
        // `QPointer`s, which then read null, so the next opening builds a new sheet.
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
        new QVBoxLayout(m_sheet);
        m_sheet->layout()->setContentsMargins(0, 0, 0, 0);
        // Every opening starts with the first lesson left.
        connect(m_sheet, &QDialog::finished, this, [this] {
            m_index = 0;
            refresh();
        });
    }
    showTip();
    // Returns at once instead of waiting for the sheet to close; the outcome arrives through
    // signals.
    m_sheet->open();
}

void SmartTipView::showTip()
{
    const support::SmartTip* tip = shownTip();
    if (!tip || !m_sheet) {
        return;
    }
    // The same lesson keeps its detail, so a list change elsewhere neither restarts the viewing
    // timer nor loads the text again.
    if (m_detail && m_detail->tip().id == tip->id) {
        return;
    }
    // A fresh detail per lesson: its timer, text and spinner start anew. The old one may be the
    // sender of the signal that got here, so it goes later.
    if (m_detail) {
        m_detail->hide();
        m_detail->deleteLater();
    }
    m_detail = new SmartTipDetailWidget(*tip, *m_model, m_services, m_sheet);
    m_sheet->layout()->addWidget(m_detail);
    connect(m_detail, &SmartTipDetailWidget::closeRequested, m_sheet, &QDialog::reject);
    connect(m_detail, &SmartTipDetailWidget::skipRequested, this, [this] {
        // Skipping leaves the model alone, so no list change follows and `refresh()` is called by
        // hand. With three lessons the index goes 0, 1, 2 and then stays.
        if (m_index < m_model->smartTips.get().size() - 1) {
            ++m_index;
        }
        refresh();
    });
    connect(m_detail, &SmartTipDetailWidget::nextRequested, this,
        [this, id = tip->id] { m_model->markTipAsCompleted(id); });
    // The id is copied into the slot because `tip` points into a list that may have changed by the
    // time of the press. The sheet is closed before the model is asked to act.
    connect(m_detail, &SmartTipDetailWidget::tryNowRequested, this, [this, id = tip->id] {
        m_sheet->reject();
        m_model->tryNow(id);
    });
}

} // namespace corvane::ui

#include "moc_SmartTipViews.cpp"
