// The add-employee dialog against the fake back office on loopback: what it refuses before
// sending, what it sends, the stores it offers and in which order they go, the server's refusal,
// the one POST of a held save and the one account of a save whose answer was lost.
#include "pos_app/screens/back_office/team/add_member_dialog.h"
#include "pos_app/screens/back_office/team/team_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/team/team_fixture.h"
#include "tests/support/endless_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace pos::test {
namespace {

// Seeds the stores the dialog offers. The tests start the dialog directly over the window, except
// the last, which reaches it through the team screen.
class AddMemberTest : public TeamTest {
protected:
    AddMemberTest() { seedLocations(); }
    using Answer = std::shared_ptr<Pending<std::optional<app::TeamMember>>>;
    // The dialog open over the window with its stores listed.
    Answer openDialog()
    {
        // The dialog runs on while the test drives it, and its stores arrive by request. Waiting
        // for store A makes sure that tick() finds its box.
        Answer answer = started((new app::AddTeamMemberDialog(&window.window(), providers))->run());
        EXPECT_TRUE(waitFor([] { return inDialog(QStringLiteral("member-store-A")) != nullptr; }));
        return answer;
    }
    // Every field valid and store A ticked.
    void fillValid()
    {
        fill(QStringLiteral("member-name"), QStringLiteral("Lena Ortiz"));
        fill(QStringLiteral("member-email"), QStringLiteral("lena@corner.test"));
        fill(QStringLiteral("member-password"), QStringLiteral("a long one"));
        tick("A");
    }
    // A click toggles, so a second tick of the same store takes it off again. The box is not
    // checked for null: the store must already be listed.
    static void tick(const char* store)
    {
        inDialog<QCheckBox>(QStringLiteral("member-store-") + QString::fromLatin1(store))->click();
    }
    // "(none)" stands for a dialog without an error line, which keeps it apart from a line that is
    // there but empty. Waiting for a text that is merely not empty would accept it too.
    static QString errorLine()
    {
        auto* error = inDialog<app::ErrorText>(QStringLiteral("member-error"));
        return error ? error->text().value_or(QString()) : QStringLiteral("(none)");
    }
    // Holds every POST since the test began, so tests that save several times compare with a size
    // taken beforehand.
    std::vector<Json> posts() const { return sent("POST", QStringLiteral("staff")); }
};

TEST_F(AddMemberTest, WhatCannotBeSentIsRefusedUnderItsFieldAndTheRestIsSentAsTheServerTakesIt)
{
    struct Case {
        const char* field;
        QString typed;
        QString refusal;     // under the field; none: sent
        const char* sentKey; // what the body then holds under this key
        Json sentValue;
    };
    // Name and e-mail are trimmed, but a password keeps its spaces: " 10 chars " is exactly ten
    // characters and is sent whole, nine are too few, and twelve blanks count as nothing entered.
    // A PIN is six to eight digits: five are refused, and of nine typed the first eight are sent.
    const Case cases[] = {
        {"member-name", QStringLiteral("   "), l.fieldRequired(), nullptr, {}},
        {"member-name", QStringLiteral(" Lena "), {}, "name", "Lena"},
        {"member-email", QStringLiteral(" a@b.co "), {}, "email", "a@b.co"},
        {"member-email", QStringLiteral("a@b"), l.emailInvalid(), nullptr, {}},
        {"member-email", QStringLiteral("a b@c.d"), l.emailInvalid(), nullptr, {}},
        {"member-password", QStringLiteral("123456789"), l.passwordTooShort(), nullptr, {}},
        {"member-password", QString(12, u' '), l.fieldRequired(), nullptr, {}},
        {"member-password", QStringLiteral(" 10 chars "), {}, "password", " 10 chars "},
        {"member-pin", QStringLiteral(""), {}, "pin", nullptr},
        {"member-pin", QStringLiteral("12345"), l.memberPinInvalid(), nullptr, {}},
        {"member-pin", QStringLiteral("12a456"), l.memberPinInvalid(), nullptr, {}},
        {"member-pin", QStringLiteral("123 56"), l.memberPinInvalid(), nullptr, {}},
        {"member-pin", QStringLiteral("123456"), {}, "pin", "123456"},
        {"member-pin", QStringLiteral("12345678"), {}, "pin", "12345678"},
        {"member-pin", QStringLiteral("123456789"), {}, "pin", "12345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed.toStdString() + "'");
        const std::size_t before = posts().size();
        const Answer answer = openDialog();
        fillValid();
        // Overwrites one field of a form that is otherwise valid, so a refusal can only come from
        // the value under test.
        fill(QString::fromLatin1(c.field), c.typed);
        press(QStringLiteral("member-save"));
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(fieldError(QString::fromLatin1(c.field)), c.refusal);
            // The cursor also moves to the refused field, so the user can correct it at once.
            EXPECT_EQ(QApplication::focusWidget(), inDialog(QString::fromLatin1(c.field)));
            QCoreApplication::processEvents();
            EXPECT_EQ(posts().size(), before);
            press(QStringLiteral("member-cancel"));
            // Each case opens a dialog of its own, so this one must be finished before the loop
            // goes on; otherwise lookups by name could meet two.
            ASSERT_TRUE(waitFor([&] { return answer->done; }));
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return answer->done; }));
        ASSERT_EQ(posts().size(), before + 1);
        const Json body = posts().back();
        // Here null means that the key is absent: an empty PIN is left out of the body and not
        // sent as null or as an empty string.
        if (c.sentValue.is_null())
            EXPECT_FALSE(body.contains(c.sentKey));
        else
            EXPECT_EQ(body.value(c.sentKey, Json()), c.sentValue);
        ASSERT_TRUE(answer->value->has_value());
        EXPECT_EQ((*answer->value)->name, body.value("name", ""));
        backOffice.team = Json::array(); // the e-mail is free again
    }
}

TEST_F(AddMemberTest, OnlyOpenStoresAreOfferedAndGoInTheOrderTheyWereTicked)
{
    struct Case {
        std::vector<const char*> ticks;
        Json sent; // null: nothing sent
    };
    // Unticking removes a store from the order and ticking it again puts it last. For B, B, A, B
    // the list goes from B to empty, then A, then A and B. Ticking A twice leaves nothing chosen,
    // which is refused like no tick at all.
    const Case cases[] = {
        {{}, nullptr},
        {{"B", "A"}, Json::array({"B", "A"})},
        {{"B", "B", "A", "B"}, Json::array({"A", "B"})},
        {{"A", "A"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks.size());
        const std::size_t before = posts().size();
        const Answer answer = openDialog();
        // The closed store is left out here although the stores screen lists it with a mark; the
        // location that is no store is left out of both.
        EXPECT_FALSE(inDialog(QStringLiteral("member-store-old")));
        EXPECT_FALSE(inDialog(QStringLiteral("member-store-wh")));
        // The fields are filled one by one because fillValid() would also tick store A and spoil
        // the order under test.
        fill(QStringLiteral("member-name"), QStringLiteral("Lena Ortiz"));
        fill(QStringLiteral("member-email"), QStringLiteral("lena@corner.test"));
        fill(QStringLiteral("member-password"), QStringLiteral("a long one"));
        for (const char* store : c.ticks)
            tick(store);
        press(QStringLiteral("member-save"));
        if (c.sent.is_null()) {
            EXPECT_EQ(errorLine(), l.chooseAStore());
            QCoreApplication::processEvents();
            EXPECT_EQ(posts().size(), before);
            press(QStringLiteral("member-cancel"));
        } else {
            ASSERT_TRUE(waitFor([&] { return posts().size() == before + 1; }));
            EXPECT_EQ(posts().back()["location_ids"], c.sent);
        }
        ASSERT_TRUE(waitFor([&] { return answer->done; }));
        backOffice.team = Json::array();
    }
}

TEST_F(AddMemberTest, StoresCutAtTheLastPageReadSaySoUnderTheList)
{
    // These rows have neither a type nor an active flag and are still offered, so a missing value
    // counts as an open store.
    serveEndlessPages(server, QStringLiteral("locations"), [](int page) -> Json {
        return {{"id", "s-" + std::to_string(page)}, {"name", "Store"}};
    });
    // openDialog() is no use here: it waits for store A, which these pages never contain.
    started((new app::AddTeamMemberDialog(&window.window(), providers))->run());
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("first-page-note")) != nullptr; }));
    EXPECT_EQ(inDialog<app::ThemedText>(QStringLiteral("first-page-note"))->text(),
              l.firstPageOnly(app::ManagerApi::maxPages));
    // The row from page 50 is offered, so stores from later pages are kept and not dropped when
    // the reading is cut.
    EXPECT_TRUE(inDialog(QStringLiteral("member-store-s-50")));
    press(QStringLiteral("member-cancel"));
}

TEST_F(AddMemberTest, TheRolesOfferedFollowTheFirstRoleAndStartOnCashier)
{
    struct Case {
        std::vector<std::string> roles;
        QStringList offered;
    };
    // A manager cannot add another manager, and an owner role in second place changes nothing.
    // Owner is not offered in any case.
    const Case cases[] = {
        {{"owner"}, {"manager", "cashier", "stock_clerk"}},
        {{"manager"}, {"cashier", "stock_clerk"}},
        {{"manager", "owner"}, {"cashier", "stock_clerk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roles.front());
        signInAs(c.roles);
        const Answer answer = openDialog();
        auto* role = inDialog<QComboBox>(QStringLiteral("member-role"));
        QStringList offered;
        for (int i = 0; i < role->count(); ++i)
            offered << role->itemData(i).toString();
        EXPECT_EQ(offered, c.offered);
        // The choice starts on cashier even for an owner, whose list begins with manager, so the
        // highest role is not given by leaving the field alone.
        EXPECT_EQ(role->currentData().toString(), QStringLiteral("cashier"));
        EXPECT_EQ(QApplication::focusWidget(), inDialog(QStringLiteral("member-name")));
        press(QStringLiteral("member-cancel"));
        ASSERT_TRUE(waitFor([&] { return answer->done; }));
    }
}

TEST_F(AddMemberTest, AnEmailInUseShowsTheServersMessageAndKeepsWhatWasTyped)
{
    // The address on file differs from the typed one in its capitals only, and is still refused as
    // taken.
    backOffice.team =
        Json::array({member("c1", "Cleo", "cashier", {{"email", "Lena@Corner.test"}})});
    window.window().resize(900, 540); // the form scrolls
    const Answer answer = openDialog();
    fillValid();
    press(QStringLiteral("member-save"));
    ASSERT_TRUE(waitFor([&] { return !errorLine().isEmpty(); }));
    EXPECT_EQ(errorLine(), QStringLiteral("The email has already been taken."));
    auto* line = inDialog<app::ErrorText>(QStringLiteral("member-error"));
    // visibleRegion() leaves out what the scroll area clips, so it equals the whole rectangle only
    // when the full line is in view.
    EXPECT_TRUE(waitFor([&] { return line->visibleRegion().boundingRect() == line->rect(); }))
        << "the answer is scrolled into sight";
    EXPECT_FALSE(answer->done);
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("member-email"))->text(),
              QStringLiteral("lena@corner.test"));
    EXPECT_TRUE(inDialog<QCheckBox>(QStringLiteral("member-store-A"))->isChecked());
    EXPECT_TRUE(inDialog<QPushButton>(QStringLiteral("member-save"))->isEnabled());
}

TEST_F(AddMemberTest, SaveWhileTheAccountIsBeingCreatedSendsNothingMore)
{
    // Without the hold the account could be made and the dialog closed before the second attempt
    // to save.
    holdFrom("POST", QStringLiteral("staff"));
    const Answer answer = openDialog();
    fillValid();
    press(QStringLiteral("member-save"));
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(QStringLiteral("staff")).size() >= 1; }));
    auto* save = inDialog<QPushButton>(QStringLiteral("member-save"));
    EXPECT_FALSE(save->isEnabled());
    // Tries both ways of saving again: the disabled button, which Qt does not let click, and
    // Return in a field, which does not go through the button's state by itself.
    save->click();
    QTest::keyClick(inDialog(QStringLiteral("member-name")), Qt::Key_Return);
    // Runs what the key press may have queued while the first answer is still held back.
    QCoreApplication::processEvents();
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return answer->done; }));
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_EQ((*answer->value)->name, "Lena Ortiz");
}

TEST_F(AddMemberTest, ASaveWhoseAnswerWasLostCreatesOneAccountWhenPressedAgain)
{
    const Answer answer = openDialog();
    fillValid();
    const std::size_t before = backOffice.team.size();
    // The request is carried out first and only its answer is replaced by a 502, so the account
    // exists although the dialog sees a failure. The team size below confirms it.
    server.http().afterHandling(FakeAnswer::error(502, "bad_gateway"), "POST",
                                QStringLiteral("staff"), 1);
    press(QStringLiteral("member-save"));
    ASSERT_TRUE(waitFor([&] { return errorLine() == l.managerMaybeRecorded(); }))
        << errorLine().toStdString();
    EXPECT_FALSE(answer->done) << "the dialog keeps what was typed";
    EXPECT_EQ(backOffice.team.size(), before + 1) << "the server took it";

    press(QStringLiteral("member-save"));
    ASSERT_TRUE(waitFor([&] { return answer->done; }));
    ASSERT_TRUE(*answer->value);
    EXPECT_EQ((*answer->value)->name, "Lena Ortiz");
    EXPECT_EQ(backOffice.team.size(), before + 1) << "the same save again creates no second";
    const QList<RecordedRequest> tries = server.requestsTo(QStringLiteral("staff"));
    ASSERT_EQ(tries.size(), 2);
    // Both tries carry the same key, which lets the server recognise the second as a repeat. The
    // check after this one is needed because two missing keys would be equal as well.
    EXPECT_EQ(tries[1].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
    EXPECT_TRUE(tries[0].header("Idempotency-Key"));
}

TEST_F(AddMemberTest, StoresThatCannotBeLoadedSayWhyInTheErrorLine)
{
    server.fault(FakeAnswer::drop(), QStringLiteral("locations"));
    // Started without openDialog(), whose wait for store A would fail here.
    const Answer answer =
        started((new app::AddTeamMemberDialog(&window.window(), providers))->run());
    // A failed read is reported as being offline; the message that something may have been
    // recorded belongs to a save, which can change data.
    ASSERT_TRUE(waitFor([&] { return errorLine() == l.managerOffline(); }))
        << errorLine().toStdString();
    EXPECT_FALSE(inDialog(QStringLiteral("member-store-A")));
    press(QStringLiteral("member-cancel"));
    ASSERT_TRUE(waitFor([&] { return answer->done; }));
}

TEST_F(AddMemberTest, TheTeamScreenTellsWhoWasAddedAndLoadsTheListAgain)
{
    open(new app::TeamScreen(providers));
    ASSERT_TRUE(loaded(QStringLiteral("staff")));
    click(QStringLiteral("team-add"));
    // The team screen opened this dialog, so the test does the waiting that openDialog() does
    // elsewhere, before fillValid() ticks store A.
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("member-store-A")) != nullptr; }));
    fillValid();
    press(QStringLiteral("member-save"));
    // The row carries the id the server gave the new member, so it can appear only once the save
    // has been answered.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("member-staff-1")); }));
    EXPECT_EQ(snack(), l.teamMemberAdded(QStringLiteral("Lena Ortiz")));
    // One read from opening the screen and one after the member was added.
    EXPECT_EQ(count("GET", QStringLiteral("staff")), 2);
}

} // namespace
} // namespace pos::test
