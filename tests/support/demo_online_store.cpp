// The demo pharmacy's online store.
#include "tests/support/demo_online_store.h"

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_online_store.h"

#include <array>
#include <string>

namespace pos::test {
namespace {

// Fills the fake online store with fixed demo data in three independent steps: orders, one row per
// catalogue location, and catalogue products. Each order is built from the inside out, with item
// making the lines and orderOf adding up their totals, so an order's total agrees with its lines.
// The catalogue is read just for its locations, which must be seeded before this runs. Orders and
// store rows are appended, so a second call on the same store would repeat them under the same
// ids.
Json orderOf(int number, const char* status, const char* customer, Json items)
{
    // The total is summed from the lines, so it can't drift from them: order 1 has lines of 900
    // and 1350 and gets 2250. Each line needs an integer line_total.
    std::int64_t total = 0;
    for (const Json& item : items)
        total += item["line_total"].get<std::int64_t>();
    // The number is appended as text, not added: 1 gives WEB-101 and 9 gives WEB-109. From 10 on,
    // the reference and the phone number would grow by a digit.
    const std::string reference = "WEB-10" + std::to_string(number);
    // Odd numbers carry a customer note and even ones a null, so both cases appear. The status
    // becomes a std::string before the comparison because comparing two char pointers would
    // compare addresses, not text.
    return {{"id", "ord-" + std::to_string(number)},
            {"reference", reference},
            {"customer_name", customer},
            {"customer_phone", "+254 700 000 10" + std::to_string(number)},
            {"delivery_address", "12 Riverside Drive, flat " + std::to_string(number)},
            {"customer_notes", number % 2 ? Json("Please ring twice.") : Json()},
            {"status", status},
            {"payment_status", std::string(status) == "delivered" ? "paid" : "unpaid"},
            {"total", total},
            {"items", items}};
}

// The variant is Json so that a product without one can pass null. The line total covers the whole
// quantity, which is why orderOf adds it without multiplying.
Json item(const char* name, const Json& variant, const char* quantity, std::int64_t lineTotal)
{
    return {{"product_name", name},
            {"variant_name", variant},
            {"quantity", quantity},
            {"line_total", lineTotal}};
}

void seedOrders(FakeOnlineStore& store)
{
    struct Seed {
        const char* status;
        const char* customer;
    };
    // The position in this array decides the order's number, and with it the id, reference, phone
    // and flat. A seed inserted in the middle renumbers those after it.
    const std::array<Seed, 8> seeds{{{"pending", "Amina Odhiambo"},
                                     {"pending", "Brian Mwangi"},
                                     {"confirmed", "Chen Wei"},
                                     {"preparing", "Daniel Kiprop"},
                                     {"ready", "Esther Njeri"},
                                     {"out_for_delivery", "Faith Wanjiru"},
                                     {"delivered", "George Otieno"},
                                     {"rejected", "Hassan Ali"}}};
    int number = 0;
    for (const Seed& seed : seeds) {
        ++number;
        // The second line costs 100 more with each order, so the totals differ: 2250 for the first
        // and 2950 for the eighth.
        store.orders.push_back(
            orderOf(number, seed.status, seed.customer,
                    Json::array({item("Paracetamol 500 mg", "20 tablets", "2", 900),
                                 item("Vitamin C 1000 mg", Json(), "1", 1250 + number * 100)})));
    }
    // Continues the numbering after the loop, so with eight seeds this is ord-9, with a total of
    // 750.
    store.orders.push_back(orderOf(++number, "cancelled", "Irene Achieng",
                                   Json::array({item("Bandage roll", Json(), "3", 750)})));
}

void seedStores(const FakeCatalogue& catalogue, FakeOnlineStore& store)
{
    bool first = true;
    for (const Json& location : catalogue.locations) {
        // The store starts as an explicit null, which the locations after the first keep. With no
        // locations no rows are added.
        Json row = {{"location", {{"id", location["id"]}, {"name", location["name"]}}},
                    {"store", nullptr}};
        if (first)
            row["store"] = {{"slug", "corner-pharmacy"},
                            {"name", "Corner Pharmacy online"},
                            {"country", "KE"},
                            {"contact_phone", "+254 700 123 456"},
                            {"whatsapp", nullptr},
                            {"about", "Medicines and care products, delivered the same day."},
                            {"is_published", true},
                            {"discount_enabled", true},
                            {"discount_percent", 5},
                            {"url", "https://shop.example/corner-pharmacy"}};
        first = false;
        store.stores.push_back(row);
    }
}

void seedCatalog(FakeOnlineStore& store)
{
    const std::array<const char*, 12> names{
        "Paracetamol", "Ibuprofen",  "Amoxicillin", "Cetirizine", "Omeprazole", "Vitamin C",
        "Zinc",        "Loratadine", "Aspirin",     "Folic acid", "Iron",       "Calcium"};
    const std::array<const char*, 10> forms{"100 mg",  "200 mg",      "250 mg", "500 mg",
                                            "1000 mg", "syrup",       "drops",  "gel",
                                            "sachets", "effervescent"};
    int number = 0;
    // Forms are the outer loop, so the names run through before the form changes: web-1 is
    // Paracetamol 100 mg, web-12 Calcium 100 mg and web-13 Paracetamol 200 mg.
    for (const char* form : forms)
        for (const char* name : names) {
            ++number;
            // The flags follow from the number and so mix: every third product has an image and
            // the odd ones are published. Number 7, Zinc 100 mg, is published yet inactive. Prices
            // run from 185 to 4350.
            store.addProduct({{"id", "web-" + std::to_string(number)},
                              {"name", std::string(name) + " " + form},
                              {"price", 150 + number * 35},
                              {"has_image", number % 3 == 0},
                              {"is_active", number != 7},
                              {"online_published", number % 2 == 1}});
        }
}

} // namespace

void seedDemoOnlineStore(const FakeCatalogue& catalogue, FakeOnlineStore& store)
{
    seedOrders(store);
    seedStores(catalogue, store);
    seedCatalog(store);
}

} // namespace pos::test
