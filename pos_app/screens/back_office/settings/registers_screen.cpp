// The registers screen: lists the registers with store, prefix and device, and adds, renames,
// re-prefixes and switches them through form dialogs.
#include "pos_app/screens/back_office/settings/registers_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/switch_icon.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// The form of a new register or of one being edited: its name, which cannot be empty, and its
// receipt prefix.
Form registerForm(const AppLocalizations& l, const RegisterRow& reg)
{
    // The keys "name" and "receipt_prefix" are the ones namingOf() reads the answer by, so they
    // must change together. An empty prefix is accepted, while an empty name is refused with the
    // required message.
    Form form;
    form.requiredText(QStringLiteral("name"), l.accName(), QString::fromStdString(reg.name),
                      l.fieldRequired())
        .text(QStringLiteral("receipt_prefix"), l.bizReceiptPrefix(),
              QString::fromStdString(reg.receiptPrefix));
    return form;
}

// The values are given by position, name first and prefix second, so they depend on the order of
// the fields in RegisterNaming. at() throws if the form has no field of that key.
settings_api::RegisterNaming namingOf(const FormAnswer& answer)
{
    return {answer.texts.at(QStringLiteral("name")).toStdString(),
            answer.texts.at(QStringLiteral("receipt_prefix")).toStdString()};
}

} // namespace

// A register carries just the id of its store. The places supply the name for its row and the
// choices when a register is added, so both are loaded before the list is shown.
struct RegistersScreen::Loaded {
    AllPages<RegisterRow> registers;
    AllPages<Place> places;
};

QString registerFacts(const RegisterRow& reg, const std::vector<Place>& places)
{
    // A store that is not among the loaded places gives an empty name, and the row is still shown.
    const auto place = std::ranges::find(places, reg.locationId, &Place::id);
    const QString store = place == places.end() ? QString() : QString::fromStdString(place->name);
    return RowList::shownFacts({store, QString::fromStdString(reg.receiptPrefix),
                                QString::fromStdString(reg.holder.value_or(std::string()))});
}

// Builds the list from one loader and sends all three changes through one write, which gets the
// loader so that it can reload the list. The loader is made first because the write takes the
// pointer at once.
RegistersScreen::RegistersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("registers-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizRegisters()).body;
    m_loader = new ManagerLoader<Loaded>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Loaded>> {
            // The places are asked for after the registers have arrived. If either request throws,
            // no Loaded comes out, so the list is never built from half of the data.
            Loaded loaded{.registers = co_await settings_api::registers(api)};
            loaded.places = co_await settings_api::places(api);
            co_return loaded;
        },
        [this](const Loaded& loaded, std::function<void()>) {
            return scrolledBody(registerList(loaded), {.maxWidth = 760});
        });
    body->addWidget(m_loader, 1);
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_loader}; }, m_loader);
}

QWidget* RegistersScreen::registerList(const Loaded& loaded)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new RowList(QStringLiteral("registers"));
    std::vector<RowEntry> rows;
    // Pushed before the registers, so a business without any still has the row that adds the
    // first. The places are copied into the tap, because `loaded` is not sure to live until then.
    rows.push_back(
        {.key = QStringLiteral("register-add"),
         .title = l.bizNewRegister(),
         .leading = appIcon(Icon::plus),
         .onTap = [this, places = loaded.places] { startTask(this, m_providers, add(places)); },
         .chevron = false});
    for (const RegisterRow& reg : loaded.registers.items) {
        const QString id = QString::fromStdString(reg.id);
        const QString editKey = QStringLiteral("register-edit-") + id;
        const QString toggleKey = QStringLiteral("register-toggle-") + id;
        const bool active = reg.active;
        // The active flag decides the row's look, the icon and the label together: a register that
        // is on offers to deactivate, one that is off is shown disabled and offers to activate.
        // Both actions copy the whole register, so they work with its values as they were loaded.
        rows.push_back({.key = QStringLiteral("register-") + id,
                        .title = QString::fromStdString(reg.name),
                        .subtitle = {registerFacts(reg, loaded.places.items)},
                        .disabled = !active,
                        .actions = {{editKey, appIcon(Icon::edit), l.catEdit(),
                                     [this, reg] { startTask(this, m_providers, edit(reg)); }},
                                    {toggleKey, switchIcon(active, list->layoutDirection()),
                                     active ? l.accDeactivate() : l.accActivate(),
                                     [this, reg] { startTask(this, m_providers, toggle(reg)); }}}});
    }
    list->setRows(rows, {});
    // The note concerns the registers alone; a list of places that was cut short is dealt with in
    // the choice of the store in add().
    return withCutShortNote(list, loaded.registers);
}

// Asks two questions, the store and then the naming, inside the write's first step, and sends the
// register in its call. The first step gives false when a question is dismissed, and then nothing
// is sent.
QCoro::Task<> RegistersScreen::add(AllPages<Place> places)
{
    // The screen can be deleted while a dialog is open. The pointer turns null then, which is why
    // it is tested after each await before it is used again.
    const QPointer<RegistersScreen> self(this);
    // Asked while the write holds the list: no other write's reload takes the row away.
    struct Asked {
        std::string locationId;
        settings_api::RegisterNaming naming;
    };
    // Shared by the two steps: the first fills it in and the call reads it later. A plain copy in
    // each lambda would leave the call with empty values.
    const auto asked = std::make_shared<Asked>();
    co_await m_write->run({
        .call = [asked](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::addRegister(api, asked->naming, asked->locationId);
        },
        .first = [self, places, asked]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            std::vector<Choice> choices;
            // The id is what the choice gives back, the name is what the person reads, so two
            // stores of the same name remain distinct.
            for (const Place& place : places.items)
                choices.push_back(
                    {QString::fromStdString(place.id), QString::fromStdString(place.name)});
            const auto locationId =
                co_await chooseOne(self, l.opsLocation(), std::move(choices), cutShortAt(places));
            // No id means the person chose nothing; the second form is not opened then, nor when
            // the screen is gone.
            if (!locationId || !self)
                co_return false;
            // An empty register makes both fields start blank.
            const auto typed = co_await askForm(self, l.bizNewRegister(), registerForm(l, {}));
            if (!typed || !self)
                co_return false;
            *asked = {locationId->toStdString(), namingOf(*typed)};
            co_return true;
        },
    });
}

// Works as add() does but with one question, prefilled from the register as it was listed. The
// name and the prefix are sent together, so changing one sends the other again as it stands in the
// form.
QCoro::Task<> RegistersScreen::edit(RegisterRow reg)
{
    const QPointer<RegistersScreen> self(this);
    const auto naming = std::make_shared<settings_api::RegisterNaming>();
    co_await m_write->run({
        .call = [id = reg.id, naming](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::renameRegister(api, id, *naming);
        },
        .first = [self, reg, naming]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            const auto typed = co_await askForm(self, l.catEdit(), registerForm(l, reg));
            // A dismissed form leaves `naming` empty and ends the write before its call.
            if (!typed || !self)
                co_return false;
            *naming = namingOf(*typed);
            co_return true;
        },
    });
}

// Switching off asks first; switching on leaves the write without a first step, so it has no
// question.
QCoro::Task<> RegistersScreen::toggle(RegisterRow reg)
{
    const QPointer<RegistersScreen> self(this);
    // Taken from the row as it was listed and kept for the call, which sends the wanted state and
    // not a request to flip it: a register shown as on sends false, even if someone else has
    // switched it off meanwhile.
    const bool active = reg.active;
    Write write{.call = [id = reg.id, active](const ManagerApi& api) -> QCoro::Task<> {
        co_await settings_api::setRegisterActive(api, id, !active);
    }};
    // A till selling on the register stops once it is off: that is worth a question, switching
    // it back on is not.
    if (active)
        write.first = [self, name = QString::fromStdString(reg.name)]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            // The right side of && is evaluated after the answer has come, so a yes counts only if
            // the screen still exists at that moment.
            co_return co_await confirmDialog(self, l.bizDeactivateRegister(name),
                                             {l.accDeactivate(), l.confirmKeepIt()}) &&
                self;
        };
    co_await m_write->run(std::move(write));
}

} // namespace pos::app
