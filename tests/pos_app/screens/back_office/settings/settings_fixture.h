// The settings screens on the real services against the fake business server: a manager signed
// in, the registers of the fake devices, the locations of the fake catalogue and the fake's POS
// settings, receipt templates and currency.
#pragma once

#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/support/fake_devices.h"
#include "tests/support/fake_settings.h"

#include <QPlainTextEdit>

namespace pos::test {

class SettingsTest : public ModuleTest {
protected:
    SettingsTest()
    {
        catalogue.locations = {
            {{"id", "loc-1"}, {"name", "Main Street"}, {"type", "store"}, {"is_active", true}},
            {{"id", "loc-2"}, {"name", "Harbour"}, {"type", "store"}, {"is_active", true}},
        };
    }
    ~SettingsTest() override { server.fault(FakeAnswer::error(503, "shutting_down")); }

    template <class Screen>
    Screen* openScreen()
    {
        return open(new Screen(providers));
    }
    // The loader shows what it loaded: the content or the problem panel.
    bool loaded()
    {
        QCoreApplication::processEvents();
        return waitFor([&] { return !shown(QStringLiteral("manager-loading")); });
    }
    // A shown text as a person reads it, without the marks that keep its parts in their
    // direction.
    QString readText(const QString& name)
    {
        QString text = textOf(name);
        text.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
        return text;
    }
    QString factsOf(const QString& row) { return readText(row + QStringLiteral("-subtitle")); }
    // The row drawn in the muted look of an inactive record.
    bool dimmed(const QString& row)
    {
        QWidget* shownRow = shownOne(row);
        return shownRow && shownRow->property("disabled-look").toBool();
    }
    QString tooltipOf(const QString& name)
    {
        QWidget* widget = shownOne(name);
        return widget ? widget->toolTip() : QString();
    }
    // A page field's text.
    QString fieldText(const QString& name)
    {
        auto* field = shownOne<QLineEdit>(name);
        return field ? field->text() : QString();
    }
    void setField(const QString& name, const QString& text)
    {
        auto* field = shownOne<QLineEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setText(text);
    }
    // The page's error line under field `key`; empty when none shows.
    QString pageError(const QString& key)
    {
        auto* error = shownOne<app::ErrorText>(key + QStringLiteral("-error"));
        return error ? error->text().value_or(QString()) : QString();
    }
    // The requests of `method` to `apiPath`, oldest first.
    QList<RecordedRequest> sent(const QByteArray& method, const QString& apiPath) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server.requestsTo(apiPath))
            if (request.method == method)
                found << request;
        return found;
    }
    // Waits for a request of `method` to `apiPath` beyond `before`, and gives its body.
    Json awaitBody(const QByteArray& method, const QString& apiPath, qsizetype before = 0)
    {
        waitFor([&] { return sent(method, apiPath).size() > before; });
        const auto found = sent(method, apiPath);
        return found.size() > before ? found.back().jsonBody() : Json();
    }
    // The dialog's Save once the dialog is up.
    void saveDialog(const QString& key = QStringLiteral("form-save"))
    {
        ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
        press(key);
    }

    FakeDevices devices{server, backOffice};
    FakeSettings settings{server, backOffice, catalogue};
};

} // namespace pos::test
