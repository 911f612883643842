#include "pos_app/pos/scanned_cart_line.h"

#include "pos_app/data/database.h"
#include "pos_app/pos/cart_line_lookup.h"
#include "pos_app/pos/pharmacy_choice.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/rule_violation.h"

namespace pos::app {

QCoro::Task<ScannedCartLine> readScannedCartLine(AppDatabase& database, TrustedClock& clock,
                                                 std::string code)
{
    // Reckoned here, on the clock's own thread; the job checks its anchor is still the stored one.
    std::optional<ClockCheckpoint> ahead = clock.reckonAhead();
    co_return co_await database.run([&](SqliteConnection& connection) {
        ScannedCartLine scanned{.line = cartLineByBarcode(connection, database, code)};
        if (!scanned.line)
            return scanned;
        try {
            scanned.choice = lotChoiceOn(connection, scanned.line->variantId(), ahead);
        } catch (const core::RuleViolation& refused) {
            scanned.refusal = refused.code();
        }
        return scanned;
    });
}

} // namespace pos::app
