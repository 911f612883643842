// The sell screen's catalogue reads over the local database.
#include "pos_app/state/sell_catalog.h"

#include "pos_app/pos/catalog.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"

namespace pos::app {

namespace {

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
    QCoro::Task<std::optional<core::CartItem>> byBarcode(std::string code) override
    {
        const auto services = co_await settledValue(m_providers, posServicesProvider);
        co_return co_await Catalog(services->database()).byBarcode(std::move(code));
    }

private:
    Providers& m_providers;
};

} // namespace

std::shared_ptr<SellCatalog> localCatalog(Providers& providers)
{
    return std::make_shared<LocalCatalog>(providers);
}

const Provider<std::shared_ptr<SellCatalog>> sellCatalogProvider([](Ref ref) {
    return localCatalog(ref.container());
});

} // namespace pos::app
