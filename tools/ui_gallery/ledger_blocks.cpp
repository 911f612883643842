// Sample books in English and in Arabic, drawn by the ledger screens' views.
#include "tools/ui_gallery/ledger_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/ledger/accounts_screen.h"
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/back_office/ledger/manual_entry_form.h"
#include "pos_app/screens/back_office/ledger/periods_screen.h"
#include "pos_app/screens/back_office/ledger/reconciliation_view.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Builds the ledger widgets from fixed records held in memory, so what a block shows depends on
// the language and, for two of them, on a flag. The small helpers at the top turn an English and
// an Arabic text into one record in the language asked for. The block functions gather such
// records and hand them to a view together with localizations of the same language; the actions
// they pass along do nothing. The list at the end ties each block function to a name and a size,
// and a widget is made only when its function is called.
LedgerAccount account(Language language, const char* id, const char* code, const char* english,
                      const char* arabic, const char* type, const char* subtype,
                      std::int64_t balance)
{
    // Every account starts with no system key and active; chart() changes the few that differ
    // afterwards, by field name.
    return {id,   code,   sampleString(language, english, arabic), type, subtype, std::nullopt,
            true, balance};
}

// Liability and income accounts carry negative balances here, asset and expense accounts positive
// ones or zero. The ids matter outside this list: entryBlock() picks "a1" and "a2" for its draft
// lines, so renaming them here would leave that draft pointing at accounts the form isn't given.
std::vector<LedgerAccount> chart(Language language)
{
    auto accounts = std::vector<LedgerAccount>{
        account(language, "a1", "1000", "Cash in till", "النقد في الصندوق", "asset", "cash", 45000),
        account(language, "a2", "1010", "Current account", "الحساب الجاري", "asset", "bank",
                1250000),
        account(language, "a3", "1100", "Customer accounts", "حسابات العملاء", "asset",
                "current_asset", 8900),
        account(language, "a4", "2000", "Supplier accounts", "حسابات الموردين", "liability",
                "current_liability", -420000),
        account(language, "a5", "4000", "Sales", "المبيعات", "income", "sales", -980000),
        account(language, "a6", "6100", "Rent", "الإيجار", "expense", "expense", 240000),
        account(language, "a7", "6200", "Old shop rent", "إيجار المحل القديم", "expense", "expense",
                0),
    };
    // These three lines go by position, not by id: 2 is Customer accounts, 3 is Supplier accounts
    // and 6 is Old shop rent. An account inserted above them shifts the marks onto the wrong rows.
    accounts[2].systemKey = "receivables";
    accounts[3].systemKey = "payables";
    accounts[6].active = false;
    return accounts;
}

QWidget* chartBlock(Language language)
{
    return paddedSample(
        chartView(sampleLocalizations(language), chart(language), [](const LedgerAccount&) {}));
}

// The id is the number with a prefix, so "JE-41" gives "je-JE-41". Both lines carry the same total
// with opposite flags, which keeps the entry balanced whatever total is passed; the memo and the
// total are all that vary between the samples besides the number.
JournalEntry entry(Language language, const char* number, const char* english, const char* arabic,
                   std::int64_t total)
{
    JournalEntry made{.id = std::string("je-") + number,
                      .number = QString::fromLatin1(number),
                      .memo = sampleText(language, english, arabic),
                      .date = QStringLiteral("2026-03-12"),
                      .total = total};
    made.lines = {
        {sampleText(language, "1010 Current account", "1010 الحساب الجاري"), {}, true, total},
        {sampleText(language, "4000 Sales", "4000 المبيعات"),
         sampleText(language, "Card takings", "مقبوضات البطاقات"), false, total}};
    return made;
}

// Shows three states in one list: a reversal, the entry it reverses and a plain entry. The first
// two share the total 4500, and the memo of JE-42 names JE-41, so the numbers and amounts have to
// change together.
QWidget* journalsBlock(Language language)
{
    const AppLocalizations l = sampleLocalizations(language);
    auto* list = new JournalList(l, [](const JournalEntry&, QWidget*) {});
    JournalEntry reversed = entry(language, "JE-41", "Stationery", "قرطاسية", 4500);
    reversed.reversed = true;
    JournalEntry reversal = entry(language, "JE-42", "Reversal of JE-41", "عكس القيد JE-41", 4500);
    reversal.reversal = true;
    list->append(
        l,
        {reversal, reversed,
         entry(language, "JE-40", "Card takings banked", "إيداع مقبوضات البطاقات", 128050)});
    // The entry's view is looked up by an object name that holds the number, not the id. This has
    // to come after append(), as findChild() gives null for a view that isn't there and the result
    // is used unchecked.
    list->findChild<JournalEntryView*>(QStringLiteral("journal-JE-41-entry"))->setOpen(true);
    return paddedSample(list);
}

// Keeps the draft the form edits for as long as the form lives.
class DraftHolder : public QObject {
public:
    using QObject::QObject;
    EntryDraft draft;
};

// Makes the same form in two states. Balanced, the lines read 50.00 against 50.00 with a blank
// third line; unbalanced, they read 50.00 against 45.00, which is 5.00 apart, and the third line
// holds text that is no amount.
QWidget* entryBlock(Language language, bool balanced)
{
    auto* box = new QWidget;
    // A child of the box, so the draft lives on after this function returns and is freed with the
    // box.
    auto* holder = new DraftHolder(box);
    holder->draft.date = QStringLiteral("2026-03-12");
    holder->draft.memo = sampleText(language, "Float for the till", "فكة للصندوق");
    // Each line is an account id, then the debit and the credit as typed text, unlike the
    // whole-number amounts of the journal entries.
    holder->draft.lines = {
        {QStringLiteral("a1"), QStringLiteral("50.00"), {}},
        {QStringLiteral("a2"), {}, balanced ? QStringLiteral("50.00") : QStringLiteral("45.00")},
        {{}, {}, {}}};
    if (!balanced)
        holder->draft.lines[2].debit = QStringLiteral("abc");
    auto* form =
        new ManualEntryForm(sampleLocalizations(language), chart(language), holder->draft, [] {});
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 16, 24, 16);
    column->addWidget(form);
    // The stretch takes up the height left over, so the form stays at the top of the box.
    column->addStretch(1);
    return box;
}

QWidget* periodsBlock(Language language)
{
    // Goes through fromJson() rather than filling the fields, so the sample depends on the JSON
    // keys that function reads.
    const auto period = [language](const char* id, const char* english, const char* arabic,
                                   const char* from, const char* to, const char* status) {
        return AccountingPeriod::fromJson(Json{{"id", id},
                                               {"name", sampleString(language, english, arabic)},
                                               {"starts_on", from},
                                               {"ends_on", to},
                                               {"status", status}});
    };
    return paddedSample(periodsView(
        sampleLocalizations(language),
        {period("p1", "January 2026", "يناير 2026", "2026-01-01", "2026-01-31", "closed"),
         period("p2", "February 2026", "فبراير 2026", "2026-02-01", "2026-02-28", "open")},
        [](const AccountingPeriod&) {}));
}

// The balances are written by hand and must agree with the lines below. Completed, both lines are
// cleared: 12800 - 3500 = 9300, equal to the statement. As a draft only the first is cleared, so
// 12800 stands against a statement of 10000, a difference of 2800.
QWidget* reconciliationBlock(Language language, bool completed)
{
    BankReconciliation shown{.draft = !completed,
                             .statementBalance = completed ? 9300 : 10000,
                             .clearedBalance = completed ? 9300 : 12800,
                             .account =
                                 sampleText(language, "1010 Current account", "1010 الحساب الجاري"),
                             .statementDate = QStringLiteral("2026-03-10")};
    shown.lines = {
        {"l1", true, QStringLiteral("JE-40"),
         sampleText(language, "Card takings banked", "إيداع مقبوضات البطاقات"),
         QStringLiteral("2026-03-02"), 12800},
        {"l2", completed, QStringLiteral("JE-41"), sampleText(language, "Shop rent", "إيجار المحل"),
         QStringLiteral("2026-03-05"), -3500},
    };
    return paddedSample(reconciliationView(sampleLocalizations(language), shown, {}));
}

} // namespace

QList<GalleryBlock> ledgerBlocks()
{
    // A block is made from a language alone, so the functions that also take a flag are wrapped in
    // lambdas that fix it.
    return {
        {QStringLiteral("ledger-chart"), QSize(720, 820), chartBlock},
        {QStringLiteral("ledger-journals"), QSize(720, 480), journalsBlock},
        {QStringLiteral("ledger-entry-balanced"), QSize(760, 820),
         [](Language language) { return entryBlock(language, true); }},
        {QStringLiteral("ledger-entry-unbalanced"), QSize(760, 820),
         [](Language language) { return entryBlock(language, false); }},
        {QStringLiteral("ledger-periods"), QSize(640, 260), periodsBlock},
        {QStringLiteral("ledger-reconciliation-draft"), QSize(640, 360),
         [](Language language) { return reconciliationBlock(language, false); }},
        {QStringLiteral("ledger-reconciliation-completed"), QSize(640, 360),
         [](Language language) { return reconciliationBlock(language, true); }},
    };
}

} // namespace pos::gallery
