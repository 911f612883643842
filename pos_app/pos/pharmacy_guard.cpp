// The pharmacy checks of a cart, on lists decoded from their stored texts only when those change.
#include "pos_app/pos/pharmacy_guard.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/pos/catalog_kept_answers.h"
#include "pos_app/pos/decoded_texts.h"
#include "pos_app/pos/pharmacy_choice.h"
#include "pos_app/pos/pharmacy_text.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/rule_violation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace pos::app {

namespace {

namespace code = core::rule_code;

// Goes with the refusals about a line's batch; refusals about the medicine, the clock or the
// stored data name no field.
constexpr const char* lotField = "lot_id";

using StoredCatalog = std::shared_ptr<const std::optional<PharmacyCatalog>>;
using StoredDenylist = std::shared_ptr<const std::optional<Denylist>>;

// What one check reads, all at once.
struct Snapshot {
    StoredCatalog storedCatalog; // holds a catalogue
    StoredDenylist storedDenylist;
    std::optional<DateTime> now;
    bool clockSuspect = false;

    // Dereferences the shared pointer and then the optional, without a test. That holds because
    // snapshot() fills the pointer through requiredCatalog, which refuses when there is no
    // catalogue.
    const PharmacyCatalog& catalog() const { return **storedCatalog; }
    const std::optional<Denylist>& denylist() const { return *storedDenylist; }
};

[[noreturn]] void refuse(std::string_view reason, std::optional<std::string> field = std::nullopt)
{
    throw core::RuleViolation(reason, std::move(field));
}

// Only a JSON object whose "enabled" is the boolean true turns the rules on. A missing value, or
// the text "true", leaves them off.
bool switchOn(SqliteConnection& connection)
{
    const auto stored = DeviceValueAccess::jsonValue(connection, DeviceKeys::rvPharmacy);
    return stored && stored->is_object() && stored->value("enabled", Json()) == Json(true);
}

// A value decoded from device values, kept on the connection while none of its keys is written
// through it and no other connection commits: every scan and sale of a pharmacy checks the
// catalogue and the denylist, and a store's batches make a long text to read each time.
template <class T>
std::shared_ptr<const T> keptOnConnection(SqliteConnection& connection, const char* name,
                                          std::initializer_list<std::string_view> keys,
                                          const std::function<std::shared_ptr<const T>()>& read)
{
    struct Kept {
        std::int64_t othersCommits = -1;
        std::uint64_t ownWrites = 0;
        std::shared_ptr<const T> value;
    };
    // The connection keeps an untyped pointer under the name, so each name must belong to one T;
    // sharing a name between two types would make this cast wrong.
    auto* kept = static_cast<Kept*>(keptOn(connection, name));
    if (!kept) {
        kept = new Kept;
        keepOn(connection, name, kept, [](void* made) { delete static_cast<Kept*>(made); });
    }
    // SQLite changes data_version when another connection commits, not for this connection's own
    // writes, which is why those are counted separately. Both marks are taken before the read, so
    // a commit landing in between leaves an older mark and causes a new read next time.
    const std::int64_t othersCommits = connection.firstInt64("PRAGMA data_version");
    std::uint64_t ownWrites = 0;
    for (const std::string_view key : keys)
        ownWrites += DeviceValueAccess::writesTo(connection, key);
    if (!kept->value || kept->othersCommits != othersCommits || kept->ownWrites != ownWrites) {
        // If the read throws, the marks below stay as they were, so the next call tries again
        // instead of taking the old value for current.
        kept->value = read();
        kept->othersCommits = othersCommits;
        kept->ownWrites = ownWrites;
    }
    return kept->value;
}

// The catalogue and the denylist are decoded from their stored texts, again only when a text
// changes. Each is a function of its texts alone, so one memo serves every till of the process.
StoredCatalog decodedCatalog(SqliteConnection& connection)
{
    // The key texts are passed in a fixed order, catalogue then location, and the function below
    // picks them by that index. The location belongs to them because the same catalogue text gives
    // none for another store.
    static DecodedTexts<std::optional<PharmacyCatalog>> decoded;
    return decoded.of(
        {DeviceValueAccess::value(connection, DeviceKeys::rvCatalog),
         DeviceValueAccess::value(connection, DeviceKeys::location)},
        [](const DecodedTexts<std::optional<PharmacyCatalog>>::Texts& texts) {
            const auto stored = DeviceValueAccess::decoded(texts[0]);
            const auto location = DeviceValueAccess::decoded(texts[1]);
            const Json data =
                stored && stored->is_object() ? stored->value("data", Json()) : Json();
            const Json id =
                location && location->is_object() ? location->value("id", Json()) : Json();
            // Without a location id the parser gets none and rejects the data, so a till with no
            // stored location has no catalogue.
            return PharmacyCatalog::parse(
                data, id.is_string() ? std::optional(id.get<std::string>()) : std::nullopt);
        });
}

StoredDenylist decodedDenylist(SqliteConnection& connection)
{
    static DecodedTexts<std::optional<Denylist>> decoded;
    return decoded.of({DeviceValueAccess::value(connection, DeviceKeys::rvDenylist)},
                      [](const DecodedTexts<std::optional<Denylist>>::Texts& texts) {
                          const auto stored = DeviceValueAccess::decoded(texts[0]);
                          // No stored denylist becomes none here, which assertSellable later
                          // refuses as stale.
                          return stored ? Denylist::fromStored(*stored) : std::nullopt;
                      });
}

StoredCatalog readCatalog(SqliteConnection& connection)
{
    // The list must name every key decodedCatalog reads. With the location left out, a write of it
    // through this connection would go unnoticed and the old store's catalogue would stay in use.
    return keptOnConnection<std::optional<PharmacyCatalog>>(
        connection, "pharmacy-catalog", {DeviceKeys::rvCatalog, DeviceKeys::location},
        [&] { return decodedCatalog(connection); });
}

StoredDenylist readDenylist(SqliteConnection& connection)
{
    return keptOnConnection<std::optional<Denylist>>(connection, "pharmacy-denylist",
                                                     {DeviceKeys::rvDenylist},
                                                     [&] { return decodedDenylist(connection); });
}

// Refuses when the catalogue is absent or malformed. Going on without one would make every variant
// look like no medicine and let it pass unchecked.
StoredCatalog requiredCatalog(SqliteConnection& connection)
{
    StoredCatalog catalog = readCatalog(connection);
    if (!*catalog)
        refuse(code::pharmacyDataMissing);
    return catalog;
}

// Only the catalogue is demanded here. A missing denylist or time is left to assertSellable, so a
// cart without medicines still passes when either is absent.
Snapshot snapshot(SqliteConnection& connection, std::optional<DateTime> now)
{
    // The mark counts by its presence alone; its text is not looked at.
    return Snapshot{requiredCatalog(connection), readDenylist(connection), now,
                    DeviceValueAccess::value(connection, DeviceKeys::clockSuspect).has_value()};
}

// Whole days since the epoch, rounded down and with no time zone applied: 36 hours after it gives
// 1 day and so 1970-01-02.
core::CalendarDate trustedDay(DateTime now)
{
    const auto days = std::chrono::floor<std::chrono::days>(now).time_since_epoch().count();
    return core::CalendarDate(1970, 1, 1).addDays(days);
}

// The order decides which reason is reported, and it also guards the dereferences: the time and
// the denylist are each tested before freshAt uses them.
void assertSellable(const MedicineProfile& profile, const Snapshot& snapshot)
{
    if (!profile.counterSellable)
        refuse(code::classNotSellable);
    if (!snapshot.now || snapshot.clockSuspect)
        refuse(code::pharmacyClockUntrusted);
    if (!snapshot.denylist() || !snapshot.denylist()->freshAt(*snapshot.now))
        refuse(code::denylistStale);
    // Both sources must agree: the medicine's own flag and the denylist's set of classes. Either
    // one alone is not enough.
    if (!profile.offlineSellable ||
        !snapshot.denylist()->offlineClasses.contains(profile.productClass))
        refuse(code::classNotOffline);
}

// Runs only after assertSellable passed, so the denylist and the time are there.
const LotOption& lotFor(const std::string& lotId, const std::string& variantId,
                        const Snapshot& snapshot)
{
    // The denylist comes before the catalogue search, so a recalled batch is reported as recalled
    // even if the catalogue no longer has it. The id must arrive in lower case, as assertCart
    // passes it.
    if (snapshot.denylist()->recalledLotIds.contains(lotId))
        refuse(code::lotRecalled, lotField);
    if (snapshot.denylist()->expiredLotIds.contains(lotId))
        refuse(code::lotExpired, lotField);
    const auto& lots = snapshot.catalog().lots;
    const auto lot = std::find_if(lots.begin(), lots.end(), [&](const LotOption& l) {
        // The variant must match too, so a real batch of another medicine is refused as a
        // mismatch.
        return l.id == lotId && l.variantId == variantId;
    });
    if (lot == lots.end())
        refuse(code::lotMismatch, lotField);
    // A batch expires at the start of its expiry date.
    if (!trustedDay(*snapshot.now).isBefore(lot->expiresOn))
        refuse(code::lotExpired, lotField);
    // The reference leads into the snapshot's catalogue and is good only while that snapshot
    // lives.
    return *lot;
}

// Applies the same recall and expiry rules as lotFor, by skipping instead of refusing, and also
// wants stock above zero. A change to one needs the same change in the other, or the picker would
// offer batches that assertCart refuses. A batch expiring on 2026-03-10 is offered on the 9th and
// no longer on the 10th.
std::vector<LotOption> eligible(const std::string& variantId, const Snapshot& snapshot)
{
    const core::CalendarDate today = trustedDay(*snapshot.now);
    std::vector<LotOption> lots;
    for (const LotOption& lot : snapshot.catalog().lots) {
        if (lot.variantId == variantId && !snapshot.denylist()->recalledLotIds.contains(lot.id) &&
            !snapshot.denylist()->expiredLotIds.contains(lot.id) && today.isBefore(lot.expiresOn) &&
            lot.available.compareTo(core::Decimal::zero) > 0)
            lots.push_back(lot);
    }
    // Ties in both keep the catalogue's order.
    std::stable_sort(lots.begin(), lots.end(), [](const LotOption& a, const LotOption& b) {
        if (a.expiresOn != b.expiresOn)
            return a.expiresOn.isBefore(b.expiresOn);
        // Lot numbers compare as text, so "10" comes before "9".
        return a.lotNumber < b.lotNumber;
    });
    return lots;
}

// An empty choice means the switch is off or the variant is no medicine. A profile without batches
// means the medicine is not lot-tracked; a tracked one comes with at least one batch or is
// refused.
LotChoice choiceOn(SqliteConnection& connection, const std::string& variantId,
                   std::optional<DateTime> now)
{
    if (!switchOn(connection))
        return {};
    const Snapshot current = snapshot(connection, now);
    const MedicineProfile* profile = current.catalog().profile(variantId);
    if (!profile)
        return {};
    assertSellable(*profile, current);
    if (!profile->lotTracked)
        return LotChoice{*profile, {}};
    auto lots = eligible(profile->variantId, current);
    if (lots.empty())
        refuse(code::pharmacyNoEligibleLot);
    return LotChoice{*profile, std::move(lots)};
}

// The stored quantity, whatever JSON type it came as, less what was used; never below zero.
std::string lowered(const Json& available, const core::Decimal& used)
{
    // A JSON number is turned into its text, 12.5 into "12.5". A missing quantity arrives as null
    // and becomes "null", which the decimal parser does not accept.
    const std::string text =
        available.is_string() ? available.get<std::string>() : available.dump();
    const core::Decimal left =
        core::Decimal::parse(text).truncate(3).subtractAtScale3(used.truncate(3));
    // With 5 stored and 1.25 used, 3.75 is left; with 1 stored and 2.5 used the result would be
    // -1.5, so zero is stored.
    return left.isNegative() ? "0.000" : left.toString();
}

} // namespace

QCoro::Task<bool> PharmacyGuard::enabled()
{
    co_return co_await m_database.run(
        [](SqliteConnection& connection) { return switchOn(connection); });
}

QCoro::Task<std::optional<PharmacyCatalog>> PharmacyGuard::catalog()
{
    co_return co_await m_database.run(
        [](SqliteConnection& connection) { return *readCatalog(connection); });
}

QCoro::Task<std::optional<Denylist>> PharmacyGuard::denylist()
{
    co_return co_await m_database.run(
        [](SqliteConnection& connection) { return *readDenylist(connection); });
}

void PharmacyGuard::assertCart(SqliteConnection& connection, const std::vector<PharmacyLine>& lines,
                               std::optional<DateTime> trustedNow) const
{
    if (!switchOn(connection))
        return;
    // One snapshot serves all lines, so the whole cart is judged by the same lists and the same
    // moment.
    const Snapshot current = snapshot(connection, trustedNow);
    LotUse used;
    for (const PharmacyLine& line : lines) {
        const MedicineProfile* profile = current.catalog().profile(line.variantId);
        if (!profile)
            continue; // no medicine
        assertSellable(*profile, current);
        if (!profile->lotTracked)
            continue;
        if (!line.lotId)
            refuse(code::lotRequired, lotField);
        const LotOption& lot =
            lotFor(pharmacy_text::lowerCase(*line.lotId), profile->variantId, current);
        // Keeps a running sum per batch. With 5 left and two lines of 3 and 4, the first passes at
        // 3 and the second is refused at 7.
        auto [entry, added] = used.try_emplace(lot.id, core::Decimal::zero);
        entry->second = entry->second.add(line.baseQuantity, 3);
        if (entry->second.compareTo(lot.available) > 0)
            refuse(code::lotInsufficient, lotField);
    }
}

QCoro::Task<> PharmacyGuard::assertCart(std::vector<PharmacyLine> lines)
{
    // Asked first so that the clock is not awaited with the switch off. The check below reads the
    // switch again, as it runs in a later job.
    const bool switchedOn = co_await enabled();
    if (!switchedOn)
        co_return;
    const auto now = co_await m_clock.now();
    // The job refers to the lines and the time in this coroutine's frame, which lives until the
    // awaited job is done. Taking the lines by value keeps them there while the coroutine is
    // suspended.
    co_await m_database.run(
        [&](SqliteConnection& connection) { assertCart(connection, lines, now); });
}

// Tests only that a batch is named, not that it exists, is in date or has enough left, so neither
// the clock nor the denylist is read.
void PharmacyGuard::assertLotsChosen(SqliteConnection& connection,
                                     const std::vector<PharmacyLine>& lines) const
{
    if (!switchOn(connection))
        return;
    const StoredCatalog catalog = requiredCatalog(connection);
    for (const PharmacyLine& line : lines) {
        const MedicineProfile* profile = (*catalog)->profile(line.variantId);
        if (profile && profile->lotTracked && !line.lotId)
            refuse(code::lotRequired, lotField);
    }
}

QCoro::Task<> PharmacyGuard::assertLotsChosen(std::vector<PharmacyLine> lines)
{
    co_await m_database.run(
        [&](SqliteConnection& connection) { assertLotsChosen(connection, lines); });
}

void PharmacyGuard::assertQuotable(SqliteConnection& connection,
                                   const std::vector<std::string>& variantIds) const
{
    if (!switchOn(connection))
        return;
    const StoredCatalog catalog = requiredCatalog(connection);
    for (const std::string& variantId : variantIds) {
        const MedicineProfile* profile = (*catalog)->profile(variantId);
        // Medicines that are not lot-tracked may be quoted, whatever their other flags say.
        if (profile && profile->lotTracked)
            refuse(code::pharmacyNotQuotable);
    }
}

QCoro::Task<> PharmacyGuard::assertQuotable(std::vector<std::string> variantIds)
{
    co_await m_database.run(
        [&](SqliteConnection& connection) { assertQuotable(connection, variantIds); });
}

std::optional<LotChoice> lotChoiceOn(SqliteConnection& connection, const std::string& variantId,
                                     std::optional<ClockCheckpoint> ahead)
{
    // Without a usable time this falls through instead of refusing. The switch is not tested here
    // because choiceOn does that itself.
    if (ahead && TrustedClock::finish(*ahead, ClockReader{}(connection)) && ahead->trustedNow)
        return choiceOn(connection, variantId, ahead->trustedNow);
    // The empty choice is a final answer, while none asks the caller to fetch the time and choose
    // again.
    if (!switchOn(connection))
        return LotChoice{};
    return std::nullopt;
}

QCoro::Task<LotChoice> PharmacyGuard::choiceFor(std::string variantId)
{
    // With the clock reckoned ahead, the switch, the anchor and the choice are read in one job;
    // otherwise the switch first and, when it is on, the trusted time and then the choice.
    std::optional<LotChoice> chosen =
        co_await m_database.run([&, ahead = m_clock.reckonAhead()](SqliteConnection& connection) {
            return lotChoiceOn(connection, variantId, ahead);
        });
    if (chosen)
        co_return std::move(*chosen);
    // This may be none as well; choiceOn then refuses a counter-sellable medicine because the
    // clock is untrusted.
    const auto now = co_await m_clock.now();
    co_return co_await m_database.run(
        [&](SqliteConnection& connection) { return choiceOn(connection, variantId, now); });
}

// None covers both a missing catalogue and a batch that is not in it; the caller cannot tell them
// apart.
QCoro::Task<std::optional<LotOption>> PharmacyGuard::storedLot(std::string variantId,
                                                               std::string lotId)
{
    const auto catalog = co_await this->catalog();
    if (!catalog)
        co_return std::nullopt;
    const std::string lot = pharmacy_text::lowerCase(lotId);
    const std::string variant = pharmacy_text::lowerCase(variantId);
    for (const LotOption& option : catalog->lots) {
        if (option.id == lot && option.variantId == variant)
            co_return option;
    }
    co_return std::nullopt;
}

void PharmacyGuard::consume(SqliteConnection& connection, const LotUse& used) const
{
    // Leaves early so that a sale without batches does not write the catalogue, which would force
    // it to be read again.
    if (used.empty())
        return;
    // Works on the stored JSON rather than the parsed catalogue, so fields the parser does not
    // read are written back too.
    auto stored = DeviceValueAccess::jsonValue(connection, DeviceKeys::rvCatalog);
    if (!stored || !stored->is_object() || !stored->contains("data"))
        return;
    Json& data = stored->at("data");
    if (!data.is_object() || !data.contains("lots") || !data.at("lots").is_array())
        return;
    for (Json& lot : data.at("lots")) {
        if (!lot.is_object() || !lot.contains("id") || !lot.at("id").is_string())
            continue;
        // Stored ids may be in any case while the keys of the used batches are lower case. A used
        // batch that is not stored is passed over without an error.
        const auto use = used.find(pharmacy_text::lowerCase(lot.at("id").get<std::string>()));
        if (use != used.end())
            lot["available"] = lowered(lot.value("available", Json()), use->second);
    }
    // Written once after the loop, so a quantity that fails to parse throws before anything is
    // stored.
    DeviceValueAccess::setJson(connection, DeviceKeys::rvCatalog, *stored);
}

} // namespace pos::app
