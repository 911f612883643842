// Every write of the stock, purchasing, online and device screens, the codes the server makes and
// a new product, against the faults a person and a network make (write_fault_fixture.h). Each
// ends with one record at the server.
#include "pos_app/screens/back_office/kit/choose_file.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/online/online_catalog_screen.h"
#include "pos_app/screens/back_office/online/online_order_screen.h"
#include "pos_app/screens/back_office/online/online_store_settings_screen.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_form_screen.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_payables_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_return_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_app/screens/back_office/purchasing/suppliers_screen.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/stock/new_transfer_screen.h"
#include "pos_app/screens/back_office/stock/receive_delivery_screen.h"
#include "pos_app/screens/back_office/stock/stock_adjust_screen.h"
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"
#include "pos_app/screens/back_office/stock/transfer_detail_screen.h"
#include "pos_app/screens/back_office/stock/transfers_screen.h"
#include "pos_app/screens/back_office/stores/devices_screen.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"
#include "tests/pos_app/screens/back_office/write_fault_fixture.h"
#include "tests/support/fake_devices.h"
#include "tests/support/fake_online_store.h"
#include "tests/support/fake_purchasing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <functional>
#include <ostream>
#include <vector>

namespace pos::test {
namespace {

// Declared ahead because the two types need each other: a WriteCase holds a function that takes
// the fixture, and the fixture takes a WriteCase as its parameter, so WriteCase has to be complete
// first.
class WriteFaultsTest;

// What a screen does after an answer that may not have been recorded.
enum class After {
    // Loads what the server holds; a press again sends the same write.
    loadsAgain,
    // A form of what the person typed: it stays as typed for a press again, with nothing of the
    // server's to load.
    keepsTyped,
    // A form of a new record: kept as typed as well, and when a corrected try is refused it
    // offers the list the record is on.
    newRecord,
    // A switch: loaded again, it shows what the server holds, and a press again would ask the
    // opposite.
    toggles,
};

// One write as a person makes it: what opens the screen and fills it in (answering the path the
// write goes to), the controls pressed in turn (the last one sends), and a field of the form.
struct WriteCase {
    // testNameOf turns this into part of the test's name, dropping punctuation and spaces, so two
    // rows must still differ once that is done: GoogleTest refuses duplicate names.
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the name for a failing
    // parameter, where it would otherwise dump the struct's bytes.
    friend void PrintTo(const WriteCase& write, std::ostream* out) { *out << write.name; }
    // The path comes back without a leading slash, as the request checks put one in front
    // themselves. The server must already have a route for it and the method, or countRecords
    // fails the test.
    std::function<QString(WriteFaultsTest&)> ready;
    QByteArray method;
    // Never empty, since the test takes back() as the control that sends. Those before it are
    // tapped and settled one by one; the last is clicked by itself so that its spot and time are
    // known to the presses that follow.
    std::vector<const char*> presses;
    // When null, the edit-while-held fault runs as a plain held write, and the row is left out of
    // the corrected-after-a-loss tests.
    const char* field = nullptr; // typed into while the write runs, when the form has one
    After after = After::loadsAgain;
    // What opens the form or the choice again when it closed with a lost answer.
    const char* opens = nullptr;
    // A page opened with what it edits: after a refusal it has nothing of the server's to load.
    bool nothingToLoad = false;
    // Of a new record: the read of the list it is on, which a refused correction offers.
    const char* list = nullptr;
};

// Its members are public because the rows' lambdas and the free functions below drive the screen
// through them from outside the class. Each test gets a fresh fixture, so the count of records
// starts at zero.
class WriteFaultsTest : public WriteFaultFixture<StockLevelsTest>,
                        public ::testing::WithParamInterface<std::tuple<WriteCase, Fault>> {
public:
    WriteFaultsTest()
    {
        // Both variants the cases move, count and order have stock at loc-1 before a screen is
        // opened.
        setStock("v1", "loc-1", "12.000");
        setStock("v2", "loc-1", "5.000");
    }
    // The chooser is set through a free function and outlives the fixture. Left in place, it would
    // hand a later test in the same process a path inside a temporary directory that is already
    // deleted.
    ~WriteFaultsTest() override { app::setFileChooser({}); }

    // What the cases' own steps use.
    using StockLevelsTest::catalogue;
    using StockLevelsTest::levels;
    using StockLevelsTest::open;
    using StockLevelsTest::pick;
    using StockLevelsTest::providers;
    using StockLevelsTest::stack;
    using StockLevelsTest::typeScan;

    // `screen` pushed over a first page, so that closing it comes back there.
    template <class W>
    W* openOver(W* screen)
    {
        open(new QWidget);
        stack->push(screen);
        settle();
        return screen;
    }
    bool pressable(const QString& name)
    {
        // control gives back only what is shown, so a hidden control counts as not pressable, just
        // as an absent or disabled one does.
        QWidget* widget = control(name);
        return widget && widget->isEnabled();
    }
    void waitForControl(const QString& name)
    {
        ASSERT_TRUE(waitFor([&] { return pressable(name); })) << name.toStdString();
    }
    void tapControl(const QString& name)
    {
        waitForControl(name);
        // The control is looked up after the wait, since a reload may have put another widget in
        // its place. nextPressTime moves 10,000 ms on with each call, so taps in a row never read
        // as a double click.
        clickAt(control(name), nextPressTime());
        settle();
    }
    void typeIn(const QString& name, const QString& text)
    {
        waitForControl(name);
        auto* edit = control<QLineEdit>(name);
        ASSERT_TRUE(edit) << name.toStdString();
        // With the old text selected the keys replace it: 4 typed over 12 gives 4, not 124. Key
        // events also make the line edit emit textEdited, which setText does not.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The variant chosen through the picker that `add` opens.
    void addVariant(const char* add, const char* variantId)
    {
        tapControl(QString::fromLatin1(add));
        pick(QString::fromLatin1(variantId));
        settle();
    }
    void chooseIn(const char* box, const char* id)
    {
        // The box is awaited because a screen may build it only after its first load.
        ASSERT_TRUE(waitFor([&] { return control<QComboBox>(QString::fromLatin1(box)); })) << box;
        auto* choice = control<QComboBox>(QString::fromLatin1(box));
        // Matched by the item's data, the record's id, not by the text shown. findData gives -1
        // when no item has it, which ends the helper here.
        const int index = choice->findData(QString::fromLatin1(id));
        ASSERT_GE(index, 0) << id;
        choice->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a person's choice. A screen
        // that listens to that signal would otherwise never hear of the change.
        emit choice->activated(index);
        settle();
    }
    // Counts the writes the server records at `path`: what its route answered with success
    // (a key's answer given again never reaches it). While `holdWrites` is set, the answer of
    // the first is held.
    void countRecords(const QByteArray& method, const QString& path)
    {
        // Takes the route already standing for this method and path and puts a counting one over
        // it. The lambda keeps its own copy, because it runs long after this method has returned.
        // Call it after the case's ready, which names the path, and before the first press.
        FakeBusinessServer::Route route = server.route(method, path);
        ASSERT_TRUE(route) << path.toStdString();
        server.on(method, path, [this, route](const RecordedRequest& request) {
            // Counted as the route answers, before the answer is held or lost on its way back, so
            // records can be 1 while the screen still knows nothing of the outcome. A refusal has
            // a status of 300 or more and does not count.
            FakeAnswer answer = route(request);
            if (answer.mode() == FakeAnswer::Mode::respond && answer.status() < 300)
                ++records;
            // Reads the flag and clears it in one step, so only the first request is held. A
            // second one that got out would be answered at once and counted, and the test would
            // see two records.
            if (std::exchange(holdWrites, false))
                answer.held();
            return answer;
        });
    }
    // The write again as the person makes it: its last control where it stands now (a dialog may
    // cover it), opened again first when it went with the answer and the case names its opener.
    void pressAgain(const WriteCase& write)
    {
        // Three outcomes: the control still stands and is pressed; it went and its opener brings
        // it back, as with a pairing code's choice; or neither is there, as when a confirmation
        // closed and the row names no opener. Then nothing is pressed, and the test still expects
        // one record.
        const QString last = QString::fromLatin1(write.presses.back());
        if (!control(last) && write.opens && pressable(QString::fromLatin1(write.opens))) {
            tapControl(QString::fromLatin1(write.opens));
            waitForControl(last);
        }
        QWidget* again = control(last);
        if (!again)
            return;
        // Nothing pressable meets the pointer there (the page scrolled it away): pressed as
        // the person would after scrolling back.
        const QPoint spot = again->mapToGlobal(again->rect().center());
        // Aimed at the spot, not at the control, so a dialog or its barrier lying over the control
        // gets the press as it would from a real pointer.
        if (under(spot))
            clickWhereItStood(spot, nextPressTime());
        else
            clickAt(again, nextPressTime());
    }
    // Whether the screen asked the server for something after the first write to `path`.
    bool loadedAfter(const QByteArray& method, const QString& path) const
    {
        // Measured from the first write, where loadedAfterLast measures from the last. It serves
        // the plain press-again faults, where the question is whether the screen read anything
        // once the answer was lost.
        bool written = false;
        for (const RecordedRequest& request : server.requests()) {
            if (written && request.method == "GET")
                return true;
            // The slash in front makes the match start at a whole path segment: transfers does not
            // match a path ending in stock-transfers.
            written = written ||
                (request.method == method && request.path.endsWith(QStringLiteral("/") + path));
        }
        return false;
    }
    // Until the write and what follows it have ended.
    void settleWrites()
    {
        // Both halves are needed. Right after a click no write may be running yet, so !writing()
        // alone could pass too early; and records rises while the answer is still on its way, so
        // it alone says nothing of the screen. A write the server never records runs into the
        // wait's limit and fails.
        ASSERT_TRUE(waitFor([&] { return records > 0 && !writing(); }));
        settle();
    }
    // A file of `bytes`, answered by every open dialog from now on.
    void chooseFileOf(const QByteArray& bytes, const QString& name)
    {
        // The file closes as this returns, before a screen can open it. The chooser holds the path
        // by value and ignores the title and the filters it is given.
        const QString path = files.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        app::setFileChooser(
            [path](const QString&, const QStringList&) -> std::optional<QString> { return path; });
    }

    // The three fakes take references to the base's server and models. Bases are built before
    // members and destroyed after them, so those references hold for the fakes' whole life.
    FakePurchasing purchasing{server, backOffice, catalogue};
    FakeOnlineStore onlineStore{server, backOffice};
    FakeDevices devices{server, backOffice};
    QTemporaryDir files;
    // Raised only by the route countRecords installs; what ready sent before that does not count.
    int records = 0;
    // Good for one request: the test sets it just before the first press and the counting route
    // clears it.
    bool holdWrites = false;
};

// Only the status varies. The id t1 is repeated in openTransfer, in the detail screen it opens and
// in the path it returns, so the three change together.
Json transfer(const char* status)
{
    return {{"id", "t1"},
            {"number", 1},
            {"from_location_id", "loc-1"},
            {"to_location_id", "loc-2"},
            {"status", status},
            {"note", nullptr},
            {"items",
             {{{"variant_id", "v1"}, {"label", "Ibuprofen – 200 mg"}, {"quantity", "14.000"}}}}};
}

// Shared by the draft and the save-and-send rows, which post to the same path and differ only in
// the button. The note is left empty, as it is the field those rows edit later.
QString fillTransfer(WriteFaultsTest& t)
{
    t.open(new app::NewTransferScreen(t.providers));
    t.chooseIn("transfer-to", "loc-2");
    t.typeScan(QStringLiteral("590123"));
    return QStringLiteral("transfers");
}

// The status has to be one from which the step can be taken: draft for send and cancel, sent for
// receive. The list lies under the detail page, so closing the detail has somewhere to return to.
QString openTransfer(WriteFaultsTest& t, const char* status, const char* step)
{
    t.catalogue.transfers = Json::array({transfer(status)});
    t.open(new app::TransfersScreen(t.providers));
    t.stack->push(new app::TransferDetailScreen(t.providers, "t1"));
    return QStringLiteral("transfers/t1/") + QString::fromLatin1(step);
}

// The count is started at the fake, not through the screen, so the screen's own write is the one
// under test. A quantity is typed into the first line so there is something unsaved; the save row
// later edits count-v2, another line.
QString openCount(WriteFaultsTest& t, const char* step)
{
    const QString id = QString::fromStdString(t.levels.startCount("loc-1"));
    t.open(new app::StockCountsScreen(t.providers));
    t.tapControl(QStringLiteral("count-row-") + id);
    t.typeIn(QStringLiteral("count-v1"), QStringLiteral("4"));
    return QStringLiteral("stock-counts/%1/%2").arg(id, QString::fromLatin1(step));
}

QString openOrder(WriteFaultsTest& t, const char* status, const char* step)
{
    // A reference, not a copy: the status set below has to change the order the fake will serve.
    Json& order =
        t.purchasing.addOrder("sup-1", "loc-1",
                              {{{"variant_id", "v1"}, {"quantity", "12"}, {"unit_cost", 450}},
                               {{"variant_id", "v2"}, {"quantity", "24"}, {"unit_cost", 120}}});
    order["status"] = status;
    const QString id = QString::fromStdString(order["id"]);
    t.openOver(new app::PurchaseOrderScreen(t.providers, id));
    // The two rows that receive goods pass an empty step and ignore this path, because their write
    // goes to goods-receipts.
    return QStringLiteral("purchase-orders/%1/%2").arg(id, QString::fromLatin1(step));
}

// The variant comes before the quantity and the cost, whose fields belong to the line it adds.
// Shared by the draft and the send rows, which differ only in the button pressed.
QString fillOrderForm(WriteFaultsTest& t)
{
    t.openOver(new app::PurchaseOrderFormScreen(t.providers));
    t.chooseIn("po-supplier", "sup-1");
    t.chooseIn("po-location", "loc-1");
    t.addVariant("lines-add", "v1");
    t.typeIn(QStringLiteral("line-1-quantity"), QStringLiteral("10"));
    t.typeIn(QStringLiteral("line-1-cost"), QStringLiteral("4.50"));
    return QStringLiteral("purchase-orders");
}

// The bill leaves the supplier something to be paid. Waiting for the edit button means the account
// has loaded before the caller goes on. The path serves the edit and the archive; the payment row
// ignores it.
QString openSupplier(WriteFaultsTest& t)
{
    t.purchasing.addEntry("sup-1", "bill", 100000, 0, QDate(2026, 3, 1));
    t.openOver(new app::SupplierScreen(t.providers, QStringLiteral("sup-1")));
    t.waitForControl(QStringLiteral("supplier-edit"));
    return QStringLiteral("suppliers/sup-1");
}

// The order starts unpaid, in the status the step starts from: pending to confirm,
// out_for_delivery to collect the payment.
QString openOnlineOrder(WriteFaultsTest& t, const char* status, const char* step)
{
    t.onlineStore.orders = Json::array({{{"id", "o1"},
                                         {"reference", "WEB-o1"},
                                         {"customer_name", "Amina"},
                                         {"status", status},
                                         {"payment_status", "unpaid"},
                                         {"total", 2500},
                                         {"items", Json::array()}}});
    t.open(new app::OnlineOrderScreen(t.providers, QStringLiteral("o1")));
    return QStringLiteral("online-orders/o1/") + QString::fromLatin1(step);
}

// One product, unpublished and without a photo, in the online catalogue.
void openCatalog(WriteFaultsTest& t)
{
    // The name is part of the control names the rows press, online-Zinc and photo-Zinc, while the
    // id is part of the paths they write to.
    t.onlineStore.addProduct({{"id", "p1"},
                              {"name", "Zinc"},
                              {"price", 150},
                              {"has_image", false},
                              {"is_active", true},
                              {"online_published", false}});
    t.open(new app::OnlineCatalogScreen(t.providers));
}

// The members are filled by position, so a row that names a list also spells out nullptr and false
// for opens and nothingToLoad. A member put into the middle of WriteCase would shift them. Each
// row is run under six faults and six bursts, and once more if it has a field.
const WriteCase writes[] = {
    {"a new transfer saved as a draft",
     fillTransfer,
     "POST",
     {"transfer-save-draft"},
     "transfer-note",
     After::newRecord,
     nullptr,
     false,
     "transfers"},
    {"a new transfer saved and sent",
     fillTransfer,
     "POST",
     {"transfer-save-send"},
     "transfer-note",
     After::newRecord,
     nullptr,
     false,
     "transfers"},
    {"a transfer sent",
     [](WriteFaultsTest& t) { return openTransfer(t, "draft", "send"); },
     "POST",
     {"transfer-send", "confirm-yes"}},
    {"a transfer received",
     [](WriteFaultsTest& t) { return openTransfer(t, "sent", "receive"); },
     "POST",
     {"transfer-receive", "confirm-yes"}},
    {"a transfer cancelled",
     [](WriteFaultsTest& t) { return openTransfer(t, "draft", "cancel"); },
     "POST",
     {"transfer-cancel", "confirm-yes"}},
    {"a delivery received",
     [](WriteFaultsTest& t) {
         t.open(new app::ReceiveDeliveryScreen(t.providers));
         t.chooseIn("receive-supplier", "sup-1");
         t.typeScan(QStringLiteral("590123"));
         // Posted here, but the list a refused correction offers is read from stock-movements: the
         // two paths of a row need not agree.
         return QStringLiteral("goods-receipts");
     },
     "POST",
     {"receive-record"},
     "receive-reference",
     After::newRecord,
     nullptr,
     false,
     "stock-movements"},
    {"a stock count started",
     [](WriteFaultsTest& t) {
         // Starting takes two presses, one to open the choice and one to send. The row names no
         // opener, so if the choice closes with a lost answer nothing is pressed again.
         t.open(new app::StockCountsScreen(t.providers));
         return QStringLiteral("stock-counts");
     },
     "POST",
     {"count-new", "count-start"}},
    {"a stock count's lines saved",
     [](WriteFaultsTest& t) { return openCount(t, "lines"); },
     "PUT",
     {"count-save"},
     "count-v2"},
    {"a stock count completed",
     [](WriteFaultsTest& t) { return openCount(t, "complete"); },
     "POST",
     {"count-complete", "confirm-yes"}},
    {"a stock count cancelled",
     [](WriteFaultsTest& t) { return openCount(t, "cancel"); },
     "POST",
     {"count-cancel", "confirm-yes"}},
    {"a stock adjustment",
     [](WriteFaultsTest& t) {
         t.openOver(new app::StockAdjustScreen(t.providers));
         t.chooseIn("adjust-location", "loc-1");
         t.chooseIn("adjust-reason", "found");
         t.addVariant("adjust-add", "v1");
         // The same field is the one corrected later, where a 1 in front makes the 2 a 12, still a
         // quantity that reads.
         t.typeIn(QStringLiteral("adjust-line-0-quantity"), QStringLiteral("2"));
         return QStringLiteral("stock-adjustments");
     },
     "POST",
     {"adjust-save"},
     "adjust-line-0-quantity",
     After::newRecord,
     nullptr,
     false,
     "stock-movements"},
    {"a new supplier",
     [](WriteFaultsTest& t) {
         t.openOver(new app::SuppliersScreen(t.providers));
         t.tapControl(QStringLiteral("supplier-add"));
         t.typeIn(QStringLiteral("form-name"), QStringLiteral("Delta Medical"));
         // Though this creates a record, the row is marked loadsAgain: after a refused correction
         // the test expects a fresh read, not an offer of a list.
         return QStringLiteral("suppliers");
     },
     "POST",
     {"form-save"},
     "form-name",
     After::loadsAgain,
     "supplier-add"},
    {"a supplier edited",
     [](WriteFaultsTest& t) {
         const QString path = openSupplier(t);
         t.tapControl(QStringLiteral("supplier-edit"));
         t.typeIn(QStringLiteral("form-name"), QStringLiteral("Acme Health Ltd"));
         return path;
     },
     "PATCH",
     {"form-save"},
     "form-name",
     After::loadsAgain,
     "supplier-edit"},
    {"a supplier archived",
     [](WriteFaultsTest& t) { return openSupplier(t); },
     "DELETE",
     {"supplier-archive", "confirm-yes"}},
    {"a supplier paid from the account",
     [](WriteFaultsTest& t) {
         openSupplier(t);
         t.tapControl(QStringLiteral("supplier-pay"));
         // Small against a bill of 100000, so the supplier is still owed money after the payment
         // and a second one would be possible.
         t.typeIn(QStringLiteral("form-amount"), QStringLiteral("10"));
         return QStringLiteral("supplier-payments");
     },
     "POST",
     {"form-save"},
     "form-amount",
     After::loadsAgain,
     "supplier-pay"},
    {"a supplier paid from the payables",
     [](WriteFaultsTest& t) {
         t.purchasing.addEntry("sup-1", "bill", 100000, 0, QDate(2026, 3, 1));
         t.openOver(new app::SupplierPayablesScreen(t.providers));
         // The control is named after the supplier, so it depends on the name the fake gives
         // sup-1.
         t.tapControl(QStringLiteral("payable-Acme Health-pay"));
         t.typeIn(QStringLiteral("pay-amount"), QStringLiteral("10"));
         return QStringLiteral("supplier-payments");
     },
     "POST",
     {"pay-save"},
     "pay-amount",
     After::loadsAgain,
     "payable-Acme Health-pay"},
    {"a purchase order saved as a draft",
     fillOrderForm,
     "POST",
     {"po-draft"},
     "po-note",
     After::newRecord,
     nullptr,
     false,
     "purchase-orders"},
    {"a purchase order saved and sent",
     fillOrderForm,
     "POST",
     {"po-send"},
     "po-note",
     After::newRecord,
     nullptr,
     false,
     "purchase-orders"},
    {"a purchase order sent",
     [](WriteFaultsTest& t) { return openOrder(t, "draft", "order"); },
     "POST",
     {"po-order"}},
    {"a purchase order cancelled",
     [](WriteFaultsTest& t) { return openOrder(t, "ordered", "cancel"); },
     "POST",
     {"po-cancel", "confirm-yes"}},
    {"a purchase order closed short",
     [](WriteFaultsTest& t) { return openOrder(t, "partially_received", "close"); },
     "POST",
     {"po-close-short", "confirm-yes"}},
    {"what arrived of a purchase order received",
     [](WriteFaultsTest& t) {
         openOrder(t, "ordered", "");
         return QStringLiteral("goods-receipts");
     },
     "POST",
     {"po-receive"}},
    // The next receipt's fields start from what is still outstanding: a press that got through
    // would receive the rest.
    {"part of what arrived of a purchase order received",
     [](WriteFaultsTest& t) {
         openOrder(t, "ordered", "");
         // Less than either line orders, 12 or 24, so the order stays open after the receipt.
         t.typeIn(QStringLiteral("receive-poi-1001"), QStringLiteral("1"));
         return QStringLiteral("goods-receipts");
     },
     "POST",
     {"po-receive"},
     "receive-poi-1001"},
    {"a supplier return",
     [](WriteFaultsTest& t) {
         t.openOver(new app::SupplierReturnScreen(t.providers, QStringLiteral("sup-1")));
         t.chooseIn("return-location", "loc-1");
         t.addVariant("lines-add", "v1");
         t.typeIn(QStringLiteral("line-1-cost"), QStringLiteral("4.50"));
         return QStringLiteral("supplier-returns");
     },
     "POST",
     {"return-save"},
     "return-reason",
     After::newRecord,
     nullptr,
     false,
     "suppliers/sup-1/statement"},
    {"an online store's settings saved",
     [](WriteFaultsTest& t) {
         // The page is filled from what was loaded before it opened, so the row sets nothingToLoad
         // and no read is expected after a refused correction.
         t.onlineStore.stores = {{{"location", {{"id", "loc-1"}, {"name", "Harbour"}}},
                                  {"store", {{"slug", "harbour"}, {"is_published", false}}}}};
         t.open(new app::OnlineStoreSettingsScreen(t.providers));
         t.tapControl(QStringLiteral("store-Harbour"));
         return QStringLiteral("online-stores/loc-1");
     },
     "PUT",
     {"store-save"},
     "store-name",
     After::keepsTyped,
     nullptr,
     true},
    {"a product published online",
     [](WriteFaultsTest& t) {
         openCatalog(t);
         return QStringLiteral("products/p1/online");
     },
     "PUT",
     {"online-Zinc"},
     nullptr,
     After::toggles},
    {"a product's photo sent",
     [](WriteFaultsTest& t) {
         // The chooser must be in place before the photo button is pressed, since the open dialog
         // is answered through it.
         t.chooseFileOf("not really a png", QStringLiteral("zinc.png"));
         openCatalog(t);
         return QStringLiteral("products/p1/image");
     },
     "POST",
     {"photo-Zinc"}},
    {"an online order confirmed",
     [](WriteFaultsTest& t) { return openOnlineOrder(t, "pending", "confirm"); },
     "POST",
     {"order-confirm"}},
    {"an online order's payment on delivery",
     [](WriteFaultsTest& t) {
         // The path is kept from the order, as the collect form adds nothing to it. The form's
         // opener, order-collect, is named in the row so it can be tapped again after a lost
         // answer.
         const QString path = openOnlineOrder(t, "out_for_delivery", "collect");
         t.tapControl(QStringLiteral("order-collect"));
         t.typeIn(QStringLiteral("collect-amount"), QStringLiteral("25"));
         return path;
     },
     "POST",
     {"collect-save"},
     "collect-amount",
     After::loadsAgain,
     "order-collect"},
    {"a till's pairing code",
     [](WriteFaultsTest& t) {
         t.openOver(new app::DevicesScreen(t.providers));
         return QStringLiteral("locations/loc-1/device-pairing-codes");
     },
     "POST",
     {"device-pairing-code", "choose-loc-1"},
     nullptr,
     After::loadsAgain,
     "device-pairing-code"},
    {"a new product",
     [](WriteFaultsTest& t) {
         t.openOver(new app::AddProductScreen(t.providers, std::nullopt));
         t.typeIn(QStringLiteral("product-name"), QStringLiteral("Zinc drops"));
         t.typeIn(QStringLiteral("product-price"), QStringLiteral("4.50"));
         return QStringLiteral("products");
     },
     "POST",
     {"product-save"},
     "product-name",
     After::newRecord,
     nullptr,
     false,
     "products"},
    {"a barcode made for a new product",
     [](WriteFaultsTest& t) {
         t.openOver(new app::AddProductScreen(t.providers, std::nullopt));
         // No form field takes part, so the row has none and the corrected-after-a-loss tests skip
         // it.
         return QStringLiteral("barcodes/generate");
     },
     "POST",
     {"product-barcode-generate"},
     nullptr,
     After::keepsTyped},
};

// The corrected-after-a-loss fault needs a line edit to change, so only these rows can run under
// it. The rows are copied, and the table stays as it is.
std::vector<WriteCase> writesWithAField()
{
    std::vector<WriteCase> forms;
    std::copy_if(std::begin(writes), std::end(writes), std::back_inserter(forms),
                 [](const WriteCase& write) { return write.field != nullptr; });
    return forms;
}

// Runs in a fixed order: ready opens and fills the screen, the route is wrapped for counting, the
// fault is armed, the leading controls are tapped and the last one is clicked. The switch then
// plays out the fault, and whatever happened the server must hold one record.
TEST_P(WriteFaultsTest, TheServerRecordsTheWriteOnce)
{
    const auto& [write, fault] = GetParam();
    const QString path = write.ready(*this);
    // A fatal assertion inside a helper returns from that helper alone, so the test has to ask
    // before it builds on the result.
    ASSERT_FALSE(HasFatalFailure());
    countRecords(write.method, path);
    // These act on the answer after the route has run, so the write is recorded and only the news
    // of it is lost. A count of 1 loses one answer and lets the next press hear the truth; -1
    // loses each answer, the second press's too.
    if (fault == Fault::droppedThenAgain || fault == Fault::droppedEveryTime)
        server.http().afterHandling(FakeAnswer::drop(), write.method, path,
                                    fault == Fault::droppedEveryTime ? -1 : 1);
    if (fault == Fault::badGateway || fault == Fault::correctedAfterALoss)
        server.http().afterHandling(FakeAnswer::error(502, "bad_gateway"), write.method, path, 1);
    // Set after ready has finished, so the hold is kept for the write under test.
    holdWrites = fault == Fault::twiceWhileHeld || fault == Fault::editWhileHeld;

    // Stops one short of the end: for transfer-send and confirm-yes only transfer-send is tapped
    // here.
    for (std::size_t i = 0; i + 1 < write.presses.size(); ++i)
        tapControl(QString::fromLatin1(write.presses[i]));
    const QString last = QString::fromLatin1(write.presses.back());
    waitForControl(last);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* trigger = control(last);
    // Taken in screen coordinates before the click, because the click may close the dialog or move
    // the control. Later presses go to this spot, whatever stands there by then.
    const QPoint spot = trigger->mapToGlobal(trigger->rect().center());
    const quint64 time = nextPressTime();
    clickAt(trigger, time);
    switch (fault) {
    case Fault::twiceInOneTurn:
        // The event loop has not turned since the first click, so the screen must already refuse a
        // second press by itself. On the events' clock it comes after the first release at time +
        // 5 and well inside the 400 ms double-click interval.
        clickWhereItStood(spot, time + 30);
        break;
    case Fault::twiceWhileHeld:
    case Fault::editWhileHeld:
        // Waits until the server has the write and holds its answer. Pressing earlier could land
        // before the request went out, which is the other fault.
        server.http().waitForHeld(1);
        if (fault == Fault::twiceWhileHeld) {
            clickWhereItStood(spot, time + 50);
        } else if (write.field) {
            // The field may have gone while the write runs; then nothing is typed and the case
            // goes on as a held write.
            if (auto* field = control<QLineEdit>(QString::fromLatin1(write.field))) {
                field->setFocus();
                QTest::keyClicks(field, QStringLiteral("9"));
            }
        }
        // Lets the screen act on the press or the edit while the write still runs. With the answer
        // released first, the second press could meet a finished write.
        settle();
        server.releaseHeld();
        break;
    case Fault::droppedThenAgain:
    case Fault::droppedEveryTime:
    case Fault::badGateway:
        settleWrites();
        // The HTTP layer may have sent a request dropped once again by itself, under its key:
        // then the write succeeded and a press now would be a new one.
        if (fault != Fault::droppedThenAgain)
            EXPECT_TRUE(toldMaybeRecorded());
        // Not told so, the screen took the write as done. Pressing again would be a second,
        // intended write and would rightly make two records.
        if (!toldMaybeRecorded())
            break;
        if (write.after != After::keepsTyped && write.after != After::newRecord)
            EXPECT_TRUE(loadedAfter(write.method, path)) << "what the server holds is shown";
        if (write.after == After::toggles) {
            // The product began unpublished and the lost write published it, so the reloaded
            // switch must be on. A press now would ask to unpublish, so this row ends here.
            EXPECT_TRUE(control<QAbstractButton>(last)->isChecked()) << "what the server holds";
            break;
        }
        pressAgain(write);
        break;
    // The second try carries changed content under the first try's key. The server must refuse it
    // as a conflict, neither recording it nor repeating the first answer as if it were this one's.
    case Fault::correctedAfterALoss: {
        settleWrites();
        ASSERT_TRUE(toldMaybeRecorded());
        const QString named = QString::fromLatin1(write.field);
        // The form closed with the lost answer, so it has to be opened again before its field can
        // be corrected.
        if (write.opens && !pressable(named)) {
            // Recorded and shown so (a payment taken), the form is offered no more.
            if (!pressable(QString::fromLatin1(write.opens))) {
                EXPECT_TRUE(loadedAfter(write.method, path)) << "what the server holds is shown";
                break;
            }
            tapControl(QString::fromLatin1(write.opens));
        }
        auto* field = control<QLineEdit>(named);
        ASSERT_TRUE(field && field->isEnabled()) << "the form is there to be corrected";
        // A digit in front keeps a name a name, and an amount or a quantity one that reads.
        field->setFocus();
        // Moves the cursor to the front without selecting, so the digit is added and nothing is
        // replaced: 10 becomes 110, and Delta Medical becomes 1Delta Medical.
        field->home(false);
        QTest::keyClicks(field, QStringLiteral("1"));
        const QString typed = field->text();
        // pressAgain clicks whatever lies at the spot, and a snack bar still there would take the
        // press. It also means that a snack bar seen afterwards belongs to the refusal.
        app::SnackBar::of(&window.window())->dismiss();
        pressAgain(write);
        settle();
        ASSERT_TRUE(waitFor([&] { return !writing(); }));
        settle();
        EXPECT_TRUE(told(l.apiErrorIdempotencyConflict()));
        // Every newRecord row with a field must name its list, as it is turned into a string here
        // without a check for null.
        if (write.after == After::newRecord)
            expectListOffered(named, typed, QString::fromLatin1(write.list));
        else if (!write.nothingToLoad)
            // The read goes out as the refusal is shown; its request may reach the server some
            // turns of the loop later.
            EXPECT_TRUE(waitFor([&] { return loadedAfterLast(write.method, path); }))
                << "what the server holds is shown";
        break;
    }
    default: {
        // value() throws for a fault that has neither a case above nor an entry in burstOf, so a
        // new fault needs one or the other.
        const Burst burst = burstOf(fault).value();
        settleWrites();
        // Taken once the first write has ended, and over every path: a later press that lands on
        // some other control and sends a different write is caught too.
        const qsizetype sent = writesSent();
        // Times count on from the first press: three presses 250 ms apart fall at time, time + 250
        // and time + 500. The screen settles between them, so each meets what the one before left.
        pressTheRest(burst, spot, time);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(writesSent(), sent) << "the later presses sent nothing";
        break;
    }
    }
    // For the faults that press during the write this is the first wait for its end; for the
    // others it gathers up what the last press set off.
    settleWrites();
    EXPECT_EQ(records, 1);
    // Only here must the request itself be single. After a lost answer the same write may reach
    // the server twice under one key and still be one record, so those faults are judged by
    // records alone.
    if (fault == Fault::twiceInOneTurn || fault == Fault::twiceWhileHeld ||
        fault == Fault::editWhileHeld)
        EXPECT_EQ(requests(write.method, path), 1) << "the second press sent nothing";
}

// For example, "a stock count's lines saved" held during a second click becomes
// AStockCountSLinesSaved_TwiceWhileHeld: the apostrophe is dropped and the letter after it is
// capitalised.
std::string caseName(const ::testing::TestParamInfo<std::tuple<WriteCase, Fault>>& info)
{
    return testNameOf(std::get<0>(info.param).name) + "_" + faultTestName(std::get<1>(info.param));
}

// The corrected-after-a-loss fault is left out here because it would also meet rows without a
// field; it has its own instantiation below.
INSTANTIATE_TEST_SUITE_P(
    EveryWrite, WriteFaultsTest,
    ::testing::Combine(::testing::ValuesIn(writes),
                       ::testing::Values(Fault::twiceInOneTurn, Fault::twiceWhileHeld,
                                         Fault::editWhileHeld, Fault::droppedThenAgain,
                                         Fault::droppedEveryTime, Fault::badGateway)),
    caseName);

// A suite of its own, so the bursts can be filtered by the prefix PressesInARow.
INSTANTIATE_TEST_SUITE_P(PressesInARow, WriteFaultsTest,
                         ::testing::Combine(::testing::ValuesIn(writes),
                                            ::testing::ValuesIn(everyBurst)),
                         caseName);

// Adds one test for each row that has a field; a new row with a field joins without a change here.
INSTANTIATE_TEST_SUITE_P(EveryForm, WriteFaultsTest,
                         ::testing::Combine(::testing::ValuesIn(writesWithAField()),
                                            ::testing::Values(Fault::correctedAfterALoss)),
                         caseName);

} // namespace
} // namespace pos::test
