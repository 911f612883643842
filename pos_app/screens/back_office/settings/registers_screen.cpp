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
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/switch_icon.h"
#include "pos_app/screens/back_office/kit/write_then_reload.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/glyphs.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// The form of a new register or of one being edited: its name, which cannot be empty, and its
// receipt prefix.
Form registerForm(const AppLocalizations& l, const RegisterRow& reg)
{
    Form form;
    form.requiredText(QStringLiteral("name"), l.accName(), QString::fromStdString(reg.name),
                      l.fieldRequired())
        .text(QStringLiteral("receipt_prefix"), l.bizReceiptPrefix(),
              QString::fromStdString(reg.receiptPrefix));
    return form;
}

settings_api::RegisterNaming namingOf(const FormAnswer& answer)
{
    return {answer.texts.at(QStringLiteral("name")).toStdString(),
            answer.texts.at(QStringLiteral("receipt_prefix")).toStdString()};
}

} // namespace

struct RegistersScreen::Loaded {
    AllPages<RegisterRow> registers;
    std::vector<Place> places;
};

QString registerFacts(const RegisterRow& reg, const std::vector<Place>& places)
{
    const auto place = std::ranges::find(places, reg.locationId, &Place::id);
    const QString store = place == places.end() ? QString() : QString::fromStdString(place->name);
    return RowList::shownFacts({store, QString::fromStdString(reg.receiptPrefix),
                                QString::fromStdString(reg.holder.value_or(std::string()))});
}

RegistersScreen::RegistersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("registers-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizRegisters()).body;
    m_loader = new ManagerLoader<Loaded>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Loaded>> {
            Loaded loaded{.registers = co_await settings_api::registers(api)};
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
    for (const RegisterRow& reg : loaded.registers.items) {
        const QString id = QString::fromStdString(reg.id);
        const QString editKey = QStringLiteral("register-edit-") + id;
        const QString toggleKey = QStringLiteral("register-toggle-") + id;
        const bool active = reg.active;
        rows.push_back(
            {.key = QStringLiteral("register-") + id,
             .title = QString::fromStdString(reg.name),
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
    return withCutShortNote(list, loaded.registers);
}

QCoro::Task<> RegistersScreen::add(std::vector<Place> places, QPointer<QWidget> trigger)
{
    const QPointer<RegistersScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<Choice> choices;
    for (const Place& place : places)
        choices.push_back({QString::fromStdString(place.id), QString::fromStdString(place.name)});
    const auto locationId = co_await chooseOne(this, l.opsLocation(), std::move(choices));
    if (!locationId || !self)
        co_return;
    const auto typed = co_await askForm(this, l.bizNewRegister(), registerForm(l, {}));
    if (!typed || !self)
        co_return;
    co_await writeThenReload(
        this, m_providers, m_loader,
        [naming = namingOf(*typed), location = locationId->toStdString()](const ManagerApi& api)
            -> QCoro::Task<> { co_await settings_api::addRegister(api, naming, location); },
        trigger);
}

QCoro::Task<> RegistersScreen::edit(RegisterRow reg, QPointer<QWidget> trigger)
{
    const QPointer<RegistersScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto typed = co_await askForm(this, l.catEdit(), registerForm(l, reg));
    if (!typed || !self)
        co_return;
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id = reg.id, naming = namingOf(*typed)](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::renameRegister(api, id, naming);
        },
        trigger);
}

QCoro::Task<> RegistersScreen::toggle(RegisterRow reg, QPointer<QWidget> trigger)
{
    const QPointer<RegistersScreen> self(this);
    const bool active = reg.active;
    // A till selling on the register stops once it is off: that is worth a question, switching
    // it back on is not.
    if (active) {
        const AppLocalizations l = AppLocalizations::of(this);
        const bool confirmed =
            co_await confirmDialog(this, l.bizDeactivateRegister(QString::fromStdString(reg.name)),
                                   {l.accDeactivate(), l.confirmKeepIt()});
        if (!confirmed || !self)
            co_return;
    }
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id = reg.id, active](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::setRegisterActive(api, id, !active);
        },
        trigger);
}

} // namespace pos::app
