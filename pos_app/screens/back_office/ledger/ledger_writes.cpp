// The ledger screens' add button and their write.
#include "pos_app/screens/back_office/ledger/ledger_writes.h"

#include "pos_app/screens/back_office/kit/held_buttons.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"

#include <QPointer>
#include <QPushButton>

namespace pos::app {

// The button starts without a text; the screen sets it in retranslate(), so that it follows the
// language.
QPushButton* addButton(const char* key)
{
    QPushButton* button = themedButton(QString::fromLatin1(key), QString(), ButtonLook::filled);
    setButtonIcon(button, Icon::plus);
    return button;
}

ScreenWrite* ledgerWrite(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                         std::function<QList<QWidget*>()> alsoHeld)
{
    // The controls are gathered each time the write asks, not once here, because every load can
    // replace the buttons the loader shows.
    return new ScreenWrite(
        screen, providers,
        [shown = QPointer(loader), alsoHeld = std::move(alsoHeld)] {
            QList<QWidget*> held = buttonsIn(shown);
            // `alsoHeld` is empty by default, and calling an empty std::function throws.
            if (alsoHeld)
                held += alsoHeld();
            return held;
        },
        loader);
}

} // namespace pos::app
