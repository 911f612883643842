// The second click of a double click belongs to the control it was aimed at. When the first
// click makes something appear or come back enabled in its place (a dialog, the next step's
// button, a page loaded again, the same button once its write is done), the second would press
// that instead: a receipt's "New sale" after "Complete sale", "Start preparing" after "Accept",
// a question dismissed as soon as it opened. A person who presses three or five times in a row
// means one press too: the later ones are held off as the second is.
#pragma once

#include <QObject>
#include <QPointF>
#include <QSet>

class QMouseEvent;
class QWidget;

namespace pos::app {

// One filter for the whole application. Presses that follow each other at one spot (within the
// double-click distance of the press before) without the pointer having been released for the
// platform's double-click interval in between (QApplication::doubleClickInterval(), measured by
// the events' own times) are one burst: a press of a burst is ignored, with its release and
// double click, when the widget it lands on, or a widget around it, was shown or enabled since
// the burst began. An ignored press goes on with the burst, so a third or a fifth press is held
// off as the second was, until the person pauses. Presses on what stood there all along (a row
// double-clicked, a word selected in a field) and quick presses elsewhere (a page picked, then a
// button on it) go through.
class ClickThroughGuard : public QObject {
    Q_OBJECT
public:
    // Installs the filter once; later calls do nothing. Needs the application object.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClickThroughGuard(QObject* parent);
    // Whether the press `event` comes in the burst of the presses before it.
    bool continuesBurst(const QMouseEvent* event) const;
    // Whether the press `event` on `pressed` is a later press of a burst landing on something new.
    bool landsOnNew(QWidget* pressed, const QMouseEvent* event) const;
    // Whether to drop a button event sent to a widget.
    bool judgeButton(QWidget* pressed, QMouseEvent* event);
    bool judgePress(QWidget* pressed, QMouseEvent* event);

    bool m_hadPress = false;
    quint64 m_lastPressTime = 0;
    quint64 m_lastReleaseTime = 0;
    QPointF m_lastPressPosition;
    const QEvent* m_lastPress = nullptr;
    bool m_lastIgnored = false;
    // Ignoring the rest of an ignored press: its double click and its release.
    bool m_ignoringButtons = false;
    // What was shown or enabled since the burst began; only compared, never used.
    QSet<const QObject*> m_fresh;
};

} // namespace pos::app
