// Opening a shift: the signed-in cashier counts the cash in the drawer. Shows the previous shift's
// Z report when one was closed in this run.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace pos::app {

class ErrorText;
class FormField;
class StepCard;
class ViewSlot;

class OpenShiftScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int expandedWidth = 840;
    static constexpr double wideCard = 720;
    static constexpr double narrowCard = 440;

    explicit OpenShiftScreen(Providers& providers, QWidget* parent = nullptr);

    double cardWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QCoro::Task<> open();

    Providers& m_providers;
    Subscription m_staff;
    Subscription m_lastClosed;
    Subscription m_manager;
    ViewSlot* m_slot;
    StepCard* m_card = nullptr;
    FormField* m_cash = nullptr;
    ErrorText* m_error = nullptr;
    QPushButton* m_open = nullptr;
    bool m_busy = false;
};

} // namespace pos::app
