// Purchasing blocks over canned answers.
#include "tools/ui_gallery/purchasing_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/purchasing/cost_lines_editor.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_form_screen.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_payables_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_payment.h"
#include "pos_app/screens/back_office/purchasing/supplier_return_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/canned_network.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QDialog>
#include <QLineEdit>

namespace pos::gallery {
namespace {

using namespace pos::app;

// The order counts: statement(), partlyReceived(), ageing() and paymentDialog() pick suppliers by
// index, with sup-1 at 0. The second supplier has no contact, phone, email or payment terms keys,
// which makes it the sparse record of the two.
Json suppliers(Language language)
{
    return {
        {{"id", "sup-1"},
         {"name", sampleString(language, "Northern Pharma Wholesale", "الشمال لتجارة الأدوية")},
         {"contact_name", sampleString(language, "Amira Haddad", "أميرة حداد")},
         {"phone", "+1 555 0142"},
         {"email", "orders@northern.test"},
         {"payment_terms_days", 30}},
        {{"id", "sup-2"},
         {"name", sampleString(language, "Baby and Care Supplies", "مستلزمات الطفل والعناية")}}};
}

// The balance runs from row to row, adding debits and taking off credits: 125000, then 125000 -
// 50000 = 75000, then 75000 + 42050 = 117050. The last one must equal closing_balance, and the
// same 117050 is what sup-1 is owed in ageing() and in paymentDialog().
Json statement(Language language)
{
    const auto entry = [](const char* number, const char* date, const char* type, int debit,
                          int credit, int balance) {
        return Json{{"number", number}, {"date", date},     {"type", type},
                    {"debit", debit},   {"credit", credit}, {"balance", balance}};
    };
    return {{"supplier", suppliers(language)[0]},
            {"closing_balance", 117050},
            {"entries",
             {entry("GR-1001", "2026-01-04", "bill", 125000, 0, 125000),
              entry("PAY-1002", "2026-02-13", "payment", 0, 50000, 75000),
              entry("GR-1003", "2026-02-28", "bill", 42050, 0, 117050)}}};
}

// On each line the outstanding quantity is the ordered one less the received one: 12.500 - 3.000 =
// 9.500, 24.000 - 24.000 = 0.000 and 36.000 - 12.000 = 24.000. One line is complete and two are
// not, which agrees with the partially_received status. The figures are typed in, not computed, so
// change them together.
Json partlyReceived(Language language)
{
    // The variant id is made from the line id, so l1 gets v-l1.
    const auto line = [](const char* id, std::string label, const char* ordered,
                         const char* received, const char* outstanding, int cost) {
        return Json{{"id", id},
                    {"label", std::move(label)},
                    {"variant_id", std::string("v-") + id},
                    {"pack_size_id", nullptr},
                    {"base_quantity", ordered},
                    {"received_base_quantity", received},
                    {"outstanding_base_quantity", outstanding},
                    {"unit_cost", cost}};
    };
    return {{"id", "po-1"},
            {"number", "PO-1003"},
            {"status", "partially_received"},
            {"supplier_id", "sup-1"},
            {"supplier_name", suppliers(language)[0]["name"]},
            {"location_id", "loc-1"},
            {"items",
             {line("l1", sampleString(language, "Ibuprofen · 200 mg", "إيبوبروفين · 200 ملغ"),
                   "12.500", "3.000", "9.500", 450),
              line("l2", sampleString(language, "Plasters", "لاصقات جروح"), "24.000", "24.000",
                   "0.000", 120),
              line("l3", sampleString(language, "Cough syrup · 100 ml", "شراب السعال · 100 مل"),
                   "36.000", "12.000", "24.000", 310)}}};
}

Json ageing(Language language)
{
    const Json rows = suppliers(language);
    // The totals are the sums of the supplier rows: 117050 + 30000 = 147050, and 42050 + 0 =
    // 42050. The 42050 not yet due to sup-1 is the amount of the latest bill in statement().
    return {{"totals", {{"total", 147050}, {"not_due", 42050}}},
            {"suppliers",
             {{{"supplier_id", "sup-1"},
               {"name", rows[0]["name"]},
               {"total", 117050},
               {"not_due", 42050}},
              {{"supplier_id", "sup-2"},
               {"name", rows[1]["name"]},
               {"total", 30000},
               {"not_due", 0}}}}};
}

CannedAnswers answers(Language language)
{
    // One table, keyed by path, serves the screens built by loadedScreen(). The sup-1 and po-1 in
    // the paths must be the ids those screens are opened with.
    return {
        {QStringLiteral("suppliers"), {{"data", suppliers(language)}}},
        {QStringLiteral("suppliers/sup-1/statement"), {{"data", statement(language)}}},
        {QStringLiteral("locations"),
         {{"data",
           {{{"id", "loc-1"}, {"name", sampleString(language, "Main street", "الشارع الرئيسي")}},
            {{"id", "loc-2"}, {"name", sampleString(language, "Warehouse", "المستودع")}}}}}},
        {QStringLiteral("purchase-orders/po-1"), {{"data", partlyReceived(language)}}},
        {QStringLiteral("payables/ageing"), {{"data", ageing(language)}}}};
}

// The screen over canned answers, once its loader shows what it loaded; `then` fills it in.
QWidget* loadedScreen(Language language, const std::function<QWidget*(Providers&)>& make,
                      const std::function<void(QWidget*)>& then = {})
{
    auto* sample = new Sample(language);
    // The answers are in place before make builds the screen, so a request sent from its
    // constructor already finds them.
    cannedBackOffice(sample->providers(), answers(language), sample);
    QWidget* screen = sample->hold(make(sample->providers()));
    settle([screen] {
        const auto loaders = screen->findChildren<ManagerLoaderBase*>();
        // all_of is true for an empty list, so without the isEmpty test the wait could end before
        // there is a loader at all. Any state other than loading counts as done.
        return !loaders.isEmpty() && std::ranges::all_of(loaders, [](const ManagerLoaderBase* l) {
            return l->shown() != ManagerLoaderBase::Shown::loading;
        });
    });
    // This runs after the wait, since the fields it fills in may not exist until the loader has
    // its data. It is empty by default, and calling an empty std::function would throw.
    if (then)
        then(screen);
    return sample;
}

// Two lines in the form's editor, one of them with a typed quantity and cost.
void withLines(QWidget* screen, Language language)
{
    // Both the order form and the return form come through here. A screen without the editor is
    // left as it was.
    auto* lines = screen->findChild<CostLinesEditor*>();
    if (!lines)
        return;
    lines->addLine("v1", sampleText(language, "Ibuprofen · 200 mg", "إيبوبروفين · 200 ملغ"));
    lines->addLine("v2", sampleText(language, "Cough syrup · 100 ml", "شراب السعال · 100 مل"));
    // The fields are found by object name, and one that is not found is skipped while the other is
    // still filled. setText emits textChanged but not textEdited, so handlers on the latter do not
    // run.
    if (auto* quantity = screen->findChild<QLineEdit*>(QStringLiteral("line-1-quantity")))
        quantity->setText(QStringLiteral("12.5"));
    if (auto* cost = screen->findChild<QLineEdit*>(QStringLiteral("line-1-cost")))
        cost->setText(QStringLiteral("4.50"));
}

QWidget* supplierAccount(Language language)
{
    return loadedScreen(language, [](Providers& providers) {
        return new SupplierScreen(providers, QStringLiteral("sup-1"));
    });
}

QWidget* partlyReceivedOrder(Language language)
{
    return loadedScreen(language, [](Providers& providers) {
        return new PurchaseOrderScreen(providers, QStringLiteral("po-1"));
    });
}

QWidget* orderForm(Language language)
{
    return loadedScreen(
        language, [](Providers& providers) { return new PurchaseOrderFormScreen(providers); },
        [language](QWidget* screen) { withLines(screen, language); });
}

QWidget* returnForm(Language language)
{
    return loadedScreen(
        language,
        [](Providers& providers) {
            return new SupplierReturnScreen(providers, QStringLiteral("sup-1"));
        },
        [language](QWidget* screen) { withLines(screen, language); });
}

QWidget* payables(Language language)
{
    return loadedScreen(language,
                        [](Providers& providers) { return new SupplierPayablesScreen(providers); });
}

QWidget* paymentDialog(Language language)
{
    QWidget* owner = dialogOwner(language);
    // The texts are read from the owner, which was made for the language, so the owner has to
    // exist first.
    const AppLocalizations l = AppLocalizations::of(owner);
    // The JSON value converts to std::string on the way in, which throws if the name is null or
    // not a string.
    const QString name = QString::fromStdString(suppliers(language)[0]["name"]);
    const SupplierPaymentAsk ask{.supplierId = "sup-1",
                                 .title = l.opsPaySupplier(nameIsolated(name)),
                                 .owed = 117050,
                                 .formName = QStringLiteral("pay"),
                                 .methodChosen = true};
    return embedded(makeFormDialog(owner, ask.title, supplierPaymentForm(l, ask)), language);
}

} // namespace

// The first five are screens made by loadedScreen(); the payment form alone is a dialog, built
// from values given in the code and not from the canned answers.
QList<GalleryBlock> purchasingBlocks()
{
    return {
        {QStringLiteral("supplier-account"), QSize(960, 720), supplierAccount, BlockKind::screen},
        {QStringLiteral("purchase-order-part-received"), QSize(960, 600), partlyReceivedOrder,
         BlockKind::screen},
        {QStringLiteral("purchase-order-form"), QSize(960, 720), orderForm, BlockKind::screen},
        {QStringLiteral("supplier-return-form"), QSize(960, 720), returnForm, BlockKind::screen},
        {QStringLiteral("supplier-payables"), QSize(960, 600), payables, BlockKind::screen},
        {QStringLiteral("supplier-payment"), QSize(480, 460), paymentDialog, BlockKind::dialog},
    };
}

} // namespace pos::gallery
