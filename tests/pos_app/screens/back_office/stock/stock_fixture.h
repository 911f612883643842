// The stock screens on the real services against the fake business server: a small catalogue
// with a single's code, a pack's code and a code the server spells with leading zeros, four
// locations (one closed, one whose name starts with digits), a supplier, and the scanned-lines
// editor alone on a page for the tests of the editor.
#pragma once

#include "pos_app/data/device_values.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/stock/scanned_lines_editor.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/keyboard_scanner_listener.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_stock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace pos::test {

class StockTest : public KitTest {
protected:
    StockTest()
    {
        app::installScreenParts(providers);
        catalogue.locations = {
            {{"id", "loc-1"}, {"name", "Main street"}, {"type", "store"}, {"is_active", true}},
            {{"id", "loc-2"}, {"name", "Warehouse"}, {"type", "warehouse"}, {"is_active", true}},
            {{"id", "loc-3"}, {"name", "Old town"}, {"type", "store"}, {"is_active", false}},
            {{"id", "loc-5"}, {"name", "5th Avenue"}, {"type", "store"}, {"is_active", true}}};
        catalogue.suppliers = {{{"id", "sup-1"}, {"name", "Acme Health"}}};
        catalogue.products = {
            product(
                "p1", "Ibuprofen", "v1", "200 mg", {"590123", "00123"},
                {{{"id", "pk1"}, {"name", "Box"}, {"quantity", "12.000"}, {"barcode", "590999"}}}),
            product(
                "p2", "Plasters", "v2", nullptr, {"4001"},
                {{{"id", "pk2"}, {"name", "Strip"}, {"quantity", "0.333"}, {"barcode", "4009"}}})};
        signIn();
    }

    static Json product(const char* id, const char* name, const char* variant, Json variantName,
                        std::vector<std::string> codes, Json packs)
    {
        Json barcodes = Json::array();
        for (const std::string& code : codes)
            barcodes.push_back({{"code", code}});
        return {{"id", id},
                {"name", name},
                {"is_active", true},
                {"variants",
                 {{{"id", variant},
                   {"name", variantName},
                   {"sku", nullptr},
                   {"price", 500},
                   {"barcodes", barcodes},
                   {"pack_sizes", packs},
                   {"stock", Json::array()}}}}};
    }

    void setTillLocation(const Json& location)
    {
        awaitTask(app::DeviceValueAccess::setJson(db(), "location", location));
    }

    // `screen` as the first page of a stack, inside the wedge listener as a routed page is.
    template <class W>
    W* open(W* screen)
    {
        delete m_opened;
        settle();
        stack = new app::PageStack(screen);
        m_opened = show(new app::KeyboardScannerListener(stack, providers));
        window.window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window.window()));
        return screen;
    }
    // The editor alone on a page, over lines the test reads.
    app::ScannedLinesEditor* openEditor()
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        editor = new app::ScannedLinesEditor(providers, lines, [this] { ++changes; });
        column->addWidget(editor);
        column->addStretch(1);
        open(page);
        return editor;
    }

    QLineEdit* scanField() const { return window.find<QLineEdit>(QStringLiteral("scan-field")); }
    // A code typed into the scan field and submitted, as a person or a wedge scanner does.
    void typeScan(const QString& code)
    {
        QLineEdit* field = scanField();
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Keys through the window to whatever has the focus, as a wedge scanner types them.
    void wedgeScan(const QString& code)
    {
        for (QChar c : code)
            QTest::keyClick(window.window().windowHandle(), c.toLatin1());
        QTest::keyClick(window.window().windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // A code from the till's scanners (serial, Bluetooth, camera).
    void hardwareScan(const QString& code)
    {
        providers.read(app::barcodeSourceProvider)->add(code);
        QCoreApplication::processEvents();
    }
    qsizetype lookups(const QString& code) const
    {
        return server.requestsTo(QStringLiteral("barcodes/") + code).size();
    }
    qsizetype posts(const QString& path) const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : server.requestsTo(path))
            count += request.method == "POST";
        return count;
    }
    QString quantityOf(const QString& code) const
    {
        auto* button = window.find<QAbstractButton>(QStringLiteral("line-%1-quantity").arg(code));
        return button ? button->text() : QString();
    }
    QString errorText(const QString& key = QStringLiteral("scan-error")) const
    {
        return window.text(key).value_or(QString());
    }
    // Without the marks that set a figure or a name in a run of its own.
    static QString plain(QString text)
    {
        for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
            text.remove(QChar(mark));
        return text;
    }
    QString figure(const QString& key) const
    {
        return plain(window.text(key).value_or(QStringLiteral("<none>")));
    }
    QComboBox* choice(const QString& key) const { return window.find<QComboBox>(key); }
    void choose(const QString& key, const QString& id)
    {
        QComboBox* box = choice(key);
        ASSERT_TRUE(box) << key.toStdString();
        const int index = box->findData(id);
        ASSERT_GE(index, 0) << id.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        QCoreApplication::processEvents();
    }
    // Waits for the held answers' requests and lets the answers go.
    void releaseHeldAnswers()
    {
        int released = 0;
        processEventsUntil([&] {
            released += server.releaseHeld();
            return released > 0;
        });
        settle();
    }
    FakeCatalogue catalogue{server, backOffice};
    FakeStock stock{server, backOffice, catalogue};
    app::PageStack* stack = nullptr;
    app::ScannedLinesEditor* editor = nullptr;
    std::vector<app::ScannedLine> lines;
    int changes = 0;

private:
    QPointer<QWidget> m_opened;
};

} // namespace pos::test
