// The ledger screens' writes.
#include "pos_app/screens/back_office/ledger/ledger_writes.h"

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/till/till_icons.h"

#include <QPointer>
#include <QPushButton>

namespace pos::app {

QCoro::Task<bool> writeThenReload(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                                  ManagerCall call, QWidget* trigger)
{
    const QPointer<ManagerLoaderBase> shownLoader(loader);
    const bool written = co_await runCall(screen, providers, std::move(call), {}, trigger);
    if (written && shownLoader)
        shownLoader->restart();
    co_return written;
}

QPushButton* addButton(const char* key)
{
    auto* button = new QPushButton;
    button->setObjectName(QString::fromLatin1(key));
    button->setProperty("variant", QStringLiteral("filled"));
    button->setAutoDefault(false);
    setButtonGlyph(button, TillGlyph::plus);
    return button;
}

} // namespace pos::app
