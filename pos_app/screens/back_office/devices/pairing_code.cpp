// The pairing code's road and its dialog.
#include "pos_app/screens/back_office/devices/pairing_code.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_core/errors.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace pos::app {
namespace {

constexpr int dialogWidth = 380;

QCoro::Task<std::vector<Choice>> locationChoices(Providers& providers)
{
    const auto api = co_await awaitData(providers, managerApiProvider);
    std::vector<Choice> choices;
    for (const Place& place : co_await api->places())
        choices.push_back({QString::fromStdString(place.id), QString::fromStdString(place.name)});
    co_return choices;
}

QCoro::Task<QString> newCode(Providers& providers, QString locationId)
{
    const auto api = co_await awaitData(providers, managerApiProvider);
    const Json answer = co_await api->postJson(
        ManagerApi::resourcePath(QStringLiteral("locations/"), locationId.toStdString(),
                                 QStringLiteral("/device-pairing-codes")));
    const Json& data = answer.is_object() ? answer.value("data", Json()) : Json();
    if (!data.is_object())
        throw core::TypeError("The pairing code's \"data\" is not an object");
    co_return serverText(data.value("code", Json()));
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
    std::vector<Choice> locations;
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
                                           std::move(locations));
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
