// The product editor on the real services against the fake business server: the catalogue with
// its four lists and the editor's writes, a product with two variants to edit, and the ways a
// test reaches the editor's controls and the bodies it sent.
#pragma once

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/products/product_edit_screen.h"
#include "tests/pos_app/screens/back_office/products/products_fixture.h"
#include "tests/support/fake_catalog_lists.h"
#include "tests/support/fake_product_editor.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace pos::test {

class ProductEditTest : public ProductsTest {
protected:
    ProductEditTest()
    {
        catalogue.categories = {{{"id", "cat-1"}, {"name", "Pain relief"}}};
        catalogue.taxes = {{{"id", "tax-1"}, {"name", "VAT 16%"}, {"rate", "16"}}};
        lists.brands = {{{"id", "brand-1"}, {"name", "Corner Care"}}};
        lists.units = {{{"id", "unit-1"}, {"name", "Box"}, {"short_name", "bx"}}};
        catalogue.products = Json::array({edited()});
    }

    // "p1" with a named and an unnamed variant, barcodes, a pack and a reorder level.
    static Json edited()
    {
        return {
            {"id", "p1"},
            {"name", "Ibuprofen 200"},
            {"description", "For pain."},
            {"category_id", "cat-1"},
            {"brand_id", nullptr},
            {"unit_id", "unit-1"},
            {"tax_id", "tax-1"},
            {"tax_inclusive", false},
            {"is_active", true},
            {"approval_status", "pending"},
            {"variants",
             {{{"id", "v1"},
               {"name", "24 tablets"},
               {"sku", "IBU-24"},
               {"price", 2500},
               {"is_active", true},
               {"barcodes", {{{"id", "bc-1"}, {"code", "5000001"}}}},
               {"pack_sizes",
                {{{"id", "pk-1"}, {"name", "Carton"}, {"quantity", "12"}, {"price", 2800}}}},
               {"reorder_levels",
                {{{"location_id", "loc-2"}, {"reorder_level", "8"}, {"reorder_quantity", "20"}}}}},
              {{"id", "v2"},
               {"name", nullptr},
               {"sku", nullptr},
               {"price", 450},
               {"barcodes", Json::array()},
               {"pack_sizes", Json::array()}}}}};
    }

    // `root` as the first page of a new stack, in place of the one shown before.
    QWidget* openRoot(QWidget* root = new QWidget)
    {
        delete stack;
        stack = nullptr;
        settle();
        return open(root);
    }
    // The editor over a root page, loaded.
    app::ProductEditScreen* openEditor(const std::string& id = "p1")
    {
        QWidget* root = openRoot();
        auto* editor = new app::ProductEditScreen(providers, id);
        EXPECT_TRUE(app::push(root, editor));
        settle();
        EXPECT_TRUE(waitFor([&] { return loaderShows(app::ManagerLoaderBase::Shown::content); }));
        return editor;
    }
    bool loaderShows(app::ManagerLoaderBase::Shown shown) const
    {
        auto* loader = onTop<app::ManagerLoaderBase>({});
        return loader && loader->shown() == shown;
    }
    // The editor after a write: the reload it asked for has shown its content again.
    bool reloaded(qsizetype loadsBefore)
    {
        return waitFor([&] {
            return loads() > loadsBefore && loaderShows(app::ManagerLoaderBase::Shown::content);
        });
    }
    qsizetype loads() const { return countOf("GET", QStringLiteral("products/p1")); }

    // The latest request of `method` to `path`; an empty one when there is none.
    RecordedRequest lastOf(const QByteArray& method, const QString& path) const
    {
        const QList<RecordedRequest> sent = server.requestsTo(path);
        for (auto request = sent.rbegin(); request != sent.rend(); ++request)
            if (request->method == method)
                return *request;
        return {};
    }
    qsizetype countOf(const QByteArray& method, const QString& path) const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : server.requestsTo(path))
            count += request.method == method ? 1 : 0;
        return count;
    }
    // Everything sent but reads: the writes.
    qsizetype writes() const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.method != "GET" ? 1 : 0;
        return count;
    }
    QComboBox* combo(const char* key) const { return onTop<QComboBox>(QString::fromLatin1(key)); }
    QPlainTextEdit* description() const
    {
        return onTop<QPlainTextEdit>(QStringLiteral("product-description"));
    }
    // Types into the editor's name field as a person does.
    void typeName(const QString& text) const
    {
        QLineEdit* name = field(QStringLiteral("product-name"));
        ASSERT_TRUE(name);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
    }
    bool dialogOpen() const { return topDialog() != nullptr; }
    // A variant's switch pressed while a dialog of the editor is open: on an editor that ran
    // it, its reload deleted the control that opened the dialog. It is held and sends nothing.
    void pressAnotherWrite()
    {
        auto* other = onTop<QAbstractButton>(QStringLiteral("variant-switch-v1"));
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->isEnabled());
        other->click();
        settle();
        EXPECT_EQ(writes(), 0);
    }

    FakeCatalogLists lists{server, backOffice, catalogue};
    FakeProductEditor productEditor{server, backOffice, catalogue};
};

} // namespace pos::test
