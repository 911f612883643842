// The gallery's layout check sees what a person sees: a button or field narrower than its text,
// a kit text cut without its whole text at hand, widgets lying over each other or past their
// parent, a dialog outside its window, and typing that goes nowhere.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"
#include "tools/ui_gallery/layout_check.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace pos::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class LayoutCheckTest : public testing::Test {
protected:
    LayoutCheckTest()
    {
        app::applyTheme(app::AppTheme::light(app::brandingProvider()), window);
        window.setGeometry(10, 10, 400, 300);
        column = new QVBoxLayout(&window);
    }
    QStringList faults()
    {
        window.show();
        QCoreApplication::processEvents();
        return gallery::layoutFaults(window);
    }

    QWidget window;
    QVBoxLayout* column;
};

TEST_F(LayoutCheckTest, AWholeLayoutHasNoFault)
{
    column->addWidget(new QPushButton(QStringLiteral("Print")));
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Quantity"));
    column->addWidget(field);
    column->addWidget(new app::ThemedText(QStringLiteral("Receipt"), app::TextRole::bodyMedium));
    EXPECT_THAT(faults(), IsEmpty());
}

TEST_F(LayoutCheckTest, TextsNarrowerThanTheirOwnAreFaults)
{
    auto* button = new QPushButton(QStringLiteral("Print the receipt again"));
    button->setFixedWidth(40);
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Quantity"));
    field->setFixedWidth(40);
    auto* cut = new app::ThemedText(QStringLiteral("Paracetamol 500 mg tablets (Box of 10)"),
                                    app::TextRole::bodyMedium);
    cut->setObjectName(QStringLiteral("cut-name"));
    cut->setFixedWidth(60);
    for (QWidget* part :
         {static_cast<QWidget*>(button), static_cast<QWidget*>(field), static_cast<QWidget*>(cut)})
        column->addWidget(part);
    const QStringList found = faults();
    ASSERT_EQ(found.size(), 3) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(found[2].toStdString(), HasSubstr("cut-name shows less than its text"));

    // A cut that is meant keeps its whole text as its tooltip.
    cut->setToolTip(cut->text());
    EXPECT_EQ(faults().size(), 2);
}

// A widget may place its children itself (a rail lays its content out at the width it is heading
// for): their texts are checked as laid-out ones are, though they may lie over each other. A
// tool button showing only its icon draws none of its text.
TEST_F(LayoutCheckTest, TextsAPlacingParentHoldsAreCheckedAndAnIconShowsNoText)
{
    auto* placing = new QWidget;
    placing->setFixedSize(300, 80);
    column->addWidget(placing);
    auto* content = new QWidget(placing);
    auto* inContent = new QVBoxLayout(content);
    auto* cut = new app::ThemedText(QStringLiteral("Categories, brands, units, taxes"),
                                    app::TextRole::bodyMedium);
    cut->setObjectName(QStringLiteral("placed-name"));
    cut->setFixedWidth(60);
    inContent->addWidget(cut);
    content->setGeometry(0, 0, 200, 60);
    (new QWidget(placing))->setGeometry(10, 10, 100, 40); // lies over the content
    auto* icon = new QToolButton(placing);
    icon->setText(QStringLiteral("Show the password"));
    icon->setGeometry(250, 0, 20, 20);

    const QStringList found = faults();
    ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(found[0].toStdString(), HasSubstr("placed-name shows less than its text"));

    icon->setToolButtonStyle(Qt::ToolButtonTextOnly);
    EXPECT_EQ(faults().size(), 2);
}

TEST_F(LayoutCheckTest, OverlappingOrOverflowingWidgetsAreFaults)
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QPushButton(QStringLiteral("A")), 0, 0);
    grid->addWidget(new QPushButton(QStringLiteral("B")), 0, 0);
    column->addLayout(grid);
    EXPECT_THAT(faults().join(QLatin1Char('\n')).toStdString(), HasSubstr("overlap"));

    window.setFixedSize(400, 300);
    auto* tall = new QWidget;
    tall->setMinimumHeight(500);
    column->addWidget(tall);
    EXPECT_THAT(faults().join(QLatin1Char('\n')).toStdString(), HasSubstr("reaches outside"));
}

TEST_F(LayoutCheckTest, ADialogOutsideItsWindowAndTypingThatGoesNowhereAreFaults)
{
    window.show();
    QDialog dialog(&window);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("amount"));
    auto* button = new QPushButton(QStringLiteral("OK"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(field);
    layout->addWidget(button);
    dialog.setGeometry(300, 250, 200, 120); // past the window's end
    dialog.show();
    button->setFocus();
    QCoreApplication::processEvents();
    EXPECT_THAT(gallery::dialogFaults(dialog, window).join(QLatin1Char('\n')).toStdString(),
                HasSubstr("outside its window"));
    EXPECT_THAT(gallery::focusFaults(dialog).join(QLatin1Char('\n')).toStdString(),
                HasSubstr("the focus is on"));
    field->setFocus();
    EXPECT_THAT(gallery::focusFaults(dialog), IsEmpty());
}

} // namespace
} // namespace pos::test
