// The icon buttons and the floating button's corner.
#include "pos_app/screens/back_office/kit/icon_buttons.h"

#include "pos_app/ui/button_icon.h"

#include <QEvent>
#include <QToolButton>

namespace pos::app {
namespace {

constexpr int floatingMargin = 16;

// Keeps the floating button in its corner of the screen it floats over.
class CornerKeeper : public QObject {
public:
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
        return false;
    }

private:
    void place()
    {
        const QSize size = m_button->sizeHint();
        const int y = m_screen->height() - size.height() - floatingMargin;
        const int x = m_screen->layoutDirection() == Qt::RightToLeft
            ? floatingMargin
            : m_screen->width() - size.width() - floatingMargin;
        m_button->setGeometry(QRect(QPoint(x, y), size));
        m_button->raise();
    }

    QWidget* m_screen;
    QToolButton* m_button;
};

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
    QObject::connect(button, &QToolButton::clicked, button,
                     [onPress = std::move(onPress)] { onPress(); });
    return button;
}

QToolButton* floatingButton(QWidget* screen, const QIcon& icon, const QString& tooltip,
                            const QString& key, std::function<void()> onPress)
{
    QToolButton* button = iconButton(icon, tooltip, key, std::move(onPress));
    button->setParent(screen);
    button->setProperty("variant", QStringLiteral("fab"));
    // The icon takes the button's own text colour, which the theme sets against its fill.
    setButtonIcon(button, icon, 24);
    new CornerKeeper(screen, button);
    button->show();
    return button;
}

} // namespace pos::app
