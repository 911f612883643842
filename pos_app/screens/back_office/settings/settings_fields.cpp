// Makes the parts the settings forms are built of: headings, gaps, fields whose text lives in
// the screen's own state, and a button held at the start edge.
#include "pos_app/screens/back_office/settings/settings_fields.h"

#include "pos_app/screens/common/form_field.h"
#include "pos_app/ui/first_field.h"
#include "pos_app/ui/themed_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace pos::app {
namespace {

// Gives the focus to the first field of what it watches at its first showing, then goes.
class FirstShowFocus : public QObject {
public:
    explicit FirstShowFocus(QWidget* form) : QObject(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            focusFirstField(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

// Holds a text box at the height of its lines. What the theme puts around the text (border,
// padding) is known only once the box is laid out, so the height follows each new size of its
// viewport: it settles at once, since the frame stays the same.
class LinesHigh : public QObject {
public:
    LinesHigh(QPlainTextEdit* box, int lines) : QObject(box), m_box(box), m_lines(lines)
    {
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool resized = watched != m_box && event->type() == QEvent::Resize;
        const bool restyled = watched == m_box &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
             event->type() == QEvent::Polish);
        if (resized || restyled)
            fit();
        return false;
    }

private:
    void fit()
    {
        const int frame = m_box->height() - m_box->viewport()->height();
        // Half a line more: the box scrolls by whole lines and would show its bar for the last
        // pixel of the second one.
        const int line = m_box->fontMetrics().lineSpacing();
        const int text = line * m_lines + line / 2 + 2 * int(m_box->document()->documentMargin());
        if (frame >= 0 && m_box->height() != text + frame)
            m_box->setFixedHeight(text + frame);
    }

    QPlainTextEdit* m_box;
    int m_lines;
};

} // namespace

ThemedText* sectionTitle(const QString& text)
{
    auto* title = new ThemedText(text, TextRole::titleMedium);
    title->setMaxLines(0);
    return title;
}

QWidget* gap()
{
    auto* space = new QWidget;
    space->setFixedHeight(12);
    return space;
}

FormField* keptField(const QString& key, const QString& label, QString& text,
                     Qt::InputMethodHints keyboard)
{
    auto* field = new FormField(label, key);
    field->setText(text);
    field->edit()->setInputMethodHints(keyboard);
    QObject::connect(field->edit(), &QLineEdit::textChanged, field,
                     [&text](const QString& typed) { text = typed; });
    return field;
}

QPlainTextEdit* twoLineText(const QString& key, const QString& label, QString& text)
{
    auto* box = new QPlainTextEdit(text);
    box->setObjectName(key);
    box->setAccessibleName(label);
    box->setTabChangesFocus(true);
    // A script drawn from a taller fallback font would bring a bar for a few pixels; the box
    // follows its caret without one.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new LinesHigh(box, 2);
    QObject::connect(box, &QPlainTextEdit::textChanged, box,
                     [box, &text] { text = box->toPlainText(); });
    return box;
}

QWidget* withSuffix(FormField* field, const QString& suffix)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(field, 1);
    auto* unit = new ThemedText(suffix, TextRole::bodyLarge);
    unit->setObjectName(field->edit()->objectName() + QStringLiteral("-suffix"));
    // Level with the box: the field's label stands above it, nothing below.
    row->addWidget(unit, 0, Qt::AlignBottom);
    unit->setContentsMargins(0, 0, 0, 10);
    return holder;
}

QWidget* startAligned(QWidget* widget)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget);
    row->addStretch(1);
    return holder;
}

void focusFirstWhenShown(QWidget* form)
{
    new FirstShowFocus(form);
}

} // namespace pos::app
