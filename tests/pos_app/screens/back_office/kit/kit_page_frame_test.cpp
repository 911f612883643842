// The back-office page frame against the fake server: a short list stands at the top of its page
// in its rows' own height, a row without a subtitle stands level with its chevron, and a write
// leaves the page scrolled where it was with the focus back on what had it.
#include "pos_app/manager/manager_json.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/ui/themed_icon.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace pos::test {
namespace {

// The height a widget asks for at its width, never below its least.
int naturalHeight(const QWidget* widget)
{
    // Wrapped text needs a height that depends on the width it already has, so this is meaningful
    // only once the page is laid out.
    return std::max(widget->minimumHeight(),
                    widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                : widget->sizeHint().height());
}

// The middle of the widget in the row's coordinates, so that middles of different children can be
// compared. The row must be an ancestor of the widget, as mapTo() requires.
int middleIn(const QWidget* widget, const QWidget* row)
{
    return widget->mapTo(row, widget->rect().center()).y();
}

// An answer without "data" gives an empty array, and so an empty list instead of a failed load.
QCoro::Task<std::optional<Json>> loadRows(const app::ManagerApi& api)
{
    Json answer = co_await app::ManagerJson::getJson(api, QStringLiteral("kit/rows"));
    co_return answer.value("data", Json::array());
}

// A test signs in, fills rows and calls showPage(), whose loader fetches them and builds the list.
// Pressing a row's button goes through write(), which may change rows, and the loader then loads
// again and builds a new body.
class PageFrameTest : public KitTest {
protected:
    // A framed page of the rows at "kit/rows": each row "row-<id>" has a button "done-<id>"
    // until the row is done, and the button's write marks it done when `doneOnWrite`.
    void showPage()
    {
        auto* screen = new QWidget;
        QVBoxLayout* body = app::framePage(screen, QStringLiteral("Rows")).body;
        // The builder runs for each load, so the entries, their buttons and the scroll area are
        // new every time; a widget looked up before a reload must be looked up again after it.
        loader = new app::ManagerLoader<Json>(
            providers, loadRows, [this, screen](const Json& data, std::function<void()>) {
                auto* list = new app::RowList(QStringLiteral("rows"));
                std::vector<app::RowEntry> entries;
                for (const Json& row : data) {
                    const QString id = QString::fromStdString(row.value("id", ""));
                    app::RowEntry entry{.key = QStringLiteral("row-") + id,
                                        .title = QString::fromStdString(row.value("name", "")),
                                        .onTap = [] {}};
                    // A row that does not mention "done" counts as not done and gets its button.
                    if (!row.value("done", false))
                        entry.actions.push_back({QStringLiteral("done-") + id, QIcon(),
                                                 QStringLiteral("Done"),
                                                 [this, screen, id] { write(screen, id); }});
                    entries.push_back(std::move(entry));
                }
                list->setRows(entries, QStringLiteral("No rows"));
                return app::scrolledBody(list, app::listColumn());
            });
        body->addWidget(loader, 1);
        show(screen);
        // focusWidget() answers only for the active window, so the window is made active before a
        // test gives a button the focus.
        window.window().activateWindow();
        QApplication::setActiveWindow(&window.window());
        // Loading is asynchronous: no row can be looked up before the loader shows its content.
        ASSERT_TRUE(
            waitFor([&] { return loader->shown() == app::ManagerLoaderBase::Shown::content; }));
    }
    void write(QWidget* screen, const QString& id)
    {
        // One ScreenWrite serves all writes of a screen. It is a child of the screen and goes with
        // it; the QPointer then reads null and the next page gets a new one.
        if (!screenWrite || screenWrite->parent() != screen)
            screenWrite = new app::ScreenWrite(
                screen, providers,
                [this] { return QList<QWidget*>{window.find(QStringLiteral("done-") + pressed)}; },
                loader);
        // The lambda that finds the button reads pressed when it is called, not when it is made,
        // so this must be set before the run starts and again for each press.
        pressed = id;
        // The change is made to the rows the next load will bring. With doneOnWrite false the
        // write succeeds and the same rows come back.
        started(screenWrite->run({.call = [this, id](const app::ManagerApi&) -> QCoro::Task<> {
            if (doneOnWrite)
                for (Json& row : rows)
                    if (row["id"] == id.toStdString())
                        row["done"] = true;
            co_return;
        }}));
    }
    // The scrolled body shown: a replaced one is hidden until it is deleted.
    QScrollArea* shownBody()
    {
        for (auto* area : window.window().findChildren<QScrollArea*>(QStringLiteral("page-body")))
            if (area->isVisibleTo(&window.window()))
                return area;
        return nullptr;
    }
    // Looks inside the shown body alone, since a replaced one waiting to be deleted can still hold
    // a widget of the same name. Null when no body is shown or it has no such widget.
    QWidget* shownNamed(const QString& name)
    {
        QScrollArea* area = shownBody();
        return area ? area->findChild<QWidget*>(name) : nullptr;
    }

    // Belongs to the page last shown and is valid only as long as that page; showPage() sets it
    // anew.
    app::ManagerLoaderBase* loader = nullptr;
    QPointer<app::ScreenWrite> screenWrite;
    QString pressed;
    bool doneOnWrite = false;
};

TEST_F(PageFrameTest, AShortListKeepsItsRowsOwnHeightAtTheTopOfATallPage)
{
    signIn();
    rows =
        Json::array({{{"id", "r1"}, {"name", "Ibuprofen"}}, {{"id", "r2"}, {"name", "Aspirin"}}});
    showPage();
    for (const char* key : {"row-r1", "row-r2"}) {
        SCOPED_TRACE(key);
        auto* row = window.find(QString::fromLatin1(key));
        ASSERT_TRUE(row);
        // Two rows leave much of the page empty, so a list stretched to fill it would show here as
        // rows taller than they ask to be.
        EXPECT_EQ(row->height(), naturalHeight(row));
    }
}

TEST_F(PageFrameTest, ARowWithoutSubtitleStandsLevelWithItsChevronAndButton)
{
    signIn();
    // The first row has a button and the second, being done, has none, so both shapes of row are
    // measured.
    rows = Json::array({{{"id", "r1"}, {"name", "Ibuprofen"}},
                        {{"id", "r2"}, {"name", "Ginger tea"}, {"done", true}}});
    showPage();
    for (const char* key : {"row-r1", "row-r2"}) {
        SCOPED_TRACE(key);
        auto* row = window.find(QString::fromLatin1(key));
        auto* title = window.find(QString::fromLatin1(key) + QStringLiteral("-title"));
        // A missing row gives a null chevron, so the assertion below covers the row as well.
        auto* chevron = row ? row->findChild<app::DirectionalChevron*>() : nullptr;
        ASSERT_TRUE(title && chevron);
        // The text stands at the top of its widget: the widget keeps its own height.
        EXPECT_EQ(title->height(), naturalHeight(title));
        // One pixel of slack, because centres are whole pixels: a widget 20 high has its middle at
        // 9, one 21 high at 10.
        EXPECT_NEAR(middleIn(title, row), middleIn(chevron, row), 1);
    }
}

TEST_F(PageFrameTest, AfterAWriteThePageStaysWhereItWasWithTheFocusBackOnWhatHadIt)
{
    struct Case {
        const char* name;
        bool doneOnWrite;
        const char* focused; // after the write
    };
    signIn();
    for (const Case& c : {Case{"the button stays", false, "done-r40"},
                          Case{"the button goes with the write", true, "row-r40"}}) {
        SCOPED_TRACE(c.name);
        rows = Json::array();
        // Sixty rows make the page taller than its window, so row 40 has to be scrolled to and the
        // scroll position is above zero.
        for (int n = 1; n <= 60; ++n)
            rows.push_back({{"id", "r" + std::to_string(n)}, {"name", "Row " + std::to_string(n)}});
        doneOnWrite = c.doneOnWrite;
        showPage();
        QScrollArea* area = shownBody();
        auto* button = shownNamed(QStringLiteral("done-r40"));
        ASSERT_TRUE(area && button);
        area->ensureWidgetVisible(button);
        const int scrolled = area->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button);
        // Counted before the click. The content is already shown at that moment, so the wait needs
        // one more request than this to tell the reloaded page from the old one.
        const qsizetype loads = rowRequests();

        static_cast<QPushButton*>(button)->click();
        ASSERT_TRUE(waitFor([&] {
            return rowRequests() == loads + 1 &&
                loader->shown() == app::ManagerLoaderBase::Shown::content && shownBody() &&
                shownNamed(QStringLiteral("row-r40"));
        }));
        EXPECT_EQ(shownBody()->verticalScrollBar()->value(), scrolled);
        ASSERT_TRUE(QApplication::focusWidget());
        // When the button is gone after the write, the focus lands on the row it stood in:
        // "row-r40" in place of "done-r40".
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focused));
        // The page is taken out before the next case shows its own, as both use the same object
        // names in one window.
        window.window().layout()->removeWidget(loader->parentWidget());
        delete loader->parentWidget();
    }
}

} // namespace
} // namespace pos::test
