// Button icons that follow the theme.
#include "pos_app/ui/button_icon.h"

#include "pos_app/ui/palette_tint.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPushButton>

namespace pos::app {

void setButtonIcon(QAbstractButton* button, const QIcon& icon, int size)
{
    button->setIconSize(QSize(size, size));
    keepTinted(button, button, icon, size, QPalette::ButtonText,
               [button](const QIcon& tinted) { button->setIcon(tinted); });
}

void setButtonIcon(QAbstractButton* button, Icon icon, int size)
{
    setButtonIcon(button, appIcon(icon), size);
}

void keepIconBesideText(QPushButton* button)
{
    // An explicit alignment takes the style sheet's own drawing of the label.
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral(" QPushButton { text-align: center; }"));
}

} // namespace pos::app
