// The details form of the product editor: what the server holds and what the person has
// changed. The form outlives the reloads that follow every write on the page, so a change to a
// variant does not throw away details typed but not yet saved.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <optional>

namespace pos::app {

// The details as the form shows them. Each field follows the server while the person leaves
// it as it was last filled or saved, and keeps what they typed otherwise.
class DetailsDraft {
public:
    const ProductDetails& shown() const { return m_shown; }
    ProductDetails& edited() { return m_shown; }

    // The server's details of a fresh load.
    void fill(const ProductDetails& server);
    // What the form showed when a save the server took was sent.
    void saved(const ProductDetails& sent) { m_filled = sent; }

private:
    ProductDetails m_shown;
    std::optional<ProductDetails> m_filled;
};

} // namespace pos::app
