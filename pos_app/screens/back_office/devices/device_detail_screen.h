// One till of the business: what it reports of itself, its register, renaming, pausing and
// resuming it, and its history. Every change reloads the whole screen from the server.
#pragma once

#include "pos_app/screens/back_office/devices/device_facts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/screen_write.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;

namespace pos::app {

class Providers;

class DeviceDetailScreen : public QWidget {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<std::optional<DeviceData>>(const ManagerApi& api,
                                                                      QString deviceId)>;

    // `load` stands in for the server's answers (the gallery); by default loadDevice.
    DeviceDetailScreen(Providers& providers, QString deviceId, Load load = {},
                       QWidget* parent = nullptr);

private:
    QWidget* content(const DeviceData& data);
    QWidget* controls(const DeviceData& data);
    QComboBox* registerPicker(const DeviceData& data);
    QWidget* history(const DeviceData& data);

    // Runs one change with the controls held disabled, then loads everything again; answers
    // whether it was written.
    QCoro::Task<bool> change(Write write);
    QCoro::Task<> chooseRegister(QComboBox* picker);
    QCoro::Task<> rename(QString currentName);

    Providers& m_providers;
    QString m_deviceId;
    ManagerLoader<DeviceData>* m_loader;
    QPointer<QWidget> m_controls; // the picker and buttons of the content shown
    ScreenWrite* m_write;
    int m_shownTimes = 0; // how often the content was shown
};

} // namespace pos::app
