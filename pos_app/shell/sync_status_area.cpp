// Builds the sync indicator and its details sheet.
#include "pos_app/shell/sync_status_area.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_notice.h"
#include "pos_app/ui/va_status_pill.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The indicator is one button to assistive technology: its name is the label, its value the
// status text, and its icon and text are not announced again.
class SyncStatusAccessible : public QAccessibleWidget {
public:
    // Taking a SyncStatusArea, not any QWidget, is what makes the static casts of widget() in the
    // methods below valid.
    explicit SyncStatusAccessible(SyncStatusArea* area)
        : QAccessibleWidget(area, QAccessible::Button)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        auto* area = static_cast<SyncStatusArea*>(widget());
        if (kind == QAccessible::Name)
            return AppLocalizations::of(area).syncStatusLabel();
        // The value is the text stored by the last refresh(), so assistive technology reads the
        // same words that are on screen, not a newer status.
        if (kind == QAccessible::Value)
            return area->text();
        return QAccessibleWidget::text(kind);
    }
    // Qt would otherwise list the icon and the text widgets as children. The count, child() and
    // indexOfChild() have to agree, so all three deny that there are any.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Replaces the base class's list, which can also hold a focus action; doAction() below handles
    // the press alone.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // click() emits the button's clicked signal, so a press from assistive technology reaches
        // openSheet() the same way as a tap.
        if (action == pressAction())
            static_cast<SyncStatusArea*>(widget())->click();
    }
};

// Qt offers an object's class name to each installed factory. A null answer means "not mine" and
// lets Qt go on to another factory, so every other widget keeps its own interface.
QAccessibleInterface* syncStatusAccessible(const QString& className, QObject* object)
{
    // The name comes from the meta-object, namespace included, so it still matches after the class
    // is renamed. The cast below relies on this test.
    if (className == QLatin1String(SyncStatusArea::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new SyncStatusAccessible(static_cast<SyncStatusArea*>(object));
    return nullptr;
}

// One detail: the label at the start in the muted colour, the value at the end.
QWidget* detailRow(const QString& label, ThemedText* value, const char* key)
{
    // The row has no parent yet; it gets one when the caller's layout takes it in, and that parent
    // then deletes it.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(16);
    auto* name =
        new ThemedText(label, TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant));
    name->setMaxLines(2);
    // Only the label has a stretch, so it takes the spare width and pushes the value to the end of
    // the row.
    line->addWidget(name, 1);
    if (key)
        value->setObjectName(QString::fromLatin1(key));
    line->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

// The cast drops part hours: a limit of 90 minutes gives 1. Without a till status the default
// limit is used, so the sheet has a number to show in either case.
std::int64_t offlineLimitHours(const SyncStatus& status)
{
    const auto limit = status.till ? status.till->limit : TillStatus::defaultLimit;
    return std::chrono::duration_cast<std::chrono::hours>(limit).count();
}

} // namespace

QIcon SyncSummary::icon() const
{
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // glyph without an icon. The plain cloud after the switch answers for values outside the enum.
    switch (glyph) {
    case SyncGlyph::syncing:
        return appIcon(Icon::sync);
    case SyncGlyph::held:
        return appIcon(Icon::report);
    case SyncGlyph::offline:
        return appIcon(Icon::cloudOff);
    case SyncGlyph::synced:
        return appIcon(Icon::cloudDone);
    case SyncGlyph::pending:
        return appIcon(Icon::cloudUpload);
    }
    return appIcon(Icon::cloud);
}

QString syncTimeText(const AppLocalizations& l, const std::optional<DateTime>& time)
{
    if (!time)
        return l.syncNever();
    // The tick count is handed over as milliseconds since the Unix epoch, so DateTime must count
    // in that unit. Qt turns it into the device's local time, which decides both the date and the
    // hour shown.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(time->time_since_epoch().count());
    return shownDate(local.date()) + QLatin1Char(' ') + timeOfDay(l, local.time());
}

// The first match wins, so the order is the priority. With syncing false, held 2, offline true and
// pending 5 the result is the held summary in the danger tone; the lost connection and the five
// waiting records are left to the details sheet.
SyncSummary SyncStatusArea::describe(const AppLocalizations& l, const SyncStatus& status)
{
    if (status.syncing)
        return {SyncGlyph::syncing, l.syncSyncing(), VaTone::info};
    if (status.held > 0)
        return {SyncGlyph::held, l.syncHeld(status.held), VaTone::danger};
    // Being offline is reported even with nothing pending, so the synced summary appears only
    // while online.
    if (status.offline)
        return {SyncGlyph::offline, l.syncOffline(status.pending), VaTone::warning};
    if (status.pending < 1)
        return {SyncGlyph::synced, l.syncSynced(), VaTone::success};
    return {SyncGlyph::pending, l.syncPending(status.pending), VaTone::warning};
}

SyncStatusArea::SyncStatusArea(Providers& providers, QWidget* parent)
    : Tappable({}, 8, parent), m_providers(providers), m_icon(new ThemedIcon(QIcon(), 20, {})),
      m_text(new ThemedText(QString(), TextLook(TextRole::labelLarge).withWeight(600)))
{
    // A function-local static runs its initialiser once per process, so the factory is installed a
    // single time however many indicators are created.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(syncStatusAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    setObjectName(QStringLiteral("sync-status"));
    m_text->setMaxLines(1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 10, 6);
    row->setSpacing(4);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    contentAdded(36);
    // Maximum makes the size hint the upper limit of the width: the indicator may shrink on a
    // narrow bar but does not spread over free space.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { openSheet(); });
    // The listener covers later changes; the direct call after it fills in the icon and text for
    // the status as it is now.
    m_status = providers.listen(syncControllerProvider, [this] { refresh(); });
    refresh();
}

QString SyncStatusArea::text() const
{
    return m_summary.text;
}

// Derives everything shown from the current status and language, so a status change, a language
// change and the constructor can all call it without saying what changed.
void SyncStatusArea::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_summary = describe(l, m_providers.read(syncControllerProvider));
    const ColorRef foreground = toneColors(m_summary.tone).foreground;
    m_icon->setIcon(m_summary.icon());
    m_icon->setColor(foreground);
    m_text->setText(m_summary.text);
    m_text->setColor(foreground);
    setAccessibleName(l.syncStatusLabel());
    setAccessibleDescription(m_summary.text);
    // The event is built only while assistive technology is in use. The summary must be stored by
    // then, because a client that answers the event asks text() for the value.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, m_summary.text);
        QAccessible::updateAccessibility(&event);
    }
    // A new text has a new width, and the layout must ask for the size hint again or the old width
    // would stay.
    updateGeometry();
}

void SyncStatusArea::changeEvent(QEvent* event)
{
    Tappable::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

QDialog* SyncStatusArea::openSheet()
{
    // The pointer is a QPointer and turns null when the sheet is deleted. A sheet that still
    // exists but is no longer visible is not reused: a new one is built in its place.
    if (m_sheet && m_sheet->isVisible()) {
        m_sheet->activateWindow();
        return m_sheet;
    }
    m_sheet = new SyncDetailsSheet(m_providers, this);
    m_sheet->present();
    return m_sheet;
}

void SyncStatusArea::paintSurface(QPainter&, const QRectF&)
{
    // The indicator lies flat on the app bar.
}

QColor SyncStatusArea::stateLayerColor() const
{
    // The tone is read at the moment of the call, so the layer follows the status with nothing to
    // update in refresh().
    return resolveToneColors(this, m_summary.tone).second;
}

SyncDetailsSheet::SyncDetailsSheet(Providers& providers, QWidget* owner)
    : BottomSheet(owner), m_providers(providers), m_content(new QWidget),
      m_pillRow(new QVBoxLayout), m_connection(new ThemedText(QString(), TextRole::titleSmall)),
      m_waiting(new ThemedText(QString(), TextRole::titleSmall)),
      m_held(new ThemedText(QString(), TextRole::titleSmall)),
      m_last(new ThemedText(QString(), TextRole::titleSmall)),
      m_next(new ThemedText(QString(), TextRole::titleSmall)), m_offlineSlot(new QVBoxLayout)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("sync-details"));

    auto* title = new ThemedText(l.syncDetailsTitle(), TextRole::titleLarge);
    title->setMaxLines(0);
    // The row is kept in a member so that refresh() can hide the label together with the value.
    m_nextRow = detailRow(l.syncNextAttempt(), m_next, "sync-next");
    m_heldHelp = new VaNotice({.message = l.syncHeldHelp(),
                               .title = std::nullopt,
                               .tone = VaTone::danger,
                               .icon = appIcon(Icon::report)});
    m_heldHelp->setObjectName(QStringLiteral("sync-held-help"));
    auto* needsServer = new VaNotice({.message = l.syncNeedsServer(),
                                      .title = l.syncNeedsServerTitle(),
                                      .tone = VaTone::neutral,
                                      .icon = appIcon(Icon::cloud)});
    auto* noDuplicates = new ThemedText(l.syncNoDuplicates(), TextRole::bodySmall,
                                        ColorRef::role(&ColorScheme::onSurfaceVariant));
    noDuplicates->setMaxLines(0);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(title);
    // This layout stays empty here and only holds the pill's place under the title; refresh()
    // fills it. The offline slot further down works the same way.
    m_pillRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pillRow);
    auto* details = new QVBoxLayout;
    details->setSpacing(0);
    details->addWidget(detailRow(l.syncConnection(), m_connection, "sync-connection"));
    details->addWidget(detailRow(l.syncWaiting(), m_waiting, "sync-waiting"));
    details->addWidget(detailRow(l.syncHeldForReview(), m_held, "sync-held"));
    details->addWidget(detailRow(l.syncLastSuccess(), m_last, "sync-last"));
    details->addWidget(m_nextRow);
    column->addLayout(details);
    column->addWidget(m_heldHelp);
    m_offlineSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_offlineSlot);
    column->addWidget(needsServer);
    column->addWidget(noDuplicates);
    column->addStretch(1);

    auto* scroll = new PageScrollArea;
    scroll->setPage(m_content);
    // As tall as the details need; past the window's height they scroll.
    measureBy(m_content);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    // Has to come after the widgets are built: refresh() uses the next-attempt row and the held
    // notice, which are assigned in this body and not in the initialiser list.
    m_status = providers.listen(syncControllerProvider, [this] { refresh(); });
    refresh();
}

void SyncDetailsSheet::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const SyncStatus& status = m_providers.read(syncControllerProvider);
    const SyncSummary summary = SyncStatusArea::describe(l, status);
    // The pill gets its text, tone and icon at construction, so each refresh replaces it. takeAt()
    // gives up the layout item but leaves the widget alive, hence the two deletes.
    while (QLayoutItem* item = m_pillRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* pill = new VaStatusPill(summary.text, summary.tone, summary.icon());
    pill->setObjectName(QStringLiteral("sync-pill"));
    m_pillRow->addWidget(pill, 0, Qt::AlignLeading);

    m_connection->setText(status.offline ? l.syncConnectionOffline() : l.syncConnectionOnline());
    m_waiting->setText(QString::number(status.pending));
    m_held->setText(QString::number(status.held));
    m_last->setText(syncTimeText(l, status.lastSync));
    // Without a planned attempt the row is hidden and its old text left alone; it is set again
    // before the row next matters.
    m_nextRow->setVisible(status.nextAttempt.has_value());
    if (status.nextAttempt)
        m_next->setText(syncTimeText(l, status.nextAttempt));
    // Depends on the held count alone, not on the summary. With syncing true and held 2 the pill
    // says that a sync is running while this help stays in view.
    m_heldHelp->setVisible(status.held > 0);

    const std::int64_t limit = offlineLimitHours(status);
    // The notice changes only with the limit, so other status changes leave it in place. The
    // stored limit starts empty and differs from any number, which makes the first refresh build
    // the notice.
    if (m_offlineLimit != limit) {
        m_offlineLimit = limit;
        while (QLayoutItem* item = m_offlineSlot->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        auto* works = new VaNotice({.message = l.syncOfflineWorks(limit),
                                    .title = l.syncOfflineWorksTitle(),
                                    .tone = VaTone::success,
                                    .icon = appIcon(Icon::offlineBolt)});
        works->setObjectName(QStringLiteral("sync-offline-works"));
        m_offlineSlot->addWidget(works);
    }
}

} // namespace pos::app
