// What the till's catalogue streams carry of the back office's catalogue, so that a product
// edited, added or removed in the back office reaches the till at its next catalogue pull.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

namespace pos::test {

// The streams only grow, as the till's cursors expect: a product, variant, pack size or barcode
// that is new or differs from what the till was last sent is appended to its stream, and one
// gone is appended as deleted.
class TillCatalogueFeed {
public:
    using Json = nlohmann::ordered_json;
    using Streams = std::map<std::string, Json>;

    // Takes the rows the streams were seeded with as what the till was sent.
    void adopt(const Streams& streams);
    // Appends to `streams` what changed in `products`, the back office's catalogue.
    void refresh(const Json& products, Streams& streams);

private:
    struct Pass; // one refresh: the rows seen live in each stream

    void offer(Pass& pass, const char* stream, Json row);
    Json productRow(const Json& product) const;
    Json variantRow(const Json& product, const Json& variant) const;
    std::string packCodeId(const std::string& packId) const;
    const Json* sent(const char* stream, const std::string& id) const;

    std::map<std::string, std::map<std::string, Json>> m_sent; // stream -> row id -> row
};

} // namespace pos::test
