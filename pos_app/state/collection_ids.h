// The record id of each online order's payment on delivery, kept until that payment is taken.
#pragma once

#include "pos_app/state/providers.h"

#include <map>
#include <memory>
#include <string>

namespace pos::app {

// A payment whose answer was lost is sent again under the same id, so the server takes it once
// however often it is retried; only a payment the server took lets a new one begin.
class CollectionIds {
public:
    // The order's pending collection id, made on first asking.
    std::string idFor(const std::string& orderId);
    // The order's payment was taken: its next collection gets a new id.
    void settled(const std::string& orderId);

private:
    std::map<std::string, std::string> m_pending;
};

extern const Provider<std::shared_ptr<CollectionIds>> collectionIdsProvider;

} // namespace pos::app
