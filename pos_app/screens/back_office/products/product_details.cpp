// The product editor's details and how a reload fills them.
#include "pos_app/screens/back_office/products/product_details.h"

namespace pos::app {
namespace {

// Merges freshly loaded details into the form field by field, so that only the fields the person
// left alone take the server's value.
template <class T>
void follow(T& shown, T& filled, const T& server)
{
    // The comparison needs the old `filled`, so that moves on last. Filled `Tea`, typed `Green
    // tea`, server `Black tea`: `Green tea` stays shown and `Black tea` is the new base.
    if (shown == filled)
        shown = server;
    filled = server;
}

} // namespace

void DetailsDraft::fill(const ProductDetails& server)
{
    // The first load has no base to compare with, so it is taken whole.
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
