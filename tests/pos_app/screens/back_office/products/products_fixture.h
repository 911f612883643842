// The products screens on the real services against the fake business server's catalogue: a
// manager signed in, a page stack in a window to open the screens on, and products to find.
#pragma once

#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/fake_catalogue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace pos::test {

class ProductsTest : public KitTest {
protected:
    ProductsTest()
    {
        window.window().resize(1280, 720);
        catalogue.locations = {{{"id", "loc-1"}, {"name", "Main street"}},
                               {{"id", "loc-2"}, {"name", "Warehouse"}}};
        signIn();
    }

    // A product with one variant of `price` (minor units), its SKU and barcode when not empty.
    static Json product(const std::string& id, const std::string& name, int price = 450,
                        const std::string& sku = {}, const std::string& code = {})
    {
        Json variant = {{"id", "var-" + id},
                        {"name", nullptr},
                        {"sku", sku.empty() ? Json() : Json(sku)},
                        {"price", price},
                        {"barcodes", Json::array()},
                        {"pack_sizes", Json::array()},
                        {"stock", Json::array()}};
        if (!code.empty())
            variant["barcodes"].push_back({{"code", code}});
        return {{"id", id}, {"name", name}, {"is_active", true}, {"variants", {variant}}};
    }

    // Opens `screen` as the stack's first page.
    template <class W>
    W* open(W* screen)
    {
        stack = show(new app::PageStack(screen));
        window.window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window.window()));
        return screen;
    }
    QWidget* top() const { return stack->top(); }
    template <class W = QWidget>
    W* onTop(const QString& name) const
    {
        return top() ? top()->findChild<W*>(name) : nullptr;
    }
    QLineEdit* field(const QString& name) const { return onTop<QLineEdit>(name); }
    bool shownOnTop(const QString& name) const
    {
        auto* widget = onTop(name);
        return widget && widget->isVisibleTo(top());
    }
    bool enabledOnTop(const QString& name) const
    {
        auto* widget = onTop(name);
        return widget && widget->isEnabled();
    }
    void clickOnTop(const QString& name) const
    {
        auto* button = onTop<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isVisibleTo(top()) && button->isEnabled()) << name.toStdString();
        button->click();
        QCoreApplication::processEvents();
    }
    // Types `text` into the field and presses Enter, as a person or a wedge scanner does.
    void enter(const QString& name, const QString& text) const
    {
        QLineEdit* edit = field(name);
        ASSERT_TRUE(edit) << name.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The text of a kit text on the top page; none when hidden or absent.
    std::optional<QString> textOnTop(const QString& name) const
    {
        if (auto* error = onTop<app::ErrorText>(name))
            return error->text();
        auto* shown = onTop<app::ThemedText>(name);
        if (!shown || !shown->isVisibleTo(top()))
            return std::nullopt;
        return shown->text();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The add form's barcode check is under way.
    bool checking() const { return shownOnTop(QStringLiteral("product-barcode-checking")); }
    qsizetype requestsTo(const QString& path) const { return server.requestsTo(path).size(); }
    qsizetype lookups() const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : server.requests())
            if (request.path.contains(QStringLiteral("/barcodes/")) &&
                !request.path.endsWith(QStringLiteral("/generate")))
                ++count;
        return count;
    }

    FakeCatalogue catalogue{server, backOffice};
    app::PageStack* stack = nullptr;
};

} // namespace pos::test
