// The new-transfer form: two locations, a note, the scanned lines and the two ways to save.
#include "pos_app/screens/back_office/stock/new_transfer_screen.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/stock/choice_box.h"
#include "pos_app/screens/back_office/stock/scanned_lines_editor.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/back_office/stock/transfers_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_location.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Reads the locations and the till's own one, builds the form from them and saves the scanned
// lines as a transfer. The editor works on the form's own m_lines and calls refresh(), which sets
// the buttons by them. Saving has up to two steps: save() creates a draft on the server, and
// sendDraft() sends it if that was asked for. m_draft links the two: once it is set, the inputs
// are frozen and a further save uses that draft. Both ways end in saved(), which tells the
// transfer's number and closes the page.
struct TransferChoices {
    AllPages<Place> places;
    std::optional<std::string> tillLocation;
};

std::optional<QString> asText(const std::optional<std::string>& id)
{
    return id ? std::optional(QString::fromStdString(*id)) : std::nullopt;
}

std::optional<std::string> asId(const std::optional<QString>& text)
{
    return text ? std::optional(text->toStdString()) : std::nullopt;
}

} // namespace

NewTransferScreen::NewTransferScreen(Providers& providers, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("new-transfer"));
    auto* loader = new ManagerLoader<TransferChoices>(
        providers,
        [&providers](const ManagerApi& api) -> QCoro::Task<std::optional<TransferChoices>> {
            // The two reads run one after the other, and the form is built only once both are in.
            auto places = co_await settings_api::places(api);
            auto till = co_await tillLocationId(providers);
            co_return TransferChoices{std::move(places), std::move(till)};
        },
        [&providers](const TransferChoices& choices, std::function<void()>) -> QWidget* {
            return new NewTransferForm(providers, choices.places, choices.tillLocation);
        });
    framePage(this, AppLocalizations::of(this).newTransfer()).body->addWidget(loader, 1);
    guardTypedForm<NewTransferForm>(this, providers, loader);
}

// The initialisers depend on the order in which the class declares its members: m_places comes
// before m_fromId, because defaultPlace reads m_places rather than the parameter.
NewTransferForm::NewTransferForm(Providers& providers, const AllPages<Place>& places,
                                 const std::optional<std::string>& tillLocation, QWidget* parent)
    : QWidget(parent), m_places(places.items), m_fromId(defaultPlace(m_places, tillLocation)),
      m_write(new ScreenWrite(this, providers, [this] { return QList<QWidget*>{this}; }))
{
    setObjectName(QStringLiteral("new-transfer-form"));
    // The loader around the form reads only its choices: a corrected transfer refused because
    // the first try was recorded keeps the lines as scanned, and offers the transfers.
    m_write->setRecordedShownBy([&providers] { return new TransfersScreen(providers); });
    const AppLocalizations l = AppLocalizations::of(this);
    m_from = new ChoiceBox(QStringLiteral("transfer-from"));
    m_from->setAccessibleName(l.transferFromLabel());
    m_from->setEntries(placeChoices(m_places), asText(m_fromId));
    m_to = new ChoiceBox(QStringLiteral("transfer-to"));
    m_to->setAccessibleName(l.transferToLabel());
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("transfer-note"));
    m_note->setAccessibleName(l.transferNoteLabel());
    // The callback reaches the two save buttons, which are made further down, so it must not run
    // before they exist.
    m_editor = new ScannedLinesEditor(providers, m_lines, [this] { refresh(); });
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("transfer-error"));
    m_saveAndSend = themedButton(QStringLiteral("transfer-save-send"), l.transferSaveAndSend(),
                                 ButtonLook::filled);
    m_saveDraft = themedButton(QStringLiteral("transfer-save-draft"), l.transferSaveDraft(),
                               ButtonLook::outlined);
    for (QPushButton* button : {m_saveAndSend, m_saveDraft})
        button->setAutoDefault(false);

    // activated comes only from a choice by the user, not from setEntries, so refilling "To" in
    // refreshTo() does not set off these handlers.
    connect(m_from, &QComboBox::activated, this, [this] { fromChosen(); });
    connect(m_to, &QComboBox::activated, this, [this] {
        m_toId = asId(m_to->currentId());
        m_editor->focusScanField();
    });
    connect(m_saveAndSend, &QPushButton::clicked, this,
            [this, providers = &providers] { startTask(this, *providers, save(true)); });
    connect(m_saveDraft, &QPushButton::clicked, this,
            [this, providers = &providers] { startTask(this, *providers, save(false)); });

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_saveAndSend);
    buttonRow->addWidget(m_saveDraft);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        scrolledBody({captioned(l.transferFromLabel(), withCutShortNote(m_from, places)),
                      captioned(l.transferToLabel(), withCutShortNote(m_to, places)),
                      captioned(l.transferNoteLabel(), m_note), m_editor, m_error, buttons},
                     centredColumn(720)));
    // "To" has had no entries until here; refreshTo() fills it, leaving out the preselected
    // "From".
    refreshTo();
    refresh();
}

void NewTransferForm::fromChosen()
{
    m_fromId = asId(m_from->currentId());
    refreshTo();
    m_editor->focusScanField();
}

// With "From" A and "To" B, choosing B as "From" clears "To", and its new list offers A again but
// not B. When neither is chosen the two also compare equal, and the reset changes nothing.
void NewTransferForm::refreshTo()
{
    // "To" never offers "From"; a "To" no longer offered is no longer chosen either.
    if (m_toId == m_fromId)
        m_toId.reset();
    m_to->setEntries(placeChoices(m_places, m_fromId), asText(m_toId));
}

void NewTransferForm::refresh()
{
    const bool editable = !m_draft;
    m_from->setEnabled(editable);
    m_to->setEnabled(editable);
    m_note->setEnabled(editable);
    m_editor->setFrozen(!editable);
    // The buttons depend on the lines alone, not on m_draft: after a refused sending they must
    // stay usable, as they are the way to try again.
    const bool canSave = !m_lines.empty();
    m_saveAndSend->setEnabled(canSave);
    m_saveDraft->setEnabled(canSave);
}

std::function<void(const QString&)> NewTransferForm::errorLine() const
{
    // The line is held by a QPointer, which turns null when the label is destroyed, so a failure
    // told after the form has gone writes nowhere.
    return [error = QPointer(m_error)](const QString& text) {
        if (error)
            error->setText(text);
    };
}

QCoro::Task<> NewTransferForm::save(bool send)
{
    // The draft is on the server already, so "save and send" only repeats the sending, and "save
    // draft" reports it and closes without another call.
    if (m_draft) {
        if (send)
            co_await sendDraft();
        else
            saved(*m_draft, false);
        co_return;
    }
    const AppLocalizations l = AppLocalizations::of(this);
    // refreshTo() keeps the two places apart, but either may still be none, and both are
    // dereferenced just below.
    if (!m_fromId || !m_toId || m_fromId == m_toId) {
        m_error->setText(l.transferChoosePlaces());
        co_return;
    }
    // The note and the lines are copied before the first wait, so the request is made of what the
    // form held when the button was pressed.
    const stock_api::NewTransfer transfer{*m_fromId, *m_toId, m_note->text().toStdString(),
                                          m_lines};
    m_error->setText(std::nullopt);
    // The result is shared between this coroutine and the call handed to the write, which fills
    // it; it is read only once the run reports success.
    const auto created = std::make_shared<std::optional<TransferInfo>>();
    const bool made =
        co_await m_write->run({.call = [transfer, created](const ManagerApi& api) -> QCoro::Task<> {
                                   *created = co_await stock_api::createTransfer(api, transfer);
                               },
                               .tell = errorLine()});
    // m_draft is still unset here, so the form stays editable and the next press tries to create
    // the transfer again.
    if (!made)
        co_return;
    // The draft is kept before the sending is tried. If that fails, the form already knows the
    // transfer exists and will not create a second one.
    m_draft = *created;
    refresh();
    if (send)
        co_await sendDraft();
    else
        saved(**created, false);
}

QCoro::Task<> NewTransferForm::sendDraft()
{
    // m_draft must be set by now, as it is at both calls in save(). The local copy serves the
    // request, the error text and the closing message.
    const TransferInfo draft = *m_draft;
    m_error->setText(std::nullopt);
    const bool sent = co_await m_write->run(
        {.call = [id = draft.id](const ManagerApi& api) -> QCoro::Task<> {
             co_await stock_api::sendTransfer(api, id);
         },
         .tell =
             [line = errorLine(), l = AppLocalizations::of(this),
              number = QString::fromStdString(draft.number)](const QString& reason) {
                 // The reason is wrapped in a text with the draft's number, so the user sees that
                 // the transfer was saved although it was not sent.
                 line(l.transferSavedNotSent({.number = number, .reason = reason}));
             }});
    if (sent)
        saved(draft, true);
}

void NewTransferForm::saved(const TransferInfo& transfer, bool sent)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const QString number = QString::fromStdString(transfer.number);
    // The message goes out before the page closes, while this form can still be used to find the
    // snack bar.
    SnackBar::of(this)->showMessage(sent ? l.transferSentDone(number)
                                         : l.transferDraftDone(number));
    closePage(this);
}

} // namespace pos::app
