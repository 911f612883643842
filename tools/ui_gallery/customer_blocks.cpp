// Customer blocks over canned answers.
#include "tools/ui_gallery/customer_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/customers/customer_forms.h"
#include "pos_app/screens/back_office/customers/customer_screen.h"
#include "pos_app/screens/back_office/customers/customers_screen.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/canned_network.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QDialog>

namespace pos::gallery {
namespace {

using namespace pos::app;

// The four customers differ on purpose in what they lack: c1 has every field and a positive
// balance, c2 has a null email and a negative balance, c3 has a null phone and no balance key at
// all, and c4 has a balance of zero. Order matters, because answers() takes the first row as the
// single customer c1.
Json customerRows(Language language)
{
    return {{{"id", "c1"},
             {"name", sampleString(language, "Amina Haddad", "أمينة حداد")},
             {"phone", "+1 555 0110"},
             {"email", "amina@mail.test"},
             {"balance", 17000}},
            {{"id", "c2"},
             {"name", sampleString(language, "Bruno Silva", "برونو سيلفا")},
             {"phone", "+1 555 0111"},
             {"email", nullptr},
             {"balance", -2500}},
            {{"id", "c3"},
             {"name", sampleString(language, "Walk-in clinic", "عيادة بلا موعد")},
             {"phone", nullptr},
             {"email", "clinic@mail.test"}},
            {{"id", "c4"},
             {"name", sampleString(language, "Chen Wang", "تشن وانغ")},
             {"phone", "+1 555 0113"},
             {"email", "chen@mail.test"},
             {"balance", 0}}};
}

// Three invoices in three states: i1 unpaid, i2 half paid and i3 voided. Balance is total less
// paid for the first two (10000 - 5000 = 5000), while the voided one has 0 although nothing was
// paid on it. Together they come to 12000 + 5000 + 0 = 17000, the balance c1 has in
// customerRows(), so a changed amount here has to be changed there and in statement() too.
Json invoiceRows()
{
    // The last parameter is a Json and not a string, so that nullptr gives a JSON null for a live
    // invoice and a timestamp can stand in the same place for a voided one.
    const auto invoice = [](const char* id, const char* number, int total, int paid, int balance,
                            Json voided) {
        return Json{{"id", id},
                    {"number", number},
                    {"invoice_date", "2026-02-01"},
                    {"due_date", "2026-03-03"},
                    {"total", total},
                    {"paid", paid},
                    {"balance", balance},
                    {"voided_at", std::move(voided)}};
    };
    return {invoice("i1", "INV-1001", 12000, 0, 12000, nullptr),
            invoice("i2", "INV-1002", 10000, 5000, 5000, nullptr),
            invoice("i3", "INV-1003", 3000, 0, 0, "2026-02-02T10:00:00Z")};
}

// The running balance is typed in, not computed: 12000, then 12000 + 10000 = 22000, then 22000 -
// 5000 = 17000. The last figure has to equal the summary value and the balance of c1. The voided
// invoice INV-1003 has no row.
Json statement(Language language)
{
    // Each cell is matched to its column by key, so a key renamed under "columns" has to be
    // renamed in the rows as well. A row leaves out the side it does not use: invoices carry no
    // credit and the receipt carries no debit.
    return {
        {"key", "customer-statement"},
        {"title", sampleString(language, "Customer statement", "كشف حساب العميل")},
        {"subtitle", "2026-01-01 – 2026-03-05"},
        {"summary",
         {{{"label", sampleString(language, "Balance", "الرصيد")},
           {"value", 17000},
           {"type", "money"}}}},
        {"columns",
         {{{"key", "date"}, {"label", sampleString(language, "Date", "التاريخ")}, {"type", "date"}},
          {{"key", "reference"},
           {"label", sampleString(language, "Reference", "المرجع")},
           {"type", "text"}},
          {{"key", "debit"}, {"label", sampleString(language, "Debit", "مدين")}, {"type", "money"}},
          {{"key", "credit"},
           {"label", sampleString(language, "Credit", "دائن")},
           {"type", "money"}},
          {{"key", "balance"},
           {"label", sampleString(language, "Balance", "الرصيد")},
           {"type", "money"}}}},
        {"rows",
         {{{"cells",
            {{"date", "2026-02-01"},
             {"reference", "INV-1001"},
             {"debit", 12000},
             {"balance", 12000}}}},
          {{"cells",
            {{"date", "2026-02-01"},
             {"reference", "INV-1002"},
             {"debit", 10000},
             {"balance", 22000}}}},
          {{"cells",
            {{"date", "2026-02-04"},
             {"reference", "RCT-1001"},
             {"credit", 5000},
             {"balance", 17000}}}}}}};
}

// Each key is a request path and each value the whole reply, with its content under "data". The
// customers reply also says it is page 1 of 2, so the list is told that more rows exist than the
// four it gets.
CannedAnswers answers(Language language)
{
    // Built once and used twice, so the list and the single account show the same customer c1.
    const Json rows = customerRows(language);
    return {
        {QStringLiteral("customers"),
         {{"data", rows}, {"meta", {{"current_page", 1}, {"last_page", 2}}}}},
        {QStringLiteral("customers/c1"), {{"data", rows[0]}}},
        {QStringLiteral("customer-invoices"), {{"data", invoiceRows()}}},
        {QStringLiteral("accounting/reports/customer-statement"), {{"data", statement(language)}}}};
}

// Both customer screens go through here, which gives them one set of answers. A screen that asks
// for a new path needs an entry in answers(), not one of its own.
QWidget* loadedScreen(Language language, const std::function<QWidget*(Providers&)>& make)
{
    return loadedSample(language, answers(language), make);
}

QWidget* customerList(Language language)
{
    return loadedScreen(language,
                        [](Providers& providers) { return new CustomersScreen(providers); });
}

// The id has to be that of the first row in customerRows() and the one in the "customers/c1" path,
// or the account has no matching answer.
QWidget* customerAccount(Language language)
{
    return loadedScreen(language, [](Providers& providers) {
        return new CustomerScreen(providers, QStringLiteral("c1"));
    });
}

// Needs no canned answers, because the two ledger accounts are handed straight to the form. The
// owner comes first: the message texts are looked up from it, and the form dialog is made on it
// before being embedded.
QWidget* paymentDialog(Language language)
{
    QWidget* owner = dialogOwner(language);
    const AppLocalizations l = AppLocalizations::of(owner);
    LedgerAccount cash{.id = "acc-cash",
                       .name = sampleString(language, "Cash in till", "نقد الصندوق")};
    LedgerAccount bank{.id = "acc-bank",
                       .name = sampleString(language, "Current account", "الحساب الجاري")};
    return embedded(makeFormDialog(owner, l.accRecordPayment(), paymentForm(l, {cash, bank})),
                    language);
}

} // namespace

// The entries hold functions, not widgets, so making this list builds no screen. The account block
// is taller than the list, 900 against 600, at the same width.
QList<GalleryBlock> customerBlocks()
{
    return {
        {QStringLiteral("customers-list"), QSize(960, 600), customerList, BlockKind::screen},
        {QStringLiteral("customer-account"), QSize(960, 900), customerAccount, BlockKind::screen},
        {QStringLiteral("customer-payment"), QSize(480, 420), paymentDialog, BlockKind::dialog},
    };
}

} // namespace pos::gallery
