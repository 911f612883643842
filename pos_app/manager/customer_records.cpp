// The business's customers, their groups and their invoices, as the back office reads them.
#include "pos_app/manager/customer_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {

// Turns the server's rows into customer, group and invoice records. The id and an invoice's
// amounts must be there, while missing names, contacts and dates become empty texts. The records
// are filled by position, so the order here must follow the fields in the header: two swapped
// texts or amounts would still compile.
CustomerRow CustomerRow::fromJson(const nlohmann::ordered_json& row)
{
    return CustomerRow{pulled::text(row, "id"), server_object::textOrEmpty(row, "name"),
                       server_object::textOrEmpty(row, "phone"),
                       server_object::textOrEmpty(row, "email"),
                       pulled::optionalWholeNumber(row, "balance")};
}

CustomerGroup CustomerGroup::fromJson(const nlohmann::ordered_json& row)
{
    return CustomerGroup{pulled::text(row, "id"), server_object::textOrEmpty(row, "name"),
                         pulled::optionalWholeNumber(row, "customers").value_or(0)};
}

CustomerInvoice CustomerInvoice::fromJson(const nlohmann::ordered_json& row)
{
    // A missing "paid" stays none and does not become 0, because unpaid() takes 0 as the server's
    // word that nothing was paid.
    return CustomerInvoice{pulled::text(row, "id"),
                           textForm(pulled::member(row, "number")),
                           server_object::textOrEmpty(row, "invoice_date"),
                           server_object::textOrEmpty(row, "due_date"),
                           pulled::wholeNumber(row, "total"),
                           pulled::wholeNumber(row, "balance"),
                           pulled::optionalWholeNumber(row, "paid"),
                           !pulled::member(row, "voided_at").is_null()};
}

} // namespace pos::app
