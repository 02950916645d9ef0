#include "overlay/OverlayStrategies.h"

#include "foundation/Graphemes.h"
#include "foundation/Regex.h"
#include "platform/LanguageIdentifier.h"

#include <QSet>
#include <QUrl>

namespace corvane::overlay {

namespace strategy_detail {

struct ActionTitle
{
    OverlayActionType action;
    const char16_t* title;
};

constexpr ActionTitle titles[] = {
    { OverlayActionType::summary, u"Summarize" },
    { OverlayActionType::qa, u"Ask a question" },
    { OverlayActionType::chat, u"Chat with content" },
    { OverlayActionType::translate, u"Translate" },
    { OverlayActionType::elif, u"ELIF" },
    { OverlayActionType::addToBrain, u"Add to Brain" },
    { OverlayActionType::continueWriting, u"Continue writing" },
    { OverlayActionType::replyEmail, u"Reply email" },
    { OverlayActionType::expandEmail, u"Expand" },
};

const QSet<QString>& sensitiveKeywords()
{
    static const QSet<QString> keywords = [] {
        const QStringList lists {
            QStringLiteral(
                "login, account, secure, bank, finance, transaction, payment, password, signin, credit, debit"),
            QStringLiteral("connexion, compte, sécurisé, banque, finance, transaction, paiement, mot de passe, "
                           "s'identifier, crédit, débit"),
            QStringLiteral("iniciar sesión, cuenta, seguro, banco, finanzas, transacción, pago, contraseña, "
                           "registrarse, crédito, débito"),
            QStringLiteral("anmeldung, konto, sicher, bank, finanz, transaktion, zahlung, passwort, einloggen, kredit, "
                           "lastschrift"),
            QStringLiteral("accesso, account, sicuro, banca, finanza, transazione, pagamento, password, accedere, "
                           "credito, debito"),
            QStringLiteral(
                "login, conta, seguro, banco, finança, transação, pagamento, senha, entrar, crédito, débito"),
            QStringLiteral("inloggen, rekening, veilig, bank, financiën, transactie, betaling, wachtwoord, aanmelden, "
                           "credit, debitering"),
            QStringLiteral(
                "вход, аккаунт, безопасный, банк, финансы, транзакция, платеж, пароль, войти, кредит, дебет"),
            QStringLiteral("登录, 账户, 安全, 银行, 金融, 交易, 付款, 密码, 登入, 信用, 借记"),
            QStringLiteral("登入, 帳戶, 安全, 銀行, 金融, 交易, 付款, 密碼, 登錄, 信用, 借記"),
            QStringLiteral("ログイン, アカウント, 安全, 銀行, ファイナンス, 取引, 支払い, パスワード, サインイン, "
                           "クレジット, デビット"),
            QStringLiteral("로그인, 계정, 안전한, 은행, 재정, 거래, 지불, 비밀번호, 로그인, 신용, 직불"),
            QStringLiteral("تسجيل الدخول, حساب, آمن, بنك, مالية, معاملة, دفع, كلمة مرور, تسجيل, ائتمان, خصم"),
        };
        QSet<QString> set;
        for (const QString& list : lists) {
            for (const QString& word : list.split(QStringLiteral(", "))) {
                set.insert(word.toLower());
            }
        }
        return set;
    }();
    return keywords;
}

QList<OverlayActionType> webContentActions(const QString& content, const LanguageIdentifier& languages)
{
    QList<OverlayActionType> actions;
    if (graphemeCount(content) > 250) {
        actions = { OverlayActionType::summary, OverlayActionType::elif, OverlayActionType::addToBrain,
            OverlayActionType::qa };
    }
    if (content.isEmpty()) {
        return actions;
    }
    actions.append(OverlayActionType::chat);
    if (!isLanguageUnderstood(content, languages)) {
        actions.append(OverlayActionType::translate);
    }
    return actions;
}

QList<OverlayActionType> mailActions(const QString& content, FieldFacts facts, const LanguageIdentifier& languages)
{
    QList<OverlayActionType> actions { OverlayActionType::replyEmail };
    if (content.isEmpty()) {
        return actions;
    }
    if (facts.editable) {
        return actions << OverlayActionType::continueWriting << OverlayActionType::expandEmail;
    }
    if (facts.mailComposeInFront) {
        actions << OverlayActionType::continueWriting << OverlayActionType::expandEmail;
    }
    const qsizetype length = graphemeCount(content);
    if (length > 250) {
        actions.append(OverlayActionType::summary);
    }
    if (length > 25) {
        actions.append(OverlayActionType::addToBrain);
    }
    actions.append(OverlayActionType::chat);
    if (!isLanguageUnderstood(content, languages)) {
        actions.append(OverlayActionType::translate);
    }
    return actions;
}

QList<OverlayActionType> editableActions(const QString& content)
{
    QList<OverlayActionType> actions;
    if (content.isEmpty()) {
        // Nothing to continue or keep: the notes eligibility refuses an empty field.
        return actions;
    }
    if (graphemeCount(content) > 10) {
        actions.append(OverlayActionType::continueWriting);
    }
    actions.append(OverlayActionType::addToBrain);
    return actions;
}

bool browserEligible(const QString& appId, const QString& url, const QString& content)
{
    Q_UNUSED(content);
    if (url.isEmpty()) {
        return false;
    }
    if (containsSensitiveKeyword(url)) {
        return false;
    }
    const QUrl address(url);
    return overlayAppLists().browsers.contains(appId) && address.scheme().startsWith(u"http");
}

} // namespace strategy_detail

QString rawValue(OverlayActionType action)
{
    for (const auto& entry : strategy_detail::titles) {
        if (entry.action == action) {
            return QString::fromUtf16(entry.title);
        }
    }
    return {};
}

std::optional<OverlayActionType> overlayActionFromRawValue(const QString& title)
{
    for (const auto& entry : strategy_detail::titles) {
        if (title == QStringView(entry.title)) {
            return entry.action;
        }
    }
    return std::nullopt;
}

const OverlayAppLists& overlayAppLists()
{
    static const OverlayAppLists lists {
        { QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox"),
            QStringLiteral("chromium"), QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"),
            QStringLiteral("brave-browser"), QStringLiteral("microsoft-edge"), QStringLiteral("opera"),
            QStringLiteral("vivaldi-stable"), QStringLiteral("epiphany"), QStringLiteral("org.gnome.epiphany"),
            QStringLiteral("falkon"), QStringLiteral("librewolf") },
        { QStringLiteral("thunderbird"), QStringLiteral("org.mozilla.thunderbird"), QStringLiteral("evolution"),
            QStringLiteral("org.gnome.evolution"), QStringLiteral("geary"), QStringLiteral("org.gnome.geary") },
        { QStringLiteral("org.gnome.notes"), QStringLiteral("bijiben"), QStringLiteral("libreoffice-writer"),
            QStringLiteral("soffice"), QStringLiteral("org.gnome.texteditor"), QStringLiteral("gedit"),
            QStringLiteral("kate"), QStringLiteral("joplin") },
        QStringLiteral("mail.google.com"),
        QStringLiteral("docs.google.com"),
    };
    return lists;
}

bool containsSensitiveKeyword(const QString& text)
{
    const QString lower = text.toLower();
    for (const QString& keyword : strategy_detail::sensitiveKeywords()) {
        if (lower.contains(keyword)) {
            return true;
        }
    }
    return false;
}

bool isLanguageUnderstood(const QString& text, const LanguageIdentifier& languages)
{
    const std::optional<QString> language = languages.dominantLanguage(text);
    return !language || *language == u"en";
}

std::optional<QList<OverlayActionType>> getOverlayStrategy(const QString& appId, const QString& url,
    const QString& content, FieldFacts facts, const LanguageIdentifier& languages)
{
    using namespace strategy_detail;
    const OverlayAppLists& lists = overlayAppLists();
    const QString app = appId.toLower();
    if (url.contains(lists.webMailHost) && lists.browsers.contains(app)) {
        // A short address is the inbox, not a message: no badge at all.
        if (url.size() <= 65) {
            return std::nullopt;
        }
        return mailActions(content, facts, languages);
    }
    if (lists.browsers.contains(app)) {
        return browserEligible(app, url, content) ? webContentActions(content, languages) : QList<OverlayActionType> {};
    }
    if (lists.mailApps.contains(app)) {
        return mailActions(content, facts, languages);
    }
    if (lists.writingApps.contains(app)) {
        return editableActions(content);
    }
    // The fallback's eligibility wants a browser: other applications get nothing.
    return QList<OverlayActionType> {};
}

QString removeMailThread(const QString& content)
{
    // The marker must start a word ("Version A 2 is ready" stays whole), and the quoted header it
    // opens must end its line with the writer's colon ("… Ann wrote:").
    static const Result<Regex> header = Regex::compile(QStringLiteral(
        "\\A([^\\n]*?)(?<![\\p{L}\\p{N}])(On|Am|An|В|На|Στις|Den|El|En|Le|Il|Na|Op|No|W dniu|A|Em|Pe|Dne|に|在|पर|في|"
        "pada|la|vào)\\s\\d{1,2}(?!\\d)[^\\n]*:[ \\t]*(?:\\n|\\z)"));
    if (!header) {
        return content;
    }
    const std::optional<RegexMatch> match = header->search(content);
    if (!match) {
        return content;
    }
    return match->captured(1).trimmed();
}

} // namespace corvane::overlay
