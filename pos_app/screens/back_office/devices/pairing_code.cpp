// The pairing code's road and its dialog.
#include "pos_app/screens/back_office/devices/pairing_code.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_core/errors.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

namespace pos::app {
namespace {

// Has the person choose a store, requests a pairing code for it and shows the code in a dialog.
// showPairingCode gives ScreenWrite two steps that share two strings: `first` fills in the
// location and `call` uses it to fill in the code. The dialog opens only when the write succeeded
// and the calling screen still exists.
constexpr int dialogWidth = 380;

struct LocationChoices {
    std::vector<Choice> entries;
    // Taken from all the places loaded, before the filter, so it does not count the entries.
    std::optional<int> cutShortAt;
};

QCoro::Task<LocationChoices> locationChoices(Providers& providers)
{
    const auto api = co_await awaitData(providers, managerApiProvider);
    const AllPages<Place> places = co_await settings_api::places(*api);
    LocationChoices choices{.cutShortAt = cutShortAt(places)};
    // A till sells at a store that is open: a closed store or a warehouse gets none.
    for (const Place& place : places.items)
        if (place.isActive && place.isStore())
            choices.entries.push_back(
                {QString::fromStdString(place.id), QString::fromStdString(place.name)});
    co_return choices;
}

// The location the person chooses, into `chosen`; false when none is.
QCoro::Task<bool> chooseLocation(QPointer<QWidget> caller, Providers& providers,
                                 std::shared_ptr<std::string> chosen)
{
    LocationChoices locations = co_await locationChoices(providers);
    // The screen may have closed while the places were loading, and both the texts and the chooser
    // need it.
    if (!caller)
        co_return false;
    const auto location = co_await chooseOne(caller, AppLocalizations::of(caller).opsLocation(),
                                             std::move(locations.entries), locations.cutShortAt);
    // `chosen` is left untouched when nothing was picked or the screen has gone, so the caller may
    // use it only after a true answer.
    if (!location || !caller)
        co_return false;
    *chosen = location->toStdString();
    co_return true;
}

} // namespace

PairingCodeDialog::PairingCodeDialog(QWidget* owner, const QString& code)
    : ResultDialog(owner, AppLocalizations::of(owner).devPairingCode(), dialogWidth)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* shown = new QLabel(code);
    shown->setObjectName(QStringLiteral("pairing-code"));
    // By default a QLabel guesses whether its text is rich text; this shows the code character for
    // character.
    shown->setTextFormat(Qt::PlainText);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Keeps the code reading left to right when the app runs in a right-to-left language.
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

QCoro::Task<> showPairingCode(QWidget* screen, Providers& providers, ScreenWrite& write)
{
    const QPointer<QWidget> caller(screen);
    // Both strings are shared pointers because the steps run later, inside the write, and this
    // coroutine reads the code after them.
    const auto location = std::make_shared<std::string>();
    const auto code = std::make_shared<std::string>();
    const bool made = co_await write.run(
        {.call = [location, code](const ManagerApi& api) -> QCoro::Task<> {
             *code = co_await devices_api::pairingCode(api, *location);
         },
         .first = [caller, &providers,
                   location] { return chooseLocation(caller, providers, location); },
         .reloadOnSuccess = false});
    // `made` is false when no location was chosen, and `code` is then still empty. The caller is
    // tested again because it may have been destroyed during the write.
    if (made && caller)
        co_await (new PairingCodeDialog(caller, QString::fromStdString(*code)))->run();
}

} // namespace pos::app
