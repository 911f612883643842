// The main window's placement, full screen and the customer display's placement.
#include "runner/window/main_window.h"

#include "pos_app/platform/placement_store.h"
#include "pos_app/platform/running_instance.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>
#include <vector>

namespace pos::app {
namespace {

// Turns the stored placement into a window that appears once, in its final place, and keeps that
// placement up to date. restorePlacement sets geometry and full screen while the window is hidden,
// showPlaced shows it in that state, and setFullScreen and closeEvent write back through
// savePlacement. m_saved and m_fullScreen link these steps: while full screen, m_saved is stored
// instead of the live placement. showCustomerDisplay places a separate window and stores nothing.
std::vector<ScreenArea> screenAreas(const QList<QScreen*>& screens)
{
    std::vector<ScreenArea> areas;
    for (const QScreen* screen : screens)
        areas.push_back({screen->geometry(), screen->availableGeometry()});
    return areas;
}

} // namespace

MainWindow::MainWindow(PlacementStore& store, DisplayWindow displayWindow)
    : m_store(&store), m_displayWindow(std::move(displayWindow))
{
    setWindowTitle(QString::fromUtf8(title));
    // How another copy of the program tells this window from the customer display's.
    setWindowRole(QString::fromLatin1(mainWindowRole));
    setGeometry(createdGeometry);
    m_saved.normal = createdGeometry;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

MainWindow::~MainWindow() = default;

void MainWindow::setView(std::unique_ptr<QWidget> view)
{
    // The layout makes this window the view's parent, which then deletes it; release avoids a
    // second owner.
    layout()->addWidget(view.release());
}

void MainWindow::restorePlacement()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const PlacementPlan plan = planPlacement(m_store->placement(), m_store->fullScreen(),
                                             geometry(), screenAreas(screens));
    m_saved = plan.saved;
    setMinimumSize(plan.minimumSize);
    setGeometry(plan.geometry);
    if (plan.fullScreenScreen) {
        // Set directly, since setFullScreen would show the window and store the placement too
        // early.
        m_fullScreen = true;
        setScreen(screens[int(*plan.fullScreenScreen)]);
        setGeometry(screens[int(*plan.fullScreenScreen)]->geometry());
    }
}

void MainWindow::followScreen(QScreen* screen)
{
    // Width and height are limited separately, so on a work area that is only too low just the
    // height shrinks. Null keeps the last minimum.
    if (screen)
        setMinimumSize(smallWorkArea.boundedTo(screen->availableGeometry().size()));
}

void MainWindow::showPlaced()
{
    if (m_fullScreen)
        showFullScreen();
    else if (m_saved.maximized())
        showMaximized();
    else
        show();
    // windowHandle() is null until the native window exists, so this has to follow the show.
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::followScreen);
}

// A window that was never shown normal has no normal geometry of its own yet.
WindowPlacement MainWindow::currentPlacement() const
{
    WindowPlacement placement = m_saved;
    const QRect normal = normalGeometry();
    if (!normal.isEmpty())
        placement.normal = normal;
    // Qt keeps the maximized flag on a minimized window that was maximized before.
    placement.showCmd = windowState() & Qt::WindowMaximized ? WindowPlacement::showMaximized
                                                            : WindowPlacement::showNormal;
    placement.flags = 0;
    return placement;
}

void MainWindow::setFullScreen(bool fullScreen)
{
    // A repeated true would otherwise overwrite m_saved with the full-screen state and lose the
    // way back.
    if (fullScreen == m_fullScreen)
        return;
    if (fullScreen) {
        m_saved = currentPlacement();
        showFullScreen();
    } else if (m_saved.maximized()) {
        showMaximized();
    } else {
        showNormal();
        setGeometry(m_saved.normal);
    }
    // Changed before saving, because savePlacement chooses between m_saved and the live placement
    // by it.
    m_fullScreen = fullScreen;
    savePlacement();
}

void MainWindow::savePlacement()
{
    m_store->save(m_fullScreen ? m_saved : currentPlacement(), m_fullScreen);
}

QString MainWindow::showCustomerDisplay(const QString& displayTitle)
{
    QWidget* display = m_displayWindow ? m_displayWindow() : nullptr;
    if (!display)
        return QStringLiteral("none");
    if (!displayTitle.isEmpty())
        display->setWindowTitle(displayTitle);
    display->setAttribute(Qt::WA_ShowWithoutActivating);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // indexOf gives -1 for an unlisted screen, which is counted as 0. With two screens and this
    // window on index 1, the display goes to index 0.
    const auto other = otherScreen(std::size_t(screens.size()),
                                   std::size_t(std::max<qsizetype>(0, screens.indexOf(screen()))));
    if (!other) {
        display->show();
        return QStringLiteral("same_monitor");
    }
    QScreen* target = screens[int(*other)];
    // Keeps only the no-focus flag of the old ones. setWindowFlags also hides a visible window, so
    // show() must come after it.
    display->setWindowFlags((display->windowFlags() & Qt::WindowDoesNotAcceptFocus) | Qt::Window |
                            Qt::FramelessWindowHint);
    display->setScreen(target);
    display->setGeometry(target->geometry());
    display->show();
    return QStringLiteral("second_monitor");
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    savePlacement();
    event->accept();
    emit closed();
}

} // namespace pos::app
