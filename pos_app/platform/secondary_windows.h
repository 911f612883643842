// Further top-level windows of this process, each made with an argument text and answering on a
// method channel of its own; the customer display is one.
#pragma once

#include "pos_app/platform/method_channel.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace pos::app {

// One secondary window as the code running inside it sees it.
class SecondaryWindow {
public:
    SecondaryWindow(int id, QString argument, MethodChannels& channels);
    ~SecondaryWindow();

    int id() const { return m_id; }
    const QString& argument() const { return m_argument; }
    // The top-level widget, hidden until the runner places it.
    QWidget& widget() const { return *m_widget; }
    void setHandler(MethodHandler handler);

    static QString channelName(int id);

private:
    int m_id;
    QString m_argument;
    MethodChannels* m_channels;
    std::unique_ptr<QWidget> m_widget;
};

class SecondaryWindows {
public:
    // `start` runs the program's code for a new window, as its own entry point would; it may set
    // the window's handler later, so callers ping until it answers.
    using Start = std::function<void(SecondaryWindow&)>;

    SecondaryWindows(MethodChannels& channels, Start start);
    ~SecondaryWindows();

    // Creates the window hidden and gives its id.
    int create(const QString& argument);
    // The window's handler's answer; MethodFailure::noHandler until its code has set one.
    QCoro::Task<ChannelValue> invoke(int id, QString method, ChannelValue argument = nullptr);
    void hide(int id);
    SecondaryWindow* find(int id) const;
    // The one opened first; none before any is opened.
    SecondaryWindow* first() const;

private:
    MethodChannels* m_channels;
    Start m_start;
    int m_lastId = 0;
    std::map<int, std::unique_ptr<SecondaryWindow>> m_windows;
};

} // namespace pos::app
