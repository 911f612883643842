// Setting a till up again: un-pairing it and moving its database aside for a fresh start.
#pragma once

#include "pos_app/device/device_token_store.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace pos::app {

class AppDatabase;

// Setting up again was refused: records the server has not taken yet would be lost.
class TillHasUnsentRecords : public std::runtime_error {
public:
    explicit TillHasUnsentRecords(std::int64_t count);
    std::int64_t count() const { return m_count; }

private:
    std::int64_t m_count;
};

// What setting up again does with records the server has not taken yet.
enum class UnsentRecords {
    refuse, // TillHasUnsentRecords while any is pending, syncing or failed
    // They stay in the moved database: for a till the server no longer recognises, whose
    // records can never be sent from it again.
    keep,
};

// Where the local data went, and how many unsent records it holds.
struct KeptTillData {
    std::filesystem::path folder;
    std::int64_t unsentRecords = 0;
};

// Test seam: called before each file is moved (a test throws there to make that move fail).
struct SetUpAgainHooks {
    std::function<void(const std::filesystem::path& file)> beforeMove;
};

// Refuses with TillHasUnsentRecords while any outbox record is pending, syncing or failed,
// unless told to keep them. Then folds the write-ahead log into the database file, closes the
// database (it must not be used afterwards), moves the database file and every file named after it
// ("-" or "." followed by anything) into a new folder "previous-YYYYMMDD-HHMMSS" (local time)
// beside it, named "previous-YYYYMMDD-HHMMSS-2", "-3" ... while that name is taken (nothing is ever
// moved into a folder that was there before), deletes the device token and gives that folder. The
// database key stays, so the moved files stay readable. When a move fails, the files moved so far
// are moved back, the token is kept and the error is thrown.
QCoro::Task<KeptTillData> setUpTillAgain(std::filesystem::path databaseFile, AppDatabase& database,
                                         DeviceTokenStore& tokens,
                                         UnsentRecords unsent = UnsentRecords::refuse,
                                         QDateTime localNow = QDateTime::currentDateTime(),
                                         SetUpAgainHooks hooks = {});

} // namespace pos::app
