// The parts the settings forms are made of: headings, gaps, fields whose text lives in the
// screen's own state, and a button held at the start edge.
#pragma once

#include <QString>
#include <Qt>

class QPlainTextEdit;
class QWidget;

namespace pos::app {

class FormField;
class ThemedText;

// A heading over a group of fields.
ThemedText* sectionTitle(const QString& text);
// An empty space between two groups.
QWidget* gap();

// A labelled field ("<key>") showing `text`, which follows every change typed: the texts
// outlive the field, so a form made again shows what was typed.
FormField* keptField(const QString& key, const QString& label, QString& text,
                     Qt::InputMethodHints keyboard = Qt::ImhNone);

// A text box two lines high in which Enter starts a new line; `text` follows what is typed.
QPlainTextEdit* twoLineText(const QString& key, const QString& label, QString& text);

// The field with `suffix` (a unit such as "%") after its box.
QWidget* withSuffix(FormField* field, const QString& suffix);

// `widget` at its own width at the start edge of the column.
QWidget* startAligned(QWidget* widget);

// The first field of `form` takes the focus when the form is first shown.
void focusFirstWhenShown(QWidget* form);

} // namespace pos::app
