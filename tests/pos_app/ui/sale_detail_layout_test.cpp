// The layout check draws the sale detail as a person meets it at the till's 1280 x 720: the sale
// chosen beside the list, in the room the expanded sidebar leaves, and in its dialog, in the
// languages whose actions run longest. A check that drew the pane before the screen had its
// width saw only the invitation to choose a sale, and no cut action.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "tools/ui_gallery/gallery_sales.h"
#include "tools/ui_gallery/layout_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <gmock/gmock.h>

#include <memory>

namespace pos::test {
namespace {

using gallery::Language;
using testing::IsEmpty;

const gallery::GalleryBlock& block(const QString& name)
{
    static const QList<gallery::GalleryBlock> blocks = gallery::salesBlocks();
    for (const gallery::GalleryBlock& each : blocks)
        if (each.name == name)
            return each;
    throw std::runtime_error("no such block");
}

// The block drawn in a window of the till's size, as the layout check draws it.
struct Drawn {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* checked = nullptr;

    Drawn(const gallery::GalleryBlock& block, Language language)
    {
        QLocale::setDefault(gallery::localeOf(language));
        app::applyTheme(app::AppTheme::light(app::brandingProvider()), *window);
        window->setFixedSize(1280, 720);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        window->show();
        QWidget* made = block.make(language);
        auto* dialog = qobject_cast<QDialog*>(made) ? qobject_cast<QDialog*>(made)
                                                    : made->findChild<QDialog*>();
        if (block.kind == gallery::BlockKind::dialog && dialog) {
            made->setParent(window.get());
            made->hide();
            dialog->setParent(window.get(), Qt::Dialog);
            app::applyTheme(app::AppTheme::light(app::brandingProvider()), *dialog);
            dialog->show();
            checked = dialog;
        } else {
            column->addWidget(made);
            checked = window.get();
        }
        for (int turn = 0; turn < 6; ++turn)
            QCoreApplication::processEvents();
    }
    ~Drawn() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    bool shows(const char* key) const
    {
        auto* button = checked->findChild<QAbstractButton*>(QString::fromLatin1(key));
        return button && button->isVisibleTo(checked);
    }
};

TEST(SaleDetailLayout, EveryActionShowsWholeBesideTheSidebarAndInTheDialog)
{
    for (const char* name : {"sales-beside-sidebar", "sales-desktop", "sales-sale-dialog"})
        for (const Language language :
             {Language::english, Language::french, Language::russian, Language::spanish}) {
            SCOPED_TRACE(std::string(name) + " in " + gallery::codeOf(language).toStdString());
            const Drawn drawn(block(QString::fromLatin1(name)), language);
            ASSERT_TRUE(drawn.shows("sale-void"));
            ASSERT_TRUE(drawn.shows("sale-return"));
            ASSERT_TRUE(drawn.shows("sale-print"));
            EXPECT_THAT(gallery::layoutFaults(*drawn.checked), IsEmpty());
        }
}

} // namespace
} // namespace pos::test
