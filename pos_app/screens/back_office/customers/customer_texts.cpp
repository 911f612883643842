// The customer screens' texts.
#include "pos_app/screens/back_office/customers/customer_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/back_office_clients.h"

#include <nlohmann/json.hpp>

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

QString moneyInText(std::int64_t amount)
{
    return ltrIsolated(formattedMoney(amount));
}

namespace {

bool emptyCell(const Json& cells, const char* key)
{
    const Json& value = memberOf(cells, key);
    return value.is_null() || value == "";
}

// The statement's first row may be what was owed before the period began: a balance with no
// reference, debit or credit, which the server leaves unnamed. It is named here, in the
// reference's place, so it does not read as a line without a document.
void nameOpeningRow(Json& statement, const AppLocalizations& l)
{
    const auto rows = statement.find("rows");
    if (rows == statement.end() || !rows->is_array() || rows->empty())
        return;
    Json& first = rows->front();
    if (!first.is_object())
        return;
    const auto cells = first.find("cells");
    if (cells == first.end() || !cells->is_object() || emptyCell(*cells, "balance"))
        return;
    for (const char* key : {"reference", "debit", "credit"})
        if (!emptyCell(*cells, key))
            return;
    (*cells)["reference"] = l.accOpeningBalance().toStdString();
}

} // namespace

Json statementInLanguage(Json statement, const AppLocalizations& l, const QString& customer,
                         const StatementPeriod& period)
{
    if (!statement.is_object())
        return statement;
    const std::pair<const char*, QString> headings[] = {{"date", l.accDate()},
                                                        {"reference", l.accReference()},
                                                        {"debit", l.accDebit()},
                                                        {"credit", l.accCredit()},
                                                        {"balance", l.accBalance()}};
    statement["title"] = l.accReportCustomerStatement().toStdString();
    statement["subtitle"] =
        RowList::shownFacts({customer,
                             l.accStatementPeriod(
                                 {.from = ltrIsolated(period.from), .to = ltrIsolated(period.to)})})
            .toStdString();
    for (const char* list : {"columns", "summary"}) {
        const auto entries = statement.find(list);
        if (entries == statement.end() || !entries->is_array())
            continue;
        for (Json& entry : *entries)
            for (const auto& [key, heading] : headings)
                if (entry.is_object() && memberOf(entry, "key") == key)
                    entry["label"] = heading.toStdString();
    }
    nameOpeningRow(statement, l);
    return statement;
}

} // namespace pos::app
