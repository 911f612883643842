// The import screen: the file's header checked here, the rows read by the server.
#include "pos_app/screens/back_office/catalog/product_import_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/catalog/import_mapping.h"
#include "pos_app/screens/back_office/catalog/import_row_error.h"
#include "pos_app/screens/back_office/catalog/import_status_name.h"
#include "pos_app/screens/back_office/catalog/screen_wait.h"
#include "pos_app/screens/back_office/kit/choose_file.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/server_export.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Takes a CSV file from the person, checks its header, uploads it and follows the server's job,
// and saves the catalogue as a file on a path of its own. The import button starts importFile,
// whose write first chooses and checks the file and then sends it. The job that comes back goes to
// showJob and on to follow, which polls and hands each new state to showJob again. These
// coroutines can still be suspended when the widget is destroyed, so importFile and follow keep a
// QPointer to it beside their own state.
QString knownColumnsText()
{
    QStringList columns;
    for (const char* column : knownImportColumns)
        columns << QString::fromLatin1(column);
    return columns.join(QStringLiteral(", "));
}

QPushButton* iconButton(const QString& key, const QString& text, ButtonLook look, Icon glyph)
{
    QPushButton* button = themedButton(key, text, look);
    setButtonIcon(button, appIcon(glyph));
    keepIconBesideText(button);
    return button;
}

// Gives no value when the file cannot be opened or read. An empty file is no failure: it gives
// empty bytes, which importFile then turns away because their header has no name column.
std::optional<QByteArray> contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got and has no failure result of its own, so a read that broke
    // off halfway shows only here. Without this check a shortened file would be uploaded as if it
    // were whole.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

ProductImportScreen::ProductImportScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("product-import"));
    m_import = iconButton(QStringLiteral("import-file"), l.catImportFile(), ButtonLook::filled,
                          Icon::upload);
    m_export = iconButton(QStringLiteral("export-products"), l.catExportCsv(), ButtonLook::outlined,
                          Icon::download);
    connect(m_import, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, importFile()); });
    connect(m_export, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, exportProducts()); });
    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(12, 12, false, buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(m_import);
    flow->addWidget(m_export);
    m_progress = loadingBar("import-progress");
    m_progress->hide();
    // Starts out empty and stays in the page for good; showJob refills its layout through
    // m_result, so the rest of the page is never rebuilt.
    auto* result = new QWidget;
    m_result = new QVBoxLayout(result);
    m_result->setContentsMargins(0, 0, 0, 0);
    m_result->setSpacing(4);

    const QList<QWidget*> parts{paragraph(l.catImportHelp(knownColumnsText())), buttons, m_progress,
                                result};
    framePage(this, l.catImportExport())
        .body->addWidget(scrolledBody(parts, {.margins = {24, 16, 24, 24}}, 16), 1);
    // The page's first control: what a person opening it came to do.
    focusWhenShown(this, m_import);
    // The import button alone is named as the control a write holds, so the export stays usable
    // during an upload. The list is built when asked for, from the m_import set above.
    m_write = new ScreenWrite(this, providers, [this] { return QList<QWidget*>{m_import}; });
}

void ProductImportScreen::showJob(const ImportJob& job)
{
    // takeAt hands over the layout item but not the widget it stands for, so both are deleted. It
    // returns null once the layout is empty, which also covers the first job shown.
    while (QLayoutItem* item = m_result->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLocalizations l = AppLocalizations::of(this);
    const auto shownText = [](const std::string& text) { return QString::fromStdString(text); };
    auto* line = paragraph(l.catImportResult({.status = importStatusName(l, shownText(job.status)),
                                              .imported = shownText(job.imported),
                                              .refused = shownText(job.refused)}),
                           TextRole::titleMedium);
    line->setObjectName(QStringLiteral("import-result"));
    m_result->addWidget(line);
    // With 120 refused rows this gives 50, so the lines run from import-error-0 to import-error-49
    // while the result line still carries the server's count. The type is spelled out because
    // size() and shownErrors differ in type.
    const auto shown = std::min<std::size_t>(job.errors.size(), shownErrors);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& [row, message] = job.errors[i];
        // Isolated: a reason the server wrote itself keeps its own direction in the line.
        auto* error = paragraph(shownText(row) + QStringLiteral(": ") +
                                nameIsolated(importRowError(l, shownText(message))));
        // Numbered by place in the list, not by the file's row: if row 17 is the first one
        // refused, its line is import-error-0.
        error->setObjectName(QStringLiteral("import-error-%1").arg(i));
        error->setColor(ColorRef::role(&ColorScheme::error));
        m_result->addWidget(error);
    }
}

QCoro::Task<> ProductImportScreen::importFile()
{
    const QPointer<ProductImportScreen> self(this);
    struct Chosen {
        QByteArray bytes;
        QString fileName;
        std::optional<ImportJob> job;
    };
    // Shared by both steps of the write: the first fills in the bytes and the name, the call reads
    // them and leaves the job for the code after the write.
    const auto chosen = std::make_shared<Chosen>();
    // The progress shows from a file found fit until its job is followed to the end.
    const auto progressEnds = qScopeGuard([self] {
        if (self)
            self->m_progress->hide();
    });
    // The upload is the write: a press after its answer was lost sends it under the same key,
    // so the server starts one job. Following the job is a read of its own.
    const bool uploaded = co_await m_write->run({
        .call = [chosen](const ManagerApi& api) -> QCoro::Task<> {
            chosen->job = co_await catalogue_api::uploadImport(api, chosen->bytes, chosen->fileName,
                                                               importMapping(chosen->bytes));
        },
        .first = [self, chosen]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            const auto path = co_await chooseFile(self, l.catCsvFiles(),
                                                  {QStringLiteral("csv"), QStringLiteral("txt")});
            // The path is missing when no file was chosen, and the screen may have been destroyed
            // while the dialog was open. Both are settled before self is used again.
            if (!path || !self)
                co_return false;
            const auto bytes = contentOf(*path);
            if (!bytes) {
                SnackBar::of(self)->showMessage(l.catFileNotRead());
                co_return false;
            }
            // A header of "Name, Price" becomes the cells "name" and "price", so mapping[name] is
            // there and the file passes. "title,price" yields mapping[price] alone and is turned
            // away before anything is sent.
            if (!importMapping(*bytes).contains({nameMappingField, QStringLiteral("name")})) {
                SnackBar::of(self)->showMessage(l.catImportNeedsName());
                co_return false;
            }
            chosen->bytes = *bytes;
            chosen->fileName = QFileInfo(*path).fileName();
            self->m_progress->show();
            co_return true;
        },
        .reloadOnSuccess = false,
    });
    // The upload's own answer is shown before the first pause. If that job is no longer running,
    // follow leaves its loop without a single poll.
    if (uploaded && chosen->job) {
        showJob(*chosen->job);
        co_await follow(*chosen->job);
    }
}

// Takes the job by value because the coroutine keeps it across its waits and replaces it with each
// poll's answer.
QCoro::Task<> ProductImportScreen::follow(ImportJob job)
{
    const QPointer<ProductImportScreen> self(this);
    // Another file waits until this job is followed.
    const DisabledWhileRunning held(m_import);
    Providers& providers = m_providers;
    // waitWhileThere takes a plain reference and holds it while suspended, so this shared pointer
    // keeps the timers alive through the whole loop.
    const std::shared_ptr<Timers> timers = providers.read(timersProvider);
    // Each round pauses before it asks, as the state at hand has just been shown. 60 rounds of 2
    // seconds make 120 seconds of pauses plus the time of the answers; after that the last state
    // stays on the page.
    for (int poll = 0; poll < maxPolls && job.running(); ++poll) {
        if (!co_await waitWhileThere(this, *timers, pollInterval))
            co_return; // the screen has gone: the server's job goes on without it
        ReadOutcome<ImportJob> polled =
            co_await readFromServer<ImportJob>(providers, [id = job.id](const ManagerApi& api) {
                return catalogue_api::importJob(api, id);
            });
        // Has to come before the failure is looked at, because showing an error needs the screen.
        if (!self)
            co_return;
        if (polled.failure) {
            showAccountingError(this, polled.failure);
            co_return;
        }
        job = std::move(*polled.value);
        showJob(job);
    }
}

// Does not go through m_write, so an export and an import can be under way together.
QCoro::Task<> ProductImportScreen::exportProducts()
{
    // The client keeps only the last part of the server's name, and saveExport never writes
    // over a file that is there.
    co_await downloadExport(
        this, m_providers,
        {.fetch = [](const ManagerApi& api) { return catalogue_api::exportProducts(api); },
         .fallbackName = QStringLiteral("products.csv")},
        m_export);
}

} // namespace pos::app
