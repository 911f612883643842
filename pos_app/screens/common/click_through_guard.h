// The second click of a double click belongs to the control it was aimed at. When the first
// click makes something appear or come back enabled in its place (a dialog, the next step's
// button, a page loaded again, the same button once its write is done), the second would press
// that instead: a receipt's "New sale" after "Complete sale", "Start preparing" after "Accept",
// a question dismissed as soon as it opened.
#pragma once

#include <QObject>
#include <QPointF>
#include <QSet>

class QMouseEvent;
class QWidget;

namespace pos::app {

// One filter for the whole application: a press that comes within the platform's double-click
// interval (QApplication::doubleClickInterval(), measured between the presses' own times) and
// within the double-click distance of the press before it is ignored, with its release and
// double click, when the widget it lands on, or a widget around it, was shown or enabled since
// that press. Presses on what stood there all along (a row double-clicked, a word selected in a
// field) and quick presses elsewhere (a page picked, then a button on it) go through.
class ClickThroughGuard : public QObject {
    Q_OBJECT
public:
    // Installs the filter once; later calls do nothing. Needs the application object.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClickThroughGuard(QObject* parent);
    // Whether the press `event` on `pressed` is the second click landing on something new.
    bool landsOnNew(QWidget* pressed, const QMouseEvent* event) const;
    // Whether to drop a button event sent to a widget.
    bool judgeButton(QWidget* pressed, QMouseEvent* event);
    bool judgePress(QWidget* pressed, QMouseEvent* event);

    bool m_hadPress = false;
    quint64 m_lastPressTime = 0;
    QPointF m_lastPressPosition;
    const QEvent* m_lastPress = nullptr;
    bool m_lastIgnored = false;
    // Ignoring the rest of an ignored press: its double click and its release.
    bool m_ignoringButtons = false;
    // What was shown or enabled since the last press; only compared, never used.
    QSet<const QObject*> m_fresh;
};

} // namespace pos::app
