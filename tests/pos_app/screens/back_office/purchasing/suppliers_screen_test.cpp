// The supplier list and the supplier form against the fake server: the rows, what the form
// starts with, refuses and sends, a refusal, and archiving from the account.
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_app/screens/back_office/purchasing/suppliers_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"

namespace pos::test {
namespace {

// Checks the supplier list, the form over it and the account behind a row by comparing what they
// show with what they send. The suppliers in catalogue are the server's own rows, so a test
// changes them before opening the screen and can read back what a save did. openForm presses a
// button of the list, which means openList has to come first. Reloads are recognised by counts of
// GET requests, taken before an action and compared after it.
class SuppliersScreenTest : public PurchasingTest {
protected:
    void openList()
    {
        open(new app::SuppliersScreen(providers));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("supplier-Acme Health")); }));
    }
    void openForm()
    {
        click(QStringLiteral("supplier-add"));
        ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-name")) != nullptr; }));
    }
    qsizetype listLoads() { return count("GET", QStringLiteral("suppliers")); }
};

TEST_F(SuppliersScreenTest, RowsShowTheNameWithTheContactAndPhoneThatAreTexts)
{
    // The contact is a number rather than a text, so it is left out and the phone stands alone,
    // without the separator.
    catalogue.suppliers.push_back(
        {{"id", "sup-3"}, {"name", "Numbers"}, {"contact_name", 42}, {"phone", "777"}});
    catalogue.pageSize = 2;
    openList();
    EXPECT_EQ(plain(textOf(QStringLiteral("supplier-Acme Health-subtitle"))),
              QStringLiteral("Amira · 555 0142"));
    EXPECT_EQ(textOf(QStringLiteral("supplier-Care Supplies-subtitle")), QString());
    EXPECT_EQ(plain(textOf(QStringLiteral("supplier-Numbers-subtitle"))), QStringLiteral("777"))
        << "the third supplier comes from the second page";
}

TEST_F(SuppliersScreenTest, WithoutSuppliersTheListSaysSo)
{
    catalogue.suppliers = Json::array();
    open(new app::SuppliersScreen(providers));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("suppliers-empty")); }));
    EXPECT_EQ(textOf(QStringLiteral("suppliers-empty")), l.purNoSuppliers());
}

TEST_F(SuppliersScreenTest, ANewSupplierSendsEveryFieldWithNullsForEmptyTextsAndTheTermsAsANumber)
{
    struct Case {
        const char* terms;
        Json sent;
    };
    // Empty terms become 0 rather than null, although 30 is the value the form opens with; spaces
    // around a number are ignored.
    const Case cases[] = {{"30", 30}, {"", 0}, {" 45 ", 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms);
        // Reopened for each case, so the form starts from its defaults and not from the previous
        // case's entries.
        openList();
        openForm();
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-payment_terms_days"))->text(),
                  QStringLiteral("30"));
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-phone"))->text(), QString());
        fill(QStringLiteral("form-name"), QStringLiteral("  Delta Medical "));
        // Spaces alone count as empty, which makes the phone null below just like the fields never
        // filled.
        fill(QStringLiteral("form-phone"), QStringLiteral("   "));
        fill(QStringLiteral("form-email"), QStringLiteral("sales@delta.test"));
        fill(QStringLiteral("form-payment_terms_days"), QString::fromLatin1(c.terms));
        const qsizetype loads = listLoads();
        press(QStringLiteral("form-save"));
        // The list loads again after a successful save, so a new load shows that the post has been
        // answered.
        ASSERT_TRUE(waitFor([&] { return listLoads() > loads; }));
        EXPECT_EQ(lastBody(QStringLiteral("suppliers")),
                  (Json{{"name", "Delta Medical"},
                        {"contact_name", nullptr},
                        {"phone", nullptr},
                        {"email", "sales@delta.test"},
                        {"address", nullptr},
                        {"tax_number", nullptr},
                        {"payment_terms_days", c.sent}}));
    }
}

TEST_F(SuppliersScreenTest, LettersInTheTermsAreRefusedInPlaceAndNothingIsSent)
{
    openList();
    openForm();
    fill(QStringLiteral("form-name"), QStringLiteral("Delta"));
    // The digits at the start are not enough: the text is refused as a whole instead of being read
    // as 30.
    fill(QStringLiteral("form-payment_terms_days"), QStringLiteral("30 days"));
    press(QStringLiteral("form-save"));
    EXPECT_EQ(fieldError(QStringLiteral("form-payment_terms_days")), l.accTermsInvalid());
    EXPECT_EQ(count("POST", QStringLiteral("suppliers")), 0);
    ASSERT_TRUE(topDialog()) << "the form stays open";
}

TEST_F(SuppliersScreenTest, ARefusalShowsInTheSnackBarAndTheListIsNotLoadedAgain)
{
    openList();
    openForm();
    const qsizetype loads = listLoads();
    // The name is still empty. The form does not stop that itself: the request goes out and the
    // server refuses it.
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("The name is required."));
    EXPECT_EQ(lastBody(QStringLiteral("suppliers"))["name"], nullptr) << "an empty name is null";
    // Gives a reload that should not happen time to reach the server before the count is read.
    settle();
    EXPECT_EQ(listLoads(), loads);
}

TEST_F(SuppliersScreenTest, TheButtonThatOpenedTheFormIsHeldUntilItsSaveIsAnswered)
{
    struct Case {
        const char* button;
        QByteArray method;
        const char* path;
    };
    const Case cases[] = {{"supplier-add", "POST", "suppliers"},
                          {"supplier-edit", "PATCH", "suppliers/sup-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const QString button = QString::fromLatin1(c.button);
        const QString path = QString::fromLatin1(c.path);
        openList();
        // The edit button sits on the account, so a row has to be opened before it can be pressed.
        if (button == u"supplier-edit") {
            click(QStringLiteral("supplier-Acme Health"));
            ASSERT_TRUE(waitFor([&] { return shown(button); }));
        }
        click(button);
        ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-name")) != nullptr; }));
        fill(QStringLiteral("form-name"), QStringLiteral("Delta"));
        // Set after the screens have loaded: the fault names a path and no method, so an earlier
        // read of the list could use up its single answer.
        server.fault(FakeAnswer::json(200, {{"data", {{"id", "sup-1"}}}}).held(), path, 1);
        press(QStringLiteral("form-save"));
        // The request has arrived but its answer is held, so the save is still running during the
        // checks that follow.
        ASSERT_TRUE(waitFor([&] { return count(c.method, path) == 1; }));
        EXPECT_FALSE(enabled(button));
        // A second press while the first save runs opens no second form.
        shownOne<QAbstractButton>(button)->click();
        settle();
        EXPECT_EQ(topDialog(), nullptr);
        // A second form would stay in the way of the rest of the loop, so it is closed after the
        // failure is noted.
        if (topDialog())
            press(QStringLiteral("form-cancel"));
        server.releaseHeld();
        ASSERT_TRUE(waitFor([&] { return enabled(button); }));
    }
}

TEST_F(SuppliersScreenTest, EditingSendsAPatchOfTheFormAndAnEmptiedFieldAsNull)
{
    openList();
    click(QStringLiteral("supplier-Acme Health"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("supplier-edit")); }));
    click(QStringLiteral("supplier-edit"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-name")) != nullptr; }));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-contact_name"))->text(),
              QStringLiteral("Amira"));
    fill(QStringLiteral("form-contact_name"), QString());
    const qsizetype loads = count("GET", QStringLiteral("suppliers/sup-1/statement"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(
        waitFor([&] { return count("GET", QStringLiteral("suppliers/sup-1/statement")) > loads; }));
    const Json sent = lastBody(QStringLiteral("suppliers/sup-1"));
    EXPECT_EQ(sent["contact_name"], nullptr);
    // The terms were not touched and are sent even so: the patch is not limited to changed fields.
    EXPECT_EQ(sent["payment_terms_days"], 30);
    // Reads the server's row itself, which proves the null replaced the stored contact.
    EXPECT_EQ(catalogue.suppliers[0]["contact_name"], nullptr);
}

TEST_F(SuppliersScreenTest, ArchivingAsksFirstThenClosesTheAccountAndTheListLosesTheSupplier)
{
    openList();
    click(QStringLiteral("supplier-Acme Health"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("supplier-archive")); }));
    click(QStringLiteral("supplier-archive"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("confirm-cancel"));
    settle();
    EXPECT_EQ(count("DELETE", QStringLiteral("suppliers/sup-1")), 0);
    EXPECT_EQ(stack->depth(), 2);

    click(QStringLiteral("supplier-archive"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    EXPECT_EQ(count("DELETE", QStringLiteral("suppliers/sup-1")), 1);
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("supplier-Acme Health")); }));
    // The other row is still there, so the archived one did not vanish merely because the list was
    // empty or loading.
    EXPECT_TRUE(shown(QStringLiteral("supplier-Care Supplies")));
}

} // namespace
} // namespace pos::test
