// The page "Printer and cash drawer": how the receipt printer is connected, which printer, the
// paper, automatic printing and the drawer, with a check, a test page and opening the drawer.
// It edits a copy of the till's hardware settings and stores it whenever an action runs;
// leaving without an action drops the edits.
#pragma once

#include "pos_app/state/hardware_state.h"
#include "pos_app/state/load_generation.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace pos::app {

class AppLocalizations;
class ChoiceTile;
class ErrorText;
class ThemedText;

class PrinterSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PrinterSettingsScreen(Providers& providers, QWidget* parent = nullptr);

    const std::optional<HardwareSettings>& workingCopy() const { return m_working; }
    bool busy() const { return m_busy; }

private:
    enum class Action { save, check, testPage, openDrawer };

    QCoro::Task<> load();
    void build(const AppLocalizations& l);
    QWidget* connectionPart(const AppLocalizations& l);
    QWidget* addressPart(const AppLocalizations& l);
    QWidget* printerListPart(const AppLocalizations& l);
    QWidget* paperPart(const AppLocalizations& l);
    QWidget* actionsPart(const AppLocalizations& l);
    QWidget* troubleshootingPart(const AppLocalizations& l);

    void chooseConnection(PrinterConnection connection);
    void choosePrinter(const FoundPrinter& printer);
    QCoro::Task<> search();
    void start(Action action);
    QCoro::Task<> run(Action action);
    // Static: it runs on after the store also when the page has gone meanwhile.
    static QCoro::Task<QString> perform(Providers& providers, Action action,
                                        HardwareSettings stored, AppLocalizations l);
    // Brings every part in line with the state.
    void refresh();
    void refreshPrinters();

    Providers& m_providers;
    std::optional<HardwareSettings> m_working;
    std::optional<std::vector<FoundPrinter>> m_found;
    bool m_busy = false;
    std::optional<QString> m_info;
    std::optional<QString> m_error;
    LoadGeneration m_search; // an older search that ends later changes nothing

    QWidget* m_loading = nullptr;
    QWidget* m_page = nullptr;
    std::vector<std::pair<PrinterConnection, QPushButton*>> m_chips;
    QWidget* m_address = nullptr;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_port = nullptr;
    QWidget* m_printerList = nullptr;
    QProgressBar* m_searching = nullptr;
    ThemedText* m_noneFound = nullptr;
    QWidget* m_foundRows = nullptr;
    QWidget* m_paper = nullptr;
    QPushButton* m_mm58 = nullptr;
    QPushButton* m_mm80 = nullptr;
    ChoiceTile* m_autoPrint = nullptr;
    ChoiceTile* m_drawer = nullptr;
    std::vector<QPushButton*> m_printerActions; // check, test page, open the drawer
    QPushButton* m_save = nullptr;
    QPushButton* m_openDrawer = nullptr;
    ThemedText* m_infoLine = nullptr;
    ErrorText* m_errorLine = nullptr;
    QWidget* m_troubleshooting = nullptr;
    ThemedText* m_troubleText = nullptr;
};

} // namespace pos::app
