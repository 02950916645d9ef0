// Builds every shared control in the light and the dark look, drives their states (hover,
// pressed, disabled, loading) and saves one screenshot per look under the build folder
// ("artifacts/kit-gallery-light.png", "artifacts/kit-gallery-dark.png").
#include "testing/ViewChecks.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/BrainIconView.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/CustomTabView.h"
#include "ui/kit/FormViews.h"
#include "ui/kit/Headings.h"
#include "ui/kit/IntegrationButtonRow.h"
#include "ui/kit/Pickers.h"
#include "ui/kit/SegmentView.h"
#include "ui/kit/ShortcutGlassButtonLumeno.h"
#include "ui/kit/SmallViews.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/kit/VStackWithToast.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

namespace corvane::ui {
namespace {

namespace view_checks = corvane::test::view_checks;

// Puts a widget into its hovered state without a real pointer. The attribute is what underMouse()
// reads and the event is what enterEvent() receives, so a control that relies on either one
// reacts. sendEvent() delivers before it returns, which is why the event can live on the stack. No
// leave event follows, so the control is still hovered when the picture is taken.
void hover(QWidget* widget)
{
    widget->setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &enter);
}

// One window holding the controls in a grid: captions in column 0, samples in columns 1 to 5. The
// constructor builds everything and puts the states in place; shoot() then shows the window and
// reads a few controls back through the public pointers. Adding a widget to the grid makes it a
// child of this window, so the samples created with new are deleted together with it.
class Gallery : public QWidget
{
public:
    Gallery()
    {
        setAutoFillBackground(true);
        auto* grid = new QGridLayout(this);
        // The margin also serves a check: shoot() reads the pixel at (4, 4) as bare ground, so no
        // control may reach into that corner.
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(14);
        // Both lambdas capture this counter by reference and place into whatever row it holds at
        // the time of the call. Each block therefore has to finish with ++row, or the next block
        // would land on top of it.
        int row = 0;
        auto caption = [&](const QString& text) {
            grid->addWidget(new CorvaneText(text, TextStyleType::semiBold, 12, CorvaneTheme::Text::secondary()), row, 0,
                Qt::AlignLeft | Qt::AlignVCenter);
        };
        // Places a widget in a single cell of the current row. Samples that span several columns,
        // or that should stretch to fill their cells, call grid->addWidget() themselves.
        auto add = [&](int column, QWidget* widget, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
            grid->addWidget(widget, row, column, alignment);
            return widget;
        };

        caption(QStringLiteral("Submit"));
        // The normal and the hovered button carry the same caption on purpose. shoot() compares
        // their pictures and expects a difference, and with equal text that difference has to come
        // from the hover state.
        submitNormal = new SubmitButtonView(QStringLiteral("Save"));
        add(1, submitNormal);
        submitHovered = new SubmitButtonView(QStringLiteral("Save"));
        add(2, submitHovered);
        hover(submitHovered);
        auto* pressed = new SubmitButtonView(QStringLiteral("Save"));
        add(3, pressed);
        // setDown() only changes the look: it emits neither pressed() nor clicked(), and the
        // button stays down because no release follows.
        pressed->setDown(true);
        auto* disabled = new SubmitButtonView(QStringLiteral("Save"));
        disabled->setActionDisabled(true);
        add(4, disabled);
        auto* loading = new SubmitButtonView(QStringLiteral("Save"));
        loading->setLoading(true);
        add(5, loading);
        ++row;

        caption(QStringLiteral("Secondary"));
        add(1, new SecondaryActionFlush(QStringLiteral("Prompt Library")));
        add(2, new SecondaryActionFlush(QStringLiteral("Library"), QStringLiteral("book"), QStringLiteral("Ctrl L")));
        auto* secondaryOff = new SecondaryActionFlush(QStringLiteral("Disabled"));
        secondaryOff->setActionDisabled(true);
        add(3, secondaryOff);
        auto* withIcon = new SubmitButtonView(QStringLiteral("Send"));
        withIcon->setSystemIcon(QStringLiteral("paperplane"));
        add(4, withIcon);
        ++row;

        caption(QStringLiteral("Primary"));
        add(1, new PrimaryPurpleButton(QStringLiteral("Upgrade"), QStringLiteral("sparkles")));
        purpleHovered
            = new PrimaryPurpleButton(QStringLiteral("Upgrade"), QStringLiteral("sparkles"), QStringLiteral("Pro"));
        // This has to come before hover(). With no duration the hover fill is reached at once, and
        // shoot() compares currentFill() with the final colour without waiting for an animation to
        // end.
        purpleHovered->setHoverDuration(0);
        add(2, purpleHovered);
        hover(purpleHovered);
        add(3, new GradientButtonLumenoView(QStringLiteral("Continue"), QStringLiteral("arrow.right")));
        auto* gradientHovered = new GradientButtonLumenoView(QStringLiteral("Continue"));
        add(4, gradientHovered);
        hover(gradientHovered);
        ++row;

        caption(QStringLiteral("Soft action"));
        add(1, new PrimaryGradientActionButtonLumeno(QStringLiteral("Add source")));
        // The neighbour on the left leaves the second argument at its default while this one
        // passes nullopt, so the row shows both forms as well as both states.
        auto* softHovered = new PrimaryGradientActionButtonLumeno(QStringLiteral("Add source"), std::nullopt);
        add(2, softHovered);
        hover(softHovered);
        add(3, new NewChatButtonLumenoView);
        auto* newChatHovered = new NewChatButtonLumenoView;
        add(4, newChatHovered);
        hover(newChatHovered);
        ++row;

        caption(QStringLiteral("Icons"));
        auto* icons = new QWidget;
        auto* iconRow = new QHBoxLayout(icons);
        iconRow->setContentsMargins(0, 0, 0, 0);
        auto* copy = IconButtonLumenoView::pressFeedback(QStringLiteral("doc.on.doc"), QStringLiteral("Copy"));
        iconRow->addWidget(copy);
        auto* copied = IconButtonLumenoView::pressFeedback(QStringLiteral("doc.on.doc"), QStringLiteral("Copied"));
        iconRow->addWidget(copied);
        // Pressed once from code, so the picture shows the feedback next to the untouched twin
        // before it.
        copied->click();
        iconRow->addWidget(IconButtonLumenoView::closeButton());
        auto* closeHovered = IconButtonLumenoView::closeButton();
        iconRow->addWidget(closeHovered);
        hover(closeHovered);
        iconRow->addWidget(new BackButtonLumenoView);
        iconRow->addWidget(new LearnMoreButtonView(QStringLiteral("https://support.corvane.app/"), {}));
        add(1, icons);
        grid->addWidget(icons, row, 1, 1, 3, Qt::AlignLeft);
        auto* badges = new QWidget;
        auto* badgeRow = new QHBoxLayout(badges);
        // One, two and three digits in badges of the same fixed 40 by 12 size show whether the
        // longest number still fits.
        for (const int count : { 3, 42, 120 }) {
            auto* badge = new NotificationCountView;
            badge->setValue(count);
            badge->setFixedSize(40, 12);
            badgeRow->addWidget(badge);
        }
        // Row 1 and column span 2 from column 4 cover columns 4 and 5; the icons beside it take 1
        // to 3, so the two strips share the row without overlapping.
        grid->addWidget(badges, row, 4, 1, 2, Qt::AlignLeft);
        ++row;

        caption(QStringLiteral("Segments"));
        auto* segments = new CorvaneSgementView(
            { QStringLiteral("Short"), QStringLiteral("Medium"), QStringLiteral("Long"), QStringLiteral("Detailed") },
            QStringLiteral("Medium"));
        // Without an alignment the view stretches over the full width of its three columns. The
        // samples placed with Qt::AlignLeft keep their preferred width instead.
        grid->addWidget(segments, row, 1, 1, 3);
        auto* picker = new BoundPicker;
        picker->setItems(toneChoices({}));
        picker->setSelection(QStringLiteral("Casual"));
        grid->addWidget(picker, row, 4, 1, 2, Qt::AlignLeft);
        ++row;

        caption(QStringLiteral("Brains"));
        auto* brains = new QWidget;
        auto* brainRow = new QHBoxLayout(brains);
        brainRow->setContentsMargins(0, 0, 0, 0);
        brainRow->addWidget(new BrainIconView(QStringLiteral("star.fill"), 20, CorvaneTheme::Primary::p500()));
        // The emoji lies outside the basic plane: its four UTF-8 bytes become one character that
        // QString stores as two UTF-16 units, so size() is 2 here but 1 for the letter "W" below.
        brainRow->addWidget(new BrainIconView(QString::fromUtf8("\U0001F9E0"), 20));
        brainRow->addWidget(new BrainIconView(QString(), 20, AssetColor::activeIconLumeno()));
        brainRow->addWidget(new BrainIconView(QStringLiteral("W"), 20, AssetColor::activeIconLumeno()));
        auto* name = new BrainIconNameView;
        name->setSelectedBrain(
            SelectedBrainInfo { QStringLiteral("Research notes on Nordic coastal birds"), QStringLiteral("brain") });
        brainRow->addWidget(name);
        grid->addWidget(brains, row, 1, 1, 5, Qt::AlignLeft);
        ++row;

        caption(QStringLiteral("Text"));
        auto* editor = new TextEditorLumenoView(QStringLiteral("A boxed field with a soft background"));
        grid->addWidget(editor, row, 1, 1, 3, Qt::AlignLeft);
        auto* title = new FancyTextField;
        grid->addWidget(title, row, 4, 1, 2);
        // The text samples run over three grid rows under one caption, so the row moves on here
        // and once more below without a new caption.
        ++row;
        // The false switches off the soft background that the editor above has by default.
        auto* plain = new TextEditorLumenoView(QStringLiteral("Without a background"), false);
        grid->addWidget(plain, row, 1, 1, 3, Qt::AlignLeft);
        auto* search = new PopUpScreenView;
        search->setMinimumWidth(200);
        grid->addWidget(search, row, 4, 1, 2);
        ++row;
        auto* standard = new TextEditorView(QStringLiteral("The standard editor for prompts and notes"), {});
        // Fixing the size keeps the editor from claiming spare room, so the height of this row
        // does not depend on its text or its size hint.
        standard->setFixedSize(420, 60);
        grid->addWidget(standard, row, 1, 1, 3, Qt::AlignLeft);
        auto* small = new TextEditorViewNew(QString(), QStringLiteral("A one-line box"));
        grid->addWidget(small, row, 4, 1, 1);
        grid->addWidget(new CorvaneSecondaryStyleButton(QStringLiteral("Secondary")), row, 5, 1, 1, Qt::AlignLeft);
        ++row;

        caption(QStringLiteral("Tabs"));
        // Each entry gives a title, a symbol name and the page to show. Only the first page has
        // content, since the tab bar is the point of this sample; the pages are built in place and
        // the gallery keeps no pointer to them.
        auto* tabs = new CustomTabView(CustomTabView::TabBarPosition::top,
            { { QStringLiteral("Chat"), QStringLiteral("paperplane"),
                  new CorvaneText(
                      QStringLiteral("Chat content"), TextStyleType::regularText, 12, CorvaneTheme::Text::primary()) },
                { QStringLiteral("Brains"), QStringLiteral("brain"), new QWidget },
                { QStringLiteral("Settings"), QStringLiteral("gearshape"), new QWidget } });
        tabs->setFixedSize(360, 120);
        tabs->setSelection(1);
        grid->addWidget(tabs, row, 1, 1, 3, Qt::AlignLeft);
        auto* toastHost = new VStackWithToast(new CorvaneText(
            QStringLiteral("Saved content"), TextStyleType::regularText, 12, CorvaneTheme::Text::primary()));
        toastHost->setFixedSize(220, 120);
        grid->addWidget(toastHost, row, 4, 1, 2, Qt::AlignLeft);
        // Kept for shoot(), which switches the saved notice on only after the window is on screen.
        toast = toastHost;
        ++row;

        caption(QStringLiteral("Headings"));
        grid->addWidget(new HeadingLumeno(QStringLiteral("Sources"), QStringLiteral("plus")), row, 1, 1, 2);
        grid->addWidget(
            makeCapitalHeaderText(QStringLiteral("RECENT CHATS")), row, 3, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(
            new TextButtonLumenoView(QStringLiteral("Sync"), QStringLiteral("link")), row, 4, Qt::AlignLeft);
        // The last argument puts the symbol after the text, where the sample to its left has it
        // before.
        auto* textHovered = new TextButtonLumenoView(QStringLiteral("Sync"), QStringLiteral("link"), false);
        grid->addWidget(textHovered, row, 5, Qt::AlignLeft);
        hover(textHovered);
        ++row;

        caption(QStringLiteral("Selectors"));
        grid->addWidget(
            new LumenoDropDownButtonView(QStringLiteral("GPT model"), QStringLiteral("chevron.down")), row, 1, 1, 2);
        auto* bottom = new BottomIconLumenoView(QStringLiteral("gearshape"), QStringLiteral("Settings"));
        grid->addWidget(bottom, row, 3, Qt::AlignLeft);
        auto* bottomHovered = new BottomIconLumenoView(QStringLiteral("bell"), QStringLiteral("Updates"));
        // Shares a cell with the previous button, which a grid layout allows. The opposite
        // alignments keep the two apart as long as column 3 is wider than both together.
        grid->addWidget(bottomHovered, row, 3, Qt::AlignRight);
        hover(bottomHovered);
        auto* expanded = new BottomIconLumenoView(QStringLiteral("gearshape"), QStringLiteral("Settings"));
        // Expanded and selected are set together, and the missing alignment below lets the entry
        // fill columns 4 and 5, so the selection background shows at full width.
        expanded->setExpanded(true);
        expanded->setSelected(true);
        grid->addWidget(expanded, row, 4, 1, 2);
        ++row;

        caption(QStringLiteral("Form"));
        grid->addWidget(
            new SubmitFlushButtonView(QStringLiteral("Insert text"), {}, QStringLiteral("Ctrl I")), row, 1, 1, 2);
        grid->addWidget(new InfoButtonView(QStringLiteral("Guide")), row, 3, Qt::AlignLeft);
        auto* command = new SuperCommandButton(QStringLiteral("Copy"), { QStringLiteral("Ctrl"), QStringLiteral("C") });
        grid->addWidget(command, row, 4, Qt::AlignLeft);
        hover(command);
        auto* ticks = new QWidget;
        auto* tickRow = new QHBoxLayout(ticks);
        tickRow->setContentsMargins(0, 0, 0, 0);
        tickRow->addWidget(new TickView);
        auto* failed = new TickView;
        // Stands next to a tick left in its default state, so the error look can be compared
        // directly.
        failed->setError(true);
        tickRow->addWidget(failed);
        tickRow->addWidget(new SecondaryButtonView(QStringLiteral("Later")));
        grid->addWidget(ticks, row, 5, Qt::AlignLeft);
        ++row;

        caption(QStringLiteral("Notices"));
        grid->addWidget(new CorvaneWarningBadge(QStringLiteral("Offline models need 8 GB of memory")), row, 1, 1, 3);
        // Two corners get a radius of 12 and two stay square. current() picks the colours for the
        // look in force at this moment, so the theme must already be applied when the gallery is
        // built.
        auto* shape = new RoundedCorners(
            CorvaneTheme::Primary::p200().current(), { 12, 12, 0, 0 }, CorvaneTheme::Primary::p500().current(), 1);
        shape->setFixedSize(120, 30);
        grid->addWidget(shape, row, 4, Qt::AlignLeft);
        auto* section = new Collapsible(QStringLiteral("Advanced"), new QLabel(QStringLiteral("Hidden")));
        grid->addWidget(section, row, 5, Qt::AlignLeft);
        ++row;

        caption(QStringLiteral("Shortcut"));
        grid->addWidget(new ShortcutGlassButtonLumeno(QStringLiteral("Ask Corvane")), row, 1, 1, 2, Qt::AlignLeft);
        auto* glassHovered = new ShortcutGlassButtonLumeno(
            QStringLiteral("Ask Corvane"), shortcutModifierIcons(std::nullopt), shortcutKeyText(std::nullopt));
        grid->addWidget(glassHovered, row, 3, 1, 2, Qt::AlignLeft);
        hover(glassHovered);
        ++row;

        caption(QStringLiteral("Integrations"));
        QPixmap logo(16, 16);
        // A new QPixmap has undefined contents until it is filled. A plain colour is enough for a
        // logo here and needs no image file.
        logo.fill(QColor(0x4A, 0x7E, 0xB5));
        grid->addWidget(
            new IntegrationButtonRow(logo, QStringLiteral("Notion"), 12, true), row, 1, 1, 2, Qt::AlignLeft);
        // The last two arguments are the opposite of those in the row before (0 and false against
        // 12 and true), so both variants appear in one picture.
        auto* integrationHovered = new IntegrationButtonRow(logo, QStringLiteral("Google Drive"), 0, false);
        grid->addWidget(integrationHovered, row, 3, 1, 2, Qt::AlignLeft);
        hover(integrationHovered);
        ++row;

        caption(QStringLiteral("Type"));
        auto* type = new QWidget;
        auto* typeRow = new QHBoxLayout(type);
        typeRow->setContentsMargins(0, 0, 0, 0);
        // The labels are plain C strings because QStringLiteral accepts only a literal, not a
        // variable; the loop converts them with fromLatin1(), which is enough for ASCII text.
        const std::pair<TextStyleType, const char*> styles[] = { { TextStyleType::extraLight, "Extra light" },
            { TextStyleType::lightText, "Light" }, { TextStyleType::regularText, "Regular" },
            { TextStyleType::mediumText, "Medium" }, { TextStyleType::semiBold, "Semibold" },
            { TextStyleType::bold, "Bold" }, { TextStyleType::italic, "Italic" } };
        for (const auto& [style, label] : styles) {
            typeRow->addWidget(new CorvaneText(QString::fromLatin1(label), style, 14, CorvaneTheme::Text::primary()));
        }
        // The tags should appear in the picture as typed. A label that detected rich text would
        // swallow them and print the words in bold. Nothing asserts this, so it has to be looked
        // at in the screenshot.
        typeRow->addWidget(new CorvaneText(
            QStringLiteral("<b>not bold</b>"), TextStyleType::regularText, 14, CorvaneTheme::Text::link()));
        grid->addWidget(type, row, 1, 1, 5, Qt::AlignLeft);
        ++row;
    }

    // These point to children of the gallery and are valid only while it lives. The constructor
    // sets all four, so shoot() uses them without a null check.
    SubmitButtonView* submitNormal = nullptr;
    SubmitButtonView* submitHovered = nullptr;
    PrimaryPurpleButton* purpleHovered = nullptr;
    VStackWithToast* toast = nullptr;
};

// Applies one look, builds a fresh gallery in it, checks a few states and returns the picture. The
// checks are EXPECT and not ASSERT because ASSERT needs a function returning void; after a failure
// the function therefore carries on and still saves its screenshot. The image is independent of
// the gallery, which is destroyed on return.
QImage shoot(bool dark)
{
    // Needs a running QApplication: the cast gives null for a missing or a plain core application,
    // and the result is dereferenced in the next line.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    applyCorvaneTheme(*application, dark);
    Gallery gallery;
    gallery.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    gallery.toast->setSaved(true);
    // Done after the notice is switched on, so the window is sized for what it now holds.
    gallery.adjustSize();
    // States read back before the picture: the hovered and the normal button do not look alike.
    EXPECT_NE(gallery.submitNormal->grab().toImage(), gallery.submitHovered->grab().toImage());
    // resolve(dark) names the look explicitly. Comparing with current() would also pass if the
    // theme had failed to switch, because both sides would then follow the wrong look.
    EXPECT_EQ(gallery.purpleHovered->currentFill(), CorvaneTheme::Primary::p600().resolve(dark));

    // The file name depends on the look, so the second run does not overwrite the picture of the
    // first.
    const QImage image = view_checks::checkedShot(&gallery,
        view_checks::artifactPath(
            dark ? QStringLiteral("kit-gallery-dark.png") : QStringLiteral("kit-gallery-light.png")));
    EXPECT_EQ(image.pixelColor(4, 4), CorvaneTheme::Background::app().resolve(dark));
    // The hovered purple button is drawn in its hover fill, not only told it.
    EXPECT_GT(view_checks::shareOfColor(
                  image, view_checks::inWindow(gallery.purpleHovered), CorvaneTheme::Primary::p600().resolve(dark), 8),
        0.3);
    return image;
}

TEST(KitGallery, EveryControlInTheLightAndTheDarkLook)
{
    // Palette and font belong to the whole application. They are read before the first shoot()
    // changes the theme and put back at the end, so tests that run later in this process find them
    // as they were.
    const QPalette before = QApplication::palette();
    const QFont fontBefore = QApplication::font();
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    // A look may change colours but not geometry: a difference here means that some control
    // measures itself differently in the dark.
    EXPECT_EQ(light.size(), dark.size());
    // The gap of 60 catches a theme that did not switch. If the light picture averaged 220, the
    // dark one would have to stay below 160.
    EXPECT_LT(view_checks::meanLightness(dark) + 60, view_checks::meanLightness(light));
    // Reached even when a check above fails, since EXPECT does not leave the function; an ASSERT
    // before this point could skip the restore.
    QApplication::setPalette(before);
    QApplication::setFont(fontBefore);
}

} // namespace
} // namespace corvane::ui
