// Reading a recorded sale back for its receipt.
#include "pos_app/printing/sale_receipt.h"

#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/pos/sale_lots.h"

namespace pos::app {

// Collects what a receipt needs about one recorded sale in a single read: the sale row, its lines
// and payments in stored order, the approver's name, the letterhead and the lots. The whole read
// is one lambda handed to the database, so every query uses the same connection. It refers to
// saleId, which lives in the coroutine's frame until the awaited read is over.
QCoro::Task<SaleReceiptRecord> readSaleReceipt(AppDatabase& database, std::string saleId)
{
    const auto read = [&database, &saleId](SqliteConnection& connection) {
        const auto& sales = database.sales();
        Sale sale = select(connection, sales).where(sales.id() == saleId).getSingle();
        std::optional<std::string> approverName;
        if (sale.approverId()) {
            const auto& staff = database.staffMembers();
            // An approver without a staff row leaves the name empty and does not fail the read,
            // unlike a missing sale.
            if (const auto approver = select(connection, staff)
                                          .where(staff.id() == *sale.approverId())
                                          .getSingleOrNull())
                approverName = approver->name();
        }
        const auto& lines = database.saleLines();
        const auto& payments = database.salePayments();
        return SaleReceiptRecord{
            .sale = std::move(sale),
            .lines = select(connection, lines)
                         .where(lines.saleId() == saleId)
                         .orderBy(lines.lineNo())
                         .get(),
            .payments = select(connection, payments)
                            .where(payments.saleId() == saleId)
                            .orderBy(payments.position())
                            .get(),
            .approverName = std::move(approverName),
            .letterhead = storedLetterhead(connection),
            .lots = saleLots(connection, saleId),
        };
    };
    co_return co_await database.run(read);
}

} // namespace pos::app
