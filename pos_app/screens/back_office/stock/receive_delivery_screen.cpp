// The receive-delivery form: supplier, location, reference, the scanned lines, and recording.
#include "pos_app/screens/back_office/stock/receive_delivery_screen.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/stock/choice_box.h"
#include "pos_app/screens/back_office/stock/delivery_done_dialog.h"
#include "pos_app/screens/back_office/stock/scanned_lines_editor.h"
#include "pos_app/screens/back_office/stock/stock_movements_screen.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_location.h"
#include "pos_app/ui/error_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Reads the locations, the suppliers and the till's own location, builds the form from them and
// records the scanned lines as one delivery. The editor works on the form's own m_lines and calls
// refresh(), which keeps the button's count and state in step. record() checks the choices, sends
// a copy of the form's contents and waits for the delivery's number. It then shows the closing
// message and empties the form for the next delivery, so unlike a form that closes after saving,
// this one is used again and again.
struct DeliveryChoices {
    AllPages<Place> places;
    AllPages<NamedEntry> suppliers;
    std::optional<std::string> tillLocation;
};

// Each pair is the label first and the id second, the order in which ChoiceBox::setEntries takes
// them. The suppliers stay in the order they were read.
std::vector<std::pair<QString, QString>> supplierChoices(const std::vector<NamedEntry>& suppliers)
{
    std::vector<std::pair<QString, QString>> choices;
    for (const NamedEntry& supplier : suppliers)
        choices.emplace_back(QString::fromStdString(supplier.name),
                             QString::fromStdString(supplier.id));
    return choices;
}

} // namespace

ReceiveDeliveryScreen::ReceiveDeliveryScreen(Providers& providers, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receive-delivery"));
    auto* loader = new ManagerLoader<DeliveryChoices>(
        providers,
        [&providers](const ManagerApi& api) -> QCoro::Task<std::optional<DeliveryChoices>> {
            // The three reads run one after the other, and the form is built only once all of them
            // are in.
            auto places = co_await settings_api::places(api);
            auto suppliers = co_await purchasing_api::supplierChoices(api);
            auto till = co_await tillLocationId(providers);
            co_return DeliveryChoices{std::move(places), std::move(suppliers), std::move(till)};
        },
        [&providers](const DeliveryChoices& choices, std::function<void()>) -> QWidget* {
            return new ReceiveForm(providers, choices.places, choices.suppliers,
                                   choices.tillLocation);
        });
    framePage(this, AppLocalizations::of(this).receiveTitle()).body->addWidget(loader, 1);
    guardTypedForm<ReceiveForm>(this, providers, loader);
}

ReceiveForm::ReceiveForm(Providers& providers, const AllPages<Place>& places,
                         const AllPages<NamedEntry>& suppliers,
                         const std::optional<std::string>& tillLocation, QWidget* parent)
    : QWidget(parent), m_places(places.items),
      m_write(new ScreenWrite(this, providers, [this] { return QList<QWidget*>{this}; }))
{
    setObjectName(QStringLiteral("receive-form"));
    // The loader around the form reads only its choices: a corrected delivery refused because
    // the first try was recorded keeps the lines as scanned, and offers the stock's movements,
    // where what was received shows.
    m_write->setRecordedShownBy([&providers] { return new StockMovementsScreen(providers); });
    const AppLocalizations l = AppLocalizations::of(this);
    QList<QWidget*> parts;
    // Without suppliers the form is still shown, with this notice on top. Lines can be scanned,
    // but the drop-down has nothing to choose, so record() stops at its first check.
    if (suppliers.items.empty()) {
        auto* none = new ErrorText(l.noSuppliers());
        none->setObjectName(QStringLiteral("receive-no-suppliers"));
        parts << none;
    }
    m_supplier = new ChoiceBox(QStringLiteral("receive-supplier"));
    m_supplier->setAccessibleName(l.supplierLabel());
    // No supplier is chosen beforehand, even if there is only one, so each newly built form needs
    // a choice before it can record.
    m_supplier->setEntries(supplierChoices(suppliers.items), std::nullopt);
    m_location = new ChoiceBox(QStringLiteral("receive-location"));
    m_location->setAccessibleName(l.receiveAtLabel());
    // When defaultPlace finds none, the box starts with nothing chosen and record() refuses until
    // a location is picked.
    const auto preselected = defaultPlace(m_places, tillLocation);
    m_location->setEntries(placeChoices(m_places),
                           preselected ? std::optional(QString::fromStdString(*preselected))
                                       : std::nullopt);
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("receive-reference"));
    m_reference->setAccessibleName(l.supplierReferenceLabel());
    // The callback writes to m_record, which is made a few lines below, so it must not run before
    // the button exists.
    m_editor = new ScannedLinesEditor(providers, m_lines, [this] { refresh(); });
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("receive-error"));
    // The text is left empty because refresh(), called at the end of the constructor, writes it
    // with the number of lines.
    m_record = themedButton(QStringLiteral("receive-record"), QString(), ButtonLook::filled);
    m_record->setAutoDefault(false);

    // After a choice the focus goes back to the scan field; left on the drop-down, the next scan
    // would be ignored there, as the box takes no typed characters.
    for (ChoiceBox* choice : {m_supplier, m_location})
        connect(choice, &QComboBox::activated, this, [this] { m_editor->focusScanField(); });
    connect(m_record, &QPushButton::clicked, this,
            [this, providers = &providers] { startTask(this, *providers, record()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    parts << captioned(l.supplierLabel(), withCutShortNote(m_supplier, suppliers))
          << captioned(l.receiveAtLabel(), withCutShortNote(m_location, places))
          << captioned(l.supplierReferenceLabel(), m_reference) << m_editor << m_error << m_record;
    layout->addWidget(scrolledBody(parts, centredColumn(720)));
    refresh();
}

void ReceiveForm::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    // The number is that of the lines, not of the pieces: one line with a quantity of 12 counts as
    // 1.
    m_record->setText(l.receiveButton(static_cast<std::int64_t>(m_lines.size())));
    m_record->setEnabled(!m_lines.empty());
}

QCoro::Task<> ReceiveForm::record()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const auto supplier = m_supplier->currentId();
    const auto location = m_location->currentId();
    // One message serves for a missing supplier and a missing location. The reference is not
    // checked and may be left empty.
    if (!supplier || !location) {
        m_error->setText(l.receiveChooseSupplier());
        co_return;
    }
    // The receipt holds its own copy of the lines, so both the request and the line count in the
    // closing message tell what was sent, whatever happens to m_lines during the wait.
    const stock_api::GoodsReceipt receipt{supplier->toStdString(), location->toStdString(),
                                          m_reference->text().toStdString(), m_lines};
    m_error->setText(std::nullopt);
    // Shared with the call handed to the write, which puts the delivery's number here; it is read
    // only after the run has succeeded.
    const auto number = std::make_shared<std::string>();
    const bool recorded =
        co_await m_write->run({.call = [receipt, number](const ManagerApi& api) -> QCoro::Task<> {
                                   *number = co_await stock_api::receive(api, receipt);
                               },
                               .tell =
                                   [error = QPointer(m_error)](const QString& text) {
                                       // The label may be gone by the time a failure is told; the
                                       // QPointer is null then and the text is dropped.
                                       if (error)
                                           error->setText(text);
                                   }});
    // After a failure the lines, the choices and the reference stay as they are, ready for another
    // try.
    if (!recorded)
        co_return;
    // The form may be destroyed while the message is open. The pointer is taken before the wait
    // and tested after it, because every step that follows touches members.
    const QPointer<ReceiveForm> self(this);
    co_await showDeliveryDone(this, QString::fromStdString(*number), receipt.lines.size(),
                              placeName(m_places, receipt.locationId));
    if (!self)
        co_return;
    // The supplier and the location stay chosen, and the editor keeps the codes it knows, so
    // the next delivery can be scanned at once.
    m_lines.clear();
    m_reference->clear();
    // The lines were emptied here and not through the editor, so it has to be told, and only after
    // the clearing, or it would still find the old ones.
    m_editor->linesReplaced();
    // Brings the button back to a count of zero and disables it until the next line is scanned.
    refresh();
}

} // namespace pos::app
