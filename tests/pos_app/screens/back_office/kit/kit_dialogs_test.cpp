// The back-office dialogs: forms, confirm, one text, one of a few, and the date picker.
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/filter_bar.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace pos::test {
namespace {

using Texts = std::map<QString, QString>;

// Drives the kit's dialogs as a user would: a dialog is started as a pending call, its fields and
// buttons are found by key in the top dialog, and the answer is read once the call is done. The
// constructor shows one plain screen that the dialogs open over. A dialog stays open until the
// test presses a button, presses Enter or dismisses it, so each started call has to be ended
// before its answer is read. The date picker and the filter bar are tested through their own
// widgets, held in the fixture's window.
class KitDialogsTest : public KitTest {
protected:
    KitDialogsTest() { show(screen); }
    // Stands for a press outside the dialog. The cast needs the top dialog to be a ScreenDialog.
    static void dismiss() { static_cast<app::ScreenDialog*>(topDialog())->dismissFromOutside(); }
    // Two layers are at work: the pending call holds a value once it is done, and that value is
    // itself optional. The dereference takes off the outer layer, so none here means that the
    // dialog was left without an answer.
    template <class T>
    static std::optional<T> closedWith(const std::shared_ptr<Pending<std::optional<T>>>& pending)
    {
        processEventsUntil([&] { return pending->done; });
        return *pending->value;
    }
    // Gives none both when the field has no error widget and when the widget has no text, so a
    // test can compare with none in either case.
    static std::optional<QString> errorUnder(const QString& key)
    {
        auto* error = inDialog<app::ErrorText>(key + QStringLiteral("-error"));
        return error ? error->text() : std::nullopt;
    }

    // Initialised before the constructor's body runs, which is why the body can already show it.
    QWidget* screen = new QWidget;
};

TEST_F(KitDialogsTest, AFormAnswersEveryFieldTrimmedOnlyWhenSaved)
{
    // The name has blanks at both ends to show the trimming, and the SKU is empty to show that its
    // key is still answered. Each key gets the prefix form- in the dialog, as in form-name.
    const std::vector<app::FormDialogField> fields{
        {"name", "Name", "  Ibuprofen 200  "},
        {"sku", "SKU", QString()},
        {"price", "Price", "2.50", app::TextKind::decimalNumber},
    };
    // The call is only started here. Its answer needs the presses that follow, so waiting for it
    // on this line would never end.
    auto saved = started(app::formDialog(screen, QStringLiteral("Variant"), fields));
    ASSERT_TRUE(inDialog(QStringLiteral("form-name")));
    EXPECT_EQ(topDialog()->focusWidget(), inDialog(QStringLiteral("form-name")));
    press(QStringLiteral("form-save"));
    EXPECT_EQ(closedWith(saved), (Texts{{"name", "Ibuprofen 200"}, {"sku", ""}, {"price", "2.50"}}))
        << "an empty field answers an empty text, not a missing key";

    // Cancelling and pressing outside both answer none, not a map of the unchanged values, so a
    // caller can tell them from a save that changed nothing.
    auto cancelled = started(app::formDialog(screen, QStringLiteral("Variant"), fields));
    press(QStringLiteral("form-cancel"));
    EXPECT_EQ(closedWith(cancelled), std::nullopt);
    auto dismissed = started(app::formDialog(screen, QStringLiteral("Variant"), fields));
    dismiss();
    EXPECT_EQ(closedWith(dismissed), std::nullopt);
}

TEST_F(KitDialogsTest, EnterInAFormFieldSaves)
{
    auto saved =
        started(app::formDialog(screen, QStringLiteral("Name"), {{"name", "Name", QString()}}));
    typeInto(QStringLiteral("form-name"), QStringLiteral("Aspirin"));
    QTest::keyClick(inDialog(QStringLiteral("form-name")), Qt::Key_Return);
    EXPECT_EQ(closedWith(saved), (Texts{{"name", "Aspirin"}}));
}

TEST_F(KitDialogsTest, AnAmountOrQuantityThatDoesNotReadIsRefusedUnderItsField)
{
    app::Form form;
    // Amounts go in as whole minor units and are shown as decimals: 250075 appears as 2500.75. The
    // false after the deposit makes it optional, so it may stay empty.
    form.text("note", "Note")
        .amount("price", "Price", 250075)
        .amount("deposit", "Deposit", std::nullopt, false)
        .quantity("quantity", "Quantity", "1")
        .choice("reason", "Reason", {{"damaged", "Damaged"}, {"expired", "Expired"}}, "expired")
        .toggle("active", "Active", true)
        .date("on", "Date", "2025-01-09");
    auto saved = started(app::askForm(screen, QStringLiteral("Adjust"), form));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-price"))->text(), QStringLiteral("2500.75"));

    // The price has the letter O where a zero belongs, and the quantity has four decimals. Each is
    // refused with its own message.
    typeInto(QStringLiteral("form-price"), QStringLiteral("1O.50"));
    typeInto(QStringLiteral("form-quantity"), QStringLiteral("1.2345"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(topDialog()) << "refused in place: the dialog stays";
    EXPECT_EQ(errorUnder(QStringLiteral("form-price")), l.amountInvalid());
    EXPECT_EQ(errorUnder(QStringLiteral("form-quantity")), l.quantityInvalid());
    EXPECT_EQ(errorUnder(QStringLiteral("form-deposit")), std::nullopt) << "optional, left empty";
    // Both fields were refused, and the focus goes back to the first of them.
    EXPECT_EQ(topDialog()->focusWidget(), inDialog(QStringLiteral("form-price")));

    // Blanks around an amount do not make it invalid: this one reads as 12.50 and is answered as
    // 1250.
    typeInto(QStringLiteral("form-price"), QStringLiteral(" 12.50 "));
    typeInto(QStringLiteral("form-quantity"), QStringLiteral("2"));
    // The tile starts switched on, so one click turns it off and the answer must hold false.
    inDialog<app::ChoiceTile>(QStringLiteral("form-active"))->click();
    press(QStringLiteral("form-save"));
    // The answer is split by kind. Amounts come as numbers, and the deposit left empty has no
    // entry there; the quantity, the choice's key and the date stay texts; the toggle is among the
    // switches.
    const auto answer = closedWith(saved);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->amounts, (std::map<QString, std::int64_t>{{"price", 1250}}));
    EXPECT_EQ(
        answer->texts,
        (Texts{{"note", ""}, {"quantity", "2"}, {"reason", "expired"}, {"on", "2025-01-09"}}));
    EXPECT_EQ(answer->switches, (std::map<QString, bool>{{"active", false}}));
}

// The first word is for the step itself, the second for leaving things as they are.
const app::ConfirmWords deleteWords{QStringLiteral("Delete"), QStringLiteral("Keep")};

// A confirmation answers a plain bool, so leaving it gives false and not none. That is also why
// these tests wait on the pending call themselves: closedWith takes only optional answers.
TEST_F(KitDialogsTest, ConfirmAnswersTrueOnlyForItsStep)
{
    auto yes = started(app::confirmDialog(screen, QStringLiteral("Delete this?"), deleteWords));
    EXPECT_EQ(inDialog<QPushButton>(QStringLiteral("confirm-yes"))->text(), deleteWords.yes);
    EXPECT_EQ(inDialog<QPushButton>(QStringLiteral("confirm-cancel"))->text(), deleteWords.no);
    press(QStringLiteral("confirm-yes"));
    processEventsUntil([&] { return yes->done; });
    EXPECT_EQ(yes->value, true);
    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "keep" : "a press outside");
        auto no = started(app::confirmDialog(screen, QStringLiteral("Delete this?"), deleteWords));
        byCancel ? press(QStringLiteral("confirm-cancel")) : dismiss();
        processEventsUntil([&] { return no->done; });
        EXPECT_EQ(no->value, false);
    }
}

TEST_F(KitDialogsTest, EnterAtOnceKeepsThingsAsTheyAre)
{
    // The focus starts on the cancel button, so Return presses that one.
    auto asked = started(app::confirmDialog(screen, QStringLiteral("Delete this?"), deleteWords));
    EXPECT_EQ(topDialog()->focusWidget(), inDialog(QStringLiteral("confirm-cancel")));
    QTest::keyClick(topDialog()->focusWidget(), Qt::Key_Return);
    processEventsUntil([&] { return asked->done; });
    EXPECT_EQ(asked->value, false) << "a delete is never confirmed by the first Enter";
}

TEST_F(KitDialogsTest, ALongQuestionIsShownWhole)
{
    auto asked = started(app::confirmDialog(
        screen,
        QStringLiteral("Close 2026-11-01 – 2026-11-30? Its entries stay locked until it "
                       "is reopened, and every report of those days keeps its figures."),
        {QStringLiteral("Close period"), QStringLiteral("Not yet")}));
    auto* question = inDialog<app::ThemedText>(QStringLiteral("confirm-question"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->showsWholeText());
    // The question is answered and the call waited for, so that no dialog is left pending when the
    // test ends.
    press(QStringLiteral("confirm-cancel"));
    processEventsUntil([&] { return asked->done; });
}

// Blanks alone answer none, just as cancelling does, so a caller cannot tell the two apart and
// never gets an empty text. The third case types a real text and cancels, which shows that the
// text is then dropped.
TEST_F(KitDialogsTest, AskTextAnswersTheTrimmedTextAndNoneForBlanks)
{
    const struct {
        const char* typed;
        bool cancel;
        std::optional<QString> answer;
    } cases[] = {
        {"  Broken seal  ", false, QStringLiteral("Broken seal")},
        {"   ", false, std::nullopt},
        {"Broken seal", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto asked = started(app::askText(screen, QStringLiteral("Why is this voided?")));
        EXPECT_EQ(topDialog()->focusWidget(), inDialog(QStringLiteral("ask-text")));
        typeInto(QStringLiteral("ask-text"), QString::fromLatin1(c.typed));
        press(c.cancel ? QStringLiteral("ask-cancel") : QStringLiteral("ask-confirm"));
        EXPECT_EQ(closedWith(asked), c.answer);
    }
}

TEST_F(KitDialogsTest, ChooseOneAnswersTheKeyPressed)
{
    const std::vector<app::Choice> methods{{"cash", "Cash"}, {"bank", "Bank transfer"}};
    auto chosen = started(app::chooseOne(screen, QStringLiteral("Paid by"), methods));
    press(QStringLiteral("choose-bank"));
    EXPECT_EQ(closedWith(chosen), QStringLiteral("bank"));
    // The entries are no default buttons: Enter takes the one that has the focus, not the first.
    auto entered = started(app::chooseOne(screen, QStringLiteral("Paid by"), methods));
    inDialog(QStringLiteral("choose-bank"))->setFocus();
    QTest::keyClick(topDialog()->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(closedWith(entered), QStringLiteral("bank"));
    auto dismissed = started(app::chooseOne(screen, QStringLiteral("Paid by"), methods));
    dismiss();
    EXPECT_EQ(closedWith(dismissed), std::nullopt);
}

// An empty value and one that is no date both open the picker on today. Each case then goes
// through the range, the arrow to the next month and the way the picked date comes back to the
// field.
TEST_F(KitDialogsTest, TheDatePickerOpensOnTheValueOrTodayWithinItsRange)
{
    // Read once, so that the expected opening date and the end of the range are counted from the
    // same day.
    const QDate today = QDate::currentDate();
    const struct {
        const char* value;
        QDate opensOn;
    } cases[] = {{"2025-01-09", {2025, 1, 9}}, {"", today}, {"not a date", today}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The field's callback writes to this variable by reference. The field is deleted at the
        // end of the same round, before the variable goes.
        QString changed;
        auto* field = new app::DateField(QStringLiteral("From"), QString::fromLatin1(c.value),
                                         [&changed](const QString& text) { changed = text; });
        window.hold(field);
        QTest::keyClick(field, Qt::Key_Space);
        auto* calendar = inDialog<QCalendarWidget>(QStringLiteral("date-picker"));
        ASSERT_TRUE(calendar);
        EXPECT_EQ(calendar->selectedDate(), c.opensOn);
        EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), today.addDays(366));
        press(QStringLiteral("date-picker-next"));
        // The arrow moves the page shown, and only the month's number is compared. From 2025-01-09
        // it must be 2; from a day in December it would be 1, as addMonths carries over the year.
        EXPECT_EQ(calendar->monthShown(), c.opensOn.addMonths(1).month());
        // A date before the range is pulled up to its first day, so 1999-12-31 becomes 2000-01-01.
        calendar->setSelectedDate(QDate(1999, 12, 31));
        EXPECT_EQ(calendar->selectedDate(), QDate(2000, 1, 1)) << "nothing before 2000";
        calendar->setSelectedDate(QDate(2024, 3, 5));
        press(QStringLiteral("date-picker-ok"));
        // The field takes the date only after the dialog has closed and its answer has come back
        // through the event loop, hence the wait.
        EXPECT_TRUE(waitFor([&] { return field->value() == QStringLiteral("2024-03-05"); }));
        EXPECT_EQ(changed, QStringLiteral("2024-03-05"));
        delete field;
    }
}

// The signs are the single angle marks, U+2039 pointing left and U+203A pointing right. On a
// right-to-left page the previous month's arrow stands at the right, so the two signs change
// places.
TEST_F(KitDialogsTest, TheDatePickersArrowsPointOutwardsInBothDirections)
{
    const struct {
        Qt::LayoutDirection direction;
        const char16_t* previous;
        const char16_t* next;
    } cases[] = {{Qt::LeftToRight, u"\u2039", u"\u203a"}, {Qt::RightToLeft, u"\u203a", u"\u2039"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        auto* field = new app::DateField(QStringLiteral("From"), QString(), [](const QString&) {});
        // Set before the picker is opened, since the arrows are expected to follow the direction
        // of the field that opens it.
        field->setLayoutDirection(c.direction);
        window.hold(field);
        QTest::keyClick(field, Qt::Key_Space);
        auto* previous = inDialog<QToolButton>(QStringLiteral("date-picker-previous"));
        auto* next = inDialog<QToolButton>(QStringLiteral("date-picker-next"));
        ASSERT_TRUE(previous && next);
        EXPECT_EQ(previous->text(), QString::fromUtf16(c.previous));
        EXPECT_EQ(next->text(), QString::fromUtf16(c.next));
        // The picker is closed before the field that opened it is deleted.
        dismiss();
        delete field;
    }
}

TEST_F(KitDialogsTest, TheFilterBarTellsItsValuesOnlyOnShow)
{
    // Counts the calls of the bar's callback, so the test can tell a changed choice from a press
    // on Show.
    int shown = 0;
    auto* bar = new app::FilterBar([&shown] { ++shown; });
    bar->addDate("from", "From", "2025-01-01");
    bar->addLocations({{"loc-1", "Main street"}, {"loc-2", "Harbour"}});
    window.hold(bar);
    EXPECT_EQ(bar->location(), std::nullopt) << "All locations at first";
    auto* location = window.find<QComboBox>(QStringLiteral("filter-location"));
    EXPECT_EQ(location->itemText(0), l.opsAll());
    // The entry for all locations stands first, at 0, so Main street is 1 and Harbour is 2. The
    // expected location is therefore loc-2.
    location->setCurrentIndex(2);
    EXPECT_EQ(shown, 0) << "a change waits for Show";
    window.click(QStringLiteral("filter-show"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(bar->location(), QStringLiteral("loc-2"));
    EXPECT_EQ(bar->date("from"), QStringLiteral("2025-01-01"));
}

} // namespace
} // namespace pos::test
