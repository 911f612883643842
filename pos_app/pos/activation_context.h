// Which register activation (id and epoch) a till write is stamped with; every write
// reads it in its own job so a re-activation is never written under the old epoch.
#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>

namespace pos::app {

class AppDatabase;
class SqliteConnection;

// The register activation this till writes under, read fresh for every write and never cached.
struct ActivationContext {
    std::string id;
    std::int64_t epoch = 0;

    bool operator==(const ActivationContext&) const = default;

    // Throws pos::core::StateError("This device does not hold a register.") when no activation
    // is stored, and std::runtime_error when it lacks a text "id" or a numeric "epoch".
    static ActivationContext of(SqliteConnection& connection);
    static QCoro::Task<ActivationContext> of(AppDatabase& database);
};

} // namespace pos::app
