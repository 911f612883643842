// The business settings screen.
#include "pos_app/screens/back_office/settings/business_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/write_then_reload.h"
#include "pos_app/screens/till/till_icons.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/glyphs.h"
#include "pos_app/ui/va_section_header.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

QString textAt(const Json& row, const char* key)
{
    return serverText(memberOf(row, key));
}

std::vector<FormDialogField> locationFields(const AppLocalizations& l, const Json& location)
{
    return {{.key = QStringLiteral("name"),
             .label = l.accName(),
             .initialText = textAt(location, "name")},
            {.key = QStringLiteral("code"),
             .label = l.accCode(),
             .initialText = textAt(location, "code")},
            {.key = QStringLiteral("address"),
             .label = l.purAddress(),
             .initialText = textAt(location, "address")},
            {.key = QStringLiteral("phone"),
             .label = l.accPhone(),
             .initialText = textAt(location, "phone"),
             .keyboard = TextKind::phone}};
}

// The first control named `key` under `root`: the trigger of a write.
QWidget* control(QWidget* root, const QString& key)
{
    return root->findChild<QWidget*>(key);
}

} // namespace

struct BusinessSettingsScreen::Loaded {
    Json currency;
    std::vector<Json> locations;
};

QString locationFacts(const Json& location)
{
    // The type as the server writes it; each other fact one piece in its own direction, and the
    // phone left to right, so its digits keep their order in a right-to-left language.
    const auto fact = [&location](const char* key, QString (*shown)(const QString&)) {
        const Json& value = memberOf(location, key);
        return value.is_string() ? shown(serverText(value)) : QString();
    };
    const auto asWritten = [](const QString& text) { return text; };
    return RowList::joinedSubtitle({fact("type", asWritten), fact("code", nameIsolated),
                                    fact("address", nameIsolated), fact("phone", ltrIsolated)});
}

BusinessSettingsScreen::BusinessSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("business-settings-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizSettings()).body;
    m_loader = new ManagerLoader<Loaded>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Loaded>> {
            Loaded loaded{.currency = dataObjectOf(
                              co_await api.getJson(QStringLiteral("business/currency")))};
            loaded.locations = withTextIds(co_await api.getAllJson(QStringLiteral("locations")));
            co_return loaded;
        },
        [this](const Loaded& loaded, std::function<void()>) {
            return scrolledBody(settingsView(loaded), {.maxWidth = 760});
        });
    body->addWidget(m_loader, 1);
}

QWidget* BusinessSettingsScreen::settingsView(const Loaded& loaded)
{
    const AppLocalizations l = AppLocalizations::of(this);
    QPushButton* newStore =
        actionButton(QStringLiteral("business-new-store"), l.bizNewLocation(), "text");
    setButtonIcon(newStore, addIcon());
    connect(newStore, &QPushButton::clicked, this,
            [this, newStore] { startDetached(editLocation(std::nullopt, newStore)); });
    return column(QList<QWidget*>{currencyRow(loaded.currency), dividerLine(),
                                  new VaSectionHeader(l.bizLocations(), newStore),
                                  locationList(loaded.locations)},
                  8);
}

QWidget* BusinessSettingsScreen::currencyRow(const Json& currency)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Fixed only when the server says exactly so: any other answer leaves the change open.
    const bool locked = memberOf(currency, "locked") == true;
    const QString code = textAt(currency, "code");
    auto* row = new RowList(QStringLiteral("business-currency-list"));
    RowEntry entry{.key = QStringLiteral("business-currency"),
                   .title = l.bizCurrency(),
                   .subtitle = {locked ? l.bizCurrencyLocked() : l.bizCurrencyOpen()},
                   .trailing = code,
                   .chevron = false};
    if (!locked)
        entry.onTap = [this, code, row] {
            startDetached(changeCurrency(code, control(row, QStringLiteral("business-currency"))));
        };
    row->setRows({entry}, {});
    return row;
}

QWidget* BusinessSettingsScreen::locationList(const std::vector<Json>& locations)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new RowList(QStringLiteral("locations"));
    std::vector<RowEntry> rows;
    for (const Json& location : locations) {
        const QString id = textAt(location, "id");
        const QString editKey = QStringLiteral("location-edit-") + id;
        rows.push_back(
            {.key = QStringLiteral("location-") + id,
             .title = textAt(location, "name"),
             .subtitle = {locationFacts(location)},
             .disabled = memberOf(location, "is_active") == false,
             .actions = {
                 {editKey, glyphIcon(Glyph::edit), l.catEdit(), [this, location, list, editKey] {
                      startDetached(editLocation(location, control(list, editKey)));
                  }}}});
    }
    list->setRows(rows, {});
    return list;
}

QCoro::Task<> BusinessSettingsScreen::changeCurrency(QString code, QWidget* trigger)
{
    const QPointer<BusinessSettingsScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto typed = co_await formDialog(
        this, l.bizCurrency(),
        {{.key = QStringLiteral("code"), .label = l.accCode(), .initialText = code}});
    if (!typed || !self)
        co_return;
    // QString's own mapping, never the UI language's: "idr" is "IDR" in Turkish too.
    const std::string upper = typed->at(QStringLiteral("code")).toUpper().toStdString();
    co_await writeThenReload(
        this, m_providers, m_loader,
        [upper](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.putJson(QStringLiteral("business/currency"), Json{{"code", upper}});
        },
        trigger);
}

QCoro::Task<> BusinessSettingsScreen::editLocation(std::optional<Json> location, QWidget* trigger)
{
    const QPointer<BusinessSettingsScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto typed = co_await formDialog(this, location ? l.catEdit() : l.bizNewLocation(),
                                           locationFields(l, location.value_or(Json::object())));
    if (!typed || !self)
        co_return;
    Json body = Json::object();
    for (const char* key : {"name", "code", "address", "phone"})
        body[key] = textOrNull(typed->at(QString::fromLatin1(key)));
    if (!location)
        body["type"] = "store";
    const std::optional<std::string> id =
        location ? std::optional(location->at("id").get<std::string>()) : std::nullopt;
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id, body](const ManagerApi& api) -> QCoro::Task<> {
            if (id)
                co_await api.patchJson(ManagerApi::resourcePath(QStringLiteral("locations/"), *id),
                                       body);
            else
                co_await api.postJson(QStringLiteral("locations"), body);
        },
        trigger);
}

} // namespace pos::app
