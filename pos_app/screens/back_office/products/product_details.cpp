// The product editor's details and how a reload fills them.
#include "pos_app/screens/back_office/products/product_details.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

Json idOrNull(const std::optional<QString>& id)
{
    return id ? Json(id->toStdString()) : Json();
}

template <class T>
void follow(T& shown, T& filled, const T& server)
{
    if (shown == filled)
        shown = server;
    filled = server;
}

} // namespace

Json detailsBody(const ProductDetails& details)
{
    const QString description = details.description.trimmed();
    return {{"name", details.name.trimmed().toStdString()},
            {"description", description.isEmpty() ? Json() : Json(description.toStdString())},
            {"category_id", idOrNull(details.categoryId)},
            {"brand_id", idOrNull(details.brandId)},
            {"unit_id", idOrNull(details.unitId)},
            {"tax_id", idOrNull(details.taxId)},
            {"tax_inclusive", details.taxInclusive},
            {"is_active", details.active}};
}

void DetailsDraft::fill(const ProductDetails& server)
{
    if (!m_filled) {
        m_shown = server;
        m_filled = server;
        return;
    }
    ProductDetails& filled = *m_filled;
    follow(m_shown.name, filled.name, server.name);
    follow(m_shown.description, filled.description, server.description);
    follow(m_shown.categoryId, filled.categoryId, server.categoryId);
    follow(m_shown.brandId, filled.brandId, server.brandId);
    follow(m_shown.unitId, filled.unitId, server.unitId);
    follow(m_shown.taxId, filled.taxId, server.taxId);
    follow(m_shown.taxInclusive, filled.taxInclusive, server.taxInclusive);
    follow(m_shown.active, filled.active, server.active);
}

} // namespace pos::app
