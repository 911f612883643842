// The screens that show and correct stock, on the real services against the fake business
// server: the stock fixture's catalogue and locations with the levels, movements, counts and
// adjustments beside them, and the screens opened on a page stack.
#pragma once

#include "tests/pos_app/screens/back_office/stock/stock_fixture.h"
#include "tests/support/fake_stock_levels.h"

#include "pos_app/ui/themed_text.h"

#include <QLineEdit>

namespace pos::test {

class StockLevelsTest : public StockTest {
protected:
    // The variant's stock at the location set to `quantity`.
    void setStock(const std::string& variantId, const std::string& locationId,
                  const std::string& quantity)
    {
        Json* variant = catalogue.variantById(variantId);
        ASSERT_TRUE(variant) << variantId;
        Json& stock = (*variant)["stock"];
        for (Json& entry : stock)
            if (entry.value("location_id", "") == locationId) {
                entry["quantity"] = quantity;
                return;
            }
        stock.push_back({{"location_id", locationId}, {"quantity", quantity}});
    }
    // Waits until `key` is shown, then lets the content it replaced go.
    bool shownWhenLoaded(const QString& key)
    {
        const bool loaded = waitFor([&] { return window.shown(key); });
        settle();
        return loaded;
    }
    // The text of the shown widget `key`: a list loaded again keeps its old rows a moment, hidden.
    QString shownText(const QString& key)
    {
        for (auto* text : window.window().findChildren<app::ThemedText*>(key))
            if (text->isVisibleTo(&window.window()))
                return text->text();
        return {};
    }
    QLineEdit* field(const QString& key) const { return window.find<QLineEdit>(key); }
    // `text` typed into the field, as a person types it over what it held.
    void type(const QString& key, const QString& text)
    {
        QLineEdit* edit = field(key);
        ASSERT_TRUE(edit) << key.toStdString();
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // The body of the last request of `method` to `path`.
    Json lastBody(const QByteArray& method, const QString& path) const
    {
        const auto all = server.requestsTo(path);
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->method == method)
                return it->jsonBody();
        return nullptr;
    }
    qsizetype requests(const QByteArray& method, const QString& path) const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : server.requestsTo(path))
            count += request.method == method;
        return count;
    }
    // The variant picker's search answered and the variant's row pressed.
    void pick(const QString& variantId)
    {
        ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("pick-search")) != nullptr; }));
        auto* search = inDialog<QLineEdit>(QStringLiteral("pick-search"));
        QTest::keyClick(search, Qt::Key_Return);
        const QString row = QStringLiteral("pick-") + variantId;
        ASSERT_TRUE(waitFor([&] { return inDialog(row) != nullptr; })) << row.toStdString();
        QTest::mouseClick(inDialog(row), Qt::LeftButton);
        settle();
    }

    FakeStockLevels levels{server, backOffice, catalogue, stock};
};

} // namespace pos::test
