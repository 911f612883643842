// Builds the blocked-till screen, the till status banner and the sync problems section.
#include "pos_app/shell/till_status_screens.h"

#include "pos_app/device/till_restart.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/sync/sync_pusher.h"
#include "pos_app/sync/sync_reasons.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/motion.h"
#include "pos_app/ui/placed_visibility.h"
#include "pos_app/ui/step_card.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/json_text.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

constexpr int bannerFadeMs = 200;

// The text stays empty because this runs in initialiser lists; the constructor bodies set it once
// they have the localizations.
QPushButton* button(const char* name, ButtonLook look)
{
    return themedButton(QString::fromLatin1(name), QString(), look);
}

// The card takes a list of widgets, so vertical space between them has to be a widget as well.
QWidget* gap(int height)
{
    auto* space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

ThemedText* paragraph(const char* name, TextLook look = TextRole::bodyMedium, ColorRef color = {})
{
    auto* text = new ThemedText(QString(), look, color);
    text->setObjectName(QString::fromLatin1(name));
    text->setMaxLines(0);
    return text;
}

} // namespace

// An unset code equals none of the literals, so it needs no check of its own: it ends, like an
// unknown code, at the lost-register text.
QString blockedReason(const AppLocalizations& l, const std::optional<std::string>& code)
{
    if (code == "device_revoked")
        return l.blockedRevoked();
    if (code == "device_inactive")
        return l.blockedInactive();
    if (code == "device_not_associated")
        return l.blockedNotAssigned();
    if (code == "register_inactive")
        return l.blockedRegisterInactive();
    if (code == "register_in_use")
        return l.blockedRegisterInUse();
    if (code == "unauthenticated")
        return l.blockedRemoved();
    return l.blockedLostRegister();
}

// For these codes refresh() replaces "check again" with "sync now" and offers to set the till up
// again. With other codes the setup button and its question stay hidden.
bool blockedForGood(const std::optional<std::string>& code)
{
    return code == "device_revoked" || code == "unauthenticated";
}

// A narrower case of blockedForGood(): here records that were not sent do not stop a new setup.
// For a revoked device they do, until the pending count is 0.
bool setsUpAgainWithUnsent(const std::optional<std::string>& code)
{
    return code == "unauthenticated";
}

BlockedScreen::BlockedScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_reason(paragraph("blocked-reason")),
      m_pendingText(paragraph("blocked-pending")), m_errorText(new ErrorText),
      m_checkAgain(button("check-again", ButtonLook::filled)),
      m_syncNow(button("sync-now", ButtonLook::outlined)),
      m_setUpAgain(button("set-up-again", ButtonLook::filled)), m_confirmation(new QWidget),
      m_question(paragraph("set-up-again-question")),
      m_cancel(button("set-up-again-cancel", ButtonLook::text)),
      m_confirm(button("set-up-again-confirm", ButtonLook::filled)),
      m_waiting(paragraph("set-up-again-waiting", TextRole::bodySmall,
                          ColorRef::role(&ColorScheme::onSurfaceVariant)))
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_errorText->setObjectName(QStringLiteral("blocked-error"));
    m_checkAgain->setText(l.checkAgain());
    m_syncNow->setText(l.syncNow());
    m_setUpAgain->setText(l.blockedSetUpAgain());
    m_cancel->setText(l.cancel());
    m_confirm->setText(l.blockedSetUpAgain());
    m_waiting->setText(l.blockedSetUpAgainWaiting());

    auto* answers = new QHBoxLayout;
    answers->setSpacing(8);
    answers->addStretch(1);
    answers->addWidget(m_cancel);
    answers->addWidget(m_confirm);
    auto* confirmation = new QVBoxLayout(m_confirmation);
    confirmation->setContentsMargins(0, 0, 0, 0);
    confirmation->setSpacing(12);
    confirmation->addWidget(m_question);
    confirmation->addLayout(answers);

    auto* actions = new QWidget;
    auto* column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The confirmation follows the button it stands in for, so the question opens in the button's
    // place. The casts give the braced list a single element type, which the loop needs.
    for (QWidget* action :
         {static_cast<QWidget*>(m_checkAgain), static_cast<QWidget*>(m_syncNow),
          static_cast<QWidget*>(m_setUpAgain), m_confirmation, static_cast<QWidget*>(m_waiting)})
        column->addWidget(action);

    auto* card = new StepCard(l.blockedTitle(),
                              {m_reason, gap(16), m_pendingText, m_errorText, gap(24), actions});
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(card);

    connect(m_checkAgain, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, checkAgain()); });
    connect(m_syncNow, &QPushButton::clicked, this, [this] {
        startTask(this, m_providers, m_providers.notifier(syncControllerProvider).syncNow(true));
    });
    // This click only opens the question. The setup itself starts from the confirm button, and
    // cancelling just clears the flag again.
    connect(m_setUpAgain, &QPushButton::clicked, this, [this] {
        m_confirming = true;
        refresh();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_confirming = false;
        refresh();
    });
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, setUpAgain()); });

    // The pending count is copied on each status change, so a setup button that waits for unsent
    // records becomes enabled as soon as the count reaches 0, without a tap.
    m_status = providers.listen(syncControllerProvider, [this] {
        m_pending = m_providers.read(syncControllerProvider).pending;
        refresh();
    });
    // Fills the screen before the stored block code has been read, so it is not blank while load()
    // waits. Until then the reason is the one for the code the screen starts with.
    m_pending = providers.read(syncControllerProvider).pending;
    refresh();
    startTask(this, m_providers, load());
}

// Sets every text, visibility and enabled state from the code, the pending count, the error and
// the busy and confirming flags. Code that changes one of these has to call it afterwards.
void BlockedScreen::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_reason->setText(blockedReason(l, m_code));
    m_pendingText->setText(l.blockedPending(m_pending));
    m_errorText->setText(m_error);

    const bool forGood = blockedForGood(m_code);
    // With "unauthenticated" and 3 pending this is true: setup is allowed, the question names the
    // 3 records and the waiting note stays hidden.
    const bool keepsUnsent = setsUpAgainWithUnsent(m_code) && m_pending > 0;
    // With "device_revoked" and 3 pending this is false: the setup button is visible but disabled,
    // and the waiting note below explains why. At 0 pending it becomes true for both codes, unless
    // a task is running.
    const bool canSetUp = !m_busy && (m_pending == 0 || keepsUnsent);
    m_question->setText(keepsUnsent ? l.blockedSetUpAgainKeepsUnsent(m_pending)
                                    : l.blockedSetUpAgainConfirm());
    m_checkAgain->setVisible(!forGood);
    m_checkAgain->setEnabled(!m_busy);
    m_syncNow->setVisible(forGood);
    m_syncNow->setEnabled(!m_busy);
    m_setUpAgain->setVisible(forGood && !m_confirming);
    m_setUpAgain->setEnabled(canSetUp);
    m_confirmation->setVisible(forGood && m_confirming);
    m_cancel->setEnabled(!m_busy);
    // Tested again here because the count can change while the question is open; new unsent
    // records then disable the confirm button too.
    m_confirm->setEnabled(canSetUp);
    m_waiting->setVisible(forGood && m_pending > 0 && !keepsUnsent);
}

// Reads the block code afresh and shows its reason. The screen may be destroyed while this is
// suspended, so a QPointer tells whether it still exists, and the providers are held by a local
// reference that does not go through the screen.
QCoro::Task<> BlockedScreen::load()
{
    QPointer<BlockedScreen> self(this);
    Providers& providers = m_providers;
    // Drops the value the provider already has, so the wait below gets the code as it is now and
    // not the one from an earlier visit.
    providers.invalidate(blockedCodeProvider);
    std::optional<std::string> code;
    try {
        code = co_await awaitData(providers, blockedCodeProvider);
    } catch (const ProviderDisposed&) {
        co_return;
    } catch (...) {
        // An unreadable block keeps the text it has; the gate still shows this screen.
        co_return;
    }
    // Members may be touched again only after this test; the same check follows the other waits in
    // this file's screen tasks.
    if (!self)
        co_return;
    m_code = std::move(code);
    refresh();
}

// Syncs, tries to recover the device stage, then reads the block code again whether or not that
// worked. A failed sync skips the recovery, and its message stays on screen because load() does
// not clear the error.
QCoro::Task<> BlockedScreen::checkAgain()
{
    QPointer<BlockedScreen> self(this);
    Providers& providers = m_providers;
    // Set and shown before the first wait, so the buttons are disabled by the time control returns
    // to the event loop and a second tap cannot start another task.
    m_busy = true;
    m_error.reset();
    refresh();
    try {
        co_await providers.notifier(syncControllerProvider).syncNow(true);
        co_await providers.notifier(deviceStageProvider).recover();
    } catch (...) {
        // The message needs the localizations of this screen, so it is built only if the screen
        // still exists. The current exception can be read only inside the handler.
        if (self)
            m_error = errorMessage(AppLocalizations::of(this), std::current_exception());
    }
    if (!self)
        co_return;
    // The busy flag stays set during this read, so the buttons come back only with the new reason.
    // The read suspends as well, which is why the screen is checked once more after it.
    co_await load();
    if (!self)
        co_return;
    m_busy = false;
    refresh();
}

QCoro::Task<> BlockedScreen::setUpAgain()
{
    QPointer<BlockedScreen> self(this);
    Providers& providers = m_providers;
    // Decided before the first wait, while the code member is certain to exist. With
    // "unauthenticated" unsent records are kept; with any other code the setup is told to refuse
    // if there are some.
    const UnsentRecords kept =
        setsUpAgainWithUnsent(m_code) ? UnsentRecords::keep : UnsentRecords::refuse;
    m_busy = true;
    m_error.reset();
    refresh();
    try {
        // The sync goes first, to give waiting records a chance to be sent before the setup counts
        // them. If it throws, the setup is not attempted.
        co_await providers.notifier(syncControllerProvider).syncNow(true);
        co_await providers.notifier(deviceStageProvider).setUpAgain(kept);
    } catch (const TillHasUnsentRecords& unsent) {
        // Uses the count carried by the exception, which is the number the setup found, and words
        // it like the pending line of the screen.
        if (self)
            m_error = AppLocalizations::of(this).blockedPending(unsent.count());
    } catch (...) {
        if (self)
            m_error = errorMessage(AppLocalizations::of(this), std::current_exception());
    }
    if (!self)
        co_return;
    // The confirming flag is left as it was, so after a failure the question is still open and the
    // user can confirm again or cancel.
    m_busy = false;
    refresh();
}

// Gives at most one banner, the first that applies, with the two error cases ahead of the milder
// ones. A till that is over its limit and also has a suspect clock shows only the limit text.
std::optional<TillBanner> tillBannerFor(const AppLocalizations& l, const SyncStatus& status)
{
    // Without a till status there is no banner at all, not even for a list that was cut.
    if (!status.till)
        return std::nullopt;
    const TillStatus& till = *status.till;
    if (till.overLimit())
        return TillBanner{l.tillOfflineLimit(), TillBanner::Tone::error};
    if (till.clockSuspect)
        return TillBanner{l.tillClockSuspect(), TillBanner::Tone::error};
    using std::chrono::duration_cast;
    using std::chrono::hours;
    // Both the sync status and the till must report being offline, and for an hour or more. At 59
    // minutes this banner does not appear; at 1 hour 59 minutes it says 1 hour, because the cast
    // drops the rest.
    if (status.offline && till.offline && *till.offline >= hours(1)) {
        return TillBanner{l.tillOfflineFor({.hours = duration_cast<hours>(*till.offline).count(),
                                            .limit = duration_cast<hours>(till.limit).count()}),
                          TillBanner::Tone::tertiary};
    }
    if (status.listCut)
        return TillBanner{l.tillListReadInPart(), TillBanner::Tone::tertiary};
    return std::nullopt;
}

TillStatusBanner::TillStatusBanner(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_fade(new QVariantAnimation(this)),
      m_icon(new ThemedIcon(appIcon(Icon::warning), 20, {})),
      m_text(new ThemedText(QString(), TextRole::bodyMedium))
{
    setObjectName(QStringLiteral("till-status-banner"));
    m_text->setObjectName(QStringLiteral("till-status-text"));
    m_text->setMaxLines(0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);

    m_fade->setDuration(bannerFadeMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    // The animation only moves a number from 0 to 1. Each step stores it and asks for a repaint,
    // and backgroundColor() turns it into a colour.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fadeProgress = value.toDouble();
        update();
    });
    m_status = providers.listen(syncControllerProvider, [this] { refresh(); });
    refresh();
}

// The colour is looked up in the theme at each call and not stored, so a repaint after a theme
// change uses the new colours, even in the middle of a fade.
QColor TillStatusBanner::toneColor(TillBanner::Tone tone) const
{
    return themeOf(this).color(tone == TillBanner::Tone::error ? &ColorScheme::errorContainer
                                                               : &ColorScheme::tertiaryContainer);
}

QColor TillStatusBanner::backgroundColor() const
{
    if (!m_banner)
        return {};
    const QColor to = toneColor(m_banner->tone);
    // With no earlier tone, or once the fade is over, the target colour is used as it is.
    if (!m_fadeFrom || m_fadeProgress >= 1.0)
        return to;
    const QColor from = toneColor(*m_fadeFrom);
    // Linear mix for each channel, alpha included: from 0.2 to 0.6 at progress 0.25 gives 0.2 +
    // 0.4 * 0.25 = 0.3.
    const auto mix = [this](float a, float b) { return a + (b - a) * float(m_fadeProgress); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

void TillStatusBanner::refresh()
{
    const auto banner =
        tillBannerFor(AppLocalizations::of(this), m_providers.read(syncControllerProvider));
    // The old tone has to be taken before the banner is replaced; it decides below whether to
    // fade, and from which colour.
    const std::optional<TillBanner::Tone> before =
        m_banner ? std::optional(m_banner->tone) : std::nullopt;
    m_banner = banner;
    // Runs before the early return so that a banner that no longer applies is hidden. The next one
    // then has no earlier tone and appears without a fade.
    setShownWhenPlaced(this, banner.has_value());
    if (!banner)
        return;
    m_text->setText(banner->text);
    // A pointer to member picks the foreground that belongs to the container colour in
    // toneColor(); the two choices must stay in step to keep the text readable.
    std::uint32_t ColorScheme::*foreground = banner->tone == TillBanner::Tone::error
        ? &ColorScheme::onErrorContainer
        : &ColorScheme::onTertiaryContainer;
    m_text->setColor(ColorRef::role(foreground));
    m_icon->setColor(ColorRef::role(foreground));
    // Only the words changed, as when the offline hours go from 2 to 3. A fade that is still
    // running goes on undisturbed.
    if (before == banner->tone)
        return;
    // A running fade is stopped first, so it cannot overwrite the progress set here. Progress 1
    // means the full new colour at once: that holds for a first banner and under reduced motion,
    // while a change of tone starts again from 0.
    m_fade->stop();
    m_fadeFrom = before;
    m_fadeProgress = 1.0;
    if (before && !reducedMotion()) {
        m_fadeProgress = 0.0;
        m_fade->start();
    }
    update();
}

void TillStatusBanner::changeEvent(QEvent* event)
{
    // A new parent counts as well as a new language: the text is looked up and the visibility
    // applied again for the new place.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange)
        refresh();
    QWidget::changeEvent(event);
}

void TillStatusBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Paints only the background; the icon and the text are child widgets and are drawn over it.
    painter.fillRect(rect(), backgroundColor());
}

QString syncProblemTitle(const AppLocalizations& l, const SyncProblem& problem)
{
    // A lambda, so the payload is parsed only for the record types whose title holds a number.
    const auto number = [&problem] {
        try {
            const auto payload = core::parseJson(problem.payload);
            // A payload that is valid JSON but not an object is treated like an object without the
            // key: both end in an empty number.
            const auto found = payload.is_object() ? payload.find("number") : payload.end();
            if (found == payload.end() || found->is_null())
                return QString();
            // A string is taken as it is, since dump() would put quotes around it. Another value
            // goes through dump(), so the number 42 becomes the text 42.
            return QString::fromStdString(found->is_string() ? found->get<std::string>()
                                                             : found->dump());
        } catch (const core::JsonTextError&) {
            // Text that is not JSON must not cost the user the row, so the title is still given,
            // with an empty number.
            return QString();
        }
    };
    const std::string& type = problem.type;
    if (type == "sale.completed")
        return l.recordSale(number());
    if (type == "shift.opened")
        return l.recordShiftOpened();
    if (type == "shift.closed")
        return l.recordShiftClosed(number());
    if (type == "held_sale.created")
        return l.recordHeldSale();
    if (type == "held_sale.resumed" || type == "held_sale.discarded")
        return l.recordHeldSaleTaken();
    if (type == "clock.changed")
        return l.recordClockChanged();
    // A type without a title of its own shows its raw name, so the problem stays visible in the
    // list.
    return QString::fromStdString(type);
}

QString syncProblemSubtitle(const AppLocalizations& l, const SyncProblem& problem)
{
    const QString separator = QStringLiteral(" \u00B7 ");
    // A failed record whose code says it is unreadable is not shown as retrying. It falls through
    // to the held label with the reason, as does a record with the unreadable flag.
    const bool setAside = problem.unreadable ||
        (problem.state == "failed" && problem.lastCode == SyncPusher::unreadableCode);
    if (problem.state == "failed" && !setAside) {
        // No planned time leaves the plain retry text; with one, the local time of day is added,
        // without a date.
        if (!problem.nextAttemptAt)
            return l.stateRetrying();
        const auto ms = problem.nextAttemptAt->time_since_epoch().count();
        const QTime time = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().time();
        const QString shown = timeOfDay(l, time);
        return l.stateRetrying() + separator + l.nextRetry(shown);
    }
    // Whatever is neither retrying nor rejected gets the held label, including the unreadable
    // records set aside above.
    const QString label = problem.state == "rejected" ? l.stateRejected() : l.stateHeld();
    // The flag outranks the stored code, so an unreadable record has a reason to show even if no
    // code was saved or an older one is still there.
    const std::optional<std::string> reason = problem.unreadable
        ? std::optional<std::string>(SyncPusher::unreadableCode)
        : problem.lastCode;
    return label + separator + syncReasonMessage(l, reason);
}

SyncProblems::SyncProblems(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_verdict(paragraph("sync-problems-verdict")),
      m_queryError(new ErrorText), m_rows(new QVBoxLayout),
      m_checkAgain(button("sync-check-again", ButtonLook::outlined)), m_checkError(new ErrorText)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("sync-problems"));
    m_queryError->setObjectName(QStringLiteral("sync-problems-error"));
    m_checkError->setObjectName(QStringLiteral("sync-check-error"));
    auto* title = new ThemedText(l.syncProblemsTitle(), TextRole::titleMedium);
    title->setObjectName(QStringLiteral("sync-problems-title"));
    m_checkAgain->setText(l.checkAgain());

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_checkAgain);
    buttonRow->addStretch(1);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(title);
    column->addWidget(m_verdict);
    column->addWidget(m_queryError);
    column->addLayout(m_rows);
    column->addLayout(buttonRow);
    column->addWidget(m_checkError);

    connect(m_checkAgain, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, checkAgain()); });
    m_problems = providers.listen(syncProblemsProvider, [this] { refresh(); });
    refresh();
}

// Rebuilds the list from the query's current value: loading shows neither verdict nor rows, an
// error fills the error line, and data gives the verdict and one row for each problem.
void SyncProblems::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const auto& value = m_providers.read(syncProblemsProvider);
    // The rows are made anew below, so the old ones must go first or they would pile up. The
    // layout item and its widget are deleted separately, because takeAt() hands over only the
    // item.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // No verdict before the query has answered: an empty list would claim nothing is held.
    m_verdict->setVisible(value.hasData());
    // Error and data are tested apart, so a value that has both shows the message above the rows.
    m_queryError->setText(value.hasError() ? std::optional(errorMessage(l, value.errorValue()))
                                           : std::nullopt);
    // Gives the reference below something to bind to when there is no data; it has to live as long
    // as the loop that uses it.
    const std::vector<SyncProblem> none;
    const auto& problems = value.hasData() ? *value.dataOrNull() : none;
    m_verdict->setText(problems.empty() ? l.syncNoProblems() : l.syncProblemsNote());
    m_verdict->setLook(problems.empty() ? TextLook(TextRole::bodyMedium)
                                        : TextLook(TextRole::bodySmall));
    bool reviewable = false;
    for (const SyncProblem& problem : problems) {
        m_rows->addWidget(problemRow(l, problem));
        // One problem that is not in the "failed" state is enough: "failed" and "rejected"
        // together show the button, while a list of only "failed" ones hides it.
        reviewable = reviewable || problem.state != "failed";
    }
    m_checkAgain->setVisible(reviewable);
    // The message belongs to the button, so it is cleared when the button goes and does not return
    // with it later.
    if (!reviewable)
        m_checkError->setText(std::nullopt);
}

// Builds one row without a parent; refresh() adds it to the rows layout, which places it under
// this widget, and deletes it at the next rebuild.
QWidget* SyncProblems::problemRow(const AppLocalizations& l, const SyncProblem& problem)
{
    const bool retrying = problem.state == "failed";
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("sync-problem-row"));
    // Carries the record's state on the widget itself, where it can be read without interpreting
    // the icon or the text.
    row->setProperty("state", QString::fromStdString(problem.state));
    auto* icon =
        new ThemedIcon(retrying ? appIcon(Icon::clock) : appIcon(Icon::report), 24,
                       ColorRef::role(retrying ? &ColorScheme::tertiary : &ColorScheme::error));
    auto* title = new ThemedText(syncProblemTitle(l, problem), TextRole::bodyLarge);
    title->setObjectName(QStringLiteral("sync-problem-title"));
    title->setMaxLines(2);
    auto* subtitle = new ThemedText(syncProblemSubtitle(l, problem), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(QStringLiteral("sync-problem-subtitle"));
    subtitle->setMaxLines(0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(16);
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addLayout(texts, 1);
    return row;
}

// Handles only its own error line. The rows are not touched here: they follow through the listener
// when the problems provider changes.
QCoro::Task<> SyncProblems::checkAgain()
{
    QPointer<SyncProblems> self(this);
    Providers& providers = m_providers;
    // Clears the message of the last attempt before the wait, so an old failure is not taken for
    // the result of this one.
    m_checkError->setText(std::nullopt);
    try {
        co_await checkSyncProblemsAgain(providers);
    } catch (...) {
        if (self)
            m_checkError->setText(
                errorMessage(AppLocalizations::of(this), std::current_exception()));
    }
}

} // namespace pos::app
