// Every write of the customer, accounting, ledger, team and device screens through the one
// screen write, against the fake business on loopback: held from the press until it has ended (a
// second press asks nothing, a form's field takes no edit), after an answer lost once the server
// has recorded the write a press again with the same content records nothing more, and under the
// presses in a row and the correction after a lost answer of write_fault_fixture.h each is
// recorded once.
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
#include "tests/pos_app/screens/back_office/write_fault_fixture.h"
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

class MoneyWritesTest : public WriteFaultFixture<ModuleTest> {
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
        // The field of the form (in its dialog or on the page) a person corrects after a lost
        // answer; none when nothing is typed, or nothing is offered again once recorded.
        const char* corrects = nullptr;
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
    // The press of the dialog's button `name`, or of the screen's, as the window delivers it:
    // where it stood is where a burst presses again. The field to correct takes its digit first.
    void press(const QString& name) { pressAt(inDialog<QAbstractButton>(name), name); }
    void click(const QString& name) { pressAt(shownOne<QAbstractButton>(name), name); }
    void pressAt(QAbstractButton* button, const QString& name)
    {
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        correctTheField();
        pressedAt = nextPressTime();
        pressedSpot = button->mapToGlobal(button->rect().center());
        clickAt(button, pressedAt);
        QCoreApplication::processEvents();
    }
    // A digit in front of the field named to be corrected keeps a name a name, and an amount one
    // that reads; a press before its form shows (the one that opens it) corrects nothing yet.
    void correctTheField()
    {
        auto* field = toCorrect ? control<QLineEdit>(QString::fromLatin1(toCorrect)) : nullptr;
        if (!field)
            return;
        toCorrect = nullptr;
        ASSERT_TRUE(field->isEnabled()) << "the form is there to be corrected";
        field->setFocus();
        field->home(false);
        QTest::keyClicks(field, QStringLiteral("1"));
        corrected = field->text();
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

    // The case's screen pushed over a first page, loaded.
    void openCase(const WriteCase& c)
    {
        app::SnackBar::of(&window.window())->dismiss();
        open(new QWidget);
        started(app::pushForResult<bool>(stack->top(), c.screen()));
        ASSERT_TRUE(loadsEnded());
    }

    void expectOneRecord(const WriteCase& c)
    {
        SCOPED_TRACE(c.name);
        openCase(c);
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

    // The case under a burst of presses, or a field corrected after a lost answer.
    void expectOneRecordUnder(const WriteCase& c, Fault fault)
    {
        SCOPED_TRACE(c.name);
        openCase(c);
        const std::size_t before = c.records();
        if (const std::optional<Burst> burst = burstOf(fault))
            expectOneRecordUnder(c, *burst);
        else
            expectCorrectionRefused(c);
        EXPECT_EQ(c.records(), before + 1) << "recorded once";
        server.http().clearAfterHandling();
    }
    void expectOneRecordUnder(const WriteCase& c, Burst burst)
    {
        const std::size_t before = c.records();
        pressAndAnswer(c);
        ASSERT_TRUE(waitFor([&] { return c.records() > before && !writing(); }));
        settle();
        const qsizetype sent = writesSent();
        if (c.chosen) {
            // A drop-down takes its entry by keys: typed again, it is the entry it shows.
            for (int press = 1; press < burst.presses; ++press)
                pick(c);
            settle();
        } else {
            pressTheRest(burst, pressedSpot, pressedAt);
        }
        EXPECT_EQ(writesSent(), sent) << "the later presses sent nothing";
        EXPECT_FALSE(topDialog()) << "the later presses asked nothing";
    }
    void expectCorrectionRefused(const WriteCase& c)
    {
        const qsizetype sent = tries(c);
        server.http().afterHandling(FakeAnswer::error(502, "bad_gateway"), c.method, c.path, 1);
        pressAndAnswer(c);
        ASSERT_TRUE(waitFor([&] { return snack() == l.managerMaybeRecorded(); }));
        ASSERT_TRUE(ended(c, sent + 1));
        app::SnackBar::of(&window.window())->dismiss();
        toCorrect = c.corrects;
        pressAndAnswer(c);
        ASSERT_FALSE(toCorrect) << "corrected";
        // Sent, or refused before sending (a dialog left open, a word in the snack bar).
        ASSERT_TRUE(waitFor([&] {
            return !writing() && (tries(c) == sent + 2 || topDialog() || !snack().isEmpty());
        }));
        settle();
        ASSERT_EQ(tries(c), sent + 2) << "the correction sent";
        EXPECT_TRUE(told(l.apiErrorIdempotencyConflict()));
        // A form on the page is one of a new record, the person's own typing.
        if (c.formFirst)
            expectListOffered(QString::fromLatin1(c.corrects), corrected);
        else
            EXPECT_TRUE(loadedAfterLast(c.method, c.path)) << "what the server holds is shown";
    }
    // Every write of the table's screens, as a person makes it: here the money screens'.
    virtual std::vector<WriteCase> writes();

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
    // Where and when the press that sent the write was made.
    QPoint pressedSpot;
    quint64 pressedAt = 0;
    // The field the next press corrects first, and what it held then.
    const char* toCorrect = nullptr;
    QString corrected;
    // The controls named after the fake's records, for the cases' names to point into.
    std::vector<std::string> names;
};

std::vector<MoneyWritesTest::WriteCase> MoneyWritesTest::writes()
{
    const auto voided = [this] {
        std::size_t n = 0;
        for (const Json& invoice : customers.invoices)
            n += invoice["voided_at"].is_null() ? 0 : 1;
        return n;
    };
    const std::string reversal = "accounting/journals/" + entry["id"].get<std::string>();
    const std::string expenseVoid = "expenses/" + expense["id"].get<std::string>();
    names = {"expense-void-" + expense["number"].get<std::string>(),
             "journal-" + entry["number"].get<std::string>(),
             "reconcile-line-" + reconciliation(toTick)["lines"][0]["id"].get<std::string>(),
             "journal-reverse-" + entry["number"].get<std::string>()};
    const char* const voidButton = names[0].c_str();
    const char* const entryRow = names[1].c_str();
    const char* const tickBox = names[2].c_str();
    const char* const reverseButton = names[3].c_str();
    const QString toTickPath = QStringLiteral("accounting/reconciliations/") + toTick;
    return {
        {"a new customer", [this] { return new app::CustomersScreen(providers); }, "customer-add",
         [this] {
             typeInto(QStringLiteral("customer-name"), QStringLiteral("Eve Park"));
             press(QStringLiteral("customer-save"));
         },
         false, nullptr, "POST", QStringLiteral("customers"),
         [this] { return customers.customers.size(); }, false, nullptr, nullptr, nullptr, nullptr,
         "customer-name"},
        {"a new group", [this] { return new app::CustomerGroupsScreen(providers); }, "group-add",
         [this] {
             typeInto(QStringLiteral("form-name"), QStringLiteral("Clinics"));
             press(QStringLiteral("form-save"));
         },
         false, nullptr, "POST", QStringLiteral("customer-groups"),
         [this] { return customers.groups.size(); }, false, nullptr, nullptr, nullptr, nullptr,
         "form-name"},
        {"an invoice", [this] { return new app::CustomerScreen(providers, QStringLiteral("c1")); },
         "customer-invoice",
         [this] {
             fill(QStringLiteral("invoice-quantity"), QStringLiteral("1"));
             fill(QStringLiteral("invoice-price"), QStringLiteral("40"));
             press(QStringLiteral("invoice-save"));
         },
         false, nullptr, "POST", QStringLiteral("customer-invoices"),
         [this] { return customers.invoices.size(); }, false, nullptr, nullptr, nullptr, nullptr,
         "invoice-price"},
        {"a void of an invoice",
         [this] { return new app::CustomerScreen(providers, QStringLiteral("c1")); },
         "invoice-i-1-void",
         [this] {
             typeInto(QStringLiteral("ask-text"), QStringLiteral("Raised twice"));
             press(QStringLiteral("ask-confirm"));
         },
         false, nullptr, "POST", QStringLiteral("customer-invoices/i-1/void"), voided, true},
        {"a customer payment",
         [this] { return new app::CustomerScreen(providers, QStringLiteral("c1")); },
         "customer-payment",
         [this] {
             fill(QStringLiteral("payment-amount"), QStringLiteral("20"));
             press(QStringLiteral("payment-save"));
         },
         false, nullptr, "POST", QStringLiteral("customer-receipts"),
         [this] { return customers.receipts.size(); }, false, nullptr, nullptr, nullptr, nullptr,
         "payment-amount"},
        {"an expense", [this] { return new app::RecordExpenseScreen(providers); }, "expense-save",
         [this] {
             auto* account = shownOne<QComboBox>(QStringLiteral("expense-account"));
             ASSERT_TRUE(account);
             account->setCurrentIndex(account->findData(QStringLiteral("acc-rent")));
             auto* amount = shownOne<QLineEdit>(QStringLiteral("expense-amount"));
             ASSERT_TRUE(amount);
             amount->setText(QStringLiteral("12.50"));
         },
         true, "expense-amount", "POST", QStringLiteral("expenses"),
         [this] { return accounting.expenses.size(); }, false, nullptr, nullptr, nullptr, nullptr,
         "expense-amount"},
        {"a void of an expense: its entry reversed",
         [this] { return new app::ExpensesScreen(providers); }, voidButton,
         [this] {
             typeInto(QStringLiteral("ask-text"), QStringLiteral("Paid twice"));
             press(QStringLiteral("ask-confirm"));
         },
         false, nullptr, "POST", QString::fromStdString(expenseVoid + "/void"),
         [this] { return ledger.journals.size(); }, true},
        {"a journal entry", [this] { return new app::ManualEntryScreen(providers); },
         "journal-post",
         [this] {
             const auto choose = [this](const char* box, const char* id) {
                 auto* shownBox = shownOne<QComboBox>(QString::fromLatin1(box));
                 ASSERT_TRUE(shownBox) << box;
                 shownBox->setCurrentIndex(shownBox->findData(QString::fromLatin1(id)));
             };
             const auto type = [this](const char* name, const char* text) {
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
         [this] { return ledger.journals.size(); }, false, nullptr, nullptr, nullptr, nullptr,
         "entry-memo"},
        {"a reversal", [this] { return new app::JournalsScreen(providers, true); }, reverseButton,
         [this] {
             typeInto(QStringLiteral("ask-text"), QStringLiteral("Posted twice"));
             press(QStringLiteral("ask-confirm"));
         },
         false, nullptr, "POST", QString::fromStdString(reversal + "/reverse"),
         [this] { return ledger.journals.size(); }, true, entryRow},
        {"an account", [this] { return new app::AccountsScreen(providers, true); }, "account-add",
         [this] {
             typeInto(QStringLiteral("account-code"), QStringLiteral("6200"));
             typeInto(QStringLiteral("account-name"), QStringLiteral("Repairs"));
             press(QStringLiteral("form-save"));
         },
         false, nullptr, "POST", QStringLiteral("accounting/accounts"),
         [this] { return catalogue.accounts.size(); }, false, nullptr, nullptr, nullptr, nullptr,
         "account-name"},
        {"a closed period", [this] { return new app::PeriodsScreen(providers, true); },
         "period-close", [this] { press(QStringLiteral("confirm-yes")); }, false, nullptr, "POST",
         QStringLiteral("accounting/periods/close"), [this] { return ledger.periods.size(); }},
        {"a reconciliation started", [this] { return new app::ReconciliationsScreen(providers); },
         "reconciliation-start",
         [this] {
             typeInto(QStringLiteral("form-balance"), QStringLiteral("10"));
             press(QStringLiteral("form-save"));
         },
         false, nullptr, "POST", QStringLiteral("accounting/reconciliations"),
         [this] { return ledger.reconciliations.size(); }, false, nullptr, nullptr, nullptr,
         nullptr, "form-balance"},
        {"a reconciliation's line ticked",
         [this] { return new app::ReconciliationScreen(providers, toTick); }, tickBox, [] {}, true,
         nullptr, "POST", toTickPath + QStringLiteral("/mark"),
         [this] {
             std::size_t ticked = 0;
             for (const Json& line : reconciliation(toTick)["lines"])
                 ticked += line["cleared"] == true ? 1 : 0;
             return ticked;
         },
         false, nullptr, nullptr,
         [this, tickBox] {
             auto* box = shownOne<QCheckBox>(QString::fromLatin1(tickBox));
             return box && box->isChecked();
         }},
        {"a reconciliation completed",
         [this] { return new app::ReconciliationScreen(providers, toComplete); },
         "reconcile-complete", [] {}, true, nullptr, "POST",
         QStringLiteral("accounting/reconciliations/") + toComplete + QStringLiteral("/complete"),
         [this] {
             return std::size_t(reconciliation(toComplete)["status"] == "completed" ? 1 : 0);
         },
         true},
        {"a reconciliation discarded",
         [this] { return new app::ReconciliationScreen(providers, toDiscard); },
         "reconcile-discard", [this] { press(QStringLiteral("confirm-yes")); }, false, nullptr,
         "DELETE", QStringLiteral("accounting/reconciliations/") + toDiscard,
         [this] { return std::size_t(reconciliation(toDiscard).is_null() ? 1 : 0); }, true},
    };
}

TEST_F(MoneyWritesTest, EachWriteIsHeldWhileItRunsAndALostAnswerPressedAgainRecordsOnce)
{
    for (const WriteCase& c : writes())
        expectOneRecord(c);
}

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
    // Every write of the team and device screens, as an owner makes it.
    std::vector<WriteCase> writes() override;

    FakeDevices devices{server, backOffice};
};

std::vector<MoneyWritesTest::WriteCase> AccessWritesTest::writes()
{
    const auto team = [this] { return new app::TeamScreen(providers); };
    const auto reason = [this] {
        typeInto(QStringLiteral("access-reason"), QStringLiteral("Till short"));
        press(QStringLiteral("access-confirm"));
    };
    return {
        {"a suspension", team, "member-menu-c1", reason, false, nullptr, "POST",
         QStringLiteral("staff/c1/suspend"), [this] { return historyOf("c1"); }, false, nullptr,
         "suspend-c1", [this] { return offered("member-menu-c1", "reactivate-c1"); }},
        {"a reactivation", team, "member-menu-c2",
         [this] { press(QStringLiteral("access-confirm")); }, false, nullptr, "POST",
         QStringLiteral("staff/c2/reactivate"), [this] { return historyOf("c2"); }, false, nullptr,
         "reactivate-c2", [this] { return offered("member-menu-c2", "suspend-c2"); }},
        {"a new password", team, "member-menu-c4",
         [this] {
             typeInto(QStringLiteral("new-password"), QStringLiteral("long enough 1"));
             press(QStringLiteral("new-password-save"));
         },
         false, nullptr, "PUT", QStringLiteral("staff/c4/password"),
         [this] {
             const Json* member = rowById(backOffice.team, "c4");
             return std::size_t(member ? member->value("passwords_set", 0) : 0);
         },
         false, nullptr, "set-password-c4", nullptr, nullptr, "new-password"},
        {"an access removed", team, "member-menu-c3",
         [this] { press(QStringLiteral("confirm-yes")); }, false, nullptr, "DELETE",
         QStringLiteral("staff/c3"),
         [this] { return std::size_t(rowById(backOffice.team, "c3") ? 0 : 1); }, true, nullptr,
         "remove-c3"},
        {"a till's register changed",
         [this] { return new app::DeviceDetailScreen(providers, QStringLiteral("d1")); },
         "device-register", nullptr, false, nullptr, "PATCH", QStringLiteral("devices/d1"),
         [this] { return devices.history["d1"].size(); }, false, nullptr, nullptr,
         [this] {
             auto* box = shownOne<QComboBox>(QStringLiteral("device-register"));
             return box && box->currentText() == QStringLiteral("Back counter");
         },
         "Back counter"},
        {"a till removed", [this] { return new app::DevicesScreen(providers); }, "revoke-d1",
         [this] { press(QStringLiteral("confirm-yes")); }, false, nullptr, "DELETE",
         QStringLiteral("devices/d1"),
         [this] { return std::size_t(devices.devices[0]["status"] == "revoked" ? 1 : 0); }, true},
    };
}

TEST_F(AccessWritesTest, EachWriteIsHeldWhileItRunsAndALostAnswerPressedAgainRecordsOnce)
{
    for (const WriteCase& c : writes())
        expectOneRecord(c);
}

// A table of writes under one fault each: a fixture a fault, its writes one after another.
template <class Table>
class UnderEachFault : public Table, public ::testing::WithParamInterface<Fault> {
protected:
    void expectEachRecordedOnce()
    {
        std::vector<typename Table::WriteCase> cases = this->writes();
        if (GetParam() == Fault::correctedAfterALoss)
            std::erase_if(cases, [](const auto& c) { return c.corrects == nullptr; });
        for (const auto& c : cases)
            this->expectOneRecordUnder(c, GetParam());
    }
};

using MoneyWriteFaultsTest = UnderEachFault<MoneyWritesTest>;
using AccessWriteFaultsTest = UnderEachFault<AccessWritesTest>;

TEST_P(MoneyWriteFaultsTest, EachWriteIsRecordedOnce)
{
    expectEachRecordedOnce();
}

TEST_P(AccessWriteFaultsTest, EachWriteIsRecordedOnce)
{
    expectEachRecordedOnce();
}

std::string faultName(const ::testing::TestParamInfo<Fault>& info)
{
    return faultTestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(PressesInARow, MoneyWriteFaultsTest, ::testing::ValuesIn(everyBurst),
                         faultName);
INSTANTIATE_TEST_SUITE_P(EveryForm, MoneyWriteFaultsTest,
                         ::testing::Values(Fault::correctedAfterALoss), faultName);
INSTANTIATE_TEST_SUITE_P(PressesInARow, AccessWriteFaultsTest, ::testing::ValuesIn(everyBurst),
                         faultName);
INSTANTIATE_TEST_SUITE_P(EveryForm, AccessWriteFaultsTest,
                         ::testing::Values(Fault::correctedAfterALoss), faultName);

} // namespace
} // namespace pos::test
