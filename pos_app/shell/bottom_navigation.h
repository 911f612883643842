// The navigation of narrow windows: a bar of up to five items at the bottom, and the sheet of
// the places that did not fit behind its "more" item.
#pragma once

#include "pos_app/screens/common/bottom_sheet.h"
#include "pos_app/shell/shell_navigation.h"

#include <QDialog>
#include <QWidget>

#include <functional>

namespace pos::app {

class Providers;

using Navigate = std::function<void(const QString& path)>;

class BottomNavigation : public QWidget {
    Q_OBJECT
public:
    BottomNavigation(Providers& providers, BottomBar bar, Destination current, Navigate navigate,
                     QWidget* parent = nullptr);

    const BottomBar& bar() const { return m_bar; }
    // Opens the sheet of the places behind "more", as choosing that item does.
    QDialog* openMoreSheet();

private:
    Providers& m_providers;
    BottomBar m_bar;
    Destination m_current;
    Navigate m_navigate;
};

// A modal sheet at the bottom of the window: "More", one row per place, and the support entry
// when support is offered as a menu entry.
class MoreSheet : public BottomSheet {
    Q_OBJECT
public:
    MoreSheet(Providers& providers, const std::vector<Destination>& places, Destination current,
              Navigate navigate, QWidget* owner);
};

} // namespace pos::app
