// The icons of the screens' buttons (the floating one, the kit's icon buttons, the back arrow)
// drawn in the button's text colour, and the marks inside their fields (the magnifier of the
// till's lists, the customers, the business functions and the module search; the scanner of the
// scan field; the date field's calendar) in the field's placeholder colour: in either theme, and
// again after the theme changes under them. The app's icons are drawn in black, which the dark
// theme loses.
#include "pos_app/screens/back_office/customers/customers_screen.h"
#include "pos_app/screens/back_office/dashboard_functions.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/online/online_catalog_screen.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/shell/module_search.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_back_button.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"

#include <QAction>
#include <QIcon>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

#include <optional>

namespace pos::test {
namespace {

using app::AppTheme;

// The tests take their expected colours from here as well as the theme they put on the screen, so
// they hold no colour values of their own and still pass when the branding's colours change.
AppTheme themeNamed(bool dark)
{
    return dark ? AppTheme::dark(app::brandingProvider())
                : AppTheme::light(app::brandingProvider());
}

// Draws the button and reads two of its pixels, one on the plus and one on the background. The
// last two cases change the theme under a button already shown, which fails if the icon keeps the
// colour it was first drawn in.
TEST(KitFloatingButton, ItsPlusTakesTheButtonTextColourInEachTheme)
{
    const struct {
        const char* name;
        bool dark;
        std::optional<bool> thenDark; // the theme put on the shown screen afterwards
    } cases[] = {
        {"light", false, std::nullopt},
        {"dark", true, std::nullopt},
        {"light, then dark", false, true},
        {"dark, then light", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        applyTheme(themeNamed(c.dark), screen);
        screen.resize(400, 300);
        QToolButton* button =
            app::floatingButton(&screen, app::appIcon(app::Icon::plus), QStringLiteral("Add"),
                                QStringLiteral("fab-add"), [] {});
        screen.show();
        QCoreApplication::processEvents();
        // The theme that must be visible in the end: the later one where the case has one,
        // otherwise the first. For "light, then dark" that is dark.
        const AppTheme shown = themeNamed(c.thenDark.value_or(c.dark));
        if (c.thenDark) {
            applyTheme(shown, screen);
            // Lets the change of theme reach the button before its picture is taken.
            QCoreApplication::processEvents();
        }

        // The middle of the button is the crossing of the plus's two strokes.
        const QImage picture = button->grab().toImage();
        const QPoint middle = button->rect().center();
        EXPECT_EQ(picture.pixelColor(middle), app::argb(shown.colors.onPrimary));
        // Three pixels in from the left edge at half height lies on the button's background, clear
        // of the plus.
        EXPECT_EQ(picture.pixelColor(3, middle.y()), app::argb(shown.colors.primary));
    }
}

// The end corner is at the right on a left-to-right page and at the left on a right-to-left one,
// 16 pixels from the edge. QRect::right() is the last pixel inside the rectangle, so on a screen
// 600 wide the button must end at 600 - 1 - 16 = 583, while in the other direction it must begin
// at 16.
TEST(KitFloatingButton, AWideOneShowsItsWholeLabelBesideItsIconInTheScreensEndCorner)
{
    const QString label = QStringLiteral("New purchase order");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QWidget screen;
        screen.setLayoutDirection(direction);
        applyTheme(themeNamed(false), screen);
        screen.resize(600, 400);
        QToolButton* button = app::wideFloatingButton(&screen, app::appIcon(app::Icon::plus), label,
                                                      QStringLiteral("po-new"), [] {});
        screen.show();
        QCoreApplication::processEvents();

        EXPECT_EQ(button->text(), label);
        EXPECT_EQ(button->accessibleName(), label);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // A lower bound that leaves out the padding: a narrower button would have to cut its label
        // or its icon.
        EXPECT_GE(button->width(),
                  button->fontMetrics().horizontalAdvance(label) + button->iconSize().width());
        EXPECT_TRUE(screen.rect().contains(button->geometry()));
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(button->geometry().right(), screen.width() - 1 - 16);
        else
            EXPECT_EQ(button->geometry().left(), 16);
    }
}

// A floating button lies over the page and takes no room in its layout, so without extra space the
// last row would stay hidden beneath it even at the end of the scroll. The cases pair both kinds
// of button with different body shapes, since the room has to be there whatever padding the shape
// brings.
TEST(KitFloatingButton, AScrolledListLeavesRoomUnderItsLastRowForIt)
{
    using Float = QToolButton* (*)(QWidget*);
    const struct {
        const char* name;
        app::BodyShape shape;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // screen comes in as an argument.
        Float button;
    } cases[] = {
        {"an icon over a list across the page", app::listColumn(),
         [](QWidget* screen) {
             return app::floatingButton(screen, app::appIcon(app::Icon::plus),
                                        QStringLiteral("Add store"), QStringLiteral("fab"), [] {});
         }},
        {"a label over an unpadded list", app::unpadded(),
         [](QWidget* screen) {
             return app::wideFloatingButton(screen, app::appIcon(app::Icon::plus),
                                            QStringLiteral("Record an expense"),
                                            QStringLiteral("fab"), [] {});
         }},
        {"a label over a centred column", app::centredColumn(900),
         [](QWidget* screen) {
             return app::wideFloatingButton(screen, app::appIcon(app::Icon::personAdd),
                                            QStringLiteral("Add employee"), QStringLiteral("fab"),
                                            [] {});
         }},
    };
    for (const auto& c : cases) {
        // A screen may make its button before or after its body, and the room must be there in
        // either order.
        for (const bool pageFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (pageFirst ? ", the page made first" : ", the button made first"));
            QWidget screen;
            applyTheme(themeNamed(false), screen);
            screen.resize(400, 600);
            auto* column = new QVBoxLayout(&screen);
            // Without margins the body fills the screen to its lower edge, where the button
            // floats.
            column->setContentsMargins(0, 0, 0, 0);
            QToolButton* button = pageFirst ? nullptr : c.button(&screen);
            QList<QWidget*> rows;
            // Thirty rows of 56 pixels make 1680, well over the screen's height of 600, so the
            // list has to scroll.
            for (int i = 0; i < 30; ++i) {
                auto* row = new QWidget;
                row->setFixedHeight(56);
                rows.append(row);
            }
            QWidget* body = app::scrolledBody(rows, c.shape, 0);
            column->addWidget(body);
            if (pageFirst)
                button = c.button(&screen);
            screen.show();
            QCoreApplication::processEvents();
            auto* area = qobject_cast<QScrollArea*>(body);
            ASSERT_TRUE(area);
            // The scroll bar knows its maximum only after the layout has run, which is why the
            // events are processed before this line. They are processed again after it so that the
            // rows have moved when they are measured.
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            // The row is a child of the scrolled content, so its place is mapped to the screen,
            // where the button's geometry is measured too.
            const QRect last(rows.last()->mapTo(&screen, QPoint(0, 0)), rows.last()->size());
            EXPECT_LT(last.bottom(), button->geometry().top())
                << "scrolled to its end, the last row stands clear above the button";
        }
    }
}

// The colour of the icon's solid strokes at `size` (on a screen of `ratio` device pixels to a
// logical one: thin strokes are solid only with more pixels); none when it has none.
std::optional<QColor> strokeColour(const QIcon& icon, QSize size, qreal ratio = 1)
{
    const QImage picture = icon.pixmap(size, ratio).toImage();
    // Stops at the first fully opaque pixel, row by row from the top. The smoothed edges of a
    // stroke are partly transparent and are passed over. One pixel can stand for the whole icon
    // only when its strokes share one colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).alpha() == 255)
                return picture.pixelColor(x, y);
    return std::nullopt;
}

// As the button shows it.
std::optional<QColor> strokeColour(const QToolButton& button)
{
    return strokeColour(button.icon(), button.iconSize());
}

// Each button is shown in one theme and then put under the other, in both orders. The same widget
// is kept through the change, so an icon coloured once when it was made fails the second check.
TEST(KitIconButtons, TheirIconsTakeTheTextColourInEachThemeAndFollowItsChange)
{
    using Make = QToolButton* (*)();
    const struct {
        const char* name;
        Make make;
    } buttons[] = {
        {"icon button",
         [] {
             return app::iconButton(app::appIcon(app::Icon::bin), QStringLiteral("Delete"),
                                    QStringLiteral("delete"), [] {});
         }},
        {"back arrow", []() -> QToolButton* { return new app::PageBackButton; }},
        // The title rows' exports: a menu of formats behind the icon.
        {"menu button",
         [] {
             auto* menu = new QMenu;
             menu->addAction(QStringLiteral("CSV"));
             return app::iconMenuButton(app::appIcon(app::Icon::download), QStringLiteral("Export"),
                                        QStringLiteral("export"), menu);
         }},
    };
    QLocale::setDefault(QLocale(QStringLiteral("en_US"))); // the back arrow's tooltip
    for (const auto& made : buttons) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(made.name) +
                         (dark ? " dark, then light" : " light, then dark"));
            QWidget screen;
            applyTheme(themeNamed(dark), screen);
            QToolButton* button = made.make();
            // The button is made without a parent and comes under the screen's theme only here. Qt
            // hides a widget when it gets a new parent, so it has to be shown again.
            button->setParent(&screen);
            button->show();
            screen.show();
            QCoreApplication::processEvents();
            // The colour is compared as an optional, so an icon without solid strokes fails the
            // check instead of being read as some colour.
            EXPECT_EQ(strokeColour(*button), app::argb(themeNamed(dark).colors.onSurface));
            applyTheme(themeNamed(!dark), screen);
            QCoreApplication::processEvents();
            EXPECT_EQ(strokeColour(*button), app::argb(themeNamed(!dark).colors.onSurface));
        }
    }
}

// The colour of the solid strokes of the field's own mark; none when it shows no such mark.
std::optional<QColor> markColour(const QLineEdit& field)
{
    // The size the field shows its marks at.
    const int markSize = field.style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, &field);
    // The first action that has an icon and is not the clear button decides; actions without an
    // icon are passed over. The icon is drawn at two device pixels to a logical one, because its
    // thin strokes may have no solid pixel at one.
    for (const QAction* action : field.actions()) {
        // The clear button is the style's, not the field's own mark.
        if (action->objectName() != QLatin1String("_q_qlineeditclearaction") &&
            !action->icon().isNull())
            return strokeColour(action->icon(), QSize(markSize, markSize), 2);
    }
    return std::nullopt;
}

// Adds nothing to the module fixture; it gives these checks their own suite name and the providers
// that some of the fields need.
class SearchFieldIconsTest : public ModuleTest {};

TEST_F(SearchFieldIconsTest, TheirMarksTakeTheTextColourInEachThemeAndFollowItsChange)
{
    // Each place puts its field into `screen` and gives the field back.
    using Place = std::function<QLineEdit*(QWidget & screen)>;
    // Needs a layout on the screen already, so the loop below makes one before it calls a place.
    // It gives the part back so that a place can add it and use it in one expression.
    const auto within = [](QWidget& screen, QWidget* part) {
        screen.layout()->addWidget(part);
        return part;
    };
    // The places reach their fields in different ways: some widgets hand theirs out or are the
    // field themselves, and for the others it is looked up by object name among the screen's
    // children.
    const struct {
        const char* name;
        Place place;
    } places[] = {
        {"the till's list page",
         [&](QWidget& screen) {
             const app::ListPageParts parts =
                 app::makeListPage(&screen, {.search = QStringLiteral("list-search")}, 0, {}, {});
             within(screen, parts.statusChoice);
             // The body comes as a bare layout, so it needs a widget of its own before it can go
             // into the screen's column.
             within(screen, new QWidget)->setLayout(parts.body);
             return static_cast<QLineEdit*>(within(screen, parts.search));
         }},
        {"the customers",
         [&](QWidget& screen) {
             within(screen, new app::CustomersScreen(providers));
             return screen.findChild<QLineEdit*>(QStringLiteral("customer-search"));
         }},
        {"the business functions",
         [&](QWidget& screen) {
             return static_cast<app::BusinessFunctions*>(
                        within(screen, new app::BusinessFunctions({}, {}, true, {}, {})))
                 ->searchField();
         }},
        {"the module search",
         [](QWidget& screen) {
             // The search puts itself over the screen, so it is not added to the column.
             app::showModuleSearch(&screen, {}, {});
             return screen.findChild<QLineEdit*>(QStringLiteral("module-search-field"));
         }},
        {"the scan field",
         [&](QWidget& screen) {
             return static_cast<app::ScanField*>(
                        within(screen, new app::ScanField(providers, [](const QString&) {})))
                 ->field();
         }},
        {"the online catalogue",
         [&](QWidget& screen) {
             within(screen, new app::OnlineCatalogScreen(providers));
             return screen.findChild<QLineEdit*>(QStringLiteral("online-search"));
         }},
        {"the password field, its text shown",
         [&](QWidget& screen) {
             auto* password =
                 new app::PasswordField(QStringLiteral("Password"), QStringLiteral("password"));
             within(screen, password);
             password->setObscured(false); // the other mark, put on after the first
             return password->edit();
         }},
        {"the date field",
         [&](QWidget& screen) {
             // The cast holds only as long as the date field is itself a line edit.
             return static_cast<QLineEdit*>(within(
                 screen, new app::DateField(QStringLiteral("From"), QStringLiteral("2026-03-01"))));
         }},
    };
    for (const auto& place : places) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(place.name) +
                         (dark ? ", dark then light" : ", light then dark"));
            // Each round has a new screen, and the field goes with it, so no mark coloured in an
            // earlier round can be reused.
            QWidget screen;
            screen.resize(800, 600);
            new QVBoxLayout(&screen);
            applyTheme(themeNamed(dark), screen);
            QLineEdit* field = place.place(screen);
            // A lookup by object name gives null once a field is renamed. The test ends here then,
            // before the field is used below.
            ASSERT_NE(field, nullptr);
            screen.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(markColour(*field), themeNamed(dark).color(&app::ColorScheme::onSurface));
            // The field is neither rebuilt nor asked to refresh; the mark has to follow the change
            // of theme by itself.
            applyTheme(themeNamed(!dark), screen);
            QCoreApplication::processEvents();
            EXPECT_EQ(markColour(*field), themeNamed(!dark).color(&app::ColorScheme::onSurface));
        }
    }
}

} // namespace
} // namespace pos::test
