// Secondary top-level windows and their channels.
#include "pos_app/platform/secondary_windows.h"

#include <QWidget>

#include <utility>

namespace pos::app {

SecondaryWindow::SecondaryWindow(int id, QString argument, MethodChannels& channels)
    : m_id(id), m_argument(std::move(argument)), m_channels(&channels),
      m_widget(std::make_unique<QWidget>())
{
    m_widget->setObjectName(channelName(id));
}

SecondaryWindow::~SecondaryWindow()
{
    // The channels are still used here, so they must outlive each window.
    m_channels->setHandler(channelName(m_id), nullptr);
}

void SecondaryWindow::setHandler(MethodHandler handler)
{
    m_channels->setHandler(channelName(m_id), std::move(handler));
}

QString SecondaryWindow::channelName(int id)
{
    return QStringLiteral("window/%1").arg(id);
}

SecondaryWindows::SecondaryWindows(MethodChannels& channels, Start start)
    : m_channels(&channels), m_start(std::move(start))
{
}

SecondaryWindows::~SecondaryWindows() = default;

int SecondaryWindows::create(const QString& argument)
{
    // Ids start at 1 and only count up, so none is used twice.
    const int id = ++m_lastId;
    auto& window =
        *m_windows.emplace(id, std::make_unique<SecondaryWindow>(id, argument, *m_channels))
             .first->second;
    // The window is already in the map, so its start code can find it by id. The reference stays
    // valid when further windows are added, as each window has its own allocation.
    if (m_start)
        m_start(window);
    return id;
}

QCoro::Task<ChannelValue> SecondaryWindows::invoke(int id, QString method, ChannelValue argument)
{
    // The id only forms the channel name, such as "window/2"; whether the window exists is not
    // checked here.
    return m_channels->invoke(SecondaryWindow::channelName(id), std::move(method),
                              std::move(argument));
}

void SecondaryWindows::hide(int id)
{
    // An unknown id is ignored.
    if (auto* window = find(id))
        window->widget().hide();
}

SecondaryWindow* SecondaryWindows::find(int id) const
{
    const auto found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second.get();
}

SecondaryWindow* SecondaryWindows::first() const
{
    // The map is ordered by id and ids grow, so its first entry is the oldest window.
    return m_windows.empty() ? nullptr : m_windows.begin()->second.get();
}

} // namespace pos::app
