// Voiding a sale: the reason first, the hand-over to a manager and whose name the void carries,
// Enter as the button, a shift closed meanwhile, a double Enter, and the words that close the
// dialog and its manager step without voiding.
#include "pos_app/screens/sales/void_dialog.h"
#include "pos_app/ui/error_text.h"
#include "tests/pos_app/screens/sales_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pos::test {
namespace {

class VoidDialogTest : public SalesTest {
protected:
    void open(const std::string& saleId)
    {
        (new app::VoidDialog(window.get(), providers, saleView(saleId)))->openModal();
    }
    app::VoidDialog* dialog() { return qobject_cast<app::VoidDialog*>(topDialog()); }
    std::optional<QString> error()
    {
        auto* shown = findOrNull<app::ErrorText>(QStringLiteral("void-error"));
        return shown ? shown->text() : std::nullopt;
    }
    std::int64_t voids() { return count("SELECT COUNT(*) FROM sale_voids"); }
    void settle()
    {
        waitFor([this] { return !dialog() || !dialog()->busy(); });
    }
};

TEST_F(VoidDialogTest, ABlankReasonIsRefusedBeforeAnyApproval)
{
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    // The reason has the focus once the dialog's window is active.
    EXPECT_TRUE(
        waitFor([this] { return find<QLineEdit>(QStringLiteral("void-reason"))->hasFocus(); }));
    typeInto(QStringLiteral("void-reason"), QStringLiteral("   "));
    press(QStringLiteral("void-confirm"));
    EXPECT_EQ(error(), l().reasonRequired());
    EXPECT_EQ(findOrNull(QStringLiteral("approval-body")), nullptr);
    EXPECT_FALSE(dialog()->busy());
    EXPECT_EQ(voids(), 0);
}

TEST_F(VoidDialogTest, TheVoidCarriesTheNameOfWhoeverAllowedIt)
{
    const struct {
        const char* name;
        bool mayVoid;
        bool byEnter;
        const char* recorded;
    } cases[] = {
        {"a cashier who may void, by the button", true, false, till::cashierId},
        {"a cashier who may not, by the button", false, false, till::managerId},
        {"a cashier who may not, by Enter", false, true, till::managerId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPermissions(till::cashierId,
                       c.mayVoid ? Json::array({"returns.process", "sales.void"})
                                 : Json::array({"returns.process"}));
        const std::string sold = sell({soapLine("2")}, 500);
        open(sold);
        typeInto(QStringLiteral("void-reason"), QStringLiteral("Wrong item"));
        if (c.byEnter)
            pressEnter();
        else
            press(QStringLiteral("void-confirm"));
        if (!c.mayVoid) {
            chooseApprover(till::managerId);
            typeInto(QStringLiteral("approval-pin"), QString::fromLatin1(till::managerPin));
            pressEnter();
        }
        EXPECT_TRUE(waitFor([this] { return !topDialog(); }));
        EXPECT_EQ(text("SELECT staff_id FROM sale_voids WHERE sale_id = '" + sold + "'"),
                  std::string(c.recorded));
        EXPECT_TRUE(waitFor([this] { return snack().endsWith(QStringLiteral(" voided.")); }));
    }
}

TEST_F(VoidDialogTest, AShiftClosedSinceTheListWasDrawnIsRefused)
{
    signIn(till::managerId);
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    exec("UPDATE shifts SET closed_at = 1");
    typeInto(QStringLiteral("void-reason"), QStringLiteral("Wrong item"));
    press(QStringLiteral("void-confirm"));
    settle();
    EXPECT_EQ(error(), l().apiErrorShiftClosed());
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(voids(), 0);
}

TEST_F(VoidDialogTest, ADoubleEnterVoidsOnce)
{
    signIn(till::managerId);
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    typeInto(QStringLiteral("void-reason"), QStringLiteral("Wrong item"));
    auto* reason = find<QLineEdit>(QStringLiteral("void-reason"));
    QTest::keyClick(reason, Qt::Key_Return);
    QTest::keyClick(reason, Qt::Key_Return);
    EXPECT_TRUE(waitFor([this] { return !topDialog(); }));
    EXPECT_TRUE(waitFor([this] { return snack().endsWith(QStringLiteral(" voided.")); }));
    EXPECT_EQ(voids(), 1);
}

// Where one verb says both "void" and "cancel" (French, formerly Arabic), a dismiss button reading
// "Cancel" beside "Void sale" could be taken for the void itself.
TEST_F(VoidDialogTest, ItAndItsManagerStepCloseInWordsUnlikeTheVoid)
{
    setPermissions(till::cashierId, Json::array({"returns.process"}));
    for (const char* code : {"fr", "ar", "en"}) {
        SCOPED_TRACE(code);
        // As the language setting does: the default for dialogs made from now on, and the window.
        QLocale::setDefault(QLocale(QString::fromLatin1(code)));
        window->setLocale(QLocale(QString::fromLatin1(code)));
        const app::AppLocalizations shown = l();
        ASSERT_EQ(shown.localeName(), QString::fromLatin1(code));
        const std::string sold = sell({soapLine("2")}, 500);
        open(sold);
        EXPECT_EQ(find<QPushButton>(QStringLiteral("void-cancel"))->text(), shown.voidKeepSale());
        EXPECT_EQ(find<QPushButton>(QStringLiteral("void-confirm"))->text(), shown.voidButton());
        typeInto(QStringLiteral("void-reason"), QStringLiteral("Wrong item"));
        press(QStringLiteral("void-confirm"));
        ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("approval-cancel")); }));
        EXPECT_EQ(find<QPushButton>(QStringLiteral("approval-cancel"))->text(), shown.back());
        // Back from the manager step is back in the void dialog, nothing voided.
        press(QStringLiteral("approval-cancel"));
        settle();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_FALSE(dialog()->busy());
        press(QStringLiteral("void-cancel"));
        EXPECT_TRUE(waitFor([this] { return !topDialog(); }));
        EXPECT_EQ(voids(), 0);
    }
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

} // namespace
} // namespace pos::test
