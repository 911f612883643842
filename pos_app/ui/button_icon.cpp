// Button icons that follow the theme.
#include "pos_app/ui/button_icon.h"

#include "pos_app/ui/palette_tint.h"

#include <QAbstractButton>
#include <QIcon>

namespace pos::app {

void setButtonIcon(QAbstractButton* button, const QIcon& icon, int size)
{
    button->setIconSize(QSize(size, size));
    keepTinted(button, button, icon, size, QPalette::ButtonText,
               [button](const QIcon& tinted) { button->setIcon(tinted); });
}

} // namespace pos::app
