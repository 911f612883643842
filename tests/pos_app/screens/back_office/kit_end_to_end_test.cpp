// A screen made of the kit alone, against the fake server: it loads a list, edits a row through
// the form dialog and runCall, and loads the list again with the server's new row.
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

// The rows as buttons; pressing one asks for its new name and writes it.
class RowsScreen : public QWidget {
public:
    // providers is kept by reference, so it has to outlive the screen. The loader gets two
    // callbacks: the first fetches the rows, the second hands them to list(), which builds the
    // widget that shows them.
    explicit RowsScreen(app::Providers& providers) : m_providers(providers)
    {
        m_loader = new app::ManagerLoader<Json>(
            providers,
            [](const app::ManagerApi& api) -> QCoro::Task<std::optional<Json>> {
                Json answer = co_await api.getJson(QStringLiteral("kit/rows"));
                // An answer without "data" counts as an empty list, so the screen shows no buttons
                // instead of failing.
                co_return answer.value("data", Json::array());
            },
            [this](const Json& rows, std::function<void()>) { return list(rows); });
        auto* column = new QVBoxLayout(this);
        column->addWidget(m_loader);
    }

private:
    QWidget* list(const Json& rows)
    {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        for (const Json& row : rows) {
            const QString id = QString::fromStdString(row.value("id", ""));
            const QString name = QString::fromStdString(row.value("name", ""));
            auto* button = new QPushButton(name);
            // The server's id becomes the object name, which is how the tests find and click a row
            // ("r1").
            button->setObjectName(id);
            // Nobody awaits the detached edit(), so it has to check for itself that the screen
            // still exists. The button goes along as the trigger for runCall.
            connect(button, &QPushButton::clicked, this,
                    [this, id, name, button] { app::startDetached(edit(id, name, button)); });
            column->addWidget(button);
        }
        return box;
    }

    // The strings are taken by value because the coroutine runs on after the click handler has
    // returned; references would dangle at the first suspension.
    QCoro::Task<> edit(QString id, QString name, QPushButton* trigger)
    {
        // Turns null if the screen is destroyed while the dialog or the call is pending. It has to
        // be tested after each co_await before a member is used.
        const QPointer<RowsScreen> self(this);
        const auto typed =
            co_await app::formDialog(this, QStringLiteral("Rename"), {{"name", "Name", name}});
        if (!typed || !self)
            co_return;
        const std::string newName = typed->at(QStringLiteral("name")).toStdString();
        // The result decides whether to reload: after a refused write the list stays as it was and
        // no second GET is sent.
        const bool saved = co_await app::runCall(
            this, m_providers,
            [id, newName](const app::ManagerApi& api) -> QCoro::Task<> {
                co_await api.patchJson(
                    app::ManagerApi::resourcePath(QStringLiteral("kit/rows/"), id.toStdString()),
                    Json{{"name", newName}});
            },
            QStringLiteral("Renamed."), trigger);
        if (saved && self)
            self->m_loader->reload();
    }

    app::Providers& m_providers;
    // The layout makes the loader a child of the screen, so Qt deletes it. The base type is
    // enough, since only reload() is called later.
    app::ManagerLoaderBase* m_loader;
};

// Adds the write route to the fixture's GET route. Both work on the same rows, so a reload after a
// successful PATCH returns the new name.
class KitEndToEndTest : public KitTest {
protected:
    KitEndToEndTest()
    {
        server.on("PATCH", QStringLiteral("kit/rows/*"), [this](const RecordedRequest& request) {
            const std::string name = textOf(request.jsonBody(), "name");
            // The two spaces typed in the test arrive here as an empty name, and the 422 text is
            // what the snack bar then shows.
            if (name.empty())
                return FakeAnswer::json(422, {{"errors", {{"name", {"Give it a name."}}}}});
            for (Json& row : rows) {
                if (request.path.endsWith(QString::fromStdString(row["id"].get<std::string>())))
                    row["name"] = name;
            }
            return FakeAnswer::json(200, {{"data", rows[0]}});
        });
        signIn();
    }
    QString rowText()
    {
        auto* button = window.find<QPushButton>(QStringLiteral("r1"));
        // The button is missing until the first load is done, so an empty text lets waitFor keep
        // polling.
        return button ? button->text() : QString();
    }
};

TEST_F(KitEndToEndTest, AnEditedRowIsWrittenAndTheListLoadsAgain)
{
    show(new RowsScreen(providers));
    ASSERT_TRUE(waitFor([&] { return rowText() == QStringLiteral("Ibuprofen"); }));

    window.click(QStringLiteral("r1"));
    ASSERT_TRUE(inDialog(QStringLiteral("form-name")));
    typeInto(QStringLiteral("form-name"), QStringLiteral("  "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Give it a name."); }));
    EXPECT_EQ(rowText(), QStringLiteral("Ibuprofen")) << "a refused write loads nothing";
    EXPECT_EQ(rowRequests(), 1);

    window.click(QStringLiteral("r1"));
    typeInto(QStringLiteral("form-name"), QStringLiteral(" Ibuprofen 400 "));
    press(QStringLiteral("form-save"));
    // The new text can only come from the second GET, so once it shows, the count of 2 below is
    // settled.
    ASSERT_TRUE(waitFor([&] { return rowText() == QStringLiteral("Ibuprofen 400"); }));
    EXPECT_EQ(rowRequests(), 2);
    // The refused PATCH went to this path too; back() picks the later one.
    EXPECT_EQ(server.requestsTo(QStringLiteral("kit/rows/r1")).back().jsonBody(),
              Json({{"name", "Ibuprofen 400"}}));
}

} // namespace
} // namespace pos::test
