// The themed push button: its key and look as the theme reads them, and that Enter in a dialog
// never presses it as a default button.
#include "pos_app/ui/themed_button.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace pos::app {
namespace {

TEST(ThemedButton, CarriesItsKeyTextAndTheVariantOfEachLook)
{
    const struct {
        ButtonLook look;
        const char* variant;
    } cases[] = {{ButtonLook::filled, "filled"},
                 {ButtonLook::outlined, "outlined"},
                 {ButtonLook::text, "text"}};
    for (const auto& c : cases) {
        const std::unique_ptr<QPushButton> button(
            themedButton(QStringLiteral("the-key"), QStringLiteral("Sävé & go"), c.look));
        EXPECT_EQ(button->objectName(), QStringLiteral("the-key")) << c.variant;
        EXPECT_EQ(button->text(), QStringLiteral("Sävé & go")) << c.variant;
        EXPECT_EQ(button->property("variant").toString(), QLatin1String(c.variant));
    }
}

// Enter in a dialog's field, or on a focused button, must not press a button the user did not
// aim at: an action wired to both the field's Enter and the button would otherwise run twice.
TEST(ThemedButton, InADialogEnterNeverPressesIt)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit;
    QPushButton* first =
        themedButton(QStringLiteral("first"), QStringLiteral("First"), ButtonLook::filled);
    QPushButton* second = themedButton(QStringLiteral("second"), QString(), ButtonLook::text);
    layout->addWidget(field);
    layout->addWidget(first);
    layout->addWidget(second);
    dialog.show();
    QSignalSpy firstPressed(first, &QPushButton::clicked);
    QSignalSpy secondPressed(second, &QPushButton::clicked);

    for (QWidget* focused : {static_cast<QWidget*>(field), static_cast<QWidget*>(first)}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClick(focused, Qt::Key_Enter);
    }

    EXPECT_FALSE(first->autoDefault());
    EXPECT_FALSE(first->isDefault());
    EXPECT_FALSE(second->isDefault());
    EXPECT_EQ(firstPressed.count(), 0);
    EXPECT_EQ(secondPressed.count(), 0);
}

} // namespace
} // namespace pos::app
