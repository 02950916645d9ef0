/*
 * Builds the content of two windows on top of the shared AppState: one reports an error, the other
 * shows an editable explanation. Both listen to AppState::changed and redraw from the state, so a
 * new error or explanation is written there and not into the widgets. The error side picks its
 * wording and buttons by the shared title and composes a support mail on demand. The explanation
 * side sends a follow-up through a detached coroutine, whose answer comes back as a change of the
 * shared text.
 */
#include "ui/classic/ErrorWindows.h"

#include "ai/engine/AIEngine.h"
#include "ai/provider/ProviderFailureWords.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "mainwindow/InstallationMail.h"
#include "process/AppState.h"
#include "process/DelegateServices.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

ErrorView::ErrorView(AppState& state, KeyValueStore& defaults, bool tovaloEdition, UrlOpener openUrl,
    const QString& imageName, const QString& metaData, ErrorMends mends, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_defaults(defaults)
    , m_tovalo(tovaloEdition)
    , m_openUrl(std::move(openUrl))
    , m_mends(std::move(mends))
{
    setObjectName(QStringLiteral("errorView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(0);
    // A dialog's reading order: the mark and what failed, in words, then the details, then what
    // mends it at the bottom; the space left over sits above the buttons, never between the lines.
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("errorMark"));
    m_mark->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // A pixmap keeps the colour it was painted with, so the mark is painted inside a callback that
    // reads the error colour afresh, at the screen's pixel ratio.
    followAppearance(m_mark, [this] {
        m_mark->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"),
            CorvaneTheme::Semantic::error().current(), 28, devicePixelRatioF()));
    });
    head->addWidget(m_mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_title = new CorvaneText(QString(), TextStyleType::semiBold, 17, AssetColor::activeTextLumeno(), 1.0, this);
    m_title->setObjectName(QStringLiteral("errorTitle"));
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_caption
        = new CorvaneText(QString(), TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 1.0, this);
    m_caption->setObjectName(QStringLiteral("errorCaption"));
    texts->addWidget(m_caption);
    // Error texts name files, brains and services: plain text the user can select and copy.
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("errorMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setFont(corvaneFont(TextStyleType::regularText, 13));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texts->addSpacing(4);
    texts->addWidget(m_message);
    head->addLayout(texts, 1);
    column->addLayout(head);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("errorImage"));
    m_image->setAlignment(Qt::AlignCenter);
    column->addSpacing(12);
    column->addWidget(m_image);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 14, 0, 0);
    row->setSpacing(8);
    m_contact = new QPushButton(QStringLiteral("Contact support"), this);
    m_contact->setObjectName(QStringLiteral("contactSupport"));
    m_contact->setFont(corvaneFont(TextStyleType::regularText, 12));
    m_contact->setCursor(Qt::PointingHandCursor);
    m_contact->setFlat(true);
    row->addWidget(m_contact);
    row->addStretch(1);
    // The selection the command ran on is kept: the user can run it again once the provider
    // answers, or go where the provider is set up, without selecting the text again.
    m_providers = new QPushButton(QStringLiteral("AI Providers"), this);
    m_providers->setObjectName(QStringLiteral("openProviders"));
    m_providers->setFont(corvaneFont(TextStyleType::regularText, 12));
    m_providers->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_providers);
    m_retry = new QPushButton(QStringLiteral("Retry"), this);
    m_retry->setObjectName(QStringLiteral("retryCommand"));
    m_retry->setFont(corvaneFont(TextStyleType::regularText, 12));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setDefault(true);
    row->addWidget(m_retry);
    column->addLayout(row);
    connect(m_contact, &QPushButton::clicked, this, [this] {
        const QUrl mail = composeSupportMail();
        // A link that does not form opens nothing.
        if (mail.isValid() && m_openUrl) {
            m_openUrl(mail);
        }
    });
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // A copy, because closing the window may destroy this view and m_mends with it; after
        // close() the lambda touches only this local. A view that is its own window is left open.
        const std::function<void()> retry = m_mends.retry;
        // The window goes first: the new run's own failure, if any, opens it again.
        if (QWidget* shown = window(); shown != this) {
            shown->close();
        }
        if (retry) {
            retry();
        }
    });
    connect(m_providers, &QPushButton::clicked, this, [this] {
        if (m_mends.openProviders) {
            m_mends.openProviders();
        }
    });
    // Title and text are announced under separate names. When both change, each signal refreshes
    // the window and the second leaves it with the matching pair; other state changes are ignored.
    connect(&m_state, &AppState::changed, this, [this](const QString& name) {
        if (name == u"errorTitle" || name == u"errorText") {
            refresh();
        }
    });
    setDetails(imageName, metaData);
    refresh();
}

void ErrorView::setDetails(const QString& imageName, const QString& metaData)
{
    m_imageName = imageName;
    m_metaData = metaData;
    // An empty name and a name without a resource path end the same way: the old picture is
    // cleared and its label hidden, so an earlier error's illustration cannot stay beside a new
    // one.
    const QString path = imageName.isEmpty() ? QString() : iconResourcePath(imageName);
    if (path.isEmpty()) {
        m_image->clear();
        m_image->hide();
        return;
    }
    m_image->setPixmap(symbolPixmap(imageName, KitColor::primary().current(), 96, devicePixelRatioF()));
    m_image->show();
}

void ErrorView::refresh()
{
    // The shared title doubles as the marker of a writing command's failure: only the exact
    // backendErrorTitle is reworded by ProviderFailureWords and can show Retry and AI Providers.
    // With any other title, heading and message are the state's two strings unchanged and the
    // caption is empty.
    const bool mendable = m_state.errorTitle() == AIEngine::backendErrorTitle;
    // A writing command's failure keeps its title for the window and says what failed in words,
    // the service's own words under it.
    const ProviderFailureWords words = mendable
        ? ProviderFailureWords::from(m_state.errorText())
        : ProviderFailureWords { m_state.errorTitle(), m_state.errorText(), QString() };
    m_title->setText(words.heading);
    m_caption->setText(words.caption);
    m_caption->setVisible(!words.caption.isEmpty());
    m_message->setText(words.words);
    // The tests run left to right, and canRetry must be set before it is called, since calling an
    // empty std::function throws. It is asked on each refresh, not at the click.
    m_retry->setVisible(mendable && m_mends.retry && m_mends.canRetry && m_mends.canRetry());
    m_providers->setVisible(mendable && m_mends.openProviders != nullptr);
}

// The mail takes the raw error text from the state, not the reworded lines on screen. m_metaData
// fills the model line, so setDetails() has to run for a new error or the mail carries the earlier
// one's diagnostic.
QUrl ErrorView::composeSupportMail()
{
    mainwindow::SupportMailContext context = installationMailContext(m_defaults, m_tovalo);
    context.lastFailedActionAndModel = delegateServices::getLastFailedActionAndModel(m_defaults);
    context.model = m_metaData;
    return mainwindow::supportMailUrl(m_state.errorText(), context);
}

QString ErrorView::titleText() const
{
    return m_title->text();
}

QString ErrorView::messageText() const
{
    return m_message->text();
}

QString ErrorView::captionText() const
{
    // isHidden() reports what refresh() decided, whereas isVisible() would also be false as long
    // as the window itself is not on screen.
    return m_caption->isHidden() ? QString() : m_caption->text();
}

bool ErrorView::showsImage() const
{
    return !m_image->isHidden();
}

QAbstractButton* ErrorView::contactButton() const
{
    return m_contact;
}

QAbstractButton* ErrorView::retryButton() const
{
    return m_retry;
}

QAbstractButton* ErrorView::providersButton() const
{
    return m_providers;
}

ExplainView::ExplainView(AppState& state, AIEngine* engine, QString instruction, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_engine(engine)
    , m_instruction(std::move(instruction))
{
    setObjectName(QStringLiteral("explainView"));
    setMinimumSize(540, 400);
    auto* column = new QVBoxLayout(this);
    m_editor = new TextEditorView(m_state.explainText(), QString(), true, this);
    m_editor->setFixedHeight(300);
    column->addWidget(m_editor);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    m_more = new SubmitButtonView(QStringLiteral("Tell me more"));
    m_more->setObjectName(QStringLiteral("tellMeMore"));
    // Only a null engine at construction disables the button; an engine destroyed later is caught
    // by the QPointer test in tellMeMore().
    m_more->setActionDisabled(!m_engine);
    row->addWidget(m_more);
    auto* spinner = new QProgressBar(this);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 8);
    spinner->hide();
    m_spinner = spinner;
    row->addWidget(spinner);
    row->addStretch(1);
    column->addLayout(row);
    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("explainFailure"));
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->hide();
    column->addWidget(m_failure);
    column->addStretch(1);
    connect(m_editor, &TextEditorLumenoView::stringEdited, this,
        [this](const QString& text) { m_state.setExplainText(text); });
    // The answer to a follow-up reaches the editor by this route too: tellMeMore() writes only to
    // the state and relies on the change being announced as explainText.
    connect(&m_state, &AppState::changed, this, [this](const QString& name) {
        if (name == u"explainText") {
            m_editor->setString(m_state.explainText());
        }
    });
    connect(m_more, &QPushButton::clicked, this, &ExplainView::tellMeMore);
}

QString ExplainView::followUpRequest() const
{
    // With the explanation "It sorts." the result is "It sorts.", a blank line and "How does it do
    // that?". The text comes from the state, which also receives the user's edits.
    return m_state.explainText() + QStringLiteral("\n\n") + followUpQuestion;
}

QString ExplainView::failureText() const
{
    return m_failure->isHidden() ? QString() : m_failure->text();
}

// The flag, the spinner and the button's loading look change together here, so that m_asking,
// which blocks a second request, agrees with what the window shows.
void ExplainView::setAsking(bool asking)
{
    m_asking = asking;
    m_spinner->setVisible(asking);
    m_more->setLoading(asking);
}

namespace {

// The parameters are taken by value because the coroutine's frame must own them while it waits;
// references into tellMeMore() would dangle once it returns. engine is used only before the wait:
// tellMeMore() has just tested it, and a QCoro task starts running at once.
QCoro::Task<void> askAgain(QPointer<ExplainView> view, QPointer<AIEngine> engine, QString prompt,
    std::function<void(quint64, Result<QString>)> done, quint64 run)
{
    // The model chosen for the command's feature answers again, as it answered first.
    const ModelPreference model
        = engine->featureModel(QStringLiteral("Explain code")).value_or(engine->defaultModelPreference());
    auto asking = engine->getCompletionDataAsync(
        model, std::move(prompt), 0.2, QStringLiteral("Explain code"), 2500, QStringLiteral("Explain code"));
    Result<QString> answer = co_await std::move(asking);
    if (view) {
        done(run, std::move(answer));
    }
}

} // namespace

void ExplainView::tellMeMore()
{
    if (!m_engine || m_asking) {
        return;
    }
    m_failure->hide();
    setAsking(true);
    // The number ties an answer to its request: the first click raises m_run from 0 to 1 and
    // passes 1 along, and done ignores an answer whose number is no longer m_run.
    const quint64 run = ++m_run;
    // The instruction is the one this window's run was made with.
    const QString prompt = m_instruction + QStringLiteral("\n") + followUpRequest();
    QPointer<ExplainView> self(this);
    auto done = [self](quint64 finished, Result<QString> answer) {
        if (!self || finished != self->m_run) {
            return;
        }
        // Ends the busy state before looking at the result, so the button comes back after a
        // failure too.
        self->setAsking(false);
        if (!answer) {
            print("The explanation could not be asked for again");
            self->m_failure->setText(
                QStringLiteral("The explanation could not be extended: ") + answer.error().message());
            self->m_failure->show();
            return;
        }
        self->m_state.setExplainText(answer->trimmed());
    };
    detach(askAgain(self, m_engine, prompt, std::move(done), run), QStringLiteral("Explain again"));
}

} // namespace corvane::ui

#include "moc_ErrorWindows.cpp"
