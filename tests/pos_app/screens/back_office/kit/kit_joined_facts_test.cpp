// The facts of a row joined with separators only between the parts that show something, on
// every screen that writes them.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/manager/accounting_records.h"
#include "pos_app/manager/settings_records.h"
#include "pos_app/screens/back_office/accounting/expense_rows.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/settings/registers_screen.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::RowList;

// What a person reads: the direction marks taken out.
QString read(const QString& shown)
{
    QString text;
    // Isolation wraps text in invisible format characters such as U+2066 and U+2069. Dropping that
    // whole category lets the tests compare plain text, while the " · " separators stay in and are
    // still checked.
    for (const QChar c : shown)
        if (c.category() != QChar::Other_Format)
            text += c;
    return text;
}

TEST(JoinedFacts, OnlyThePartsThatShowSomethingAreJoined)
{
    const QString empty;
    const struct {
        const char* what;
        // Some parts go through the isolating helpers while empty: marks around nothing would make
        // a part non-empty and earn it a separator, though a reader sees no text.
        std::vector<QString> parts;
        const char* joined;
    } cases[] = {
        {"all there", {"2026-12-22", "EX-128", "Acme"}, "2026-12-22 · EX-128 · Acme"},
        {"the last one empty", {"2026-12-22", "EX-128", empty}, "2026-12-22 · EX-128"},
        {"one in the middle empty", {"EX-124", empty, "voided"}, "EX-124 · voided"},
        {"the first one empty", {empty, "Active"}, "Active"},
        {"an isolated empty text", {app::ltrIsolated(empty), "MK"}, "MK"},
        {"only empty ones", {empty, app::nameIsolated(empty)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both joiners must read the same for each case. With an empty first part, {"", "Active"}
        // gives "Active", with no leading separator.
        EXPECT_EQ(read(RowList::joinedSubtitle(c.parts)), QString::fromUtf8(c.joined));
        EXPECT_EQ(read(RowList::shownFacts(c.parts)), QString::fromUtf8(c.joined));
    }
}

TEST(JoinedFacts, RowsWithAMissingPartShowNoDanglingSeparator)
{
    const app::AppLocalizations l = app::lookupAppLocalizations(QLocale(QLocale::English));
    // The row is taken by value and given the account and total that the cases share; neither
    // appears in the expected subtitle.
    const auto expense = [&](Json row) {
        row["account"] = "Rent";
        row["total"] = 12000;
        return read(
            RowList::shownFacts(app::expenseRow(l, app::ExpenseRow::fromJson(row), {}).subtitle));
    };
    // Here the payee is an explicit JSON null; in the next case the payee and date keys are
    // absent. Both must drop out with their separators.
    EXPECT_EQ(expense({{"number", "EX-128"}, {"expense_date", "2026-12-22"}, {"payee", nullptr}}),
              QStringLiteral("2026-12-22 · EX-128"));
    EXPECT_EQ(expense({{"number", "EX-124"}, {"voided_at", "2026-12-23T10:00:00Z"}}),
              QStringLiteral("EX-124 · ") + l.accVoided());

    const auto reg = app::RegisterRow::fromJson({{"id", "r4"},
                                                 {"name", "Market stall"},
                                                 {"location_id", "loc-gone"},
                                                 {"receipt_prefix", "MK"}});
    // The empty second argument offers no match for "loc-gone", so only the receipt prefix is left
    // to show.
    EXPECT_EQ(read(app::registerFacts(reg, {})), QStringLiteral("MK"))
        << "a register of an unknown store";
}

} // namespace
} // namespace pos::test
