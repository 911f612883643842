// Today's figures at a glance on the back-office home: the net, sales, average and returns
// against yesterday by now, the trend of the net and the five best sellers. The load belongs to
// the home page and outlives the panel, which the page builds anew on every change it follows.
#pragma once

#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/state/providers.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QStackedLayout;

namespace pos::app {

class AppLocalizations;

// One load of today's report at a time; a reload replaces it, and the answer of an older load
// that comes after the newer one started is dropped.
class TodayLoad : public QObject {
    Q_OBJECT
public:
    enum class State { loading, failed, loaded };
    using Load = ManagerRead<TodayReport>;

    // Today's report, as the sales reports' client reads it.
    static QCoro::Task<TodayReport> todayOf(const ManagerApi& api);

    // Starts the first load at once.
    explicit TodayLoad(Providers& providers, Load load = todayOf, QObject* parent = nullptr);

    // A new load; the state stays as it is until that load ends.
    void reload();

    State state() const { return m_state; }
    // The loaded report; null unless the state is loaded.
    const TodayReport* report() const { return m_report ? &*m_report : nullptr; }

signals:
    void changed();

private:
    QCoro::Task<> run();

    Providers& m_providers;
    Load m_load;
    State m_state = State::loading;
    std::optional<TodayReport> m_report;
    NewestRead* m_reads;
};

// From this window width on the figures stand four to a row, else two.
inline constexpr int todayFourPerRowFrom = 600;
// From this window width on the trend and the best sellers stand side by side.
inline constexpr int todaySideBySideFrom = 900;

// The panel's three faces, for a window `width` wide; the gallery draws them without a server.
QWidget* todayFiguresLoading(int width);
// "overview-unavailable", with "overview-retry" calling `retry`; no server text is shown.
QWidget* todayFiguresUnavailable(const AppLocalizations& l, bool offline,
                                 std::function<void()> retry);
QWidget* todayFigures(const AppLocalizations& l, const TodayReport& report, int width);

// Shows `load` as it stands, and again after each change of it, of the sync status while the
// load failed, and of the window's width past either step.
class TodayPanel : public QWidget {
    Q_OBJECT
public:
    TodayPanel(Providers& providers, TodayLoad& load, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLoad();
    int widthStep() const;

    Providers& m_providers;
    QPointer<TodayLoad> m_load; // the page may drop it before this panel goes
    QStackedLayout* m_stack;
    int m_widthStep = -1;
    Subscription m_syncWatch;
};

} // namespace pos::app
