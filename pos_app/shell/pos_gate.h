// The gate: from the device stage to the signed-in cashier and the open shift, it shows the
// screen the till needs next, and the routed page only once a shift is open.
#pragma once

#include "pos_app/state/view_watch.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <string>

class QStackedLayout;

namespace pos::app {

class PosGate : public QWidget {
    Q_OBJECT
public:
    // What the gate shows, in the order its rows are tried.
    enum class Row {
        accountGate,
        waitingForRegister,
        blocked,
        signIn,
        businessHome,
        openShift,
        routedPage,
        loadingShift,
        databaseProblem,
        error,
        loading,
    };

    // `routedPage` makes the routed page each time an open shift lets it show; the page is
    // deleted whenever the gate shows something else.
    PosGate(Providers& providers, std::function<QWidget*()> routedPage, QWidget* parent = nullptr);

    Row row() const { return m_shown.row; }
    QWidget* currentScreen() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct View {
        View(Row shown = Row::loading, std::exception_ptr failure = nullptr)
            : row(shown), error(std::move(failure))
        {
        }
        Row row;
        std::exception_ptr error;
        bool operator==(const View&) const = default;
    };

    void rebuild();
    std::optional<View> decide();
    View decideReady();
    void startNewPersonOnSell(const std::string& userId);
    void show(const View& view);
    QWidget* make(const View& view);

    Providers& m_providers;
    std::function<QWidget*()> m_routedPage;
    ViewWatch m_watch;
    QStackedLayout* m_stack;
    View m_shown;
    bool m_hasShown = false;
    std::string m_lastStaffId; // who signed in last on this till; empty before anyone did
    std::optional<Subscription> m_keepSyncAlive;
};

} // namespace pos::app
