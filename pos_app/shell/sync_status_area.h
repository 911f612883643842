// The sync indicator of the app bar: one line that sums up the sync status, and the sheet with
// its details that a tap opens. Neither keeps state of its own; both follow the status.
#pragma once

#include "pos_app/screens/common/bottom_sheet.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/sync_status.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/va_tone.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <optional>

class QVBoxLayout;

namespace pos::app {

class AppLocalizations;
class ThemedIcon;
class ThemedText;
class VaNotice;

enum class SyncGlyph { syncing, held, offline, synced, pending };

struct SyncSummary {
    SyncGlyph glyph;
    QString text;
    VaTone tone;
    QIcon icon() const;
    bool operator==(const SyncSummary&) const = default;
};

// "Never" without a time; else the short date and the short time in the catalogue's language.
QString syncTimeText(const AppLocalizations& l, const std::optional<DateTime>& time);

class SyncDetailsSheet;

class SyncStatusArea : public Tappable {
    Q_OBJECT
public:
    explicit SyncStatusArea(Providers& providers, QWidget* parent = nullptr);

    static SyncSummary describe(const AppLocalizations& l, const SyncStatus& status);

    QString text() const;
    VaTone tone() const { return m_summary.tone; }
    // Opens the details sheet over the window, as a tap does; while it is open, it stays the one.
    QDialog* openSheet();

protected:
    void changeEvent(QEvent* event) override;
    void paintSurface(QPainter& painter, const QRectF& box) override;
    QColor stateLayerColor() const override;

private:
    void refresh();

    Providers& m_providers;
    Subscription m_status;
    SyncSummary m_summary{};
    ThemedIcon* m_icon;
    ThemedText* m_text;
    QPointer<SyncDetailsSheet> m_sheet;
};

class SyncDetailsSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit SyncDetailsSheet(Providers& providers, QWidget* owner = nullptr);

private:
    void refresh();

    Providers& m_providers;
    Subscription m_status;
    QWidget* m_content;
    QVBoxLayout* m_pillRow;
    ThemedText* m_connection;
    ThemedText* m_waiting;
    ThemedText* m_held;
    ThemedText* m_last;
    QWidget* m_nextRow;
    ThemedText* m_next;
    VaNotice* m_heldHelp;
    QVBoxLayout* m_offlineSlot;
    std::optional<std::int64_t> m_offlineLimit;
};

} // namespace pos::app
