// Builds a till's detail page and runs its changes.
#include "pos_app/screens/back_office/devices/device_detail_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/divider.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace pos::app {
namespace {

// Loads a till's data, shows it as a page and sends its changes to the server. Each answer from
// m_loader goes through content(), which builds the widgets anew and points m_controls at the new
// picker and buttons. Their handlers start coroutines that go through change() to the one
// ScreenWrite, which asks for m_controls by a callback, so it acts on the page now shown.
QCoro::Task<std::optional<DeviceData>> loadedDevice(const ManagerApi& api, QString deviceId)
{
    // Wraps the plain DeviceData in the optional that Load asks for. The optional is never empty:
    // an unlisted till comes out as the exception loadDevice throws.
    co_return co_await loadDevice(api, std::move(deviceId));
}

bool hasStatus(const DeviceData& data, DeviceStatus status)
{
    return data.device.status == status;
}

} // namespace

DeviceDetailScreen::DeviceDetailScreen(Providers& providers, QString deviceId, Load load,
                                       QWidget* parent)
    : QWidget(parent), m_providers(providers), m_deviceId(std::move(deviceId))
{
    setObjectName(QStringLiteral("device-detail"));
    // An empty std::function tests false. The default has to be set before `load` is moved into
    // the loader's lambda.
    if (!load)
        load = loadedDevice;
    m_loader = new ManagerLoader<DeviceData>(
        providers,
        [load = std::move(load), id = m_deviceId](const ManagerApi& api) { return load(api, id); },
        [this](const DeviceData& data, std::function<void()>) {
            return scrolledBody(content(data), centredColumn(720));
        });
    framePage(this, AppLocalizations::of(this).devicesTitle()).body->addWidget(m_loader, 1);
    // One change at a time: the picker and the buttons stay disabled until one ends and the
    // screen has loaded again.
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_controls}; }, m_loader);
}

QWidget* DeviceDetailScreen::content(const DeviceData& data)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const DeviceDetail& device = data.device;
    auto* name = paragraph(QString::fromStdString(device.name), TextRole::headlineSmall);
    name->setObjectName(QStringLiteral("device-name"));
    auto* platform = paragraph(platformText(device));
    platform->setObjectName(QStringLiteral("device-platform"));
    const QString seen = serverTimeText(device.lastSeenAt);
    auto* lastSeen =
        paragraph(l.devLastSeen(ltrIsolated(seen.isEmpty() ? QStringLiteral("—") : seen)));
    lastSeen->setObjectName(QStringLiteral("device-last-seen"));
    QList<QWidget*> parts{name, platform, lastSeen};
    // Lets chooseRegister see whether a new page was built while its write ran.
    ++m_shownTimes;
    // Cleared first because a revoked till gets no controls; otherwise the pointer could still
    // name the box of the page before.
    m_controls = nullptr;
    if (!hasStatus(data, DeviceStatus::revoked))
        parts << controls(data);
    auto* heading = paragraph(l.devHistory(), TextRole::titleMedium);
    parts << dividerLine() << heading << history(data);
    return column(parts, 12);
}

QWidget* DeviceDetailScreen::controls(const DeviceData& data)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(l.devRegister());
    QComboBox* picker = registerPicker(data);
    label->setBuddy(picker);
    layout->addWidget(label);
    layout->addWidget(picker);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton* renameButton =
        themedButton(QStringLiteral("device-rename"), l.devRename(), ButtonLook::outlined);
    const QString currentName = QString::fromStdString(data.device.name);
    // The click comes after `data` has gone out of reach, so the handler keeps its own copy of the
    // name.
    connect(renameButton, &QPushButton::clicked, this,
            [this, currentName] { startTask(this, m_providers, rename(currentName)); });
    buttons->addWidget(renameButton);
    // A revoked till never gets here, so every status other than active offers resuming. The
    // button sends the opposite of what was loaded: an active till sends false.
    const bool active = hasStatus(data, DeviceStatus::active);
    QPushButton* statusButton =
        themedButton(active ? QStringLiteral("device-pause") : QStringLiteral("device-resume"),
                     active ? l.devPause() : l.devResume(), ButtonLook::outlined);
    connect(statusButton, &QPushButton::clicked, this, [this, active] {
        // This coroutine lambda captures nothing and takes all it needs as parameters. Parameters
        // are copied into the coroutine's frame, while captures would die with the temporary
        // lambda at the first suspension.
        startTask(this, m_providers,
                  [](DeviceDetailScreen* self, std::string id, bool on) -> QCoro::Task<> {
                      co_await self->change(
                          {.call = [id, on](const ManagerApi& api) -> QCoro::Task<> {
                              co_await devices_api::setActive(api, id, on);
                          }});
                  }(this, m_deviceId.toStdString(), !active));
    });
    buttons->addWidget(statusButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_controls = box;
    return box;
}

QComboBox* DeviceDetailScreen::registerPicker(const DeviceData& data)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* picker = new QComboBox;
    picker->setObjectName(QStringLiteral("device-register"));
    const std::vector<Choice> choices = registerChoices(l, data);
    for (const Choice& choice : choices)
        picker->addItem(choice.label, choice.key);
    // With None, A and B offered, a till on B gives index 2. A till whose register is not offered
    // gets the empty key and so index 0, None.
    const int loadedIndex = picker->findData(chosenRegister(data, choices));
    picker->setCurrentIndex(loadedIndex);
    // Unlike currentIndexChanged, activated comes only from the person, so setting the index above
    // writes nothing. It also comes when the same entry is picked again, which the comparison with
    // loadedIndex drops.
    connect(picker, &QComboBox::activated, this, [this, picker, loadedIndex](int index) {
        if (index != loadedIndex)
            startTask(this, m_providers, chooseRegister(picker));
    });
    return picker;
}

QWidget* DeviceDetailScreen::history(const DeviceData& data)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new RowList(QStringLiteral("device-history"));
    std::vector<RowEntry> rows;
    int number = 0;
    for (const DeviceEvent& entry : data.history) {
        const QString at = serverTimeText(entry.at);
        rows.push_back({.key = QStringLiteral("device-history-%1").arg(++number),
                        .title = historyActionLabel(l, entry.action),
                        .subtitle = {at.isEmpty() ? at : ltrIsolated(at),
                                     QString::fromStdString(entry.actor)}});
    }
    list->setRows(rows, QString());
    return list;
}

// Only chooseRegister acts on a false answer, because its picker already shows the new choice; a
// rename or a pause leaves nothing on the page to put back.
QCoro::Task<bool> DeviceDetailScreen::change(Write write)
{
    co_return co_await m_write->run(std::move(write));
}

QCoro::Task<> DeviceDetailScreen::chooseRegister(QComboBox* picker)
{
    // The screen may be destroyed during the wait. After it, `self` must be tested before any
    // member is read.
    const QPointer<DeviceDetailScreen> self(this);
    // Read before the first co_await: a reload builds a new picker, so the old one must not be
    // touched afterwards.
    const QString chosen = picker->currentData().toString();
    // None has an empty key and is sent as no register at all, not as an empty id.
    std::optional<std::string> registerId;
    if (!chosen.isEmpty())
        registerId = chosen.toStdString();
    // If this is 3 and the count is 4 after a failed write, content() has already shown fresh data
    // and no restart is needed; if it is still 3, the picker shows the refused choice.
    const int shownBefore = m_shownTimes;
    const bool written = co_await change({.call = [id = m_deviceId.toStdString(), registerId](
                                                      const ManagerApi& api) -> QCoro::Task<> {
        co_await devices_api::assignRegister(api, id, registerId);
    }});
    // A refused choice leaves the picker on what was chosen: the page shows the register the
    // server holds again, unless the write has loaded it already (after a lost answer).
    if (!written && self && m_shownTimes == shownBefore && !m_loader->loading())
        m_loader->restart();
}

QCoro::Task<> DeviceDetailScreen::rename(QString currentName)
{
    const QPointer<DeviceDetailScreen> self(this);
    // Shared by the two steps below: `first` stores the typed name and `call` sends it, so `call`
    // must not run before `first` has answered true.
    const auto name = std::make_shared<std::string>();
    // An empty name is sent as typed: the server says what a name must be.
    co_await change({
        .call = [id = m_deviceId.toStdString(), name](const ManagerApi& api) -> QCoro::Task<> {
            co_await devices_api::rename(api, id, *name);
        },
        .first = [self, currentName, name]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            const auto typed =
                co_await formDialog(self, l.catEdit(), {{"name", l.accName(), currentName}});
            // Either the dialog gave no values or the screen went away while it was open. `name`
            // is then still empty and must not be sent.
            if (!typed || !self)
                co_return false;
            *name = typed->at(QStringLiteral("name")).toStdString();
            co_return true;
        },
    });
}

} // namespace pos::app
