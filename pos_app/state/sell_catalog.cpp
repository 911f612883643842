// The sell screen's catalogue reads over the local database.
#include "pos_app/state/sell_catalog.h"

#include "pos_app/pos/catalog.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"

#include <algorithm>

namespace pos::app {

namespace {

// Serves the sell screen's reads from the local database and tells screens when to repeat them.
// Each LocalCatalog read first waits for the app-wide services, so one asked for while they are
// still opening is held back, then passes its arguments to a query on their database. The
// SellCatalog bodies further down are fallbacks built from the pure virtual reads, for an
// implementation that overrides only those. catalogChangesProvider runs beside the reads and emits
// a new number when a table that Catalog reads has changed.
class LocalCatalog : public SellCatalog {
public:
    explicit LocalCatalog(Providers& providers) : m_providers(providers) {}

    QCoro::Task<std::vector<Category>> categories() override
    {
        const auto services = co_await settledValue(m_providers, posServicesProvider);
        co_return co_await Catalog(services->database()).categories();
    }
    QCoro::Task<std::vector<CatalogItem>> items(std::string search,
                                                std::optional<std::string> categoryId) override
    {
        const auto services = co_await settledValue(m_providers, posServicesProvider);
        co_return co_await Catalog(services->database())
            .items(std::move(search), std::move(categoryId));
    }
    QCoro::Task<CatalogListing> listing(std::string search,
                                        std::optional<std::string> categoryId) override
    {
        const auto services = co_await settledValue(m_providers, posServicesProvider);
        co_return co_await Catalog(services->database())
            .listing(std::move(search), std::move(categoryId));
    }
    QCoro::Task<std::optional<core::CartItem>> byBarcode(std::string code) override
    {
        const auto services = co_await settledValue(m_providers, posServicesProvider);
        co_return co_await Catalog(services->database()).byBarcode(std::move(code));
    }
    QCoro::Task<ScannedCartLine> scannedLine(std::string code) override
    {
        const auto services = co_await settledValue(m_providers, posServicesProvider);
        co_return co_await readScannedCartLine(services->database(), services->clock(),
                                               std::move(code));
    }

private:
    Providers& m_providers;
};

} // namespace

QCoro::Task<CatalogListing> SellCatalog::listing(std::string search,
                                                 std::optional<std::string> categoryId)
{
    CatalogListing listed;
    // The two reads run one after the other, so a failure of the categories ends the listing
    // before the items are asked for.
    listed.categories = co_await categories();
    listed.items = co_await items(std::move(search), std::move(categoryId));
    co_return listed;
}

QCoro::Task<ScannedCartLine> SellCatalog::scannedLine(std::string code)
{
    co_return ScannedCartLine{.line = co_await byBarcode(std::move(code))};
}

std::shared_ptr<SellCatalog> localCatalog(Providers& providers)
{
    return std::make_shared<LocalCatalog>(providers);
}

const Provider<std::shared_ptr<SellCatalog>> sellCatalogProvider([](Ref ref) {
    return localCatalog(ref.container());
});

const StreamProvider<std::uint64_t>
    catalogChangesProvider([](Ref ref, StreamSink<std::uint64_t> sink) -> QCoro::Task<> {
        const auto services = co_await ref.future(posServicesProvider);
        AppDatabase& database = services->database();
        // Shared with the callback because this coroutine ends right after subscribing, while the
        // callback goes on counting.
        auto writes = std::make_shared<std::uint64_t>(0);
        // The first 0 gives the provider a value at once; without it a watcher would stay loading
        // until the first write.
        sink.add(*writes);
        auto subscription = std::make_shared<Subscription>(database.onTablesChanged(
            [sink, writes, read = Catalog(database).tablesRead()](const TableSet& changed) {
                // One notification counts once however many of its tables match: two catalogue
                // tables changed together move the count from 0 to 1, and a change to other tables
                // alone leaves it.
                if (std::ranges::any_of(changed,
                                        [&read](const std::string& t) { return read.contains(t); }))
                    sink.add(++*writes);
            }));
        // The dispose callback holds the subscription once this coroutine has returned, and
        // resetting it there ends the notifications.
        ref.onDispose([subscription]() mutable { subscription.reset(); });
    });

} // namespace pos::app
