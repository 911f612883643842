// The app-wide providers that several screens share.
#include "pos_app/state/pos_state.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/query_stream.h"
#include "pos_app/state/sync_controller.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"

namespace pos::app {
namespace {

// The last sync time alone, so the device information runs again only when it changes.
const Provider<std::optional<DateTime>> lastSyncProvider([](Ref ref) {
    return ref.watch(syncControllerProvider).lastSync;
});

// Gives no id when nothing is stored, but throws when the stored value has the wrong shape: {"id":
// "a1"} gives a1, while {"id": 7}, {} and a bare list throw. A damaged activation is thus never
// taken for a missing one.
QCoro::Task<std::optional<std::string>> activationId(AppDatabase& database)
{
    const auto activation =
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::activation));
    if (!activation)
        co_return std::nullopt;
    // On JSON that is not an object, find gives end() and does not throw, so the shape can be
    // checked afterwards. The checks below stop at the first that fails, so the iterator is read
    // only when it points at a value.
    const auto id = activation->find("id");
    if (!activation->is_object() || id == activation->end() || !id->is_string())
        throw core::TypeError("The stored activation has no text \"id\".");
    co_return id->get<std::string>();
}

// A store-document read, run again on every committed change of the tables it reads.
template <class T>
StreamProvider<T> followDocuments(std::function<TableSet(AppDatabase&)> tables,
                                  std::function<T(const StoreDocuments&, SqliteConnection&)> read)
{
    // The table set comes as a function because the tables belong to a database that exists only
    // once the services are open. The list must name each table the read touches: a commit to one
    // left out does not run the read again.
    return StreamProvider<T>([tables, read](Ref ref, StreamSink<T> sink) -> QCoro::Task<> {
        const auto services = co_await ref.future(posServicesProvider);
        auto& db = services->database();
        followQuery(ref, sink, db, tables(db),
                    [&documents = services->documents(), read](SqliteConnection& c) {
                        return read(documents, c);
                    });
    });
}

} // namespace

const NotifierProvider<LastClosedShift> lastClosedShiftProvider;

const StreamProvider<std::optional<Shift>>
    openShiftProvider([](Ref ref, StreamSink<std::optional<Shift>> sink) -> QCoro::Task<> {
        const auto services = co_await ref.future(posServicesProvider);
        auto& db = services->database();
        const auto activation = co_await activationId(db);
        if (!activation) {
            // A value is sent even here, because the cash movements and the shift figures await
            // this provider before they send anything themselves.
            sink.add(std::nullopt);
            co_return;
        }
        // Only the shifts table is followed; the activation id is fixed for this run and copied
        // into the query.
        followQuery(ref, sink, db, readsTables(db.shifts()),
                    [&db, id = *activation](SqliteConnection& c) {
                        const auto& shifts = db.shifts();
                        // Both conditions count: with shift A closed and shift B unclosed under
                        // this activation, and shift C unclosed under another, the result is B.
                        // The query expects at most one such row.
                        return select(c, shifts)
                            .where(shifts.activationId() == id && isNull(shifts.closedAt()))
                            .getSingleOrNull();
                    });
    });

const StreamProvider<std::vector<HeldSale>>
    heldSalesProvider([](Ref ref, StreamSink<std::vector<HeldSale>> sink) -> QCoro::Task<> {
        const auto services = co_await ref.future(posServicesProvider);
        auto& db = services->database();
        // A sale whose state changes from "open" drops out of the list on that commit, without
        // being deleted.
        followQuery(ref, sink, db, readsTables(db.heldSales()), [&db](SqliteConnection& c) {
            const auto& held = db.heldSales();
            return select(c, held)
                .where(held.state() == std::string("open"))
                .orderBy(desc(held.createdAt()))
                .get();
        });
    });

const StreamProvider<std::vector<CashMovementRow>> cashMovementsProvider(
    [](Ref ref, StreamSink<std::vector<CashMovementRow>> sink) -> QCoro::Task<> {
        // Shift and services are both awaited before the shift is tested, so this provider depends
        // on both even while no shift is open. When another shift opens, it runs again and the
        // query gets the new id.
        const auto shift = co_await ref.future(openShiftProvider);
        const auto services = co_await ref.future(posServicesProvider);
        if (!shift) {
            // An empty list, not silence, so a screen can tell "no movements" from "still
            // loading".
            sink.add({});
            co_return;
        }
        auto& db = services->database();
        followQuery(ref, sink, db, readsTables(db.cashMovements()),
                    [&db, id = shift->id()](SqliteConnection& c) {
                        const auto& movements = db.cashMovements();
                        return select(c, movements)
                            .where(movements.shiftId() == id)
                            .orderBy(desc(movements.occurredAt()))
                            .get();
                    });
    });

const StreamProvider<std::optional<core::ShiftSummary>> shiftSummaryProvider(
    [](Ref ref, StreamSink<std::optional<core::ShiftSummary>> sink) -> QCoro::Task<> {
        const auto shift = co_await ref.future(openShiftProvider);
        const auto services = co_await ref.future(posServicesProvider);
        if (!shift) {
            sink.add(std::nullopt);
            co_return;
        }
        auto& db = services->database();
        // These tables must cover what PosRecords::summary reads, or the figures would stay old
        // after a commit. The shift is a copy taken when the provider ran; changes to its own row
        // arrive through openShiftProvider, which starts this one again.
        followQuery(ref, sink, db,
                    readsTables(db.sales(), db.saleVoids(), db.returns(), db.returnRefunds(),
                                db.cashMovements()),
                    [&records = services->records(), shift = *shift](SqliteConnection& c) {
                        return std::optional(records.summary(c, shift));
                    });
    });

const FutureProvider<Json> deviceInfoProvider([](Ref ref) -> QCoro::Task<Json> {
    // The value is not used: watching it is what makes the information run again after a sync. The
    // reads below follow no table by themselves.
    ref.watch(lastSyncProvider);
    const auto services = co_await ref.future(posServicesProvider);
    auto& db = services->database();
    // A missing key becomes JSON null, so the result has the same keys on an unpaired till. The
    // lambda is a coroutine that uses its capture, so it must stay a named local that outlives
    // each await on it.
    const auto json = [&db](std::string_view key) -> QCoro::Task<Json> {
        co_return (co_await DeviceValueAccess::jsonValue(db, std::string(key))).value_or(Json());
    };
    // Read as plain text, unlike the three JSON values; without an address the result holds
    // "server_url": {"url": null}.
    const auto server = co_await DeviceValueAccess::value(db, std::string(DeviceKeys::serverUrl));
    Json info = Json::object();
    info["device"] = co_await json(DeviceKeys::device);
    info["register"] = co_await json(DeviceKeys::cashRegister);
    info["location"] = co_await json(DeviceKeys::location);
    info["server_url"] = Json::object();
    info["server_url"]["url"] = server ? Json(*server) : Json();
    co_return info;
});

const StreamProvider<std::vector<QuotationView>>
    quotationsProvider(followDocuments<std::vector<QuotationView>>(
        [](AppDatabase& db) { return readsTables(db.quotations(), db.openQuotations()); },
        [](const StoreDocuments& documents, SqliteConnection& c) {
            return documents.openQuotations(c);
        }));

const ProviderFamily<std::string, StreamProvider<std::vector<SaleSummary>>>
    recentSalesProvider([](const std::string& search) {
        // Each search text has its own provider and its own followed query: "1" and "12" run side
        // by side. The text is copied into the read because it is used again on later commits.
        return followDocuments<std::vector<SaleSummary>>(
            [](AppDatabase& db) {
                return readsTables(db.storeSales(), db.sales(), db.saleVoids());
            },
            [search](const StoreDocuments& documents, SqliteConnection& c) {
                return documents.recentSales(c, search);
            });
    });

const ProviderFamily<std::string, StreamProvider<std::optional<StoreSaleView>>>
    storeSaleProvider([](const std::string& saleId) {
        return followDocuments<std::optional<StoreSaleView>>(
            [](AppDatabase& db) {
                // Returns and their lines are followed here, unlike in the recent sales, because
                // the single sale shows them.
                return readsTables(db.storeSales(), db.sales(), db.saleVoids(), db.returns(),
                                   db.returnLines());
            },
            [saleId](const StoreDocuments& documents, SqliteConnection& c) {
                return documents.sale(c, saleId);
            });
    });

const StreamProvider<std::vector<StaffMember>>
    staffMembersProvider([](Ref ref, StreamSink<std::vector<StaffMember>> sink) -> QCoro::Task<> {
        const auto services = co_await ref.future(posServicesProvider);
        auto& db = services->database();
        // No row is filtered out, so a screen that wants fewer members must choose them itself.
        followQuery(ref, sink, db, readsTables(db.staffMembers()), [&db](SqliteConnection& c) {
            return select(c, db.staffMembers()).orderBy(asc(db.staffMembers().name())).get();
        });
    });

} // namespace pos::app
