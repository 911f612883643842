// The registers screen against the fake server: what each row says, adding a register to a
// store, editing one, switching one off after a question and on without one, and the rows the
// screen refuses to offer.
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/settings/registers_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/settings/settings_fixture.h"

namespace pos::test {
namespace {

// Fills the fake server's registers and devices, opens the list and follows each action from the
// button through its dialog to the request and the reload. The tests set up their registers before
// openRegisters(), since the rows are built from that load. Adding goes through two dialogs, first
// the store and then the form, while switching on sends its PATCH without any. A successful write
// loads the list again, so tests count the loads beforehand and wait for the count to rise before
// they look at the new rows.
class RegistersScreenTest : public SettingsTest {
protected:
    // Leaves out the active flag and the activation, so a test adds them where they matter. A
    // register without the flag counts as active.
    static Json reg(const char* id, const char* name, Json location, Json prefix)
    {
        return {{"id", id}, {"name", name}, {"location_id", location}, {"receipt_prefix", prefix}};
    }
    void openRegisters()
    {
        openScreen<app::RegistersScreen>();
        ASSERT_TRUE(loaded());
    }
    qsizetype listLoads() const { return sent("GET", QStringLiteral("registers")).size(); }
};

TEST_F(RegistersScreenTest, EachRowSaysItsStorePrefixAndHolderAndHowItSwitches)
{
    // Each register differs in one thing that its row must cope with. The lines below reach them
    // by position: 1 is the inactive one, 3 has an activation without a device, and 5 has a null
    // activation.
    devices.registers = {
        reg("r-plain", "Front", "loc-1", "FC"),     reg("r-off", "Back", "loc-2", "BK"),
        reg("r-held", "Counter", "loc-1", "CT"),    reg("r-nodevice", "Spare", "loc-1", nullptr),
        reg("r-gone", "Stall", "loc-closed", "ST"), reg("r-bare", "Empty", nullptr, nullptr),
    };
    devices.registers[1]["is_active"] = false;
    devices.registers[3]["activation"] = {{"device", nullptr}};
    devices.registers[5]["activation"] = nullptr;
    // The device points to its register by id, and that link is what puts "Front till" into the
    // row of r-held.
    devices.devices = {
        {{"id", "d1"}, {"name", "Front till"}, {"status", "active"}, {"register_id", "r-held"}}};
    openRegisters();
    struct Case {
        const char* id;
        QString facts;
        bool dimmed;
        QString toggle;
    };
    // An unknown store is left out instead of showing its id, so r-gone keeps just its prefix. A
    // register with neither store, prefix nor device shows an empty line. The tooltip names what a
    // press will do, not the present state.
    const Case cases[] = {
        {"r-plain", QStringLiteral("Main Street · FC"), false, l.accDeactivate()},
        {"r-off", QStringLiteral("Harbour · BK"), true, l.accActivate()},
        {"r-held", QStringLiteral("Main Street · CT · Front till"), false, l.accDeactivate()},
        {"r-nodevice", QStringLiteral("Main Street"), false, l.accDeactivate()},
        {"r-gone", QStringLiteral("ST"), false, l.accDeactivate()},
        {"r-bare", QString(), false, l.accDeactivate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString row = QStringLiteral("register-") + QLatin1String(c.id);
        EXPECT_EQ(factsOf(row), c.facts);
        EXPECT_EQ(dimmed(row), c.dimmed);
        EXPECT_EQ(tooltipOf(QStringLiteral("register-toggle-") + QLatin1String(c.id)), c.toggle);
        EXPECT_TRUE(enabled(QStringLiteral("register-edit-") + QLatin1String(c.id)))
            << "an inactive register can still be edited";
    }
    auto* list = qobject_cast<app::RowList*>(shownOne(QStringLiteral("registers")));
    // Seven items are the add row and the six registers. The cast gives null if the widget is no
    // RowList, which the same assertion catches before the items are read.
    ASSERT_TRUE(list && list->items().size() == 7);
    EXPECT_EQ(list->items()[0]->objectName(), QStringLiteral("register-add"));
    EXPECT_EQ(list->items()[1]->objectName(), QStringLiteral("register-r-plain"))
        << "then the registers in the server's order";
}

TEST_F(RegistersScreenTest, SwitchingOffAsksFirstAndSwitchingOnDoesNot)
{
    devices.registers =
        Json::array({reg("r1", "Front", "loc-1", "FC"), reg("r2", "Back", "loc-1", "BK")});
    // The second register starts inactive, so the test has one to switch off and one to switch on.
    devices.registers[1]["is_active"] = false;
    openRegisters();

    click(QStringLiteral("register-toggle-r1"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    auto* question = inDialog<app::ThemedText>(QStringLiteral("confirm-question"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), l.bizDeactivateRegister(u"Front"));
    // Cancelling must leave the register alone. The events are handled before the check, so that a
    // PATCH sent by mistake would be recorded.
    press(QStringLiteral("confirm-cancel"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("PATCH", QStringLiteral("registers/r1")).isEmpty()) << "cancelled";

    // The question comes again after a cancel, and this time yes sends the flag by itself, without
    // name or prefix.
    click(QStringLiteral("register-toggle-r1"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    EXPECT_EQ(awaitBody("PATCH", QStringLiteral("registers/r1")).dump(),
              Json({{"is_active", false}}).dump());
    EXPECT_TRUE(waitFor([&] { return dimmed(QStringLiteral("register-r1")); }))
        << "the reload shows it off";

    click(QStringLiteral("register-toggle-r2"));
    EXPECT_EQ(awaitBody("PATCH", QStringLiteral("registers/r2")).dump(),
              Json({{"is_active", true}}).dump());
    // Checked after the PATCH has arrived, so a question would have had its chance to appear
    // first.
    EXPECT_EQ(topDialog(), nullptr) << "switching on asks nothing";
    EXPECT_TRUE(waitFor([&] {
        // The row must be there as well as undimmed, so that a moment in the reload without the
        // row does not count as success.
        return shown(QStringLiteral("register-r2")) && !dimmed(QStringLiteral("register-r2"));
    }));
}

TEST_F(RegistersScreenTest, ANewRegisterGoesToTheChosenStoreWithBlanksAsTheServerTakesThem)
{
    openRegisters();
    click(QStringLiteral("register-add"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("choose-cancel"));
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog(), nullptr) << "dismissing the store opens no form";
    EXPECT_TRUE(sent("POST", QStringLiteral("registers")).isEmpty());

    struct Case {
        const char* name;
        QString typedName;
        QString typedPrefix;
        Json body;
    };
    // All three go to the second store. Spaces around a name or prefix are cut, and a prefix that
    // is empty or made of spaces becomes null, so " K1 " is sent as "K1" and "   " as null.
    const Case cases[] = {
        {"a prefix",
         QStringLiteral(" Kiosk "),
         QStringLiteral(" K1 "),
         {{"name", "Kiosk"}, {"receipt_prefix", "K1"}, {"location_id", "loc-2"}}},
        {"no prefix",
         QStringLiteral("Kiosk"),
         QString(),
         {{"name", "Kiosk"}, {"receipt_prefix", nullptr}, {"location_id", "loc-2"}}},
        {"a prefix of spaces",
         QStringLiteral("Back"),
         QStringLiteral("   "),
         {{"name", "Back"}, {"receipt_prefix", nullptr}, {"location_id", "loc-2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = sent("POST", QStringLiteral("registers")).size();
        const qsizetype loads = listLoads();
        click(QStringLiteral("register-add"));
        ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
        press(QStringLiteral("choose-loc-2"));
        // Waits for the form's own field. The store dialog already made topDialog() non-null, so
        // waiting for just any dialog could end before the form is there.
        ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-name")) != nullptr; }));
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-name"))->text(), QString());
        fill(QStringLiteral("form-name"), c.typedName);
        fill(QStringLiteral("form-receipt_prefix"), c.typedPrefix);
        press(QStringLiteral("form-save"));
        EXPECT_EQ(awaitBody("POST", QStringLiteral("registers"), before).dump(), c.body.dump());
        // The new load has to begin before loaded() means anything, because the old list already
        // counts as loaded. The next case then presses a button of the fresh list.
        ASSERT_TRUE(waitFor([&] { return listLoads() > loads; }));
        ASSERT_TRUE(loaded());
    }
    // An empty name cannot be a register's: the form stays open with the reason under the field
    // and the prefix typed, and nothing is sent.
    const qsizetype before = sent("POST", QStringLiteral("registers")).size();
    click(QStringLiteral("register-add"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("choose-loc-2"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-name")) != nullptr; }));
    // Two spaces are as good as no name. The prefix typed next shows that a refused save keeps the
    // rest of the form.
    fill(QStringLiteral("form-name"), QStringLiteral("  "));
    fill(QStringLiteral("form-receipt_prefix"), QStringLiteral("Z9"));
    press(QStringLiteral("form-save"));
    QCoreApplication::processEvents();
    ASSERT_NE(inDialog(QStringLiteral("form-name")), nullptr);
    EXPECT_EQ(fieldError(QStringLiteral("form-name")), l.fieldRequired());
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-receipt_prefix"))->text(),
              QStringLiteral("Z9"));
    EXPECT_EQ(sent("POST", QStringLiteral("registers")).size(), before);
    press(QStringLiteral("form-cancel"));
    // The server numbers the registers it creates, so these ids stand for the three accepted cases
    // in their order. The first has its prefix, and the two saved with null show just the store.
    EXPECT_EQ(factsOf(QStringLiteral("register-reg-new-1")), QStringLiteral("Harbour · K1"));
    EXPECT_EQ(factsOf(QStringLiteral("register-reg-new-2")), QStringLiteral("Harbour"));
    EXPECT_EQ(factsOf(QStringLiteral("register-reg-new-3")), QStringLiteral("Harbour"));
}

TEST_F(RegistersScreenTest, EditingSendsTheNameAndPrefixToThePathOfItsIdAlone)
{
    devices.registers = Json::array({reg("r/1", "Front", "loc-1", "FC")});
    openRegisters();
    click(QStringLiteral("register-edit-r/1"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-name"))->text(), QStringLiteral("Front"));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-receipt_prefix"))->text(),
              QStringLiteral("FC"));
    fill(QStringLiteral("form-name"), QStringLiteral("Front desk"));
    // Emptying the field takes the prefix away: null is sent, where leaving the key out would not
    // tell the server of a change.
    fill(QStringLiteral("form-receipt_prefix"), QString());
    press(QStringLiteral("form-save"));
    // The slash in "r/1" goes out as %2F, so the id stays one segment of the path, while the
    // widgets keep the id as it is.
    EXPECT_EQ(awaitBody("PATCH", QStringLiteral("registers/r%2F1")).dump(),
              Json({{"name", "Front desk"}, {"receipt_prefix", nullptr}}).dump())
        << "never the location";
    EXPECT_TRUE(waitFor([&] {
        return textOf(QStringLiteral("register-r/1-title")) == QStringLiteral("Front desk");
    }));
}

TEST_F(RegistersScreenTest, AWriteHoldsItsButtonAndARefusalKeepsTheList)
{
    devices.registers = Json::array({reg("r1", "Front", "loc-1", "FC")});
    // Starts inactive, so the press sends the PATCH at once with no question in between.
    devices.registers[0]["is_active"] = false;
    openRegisters();
    // The fault is bound to this register's own path, so the loads of the list go on being
    // answered.
    server.fault(FakeAnswer::json(200, {{"data", Json::object()}}).held(),
                 QStringLiteral("registers/r1"), 1);
    click(QStringLiteral("register-toggle-r1"));
    ASSERT_TRUE(waitFor([&] { return sent("PATCH", QStringLiteral("registers/r1")).size() == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("register-toggle-r1")));
    EXPECT_FALSE(enabled(QStringLiteral("register-add"))) << "the whole list is held";
    server.releaseHeld();
    // The first load came from opening the screen, so a count of two means that the finished write
    // loaded the list again.
    ASSERT_TRUE(waitFor([&] { return listLoads() == 2; }));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sent("PATCH", QStringLiteral("registers/r1")).size(), 1);

    const qsizetype loads = listLoads();
    server.fault(
        FakeAnswer::json(422, {{"errors", {{"receipt_prefix", {"That prefix is taken."}}}}}),
        QStringLiteral("registers/r1"), 1);
    click(QStringLiteral("register-edit-r1"));
    // Saves the form as it opened. What is typed does not matter here, since the answer is a
    // refusal in any case.
    saveDialog();
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("That prefix is taken."); }));
    EXPECT_EQ(listLoads(), loads) << "a refusal loads nothing again";
    // A refusal must release the list just as a success does, or no register could be edited until
    // the screen is opened again.
    EXPECT_TRUE(enabled(QStringLiteral("register-edit-r1")));
}

// Mended: the edit kept a raw pointer to its button while its form was open, and a switch
// pressed meanwhile reloaded the list and deleted it (a use after free under the sanitizers).
// Now the form is asked while the screen's write holds the list: the switch sends nothing.
TEST_F(RegistersScreenTest, ASwitchPressedWhileAFormIsOpenSendsNothing)
{
    devices.registers =
        Json::array({reg("r1", "Front", "loc-1", "FC"), reg("r2", "Old", "loc-1", "O")});
    // An inactive register's switch asks nothing, so a press that got through would show up as a
    // PATCH straight away.
    devices.registers[1]["is_active"] = false;
    openRegisters();
    click(QStringLiteral("register-edit-r1"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    auto* other = window.find<QAbstractButton>(QStringLiteral("register-toggle-r2"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isEnabled());
    // Qt ignores click() on a disabled button, so this press must leave no trace.
    other->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("PATCH", QStringLiteral("registers/r2")).isEmpty());
    saveDialog();
    ASSERT_TRUE(waitFor([&] { return listLoads() == 2; }));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sent("PATCH", QStringLiteral("registers/r1")).size(), 1);
    // Checked again once the form is saved and the list reloaded, to show that the earlier press
    // was not kept and sent late.
    EXPECT_TRUE(sent("PATCH", QStringLiteral("registers/r2")).isEmpty());
}

TEST_F(RegistersScreenTest, ARegisterWithoutATextIdFailsTheLoad)
{
    // The null case removes the id altogether, and the other gives the number 7. Both must be
    // refused, since an id has to be a text.
    for (const Json& id : {Json(), Json(7)}) {
        SCOPED_TRACE(id.dump());
        devices.registers =
            Json::array({reg("r1", "Front", "loc-1", "FC"), reg("r2", "Back", "loc-1", "BK")});
        if (id.is_null())
            devices.registers[1].erase("id");
        else
            devices.registers[1]["id"] = id;
        openScreen<app::RegistersScreen>();
        ASSERT_TRUE(loaded());
        EXPECT_TRUE(shown(QStringLiteral("manager-problem")));
        // The first register is sound, yet its row is not shown either: one bad entry fails the
        // whole list.
        EXPECT_FALSE(shown(QStringLiteral("register-r1")));
    }
}

} // namespace
} // namespace pos::test
