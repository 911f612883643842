// A drop-down that takes no typed characters.
#include "pos_app/screens/back_office/stock/choice_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace pos::app {
namespace {

// A printable character other than Space, which opens the list.
bool isTypedCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    // The emptiness test has to come before at(0), since arrows and function keys carry no text.
    // Enter gives a control character, which is not printable. Shift is not among the modifiers,
    // so a capital letter still counts as typed.
    return !text.isEmpty() && text != QStringLiteral(" ") && text.at(0).isPrint() &&
        !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

ChoiceBox::ChoiceBox(const QString& key, QWidget* parent) : QComboBox(parent)
{
    setObjectName(key);
    setMinimumHeight(48);
    // The open list searches by typed characters as well.
    view()->installEventFilter(this);
}

void ChoiceBox::setEntries(const std::vector<std::pair<QString, QString>>& entries,
                           const std::optional<QString>& current)
{
    // clear() and addItem() move the current index, so without the blocker a refill would signal
    // choices nobody made.
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& [label, id] : entries)
        addItem(label, id);
    // findData gives -1 for an id that is not among the entries, which leaves nothing chosen, as
    // when `current` is none.
    setCurrentIndex(current ? findData(*current) : -1);
}

std::optional<QString> ChoiceBox::currentId() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return currentData().toString();
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    if (isTypedCharacter(*event)) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool ChoiceBox::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, before the list can search with it.
    if (watched == view() && event->type() == QEvent::KeyPress &&
        isTypedCharacter(*static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

} // namespace pos::app
