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
    QString shownText(const QString& name)
    {
        auto* text = find<app::ThemedText>(name);
        return text && text->isVisibleTo(&window.window()) ? text->text() : QString();
    }
    // The one shown: a reload keeps the old content until the new one is in, and deletes it
    // only later.
    template <class W = QWidget>
    W* find(const QString& name)
    {
        const auto found = window.window().findChildren<W*>(name);
        for (W* widget : found)
            if (widget->isVisibleTo(&window.window()))
                return widget;
        return found.isEmpty() ? nullptr : found.first();
    }
    bool shown(const QString& name)
    {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(&window.window());
    }
    bool enabled(const QString& name)
    {
        QWidget* widget = find(name);
        return widget && widget->isEnabled();
    }
    // Presses the shown button once it can be pressed.
    void tap(const QString& name)
    {
        ASSERT_TRUE(waitFor([&] {
            auto* button = find<QAbstractButton>(name);
            return button && button->isVisibleTo(&window.window()) && button->isEnabled();
        })) << name.toStdString();
        find<QAbstractButton>(name)->click();
        QCoreApplication::processEvents();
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
