// One supplier's account: loads the statement, shows contact, what is owed and the entries,
// and pays, edits, returns goods or archives.
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/purchasing/supplier_contact.h"
#include "pos_app/screens/back_office/purchasing/supplier_form.h"
#include "pos_app/screens/back_office/purchasing/supplier_payment.h"
#include "pos_app/screens/back_office/purchasing/supplier_return_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Shows one supplier's account and the steps that can be taken on it. The loader fetches the
// statement and account() lays it out, with the buttons from actions() above the entries. Paying,
// editing and archiving go through the one write, while a return has its own page, after which the
// statement is loaded again. The text helpers here turn an entry's kind and figures into what a
// row shows.
QString supplierEntryKindText(SupplierEntryKind kind, const AppLocalizations& l)
{
    switch (kind) {
    case SupplierEntryKind::bill:
        return l.purBill();
    case SupplierEntryKind::payment:
        return l.purPayment();
    case SupplierEntryKind::goodsReturn:
        return l.purReturn();
    case SupplierEntryKind::other:
        break;
    }
    return l.purEntry();
}

// The sign comes from the kind and not from the amount: a bill takes a plus, any other kind a
// minus. Leaving aside how amounts are formatted, a bill of 50 that brings the balance to 170
// reads "+50 → 170", and a payment of 20 after it "−20 → 150". The balance is the entry's own and
// is not worked out here.
QString statementFigures(const SupplierStatement::Entry& entry)
{
    return (entry.kind == SupplierEntryKind::bill ? QStringLiteral("+")
                                                  : QStringLiteral("\u2212")) +
        formattedAmount(entry.amount) + QStringLiteral(" \u2192 ") + formattedAmount(entry.balance);
}

SupplierScreen::SupplierScreen(Providers& providers, QString supplierId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_supplierId(supplierId.toStdString())
{
    setObjectName(QStringLiteral("supplier-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).purSuppliers()).body;
    // The id is copied into the fetch, which therefore needs nothing from the screen itself.
    // account() sets its own margins, so the scrolled body is asked for without padding.
    m_loader = new ManagerLoader<SupplierStatement>(
        providers,
        [id =
             m_supplierId](const ManagerApi& api) -> QCoro::Task<std::optional<SupplierStatement>> {
            co_return co_await purchasing_api::statement(api, id);
        },
        [this](const SupplierStatement& statement, std::function<void()>) {
            return scrolledBody(account(statement), unpadded());
        });
    body->addWidget(m_loader, 1);
    // Made after the loader because m_loader is passed here by value, and would not yet be set any
    // earlier.
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_loader}; }, m_loader);
}

// Builds a whole new page from one statement, so after a reload the heading, the sum owed, the
// buttons and the entries all come from the same answer.
QWidget* SupplierScreen::account(const SupplierStatement& statement)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);
    auto* name =
        valueText(QString::fromStdString(statement.supplier.name), TextRole::headlineSmall);
    name->setObjectName(QStringLiteral("supplier-heading"));
    name->setMaxLines(0);
    column->addWidget(name);
    auto* contact =
        new ThemedText(RowList::shownFacts(supplierContact(statement.supplier, true)),
                       TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant));
    contact->setObjectName(QStringLiteral("supplier-contact"));
    column->addWidget(contact);
    auto* owed = new ThemedText(l.purOwed(shownAmount(statement.owed)), TextRole::titleMedium);
    owed->setObjectName(QStringLiteral("supplier-owed"));
    column->addWidget(owed);
    column->addWidget(actions(statement));
    column->addWidget(dividerLine());
    auto* heading = new ThemedText(l.purStatement(), TextRole::titleMedium);
    heading->setObjectName(QStringLiteral("supplier-statement-heading"));
    column->addWidget(heading);

    std::vector<RowEntry> rows;
    // Walks the entries from last to first, and numbers the keys in the order shown: of three
    // entries, the third gets "entry-1" and the first "entry-3". The size is read before the row
    // is added, hence the plus one. Turning the order round leaves the figures right because each
    // entry carries its own balance.
    for (auto entry = statement.entries.rbegin(); entry != statement.entries.rend(); ++entry)
        rows.push_back(
            {.key = QStringLiteral("entry-%1").arg(rows.size() + 1),
             .title = RowList::shownFacts({QString::fromStdString(entry->number),
                                           ltrIsolated(QString::fromStdString(entry->date))}),
             .subtitle = {supplierEntryKindText(entry->kind, l)},
             .trailing = statementFigures(*entry)});
    auto* list = new RowList(QStringLiteral("supplier-statement"));
    list->setRows(rows, {});
    column->addWidget(list);
    column->addStretch(1);
    return page;
}

// Makes the buttons for the statement on show. The pay button exists only from 1 minor unit owed:
// at 0 or -500 its pointer stays null, which the code below has to allow for.
QWidget* SupplierScreen::actions(const SupplierStatement& statement)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* row = new QWidget;
    // The buttons wrap onto a second line in a narrow window.
    auto* buttons = new FlowLayout(8, 8, false, row);
    buttons->setContentsMargins(0, 8, 0, 8);
    // Nothing owed, or a credit after a return: there is nothing to pay.
    QPushButton* payButton = statement.owed < 1
        ? nullptr
        : themedButton(QStringLiteral("supplier-pay"), l.opsPay(), ButtonLook::filled);
    QPushButton* editButton =
        themedButton(QStringLiteral("supplier-edit"), l.catEdit(), ButtonLook::outlined);
    QPushButton* returnButton =
        themedButton(QStringLiteral("supplier-return"), l.purReturnGoods(), ButtonLook::outlined);
    QPushButton* archiveButton =
        themedButton(QStringLiteral("supplier-archive"), l.purArchive(), ButtonLook::text);
    // The sum is captured from this statement, so the payment form starts from the figure the
    // person sees.
    if (payButton)
        connect(payButton, &QPushButton::clicked, this,
                [this, owed = statement.owed] { startTask(this, m_providers, pay(owed)); });
    // The supplier is copied into the handler, since `statement` is only a reference and need not
    // exist when the button is clicked.
    connect(editButton, &QPushButton::clicked, this, [this, supplier = statement.supplier] {
        startTask(this, m_providers, edit(supplier));
    });
    connect(returnButton, &QPushButton::clicked, this, [this] { returnGoods(); });
    connect(archiveButton, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, archive()); });
    // The order of this list is the order on screen; a missing pay button is passed over.
    for (QPushButton* button : {payButton, editButton, returnButton, archiveButton})
        if (button)
            buttons->addWidget(button);
    return row;
}

// methodChosen is left false, so the form has no method field and the payment goes out as bank.
QCoro::Task<> SupplierScreen::pay(std::int64_t owed)
{
    co_await m_write->run(supplierPayment(this,
                                          {.supplierId = m_supplierId,
                                           .title = AppLocalizations::of(this).opsPay(),
                                           .owed = owed,
                                           .formName = QStringLiteral("form")}));
}

// Taken by value so that the coroutine owns the supplier while it waits; a reference could outlive
// the button's copy.
QCoro::Task<> SupplierScreen::edit(Supplier supplier)
{
    co_await m_write->run(supplierEdit(this, std::move(supplier)));
}

// The reload runs once the return page is gone, without asking whether a return was saved, so the
// sum owed and the entries are fetched afresh either way. The guarded pointer covers this screen
// having been destroyed in the meantime.
void SupplierScreen::returnGoods()
{
    const QPointer<SupplierScreen> self(this);
    push(this, new SupplierReturnScreen(m_providers, QString::fromStdString(m_supplierId)), [self] {
        if (self)
            self->m_loader->reload();
    });
}

QCoro::Task<> SupplierScreen::archive()
{
    // The question is the write's first step, and the id is copied into the call that follows it.
    // Reloading is switched off because a success closes this page, leaving no statement to
    // refresh.
    const bool archived =
        co_await m_write->run({.call = [id = m_supplierId](const ManagerApi& api) -> QCoro::Task<> {
                                   co_await purchasing_api::archiveSupplier(api, id);
                               },
                               .first =
                                   [this, l = AppLocalizations::of(this)] {
                                       return confirmDialog(this, l.purArchiveConfirm(),
                                                            {l.purArchive(), l.confirmKeep()});
                                   },
                               .reloadOnSuccess = false});
    // Only a true result closes the page; otherwise the account stays open.
    if (archived)
        closePage(this);
}

} // namespace pos::app
