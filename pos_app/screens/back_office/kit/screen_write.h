// The one way a back-office screen writes to the server. A screen keeps one ScreenWrite per form
// or object it writes (the order, the delivery form, the supplier list) and sends every write of
// it through `run`, which owns, once for every screen:
// - the hold: the controls the screen names (every button that starts a write of the form or
//   object, and the form's fields) are disabled from the press until the write and the reload
//   after it are done, so a second press or an edit meanwhile changes nothing, and the page
//   stays until then (a back request or another module chosen waits for the outcome);
// - the key: one per intended write, made at the first press and kept for every try until its
//   outcome is known (a success, or a refusal of what nothing was recorded of); every request
//   carries it (ManagerApi::withWriteKey), so the server answers a repeated one as it answered
//   the first, without writing again;
// - the lost answer: a dropped connection, a time-out or a server failure after sending, and a
//   success whose answer the call cannot read, are told as "may have been recorded", the screen
//   loads again to show what the server holds, and a press after that sends what the form holds
//   then, corrected or not, under the same key: a server that recorded the first try refuses
//   other content under it, which is told in the snack bar, and the screen (or the loader that
//   shows its form) loads again to show what was recorded; a form of a new record, which shows
//   nothing of the server's, stays as typed instead and offers the list the record is on;
// - the texts: the server's first field message, else the back-office text of the failure.
#pragma once

#include "pos_app/screens/back_office/kit/kept_place.h"
#include "pos_app/screens/back_office/kit/run_call.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <string>

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class Providers;

// The text of a failed write: "may have been recorded" when its answer was lost or did not
// read (see writeMayBeRecorded), else the server's first field message, else the back-office
// text of the failure.
QString writeFailureText(const AppLocalizations& l, const std::exception_ptr& failure,
                         bool writeAnswered = false);

// One write as the screen asks for it.
struct Write {
    // The requests, made with the client `run` hands over (its writes carry the key). What the
    // call reads of the answers goes into state the screen shares with it, never into a widget.
    ManagerCall call;
    // Shown in the snack bar on success, when not empty.
    QString done = {};
    // Asked between the press and the sending, already held (a confirmation, a reason, what to
    // choose from): false stops the write with nothing sent, and so does a failure, told as a
    // write's. Its answer goes into state the call shares; after its own waits it touches the
    // screen only through a QPointer.
    std::function<QCoro::Task<bool>()> first = {};
    // Run on success while the screen is still there, before the loader starts over: what the
    // next content must not see (quantities typed for the order just received).
    std::function<void()> succeeded = {};
    // Where a failure is told; the snack bar when none (a form with an error line gives it).
    std::function<void(const QString& text)> tell = {};
    // Whether a success loads the screen again (a lost answer always does): false for a step
    // that another write of the same press follows, or one that closes the page.
    bool reloadOnSuccess = true;
};

class ScreenWrite : public QObject {
    Q_OBJECT
public:
    // `held` names, at each press, what the write holds: the controls that can start a write of
    // this form or object, and the form's fields. `loader`, when given, starts over after a
    // write that succeeded or may have been recorded, and the hold lasts until it has loaded.
    ScreenWrite(QWidget* screen, Providers& providers, std::function<QList<QWidget*>()> held,
                ManagerLoaderBase* loader = nullptr);

    void setLoader(ManagerLoaderBase* loader);
    // How the screen loads again after a write, for a screen that makes a new loader rather than
    // starting its one over: `startOver` answers the loader whose load the hold waits for.
    void setStartOver(std::function<ManagerLoaderBase*()> startOver);
    // For a form of a new record, which shows nothing of the server's (a new expense, a new
    // product): when the server refuses a try because an earlier one of the same write was
    // recorded, building the form again would only lose what was typed. It stays as typed, and
    // the refusal offers "See what was recorded", which opens `recorded()` (the list the record
    // is on, read anew) over the form's page, so Back comes back to the form.
    void setRecordedShownBy(std::function<QWidget*()> recorded);
    bool running() const { return m_running; }
    // Whether the next press goes under the key of an earlier try whose answer was lost, which
    // the server may have recorded: a form that names its record's list by what it sent (the
    // supplier a return went to) keeps what it sent at a press without one.
    bool repeatsATry() const { return !m_running && !m_key.empty(); }

    // True when the write succeeded and the screen is still there; false when it failed, was
    // stopped, another write of this form or object was running, or the screen went meanwhile
    // (so code after the wait may use the screen whenever it is true). Never throws.
    QCoro::Task<bool> run(Write write);

private:
    static QCoro::Task<bool> runHeld(QPointer<ScreenWrite> self, Write write);
    // The key of this intended write, made at its first try.
    const std::string& key();
    // Starts over the loader that shows this write's screen or form, when there is one, and
    // answers it.
    ManagerLoaderBase* restartShowingForm();
    // Tells that an earlier try of this write was recorded, with the way to it when the form
    // shows nothing of the server's.
    void tellTaken(const QString& text);
    void hold();
    void release();

    QPointer<QWidget> m_screen;
    Providers& m_providers;
    std::function<QList<QWidget*>()> m_held;
    std::function<ManagerLoaderBase*()> m_startOver;
    std::function<QWidget*()> m_recorded;
    QPointer<ManagerLoaderBase> m_loader;
    // Where the person was at the press: holding the controls takes the focus off the one
    // pressed, so the reload after the write goes back here rather than to the page's top.
    std::optional<KeptPlace> m_place;
    bool m_running = false;
    std::string m_key;
    // What this write disabled, to be given back; what was disabled before stays so.
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focused;
    QPointer<QWidget> m_focusLeftTo;
};

} // namespace pos::app
