// Every write of the customer, accounting, ledger, team and device screens through the one
// screen write, against the fake business on loopback: held from the press until it has ended (a
// second press asks nothing, a form's field takes no edit), and after an answer lost once the
// server has recorded the write a press again with the same content records nothing more.
#include "pos_app/screens/back_office/accounting/expenses_screen.h"
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"
#include "pos_app/screens/back_office/customers/customer_groups_screen.h"
#include "pos_app/screens/back_office/customers/customer_screen.h"
#include "pos_app/screens/back_office/customers/customers_screen.h"
#include "pos_app/screens/back_office/devices/device_detail_screen.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/ledger/accounts_screen.h"
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/back_office/ledger/manual_entry_screen.h"
#include "pos_app/screens/back_office/ledger/periods_screen.h"
#include "pos_app/screens/back_office/ledger/reconciliation_screen.h"
#include "pos_app/screens/back_office/ledger/reconciliations_screen.h"
#include "pos_app/screens/back_office/stores/devices_screen.h"
#include "pos_app/screens/back_office/team/team_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_devices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QLineEdit>

#include <algorithm>
#include <set>

namespace pos::test {
namespace {

class MoneyWritesTest : public ModuleTest {
protected:
    MoneyWritesTest()
    {
        catalogue.accounts.push_back({{"id", "acc-rent"},
                                      {"code", "6100"},
                                      {"name", "Rent"},
                                      {"type", "expense"},
                                      {"subtype", "expense"},
                                      {"is_active", true},
                                      {"balance", 0}});
        customers.customers = {{{"id", "c1"}, {"name", "Dana Reyes"}, {"balance", 12000}}};
        customers.groups = {{{"id", "g-1"}, {"name", "Trade"}}};
        customers.invoices = {{{"id", "i-1"},
                               {"customer_id", "c1"},
                               {"number", "INV-1"},
                               {"invoice_date", "2026-02-01"},
                               {"due_date", "2026-03-03"},
                               {"total", 12000},
                               {"paid", 0},
                               {"balance", 12000},
                               {"voided_at", nullptr}}};
        entry = ledger.post("2026-02-03", "Rent",
                            {{{"account_id", "acc-rent"}, {"debit", 100}},
                             {{"account_id", "acc-cash"}, {"credit", 100}}});
        accounting.started = true; // so the expense is posted, and its void reverses it
        expense = accounting.record("2026-02-04", "acc-rent", 100, "acc-cash", "", "Landlord");
        for (QString* draft : {&toTick, &toComplete, &toDiscard})
            *draft = QString::fromStdString(
                ledger.startReconciliation("acc-cash", "2026-02-28", 0)["id"].get<std::string>());
    }

    // One write as a person makes it: the screen, the press and what the press asks.
    struct WriteCase {
        const char* name;
        std::function<QWidget*()> screen;
        const char* button;
        // Fills what the press asks (a dialog) or, for a form, what it sends.
        std::function<void()> answer;
        bool formFirst;    // the form is filled before the press, and takes no edit while it runs
        const char* field; // of the form: held while the write runs
        QByteArray method;
        QString path;
        // What the fake holds of the write: one more entry, invoice, account... per record.
        std::function<std::size_t()> records;
        // Done, the object offers the press no more (a voided invoice, a reversed entry): the
        // reload after the lost answer shows it so, and there is nothing to press again.
        bool goneOnceDone = false;
        // Pressed first when the press is not shown: what unfolds the object that offers it.
        const char* unfolds = nullptr;
        // The entry of the button's menu that the press chooses (a member's menu).
        const char* entry = nullptr;
        // Done, the screen shows it as the server holds it (a box ticked, a member suspended):
        // pressing again would be another write.
        std::function<bool()> shownDone = nullptr;
        // For a drop-down (the button names it): the entry the press chooses, typed as a person
        // finds it with the keyboard (a till's register). The choice asks nothing (`answer`
        // none), and chosen again once shown as the server holds it, it sends nothing.
        const char* chosen = nullptr;
    };

    void pressAndAnswer(const WriteCase& c)
    {
        if (c.formFirst)
            c.answer();
        if (c.unfolds && !shown(QString::fromLatin1(c.button))) {
            ASSERT_TRUE(waitFor([&] { return enabled(QString::fromLatin1(c.unfolds)); }));
            click(QString::fromLatin1(c.unfolds));
        }
        ASSERT_TRUE(waitFor([&] { return enabled(QString::fromLatin1(c.button)); }));
        if (c.entry)
            choose(c);
        else if (c.chosen)
            pick(c);
        else
            click(QString::fromLatin1(c.button));
        if (!c.formFirst && c.answer) {
            ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
            c.answer();
        }
    }
    // Types the entry's name into the drop-down, as a person searches its entries: a drop-down
    // that is held takes no key.
    void pick(const WriteCase& c)
    {
        auto* box = shownOne<QComboBox>(QString::fromLatin1(c.button));
        ASSERT_TRUE(box) << c.button;
        QTest::keyClicks(box, QString::fromLatin1(c.chosen));
        QCoreApplication::processEvents();
    }
    void choose(const WriteCase& c)
    {
        auto* menu = shownOne<QToolButton>(QString::fromLatin1(c.button))->menu();
        ASSERT_TRUE(menu);
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(c.entry));
        ASSERT_TRUE(action) << c.entry;
        action->trigger();
    }
    qsizetype tries(const WriteCase& c) { return count(c.method, c.path); }
    bool loadsEnded()
    {
        return waitFor([&] {
            const auto loaders = window.window().findChildren<app::ManagerLoaderBase*>();
            return !loaders.isEmpty() &&
                std::ranges::none_of(loaders, [](auto* loader) { return loader->loading(); });
        });
    }
    // Ended: its request sent, no dialog open, and the press given back (or its page gone).
    bool ended(const WriteCase& c, qsizetype sent)
    {
        return waitFor([&] {
            const QString button = QString::fromLatin1(c.button);
            return tries(c) == sent && !topDialog() && (!shown(button) || enabled(button));
        });
    }

    void expectOneRecord(const WriteCase& c)
    {
        SCOPED_TRACE(c.name);
        app::SnackBar::of(&window.window())->dismiss();
        open(new QWidget);
        started(app::pushForResult<bool>(stack->top(), c.screen()));
        ASSERT_TRUE(loadsEnded());
        const std::size_t before = c.records();
        const qsizetype sent = tries(c);

        // Held: its answer waits, and is a refusal when it comes.
        server.fault(
            FakeAnswer::json(422, {{"code", "validation_failed"}, {"message", "Not now."}}).held(),
            c.path, 1);
        pressAndAnswer(c);
        ASSERT_TRUE(waitFor([&] { return server.http().heldCount() == 1; }));
        auto* button = shownOne(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isEnabled());
        if (c.chosen)
            pick(c);
        else
            qobject_cast<QAbstractButton*>(button)->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(topDialog()) << "a second press asks nothing";
        if (c.field) {
            auto* field = shownOne<QLineEdit>(QString::fromLatin1(c.field));
            ASSERT_TRUE(field);
            const QString typed = field->text();
            QTest::keyClicks(field, QStringLiteral("9"));
            EXPECT_EQ(field->text(), typed) << "the form takes no edit while it is sent";
        }
        server.releaseHeld();
        ASSERT_TRUE(ended(c, sent + 1));
        EXPECT_EQ(c.records(), before) << "refused";

        // Recorded, then its answer lost on the way back.
        server.http().afterHandling(FakeAnswer::error(502, "bad_gateway"), c.method, c.path, 1);
        pressAndAnswer(c);
        ASSERT_TRUE(waitFor([&] { return snack() == l.managerMaybeRecorded(); }));
        ASSERT_TRUE(ended(c, sent + 2));
        EXPECT_EQ(c.records(), before + 1);
        if (c.goneOnceDone || c.shownDone) {
            if (c.goneOnceDone)
                EXPECT_FALSE(shown(QString::fromLatin1(c.button)))
                    << "shown as the server holds it";
            else
                EXPECT_TRUE(waitFor(c.shownDone)) << "shown as the server holds it";
            if (c.chosen) {
                pick(c);
                EXPECT_TRUE(ended(c, sent + 2)) << "the entry shown, chosen again, sends nothing";
                EXPECT_EQ(c.records(), before + 1) << "recorded once";
            }
            server.http().clearAfterHandling();
            return;
        }

        // The same again: the server knows its key and records nothing more.
        pressAndAnswer(c);
        ASSERT_TRUE(ended(c, sent + 3));
        EXPECT_EQ(c.records(), before + 1) << "recorded once";
        std::set<QByteArray> keys;
        QList<RecordedRequest> writes;
        for (const RecordedRequest& request : server.requestsTo(c.path))
            if (request.method == c.method)
                writes << request;
        for (const RecordedRequest& request : writes.mid(writes.size() - 2))
            keys.insert(request.header("Idempotency-Key").value_or(QByteArray()));
        EXPECT_EQ(keys.size(), 1u) << "the press again under the lost try's key";
        EXPECT_FALSE(keys.begin()->isEmpty());
        EXPECT_NE(writes[writes.size() - 3].header("Idempotency-Key"), *keys.begin())
            << "a refusal is the write's outcome: the press after it is a new write";
        server.http().clearAfterHandling();
    }

    const Json& reconciliation(const QString& id)
    {
        for (const Json& kept : ledger.reconciliations)
            if (kept["id"] == id.toStdString())
                return kept;
        static const Json none;
        return none;
    }

    FakeLedger ledger{server, backOffice, catalogue};
    FakeAccounting accounting{server, backOffice, catalogue, ledger};
    Json entry;
    Json expense;
    // Drafts of the cash account, each with nothing ticked and a statement of zero.
    QString toTick;
    QString toComplete;
    QString toDiscard;
};

TEST_F(MoneyWritesTest, EachWriteIsHeldWhileItRunsAndALostAnswerPressedAgainRecordsOnce)
{
    const auto voided = [this] {
        std::size_t n = 0;
        for (const Json& invoice : customers.invoices)
            n += invoice["voided_at"].is_null() ? 0 : 1;
        return n;
    };
    const std::string reversal = "accounting/journals/" + entry["id"].get<std::string>();
    const std::string expenseVoid = "expenses/" + expense["id"].get<std::string>();
    const std::string voidButton = "expense-void-" + expense["number"].get<std::string>();
    const std::string entryRow = "journal-" + entry["number"].get<std::string>();
    const std::string tickBox =
        "reconcile-line-" + reconciliation(toTick)["lines"][0]["id"].get<std::string>();
    const QString toTickPath = QStringLiteral("accounting/reconciliations/") + toTick;
    const std::string reverseButton = "journal-reverse-" + entry["number"].get<std::string>();
    const std::vector<WriteCase> cases{
        {"a new customer", [&] { return new app::CustomersScreen(providers); }, "customer-add",
         [&] {
             typeInto(QStringLiteral("customer-name"), QStringLiteral("Eve Park"));
             press(QStringLiteral("customer-save"));
         },
         false, nullptr, "POST", QStringLiteral("customers"),
         [&] { return customers.customers.size(); }},
        {"a new group", [&] { return new app::CustomerGroupsScreen(providers); }, "group-add",
         [&] {
             typeInto(QStringLiteral("form-name"), QStringLiteral("Clinics"));
             press(QStringLiteral("form-save"));
         },
         false, nullptr, "POST", QStringLiteral("customer-groups"),
         [&] { return customers.groups.size(); }},
        {"an invoice", [&] { return new app::CustomerScreen(providers, QStringLiteral("c1")); },
         "customer-invoice",
         [&] {
             fill(QStringLiteral("invoice-quantity"), QStringLiteral("1"));
             fill(QStringLiteral("invoice-price"), QStringLiteral("40"));
             press(QStringLiteral("invoice-save"));
         },
         false, nullptr, "POST", QStringLiteral("customer-invoices"),
         [&] { return customers.invoices.size(); }},
        {"a void of an invoice",
         [&] { return new app::CustomerScreen(providers, QStringLiteral("c1")); },
         "invoice-i-1-void",
         [&] {
             typeInto(QStringLiteral("ask-text"), QStringLiteral("Raised twice"));
             press(QStringLiteral("ask-confirm"));
         },
         false, nullptr, "POST", QStringLiteral("customer-invoices/i-1/void"), voided, true},
        {"a customer payment",
         [&] { return new app::CustomerScreen(providers, QStringLiteral("c1")); },
         "customer-payment",
         [&] {
             fill(QStringLiteral("payment-amount"), QStringLiteral("20"));
             press(QStringLiteral("payment-save"));
         },
         false, nullptr, "POST", QStringLiteral("customer-receipts"),
         [&] { return customers.receipts.size(); }},
        {"an expense", [&] { return new app::RecordExpenseScreen(providers); }, "expense-save",
         [&] {
             auto* account = shownOne<QComboBox>(QStringLiteral("expense-account"));
             ASSERT_TRUE(account);
             account->setCurrentIndex(account->findData(QStringLiteral("acc-rent")));
             auto* amount = shownOne<QLineEdit>(QStringLiteral("expense-amount"));
             ASSERT_TRUE(amount);
             amount->setText(QStringLiteral("12.50"));
         },
         true, "expense-amount", "POST", QStringLiteral("expenses"),
         [&] { return accounting.expenses.size(); }},
        {"a void of an expense: its entry reversed",
         [&] { return new app::ExpensesScreen(providers); }, voidButton.c_str(),
         [&] {
             typeInto(QStringLiteral("ask-text"), QStringLiteral("Paid twice"));
             press(QStringLiteral("ask-confirm"));
         },
         false, nullptr, "POST", QString::fromStdString(expenseVoid + "/void"),
         [&] { return ledger.journals.size(); }, true},
        {"a journal entry", [&] { return new app::ManualEntryScreen(providers); }, "journal-post",
         [&] {
             const auto choose = [&](const char* box, const char* id) {
                 auto* shownBox = shownOne<QComboBox>(QString::fromLatin1(box));
                 ASSERT_TRUE(shownBox) << box;
                 shownBox->setCurrentIndex(shownBox->findData(QString::fromLatin1(id)));
             };
             const auto type = [&](const char* name, const char* text) {
                 auto* field = shownOne<QLineEdit>(QString::fromLatin1(name));
                 ASSERT_TRUE(field) << name;
                 field->setFocus();
                 field->selectAll();
                 QTest::keyClicks(field, QString::fromLatin1(text));
             };
             type("entry-memo", "Float");
             choose("entry-account-1", "acc-cash");
             type("entry-debit-1", "5");
             choose("entry-account-2", "acc-bank");
             type("entry-credit-2", "5");
         },
         true, "entry-memo", "POST", QStringLiteral("accounting/journals"),
         [&] { return ledger.journals.size(); }},
        {"a reversal", [&] { return new app::JournalsScreen(providers, true); },
         reverseButton.c_str(),
         [&] {
             typeInto(QStringLiteral("ask-text"), QStringLiteral("Posted twice"));
             press(QStringLiteral("ask-confirm"));
         },
         false, nullptr, "POST", QString::fromStdString(reversal + "/reverse"),
         [&] { return ledger.journals.size(); }, true, entryRow.c_str()},
        {"an account", [&] { return new app::AccountsScreen(providers, true); }, "account-add",
         [&] {
             typeInto(QStringLiteral("account-code"), QStringLiteral("6200"));
             typeInto(QStringLiteral("account-name"), QStringLiteral("Repairs"));
             press(QStringLiteral("form-save"));
         },
         false, nullptr, "POST", QStringLiteral("accounting/accounts"),
         [&] { return catalogue.accounts.size(); }},
        {"a closed period", [&] { return new app::PeriodsScreen(providers, true); }, "period-close",
         [&] { press(QStringLiteral("confirm-yes")); }, false, nullptr, "POST",
         QStringLiteral("accounting/periods/close"), [&] { return ledger.periods.size(); }},
        {"a reconciliation started", [&] { return new app::ReconciliationsScreen(providers); },
         "reconciliation-start",
         [&] {
             typeInto(QStringLiteral("form-balance"), QStringLiteral("10"));
             press(QStringLiteral("form-save"));
         },
         false, nullptr, "POST", QStringLiteral("accounting/reconciliations"),
         [&] { return ledger.reconciliations.size(); }},
        {"a reconciliation's line ticked",
         [&] { return new app::ReconciliationScreen(providers, toTick); }, tickBox.c_str(), [] {},
         true, nullptr, "POST", toTickPath + QStringLiteral("/mark"),
         [&] {
             std::size_t ticked = 0;
             for (const Json& line : reconciliation(toTick)["lines"])
                 ticked += line["cleared"] == true ? 1 : 0;
             return ticked;
         },
         false, nullptr, nullptr,
         [&] {
             auto* box = shownOne<QCheckBox>(QString::fromStdString(tickBox));
             return box && box->isChecked();
         }},
        {"a reconciliation completed",
         [&] { return new app::ReconciliationScreen(providers, toComplete); }, "reconcile-complete",
         [] {}, true, nullptr, "POST",
         QStringLiteral("accounting/reconciliations/") + toComplete + QStringLiteral("/complete"),
         [&] { return std::size_t(reconciliation(toComplete)["status"] == "completed" ? 1 : 0); },
         true},
        {"a reconciliation discarded",
         [&] { return new app::ReconciliationScreen(providers, toDiscard); }, "reconcile-discard",
         [&] { press(QStringLiteral("confirm-yes")); }, false, nullptr, "DELETE",
         QStringLiteral("accounting/reconciliations/") + toDiscard,
         [&] { return std::size_t(reconciliation(toDiscard).is_null() ? 1 : 0); }, true},
    };
    for (const WriteCase& c : cases)
        expectOneRecord(c);
}

// The writes on who may use the business: its team and its tills, as an owner makes them.
class AccessWritesTest : public MoneyWritesTest {
protected:
    AccessWritesTest()
    {
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", backOffice.issueToken(0),
                   {"user-1", "Ann Lee", "bo@corner.test", {std::string("owner")}});
        const auto member = [](const char* id, const char* status) {
            return Json{{"id", id},
                        {"name", std::string("Staff ") + id},
                        {"role", "cashier"},
                        {"status", status}};
        };
        backOffice.team = Json::array({member("c1", "active"), member("c2", "suspended"),
                                       member("c3", "active"), member("c4", "active")});
        devices.devices = {{{"id", "d1"},
                            {"name", "Till 1"},
                            {"status", "active"},
                            {"location", {{"id", "loc-1"}, {"name", "Main Street"}}},
                            {"register_id", "reg-1"}}};
        devices.registers = {{{"id", "reg-1"}, {"name", "Front counter"}, {"location_id", "loc-1"}},
                             {{"id", "reg-4"}, {"name", "Back counter"}, {"location_id", "loc-1"}}};
    }
    // Whether the member's menu, shown, offers the entry.
    bool offered(const char* menu, const char* entry)
    {
        auto* button = shownOne<QToolButton>(QString::fromLatin1(menu));
        return button && button->menu()->findChild<QAction*>(QString::fromLatin1(entry));
    }
    std::size_t historyOf(const char* id) { return backOffice.accessHistory[id].size(); }

    FakeDevices devices{server, backOffice};
};

TEST_F(AccessWritesTest, EachWriteIsHeldWhileItRunsAndALostAnswerPressedAgainRecordsOnce)
{
    const auto team = [&] { return new app::TeamScreen(providers); };
    const auto reason = [&] {
        typeInto(QStringLiteral("access-reason"), QStringLiteral("Till short"));
        press(QStringLiteral("access-confirm"));
    };
    const std::vector<WriteCase> cases{
        {"a suspension", team, "member-menu-c1", reason, false, nullptr, "POST",
         QStringLiteral("staff/c1/suspend"), [&] { return historyOf("c1"); }, false, nullptr,
         "suspend-c1", [&] { return offered("member-menu-c1", "reactivate-c1"); }},
        {"a reactivation", team, "member-menu-c2", [&] { press(QStringLiteral("access-confirm")); },
         false, nullptr, "POST", QStringLiteral("staff/c2/reactivate"),
         [&] { return historyOf("c2"); }, false, nullptr, "reactivate-c2",
         [&] { return offered("member-menu-c2", "suspend-c2"); }},
        {"a new password", team, "member-menu-c4",
         [&] {
             typeInto(QStringLiteral("new-password"), QStringLiteral("long enough 1"));
             press(QStringLiteral("new-password-save"));
         },
         false, nullptr, "PUT", QStringLiteral("staff/c4/password"),
         [&] {
             const Json* member = rowById(backOffice.team, "c4");
             return std::size_t(member ? member->value("passwords_set", 0) : 0);
         },
         false, nullptr, "set-password-c4"},
        {"an access removed", team, "member-menu-c3", [&] { press(QStringLiteral("confirm-yes")); },
         false, nullptr, "DELETE", QStringLiteral("staff/c3"),
         [&] { return std::size_t(rowById(backOffice.team, "c3") ? 0 : 1); }, true, nullptr,
         "remove-c3"},
        {"a till's register changed",
         [&] { return new app::DeviceDetailScreen(providers, QStringLiteral("d1")); },
         "device-register", nullptr, false, nullptr, "PATCH", QStringLiteral("devices/d1"),
         [&] { return devices.history["d1"].size(); }, false, nullptr, nullptr,
         [&] {
             auto* box = shownOne<QComboBox>(QStringLiteral("device-register"));
             return box && box->currentText() == QStringLiteral("Back counter");
         },
         "Back counter"},
        {"a till removed", [&] { return new app::DevicesScreen(providers); }, "revoke-d1",
         [&] { press(QStringLiteral("confirm-yes")); }, false, nullptr, "DELETE",
         QStringLiteral("devices/d1"),
         [&] { return std::size_t(devices.devices[0]["status"] == "revoked" ? 1 : 0); }, true},
    };
    for (const WriteCase& c : cases)
        expectOneRecord(c);
}

} // namespace
} // namespace pos::test
