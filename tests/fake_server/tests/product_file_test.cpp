// The demo business's product file: the export read back by the import changes nothing, and an
// edited one changes what it names, adds what it does not and refuses rows it cannot read.
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/manager_json.h"
#include "pos_core/json.h"
#include "tests/fake_server/tests/business_fixture.h"
#include "tests/support/product_csv.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

class ProductFileTest : public BusinessTest {
protected:
    ProductFileTest() { signIn("owner@corner.test"); }

    QByteArray exported() { return awaitTask(app::catalogue_api::exportProducts(api)).bytes; }

    // Uploads the file with the mapping of its known columns, as the import screen does, and
    // follows the job until it ends.
    Json imported(const QByteArray& file)
    {
        app::ApiTexts mapping;
        const auto rows = csvRows(file);
        for (const std::string& cell : rows.at(0)) {
            const QString column = QString::fromStdString(cell).trimmed().toLower();
            if (std::ranges::find(productColumns(), column.toStdString()) != productColumns().end())
                mapping.append({QStringLiteral("mapping[%1]").arg(column), column});
        }
        Json job = awaitTask(app::ManagerJson::uploadFile(
            api, QStringLiteral("imports/products"), file, QStringLiteral("file"),
            QStringLiteral("products.csv"), mapping))["data"];
        for (int poll = 0;
             poll < 10 && (job["status"] == "pending" || job["status"] == "processing"); ++poll)
            job = awaitTask(app::ManagerJson::getJson(
                api,
                QStringLiteral("imports/") + QString::fromStdString(job.value("id", ""))))["data"];
        return job;
    }

    Json& variantNamed(const std::string& name)
    {
        for (Json& product : business.catalogue.products)
            if (product.value("name", "") == name)
                return product["variants"][0];
        throw std::logic_error("no product " + name);
    }
};

TEST_F(ProductFileTest, TheExportImportedAgainChangesNothing)
{
    const QByteArray file = exported();
    const auto rows = csvRows(file);
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[0], productColumns());
    // Money in major units, a name with a comma quoted.
    const Json& plasters = variantNamed("Adhesive plasters, assorted 20");
    const auto row = std::ranges::find_if(
        rows, [&](const auto& cells) { return cells[0] == "Adhesive plasters, assorted 20"; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ((*row)[5], plasters.value("sku", ""));
    EXPECT_EQ((*row)[7],
              core::Decimal::fromInt(plasters.value("price", 0))
                  .divide(core::Decimal::fromInt(100), 2)
                  .toString());
    const std::size_t products = business.catalogue.products.size();

    const Json job = imported(file);
    EXPECT_EQ(job["status"], "completed");
    EXPECT_EQ(job["imported_rows"], rows.size() - 1);
    EXPECT_EQ(job["failed_rows"], 0) << job["errors"].dump();
    EXPECT_EQ(business.catalogue.products.size(), products);
    EXPECT_EQ(exported(), file);
}

TEST_F(ProductFileTest, AnEditedFileChangesWhatItNamesAddsTheRestAndRefusesWhatItCannotRead)
{
    const std::string sku = variantNamed("Adhesive plasters, assorted 20").value("sku", "");
    const std::size_t products = business.catalogue.products.size();
    // A byte-order mark, blanks and quotes in the header, "\r\n" line ends, a quote in a name;
    // the last row's pack barcode is another product's pack.
    const QByteArray file = QByteArray("\xEF\xBB\xBF") +
        "Name, \"SKU\",price,barcode,pack_name,pack_barcode\r\n" +
        "\"Adhesive plasters, assorted 20\"," + QByteArray::fromStdString(sku) + ",2.75\r\n" +
        "\"Cotton buds \"\"soft\"\" 200\",,1.20,5000000000017\r\n" + ",,1.00\r\n" +
        "Foot cream,,abc\r\n" + "Heel balm,,1.005\r\n" + "Lip balm,,0.90,5000000000024,Box," +
        QByteArray::fromStdString(demoBarcodes()[1].code) + "\r\n";

    const Json job = imported(file);
    EXPECT_EQ(job["imported_rows"], 2);
    EXPECT_EQ(job["failed_rows"], 4);
    std::vector<std::pair<int, std::string>> errors;
    for (const Json& error : job["errors"])
        errors.emplace_back(error["row"].get<int>(), error.value("message", ""));
    EXPECT_EQ(errors,
              (std::vector<std::pair<int, std::string>>{{4, "The name is missing."},
                                                        {5, "The price is not an amount."},
                                                        {6, "The price is not an amount."},
                                                        {7, "The barcode is already in use."}}));
    EXPECT_EQ(variantNamed("Adhesive plasters, assorted 20")["price"], 275);
    ASSERT_EQ(business.catalogue.products.size(), products + 1);
    const auto hit = awaitTask(app::catalogue_api::lookup(api, "5000000000017"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->productName, "Cotton buds \"soft\" 200");
    EXPECT_EQ(variantNamed("Cotton buds \"soft\" 200")["price"], 120);
}

} // namespace
} // namespace pos::test
