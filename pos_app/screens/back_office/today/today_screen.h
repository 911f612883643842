// The business function "today": takings so far against yesterday by now, the best sellers and
// the takings per location, as the server reports them. "Reload" ("today-refresh") loads the
// report again in place: the figures shown stay until the new ones arrive.
#pragma once

#include "pos_app/screens/common/window_layout.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QWidget>

class QStackedLayout;

namespace pos::app {

class ManagerLoaderBase;

class TodayScreen : public QWidget {
    Q_OBJECT
public:
    explicit TodayScreen(Providers& providers, QWidget* parent = nullptr);

    ManagerLoaderBase* loader() const { return m_loader; }

private:
    ManagerLoaderBase* m_loader;
};

// One loaded report, laid out again when the window's till layout or the language changes.
class TodayContent : public QWidget {
    Q_OBJECT
public:
    TodayContent(Providers& providers, TodayReport report, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    Providers& m_providers;
    TodayReport m_report;
    QStackedLayout* m_stack;
    std::optional<SellLayout> m_layout;
};

} // namespace pos::app
