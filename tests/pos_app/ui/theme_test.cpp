// The theme built from the brand: the light overrides, the generated dark scheme, the type scale,
// the fixed tone colours, the brand record, and the style sheet reaching real widgets.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/system_appearance.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_status_pill.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace pos::test {
namespace {

using namespace pos::app;

// Checks in two steps: each listed role has its brand value, then the whole scheme equals the
// generated one with just those values written in. The second step is what catches a role changed
// without being listed, so a new brand override must be added to the table.
TEST(AppThemeColors, LightThemeReplacesExactlyTheFifteenBrandRoles)
{
    const AppTheme light = AppTheme::light(brandingProvider());
    struct Role {
        std::uint32_t ColorScheme::*role;
        std::uint32_t value;
    } const overrides[] = {
        {&ColorScheme::primary, 0xFF102A43},
        {&ColorScheme::secondary, 0xFF1C3D5E},
        {&ColorScheme::tertiary, 0xFF13B8A6},
        {&ColorScheme::primaryContainer, 0xFFEAF6FF},
        {&ColorScheme::onPrimaryContainer, 0xFF102A43},
        {&ColorScheme::secondaryContainer, 0xFFEAF6FF},
        {&ColorScheme::onSecondaryContainer, 0xFF102A43},
        {&ColorScheme::surface, 0xFFF7FAFC},
        {&ColorScheme::onSurface, 0xFF182B3A},
        {&ColorScheme::onSurfaceVariant, 0xFF587086},
        {&ColorScheme::surfaceContainerLowest, 0xFFFFFFFF},
        {&ColorScheme::surfaceContainerLow, 0xFFFFFFFF},
        {&ColorScheme::surfaceContainer, 0xFFEEF3F8},
        {&ColorScheme::outlineVariant, 0xFFD7E3ED},
        {&ColorScheme::error, 0xFFB3261E},
    };
    // Every other role is the generated one.
    ColorScheme expected = generatedLightScheme;
    // The pointer to member picks the same role in both schemes, so one table row serves as the
    // check and as the edit of the expected scheme.
    for (const Role& r : overrides) {
        EXPECT_EQ(light.colors.*r.role, r.value);
        expected.*r.role = r.value;
    }
    EXPECT_EQ(light.colors, expected);
}

// In the dark theme only tertiary takes a brand colour, the accent. Comparing whole schemes proves
// the rest is untouched, and the inequality on primary makes sure that the light theme's brand
// primary didn't slip in through the generated scheme either.
TEST(AppThemeColors, DarkThemeIsTheGeneratedSchemeButForTheAccentTertiary)
{
    const AppTheme dark = AppTheme::dark(brandingProvider());
    EXPECT_EQ(dark.colors.tertiary, 0xFF13B8A6u);
    ColorScheme expected = generatedDarkScheme;
    expected.tertiary = 0xFF13B8A6;
    EXPECT_EQ(dark.colors, expected);
    EXPECT_NE(dark.colors.primary, 0xFF102A43u);
    EXPECT_EQ(dark.brightness, Brightness::dark);
}

// For the six listed roles the brand changes weight and letter spacing, while the size must still
// equal that of the base scale. bodySmall is checked apart, because there the size and line height
// are what is pinned.
TEST(AppThemeText, TypeScaleIsThe2021SetWithTheBrandChanges)
{
    const AppTheme theme = AppTheme::light(brandingProvider());
    const TypeScale base = typeScale2021();
    struct Change {
        TextRole role;
        int weight;
        double spacing;
    } const changes[] = {
        {TextRole::headlineMedium, 700, -0.4}, {TextRole::headlineSmall, 700, -0.2},
        {TextRole::titleLarge, 700, 0.0},      {TextRole::titleMedium, 600, 0.15},
        {TextRole::titleSmall, 600, 0.1},      {TextRole::labelLarge, 600, 0.1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(textRoleName(c.role).toStdString());
        EXPECT_EQ(theme.text[c.role].weight, c.weight);
        EXPECT_DOUBLE_EQ(theme.text[c.role].letterSpacing, c.spacing);
        EXPECT_EQ(theme.text[c.role].size, base[c.role].size);
    }
    EXPECT_EQ(theme.text[TextRole::bodySmall].size, 12.5);
    EXPECT_EQ(theme.text[TextRole::bodySmall].lineHeight, 1.35);
    // The whole style is compared, colour included. Line height is a multiple of the size: 20 /
    // 14.0 times 14 gives 20. The divisor has to be a double, as 20 / 14 in integers would be 1.
    EXPECT_EQ(theme.text[TextRole::bodyMedium], (TextStyle{14, 20 / 14.0, 400, 0.25, 0xFF182B3A}));
    EXPECT_EQ(theme.text[TextRole::displayLarge].size, 57);
    // Text styles carry their colour, so the dark scale must be built with the dark scheme's
    // onSurface, which is the generated one because the dark theme doesn't override it.
    for (const TextStyle& style : AppTheme::dark(brandingProvider()).text.styles)
        EXPECT_EQ(style.color, generatedDarkScheme.onSurface);
    // ElementsAre fixes the order of the families as well as their names, so a reordering fails
    // too.
    EXPECT_THAT(theme.fontFamilies,
                testing::ElementsAre("Noto Sans", "Noto Sans Arabic", "Noto Nastaliq Urdu",
                                     "Noto Sans Devanagari", "Noto Sans CJK SC"));
}

// WCAG's contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b)
{
    // Each channel is first made linear, by a plain division near black and a power curve above
    // it, then weighted by how bright the eye sees it. White gives 1 in each channel and 0.2126 +
    // 0.7152 + 0.0722 = 1 in all; black gives 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
            0.0722 * channel(c.blueF());
    };
    // The list form returns values: the two-argument one would return references to temporaries.
    const auto [darker, lighter] = std::minmax({luminance(a), luminance(b)});
    // Dividing the lighter by the darker makes the ratio at least 1 whichever way round the
    // colours come. White on black gives 1.05 / 0.05 = 21, and the added 0.05 keeps black from
    // dividing by zero.
    return (lighter + 0.05) / (darker + 0.05);
}

// Holds each tone's pill colours in both themes. Success and warning have fixed values in each
// theme; danger is fixed in the light one but follows the error container roles in the dark;
// neutral and info are compared with the scheme's roles.
TEST(AppThemeColors,
     ToneColoursAreFixedInTheLightThemeDarkContainersInTheDarkAndTheOthersFollowTheRoles)
{
    QWidget light;
    QWidget dark;
    applyTheme(AppTheme::light(brandingProvider()), light);
    applyTheme(AppTheme::dark(brandingProvider()), dark);
    const ColorScheme& darkRoles = themeOf(&dark).colors;
    struct Case {
        VaTone tone;
        std::uint32_t background;
        std::uint32_t foreground;
        std::uint32_t darkBackground;
        std::uint32_t darkForeground;
    } const fixed[] = {
        {VaTone::success, 0xFFEAF6FF, 0xFF1F7A4D, 0xFF00522F, 0xFF9EF5BE},
        {VaTone::warning, 0xFFFFF6E0, 0xFF9A6400, 0xFF633F00, 0xFFFFDDB5},
        {VaTone::danger, 0xFFFDECEA, 0xFFB3261E, darkRoles.errorContainer,
         darkRoles.onErrorContainer},
    };
    for (const Case& c : fixed) {
        SCOPED_TRACE(toString(c.tone).toStdString());
        // The pair is background first, foreground second; the checks of lightness and contrast
        // below rely on that order.
        const auto inLight = VaStatusPill::colors(&light, c.tone);
        const auto inDark = VaStatusPill::colors(&dark, c.tone);
        EXPECT_EQ(inLight, std::pair(argb(c.background), argb(c.foreground)));
        EXPECT_EQ(inDark, std::pair(argb(c.darkBackground), argb(c.darkForeground)));
        // The background must be less than half as light as the page's text. Success in the dark,
        // 0xFF00522F, has a largest channel of 82 and a smallest of 0, so its lightness is 41 /
        // 255, about 0.16.
        EXPECT_LT(inDark.first.lightnessF(), argb(darkRoles.onSurface).lightnessF() / 2)
            << "a dark pill on the dark page";
        EXPECT_GE(contrast(inDark.first, inDark.second), contrast(inLight.first, inLight.second))
            << "read at least as easily as in the light theme";
    }
    const ColorScheme& d = themeOf(&dark).colors;
    EXPECT_EQ(VaStatusPill::colors(&dark, VaTone::neutral),
              std::pair(argb(d.surfaceContainer), argb(d.onSurfaceVariant)));
    EXPECT_EQ(VaStatusPill::colors(&dark, VaTone::info),
              std::pair(argb(d.primaryContainer), argb(d.primary)));
    // These are the light theme's primaryContainer and primary, written out as values: info uses
    // the same two roles in both themes.
    EXPECT_EQ(VaStatusPill::colors(&light, VaTone::info),
              std::pair(argb(0xFFEAF6FF), argb(0xFF102A43)));
}

TEST(BrandingRecord, EqualWhenAllFourFieldsAreAndHashedAlike)
{
    const Branding brand = brandingProvider();
    EXPECT_EQ(brand.primary, 0xFF102A43u);
    EXPECT_EQ(brand.accent, 0xFF13B8A6u);
    EXPECT_EQ(brand.name, "Rovalen+");
    EXPECT_EQ(brand.markAsset, "assets/brand/rovalen_mark.png");

    // Built from its own string literals instead of copied, so equality and both hashes have to go
    // by the strings' contents.
    const Branding copy{brand.primary, brand.accent, QStringLiteral("Rovalen+"),
                        QStringLiteral("assets/brand/rovalen_mark.png")};
    EXPECT_EQ(copy, brand);
    EXPECT_EQ(qHash(copy), qHash(brand));
    EXPECT_EQ(std::hash<Branding>{}(copy), std::hash<Branding>{}(brand));

    // Each copy differs from the brand in one field only, so an equality that skipped a field
    // would fail on exactly that copy.
    Branding other[4] = {brand, brand, brand, brand};
    other[0].primary = 0xFF000000;
    other[1].accent = 0xFF000000;
    other[2].name = QStringLiteral("Rovalen");
    other[3].markAsset = QStringLiteral("assets/brand/other.png");
    std::unordered_set<Branding> set{brand};
    for (const Branding& b : other) {
        EXPECT_NE(b, brand);
        // The lookup goes through the hash and then equality, so a copy that happened to share the
        // brand's hash must still not be found.
        EXPECT_FALSE(set.contains(b));
    }
    // Every call hands out the same object, not an equal copy.
    EXPECT_EQ(&brandingProvider(), &brandingProvider());
}

// The style sheet, not the screen, gives a control its colours: a filled button takes primary in
// each theme, and a window themed on its own keeps its theme beside a differently themed one.
TEST(AppThemeStyle, ApplyingAThemeColoursStandardControlsAndKitText)
{
    for (const AppTheme& theme :
         {AppTheme::light(brandingProvider()), AppTheme::dark(brandingProvider())}) {
        QWidget window;
        applyTheme(theme, window);
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Pay"));
        // Set before the window is shown, because a style sheet reads a dynamic property when it
        // polishes the widget; changing it later doesn't restyle the widget by itself.
        button->setProperty("variant", QStringLiteral("filled"));
        auto* text = new ThemedText(QStringLiteral("Total"), TextRole::bodyMedium);
        auto* nested = new QWidget;
        (new QVBoxLayout(nested))->addWidget(text);
        layout->addWidget(button);
        layout->addWidget(nested);
        window.resize(300, 200);
        window.show();
        // Lets the layout and the styling settle, as the pixels and sizes are read straight after.
        QCoreApplication::processEvents();

        const QImage picture = window.grab().toImage();
        const QRect b = button->geometry();
        // Six pixels in from the left at mid-height lies past the border and well left of the
        // centred text, so the pixel is the button's fill. The button is a direct child of the
        // window, which makes its geometry valid in the window's picture. The pixel at (2, 2) is
        // in the margin around the layout.
        EXPECT_EQ(picture.pixelColor(b.left() + 6, b.center().y()), argb(theme.colors.primary));
        EXPECT_EQ(picture.pixelColor(2, 2), argb(theme.colors.surface));
        EXPECT_EQ(text->textColor(), argb(theme.colors.onSurface)); // inherited through the nesting
        EXPECT_GE(button->height(), 44);
    }
}

// A row too narrow for its buttons' texts: each button keeps the width of its text (the window
// grows to hold the row), and a short one still the theme's least width for its look.
TEST(AppThemeStyle, AButtonInARowTooNarrowKeepsItsTextAndAShortOneTheLeastWidth)
{
    // The least width that a button with a very short text must keep in each look; the empty
    // variant is a plain button.
    const struct {
        const char* variant;
        int leastWidth;
    } looks[] = {{"", 48},       {"text", 48}, {"filled", 64},  {"outlined", 64},
                 {"danger", 64}, {"chip", 48}, {"segment", 48}, {"fab", 56}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.variant);
        QWidget window;
        applyTheme(AppTheme::light(brandingProvider()), window);
        auto* row = new QHBoxLayout(&window);
        auto* wordy = new QPushButton(QStringLiteral("Se déconnecter du compte de l’entreprise"));
        auto* terse = new QPushButton(QStringLiteral("OK"));
        for (QPushButton* button : {wordy, terse}) {
            button->setProperty("variant", QString::fromLatin1(look.variant));
            row->addWidget(button);
        }
        // Narrower than the long text alone needs, so the row can only fit if the buttons shrink
        // or the window grows.
        window.resize(160, 80);
        window.show();
        QCoreApplication::processEvents();

        // The text's own advance plus 24 pixels, so that it isn't merely unclipped but keeps room
        // at its sides.
        EXPECT_GE(wordy->width(), wordy->fontMetrics().horizontalAdvance(wordy->text()) + 24);
        EXPECT_GE(wordy->width(), wordy->sizeHint().width());
        EXPECT_GE(terse->width(), look.leastWidth);
    }
}

// The keyboard focus draws one ring on the button's own border: inside it the button is drawn
// as it is unfocused (no platform focus box over the styled shape), and its size stays.
TEST(AppThemeStyle, AFocusedButtonShowsOneRingAndNothingInside)
{
    for (const char* variant : {"", "text", "filled", "outlined", "danger", "chip", "segment"}) {
        for (const AppTheme& theme :
             {AppTheme::light(brandingProvider()), AppTheme::dark(brandingProvider())}) {
            SCOPED_TRACE(variant);
            QWidget window;
            applyTheme(theme, window);
            auto* row = new QHBoxLayout(&window);
            auto* button = new QPushButton(QStringLiteral("Print"));
            button->setProperty("variant", QString::fromLatin1(variant));
            // A second button to hold the focus while the first is pictured without it.
            auto* other = new QPushButton(QStringLiteral("Edit"));
            row->addWidget(button);
            row->addWidget(other);
            // The stretch takes the spare width, which leaves the buttons at the size they ask
            // for; a focus style that asked for more would therefore show as a changed size.
            row->addStretch(1);
            window.resize(320, 80);
            window.show();
            QCoreApplication::processEvents();
            // The focus moves away first, and size and picture are taken in that state. Only then
            // does the button get the focus, so the two pictures differ by nothing but the focus.
            other->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QSize unfocusedSize = button->size();
            const QImage unfocused = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QImage focused = button->grab().toImage();

            EXPECT_EQ(button->size(), unfocusedSize);
            EXPECT_NE(focused, unfocused) << "the focus shows";
            // Inside the ring's band (the vertical touch margin, the ring and the corners' curve).
            const QRect inside = button->rect().adjusted(20, 14, -20, -14);
            // An empty rectangle would make the comparison below meaningless, so the button has to
            // be large enough to leave something inside. One 44 pixels high keeps a band of 44 -
            // 14 - 14 = 16.
            ASSERT_FALSE(inside.isEmpty());
            EXPECT_EQ(focused.copy(inside), unfocused.copy(inside)) << "nothing drawn inside";
        }
    }
}

// Opens a real popup in a window with plenty of room below the box, so an entry that is cut off
// can't be blamed on a lack of space.
TEST(AppThemeStyle, AComboBoxListShowsEveryEntryWithoutScrolling)
{
    QWidget window;
    applyTheme(AppTheme::light(brandingProvider()), window);
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("All locations"), QStringLiteral("Main Street"),
                     QStringLiteral("Central warehouse"), QStringLiteral("Old Town (closed)")});
    layout->addWidget(combo);
    layout->addStretch(1);
    window.resize(1280, 720);
    window.show();
    QCoreApplication::processEvents();

    combo->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // A maximum of 0 means the scroll bar has nowhere to go. The loop then checks each entry's
    // rectangle against the viewport, which also catches one that is cut at an edge.
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "no entry cut or scrolled away";
    for (int row = 0; row < combo->count(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(
            list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))));
    }
    combo->hidePopup();
}

// Fixes the answer to each value in turn, so that neither can pass just by matching the platform's
// own.
TEST(SystemAppearance, TestsFixTheAnswerAndReleaseIt)
{
    overrideSystemPrefersDark(true);
    EXPECT_TRUE(systemPrefersDark());
    overrideSystemPrefersDark(false);
    EXPECT_FALSE(systemPrefersDark());
    // The override is kept outside the test, so it is released at the end; otherwise later tests
    // in the process would still get the fixed answer.
    overrideSystemPrefersDark(std::nullopt);
    // The offscreen platform's palette is light.
    EXPECT_FALSE(systemPrefersDark());
}

} // namespace
} // namespace pos::test
