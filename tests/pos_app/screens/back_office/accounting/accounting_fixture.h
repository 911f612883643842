// The accounting screens on the real services against the fake business server: the ledger's
// chart and books, the accounting endpoints beside them, the customers, and an owner signed in
// (who alone may manage the books), on a page stack in the window.
#pragma once

#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/ledger/ledger_fixture.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_customers.h"

#include <QUrlQuery>

#include <map>
#include <utility>
#include <vector>

namespace pos::test {

class AccountingTest : public LedgerTest {
protected:
    using Query = std::map<QString, QString>;
    using Figures = std::vector<std::pair<QString, QString>>;

    AccountingTest()
    {
        backOffice.managers[0].user["roles"] = Json::array({"owner"});
        catalogue.taxes = {{{"id", "vat"}, {"name", "VAT 16%"}, {"rate", "16"}}};
        catalogue.suppliers = {{{"id", "sup-1"}, {"name", "Northern Wholesale"}}};
    }

    // `screen` as the first page of a new stack in the window, the old stack and its pages gone,
    // so that no name is found on a page of before.
    template <class W>
    W* open(W* screen)
    {
        delete stack;
        stack = nullptr;
        settle();
        return LedgerTest::open(screen);
    }
    // Back to the page below, the top one gone.
    void back()
    {
        stack->pop();
        settle();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static Query queryOf(const RecordedRequest& request)
    {
        Query query;
        for (const auto& [name, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded))
            query[name] = value;
        return query;
    }
    // The GETs of `path` in the order they came.
    std::vector<RecordedRequest> gets(const QString& path) const
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.requestsTo(path))
            if (request.method == "GET")
                found.push_back(request);
        return found;
    }
    // The label and value of every figure card inside the widget `name`, in order.
    Figures figures(const QString& name)
    {
        Figures shown;
        if (QWidget* row = find(name))
            for (auto* card : row->findChildren<app::FigureCard*>())
                shown.emplace_back(card->labelText(), plain(card->valueText()));
        return shown;
    }
    static QString money(std::int64_t amount) { return app::formattedAmount(amount); }
    bool enabled(const QString& name)
    {
        QWidget* widget = find(name);
        return widget && widget->isEnabled();
    }

    FakeAccounting accounting{server, backOffice, catalogue, ledger};
    FakeCustomers customers{server, backOffice};
};

} // namespace pos::test
