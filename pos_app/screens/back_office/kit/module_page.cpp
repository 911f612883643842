// The module screens' frame and buttons.
#include "pos_app/screens/back_office/kit/module_page.h"

#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/themed_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds the title bar of a module screen and its icon buttons. modulePage sets a column layout on
// the screen and answers it with the bar already in, so what the caller adds goes below.
// floatingButton stays outside that layout: it makes an iconButton a child of the screen and
// leaves its geometry to a CornerKeeper, which sets it again on the screen's events.
constexpr int floatingMargin = 16;

// Keeps the floating button in its corner of the screen it floats over.
class CornerKeeper : public QObject {
public:
    // As a child of the button, the keeper is deleted with it, and Qt then drops the event filter.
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
        // False lets the screen handle the event as usual.
        return false;
    }

private:
    void place()
    {
        const QSize size = m_button->sizeHint();
        // On an 800 by 600 screen a 56 by 56 button lands at x 728, y 528, or at x 16 when right
        // to left.
        const int y = m_screen->height() - size.height() - floatingMargin;
        const int x = m_screen->layoutDirection() == Qt::RightToLeft
            ? floatingMargin
            : m_screen->width() - size.width() - floatingMargin;
        m_button->setGeometry(QRect(QPoint(x, y), size));
        // Raised at each placing, since siblings added to the screen later would otherwise cover
        // it.
        m_button->raise();
    }

    QWidget* m_screen;
    QToolButton* m_button;
};

} // namespace

QVBoxLayout* modulePage(QWidget* screen, const QString& title, const QList<QWidget*>& actions)
{
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("module-title-bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    auto* heading = new ThemedText(title, TextRole::titleLarge);
    heading->setObjectName(QStringLiteral("module-title"));
    // The stretch of 1 gives the title the spare width, which pushes the actions to the end.
    row->addWidget(titleRow(heading), 1);
    for (QWidget* action : actions)
        row->addWidget(action);
    column->addWidget(bar);
    return column;
}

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
    // A child given to a parent that is already visible stays hidden until it is shown explicitly.
    button->show();
    return button;
}

} // namespace pos::app
