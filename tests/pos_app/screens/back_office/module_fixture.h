// A back-office module screen on a page stack, on the real services against the fake business
// server with its customers, sales reports, locations and accounts, and a manager signed in.
#pragma once

#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_sales_reports.h"

#include "pos_app/ui/error_text.h"
#include "pos_app/ui/page_stack.h"

#include <QDateTime>
#include <QUrlQuery>

#include <map>

namespace pos::test {

class ModuleTest : public KitTest {
protected:
    using Query = std::map<QString, QString>;

    ModuleTest()
    {
        catalogue.accounts = {{{"id", "acc-cash"},
                               {"name", "Cash in till"},
                               {"type", "asset"},
                               {"subtype", "cash"},
                               {"is_active", true},
                               {"balance", 0}},
                              {{"id", "acc-bank"},
                               {"name", "Current account"},
                               {"type", "asset"},
                               {"subtype", "bank"},
                               {"is_active", true},
                               {"balance", 0}},
                              {{"id", "acc-old"},
                               {"name", "Old till"},
                               {"type", "asset"},
                               {"subtype", "cash"},
                               {"is_active", false},
                               {"balance", 0}},
                              {{"id", "acc-sales"},
                               {"name", "Sales"},
                               {"type", "income"},
                               {"subtype", "sales"},
                               {"is_active", true},
                               {"balance", 0}}};
        setToday(QDate(2026, 3, 5));
        signIn();
    }

    // The wall clock at noon of `day`, local time.
    void setToday(const QDate& day)
    {
        clocks.wallMs = QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch();
    }

    // `screen` as the first page of a stack in the window.
    template <class W>
    W* open(W* screen)
    {
        delete stack;
        stack = show(new app::PageStack(screen));
        return screen;
    }
    app::PageStack* stack = nullptr;

    // The query of a recorded request, decoded, by name.
    static Query queryOf(const RecordedRequest& request)
    {
        Query query;
        for (const auto& [name, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded))
            query[name] = value;
        return query;
    }
    QList<RecordedRequest> requests(const QString& apiPath) const
    {
        return server.requestsTo(apiPath);
    }
    // The requests of `method` to `apiPath`.
    qsizetype count(const QByteArray& method, const QString& apiPath) const
    {
        qsizetype n = 0;
        for (const RecordedRequest& request : server.requestsTo(apiPath))
            n += request.method == method ? 1 : 0;
        return n;
    }
    // The shown widget of that name: a list loaded again leaves its old rows for a moment,
    // hidden, until they are deleted.
    template <class W = QWidget>
    W* shownOne(const QString& name)
    {
        for (auto* widget : window.window().findChildren<W*>(name))
            if (widget->isVisibleTo(&window.window()))
                return widget;
        return nullptr;
    }
    bool shown(const QString& name) { return shownOne(name) != nullptr; }
    void click(const QString& name)
    {
        auto* button = shownOne<QAbstractButton>(name);
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        button->click();
    }
    bool enabled(const QString& name)
    {
        auto* widget = shownOne(name);
        return widget && widget->isEnabled();
    }
    // The text a widget of the window shows, whatever its kind; empty when it is hidden or absent.
    QString textOf(const QString& name)
    {
        auto* text = shownOne<app::ThemedText>(name);
        return text ? text->text() : QString();
    }
    // The dialog's field `name` emptied, then `text` typed into it.
    static void fill(const QString& name, const QString& text)
    {
        auto* field = inDialog<QLineEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }
    // The dialog's error line under field `key`; empty when none shows.
    static QString fieldError(const QString& key)
    {
        QDialog* dialog = topDialog();
        auto* error =
            dialog ? dialog->findChild<app::ErrorText*>(key + QStringLiteral("-error")) : nullptr;
        return error ? error->text().value_or(QString()) : QString();
    }

    FakeCatalogue catalogue{server, backOffice};
    FakeCustomers customers{server, backOffice};
    FakeSalesReports reports{server, backOffice};
};

} // namespace pos::test
