// The problem panel at the sizes of the till's window: its message wraps within its width and is
// read whole in a language written either way.
#include "pos_app/screens/back_office/kit/manager_problem.h"
#include "pos_core/errors.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

TEST(KitProblemPanel, TheMessageShowsWholeInEveryWindowSize)
{
    const struct {
        const char* language;
        Qt::LayoutDirection direction;
    } languages[] = {{"en", Qt::LeftToRight}, {"ar", Qt::RightToLeft}};
    for (const auto& language : languages) {
        for (const QSize size : {QSize(900, 600), QSize(1280, 720)}) {
            SCOPED_TRACE(std::string(language.language) + " " + std::to_string(size.width()));
            QLocale::setDefault(QLocale(QString::fromLatin1(language.language)));
            ScreenWindow window(size, language.direction);
            window.hold(new app::ManagerProblem(
                std::make_exception_ptr(core::TypeError("\"data\" is not a list")), [] {}));
            auto* message = window.find<app::ThemedText>(QStringLiteral("manager-problem-message"));
            ASSERT_TRUE(message);
            EXPECT_EQ(message->text(), app::lookupAppLocalizations(QLocale()).unexpectedError());
            EXPECT_TRUE(message->showsWholeText()) << message->width() << "x" << message->height();
        }
    }
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

} // namespace
} // namespace pos::test
