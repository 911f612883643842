// The registers screen.
#include "pos_app/screens/back_office/settings/registers_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/switch_icon.h"
#include "pos_app/screens/back_office/kit/write_then_reload.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/glyphs.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace pos::app {
namespace {

QString textAt(const Json& row, const char* key)
{
    return serverText(memberOf(row, key));
}

std::string idOf(const Json& reg)
{
    return reg.at("id").get<std::string>();
}

// Active unless the server says exactly false.
bool isActive(const Json& reg)
{
    return memberOf(reg, "is_active") != false;
}

// The name of the device that holds the register; none when no device does.
std::optional<QString> holderOf(const Json& reg)
{
    const Json& device = memberOf(memberOf(reg, "activation"), "device");
    if (device.is_null())
        return std::nullopt;
    return textAt(device, "name");
}

// The form of a new register or of one being edited: its name and receipt prefix.
std::vector<FormDialogField> registerFields(const AppLocalizations& l, const Json& reg)
{
    return {
        {.key = QStringLiteral("name"), .label = l.accName(), .initialText = textAt(reg, "name")},
        {.key = QStringLiteral("receipt_prefix"),
         .label = l.bizReceiptPrefix(),
         .initialText = textAt(reg, "receipt_prefix")}};
}

// The name sent even when empty, the prefix null when empty.
Json registerBody(const std::map<QString, QString>& typed)
{
    return {{"name", typed.at(QStringLiteral("name")).toStdString()},
            {"receipt_prefix", textOrNull(typed.at(QStringLiteral("receipt_prefix")))}};
}

QString registerPath(const std::string& id)
{
    return ManagerApi::resourcePath(QStringLiteral("registers/"), id);
}

} // namespace

struct RegistersScreen::Loaded {
    std::vector<Json> registers;
    std::vector<Place> places;
};

QString registerFacts(const Json& reg, const std::vector<Place>& places)
{
    const std::string locationId = textAt(reg, "location_id").toStdString();
    const auto place = std::ranges::find(places, locationId, &Place::id);
    const QString store = place == places.end() ? QString() : QString::fromStdString(place->name);
    const QString separator = QStringLiteral(" · ");
    QString facts = nameIsolated(store) + separator + nameIsolated(textAt(reg, "receipt_prefix"));
    if (const auto holder = holderOf(reg))
        facts += separator + nameIsolated(*holder);
    return facts;
}

RegistersScreen::RegistersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("registers-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizRegisters()).body;
    m_loader = new ManagerLoader<Loaded>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Loaded>> {
            Loaded loaded{.registers =
                              withTextIds(co_await api.getAllJson(QStringLiteral("registers")))};
            loaded.places = co_await api.places();
            co_return loaded;
        },
        [this](const Loaded& loaded, std::function<void()>) {
            return scrolledBody(registerList(loaded), {.maxWidth = 760});
        });
    body->addWidget(m_loader, 1);
}

QWidget* RegistersScreen::registerList(const Loaded& loaded)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new RowList(QStringLiteral("registers"));
    const auto control = [list](const QString& key) { return list->findChild<QWidget*>(key); };
    std::vector<RowEntry> rows;
    rows.push_back({.key = QStringLiteral("register-add"),
                    .title = l.bizNewRegister(),
                    .leading = addIcon(),
                    .onTap =
                        [this, control, places = loaded.places] {
                            startDetached(add(places, control(QStringLiteral("register-add"))));
                        },
                    .chevron = false});
    for (const Json& reg : loaded.registers) {
        const QString id = QString::fromStdString(idOf(reg));
        const QString editKey = QStringLiteral("register-edit-") + id;
        const QString toggleKey = QStringLiteral("register-toggle-") + id;
        const bool active = isActive(reg);
        rows.push_back(
            {.key = QStringLiteral("register-") + id,
             .title = textAt(reg, "name"),
             .subtitle = {registerFacts(reg, loaded.places)},
             .disabled = !active,
             .actions = {
                 {editKey, glyphIcon(Glyph::edit), l.catEdit(),
                  [this, reg, control, editKey] { startDetached(edit(reg, control(editKey))); }},
                 {toggleKey, switchIcon(active, list->layoutDirection()),
                  active ? l.accDeactivate() : l.accActivate(), [this, reg, control, toggleKey] {
                      startDetached(toggle(reg, control(toggleKey)));
                  }}}});
    }
    list->setRows(rows, {});
    return list;
}

QCoro::Task<> RegistersScreen::add(std::vector<Place> places, QWidget* trigger)
{
    const QPointer<RegistersScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<Choice> choices;
    for (const Place& place : places)
        choices.push_back({QString::fromStdString(place.id), QString::fromStdString(place.name)});
    const auto locationId = co_await chooseOne(this, l.opsLocation(), std::move(choices));
    if (!locationId || !self)
        co_return;
    const auto typed = co_await formDialog(this, l.bizNewRegister(), registerFields(l, Json()));
    if (!typed || !self)
        co_return;
    Json body = registerBody(*typed);
    body["location_id"] = locationId->toStdString();
    co_await writeThenReload(
        this, m_providers, m_loader,
        [body](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(QStringLiteral("registers"), body);
        },
        trigger);
}

QCoro::Task<> RegistersScreen::edit(Json reg, QWidget* trigger)
{
    const QPointer<RegistersScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto typed = co_await formDialog(this, l.catEdit(), registerFields(l, reg));
    if (!typed || !self)
        co_return;
    const Json body = registerBody(*typed);
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id = idOf(reg), body](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.patchJson(registerPath(id), body);
        },
        trigger);
}

QCoro::Task<> RegistersScreen::toggle(Json reg, QWidget* trigger)
{
    const QPointer<RegistersScreen> self(this);
    const bool active = isActive(reg);
    // A till selling on the register stops once it is off: that is worth a question, switching
    // it back on is not.
    if (active) {
        const bool confirmed = co_await confirmDialog(
            this, AppLocalizations::of(this).bizDeactivateRegister(textAt(reg, "name")));
        if (!confirmed || !self)
            co_return;
    }
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id = idOf(reg), active](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.patchJson(registerPath(id), Json{{"is_active", !active}});
        },
        trigger);
}

} // namespace pos::app
