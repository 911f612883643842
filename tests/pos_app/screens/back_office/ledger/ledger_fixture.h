// The ledger screens on the real services against the fake business server: a manager signed
// in, a small chart in the catalogue, the fake ledger beside it, and a page stack in the window
// so that screens open their pages and close with results as in the app.
#pragma once

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_ledger.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateTime>

namespace pos::test {

// A shown text without the isolates that keep its figures left to right and its names in their
// own direction.
inline QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2068)).remove(QChar(0x2069));
}

class LedgerTest : public KitTest {
protected:
    LedgerTest()
    {
        catalogue.accounts = Json::array({
            account("acc-bank", "1010", "Current account", "asset", "bank", 1250000),
            account("acc-cash", "1000", "Cash in till", "asset", "cash", 45000),
            account("acc-stock", "1200", "Stock", "asset", "current_asset", 2310000),
            account("acc-sales", "4000", "Sales", "income", "sales", -980000),
            account("acc-rent", "6100", "Rent", "expense", "expense", 240000),
        });
        signIn();
    }

    ~LedgerTest() override
    {
        // The catalogue goes before the server does: its chart is answered without it.
        server.on("GET", QStringLiteral("accounting/accounts"),
                  [](const RecordedRequest&) { return FakeAnswer::error(503, "gone"); });
    }

    static Json account(const char* id, const char* code, const char* name, const char* type,
                        const char* subtype, std::int64_t balance)
    {
        return {{"id", id},          {"code", code},       {"name", name},
                {"type", type},      {"subtype", subtype}, {"system_key", nullptr},
                {"is_active", true}, {"balance", balance}};
    }

    // The device's clock at noon of `day`.
    void today(const QDate& day)
    {
        clocks.wallMs = QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch();
    }

    // The screen as the first page of a stack in the window.
    template <class W>
    W* open(W* screen)
    {
        stack = new app::PageStack(screen);
        show(stack);
        return screen;
    }
    // Waits until the first loader inside `screen` shows what it loaded (or its problem).
    bool loaded(QWidget* screen,
                app::ManagerLoaderBase::Shown shown = app::ManagerLoaderBase::Shown::content)
    {
        return waitFor([&] {
            auto* loader = screen->findChild<app::ManagerLoaderBase*>();
            return loader && loader->shown() == shown;
        });
    }
    // What a text of the window shows, figures without their isolates; "<none>" when hidden.
    QString shownText(const QString& name)
    {
        return plain(window.text(name).value_or(QStringLiteral("<none>")));
    }
    template <class W = QWidget>
    W* find(const QString& name)
    {
        return window.find<W>(name);
    }
    void click(const QString& name)
    {
        auto* button = find<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
        QCoreApplication::processEvents();
    }
    qsizetype requests(const QByteArray& method, const QString& path) const
    {
        const auto all = server.requestsTo(path);
        return std::ranges::count_if(all,
                                     [&](const RecordedRequest& r) { return r.method == method; });
    }
    // The body of the last write to `path`.
    Json lastBody(const QString& path) const
    {
        const auto all = server.requestsTo(path);
        for (auto request = all.rbegin(); request != all.rend(); ++request)
            if (request->method != "GET")
                return request->jsonBody();
        return {};
    }
    // Picks `day` in the date picker the field opens.
    void pick(const QString& field, const QDate& day)
    {
        auto* shown = find<QWidget>(field);
        ASSERT_TRUE(shown) << field.toStdString();
        QTest::keyClick(shown, Qt::Key_Space);
        auto* calendar = inDialog<QCalendarWidget>(QStringLiteral("date-picker"));
        ASSERT_TRUE(calendar);
        calendar->setSelectedDate(day);
        press(QStringLiteral("date-picker-ok"));
    }

    FakeCatalogue catalogue{server, backOffice};
    FakeLedger ledger{server, backOffice, catalogue};
    app::PageStack* stack = nullptr;
};

} // namespace pos::test
