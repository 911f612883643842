// The barcode entry of the back-office screens: a field where Enter hands over what was typed,
// the till's scanners heard while the page is the current one, and a camera button on devices
// with a camera.
#pragma once

#include "pos_app/state/providers.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace pos::app {

class ScanField : public QWidget {
    Q_OBJECT
public:
    // `onScan` gets a trimmed code, never an empty one; `label` defaults to "Scan or type a
    // barcode"; `autofocus` gives the field the focus when it first shows.
    ScanField(Providers& providers, std::function<void(const QString& code)> onScan,
              std::optional<QString> label = std::nullopt, bool autofocus = false,
              QWidget* parent = nullptr);
    ~ScanField() override;

    QLineEdit* field() const { return m_field; }
    // True from the camera button's press until the camera page it pushed is closed.
    bool cameraOpen() const { return static_cast<bool>(m_cameraPage); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void submit();
    void heard(const QString& code);
    void openCamera();
    void refreshCamera();

    Providers& m_providers;
    std::function<void(const QString&)> m_onScan;
    bool m_autofocus;
    bool m_focusedOnce = false;
    QLineEdit* m_field;
    QPushButton* m_camera;
    QPointer<QWidget> m_cameraPage;
    QMetaObject::Connection m_scans;
    Subscription m_platformChanges;
};

} // namespace pos::app
