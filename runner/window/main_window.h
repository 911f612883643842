// The program's one main window: where it opens, full screen, and placing the customer display.
#pragma once

#include "pos_app/platform/window_placement.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScreen;

namespace pos::app {

class PlacementStore;

// Made hidden; placed once from the stored placement, then shown once, so the user never sees
// it jump. Its placement and full-screen state are stored when it closes and whenever full
// screen changes, never while it is merely moved or resized.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr auto title = "Rovalen+";
    static constexpr QRect createdGeometry{10, 10, 1280, 720};

    // The customer display's window once the application has opened it, else none.
    using DisplayWindow = std::function<QWidget*()>;

    MainWindow(PlacementStore& store, DisplayWindow displayWindow);
    ~MainWindow() override;

    void setView(std::unique_ptr<QWidget> view);

    void restorePlacement();
    void showPlaced();

    // Nothing happens (and nothing is stored) when the state does not change.
    void setFullScreen(bool fullScreen);
    bool fullScreen() const { return m_fullScreen; }
    void savePlacement();

    // Places the display on the first screen other than this window's, frameless over all of it,
    // else shows it where it is; never takes the focus. "second_monitor", "same_monitor", or
    // "none" while there is no display window.
    QString showCustomerDisplay(const QString& displayTitle);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowPlacement currentPlacement() const;
    // Never more than the work area of the screen the window is on.
    void followScreen(QScreen* screen);

    PlacementStore* m_store;
    DisplayWindow m_displayWindow;
    // While full screen: the placement to return to. Before the first show: how to show.
    WindowPlacement m_saved;
    bool m_fullScreen = false;
};

} // namespace pos::app
