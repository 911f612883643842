// The mouse wheel over the fields of a scrolled page or form: it scrolls on past a drop-down or
// spin box that has no focus, and changes only the one that has it.
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/ui/page_scroll_area.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// The wheel turned once over the middle of `field` as the window system delivers it: given to
// the field, passed on to its parents when it is not taken, and able to focus what it turns.
void turnWheelOver(QWidget* field)
{
    const QPointF at = QRectF(field->rect()).center();
    QWheelEvent wheel(at, field->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Straight to notify: sendEvent would mark it as the program's own, which goes to the field
    // alone.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(field, &wheel);
}

struct Fields {
    QComboBox* choice = new QComboBox;
    QSpinBox* count = new QSpinBox;
    QDateEdit* day = new QDateEdit(QDate(2026, 12, 1));

    Fields()
    {
        choice->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        count->setRange(0, 10);
        count->setValue(5);
    }
    // What each field holds.
    QStringList values() const { return {choice->currentText(), count->text(), day->text()}; }
};

TEST(KitWheel, TheWheelScrollsAPagePastItsUnfocusedFieldsAndTurnsOnlyTheFocusedOne)
{
    Fields fields;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(fields.choice);
    column->addWidget(fields.count);
    column->addWidget(fields.day);
    column->addSpacing(2000);
    auto* area = new app::PageScrollArea;
    area->setPage(page);
    ScreenWindow window({600, 400});
    window.hold(area);
    QApplication::setActiveWindow(&window.window());
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    const QStringList loaded = fields.values();
    for (QWidget* field :
         {static_cast<QWidget*>(fields.choice), static_cast<QWidget*>(fields.count),
          static_cast<QWidget*>(fields.day)}) {
        SCOPED_TRACE(field->metaObject()->className());
        bar->setValue(0);
        turnWheelOver(field);
        EXPECT_EQ(fields.values(), loaded) << "nothing changed under the wheel";
        EXPECT_FALSE(field->hasFocus()) << "the wheel gave it no focus";
        EXPECT_GT(bar->value(), 0) << "the page scrolled on";
    }

    bar->setValue(0);
    fields.choice->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(fields.choice->hasFocus());
    turnWheelOver(fields.choice);
    EXPECT_EQ(fields.choice->currentText(), QStringLiteral("Two")) << "the focused one turns";
    EXPECT_EQ(bar->value(), 0);
}

class KitWheelFormTest : public KitTest {};

// A form's dialog scrolls its fields when they are taller than the room: its drop-downs too keep
// their choice under a wheel until they are focused.
TEST_F(KitWheelFormTest, AFormsUnfocusedChoiceKeepsItsEntryUnderTheWheel)
{
    auto* screen = show(new QWidget);
    app::Form form;
    form.text("note", "Note")
        .choice("reason", "Reason", {{"damaged", "Damaged"}, {"expired", "Expired"}}, "damaged");
    auto saved = started(app::askForm(screen, QStringLiteral("Adjust"), form));
    auto* reason = inDialog<QComboBox>(QStringLiteral("form-reason"));
    ASSERT_TRUE(reason);
    ASSERT_FALSE(reason->hasFocus()) << "the note, the first field, has it";
    turnWheelOver(reason);
    EXPECT_EQ(reason->currentText(), QStringLiteral("Damaged"));
    EXPECT_FALSE(reason->hasFocus());
    press(QStringLiteral("form-cancel"));
    processEventsUntil([&] { return saved->done; });
}

} // namespace
} // namespace pos::test
