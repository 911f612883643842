// The date field and its picker.
#include "pos_app/screens/back_office/kit/date_field.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/ui/glyphs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {
namespace {

constexpr int pickerWidth = 340;
constexpr qint64 pickableAhead = 366LL * 24 * 60 * 60;

class DatePickerDialog : public ResultDialog<QDate> {
public:
    DatePickerDialog(QWidget* owner, const QDate& initial)
        : ResultDialog(owner, QString(), pickerWidth)
    {
        const AppLocalizations l = AppLocalizations::of(owner);
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("date-picker"));
        calendar->setDateRange(earliestPickableDay(), latestPickableDay());
        calendar->setSelectedDate(initial);
        calendar->setGridVisible(false);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        connect(calendar, &QCalendarWidget::activated, this,
                [this](const QDate& day) { finish(day); });
        content()->addWidget(calendar);
        addAction(l.cancel(), "date-picker-cancel", false, [this] { reject(); });
        addAction(l.accConfirm(), "date-picker-ok", true,
                  [this, calendar] { finish(calendar->selectedDate()); });
        calendar->setFocus();
    }
};

} // namespace

QDate earliestPickableDay()
{
    return {2000, 1, 1};
}

QDate latestPickableDay()
{
    return QDateTime::currentDateTime().addSecs(pickableAhead).date();
}

ResultDialog<QDate>* makeDatePicker(QWidget* owner, const QDate& initial)
{
    return new DatePickerDialog(owner, initial);
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget* owner, QString value)
{
    QDate initial = QDate::fromString(value.left(10), Qt::ISODate);
    if (!initial.isValid())
        initial = QDate::currentDate();
    co_return co_await makeDatePicker(owner, initial)->run();
}

DateField::DateField(const QString& label, const QString& value,
                     std::function<void(const QString&)> onChange, QWidget* parent)
    : QLineEdit(value, parent), m_onChange(std::move(onChange))
{
    setReadOnly(true);
    setAccessibleName(label);
    setPlaceholderText(label);
    // A date reads the same way round in every language.
    setLayoutDirection(Qt::LeftToRight);
    auto* calendar = addAction(glyphIcon(Glyph::calendarDay), QLineEdit::TrailingPosition);
    connect(calendar, &QAction::triggered, this, [this] { startDetached(open()); });
}

void DateField::setValue(const QString& value)
{
    setText(value);
}

void DateField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        startDetached(open());
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        startDetached(open());
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

QCoro::Task<> DateField::open()
{
    if (m_open)
        co_return;
    m_open = true;
    const QPointer<DateField> self(this);
    const auto picked = co_await pickDate(this, text());
    if (!self)
        co_return;
    m_open = false;
    if (!picked)
        co_return;
    setText(isoDate(*picked));
    if (m_onChange)
        m_onChange(text());
}

} // namespace pos::app
