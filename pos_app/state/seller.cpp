// Reading the signed-in cashier's staff row.
#include "pos_app/state/seller.h"

#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_session.h"
#include "pos_core/errors.h"

namespace pos::app {

// Reads the staff row that belongs to the current session. The session is checked before the first
// wait, so with nobody signed in the call fails without waiting for the services. The session's
// user id then selects the row inside a job that the database runs.
QCoro::Task<StaffMember> currentSeller(Providers& providers)
{
    // A copy, so signing out during the waits below does not change whose row is read.
    const std::optional<StaffSession> session = providers.read(staffSessionProvider);
    if (!session)
        throw core::StateError("Nobody is signed in.");
    const std::shared_ptr<PosServices> services =
        co_await settledValue(providers, posServicesProvider);
    AppDatabase& database = services->database();
    const std::string id = session->userId;
    const auto read = [&database, id](SqliteConnection& connection) {
        const auto& staff = database.staffMembers();
        return select(connection, staff).where(staff.id() == id).getSingle();
    };
    co_return co_await database.run(read);
}

} // namespace pos::app
