// How the customer screens write a contact line and an amount inside a sentence, and put a
// statement's cells into the reader's language.
#include "pos_app/screens/back_office/customers/customer_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"

#include <QStringList>

namespace pos::app {

QString contactLine(const CustomerRow& customer)
{
    // A phone number and an address read left to right, also in a right-to-left sentence.
    QStringList parts;
    for (const std::string* text : {&customer.phone, &customer.email})
        if (const QString part = QString::fromStdString(*text).trimmed(); !part.isEmpty())
            parts << ltrIsolated(part);
    return parts.join(u' ');
}

namespace {

// The statement's first row may be what was owed before the period began: a balance with no
// reference, debit or credit, which the server leaves unnamed. It is named here, in the
// reference's place, so it does not read as a line without a document.
void nameOpeningRow(Report& statement, const AppLocalizations& l)
{
    const auto empty = [&](const char* key) { return statement.cell(0, key).text.isEmpty(); };
    if (statement.rows.empty() || empty("balance"))
        return;
    for (const char* key : {"reference", "debit", "credit"})
        if (!empty(key))
            return;
    statement.rows.front().cells["reference"] = {l.accOpeningBalance(), std::nullopt};
}

} // namespace

Report statementInLanguage(Report statement, const AppLocalizations& l, const QString& customer,
                           const StatementPeriod& period)
{
    const std::pair<const char*, QString> headings[] = {{"date", l.accDate()},
                                                        {"reference", l.accReference()},
                                                        {"debit", l.accDebit()},
                                                        {"credit", l.accCredit()},
                                                        {"balance", l.accBalance()}};
    statement.title = l.accReportCustomerStatement();
    statement.subtitle = RowList::shownFacts(
        {customer,
         l.accStatementPeriod({.from = ltrIsolated(period.from), .to = ltrIsolated(period.to)})});
    const auto relabel = [&](auto& entries) {
        for (auto& entry : entries)
            for (const auto& [key, heading] : headings)
                if (entry.key == key)
                    entry.label = heading;
    };
    relabel(statement.columns);
    relabel(statement.summary);
    nameOpeningRow(statement, l);
    return statement;
}

} // namespace pos::app
