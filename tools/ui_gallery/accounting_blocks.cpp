// Sample accounting in English and in Arabic, drawn by the accounting screens' views.
#include "tools/ui_gallery/accounting_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/accounting/accounting_home_views.h"
#include "pos_app/screens/back_office/accounting/expense_form.h"
#include "pos_app/screens/back_office/accounting/expense_rows.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <QVBoxLayout>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Feeds fixed bilingual figures to the accounting views, so each block is drawn without a request.
// The status, the trial balance and the expenses start as JSON and pass through the app's own
// fromJson parsers, while the accounts and form choices are filled in directly as structs. The
// overview sample serves both the home blocks and the expense form, so a change to its accounts
// shows in all three. Callbacks handed to the views are empty, and every sample is built afresh
// for the language passed in.
LedgerAccount account(Language language, const char* id, const char* code, const char* english,
                      const char* arabic, const char* type, const char* subtype,
                      std::int64_t balance, std::optional<std::string> systemKey = std::nullopt)
{
    return {id,   code,    sampleString(language, english, arabic),
            type, subtype, std::move(systemKey),
            true, balance};
}

// The accounts are the same whether or not the books are started; just the status differs.
// Balances are signed with debits positive, so the two liabilities that carry a balance are
// negative: supplier accounts at -420000 and output tax at -61000.
AccountingOverview overview(Language language, bool started)
{
    AccountingOverview shown;
    Json status = {{"started", started}, {"can_manage", true}};
    // The preview exists just while the books are off. Its amounts are unsigned and repeat the
    // accounts below by hand: inventory 2310000 is the balance of a4, and payables 420000 is a5
    // without its minus sign. Change them together.
    if (!started)
        status["preview"] = {
            {"inventory", 2310000}, {"payables", 420000}, {"supplier_credit", 15000}};
    shown.status = AccountingStatus::fromJson(status);
    // Four accounts carry a system key (receivables, inventory, payables and output_tax); the rest
    // leave it empty through the default argument. Shop equipment has a zero balance, so the
    // sample covers that case too.
    shown.accounts = {
        account(language, "a1", "1000", "Cash in till", "النقد في الصندوق", "asset", "cash", 43750),
        account(language, "a2", "1010", "Current account", "الحساب الجاري", "asset", "bank",
                1250000),
        account(language, "a3", "1100", "Customer accounts", "حسابات العملاء", "asset",
                "current_asset", 8900, "receivables"),
        account(language, "a4", "1200", "Stock", "المخزون", "asset", "current_asset", 2310000,
                "inventory"),
        account(language, "a5", "2000", "Supplier accounts", "حسابات الموردين", "liability",
                "current_liability", -420000, "payables"),
        account(language, "a6", "2200", "Output tax", "ضريبة المخرجات", "liability", "tax", -61000,
                "output_tax"),
        account(language, "a7", "6100", "Rent", "الإيجار", "expense", "expense", 240000),
        account(language, "a8", "1500", "Shop equipment", "معدات المحل", "asset", "fixed_asset", 0),
    };
    return shown;
}

// The two views take different callbacks, one a QString and the other a QWidget*, so each branch
// passes its own empty one.
QWidget* homeBlock(Language language, bool started)
{
    const AppLocalizations l = sampleLocalizations(language);
    if (started)
        return accountingOnView(l, overview(language, true), [](const QString&) {});
    return accountingOffView(l, overview(language, false), [](QWidget*) {});
}

// The report is written out by hand, so nothing adds it up: the rows, the total row and the
// summary must be kept in step. Debits are 43750 + 1250000 + 2310000 + 249900 = 3853650, and
// credits are 420000 + 61000 + 3372650 = 3853650. A change to one amount needs a matching change
// on the other side and in both totals.
QWidget* trialBalanceBlock(Language language)
{
    // Headings pass null for both amounts, while an account row passes 0 on its unused side, so
    // the parser can tell no amount from a zero amount. The style is null for ordinary rows and is
    // named just for headings and the total.
    const auto row = [language](const char* code, const char* english, const char* arabic,
                                Json debit, Json credit, Json style = nullptr) {
        return Json{{"cells",
                     {{"code", code},
                      {"account", sampleString(language, english, arabic)},
                      {"debit", std::move(debit)},
                      {"credit", std::move(credit)}}},
                    {"style", std::move(style)}};
    };
    // The nesting of braces decides the JSON type: nlohmann reads a list as an object when every
    // element is a pair starting with a string, and otherwise as an array. Summary and columns
    // therefore need one more level than a single object does. The cell names in row must match
    // the column keys given here.
    const Json report = {
        {"key", "trial-balance"},
        {"title", sampleString(language, "Trial balance", "ميزان المراجعة")},
        {"subtitle", sampleString(language, "As of 2026-03-15", "حتى 2026-03-15")},
        {"summary",
         {{{"label", sampleString(language, "Debits", "المدين")},
           {"value", 3853650},
           {"type", "money"}},
          {{"label", sampleString(language, "Credits", "الدائن")},
           {"value", 3853650},
           {"type", "money"}}}},
        {"columns",
         {{{"key", "code"}, {"label", sampleString(language, "Code", "الرمز")}, {"type", "text"}},
          {{"key", "account"},
           {"label", sampleString(language, "Account", "الحساب")},
           {"type", "text"}},
          {{"key", "debit"}, {"label", sampleString(language, "Debit", "مدين")}, {"type", "money"}},
          {{"key", "credit"},
           {"label", sampleString(language, "Credit", "دائن")},
           {"type", "money"}}}},
        {"rows",
         {row("", "Assets", "الأصول", nullptr, nullptr, "heading"),
          row("1000", "Cash in till", "النقد في الصندوق", 43750, 0),
          row("1010", "Current account", "الحساب الجاري", 1250000, 0),
          row("1200", "Stock", "المخزون", 2310000, 0),
          row("", "Liabilities", "الخصوم", nullptr, nullptr, "heading"),
          row("2000", "Supplier accounts", "حسابات الموردين", 0, 420000),
          row("2200", "Output tax", "ضريبة المخرجات", 0, 61000),
          row("", "Income and expenses", "الإيرادات والمصروفات", nullptr, nullptr, "heading"),
          row("4000", "Sales", "المبيعات", 0, 3372650), row("6100", "Rent", "الإيجار", 249900, 0),
          row("", "Total", "المجموع", 3853650, 3853650, "total")}},
    };
    return paddedSample(new ReportTableView(Report::fromJson(report)));
}

QWidget* expensesBlock(Language language)
{
    // Payee and supplier are taken as Json so that nullptr can stand for a missing one. The flags
    // become nullable fields: paid gives the code "1000", which is the till account of the
    // overview sample, and voided gives a timestamp; otherwise the field is null.
    const auto expense = [language](const char* number, const char* english, const char* arabic,
                                    Json payee, Json supplier, std::int64_t total, bool paid,
                                    bool voided) {
        // Both arms of each conditional are wrapped in Json because a string literal and nullptr
        // would not give a Json value by themselves.
        return ExpenseRow::fromJson(
            Json{{"id", std::string("e-") + number},
                 {"number", number},
                 {"expense_date", "2026-03-14"},
                 {"account", sampleString(language, english, arabic)},
                 {"payee", std::move(payee)},
                 {"supplier", std::move(supplier)},
                 {"total", total},
                 {"paid_from", paid ? Json("1000") : Json(nullptr)},
                 {"voided_at", voided ? Json("2026-03-15T09:00:00Z") : Json(nullptr)}});
    };
    // Each row shows a different state: paid to a payee, owed to a supplier, paid with neither
    // named, and paid but voided. EX-127 repeats the rent of EX-130, so the two differ just in
    // number and voiding.
    const std::vector<ExpenseRow> expenses{
        expense("EX-130", "6100 Rent", "6100 الإيجار", sampleString(language, "Landlord", "المالك"),
                nullptr, 120000, true, false),
        expense("EX-129", "6300 Electricity and water", "6300 الكهرباء والماء", nullptr,
                sampleString(language, "City Power", "شركة الكهرباء"), 18450, false, false),
        expense("EX-128", "6200 Wages", "6200 الأجور", nullptr, nullptr, 250000, true, false),
        expense("EX-127", "6100 Rent", "6100 الإيجار", sampleString(language, "Landlord", "المالك"),
                nullptr, 120000, true, true),
    };
    auto* list = new RowList(QStringLiteral("expenses"));
    const AppLocalizations l = sampleLocalizations(language);
    std::vector<RowEntry> rows;
    for (const ExpenseRow& shown : expenses)
        rows.push_back(expenseRow(l, shown, [](const ExpenseRow&) {}));
    list->setRows(rows, l.accNoExpenses());
    return paddedSample(list);
}

// The form gets all eight sample accounts, of which just a7, Rent, has the type expense. The
// choices are set by position as accounts, taxes and suppliers, so their order must follow the
// struct. The supplier leaves its third field empty, where the tax holds its rate.
QWidget* expenseFormBlock(Language language)
{
    ExpenseChoices choices{
        overview(language, true).accounts,
        {.items = {{"vat", sampleString(language, "VAT 16%", "ضريبة القيمة المضافة 16%"), "16"}}},
        {.items = {{"sup-1", sampleString(language, "Northern Wholesale", "جملة الشمال"), {}}}}};
    return new ExpenseForm(choices, QStringLiteral("2026-03-15"), [](QWidget*) {});
}

} // namespace

// The home needs a second argument, so it is wrapped in lambdas that fix it; the other functions
// already have the signature a block wants and are passed as they are.
QList<GalleryBlock> accountingBlocks()
{
    return {
        {QStringLiteral("accounting-home-off"), QSize(720, 520),
         [](Language language) { return homeBlock(language, false); }},
        {QStringLiteral("accounting-home-on"), QSize(720, 720),
         [](Language language) { return homeBlock(language, true); }},
        {QStringLiteral("accounting-trial-balance"), QSize(720, 640), trialBalanceBlock},
        {QStringLiteral("accounting-expenses"), QSize(720, 360), expensesBlock},
        {QStringLiteral("accounting-expense-form"), QSize(640, 760), expenseFormBlock},
    };
}

} // namespace pos::gallery
