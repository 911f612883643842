// The question before typed values are thrown away, on the forms that hold what a person typed
// apart from lines: a stock count with scans, a new expense, the POS and receipt settings and a
// new product. A back request, another module chosen in the sidebar and F5 ask first where they
// would discard; Keep keeps everything; and none of them leaves while the form's write is held.
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/settings/pos_settings_screen.h"
#include "pos_app/screens/back_office/settings/receipt_settings_screen.h"
#include "pos_app/screens/back_office/stock/stock_count_screen.h"
#include "pos_app/shell/routed_page.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_ledger.h"
#include "tests/support/fake_settings.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

class TypedValuesGuardTest;

// One form as a person fills it: how it is made, the module it is reached from (or is), a field
// shown once it has loaded, and the texts its fields hold once filled in: typed, or on a count
// made by scanning each line's code that many times.
struct GuardedForm {
    const char* name;
    friend void PrintTo(const GuardedForm& form, std::ostream* out) { *out << form.name; }
    const char* module;
    bool moduleIsTheForm; // else the form is opened over the module's first page
    std::function<QWidget*(TypedValuesGuardTest&)> make;
    const char* ready;
    std::vector<std::pair<const char*, const char*>> filled;
    bool scanned = false;
    // Whether F5 builds the form again from the server; the settings keep what was typed
    // through a reload, and a new product has nothing to load again.
    bool refreshDiscards = false;
};

class TypedValuesGuardTest : public StockLevelsTest,
                             public ::testing::WithParamInterface<GuardedForm> {
public:
    TypedValuesGuardTest()
    {
        // The books and the settings are the owner's.
        backOffice.managers[0].user["roles"] = Json::array({"owner"});
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", backOffice.issueToken(0),
                   {"user-1", "Amira", "bo@corner.test", {std::string("owner")}});
        catalogue.accounts = {{{"id", "acc-cash"},
                               {"code", "1000"},
                               {"name", "Cash"},
                               {"type", "asset"},
                               {"subtype", "cash"},
                               {"is_active", true},
                               {"balance", 0}},
                              {{"id", "acc-rent"},
                               {"code", "6100"},
                               {"name", "Rent"},
                               {"type", "expense"},
                               {"subtype", "expense"},
                               {"is_active", true},
                               {"balance", 0}}};
        catalogue.taxes = {{{"id", "vat"}, {"name", "VAT 16%"}, {"rate", "16"}}};
        business().receipt["templates"] = {{"80", {{"header", "Corner"}}}};
        setStock("v1", "loc-1", "12.000");
        setStock("v2", "loc-1", "5.000");
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{
                .userId = "user-1", .name = "Amira", .role = "owner", .token = std::nullopt});
    }

    using StockLevelsTest::levels;
    using StockLevelsTest::providers;

    QLineEdit* line(const QString& name) { return window.find<QLineEdit>(name); }
    void typeInto(const QString& name, const QString& text)
    {
        QLineEdit* edit = line(name);
        ASSERT_TRUE(edit) << name.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QString lineText(const QString& name)
    {
        QLineEdit* edit = line(name);
        return edit ? edit->text() : QStringLiteral("(none)");
    }
    QString question()
    {
        auto* text = inDialog<app::ThemedText>(QStringLiteral("confirm-question"));
        return text ? text->text() : QString();
    }
    bool asked()
    {
        return waitFor([&] { return !question().isEmpty(); });
    }
    void refresh()
    {
        QWidget* focus = window.window().focusWidget();
        QTest::keyClick(focus ? focus : &window.window(), Qt::Key_F5);
        settle();
    }
    void keep()
    {
        EXPECT_EQ(question(), l.managerDiscardLines());
        press(QStringLiteral("confirm-cancel"));
        settle();
    }
    bool ready(const GuardedForm& form)
    {
        return waitFor([&] {
            QLineEdit* edit = line(QString::fromLatin1(form.ready));
            return edit && edit->isEnabled();
        });
    }
    void fill(const GuardedForm& form)
    {
        for (const auto& entry : form.filled) {
            const QString field = QString::fromLatin1(entry.first);
            if (!form.scanned) {
                typeInto(field, QString::fromUtf8(entry.second));
                continue;
            }
            // Each scan counts one more on the product's line, held only here until saved.
            for (int scan = 1; scan <= QByteArray(entry.second).toInt(); ++scan) {
                typeScan(QStringLiteral("590123"));
                ASSERT_TRUE(waitFor([&] { return lineText(field) == QString::number(scan); }));
            }
        }
    }
    bool kept(const GuardedForm& form)
    {
        return std::ranges::all_of(form.filled, [&](const auto& field) {
            return lineText(QString::fromLatin1(field.first)) == QString::fromUtf8(field.second);
        });
    }
    // The form over a first page, as a list opens it.
    void openOver(const GuardedForm& form)
    {
        open(new QWidget);
        stack->push(form.make(*this));
        ASSERT_TRUE(ready(form));
    }
    // The form inside the shell, under its module in the sidebar.
    void openInShell(const GuardedForm& form)
    {
        window.window().resize(1280, 720);
        show(new app::RoutedPage(providers));
        router().go(QStringLiteral("/business/") + QString::fromLatin1(form.module));
        settle();
        QWidget* workspace =
            window.find(QStringLiteral("business-workspace-") + QString::fromLatin1(form.module));
        ASSERT_TRUE(workspace) << "the module is the owner's";
        if (!form.moduleIsTheForm) {
            app::PageStack* pages = workspace->findChild<app::PageStack*>();
            ASSERT_TRUE(pages);
            pages->push(form.make(*this));
        }
        ASSERT_TRUE(ready(form));
    }
    app::AppRouter& router() { return *providers.read(app::routerProvider); }
    void tapSidebar(const QString& key)
    {
        window.click(key);
        settle();
    }

    FakeLedger ledger{server, backOffice, catalogue};
    FakeAccounting accounting{server, backOffice, catalogue, ledger};
    FakeSettings settings{server, backOffice, catalogue};
};

const GuardedForm forms[] = {
    {.name = "a stock count with scans",
     .module = "counts",
     .moduleIsTheForm = false,
     .make = [](TypedValuesGuardTest& t) -> QWidget* {
         return new app::StockCountScreen(t.providers, t.levels.startCount("loc-1"));
     },
     .ready = "count-v1",
     .filled = {{"count-v1", "2"}},
     .scanned = true,
     .refreshDiscards = true},
    {.name = "a new expense",
     .module = "expenses",
     .moduleIsTheForm = false,
     .make = [](TypedValuesGuardTest& t) -> QWidget* {
         return new app::RecordExpenseScreen(t.providers);
     },
     .ready = "expense-amount",
     .filled = {{"expense-amount", "12.50"},
                {"expense-payee", "Landlord"},
                {"expense-reference", "INV-7"}},
     .refreshDiscards = true},
    {.name = "the POS settings",
     .module = "pos-settings",
     .moduleIsTheForm = true,
     .make = [](TypedValuesGuardTest& t) -> QWidget* {
         return new app::PosSettingsScreen(t.providers);
     },
     .ready = "pos-quotation-days",
     .filled = {{"pos-quotation-days", "45"}}},
    {.name = "the receipt settings",
     .module = "receipts",
     .moduleIsTheForm = true,
     .make = [](TypedValuesGuardTest& t) -> QWidget* {
         return new app::ReceiptSettingsScreen(t.providers);
     },
     .ready = "receipt-tax-80",
     .filled = {{"receipt-tax-80", "VAT 9"}}},
    {.name = "a new product",
     .module = "add-product",
     .moduleIsTheForm = true,
     .make = [](TypedValuesGuardTest& t) -> QWidget* {
         return new app::AddProductScreen(t.providers, std::nullopt);
     },
     .ready = "product-name",
     .filled = {{"product-name", "Gauze"}, {"product-price", "2.50"}}},
};

// Mended: Back left a new expense, the settings and a new product with what was typed, unasked,
// and F5 emptied a new expense.
TEST_P(TypedValuesGuardTest, BackAndF5AskBeforeTypedValuesGoAndKeepKeepsThem)
{
    const GuardedForm& form = GetParam();
    openOver(form);
    EXPECT_TRUE(stack->back());
    settle();
    EXPECT_EQ(stack->depth(), 1) << "nothing typed: back at once, unasked";
    EXPECT_EQ(topDialog(), nullptr);

    openOver(form);
    fill(form);
    EXPECT_TRUE(stack->back());
    ASSERT_TRUE(asked());
    keep();
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_TRUE(kept(form)) << "Keep keeps everything";

    refresh();
    if (form.refreshDiscards) {
        ASSERT_TRUE(asked());
        keep();
    } else {
        EXPECT_EQ(topDialog(), nullptr) << "a reload keeps what was typed";
    }
    EXPECT_TRUE(kept(form));

    EXPECT_TRUE(stack->back());
    ASSERT_TRUE(asked());
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; })) << "Discard goes back";
}

// Mended: choosing another module in the sidebar threw a count's scanned lines away unasked, as
// it did every other form's values.
TEST_P(TypedValuesGuardTest, AnotherModuleChosenInTheSidebarAsksFirst)
{
    const GuardedForm& form = GetParam();
    openInShell(form);
    fill(form);
    const QString here = router().location();
    tapSidebar(QStringLiteral("nav-dashboard"));
    ASSERT_TRUE(asked());
    keep();
    EXPECT_EQ(router().location(), here);
    EXPECT_TRUE(kept(form)) << "Keep keeps everything";

    tapSidebar(QStringLiteral("nav-dashboard"));
    ASSERT_TRUE(asked());
    press(QStringLiteral("confirm-yes"));
    EXPECT_TRUE(waitFor([&] { return router().location() == u"/dashboard"; }));
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedValuesGuardTest, ::testing::ValuesIn(forms),
                         [](const ::testing::TestParamInfo<GuardedForm>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// The POS settings, their save held at the server once it is pressed.
class HeldWriteTest : public TypedValuesGuardTest {
protected:
    HeldWriteTest()
    {
        const FakeBusinessServer::Route save = server.route("PUT", QStringLiteral("pos-settings"));
        server.on("PUT", QStringLiteral("pos-settings"), [save](const RecordedRequest& request) {
            FakeAnswer answer = save(request);
            answer.held();
            return answer;
        });
    }
    const GuardedForm& form = forms[2];
    void typeAndSave()
    {
        fill(form);
        window.click(QStringLiteral("pos-settings-save"));
        ASSERT_TRUE(waitFor([&] { return saves() == 1; }));
        EXPECT_FALSE(line(QStringLiteral("pos-quotation-days"))->isEnabled()) << "held";
    }
    qsizetype saves() const
    {
        qsizetype n = 0;
        for (const RecordedRequest& request : server.requestsTo(QStringLiteral("pos-settings")))
            n += request.method == "PUT" ? 1 : 0;
        return n;
    }
    // The answer let go: its outcome shows on the page, which holds nothing typed any more.
    void outcomeShown()
    {
        releaseHeldAnswers();
        ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));
        EXPECT_EQ(business().posSettings.value("quotation_validity_days", 0), 45);
    }
};

// Mended: Back while a write was held left at once, and its answer landed on nothing: the person
// never learnt whether it was recorded. The page stays, held, until the outcome shows on it.
TEST_F(HeldWriteTest, BackWaitsForAHeldWriteWhoseOutcomeShowsOnThePage)
{
    openOver(form);
    typeAndSave();
    EXPECT_TRUE(stack->back());
    settle();
    EXPECT_EQ(stack->depth(), 2) << "the page stays while its write is held";
    EXPECT_EQ(topDialog(), nullptr) << "nothing to ask: the values are on their way";
    outcomeShown();
    EXPECT_TRUE(stack->back());
    settle();
    EXPECT_EQ(stack->depth(), 1) << "saved: back at once, unasked";
}

TEST_F(HeldWriteTest, TheSidebarWaitsForAHeldWriteTheSameWay)
{
    openInShell(form);
    typeAndSave();
    const QString here = router().location();
    tapSidebar(QStringLiteral("nav-dashboard"));
    EXPECT_EQ(router().location(), here) << "the page stays while its write is held";
    EXPECT_EQ(topDialog(), nullptr);
    outcomeShown();
    tapSidebar(QStringLiteral("nav-dashboard"));
    EXPECT_TRUE(waitFor([&] { return router().location() == u"/dashboard"; }));
}

} // namespace
} // namespace pos::test
