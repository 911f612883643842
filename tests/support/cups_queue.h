// A raw print queue on the test session's CUPS server, leading to a printer on loopback.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pos::test {

// Made and removed with lpadmin (no driver: the bytes reach the printer unchanged); its name is
// unique to the process.
class CupsQueue {
public:
    // Why the tests on a real CUPS server cannot run here; nothing when they can.
    static std::optional<QString> unavailable();

    explicit CupsQueue(quint16 printerPort);
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    const QString& name() const { return m_name; }
    // cupsdisable and cupsenable: the queue keeps its jobs but sends none while stopped.
    void stop();
    void start();
    // Every job the queue holds or held.
    int jobCount() const;
    // The titles of its completed jobs, once there are `count` of them; fails the test when
    // they do not come.
    QStringList completedJobTitles(int count) const;

private:
    QString m_name;
};

} // namespace pos::test
