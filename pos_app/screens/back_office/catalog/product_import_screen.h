// The back-office module "import": products brought into the catalogue from a CSV file, which
// the server reads as a job of its own while the screen follows it, and the catalogue saved as
// a CSV file in the export folder.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace pos::app {

class ScreenWrite;

class ProductImportScreen : public QWidget {
    Q_OBJECT
public:
    // However long the server takes, the screen stops asking after this many polls.
    static constexpr int maxPolls = 60;
    static constexpr std::chrono::seconds pollInterval{2};
    // The refused rows listed; the count says how many there were in all.
    static constexpr int shownErrors = 50;

    explicit ProductImportScreen(Providers& providers, QWidget* parent = nullptr);

    // Shows the job's status and counts and its first errors in place of the last job.
    void showJob(const ImportJob& job);

private:
    QCoro::Task<> importFile();
    QCoro::Task<> exportProducts();
    // Follows the uploaded job until it ends, the polls run out, one fails or the screen goes.
    QCoro::Task<> follow(ImportJob job);

    Providers& m_providers;
    QPushButton* m_import;
    QPushButton* m_export;
    QWidget* m_progress;
    QVBoxLayout* m_result;
    ScreenWrite* m_write;
};

} // namespace pos::app
