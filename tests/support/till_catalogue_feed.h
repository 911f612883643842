// What the till's catalogue streams carry of the back office's catalogue, so that a product or
// a catalogue list edited, added or removed in the back office reaches the till at its next
// catalogue pull.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <set>
#include <string>

namespace pos::test {

// The streams only grow, as the till's cursors expect: a tax, unit, category, product, variant,
// pack size or barcode that is new or differs from what the till was last sent is appended to
// its stream, and one gone is appended as deleted.
class TillCatalogueFeed {
public:
    using Streams = std::map<std::string, Json>;

    // The back office's catalogue: its products (with their variants, packs and barcodes) and
    // its lists.
    struct Catalogue {
        const Json& products;
        const Json& taxes;
        const Json& units;
        const Json& categories;
    };

    // Takes the rows the streams were seeded with as what the till was sent.
    void adopt(const Streams& streams);
    // Appends to `streams` what changed in the catalogue.
    void refresh(const Catalogue& catalogue, Streams& streams);

private:
    struct Pass; // one refresh: the rows seen live in each stream

    void offer(Pass& pass, const char* stream, Json row);
    void offerList(Pass& pass, const char* stream, const Json& rows, const Json& blank,
                   std::initializer_list<const char*> keys);
    void offerProducts(Pass& pass, const Json& products);
    Json productRow(const Json& product) const;
    Json variantRow(const Json& product, const Json& variant) const;
    std::string packCodeId(const std::string& packId) const;
    const Json* sent(const char* stream, const std::string& id) const;

    std::map<std::string, std::map<std::string, Json>> m_sent; // stream -> row id -> row
};

} // namespace pos::test
