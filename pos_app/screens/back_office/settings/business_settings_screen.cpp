// The business settings screen: the currency (changeable until the first sale) and the
// locations, each edited in a form dialog; an owner adds stores.
#include "pos_app/screens/back_office/settings/business_settings_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/server_word.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/va_section_header.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace pos::app {
namespace {

// Loads the currency and the locations as one value and draws both, so a reload replaces the two
// sections together. The currency row and the location buttons start changeCurrency or
// editLocation, and each gives m_write two steps: "first" shows the form and answers whether to go
// on, and "call" sends what was typed. The steps share a heap value that "first" fills and "call"
// reads, so the form has to come first. locationFields and fieldsOf are two ends of one form and
// must agree on its keys.
QString shown(const std::optional<std::string>& text)
{
    return QString::fromStdString(text.value_or(std::string()));
}

std::vector<FormDialogField> locationFields(const AppLocalizations& l,
                                            const std::optional<StoreLocation>& location)
{
    const StoreLocation none;
    const StoreLocation& at = location ? *location : none;
    return {{.key = QStringLiteral("name"),
             .label = l.accName(),
             .initialText = QString::fromStdString(at.name)},
            {.key = QStringLiteral("code"), .label = l.accCode(), .initialText = shown(at.code)},
            {.key = QStringLiteral("address"),
             .label = l.purAddress(),
             .initialText = shown(at.address)},
            {.key = QStringLiteral("phone"),
             .label = l.accPhone(),
             .initialText = shown(at.phone),
             .keyboard = TextKind::phone}};
}

// Turns the typed values back into what the server call takes. at() throws for a key that is not
// there, so a key renamed in locationFields has to be renamed here too.
settings_api::LocationFields fieldsOf(const std::map<QString, QString>& typed)
{
    const auto text = [&typed](const char* key) {
        return typed.at(QString::fromLatin1(key)).toStdString();
    };
    // Filled by position, so the order must follow the members of LocationFields. A code, address
    // or phone that the location lacked was shown as an empty text and, if untouched, comes back
    // as an empty string.
    return {text("name"), text("code"), text("address"), text("phone")};
}

} // namespace

// Both answers travel in one value because the loader builds its view from a single result.
struct BusinessSettingsScreen::Loaded {
    BusinessCurrency currency;
    AllPages<StoreLocation> locations;
};

namespace {

QString locationTypeName(const AppLocalizations& l, const std::string& type)
{
    return shownServerWord(QString::fromStdString(type),
                           {{"store", l.settingsStore()}, {"warehouse", l.bizWarehouse()}});
}

} // namespace

// Gives the line under a location's name: type, code, address and phone, in that order.
QString locationFacts(const AppLocalizations& l, const StoreLocation& location)
{
    // The type in the person's language (a new one as the server writes it); each other fact
    // one piece in its own direction, and the phone left to right, so its digits keep their
    // order in a right-to-left language.
    const auto fact = [](const std::optional<std::string>& text,
                         QString (*shownAs)(const QString&)) {
        // An absent fact skips the direction helper and becomes an empty string. The helper is
        // passed as a plain function pointer, so each one used here must take and return a QString
        // in the same way.
        return text ? shownAs(QString::fromStdString(*text)) : QString();
    };
    return RowList::joinedSubtitle({location.type ? locationTypeName(l, *location.type) : QString(),
                                    fact(location.code, nameIsolated),
                                    fact(location.address, nameIsolated),
                                    fact(location.phone, ltrIsolated)});
}

BusinessSettingsScreen::BusinessSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("business-settings-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizSettings()).body;
    m_loader = new ManagerLoader<Loaded>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Loaded>> {
            // The currency is asked for first and the locations only after it has arrived. If
            // either call throws, the result is never returned, so no half-filled value reaches
            // the view.
            Loaded loaded{.currency = co_await settings_api::currency(api)};
            loaded.locations = co_await settings_api::locations(api);
            co_return loaded;
        },
        [this](const Loaded& loaded, std::function<void()>) {
            return scrolledBody(settingsView(loaded), {.maxWidth = 760});
        });
    body->addWidget(m_loader, 1);
    // The loader itself is handed over, not the buttons: those sit inside its content and are
    // replaced at each reload, while the loader stays.
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_loader}; }, m_loader);
}

QWidget* BusinessSettingsScreen::settingsView(const Loaded& loaded)
{
    const AppLocalizations l = AppLocalizations::of(this);
    QPushButton* newStore =
        themedButton(QStringLiteral("business-new-store"), l.bizNewLocation(), ButtonLook::text);
    setButtonIcon(newStore, appIcon(Icon::plus));
    // Passing no location is what makes editLocation add a store instead of changing one.
    connect(newStore, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, editLocation(std::nullopt)); });
    // The new-store button sits in the section header and is therefore rebuilt with the rest on
    // each reload.
    return column(
        QList<QWidget*>{currencyRow(loaded.currency), dividerLine(),
                        new VaSectionHeader(l.bizLocations(), newStore),
                        withCutShortNote(locationList(loaded.locations.items), loaded.locations)},
        8);
}

QWidget* BusinessSettingsScreen::currencyRow(const BusinessCurrency& currency)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Fixed only when the server says exactly so: any other answer leaves the change open.
    const bool locked = currency.locked;
    const QString code = QString::fromStdString(currency.code);
    auto* row = new RowList(QStringLiteral("business-currency-list"));
    RowEntry entry{.key = QStringLiteral("business-currency"),
                   .title = l.bizCurrency(),
                   .subtitle = {locked ? l.bizCurrencyLocked() : l.bizCurrencyOpen()},
                   .trailing = code,
                   .chevron = false};
    // A locked currency keeps its row and gets no tap handler; the subtitle tells the person which
    // case applies.
    if (!locked)
        entry.onTap = [this, code] { startTask(this, m_providers, changeCurrency(code)); };
    row->setRows({entry}, {});
    return row;
}

QWidget* BusinessSettingsScreen::locationList(const std::vector<StoreLocation>& locations)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new RowList(QStringLiteral("locations"));
    std::vector<RowEntry> rows;
    for (const StoreLocation& location : locations) {
        const QString id = QString::fromStdString(location.id);
        const QString editKey = QStringLiteral("location-edit-") + id;
        // An inactive location is still listed, marked as disabled, and its edit action is set
        // like that of the others. The action copies the location, since the list is only borrowed
        // while the rows are built.
        rows.push_back({.key = QStringLiteral("location-") + id,
                        .title = QString::fromStdString(location.name),
                        .subtitle = {locationFacts(l, location)},
                        .disabled = !location.active,
                        .actions = {{editKey, appIcon(Icon::edit), l.catEdit(), [this, location] {
                                         startTask(this, m_providers, editLocation(location));
                                     }}}});
    }
    list->setRows(rows, {});
    return list;
}

QCoro::Task<> BusinessSettingsScreen::changeCurrency(QString code)
{
    const QPointer<BusinessSettingsScreen> self(this);
    // Asked while the write holds the screen: no other write's reload takes the row away.
    const auto upper = std::make_shared<std::string>();
    co_await m_write->run({
        .call = [upper](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::setCurrency(api, *upper);
        },
        .first = [self, code, upper]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            const auto typed = co_await formDialog(
                self, l.bizCurrency(),
                {{.key = QStringLiteral("code"), .label = l.accCode(), .initialText = code}});
            // Two checks after the wait: the dialog may have given no values, or the screen may
            // have been destroyed while it was open. In both cases the shared code stays empty and
            // the answer is false.
            if (!typed || !self)
                co_return false;
            // QString's own mapping, never the UI language's: "idr" is "IDR" in Turkish too.
            *upper = typed->at(QStringLiteral("code")).toUpper().toStdString();
            co_return true;
        },
    });
}

// The location is taken by value because the coroutine goes on after its caller has returned; a
// reference could point at something already gone.
QCoro::Task<> BusinessSettingsScreen::editLocation(std::optional<StoreLocation> location)
{
    const QPointer<BusinessSettingsScreen> self(this);
    const auto fields = std::make_shared<settings_api::LocationFields>();
    // Only the id decides the call: with one the location is edited, without one a store is added.
    // It comes from the location passed in, not from the form, so typing cannot change which
    // location is written.
    std::optional<std::string> id;
    if (location)
        id = location->id;
    co_await m_write->run({
        .call = [id, fields](const ManagerApi& api) -> QCoro::Task<> {
            if (id)
                co_await settings_api::editLocation(api, *id, *fields);
            else
                co_await settings_api::addStore(api, *fields);
        },
        .first = [self, location, fields]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            const auto typed = co_await formDialog(
                self, location ? l.catEdit() : l.bizNewLocation(), locationFields(l, location));
            // The fields are filled only after both checks pass, so a dialog that gave nothing
            // leaves them as they were created.
            if (!typed || !self)
                co_return false;
            *fields = fieldsOf(*typed);
            co_return true;
        },
    });
}

} // namespace pos::app
