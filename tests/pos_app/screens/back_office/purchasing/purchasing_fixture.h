// The purchasing screens on the real services against the fake business server: two products,
// two places, two suppliers, purchasing and the writes that count once installed, a manager
// signed in.
#pragma once

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/purchasing/cost_lines_editor.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/shell/screen_table.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/support/fake_purchasing.h"
#include "tests/support/fake_stock.h"

#include <QComboBox>
#include <QLineEdit>

namespace pos::test {

class PurchasingTest : public ModuleTest {
protected:
    PurchasingTest()
    {
        catalogue.locations = {{{"id", "loc-1"}, {"name", "Main street"}},
                               {{"id", "loc-2"}, {"name", "Warehouse"}}};
        catalogue.suppliers = {{{"id", "sup-1"},
                                {"name", "Acme Health"},
                                {"contact_name", "Amira"},
                                {"phone", "555 0142"},
                                {"email", nullptr},
                                {"payment_terms_days", 30}},
                               {{"id", "sup-2"}, {"name", "Care Supplies"}}};
        catalogue.products = {product("p1", "Ibuprofen", "v1", "200 mg"),
                              product("p2", "Plasters", "v2", nullptr)};
        purchasing.today = QDate(2026, 3, 5);
    }

    static Json product(const char* id, const char* name, const char* variant, Json variantName)
    {
        return {{"id", id},
                {"name", name},
                {"is_active", true},
                {"variants",
                 {{{"id", variant},
                   {"name", std::move(variantName)},
                   {"sku", nullptr},
                   {"price", 900},
                   {"barcodes", Json::array()},
                   {"pack_sizes", Json::array()},
                   {"stock", Json::array()}}}}};
    }
    // An order of Ibuprofen 12.5 at 4.50 and Plasters 24 at 1.20, in `status`.
    Json& addOrder(const char* status)
    {
        Json& order =
            purchasing.addOrder("sup-1", "loc-1",
                                {{{"variant_id", "v1"}, {"quantity", "12.5"}, {"unit_cost", 450}},
                                 {{"variant_id", "v2"}, {"quantity", "24"}, {"unit_cost", 120}}});
        order["status"] = status;
        return order;
    }
    // `screen` pushed over a first page, so that closing it comes back to that page.
    template <class W>
    W* openOver(W* screen)
    {
        auto* root = new QWidget;
        open(root);
        app::PageStack::of(root)->push(screen);
        return screen;
    }
    QWidget* openModule(const char* id)
    {
        return openOver(app::makeScreen(app::moduleScreenKey(QString::fromLatin1(id)), providers));
    }
    // The variant picked through the lines editor's "Add a product".
    void addLine(const char* variantId)
    {
        auto* editor = shownOne<app::CostLinesEditor>(QStringLiteral("lines-editor"));
        ASSERT_TRUE(editor);
        const int lines = editor->count();
        click(QStringLiteral("lines-add"));
        const auto search = [] { return inDialog<QLineEdit>(QStringLiteral("pick-search")); };
        ASSERT_TRUE(waitFor([&] { return search() != nullptr; }));
        QTest::keyClick(search(), Qt::Key_Return);
        const QString row = QStringLiteral("pick-") + QString::fromLatin1(variantId);
        ASSERT_TRUE(waitFor([&] { return inDialog<QAbstractButton>(row) != nullptr; }));
        inDialog<QAbstractButton>(row)->click();
        ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr && editor->count() > lines; }));
    }
    QLineEdit* field(const QString& name) { return shownOne<QLineEdit>(name); }
    // A field of the page emptied, then `text` typed into it.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* edit = field(name);
        ASSERT_TRUE(edit) << name.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void choose(const QString& key, const QString& id)
    {
        auto* box = shownOne<QComboBox>(key);
        ASSERT_TRUE(box) << key.toStdString();
        box->setCurrentIndex(box->findData(id));
    }
    // The error shown under a page's field; empty when none.
    QString errorUnder(const QString& key)
    {
        auto* error = shownOne<app::ErrorText>(key + QStringLiteral("-error"));
        return error ? error->text().value_or(QString()) : QString();
    }
    // The body of the last write to `path`; null when none was sent.
    Json lastBody(const QString& path)
    {
        const auto all = requests(path);
        for (auto request = all.rbegin(); request != all.rend(); ++request)
            if (request->method != "GET")
                return request->jsonBody();
        return Json();
    }
    // Without the marks that set a figure in a run of its own.
    static QString plain(QString text)
    {
        for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
            text.remove(QChar(mark));
        return text;
    }
    // Ends the snack bar's message, so the next write's shows at once.
    void dismissSnack() { app::SnackBar::of(&window.window())->dismiss(); }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakePurchasing purchasing{server, backOffice, catalogue};
    FakeStock stock{server, backOffice, catalogue};
};

} // namespace pos::test
