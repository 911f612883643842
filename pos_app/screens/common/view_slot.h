// The slot in which a view gives way to the step that follows it.
#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace pos::app {

// Shows one view at a time; showing another deletes the one before (later, since the change
// often starts in a click of that view).
class ViewSlot : public QWidget {
    Q_OBJECT
public:
    explicit ViewSlot(QWidget* parent = nullptr);

    void showView(QWidget* view);
    QWidget* current() const { return m_current; }

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_current;
};

} // namespace pos::app
