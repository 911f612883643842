// What the sync loop knows about the till, shown in three places: the blocked-till screen the
// gate shows instead of everything else, the banner above every routed page, and the sync
// problems section of the settings.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_app/state/sync_status.h"
#include "pos_app/state/till_status_state.h"

#include <QColor>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace pos::app {

class AppLocalizations;
class ErrorText;
class ThemedIcon;
class ThemedText;

// The reason a till is blocked, by its code; none (not read yet) and unknown codes get the
// lost-register text.
QString blockedReason(const AppLocalizations& l, const std::optional<std::string>& code);
// Whether the code's way out is setting the till up again rather than checking again.
bool blockedForGood(const std::optional<std::string>& code);
// Whether the till can be set up again with unsent records, which then stay in the kept copy:
// a till the server no longer recognises can never send them.
bool setsUpAgainWithUnsent(const std::optional<std::string>& code);

class BlockedScreen : public QWidget {
    Q_OBJECT
public:
    explicit BlockedScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> load();
    QCoro::Task<> checkAgain();
    QCoro::Task<> setUpAgain();
    void refresh();

    Providers& m_providers;
    Subscription m_status;
    std::optional<std::string> m_code;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_confirming = false;
    std::int64_t m_pending = 0;

    ThemedText* m_reason;
    ThemedText* m_pendingText;
    ErrorText* m_errorText;
    QPushButton* m_checkAgain;
    QPushButton* m_syncNow;
    QPushButton* m_setUpAgain;
    QWidget* m_confirmation;
    ThemedText* m_question;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    ThemedText* m_waiting;
};

// What the banner shows: its text on the error container, or on the tertiary container.
struct TillBanner {
    enum class Tone { error, tertiary };
    QString text;
    Tone tone;
    bool operator==(const TillBanner&) const = default;
};
std::optional<TillBanner> tillBannerFor(const AppLocalizations& l, const SyncStatus& status);

class TillStatusBanner : public QWidget {
    Q_OBJECT
public:
    explicit TillStatusBanner(Providers& providers, QWidget* parent = nullptr);

    const std::optional<TillBanner>& banner() const { return m_banner; }
    // The colour drawn now, in the theme it is drawn in; it moves to the tone's colour over
    // 200 ms.
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    QColor toneColor(TillBanner::Tone tone) const;

    Providers& m_providers;
    Subscription m_status;
    std::optional<TillBanner> m_banner;
    // The fade from the tone shown before to the current one; colours are resolved when
    // painted, so a change of theme needs nothing here.
    std::optional<TillBanner::Tone> m_fadeFrom;
    double m_fadeProgress = 1.0;
    QVariantAnimation* m_fade;
    ThemedIcon* m_icon;
    ThemedText* m_text;
};

// The title of an outbox record by its type, and the line under it: its state, then the
// server's reason or the time of the next try.
QString syncProblemTitle(const AppLocalizations& l, const SyncProblem& problem);
QString syncProblemSubtitle(const AppLocalizations& l, const SyncProblem& problem);

class SyncProblems : public QWidget {
    Q_OBJECT
public:
    explicit SyncProblems(Providers& providers, QWidget* parent = nullptr);

private:
    void refresh();
    QCoro::Task<> checkAgain();
    QWidget* problemRow(const AppLocalizations& l, const SyncProblem& problem);

    Providers& m_providers;
    Subscription m_problems;
    ThemedText* m_verdict;
    ErrorText* m_queryError;
    QVBoxLayout* m_rows;
    QPushButton* m_checkAgain;
    ErrorText* m_checkError;
};

} // namespace pos::app
