// The transfer detail: a keyed loader, the transfer and its step.
#include "pos_app/screens/back_office/stock/transfer_detail_screen.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/back_office/stock/transfer_texts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/error_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QFrame>
#include <QPushButton>

namespace pos::app {
namespace {

// Shows one transfer and runs the step its status allows. load() puts a new loader into m_body,
// which fetches the transfer and the locations and hands them to content() to build the page. A
// step button starts act(), which passes the question and the server call to m_write; the
// start-over callback given to m_write calls load() again. m_buttons and m_error point into the
// page built last, while m_told outlives it, so tell() reaches the current error line and the next
// page can repeat the text.
struct LoadedTransfer {
    TransferInfo transfer;
    std::vector<Place> places;
};

QWidget* itemRows(const TransferInfo& transfer)
{
    std::vector<RowEntry> rows;
    // Rows are keyed by position, so two lines with the same label still get different keys:
    // transfer-item-0, then transfer-item-1.
    for (std::size_t i = 0; i < transfer.items.size(); ++i)
        rows.push_back({.key = QStringLiteral("transfer-item-%1").arg(i),
                        .title = QString::fromStdString(transfer.items[i].label),
                        .trailing = formatQuantity(transfer.items[i].quantity)});
    auto* list = new RowList(QStringLiteral("transfer-items"));
    list->setRows(rows, QString());
    return list;
}

} // namespace

// The buttons are passed to ScreenWrite as a function because content() makes a new row of them
// for each load. m_buttons is also declared after m_write and so is constructed later: it must not
// be read while m_write is being built.
TransferDetailScreen::TransferDetailScreen(Providers& providers, std::string id, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_id(std::move(id)), m_body(new ViewSlot),
      m_write(new ScreenWrite(this, providers, [this] { return QList<QWidget*>{m_buttons}; }))
{
    setObjectName(QStringLiteral("transfer-detail"));
    framePage(this, AppLocalizations::of(this).transferTitle()).body->addWidget(m_body, 1);
    load();
    m_write->setStartOver([this] {
        // Counted up before loading, because load() puts the count into the loader's name: the
        // first is transfer-load-0, the one after a start-over transfer-load-1.
        ++m_loads;
        return load();
    });
}

ManagerLoaderBase* TransferDetailScreen::load()
{
    auto* loader = new ManagerLoader<LoadedTransfer>(
        m_providers,
        [id = m_id](const ManagerApi& api) -> QCoro::Task<std::optional<LoadedTransfer>> {
            auto transfer = co_await stock_api::transfer(api, id);
            // Only the locations themselves are kept, not whether the list was cut short. A
            // location missing from them is shown by its id, as placeName falls back to it.
            auto places = (co_await settings_api::places(api)).items;
            co_return LoadedTransfer{std::move(transfer), std::move(places)};
        },
        [this](const LoadedTransfer& loaded, std::function<void()>) {
            return content(loaded.transfer, loaded.places);
        });
    loader->setObjectName(QStringLiteral("transfer-load-%1").arg(m_loads));
    // After a step the transfer shows again where the person was on it.
    std::optional<KeptPlace> place;
    // The place has to be taken before showView puts the new loader in the earlier one's stead. On
    // the first load there is no earlier loader, the cast gives null and nothing is kept.
    if (auto* earlier = qobject_cast<ManagerLoaderBase*>(m_body->current()))
        place = earlier->placeShown();
    m_body->showView(loader);
    if (place)
        loader->keepPlace(std::move(*place));
    return loader;
}

// Runs for each loaded result and builds the whole page anew, so what must survive a reload
// belongs in a member and not in these widgets.
QWidget* TransferDetailScreen::content(const TransferInfo& transfer,
                                       const std::vector<Place>& places)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* route = paragraph(transferRouteText(l, transfer, places), TextRole::titleLarge);
    route->setObjectName(QStringLiteral("transfer-route"));
    auto* status = paragraph(transferStatusName(l, transfer.status), TextRole::bodyLarge);
    status->setObjectName(QStringLiteral("transfer-status"));
    QList<QWidget*> parts{route, status};
    if (transfer.note && !transfer.note->empty()) {
        auto* note = paragraph(QString::fromStdString(*transfer.note));
        note->setObjectName(QStringLiteral("transfer-note"));
        parts << note;
    }
    auto* error = new ErrorText;
    error->setObjectName(QStringLiteral("transfer-error"));
    error->setText(m_told);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Each step asks first; the question's buttons name the step and keeping the transfer.
    const auto addButton = [&](const char* key, const QString& text, ButtonLook look, Step step,
                               const QString& question, const QString& no) {
        QPushButton* made = themedButton(QString::fromLatin1(key), text, look);
        // The step, question and words are captured by value: the references addButton takes are
        // gone by the time the button is clicked. The button's own text becomes the first of the
        // ConfirmWords.
        connect(made, &QPushButton::clicked, this,
                [this, step, question, words = ConfirmWords{text, no}] {
                    startTask(this, m_providers, act(step, question, words));
                });
        row->addWidget(made);
    };
    // A draft can be sent or cancelled, and a sent transfer can only be received. Any other
    // status, such as received or cancelled, leaves the row without buttons.
    if (transfer.status == transfer_status::draft) {
        addButton("transfer-send", l.transferSend(), ButtonLook::filled, Step::send,
                  l.transferSendConfirm(placeName(places, transfer.fromLocationId)),
                  l.confirmNotYet());
        addButton("transfer-cancel", l.transferCancel(), ButtonLook::outlined, Step::cancel,
                  l.transferCancelConfirm(), l.confirmKeepIt());
    } else if (transfer.status == transfer_status::sent) {
        addButton("transfer-receive", l.transferReceive(), ButtonLook::filled, Step::receive,
                  l.transferReceiveConfirm(placeName(places, transfer.toLocationId)),
                  l.confirmNotYet());
    }
    row->addStretch(1);
    // From here on m_write's button list and tell() reach this page's widgets. Both members are
    // QPointers, so they turn null when their widgets are deleted.
    m_buttons = buttons;
    m_error = error;
    parts << dividerLine() << itemRows(transfer) << error << buttons;
    return scrolledBody(parts, centredColumn(720));
}

// The parameters are taken by value because the coroutine can still be waiting for an answer after
// the click that started it has returned.
QCoro::Task<> TransferDetailScreen::act(Step step, QString question, ConfirmWords words)
{
    const auto ask = [this, question, words] { return confirmDialog(this, question, words); };
    // The call holds its own copies of the step and the id, so it reads nothing from the screen
    // while the request is under way.
    co_await m_write->run({.call = [step, id = m_id](const ManagerApi& api) -> QCoro::Task<> {
                               switch (step) {
                               case Step::send:
                                   co_await stock_api::sendTransfer(api, id);
                                   break;
                               case Step::receive:
                                   co_await stock_api::receiveTransfer(api, id);
                                   break;
                               case Step::cancel:
                                   co_await stock_api::cancelTransfer(api, id);
                                   break;
                               }
                           },
                           .first = [self = QPointer(this), ask]() -> QCoro::Task<bool> {
                               const bool yes = co_await ask();
                               // The screen may have been closed while the question was open,
                               // hence the check of `self`. A yes clears the previous message
                               // before the step runs; a no leaves it standing and returns false.
                               if (yes && self)
                                   self->tell(std::nullopt);
                               co_return yes;
                           },
                           .tell =
                               [self = QPointer(this)](const QString& text) {
                                   if (self)
                                       self->tell(text);
                               }});
}

void TransferDetailScreen::tell(std::optional<QString> text)
{
    // Stored first, so the text is kept even when no error line exists; content() then puts it
    // into the next one. An empty optional clears the message.
    m_told = std::move(text);
    if (m_error)
        m_error->setText(m_told);
}

} // namespace pos::app
