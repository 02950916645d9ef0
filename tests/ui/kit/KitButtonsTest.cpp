/*
 * Drives the kit's buttons with real mouse and key events and reads the result from a spy on
 * clicked, so a blocked button is one that emits nothing. Loading and disabled are set separately
 * and either one is enough to block. The text tests cover the label class: strings are shown as
 * plain text, style names convert to and from their raw form, and the fixed styles bring their own
 * size and colour.
 */
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

TEST(SubmitButtonView, ALoadingOrDisabledButtonDoesNotAct)
{
    const struct
    {
        const char* name;
        bool loading;
        bool disabled;
        int actions;
    } cases[] = {
        { "ready", false, false, 1 },
        { "loading", true, false, 0 },
        { "disabled", false, true, 0 },
        { "both", true, true, 0 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SubmitButtonView button(QStringLiteral("Save"));
        button.resize(button.sizeHint());
        button.setLoading(test.loading);
        button.setActionDisabled(test.disabled);
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        button.click();
        // Three routes are tried: mouse, space key and click(). A ready button therefore counts 1
        // * 3 = 3, and a blocked one must stay at 0 on every route.
        EXPECT_EQ(clicks.count(), test.actions * 3);
    }
}

TEST(SubmitButtonView, TheEndOfLoadingDoesNotWakeADisabledButton)
{
    SubmitButtonView button(QStringLiteral("Send"));
    button.resize(button.sizeHint());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);

    // The order matters: the button is disabled before loading starts, so ending the loading must
    // bring back the disabled state and not simply enable the button.
    button.setActionDisabled(true);
    button.setLoading(true);
    button.setLoading(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);

    button.setActionDisabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(SecondaryActionFlush, ADisabledActionLooksAndActsDisabled)
{
    SecondaryActionFlush button(QStringLiteral("Prompt Library"), QStringLiteral("book"), QStringLiteral("Ctrl+L"));
    button.resize(240, button.sizeHint().height());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);

    // Both grabs are taken at the same size with nothing else changed, so a difference between
    // them comes from the disabled state.
    const QImage enabled = button.grab().toImage();
    button.setActionDisabled(true);
    const QImage disabled = button.grab().toImage();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_NE(enabled, disabled);

    button.setActionDisabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(CorvaneText, OutsideTextIsShownAsPlainText)
{
    // The string mixes HTML and Markdown; text() has to return it unchanged, with no tag
    // interpreted or removed.
    const QString outside = QStringLiteral("<b>x</b> <img src=\"file:///etc/passwd\"> [a](file:///tmp)");
    CorvaneText label(outside, TextStyleType::regularText, 12, CorvaneTheme::Text::primary());
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), outside);
    EXPECT_EQ(label.font().pixelSize(), 12);
}

} // namespace
} // namespace corvane::ui

namespace corvane::ui {
namespace {

TEST(CorvaneText, FaceNamesReadExactlyAndFixedStylesCarryTheirLook)
{
    EXPECT_EQ(textStyleFromRaw(u"Inter-SemiBold"), TextStyleType::semiBold);
    EXPECT_EQ(rawValue(TextStyleType::extraLight), QStringLiteral("Inter-ExtraLight"));
    // Matching is exact: wrong case, a bare family name and an empty name give nullopt, not a
    // default style.
    for (const char* raw : { "inter-semibold", "Inter", "" }) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(textStyleFromRaw(QString::fromLatin1(raw)), std::nullopt);
    }
    std::unique_ptr<CorvaneText> light(makeKitText(KitTextStyle::light, QStringLiteral("a")));
    std::unique_ptr<CorvaneText> flush(makeKitText(KitTextStyle::regularFlush, QStringLiteral("b")));
    EXPECT_EQ(light->style(), TextStyleType::lightText);
    EXPECT_EQ(light->palette().color(QPalette::WindowText), KitColor::webLinkText().current());
    EXPECT_EQ(flush->font().pixelSize(), 16);
    EXPECT_EQ(light->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace corvane::ui
