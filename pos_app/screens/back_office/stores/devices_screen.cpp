// The devices screen: lists the business's devices with store and status, opens a device's
// detail, removes one and pairs a new till.
#include "pos_app/screens/back_office/stores/devices_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/devices/device_detail_screen.h"
#include "pos_app/screens/back_office/devices/pairing_code.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Loads the devices into rows and runs what a row asks for: opening a detail, removing a device or
// pairing a till. The loader's builder passes each answer to devicesView(), with actions() tying
// the rows back to this screen. Removing and pairing are coroutines started as tasks, with a
// separate ScreenWrite for each, while opening is a plain push whose closing reloads the list.
// Both writes are given the loader, so the loader is made first.
QString statusLabel(const AppLocalizations& l, DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::inactive:
        return l.deviceInactiveLabel();
    case DeviceStatus::revoked:
        return l.deviceRevokedLabel();
    // A status that is none of the known ones reads as active. Naming it here instead of using a
    // default lets the compiler point out a status added later.
    case DeviceStatus::active:
    case DeviceStatus::other:
        break;
    }
    return l.deviceActiveLabel();
}

RowEntry deviceRow(const AppLocalizations& l, const TillDevice& device,
                   const DevicesScreen::DeviceActions& actions)
{
    const QString id = QString::fromStdString(device.id);
    const bool revoked = device.status == DeviceStatus::revoked;
    // For id "7" the row is "device-7" and its button "revoke-7". The lambdas copy the device and
    // the action, because a row can be tapped long after the vector it was built from has gone.
    RowEntry row{
        .key = QStringLiteral("device-") + id,
        .title = QString::fromStdString(device.name),
        .leading = revoked ? appIcon(Icon::block) : appIcon(Icon::posTerminal),
        .subtitle = {QString::fromStdString(device.locationName), statusLabel(l, device.status)},
        .onTap = [open = actions.open, device] { open(device); }};
    // A revoked device keeps its row and still opens its detail, but has nothing left to remove.
    if (!revoked)
        row.actions.push_back({.key = QStringLiteral("revoke-") + id,
                               .icon = appIcon(Icon::bin),
                               .tooltip = l.revokeDevice(),
                               .onPress = [revoke = actions.revoke, device] { revoke(device); }});
    return row;
}

} // namespace

DevicesScreen::DevicesScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("devices-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.devicesTitle()).body;
    m_loader = new ManagerLoader<AllPages<TillDevice>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<TillDevice>>> {
            co_return co_await devices_api::list(api);
        },
        [this](const AllPages<TillDevice>& devices, std::function<void()>) {
            QWidget* list = devicesView(AppLocalizations::of(this), devices.items, actions());
            return scrolledBody(withCutShortNote(list, devices), {.maxWidth = 720});
        });
    body->addWidget(m_loader, 1);
    // What this write holds is the loader, and with it all the rows, not just the button pressed.
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_loader}; }, m_loader);
    // Held while the locations load and their chooser is open too: a second press would open a
    // second chooser and make a second code.
    m_codes = new ScreenWrite(
        this, providers,
        [this] {
            // Found by name when needed, since a load builds new rows and a pointer taken here
            // would not outlast the next one. The name must match the key devicesView() gives the
            // pairing row.
            return QList<QWidget*>{
                m_loader->findChild<QWidget*>(QStringLiteral("device-pairing-code"))};
        },
        m_loader);
}

QWidget* DevicesScreen::devicesView(const AppLocalizations& l,
                                    const std::vector<TillDevice>& devices,
                                    const DeviceActions& actions)
{
    auto* list = new RowList(QStringLiteral("devices"));
    std::vector<RowEntry> rows;
    for (const TillDevice& device : devices)
        rows.push_back(deviceRow(l, device, actions));
    rows.push_back({.key = QStringLiteral("device-pairing-code"),
                    .title = l.devAddTill(),
                    .leading = appIcon(Icon::plus),
                    .subtitle = {l.devAddTillHelp()},
                    .onTap = actions.pair,
                    .chevron = false});
    // The pairing row is always in, so the list is never empty and needs no text for that case.
    list->setRows(rows, {});
    return list;
}

// The functions hold a plain pointer to the screen, so they must not be called once it has gone;
// the rows that use them sit inside its loader.
DevicesScreen::DeviceActions DevicesScreen::actions()
{
    return {.open = [this](const TillDevice& device) { open(device); },
            .revoke =
                [this](const TillDevice& device) { startTask(this, m_providers, revoke(device)); },
            .pair = [this] { startTask(this, m_providers, pair()); }};
}

QCoro::Task<> DevicesScreen::pair()
{
    co_await showPairingCode(this, m_providers, *m_codes);
}

// The detail page may close after this screen has gone, so the reload goes through a guarded
// pointer.
void DevicesScreen::open(const TillDevice& device)
{
    const QPointer<DevicesScreen> self(this);
    push(this, new DeviceDetailScreen(m_providers, QString::fromStdString(device.id)), [self] {
        if (self)
            self->m_loader->reload();
    });
}

// Takes the device by value: a coroutine keeps its own copy of such a parameter, while a reference
// would point into a row that a reload can delete before the person has answered.
QCoro::Task<> DevicesScreen::revoke(TillDevice device)
{
    const QPointer<DevicesScreen> self(this);
    co_await m_write->run({
        .call = [id = device.id](const ManagerApi& api) -> QCoro::Task<> {
            co_await devices_api::revoke(api, id);
        },
        .first = [self, name = QString::fromStdString(device.name)]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            // True only when the person agreed and the screen is still there after the dialog,
            // since it can go while the question is open. The name is isolated so that its own
            // direction does not disturb the sentence around it.
            co_return co_await confirmDialog(self, l.revokeDeviceConfirm(nameIsolated(name)),
                                             {l.revokeDevice(), l.confirmKeep()}) &&
                self;
        },
    });
}

} // namespace pos::app
