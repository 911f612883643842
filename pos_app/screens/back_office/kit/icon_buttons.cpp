// The icon buttons and the floating button's corner.
#include "pos_app/screens/back_office/kit/icon_buttons.h"

#include "pos_app/screens/common/floating_room.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/menu_placement.h"
#include "pos_app/ui/tappable_keys.h"

#include <QEvent>
#include <QMenu>
#include <QToolButton>

namespace pos::app {
namespace {

// Builds tool buttons that show an icon, open a menu or float over a screen. All of them start
// from the same plain icon button; the floating ones are then reparented to the screen and given a
// helper object that watches the screen's events and moves the button back to its corner. Text and
// style must be set before a button is floated, since its size is measured then.
constexpr int floatingMargin = 16;

// Keeps the floating button in its corner of the screen it floats over.
class CornerKeeper : public QObject {
public:
    // The keeper is the button's child and is deleted with it, which also ends the event filter,
    // so nobody else has to hold or free it.
    CornerKeeper(QWidget* screen, QToolButton* button)
        : QObject(button), m_screen(screen), m_button(button)
    {
        screen->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_screen &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange ||
             event->type() == QEvent::Show))
            place();
        // The event is only observed; returning true would keep the screen from handling its own
        // resize.
        return false;
    }

private:
    void place()
    {
        // For a button of 56 by 56 on a screen of 800 by 600, y is 600 - 56 - 16 = 528 and x is
        // 800 - 56 - 16 = 728, or 16 when right to left. The room reserved is 56 + 2 * 16 = 88,
        // the button with a margin above and below.
        const QSize size = m_button->sizeHint();
        const int y = m_screen->height() - size.height() - floatingMargin;
        const int x = m_screen->layoutDirection() == Qt::RightToLeft
            ? floatingMargin
            : m_screen->width() - size.width() - floatingMargin;
        m_button->setGeometry(QRect(QPoint(x, y), size));
        // Keeps the button above sibling widgets that would otherwise cover it.
        m_button->raise();
        reserveFloatingRoom(m_screen, size.height() + 2 * floatingMargin);
    }

    QWidget* m_screen;
    QToolButton* m_button;
};

// Floats `button` over the lower end corner of `screen`, its icon in the button's own text colour,
// which the theme sets against its fill.
QToolButton* floatOver(QWidget* screen, QToolButton* button, const QIcon& icon)
{
    button->setParent(screen);
    button->setProperty("variant", QStringLiteral("fab"));
    // Replaces the icon that iconButton set at the style's size with a larger one.
    setButtonIcon(button, icon, 24);
    new CornerKeeper(screen, button);
    // setParent hides a widget, so it has to be shown again explicitly.
    button->show();
    return button;
}

} // namespace

QToolButton* iconButton(const QIcon& icon, const QString& tooltip, const QString& key,
                        std::function<void()> onPress)
{
    auto* button = new QToolButton;
    button->setObjectName(key);
    // At the style's own size, in the colour of the button's text.
    setButtonIcon(button, icon, button->iconSize().width());
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    takeEnterAsPress(button);
    QObject::connect(button, &QToolButton::clicked, button,
                     [onPress = std::move(onPress)] { onPress(); });
    return button;
}

QToolButton* iconMenuButton(const QIcon& icon, const QString& tooltip, const QString& key,
                            QMenu* menu)
{
    // The press handler is empty because InstantPopup makes the press open the menu.
    QToolButton* button = iconButton(icon, tooltip, key, [] {});
    button->setPopupMode(QToolButton::InstantPopup);
    // The window flags are passed along because reparenting without them would turn the popup into
    // an ordinary child widget. The parent is needed for ownership, as QToolButton::setMenu does
    // not take it.
    menu->setParent(button, menu->windowFlags());
    keepMenuInWindow(menu, button);
    button->setMenu(menu);
    return button;
}

QToolButton* floatingButton(QWidget* screen, const QIcon& icon, const QString& tooltip,
                            const QString& key, std::function<void()> onPress)
{
    return floatOver(screen, iconButton(icon, tooltip, key, std::move(onPress)), icon);
}

QToolButton* wideFloatingButton(QWidget* screen, const QIcon& icon, const QString& label,
                                const QString& key, std::function<void()> onPress)
{
    QToolButton* button = iconButton(icon, label, key, std::move(onPress));
    // Set before floatOver, so that the first placement measures the button with its label.
    button->setText(label);
    button->setToolTip(QString()); // the label already says it
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return floatOver(screen, button, icon);
}

} // namespace pos::app
