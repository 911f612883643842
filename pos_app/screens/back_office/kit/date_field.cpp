// The date field and its picker.
#include "pos_app/screens/back_office/kit/date_field.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

constexpr int pickerWidth = 380;
constexpr qint64 pickableAhead = 366LL * 24 * 60 * 60;

// The month shown and the ways to the months around it, in the theme's own controls: the
// calendar's built-in bar is drawn in colours the theme does not know.
QWidget* monthBar(QCalendarWidget* calendar, Qt::LayoutDirection direction)
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const bool rightToLeft = direction == Qt::RightToLeft;
    const auto step = [calendar, rightToLeft](const char* key, bool forward) {
        // Each arrow points the way it steps, outwards: the next month lies at the end of the
        // line. The button's own text is laid out left to right, so no engine mirrors the quote.
        auto* button = new QToolButton;
        button->setLayoutDirection(Qt::LeftToRight);
        button->setText(forward != rightToLeft ? QStringLiteral("\u203a")
                                               : QStringLiteral("\u2039"));
        button->setObjectName(QString::fromLatin1(key));
        QObject::connect(button, &QToolButton::clicked, calendar, [calendar, forward] {
            forward ? calendar->showNextMonth() : calendar->showPreviousMonth();
        });
        return button;
    };
    auto* month = new ThemedText(QString(), TextRole::titleSmall);
    month->setObjectName(QStringLiteral("date-picker-month"));
    month->setAlignment(Qt::AlignHCenter);
    const auto showMonth = [calendar, month](int year, int monthNumber) {
        month->setText(calendar->locale().standaloneMonthName(monthNumber) + QLatin1Char(' ') +
                       QString::number(year));
    };
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, month, showMonth);
    showMonth(calendar->yearShown(), calendar->monthShown());
    row->addWidget(step("date-picker-previous", false));
    row->addWidget(month, 1);
    row->addWidget(step("date-picker-next", true));
    return bar;
}

class DatePickerDialog : public ResultDialog<QDate> {
public:
    DatePickerDialog(QWidget* owner, const QString& title, const QDate& initial)
        : ResultDialog(owner, title, pickerWidth)
    {
        const AppLocalizations l = AppLocalizations::of(owner);
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("date-picker"));
        calendar->setLocale(locale());
        calendar->setDateRange(earliestPickableDay(), latestPickableDay());
        calendar->setSelectedDate(initial);
        calendar->setGridVisible(false);
        calendar->setNavigationBarVisible(false);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        connect(calendar, &QCalendarWidget::activated, this,
                [this](const QDate& day) { finish(day); });
        content()->addWidget(monthBar(calendar, owner->layoutDirection()));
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

ResultDialog<QDate>* makeDatePicker(QWidget* owner, const QString& title, const QDate& initial)
{
    return new DatePickerDialog(owner, title, initial);
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget* owner, QString title, QString value)
{
    QDate initial = QDate::fromString(value.left(10), Qt::ISODate);
    if (!initial.isValid())
        initial = QDate::currentDate();
    co_return co_await makeDatePicker(owner, title, initial)->run();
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
    QAction* calendar = addFieldIcon(this, appIcon(Icon::calendarDay), QLineEdit::TrailingPosition);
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

// Started on the log-only starter (startDetached), not startTask: it awaits only its own picker
// and sets its own text, so nothing it waits for can fail short of a fault in the program, and
// the forms and filter bars that hold a date field have no providers to take a teller from.
QCoro::Task<> DateField::open()
{
    if (m_open)
        co_return;
    m_open = true;
    const QPointer<DateField> self(this);
    const auto picked = co_await pickDate(this, accessibleName(), text());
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
