// The pairing code's road and its dialog.
#include "pos_app/screens/back_office/devices/pairing_code.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/common/account_widgets.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_core/errors.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <vector>

namespace pos::app {
namespace {

constexpr int dialogWidth = 380;

struct LocationChoices {
    std::vector<Choice> entries;
    std::optional<int> cutShortAt;
};

QCoro::Task<LocationChoices> locationChoices(Providers& providers)
{
    const auto api = co_await awaitData(providers, managerApiProvider);
    const AllPages<Place> places = co_await api->places();
    LocationChoices choices{.cutShortAt = cutShortAt(places)};
    // A till sells at a store that is open: a closed store or a warehouse gets none.
    for (const Place& place : places.items)
        if (place.isActive && place.isStore())
            choices.entries.push_back(
                {QString::fromStdString(place.id), QString::fromStdString(place.name)});
    co_return choices;
}

QCoro::Task<QString> newCode(Providers& providers, QString locationId)
{
    const auto api = co_await awaitData(providers, managerApiProvider);
    co_return QString::fromStdString(
        co_await devices_api::pairingCode(*api, locationId.toStdString()));
}

} // namespace

PairingCodeDialog::PairingCodeDialog(QWidget* owner, const QString& code)
    : ResultDialog(owner, AppLocalizations::of(owner).devPairingCode(), dialogWidth)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* shown = new QLabel(code);
    shown->setObjectName(QStringLiteral("pairing-code"));
    shown->setTextFormat(Qt::PlainText);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setLayoutDirection(Qt::LeftToRight);
    shown->setAlignment(Qt::AlignCenter);
    // The theme's style sheet sets every label's font: only a sheet of its own makes it large.
    shown->setStyleSheet(
        QStringLiteral("font-size: 36px; font-weight: 500; letter-spacing: 2px; padding: 8px 0;"));
    auto* help = paragraph(l.devAddTillHelp());
    help->setObjectName(QStringLiteral("pairing-help"));
    content()->setSpacing(16);
    content()->addWidget(shown);
    content()->addWidget(help);
    addAction(l.accConfirm(), "pairing-confirm", true, [this] { finish(true); });
}

QCoro::Task<> showPairingCode(QWidget* screen, Providers& providers)
{
    const QPointer<QWidget> caller(screen);
    LocationChoices locations;
    try {
        locations = co_await locationChoices(providers);
    } catch (...) {
        if (caller)
            showAccountingError(caller, std::current_exception());
        co_return;
    }
    if (!caller)
        co_return;
    const auto chosen = co_await chooseOne(caller, AppLocalizations::of(caller).opsLocation(),
                                           std::move(locations.entries), locations.cutShortAt);
    if (!chosen || !caller)
        co_return;
    try {
        const QString code = co_await newCode(providers, *chosen);
        if (caller)
            co_await (new PairingCodeDialog(caller, code))->run();
    } catch (...) {
        if (caller)
            showAccountingError(caller, std::current_exception());
    }
}

} // namespace pos::app
