// The pending collection id of each online order.
#include "pos_app/state/collection_ids.h"

#include "pos_app/pos/ulid.h"

namespace pos::app {

std::string CollectionIds::idFor(const std::string& orderId)
{
    // An existing entry is left alone, so repeated calls for an unsettled order return the same
    // id; after settled() the next call makes a new one.
    auto [entry, made] = m_pending.try_emplace(orderId);
    if (made)
        entry->second = newUlid();
    return entry->second;
}

void CollectionIds::settled(const std::string& orderId)
{
    m_pending.erase(orderId);
}

const Provider<std::shared_ptr<CollectionIds>> collectionIdsProvider([](Ref) {
    return std::make_shared<CollectionIds>();
});

} // namespace pos::app
