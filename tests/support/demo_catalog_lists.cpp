// The demo's lists, import and export.
#include "tests/support/demo_catalog_lists.h"

#include "tests/support/fake_catalog_lists.h"

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

QByteArray productsCsv(const Json& products)
{
    std::string csv = "name,sku,barcode,price\n";
    for (const Json& product : products)
        for (const Json& variant : product["variants"]) {
            const Json& codes = variant["barcodes"];
            csv += csvField(product.value("name", "")) + "," + csvField(textOf(variant, "sku")) +
                "," + csvField(codes.empty() ? "" : textOf(codes[0], "code")) + "," +
                std::to_string(variant.value("price", 0)) + "\n";
        }
    return QByteArray::fromStdString(csv);
}

} // namespace

void seedDemoCatalogLists(const FakeBusiness& business, const FakeCatalogue& catalogue,
                          FakeCatalogLists& lists)
{
    for (const Json& unit : business.streams.at("units"))
        lists.units.push_back({{"id", unit["id"]},
                               {"name", unit["name"]},
                               {"short_name", unit.value("short_name", Json())}});
    lists.units.push_back({{"id", "unit-box"}, {"name", "Box"}, {"short_name", "bx"}});
    lists.units.push_back({{"id", "unit-bottle"}, {"name", "Bottle"}, {"short_name", nullptr}});
    lists.brands = {{{"id", "brand-1"}, {"name", "Corner Care"}},
                    {{"id", "brand-2"}, {"name", "Northern Pharma"}},
                    {{"id", "brand-3"}, {"name", "Little Steps"}}};
    const Json errors = {{{"row", 14}, {"message", "The price is not a number."}},
                         {{"row", 57}, {"message", "The name is missing."}},
                         {{"row", 98}, {"message", "The barcode is already in use."}}};
    lists.importSteps = {
        {{"status", "pending"}, {"imported_rows", 0}, {"failed_rows", 0}},
        {{"status", "processing"}, {"imported_rows", 40}, {"failed_rows", 1}},
        {{"status", "processing"}, {"imported_rows", 85}, {"failed_rows", 2}},
        {{"status", "completed"}, {"imported_rows", 120}, {"failed_rows", 3}, {"errors", errors}},
    };
    lists.exportBytes = productsCsv(catalogue.products);
    lists.exportName = "products-corner-pharmacy.csv";
}

} // namespace pos::test
