/*
 * Decides whether the program, and separately the desktop, is to look dark. The app's own setting
 * comes first, then the scheme reported by the settings portal, then the brightness of the palette
 * the application started with. The portal is asked once without blocking and then followed
 * through its change signal. Each new scheme or setting leads to one re-evaluation, which compares
 * both answers with the remembered ones and signals those that differ.
 */
#include "platform/desktop/Appearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace corvane {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

QVariant unwrap(QVariant value)
{
    // Read wraps the value twice (a variant holding a variant); each layer may still be a D-Bus
    // argument when it comes off the wire.
    for (int depth = 0; depth < 4; ++depth) {
        // One layer comes off per turn, at most four. A variant holding a variant holding the
        // number 1 takes two turns, and the third finds a plain number and stops.
        if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            // Extracting a variant from an argument of another kind would fail, so such a value is
            // returned as it is.
            if (argument.currentType() != QDBusArgument::VariantType) {
                break;
            }
            QDBusVariant inner;
            argument >> inner;
            value = inner.variant();
        } else {
            break;
        }
    }
    return value;
}
} // namespace

DesktopColorScheme colorSchemeFromPortalValue(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    // The type is checked as well because `toUInt` also converts strings: the text "1" would
    // otherwise count as dark.
    if (!ok || (plain.metaType().id() != QMetaType::UInt && plain.metaType().id() != QMetaType::Int)) {
        return DesktopColorScheme::noPreference;
    }
    switch (number) {
    case 1:
        return DesktopColorScheme::dark;
    case 2:
        return DesktopColorScheme::light;
    default:
        return DesktopColorScheme::noPreference;
    }
}

Appearance::Appearance(
    std::unique_ptr<DesktopAppearanceSource> source, std::function<bool()> desktopPaletteIsDark, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_desktopPaletteIsDark(std::move(desktopPaletteIsDark))
{
    connect(m_source.get(), &DesktopAppearanceSource::changed, this, &Appearance::reevaluate);
    // The starting answers are stored without a signal; a listener must ask for the state once and
    // then follow the changes.
    m_dark = isDark();
    m_desktopDark = isDesktopDark();
}

Appearance::~Appearance() = default;

bool Appearance::isDark() const
{
    switch (m_setting) {
    case AppAppearance::light:
        return false;
    case AppAppearance::dark:
        return true;
    case AppAppearance::system:
        break;
    }
    return isDesktopDark();
}

bool Appearance::isDesktopDark() const
{
    switch (m_source->scheme()) {
    case DesktopColorScheme::dark:
        return true;
    case DesktopColorScheme::light:
        return false;
    case DesktopColorScheme::noPreference:
        break;
    }
    // The palette function may be empty, and the answer is then light.
    return m_desktopPaletteIsDark && m_desktopPaletteIsDark();
}

void Appearance::setSetting(AppAppearance setting)
{
    m_setting = setting;
    reevaluate();
}

void Appearance::reevaluate()
{
    const bool dark = isDark();
    // The two answers change independently. With the app set to dark, a desktop going from light
    // to dark emits the desktop's signal alone. The new value is stored before the signal, so a
    // slot that causes another evaluation does not get it twice.
    if (dark != m_dark) {
        m_dark = dark;
        Q_EMIT darkChanged(dark);
    }
    const bool desktopDark = isDesktopDark();
    if (desktopDark != m_desktopDark) {
        m_desktopDark = desktopDark;
        Q_EMIT desktopDarkChanged(desktopDark);
    }
}

std::unique_ptr<Appearance> Appearance::makeDesktop(QObject* parent)
{
    // The palette is read now, before the program replaces it with its own.
    const bool paletteDark = QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    // The lambda holds the brightness found above by value, so later palette changes do not affect
    // the fallback.
    return std::make_unique<Appearance>(
        std::make_unique<PortalAppearanceSource>(), [paletteDark] { return paletteDark; }, parent);
}

PortalAppearanceSource::PortalAppearanceSource(QObject* parent)
    : DesktopAppearanceSource(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // Subscribed before the value is asked for, so a change made while the reply is under way is
    // not missed.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read
        = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    // The watcher belongs to this object, so a reply after its destruction reaches nobody. After
    // 2000 ms, or on an error reply, the scheme stays as it was.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            setScheme(colorSchemeFromPortalValue(reply.arguments().constFirst()));
        }
    });
}

void PortalAppearanceSource::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The signal is sent for other settings too; they must not be read as a colour scheme.
    if (group == appearanceGroup && key == colorSchemeKey) {
        setScheme(colorSchemeFromPortalValue(value.variant()));
    }
}

void PortalAppearanceSource::setScheme(DesktopColorScheme scheme)
{
    // Both the first reply and the change signal end here, so a repeated value emits nothing.
    if (scheme != m_scheme) {
        m_scheme = scheme;
        Q_EMIT changed();
    }
}

} // namespace corvane

#include "moc_Appearance.cpp"
