// The barcode scanner page of the settings: the prefix, the end key, the longest pause and the
// shortest code of keyboard-wedge scanners, with the last scans listed so a scan can be tried
// at once.
#pragma once

#include "pos_app/state/hardware_state.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace pos::app {

class ThemedText;

// The stored pause of a typed one: 50 when it is no number, then 10 to 500.
std::int64_t scannerGapFromInput(const QString& text);
// The stored shortest code of a typed one: 4 when it is no number, then 1 to 64.
std::int64_t scannerMinLengthFromInput(const QString& text);

class ScannerSettingsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownScans = 10;

    explicit ScannerSettingsScreen(Providers& providers, QWidget* parent = nullptr);

    // The record being edited; none until the stored settings have loaded.
    const std::optional<HardwareSettings>& workingCopy() const { return m_working; }

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    QWidget* form();
    void chooseSuffix(ScannerSuffix suffix);
    void addScan(const QString& code);
    void showScans();
    void openCamera();

    Providers& m_providers;
    std::optional<HardwareSettings> m_working;
    QStringList m_scans; // newest first
    QStackedLayout* m_stack;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_gap = nullptr;
    QLineEdit* m_minLength = nullptr;
    QPushButton* m_enter = nullptr;
    QPushButton* m_tab = nullptr;
    ThemedText* m_info = nullptr;
    QVBoxLayout* m_scanRows = nullptr;
};

} // namespace pos::app
