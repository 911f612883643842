// Pricing runs on every keystroke of the till: a full cart must price well inside a frame.
#include "pos_core/cart.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using pos::core::Cart;
using pos::core::CartItem;
using pos::core::Decimal;
using pos::core::Discount;
using pos::core::DiscountType;

// 50 lines: fractional and pack quantities, percent and amount line discounts, tax included,
// added and none, and a percent discount on the whole cart.
Cart fiftyLineCart()
{
    static const char* const quantities[] = {"1", "2.5", "0.375", "12", "3.333"};
    static const char* const rates[] = {"0", "7.5", "15", "16", "5.125"};
    Cart cart;
    for (int i = 0; i < 50; ++i) {
        CartItem::Fields line{.variantId = "variant-" + std::to_string(i),
                              .productName = "Product " + std::to_string(i),
                              .quantity = Decimal::parse(quantities[i % 5]),
                              .unitPrice = 199 + 137 * i,
                              .taxRate = Decimal::parse(rates[(i / 5) % 5]),
                              .taxInclusive = i % 2 == 0};
        if (i % 4 == 0)
            line.packFactor = Decimal::parse("12");
        if (i % 3 == 0)
            line.lineDiscount = Discount{DiscountType::percent, Decimal::parse("12.5")};
        else if (i % 7 == 0)
            line.lineDiscount = Discount{DiscountType::amount, Decimal::parse("25")};
        cart.items.emplace_back(std::move(line));
    }
    cart.cartDiscount = Discount{DiscountType::percent, Decimal::parse("5")};
    return cart;
}

void priceFiftyLineCart(benchmark::State& state)
{
    const Cart cart = fiftyLineCart();
    const Decimal limit = Decimal::parse("10");
    for (auto _ : state)
        benchmark::DoNotOptimize(cart.price(limit));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(priceFiftyLineCart)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
