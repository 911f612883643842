// Setting a till up again: un-pairing it and moving its database aside for a fresh start.
#pragma once

#include "pos_app/device/device_token_store.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <filesystem>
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

// Refuses with TillHasUnsentRecords while any outbox record is pending, syncing or failed.
// Otherwise folds the write-ahead log into the database file, closes the database (it must not
// be used afterwards), moves the database file and every file named after it ("-" or "."
// followed by anything) into the new folder "previous-YYYYMMDD-HHMMSS" (local time) beside it,
// deletes the device token and gives that folder. The database key stays, so the moved files
// stay readable. When a move fails, the files moved so far are moved back, the token is kept
// and the error is thrown.
QCoro::Task<std::filesystem::path>
setUpTillAgain(std::filesystem::path databaseFile, AppDatabase& database, DeviceTokenStore& tokens,
               QDateTime localNow = QDateTime::currentDateTime());

} // namespace pos::app
