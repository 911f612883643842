// The back-office loader: one current load, its outcome, reloads that keep what is shown.
#include "pos_app/screens/back_office/kit/manager_loader.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/manager_problem.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/first_field.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/progress_spinner.h"

#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// A page that opens on a form gives its first field the focus once the form is there, so the
// person can type at once, and a page without one its first control (a location choice, a row),
// so Tab and the arrows start there rather than at the back arrow; a focus the person or the
// screen gave meanwhile is kept.
void focusFirstControlOfNewContent(QWidget* content)
{
    // The window's own focus, also while another window is active.
    const QWidget* focused = content->window()->focusWidget();
    if (content->isVisible() && (!focused || focused->isAncestorOf(content)))
        focusFirstControl(content);
}

} // namespace

ManagerLoaderBase::ManagerLoaderBase(Providers& providers, ErasedLoad load, ErasedBuild build,
                                     QWidget* parent)
    : QWidget(parent), m_providers(providers), m_load(std::move(load)), m_build(std::move(build)),
      m_layout(new QStackedLayout(this)), m_spinner(new QWidget), m_reads(new NewestRead(this))
{
    m_spinner->setObjectName(QStringLiteral("manager-loading"));
    auto* centred = new QVBoxLayout(m_spinner);
    centred->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    m_layout->addWidget(m_spinner);
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, &ManagerLoaderBase::refresh);
    start();
}

void ManagerLoaderBase::reload()
{
    start();
}

void ManagerLoaderBase::restart()
{
    replaceOutcome(nullptr, Shown::loading);
    start();
}

void ManagerLoaderBase::restartAtTop()
{
    replaceOutcome(nullptr, Shown::loading);
    m_kept.reset();
    start();
}

std::function<void()> ManagerLoaderBase::reloader()
{
    return [loader = QPointer(this)] {
        if (loader)
            loader->reload();
    };
}

void ManagerLoaderBase::refresh()
{
    if (!m_mayRefresh || m_mayRefresh())
        reload();
}

void ManagerLoaderBase::setRefreshCheck(std::function<bool()> mayRefresh)
{
    m_mayRefresh = std::move(mayRefresh);
}

std::optional<KeptPlace> ManagerLoaderBase::placeShown() const
{
    if (!m_outcome || m_shown != Shown::content)
        return std::nullopt;
    return KeptPlace::of(m_outcome);
}

void ManagerLoaderBase::keepPlace(KeptPlace place)
{
    place.noteFocusLeft();
    m_kept = std::move(place);
}

void ManagerLoaderBase::start()
{
    m_loading = true;
    startTask(this, m_providers, run());
}

QCoro::Task<> ManagerLoaderBase::run()
{
    const QPointer<ManagerLoaderBase> self(this);
    // The load goes into the read by value: the loader may be gone when it ends.
    const std::optional<ReadOutcome<ErasedValue>> outcome =
        co_await m_reads->run(m_providers, m_load);
    if (!outcome || !self)
        co_return;
    self->showOutcome(outcome->value.value_or(nullptr), outcome->failure);
}

QWidget* ManagerLoaderBase::builtContent(const ErasedValue& value, std::exception_ptr& error)
{
    try {
        return m_build(value.get(), reloader());
    } catch (...) {
        error = std::current_exception();
        if (const auto& log = m_providers.read(appLogProvider))
            log->write("back office: content failed: " + describeFailure(error));
        return nullptr;
    }
}

void ManagerLoaderBase::showOutcome(const ErasedValue& value, std::exception_ptr error)
{
    QWidget* content = !error && value ? builtContent(value, error) : nullptr;
    if (error)
        replaceOutcome(new ManagerProblem(error, reloader()), Shown::problem);
    else if (!content)
        replaceOutcome(nullptr, Shown::loading);
    else
        replaceOutcome(content, Shown::content);
    m_loading = false;
    emit settled();
}

void ManagerLoaderBase::replaceOutcome(QWidget* outcome, Shown shown)
{
    const bool contentLeaves = m_outcome && m_shown == Shown::content;
    // A place given before (the row a page was opened from) outweighs the one noted now.
    if (contentLeaves && !m_kept)
        m_kept = KeptPlace::of(m_outcome);
    // Later: the outcome shown may be the one whose button asked for this.
    if (m_outcome) {
        m_layout->removeWidget(m_outcome);
        m_outcome->hide();
        m_outcome->deleteLater();
    }
    if (contentLeaves)
        m_kept->noteFocusLeft();
    m_outcome = outcome;
    m_shown = shown;
    if (outcome)
        m_layout->addWidget(outcome);
    m_layout->setCurrentWidget(outcome ? outcome : m_spinner);
    if (shown != Shown::content)
        return;
    if (m_kept) {
        m_kept->applyTo(outcome);
        m_kept.reset();
    } else {
        focusFirstControlOfNewContent(outcome);
    }
}

QToolButton* reloadButton(ManagerLoaderBase* loader, QWidget* parent)
{
    const AppLocalizations l = AppLocalizations::of(parent ? parent : loader);
    QToolButton* button = iconButton(appIcon(Icon::sync), l.reload(),
                                     QStringLiteral("manager-reload"), [shown = QPointer(loader)] {
                                         if (shown)
                                             shown->refresh();
                                     });
    button->setParent(parent);
    return button;
}

} // namespace pos::app
