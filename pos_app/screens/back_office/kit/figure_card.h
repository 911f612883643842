// A small card of one figure: a label above its value, at least 140 pixels wide so that rows of
// figures wrap evenly.
#pragma once

#include <QFrame>
#include <QString>

class QLayout;

namespace pos::app {

class ThemedText;

class FigureCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int leastWidth = 140;

    // The value is a figure, laid out left to right in every language.
    FigureCard(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString labelText() const;
    QString valueText() const { return m_value; }
    // A short line under the value ("figure-note"), such as the figure of an earlier period.
    void setNote(const QString& note);

private:
    QString m_value;
    ThemedText* m_label;
    ThemedText* m_note = nullptr;
};

// The wrapping row the figure cards stand in, 8 pixels apart both ways.
QLayout* figureFlow(QWidget* parent);

} // namespace pos::app
