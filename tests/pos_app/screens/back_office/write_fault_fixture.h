// The faults a person and a network make against a back-office write, for the tables that hold
// every write to one record under them: a double press (two clicks in one turn of the event loop,
// and a second click 50 ms later while the server holds its answer, landing on whatever stands
// there then), three or five presses in a row 100, 250 or 400 ms apart, an edit typed while the
// write runs, an answer lost after the server recorded the write (the connection dropped, a
// gateway's 502) followed by a press again, and a field corrected after a lost answer before the
// press again. Presses go through the window as mouse events with their own time stamps, so a
// burst needs no real waiting.
#pragma once

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/ui/error_text.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace pos::test {

enum class Fault {
    twiceInOneTurn,
    twiceWhileHeld,
    editWhileHeld,
    droppedThenAgain,
    droppedEveryTime,
    badGateway,
    threeEvery100,
    threeEvery250,
    threeEvery400,
    fiveEvery100,
    fiveEvery250,
    fiveEvery400,
    correctedAfterALoss
};

// Every burst of presses, for a table's instantiation.
inline constexpr Fault everyBurst[] = {Fault::threeEvery100, Fault::threeEvery250,
                                       Fault::threeEvery400, Fault::fiveEvery100,
                                       Fault::fiveEvery250,  Fault::fiveEvery400};

// Presses in a row at one spot, as a person presses who is not sure the first one took.
struct Burst {
    int presses;
    int apart; // ms
};

inline std::optional<Burst> burstOf(Fault fault)
{
    switch (fault) {
    case Fault::threeEvery100:
        return Burst{3, 100};
    case Fault::threeEvery250:
        return Burst{3, 250};
    case Fault::threeEvery400:
        return Burst{3, 400};
    case Fault::fiveEvery100:
        return Burst{5, 100};
    case Fault::fiveEvery250:
        return Burst{5, 250};
    case Fault::fiveEvery400:
        return Burst{5, 400};
    default:
        return std::nullopt;
    }
}

inline void PrintTo(Fault fault, std::ostream* out)
{
    static const char* const names[] = {"two clicks in one turn",
                                        "two clicks while held",
                                        "an edit while held",
                                        "dropped, then again",
                                        "dropped every time, then again",
                                        "502, then again",
                                        "three presses 100 ms apart",
                                        "three presses 250 ms apart",
                                        "three presses 400 ms apart",
                                        "five presses 100 ms apart",
                                        "five presses 250 ms apart",
                                        "five presses 400 ms apart",
                                        "502, a field corrected, then again"};
    *out << names[static_cast<int>(fault)];
}

// The fault as the end of a test's name.
inline const char* faultTestName(Fault fault)
{
    static const char* const names[] = {"TwiceInOneTurn",
                                        "TwiceWhileHeld",
                                        "EditWhileHeld",
                                        "DroppedThenAgain",
                                        "DroppedEveryTimeThenAgain",
                                        "BadGatewayThenAgain",
                                        "ThreeEvery100ms",
                                        "ThreeEvery250ms",
                                        "ThreeEvery400ms",
                                        "FiveEvery100ms",
                                        "FiveEvery250ms",
                                        "FiveEvery400ms",
                                        "CorrectedAfterALoss"};
    return names[static_cast<int>(fault)];
}

// A write's name as a test's: its words capitalised and joined.
inline std::string testNameOf(const char* name)
{
    std::string joined;
    bool upper = true;
    for (const char* c = name; *c; ++c) {
        const auto letter = static_cast<unsigned char>(*c);
        if (std::isalnum(letter)) {
            joined += upper ? static_cast<char>(std::toupper(letter)) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return joined;
}

// Times on the events' own clock, each far from the one before, from case to case and table to
// table too: two presses are a double click only where a test puts them close.
inline quint64 nextPressTime()
{
    static quint64 time = 1'000'000;
    return time += 10'000;
}

// `Base` (a back-office fixture) with the presses as the window delivers them and what the screen
// tells of a write. The double-click interval is 400 ms while it lives, whatever the platform's.
template <class Base>
class WriteFaultFixture : public Base {
protected:
    WriteFaultFixture() { QApplication::setDoubleClickInterval(400); }
    ~WriteFaultFixture() override { QApplication::setDoubleClickInterval(m_interval); }

    // A press and its release on `target` at `time`, at its centre or at `at`.
    static void clickAt(QWidget* target, quint64 time, std::optional<QPoint> at = {})
    {
        const QPointF point = QPointF(at.value_or(target->rect().center()));
        const QPointF global = target->mapToGlobal(point);
        for (const auto& [type, button, buttons, when] :
             {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, time},
              std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, time + 5}}) {
            QMouseEvent event(type, point, global, button, buttons, Qt::NoModifier);
            event.setTimestamp(when);
            QApplication::sendEvent(target, &event);
        }
    }
    // What the pointer meets at `global`: a dialog's barrier or button, or the page.
    static QWidget* under(QPoint global)
    {
        QWidget* found = QApplication::widgetAt(global);
        return found && found->isEnabled() ? found : nullptr;
    }
    static void clickWhereItStood(QPoint global, quint64 time)
    {
        if (QWidget* there = under(global))
            clickAt(there, time, there->mapFromGlobal(global));
    }
    // Whether a write of any window runs.
    static bool writing()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* write : top->findChildren<app::ScreenWrite*>())
                if (write->running())
                    return true;
        return false;
    }
    // The presses of `burst` after the first (made at `first` on `spot`), each `burst.apart`
    // ms after the one before on the events' clock, each once the screen has done with the one
    // before.
    void pressTheRest(Burst burst, QPoint spot, quint64 first)
    {
        for (int press = 1; press < burst.presses; ++press) {
            clickWhereItStood(spot, first + quint64(press * burst.apart));
            this->settle();
            ASSERT_TRUE(this->waitFor([] { return !writing(); }));
        }
    }

    // The shown control of that name, in the dialog on top first.
    template <class W = QWidget>
    W* control(const QString& name)
    {
        if (W* in = this->template inDialog<W>(name); in && in->isVisible())
            return in;
        for (W* widget : this->window.window().template findChildren<W*>(name))
            if (widget->isVisibleTo(&this->window.window()))
                return widget;
        return nullptr;
    }
    // Every write the server was sent, however it answered.
    qsizetype writesSent() const
    {
        return std::ranges::count_if(this->server.requests(), [](const RecordedRequest& request) {
            return request.method != "GET";
        });
    }
    // Whether the screen asked the server for something after the last write to `path`.
    bool loadedAfterLast(const QByteArray& method, const QString& path) const
    {
        const QList<RecordedRequest>& all = this->server.requests();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i].method == method && all[i].path.endsWith(QStringLiteral("/") + path))
                return std::any_of(
                    all.begin() + i + 1, all.end(),
                    [](const RecordedRequest& later) { return later.method == "GET"; });
        return false;
    }
    // Whether `field` shows `typed`.
    bool showsAsTyped(const QString& field, const QString& typed)
    {
        auto* kept = control<QLineEdit>(field);
        return kept && kept->text() == typed;
    }
    // A form of a new record once a try corrected in `field` was refused under the key of a first
    // try the server recorded: it keeps `typed` (what the field held at the press) and offers the
    // list the record is on; opened, the list is read anew (at `list`, when named: the path of
    // the read that lists the record), and Back comes back to the form as typed.
    void expectListOffered(const QString& field, const QString& typed,
                           const std::optional<QString>& list = std::nullopt)
    {
        EXPECT_TRUE(showsAsTyped(field, typed)) << "the form as typed";
        auto* offer = control<QAbstractButton>(QStringLiteral("snack-bar-action"));
        ASSERT_TRUE(offer && offer->text() == this->l.managerShowRecorded())
            << "the way to what was recorded";
        const int pages = this->stack->depth();
        const qsizetype asked = this->server.requests().size();
        offer->click();
        ASSERT_EQ(this->stack->depth(), pages + 1) << "over the form";
        const auto readSince = [&](auto lists) {
            const QList<RecordedRequest>& all = this->server.requests();
            return std::any_of(all.begin() + asked, all.end(), [&](const RecordedRequest& read) {
                return read.method == "GET" && lists(read.path);
            });
        };
        ASSERT_TRUE(this->waitFor([&] { return readSince([](const QString&) { return true; }); }))
            << "what the server holds is read";
        if (list) {
            // The list's reads all answered, the one that lists the record is among them.
            ASSERT_TRUE(this->waitFor([&] {
                const auto loaders =
                    this->stack->top()->template findChildren<app::ManagerLoaderBase*>();
                return std::none_of(
                    loaders.begin(), loaders.end(),
                    [](const app::ManagerLoaderBase* shown) { return shown->loading(); });
            }));
            EXPECT_TRUE(readSince([&](const QString& path) {
                return path.endsWith(QStringLiteral("/") + *list);
            })) << "the record's list: "
                << list->toStdString();
        }
        this->stack->back();
        this->settle();
        EXPECT_TRUE(showsAsTyped(field, typed)) << "Back comes back to the form as typed";
    }
    // Whether the screen says `text`, in its snack bar or an error line.
    bool told(const QString& text)
    {
        if (this->snack() == text)
            return true;
        for (auto* error : this->window.window().template findChildren<app::ErrorText*>())
            if (error->text() == text)
                return true;
        return false;
    }
    // Whether the screen says the write may have been recorded.
    bool toldMaybeRecorded() { return told(this->l.managerMaybeRecorded()); }

private:
    int m_interval = QApplication::doubleClickInterval();
};

} // namespace pos::test
