// A screen made of the kit alone, against the fake server: it loads a list into the row list,
// edits a row through the form dialog and runCall, and loads the list again with the server's
// new row.
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/named_entry.h"
#include "pos_app/manager/server_object.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::test {
namespace {

// The rows in the kit's row list; tapping one asks for its new name and writes it.
class RowsScreen : public QWidget {
public:
    // Gives the loader two functions: one fetches the rows from the server, the other builds a row
    // list from them. A tap on a row starts edit, which asks for the new name, sends it through
    // runCall and, if it was saved, has the loader run both functions again. The shown names
    // therefore come from the server and are never changed in place.
    explicit RowsScreen(app::Providers& providers) : m_providers(providers)
    {
        using Rows = std::vector<app::NamedEntry>;
        m_loader = new app::ManagerLoader<Rows>(
            providers,
            [](const app::ManagerApi& api) -> QCoro::Task<std::optional<Rows>> {
                const Json answer =
                    co_await app::ManagerJson::getJson(api, QStringLiteral("kit/rows"));
                co_return app::server_object::objectsOf(answer, "data", app::NamedEntry::fromJson);
            },
            [this](const Rows& rows, std::function<void()>) { return list(rows); });
        // The layout puts the loader under this widget, which then owns it and deletes it.
        auto* column = new QVBoxLayout(this);
        column->addWidget(m_loader);
    }

private:
    QWidget* list(const std::vector<app::NamedEntry>& rows)
    {
        auto* shown = new app::RowList(QStringLiteral("kit-rows"));
        std::vector<app::RowEntry> entries;
        for (const app::NamedEntry& row : rows) {
            const QString id = QString::fromStdString(row.id);
            const QString name = QString::fromStdString(row.name);
            // The id and the name are captured by value because the loop's variables are gone by
            // the time of a tap. The row's widget is looked up by its id only then, as the rows do
            // not exist until setRows below.
            entries.push_back({.key = id, .title = name, .onTap = [this, id, name, shown] {
                                   app::startDetached(
                                       edit(id, name, shown->findChild<QWidget*>(id)));
                               }});
        }
        shown->setRows(entries, QStringLiteral("No rows yet."));
        return shown;
    }

    // The texts are taken by value so that the coroutine holds its own copies while it waits;
    // references into the tapped row's callback could end with the row.
    QCoro::Task<> edit(QString id, QString name, QWidget* trigger)
    {
        // The screen can be deleted while the dialog is open or the call is under way. This
        // pointer then turns null, where a plain this would dangle.
        const QPointer<RowsScreen> self(this);
        const auto typed =
            co_await app::formDialog(this, QStringLiteral("Rename"), {{"name", "Name", name}});
        if (!typed || !self)
            co_return;
        // The key is present after a save, because the form answers each of its fields. A blank
        // name arrives here as an empty text and is sent as it is, which leaves the refusal to the
        // server.
        const std::string newName = typed->at(QStringLiteral("name")).toStdString();
        const bool saved = co_await app::runCall(
            this, m_providers,
            [id, newName](const app::ManagerApi& api) -> QCoro::Task<> {
                co_await app::ManagerJson::patchJson(
                    api,
                    app::ManagerApi::resourcePath(QStringLiteral("kit/rows/"), id.toStdString()),
                    Json{{"name", newName}});
            },
            QStringLiteral("Renamed."), trigger);
        // The screen is checked a second time because the call was another wait. A refused write
        // leaves the list as it is.
        if (saved && self)
            self->m_loader->reload();
    }

    // Held by reference, so the providers must outlive the screen.
    app::Providers& m_providers;
    app::ManagerLoaderBase* m_loader;
};

class KitEndToEndTest : public KitTest {
protected:
    KitEndToEndTest()
    {
        // Plays the server's part in a rename. An empty name gets a 422 with a message for the
        // field, which the test expects to see in the snack; any other name is written into the
        // row whose id ends the path. The next load then reads the changed rows.
        server.on("PATCH", QStringLiteral("kit/rows/*"), [this](const RecordedRequest& request) {
            const std::string name = textOf(request.jsonBody(), "name");
            if (name.empty())
                return FakeAnswer::json(422, {{"errors", {{"name", {"Give it a name."}}}}});
            for (Json& row : rows) {
                if (request.path.endsWith(QString::fromStdString(row["id"].get<std::string>())))
                    row["name"] = name;
            }
            // The screen reads nothing from this body; the success alone makes it load the list
            // again.
            return FakeAnswer::json(200, {{"data", rows[0]}});
        });
        signIn();
    }
    // An empty text stands for a title not shown yet, so the waits can compare from the start.
    QString rowText() { return window.text(QStringLiteral("r1-title")).value_or(QString()); }
};

TEST_F(KitEndToEndTest, AnEditedRowIsWrittenAndTheListLoadsAgain)
{
    show(new RowsScreen(providers));
    ASSERT_TRUE(waitFor([&] { return rowText() == QStringLiteral("Ibuprofen"); }));

    window.click(QStringLiteral("r1"));
    ASSERT_TRUE(inDialog(QStringLiteral("form-name")));
    // The form trims the blanks to an empty name, which the fake server refuses.
    typeInto(QStringLiteral("form-name"), QStringLiteral("  "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Give it a name."); }));
    EXPECT_EQ(rowText(), QStringLiteral("Ibuprofen")) << "a refused write loads nothing";
    // Only the first load is counted. The save that succeeds brings the second one, which the last
    // checks expect.
    EXPECT_EQ(rowRequests(), 1);

    window.click(QStringLiteral("r1"));
    typeInto(QStringLiteral("form-name"), QStringLiteral(" Ibuprofen 400 "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return rowText() == QStringLiteral("Ibuprofen 400"); }));
    EXPECT_EQ(rowRequests(), 2);
    // Both saves went to this path, so the last request is the accepted one; its name has lost the
    // blanks typed around it.
    EXPECT_EQ(server.requestsTo(QStringLiteral("kit/rows/r1")).back().jsonBody(),
              Json({{"name", "Ibuprofen 400"}}));
}

} // namespace
} // namespace pos::test
