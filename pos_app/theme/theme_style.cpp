// Generates the palette and the style sheet from a theme's roles, type scale and control defaults.
#include "pos_app/theme/theme_style.h"

#include "pos_app/theme/app_theme.h"

#include <QPalette>
#include <QString>

namespace pos::app {
namespace {

QString css(std::uint32_t color, double opacity = 1.0)
{
    if (color == 0)
        return QStringLiteral("transparent");
    const QColor c = argb(color);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(qRound(c.alpha() * opacity));
}

QString font(const TextStyle& style)
{
    return QStringLiteral("font-size: %1pt; font-weight: %2;")
        .arg(style.size * 72.0 / 96.0)
        .arg(style.weight);
}

QString px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

// Vertical margin that pads a control of `height` to the touch target.
int touchPadding(int height)
{
    return height >= AppTheme::minTouchTarget ? 0 : (AppTheme::minTouchTarget - height + 1) / 2;
}

class SheetWriter {
public:
    explicit SheetWriter(const AppTheme& theme) : t(theme), c(theme.colors), d(theme.components) {}

    QString write()
    {
        base();
        buttons();
        textFields();
        containers();
        listsAndTables();
        navigation();
        feedback();
        return m_sheet;
    }

private:
    void rule(const QString& selector, const QString& body)
    {
        m_sheet += selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
    }

    // Style sheets stop Qt's palette and font propagation, so the text colour, selection colours
    // and fonts every widget inherits are given here too: the sheet alone themes a window.
    void base()
    {
        QStringList families;
        for (const QString& family : t.fontFamilies)
            families << QLatin1Char('"') + family + QLatin1Char('"');
        rule(QStringLiteral("QWidget"),
             QStringLiteral("color: %1; selection-background-color: %2; selection-color: %3; "
                            "font-family: %4; %5")
                 .arg(css(c.onSurface), css(c.primary), css(c.onPrimary),
                      families.join(QStringLiteral(", ")), font(t.text[TextRole::bodyMedium])));
        // Screens pick a type-scale style for any text with the `textStyle` property.
        for (std::size_t i = 0; i < textRoleCount; ++i) {
            const auto role = static_cast<TextRole>(i);
            rule(QStringLiteral("[textStyle=\"%1\"]").arg(textRoleName(role)), font(t.text[role]));
        }
        rule(QStringLiteral("QAbstractItemView"),
             QStringLiteral("background: %1; alternate-background-color: %2;")
                 .arg(css(d.cardBackground), css(c.surfaceContainerLow)));
    }

    // A style sheet's min-width and min-height widen a button's size hint, and also become its
    // minimum size, which a layout honours instead of the size hint: a tight row would squeeze a
    // long text below its own width. The style sets properties after the minimum size, so this
    // clears it again: the size hint is the least a layout gives, the theme's minimum and the
    // text's width whichever is wider (a button's size policy never shrinks below its hint).
    static constexpr auto leastSizeIsSizeHint = QLatin1String("qproperty-minimumSize: 0px 0px;");

    void buttons()
    {
        const QString shape =
            QStringLiteral("border-radius: %1; padding: 0 %2; margin: %3 0; %4")
                .arg(px(d.buttonRadius), px(d.buttonInsetHorizontal),
                     px(touchPadding(d.buttonMinHeight)), font(t.text[TextRole::labelLarge]));
        const QString size =
            QStringLiteral("min-width: %1; min-height: %2;")
                .arg(px(d.buttonMinWidth - 2 * d.buttonInsetHorizontal), px(d.buttonMinHeight));
        const QString disabled = QStringLiteral("color: %1; background: %2; border-color: %2;")
                                     .arg(css(c.onSurface, 0.38), css(c.onSurface, 0.12));
        // A plain push button is a text button, as in dialogs; screens choose the others.
        rule(QStringLiteral("QPushButton, QPushButton[variant=\"text\"]"),
             QStringLiteral("background: transparent; border: none; color: %1; border-radius: %2; "
                            "padding: 0 12px; margin: %3 0; min-width: %4; min-height: %5; %6 %7")
                 .arg(css(c.primary), px(d.buttonRadius), px(touchPadding(d.textButtonMinHeight)),
                      px(d.textButtonMinWidth - 24), px(d.textButtonMinHeight),
                      font(t.text[TextRole::labelLarge]), leastSizeIsSizeHint));
        rule(QStringLiteral("QPushButton:hover, QPushButton[variant=\"text\"]:hover"),
             QStringLiteral("background: %1;").arg(css(c.primary, 0.08)));
        rule(QStringLiteral("QPushButton:pressed, QPushButton[variant=\"text\"]:pressed"),
             QStringLiteral("background: %1;").arg(css(c.primary, 0.12)));
        rule(QStringLiteral("QPushButton:disabled"),
             QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));
        // A button's menu arrow beside its text: by default it sits in the corner of the margin
        // that gives the button its touch height, apart from the text it belongs to.
        rule(QStringLiteral("QPushButton::menu-indicator"),
             QStringLiteral("subcontrol-origin: padding; subcontrol-position: center right;"));

        rule(QStringLiteral("QPushButton[variant=\"filled\"]"),
             QStringLiteral("background: %1; color: %2; border: none; %3 %4")
                 .arg(css(c.primary), css(c.onPrimary), shape, size));
        rule(QStringLiteral("QPushButton[variant=\"filled\"]:hover"),
             QStringLiteral("background: %1;").arg(css(mix(c.primary, c.onPrimary, 0.08))));
        rule(QStringLiteral("QPushButton[variant=\"filled\"]:pressed"),
             QStringLiteral("background: %1;").arg(css(mix(c.primary, c.onPrimary, 0.12))));
        rule(QStringLiteral("QPushButton[variant=\"filled\"]:disabled"), disabled);
        // Labels laid inside a filled button (a label beside its key cap) take its text colour.
        rule(QStringLiteral("QPushButton[variant=\"filled\"] QLabel"),
             QStringLiteral("color: %1;").arg(css(c.onPrimary)));
        // A destructive action: filled in the error colour.
        rule(QStringLiteral("QPushButton[variant=\"danger\"]"),
             QStringLiteral("background: %1; color: %2; border: none; %3 %4")
                 .arg(css(c.error), css(c.onError), shape, size));
        rule(QStringLiteral("QPushButton[variant=\"danger\"]:disabled"), disabled);

        rule(QStringLiteral("QPushButton[variant=\"outlined\"]"),
             QStringLiteral("background: %1; color: %2; border: 1px solid %3; %4 %5")
                 .arg(css(d.outlinedButtonBackground), css(c.onSurface), css(c.outlineVariant),
                      shape, size));
        rule(QStringLiteral("QPushButton[variant=\"outlined\"]:hover"),
             QStringLiteral("background: %1;").arg(css(c.onSurface, 0.06)));
        rule(QStringLiteral("QPushButton[variant=\"outlined\"]:disabled"),
             QStringLiteral("color: %1; border-color: %2;")
                 .arg(css(c.onSurface, 0.38), css(c.onSurface, 0.12)));

        rule(QStringLiteral("QPushButton[variant=\"segment\"]"),
             QStringLiteral("background: transparent; color: %1; border: 1px solid %2; "
                            "border-radius: 0; padding: 0 12px; margin: %3 0; min-height: 40px; %4")
                 .arg(css(c.onSurface), css(c.outlineVariant), px(touchPadding(40)),
                      font(t.text[TextRole::labelLarge])));
        rule(QStringLiteral("QPushButton[variant=\"segment\"]:checked"),
             QStringLiteral("background: %1; color: %2;")
                 .arg(css(c.primaryContainer), css(c.onPrimaryContainer)));

        rule(QStringLiteral("QPushButton[variant=\"chip\"]"),
             QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 16px; "
                            "padding: 0 12px; margin: %4 0; min-height: 30px; %5")
                 .arg(css(d.chipBackground), css(c.onSurfaceVariant), css(c.outlineVariant),
                      px(touchPadding(32)), font(t.text[TextRole::labelMedium])));
        rule(QStringLiteral("QPushButton[variant=\"chip\"]:checked"),
             QStringLiteral("background: %1; color: %2;")
                 .arg(css(c.primaryContainer), css(c.onPrimaryContainer)));

        // Shadows are not a style-sheet property: the widget showing the button adds its elevation.
        rule(QStringLiteral("QPushButton[variant=\"fab\"], QToolButton[variant=\"fab\"]"),
             QStringLiteral("background: %1; color: %2; border: none; border-radius: %3; "
                            "min-width: 56px; min-height: 56px; padding: 0 16px; %4 %5")
                 .arg(css(c.primary), css(c.onPrimary), px(d.fabRadius),
                      font(t.text[TextRole::labelLarge]), leastSizeIsSizeHint));
        focusRings();
    }

    // A focused button shows one ring on its own border, as fields and rows do, in place of the
    // platform's focus box that would be drawn over the styled shape. The ring takes its width
    // from the padding and the least height, so neither the text nor the button's size moves.
    void focusRings()
    {
        rule(QStringLiteral("QPushButton:focus, QToolButton:focus"),
             QStringLiteral("outline: none;"));
        const int ring = AppTheme::focusRingWidth;
        const auto focused = [&](const QString& selector, int border, int insetHorizontal,
                                 int minHeight, const QString& color) {
            const int taken = ring - border;
            rule(selector,
                 QStringLiteral("border: %1 solid %2; padding: 0 %3; min-height: %4;")
                     .arg(px(ring), color, px(insetHorizontal - taken), px(minHeight - 2 * taken)));
        };
        focused(QStringLiteral("QPushButton:focus, QPushButton[variant=\"text\"]:focus"), 0, 12,
                d.textButtonMinHeight, css(c.primary));
        // On a fill of the primary colour the ring is drawn in the text's colour.
        focused(QStringLiteral("QPushButton[variant=\"filled\"]:focus"), 0, d.buttonInsetHorizontal,
                d.buttonMinHeight, css(c.onPrimary, 0.8));
        focused(QStringLiteral("QPushButton[variant=\"danger\"]:focus"), 0, d.buttonInsetHorizontal,
                d.buttonMinHeight, css(c.onError, 0.8));
        focused(QStringLiteral("QPushButton[variant=\"outlined\"]:focus"), 1,
                d.buttonInsetHorizontal, d.buttonMinHeight, css(c.primary));
        focused(QStringLiteral("QPushButton[variant=\"segment\"]:focus"), 1, 12, 40,
                css(c.primary));
        focused(QStringLiteral("QPushButton[variant=\"chip\"]:focus"), 1, 12, 30, css(c.primary));
    }

    void textFields()
    {
        const QString fields = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, "
                                              "QDoubleSpinBox, QDateEdit, QComboBox");
        rule(fields,
             QStringLiteral("background: %1; color: %2; border: 1px solid %3; "
                            "border-radius: %4; padding: %5 %6; %7")
                 .arg(css(d.textFieldFill), css(c.onSurface), css(c.outlineVariant),
                      px(d.textFieldRadius), px(d.textFieldInsetVertical - 1),
                      px(d.textFieldInsetHorizontal - 1), font(t.text[TextRole::bodyLarge])));
        // The thicker focused border takes its width from the inset, so the text does not move.
        const int focusedInset = d.textFieldFocusedBorder;
        rule(QStringLiteral(
                 "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, "
                 "QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QComboBox:focus"),
             QStringLiteral("border: %1 solid %2; padding: %3 %4;")
                 .arg(px(d.textFieldFocusedBorder), css(c.primary),
                      px(d.textFieldInsetVertical - focusedInset),
                      px(d.textFieldInsetHorizontal - focusedInset)));
        rule(QStringLiteral("QLineEdit[error=\"true\"], QTextEdit[error=\"true\"], "
                            "QPlainTextEdit[error=\"true\"], QComboBox[error=\"true\"]"),
             QStringLiteral("border-color: %1;").arg(css(c.error)));
        // The drop-down part sits inside the field's own border, without a frame of its own; a
        // styled drop-down loses the platform's arrow, so it gets the theme's.
        rule(QStringLiteral("QComboBox::drop-down"),
             QStringLiteral("subcontrol-origin: padding; subcontrol-position: center right; "
                            "border: none; width: 24px;"));
        // The list drops below the box, as tall as its entries: the menu-like popup that opens over
        // the box sized itself a little short of the styled entries and cut the last one.
        rule(QStringLiteral("QComboBox"), QStringLiteral("combobox-popup: 0;"));
        // The highlight shows the current entry; the platform's dotted focus box around it too.
        rule(QStringLiteral("QComboBox QAbstractItemView"), QStringLiteral("outline: 0;"));
        rule(QStringLiteral("QComboBox::down-arrow"),
             QStringLiteral("image: url(:/assets/theme/combo_arrow_%1.png); width: 12px; "
                            "height: 8px;")
                 .arg(t.brightness == Brightness::dark ? QStringLiteral("dark")
                                                       : QStringLiteral("light")));
        rule(QStringLiteral("QLineEdit:disabled, QComboBox:disabled"),
             QStringLiteral("color: %1; border-color: %2;")
                 .arg(css(c.onSurface, 0.38), css(c.onSurface, 0.12)));
    }

    void containers()
    {
        const QString card =
            QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3;")
                .arg(css(d.cardBackground), css(c.outlineVariant), px(d.cardRadius));
        rule(QStringLiteral("QFrame[variant=\"card\"]"),
             card + QStringLiteral(" margin: %1 0;").arg(px(d.cardMarginVertical)));
        rule(QStringLiteral("QFrame[variant=\"flat-card\"]"), card);
        rule(QStringLiteral("QFrame[variant=\"divider\"]"),
             QStringLiteral("background: %1; border: none; min-height: 1px; max-height: 1px;")
                 .arg(css(c.outlineVariant)));
        // Across the top of a page, above its content: a message with its actions.
        rule(QStringLiteral("QWidget[variant=\"banner\"]"),
             QStringLiteral("background: %1; border: none; border-bottom: 1px solid %2;")
                 .arg(css(c.surfaceContainer), css(c.outlineVariant)));
        rule(QStringLiteral("QFrame[variant=\"top-bar\"], QToolBar"),
             QStringLiteral("background: %1; color: %2; border: none; border-bottom: 1px solid %3;")
                 .arg(css(d.appBarBackground), css(c.onSurface), css(c.outlineVariant)));
        rule(QStringLiteral("QDialog"),
             QStringLiteral("background: %1;").arg(css(d.dialogBackground)));
        rule(QStringLiteral("QFrame[variant=\"sheet\"]"),
             QStringLiteral("background: %1; border: none; border-top-left-radius: %2; "
                            "border-top-right-radius: %2;")
                 .arg(css(d.sheetBackground), px(d.sheetRadius)));
    }

    void listsAndTables()
    {
        rule(QStringLiteral("QListView::item"),
             QStringLiteral("border-radius: %1; padding: %2 %3; color: %4;")
                 .arg(px(d.listTileRadius), px(d.listTileMinInsetVertical),
                      px(d.listTileInsetHorizontal), css(c.onSurface)));
        rule(QStringLiteral("QListView::item:selected"),
             QStringLiteral("background: %1; color: %2;")
                 .arg(css(c.primaryContainer), css(c.onPrimaryContainer)));
        rule(QStringLiteral("QTableView"),
             QStringLiteral("gridline-color: %1; border: none;").arg(css(c.outlineVariant)));
        rule(QStringLiteral("QTableView::item"),
             QStringLiteral("padding: 0 %1;").arg(px(d.tableColumnSpacing / 2)));
        rule(QStringLiteral("QHeaderView::section"),
             QStringLiteral("background: %1; color: %2; border: none; border-bottom: 1px solid %3; "
                            "padding: 8px %4; %5")
                 .arg(css(d.tableHeadingBackground), css(c.onSurfaceVariant), css(c.outlineVariant),
                      px(d.tableSideMargin), font(t.text[TextRole::labelLarge])));
    }

    // The vertical bar of the scroll areas under `area`: only its handle shows, on no track and
    // without arrows, so where the handle stands is where the view is.
    // A bar of `thickness` pixels with a rounded handle, no track and no arrows.
    void slimScrollBar(const QString& area, Qt::Orientation orientation, int thickness,
                       std::uint32_t handle)
    {
        const bool vertical = orientation == Qt::Vertical;
        const QString along =
            vertical ? QStringLiteral(":vertical") : QStringLiteral(":horizontal");
        const QString across = vertical ? QStringLiteral("width") : QStringLiteral("height");
        const QString length = vertical ? QStringLiteral("height") : QStringLiteral("width");
        rule(area + QStringLiteral(" QScrollBar") + along,
             QStringLiteral("background: transparent; %1: %2; margin: 0;")
                 .arg(across, px(thickness)));
        rule(area + QStringLiteral(" QScrollBar::handle") + along,
             QStringLiteral("background: %1; border-radius: %2; min-%3: 32px;")
                 .arg(css(handle), px(thickness / 2), length));
        QStringList parts;
        for (const char* part : {"add-line", "sub-line", "add-page", "sub-page"})
            parts << area + QStringLiteral(" QScrollBar::") + QLatin1String(part) + along;
        rule(parts.join(QStringLiteral(", ")),
             QStringLiteral("background: none; %1: 0;").arg(length));
    }

    void navigation()
    {
        rule(QStringLiteral("QTabWidget::pane"),
             QStringLiteral("border: none; border-top: 1px solid %1;").arg(css(c.outlineVariant)));
        rule(QStringLiteral("QTabBar::tab"),
             QStringLiteral("background: transparent; color: %1; border: none; "
                            "border-bottom: 3px solid transparent; padding: 12px 16px; %2")
                 .arg(css(c.onSurfaceVariant), font(t.text[TextRole::labelLarge])));
        rule(QStringLiteral("QTabBar::tab:selected"),
             QStringLiteral("color: %1; border-bottom-color: %1;").arg(css(c.primary)));

        rule(QStringLiteral("QListView[variant=\"navigation-rail\"]"),
             QStringLiteral("background: %1; border: none; min-width: %2;")
                 .arg(css(d.navigationBackground), px(d.railMinWidth)));
        rule(QStringLiteral("QListView[variant=\"navigation-rail\"]::item"),
             QStringLiteral("color: %1; border-radius: %2; %3")
                 .arg(css(c.onSurfaceVariant), px(d.railIndicatorRadius),
                      font(withWeight(t.text[TextRole::labelLarge], 500))));
        rule(QStringLiteral("QListView[variant=\"navigation-rail\"]::item:selected"),
             QStringLiteral("background: %1; color: %2; %3")
                 .arg(css(c.primaryContainer), css(c.primary), font(t.text[TextRole::labelLarge])));
        // The workspace rail scrolls behind a slim bar that leaves its narrow rows their width.
        slimScrollBar(QStringLiteral("QScrollArea[variant=\"navigation-rail\"]"), Qt::Vertical, 6,
                      c.outlineVariant);
        // A page's bar: the platform's light handle on a darker track reads the other way round.
        slimScrollBar(QStringLiteral("QScrollArea[variant=\"page\"]"), Qt::Vertical, 8, c.outline);
        // A chip row wider than its room shows a slim bar under the chips.
        slimScrollBar(QStringLiteral("QScrollArea[variant=\"chip-strip\"]"), Qt::Horizontal, 6,
                      c.outlineVariant);
        rule(QStringLiteral("QFrame[variant=\"navigation-bar\"]"),
             QStringLiteral("background: %1; border: none; min-height: %2; max-height: %2;")
                 .arg(css(d.navigationBackground), px(d.navigationBarHeight)));
    }

    void feedback()
    {
        rule(QStringLiteral("QProgressBar"),
             QStringLiteral("background: %1; border: none; border-radius: 2px; max-height: 4px;")
                 .arg(css(c.surfaceContainerHighest)));
        rule(QStringLiteral("QProgressBar::chunk"),
             QStringLiteral("background: %1; border-radius: 2px;").arg(css(c.primary)));
        rule(QStringLiteral("QToolTip"),
             QStringLiteral("background: %1; color: %2; border: none; border-radius: %3; "
                            "padding: 4px 8px; %4")
                 .arg(css(d.tooltipBackground), css(d.tooltipText), px(d.tooltipRadius),
                      font(t.text[TextRole::bodySmall])));
        rule(QStringLiteral("QFrame[variant=\"snack-bar\"]"),
             QStringLiteral("background: %1; border: none; border-radius: %2;")
                 .arg(css(d.snackBarBackground), px(d.snackBarRadius)));
        rule(QStringLiteral("QFrame[variant=\"snack-bar\"] QLabel"),
             QStringLiteral("color: %1;").arg(css(c.inverseOnSurface)));
        rule(QStringLiteral("QFrame[variant=\"snack-bar\"] QPushButton"),
             QStringLiteral("color: %1; background: transparent;").arg(css(c.inversePrimary)));
    }

    static TextStyle withWeight(TextStyle style, int weight)
    {
        style.weight = weight;
        return style;
    }

    // `over` laid on `base` at `amount`, opaque: the hover and press layers of filled controls.
    static std::uint32_t mix(std::uint32_t base, std::uint32_t over, double amount)
    {
        const QColor b = argb(base), o = argb(over);
        auto channel = [&](int from, int to) { return qRound(from + (to - from) * amount); };
        return QColor(channel(b.red(), o.red()), channel(b.green(), o.green()),
                      channel(b.blue(), o.blue()))
            .rgba();
    }

    const AppTheme& t;
    const ColorScheme& c;
    const ComponentDefaults& d;
    QString m_sheet;
};

} // namespace

QPalette themePalette(const AppTheme& theme)
{
    const ColorScheme& c = theme.colors;
    const ComponentDefaults& d = theme.components;
    QPalette palette;
    auto set = [&](QPalette::ColorRole role, std::uint32_t color) {
        palette.setColor(QPalette::All, role, argb(color));
    };
    set(QPalette::Window, c.surface);
    set(QPalette::WindowText, c.onSurface);
    set(QPalette::Base, d.textFieldFill);
    set(QPalette::AlternateBase, c.surfaceContainerLow);
    set(QPalette::Text, c.onSurface);
    set(QPalette::Button, c.surfaceContainer);
    set(QPalette::ButtonText, c.onSurface);
    set(QPalette::BrightText, c.error);
    set(QPalette::Highlight, c.primary);
    set(QPalette::HighlightedText, c.onPrimary);
    set(QPalette::Link, c.primary);
    set(QPalette::LinkVisited, c.primary);
    set(QPalette::PlaceholderText, c.onSurfaceVariant);
    set(QPalette::ToolTipBase, d.tooltipBackground);
    set(QPalette::ToolTipText, d.tooltipText);
    set(QPalette::Light, c.surfaceContainerLowest);
    set(QPalette::Midlight, c.surfaceContainerHigh);
    set(QPalette::Mid, c.outlineVariant);
    set(QPalette::Dark, c.outline);
    set(QPalette::Shadow, c.shadow);
    QColor disabledText = argb(c.onSurface);
    disabledText.setAlphaF(0.38f);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

QString themeStyleSheet(const AppTheme& theme)
{
    return SheetWriter(theme).write();
}

} // namespace pos::app
