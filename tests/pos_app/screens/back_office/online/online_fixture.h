// The online store's screens on the real services against the fake business server: a manager
// signed in, the fake online store beside the back office, and the screen in a page stack so
// it opens its order and form pages.
#pragma once

#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/fake_online_store.h"

#include <QComboBox>
#include <QFileDialog>

namespace pos::test {

class OnlineTest : public KitTest {
protected:
    OnlineTest() { signIn(); }
    // The store goes before the server: what the screens still ask is refused, not routed to it.
    ~OnlineTest() override { server.fault(FakeAnswer::error(503, "shutting_down")); }

    // The screen as the root of a page stack in the test window.
    template <class Screen>
    Screen* open()
    {
        auto* screen = new Screen(providers);
        show(new app::PageStack(screen));
        return screen;
    }
    bool loaded()
    {
        return waitFor([&] { return !window.shown(QStringLiteral("manager-loading")); });
    }
    QString shownText(const QString& name) { return window.text(name).value_or(QString()); }
    template <class W = QWidget>
    W* find(const QString& name)
    {
        return window.find<W>(name);
    }
    qsizetype requestsTo(const QString& path) const { return server.requestsTo(path).size(); }
    RecordedRequest lastRequestTo(const QString& path) const
    {
        return server.requestsTo(path).back();
    }
    // The open QFileDialog of chooseFile.
    static QFileDialog* picker()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = top->findChild<QFileDialog*>(QStringLiteral("choose-file")))
                if (dialog->isVisible())
                    return dialog;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    FakeOnlineStore store{server, backOffice};
};

} // namespace pos::test
