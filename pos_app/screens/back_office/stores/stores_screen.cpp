// The stores screen: the business's stores, the closed ones marked, and a new store for an owner,
// following the manager session.
#include "pos_app/screens/back_office/stores/stores_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/business_access.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {

// Loads the business's places, shows those that are stores and lets an owner add one. The session
// decides whether the add button shows, both at the start and when the provider reports a change.
// Adding runs through one ScreenWrite in two steps: the form asks for the name, then the call
// sends it, and the two share a string. The button is made before the write and the session
// listener, since both use it.
StoresScreen::StoresScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("stores-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.storesTitle()).body;
    m_loader = new ManagerLoader<AllPages<Place>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<Place>>> {
            co_return co_await settings_api::places(api);
        },
        [this](const AllPages<Place>& places, std::function<void()>) {
            QWidget* list = storesView(AppLocalizations::of(this), places.items);
            return scrolledBody(withCutShortNote(list, places), {.maxWidth = 720});
        });
    body->addWidget(m_loader, 1);
    m_add =
        wideFloatingButton(this, appIcon(Icon::plus), l.addStore(), QStringLiteral("stores-add"),
                           [this] { startTask(this, m_providers, add()); });
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_add}; }, m_loader);
    m_session = providers.listen(managerSessionProvider, [this] { followSession(); });
    // The button's state at the start, from the session as it is now; the listener above is there
    // for later changes.
    followSession();
}

// Of an open store, a closed store and a place of another kind, two rows come out, the closed
// store's with the inactive label under its name. The rows have no tap action.
QWidget* StoresScreen::storesView(const AppLocalizations& l, const std::vector<Place>& places)
{
    auto* list = new RowList(QStringLiteral("stores"));
    std::vector<RowEntry> rows;
    for (const Place& place : places) {
        if (!place.isStore())
            continue;
        rows.push_back({.key = QStringLiteral("store-") + QString::fromStdString(place.id),
                        .title = QString::fromStdString(place.name),
                        .leading = appIcon(Icon::storefront),
                        .subtitle = {place.isActive ? QString() : l.storeInactive()}});
    }
    list->setRows(rows, {});
    return list;
}

// Reads the session afresh, so a change of user shows or hides the button without the list loading
// again.
void StoresScreen::followSession()
{
    m_add->setVisible(businessAccess(m_providers.read(managerSessionProvider)).owner());
}

QCoro::Task<> StoresScreen::add()
{
    const QPointer<StoresScreen> self(this);
    // Filled by the form step and read by the call step. It is shared because the two are separate
    // lambdas and must see the same string.
    const auto name = std::make_shared<std::string>();
    co_await m_write->run({
        .call = [name](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::addNamedStore(api, *name);
        },
        .first = [self, name]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            const auto answer =
                co_await askForm(self, l.addStore(),
                                 Form()
                                     .named(QStringLiteral("store"))
                                     .text(QStringLiteral("name"), l.storeNameLabel()));
            // No answer means nothing to add; a screen gone while the form was open ends here too.
            if (!answer || !self)
                co_return false;
            const QString typed = answer->texts.at(QStringLiteral("name"));
            // The shared string is written after this check, so a one-character name is never
            // stored in it.
            if (typed.size() < shortestName)
                co_return false;
            *name = typed.toStdString();
            co_return true;
        },
    });
}

} // namespace pos::app
