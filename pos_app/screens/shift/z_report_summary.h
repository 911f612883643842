// The Z report of a closed shift on screen: its sales figures, its cash reconciliation and a
// button that prints it, as often as wanted.
#pragma once

#include "pos_app/screens/common/adaptive_view.h"
#include "pos_app/state/pos_state.h"

#include <qcoro/qcorotask.h>

namespace pos::app {

// Prints the Z report of `shift` through the print road: when `automatic`, as the close does,
// only with automatic printing on and quietly; otherwise as asked, saying "Printed.". Problems
// are told in `owner`'s window, never thrown.
QCoro::Task<> printZReport(QWidget* owner, Providers& providers, ClosedShift shift, bool automatic);

class ZReportSummary : public AdaptiveView {
    Q_OBJECT
public:
    ZReportSummary(Providers& providers, ClosedShift shift, QWidget* parent = nullptr);

protected:
    void arrange(const WindowLayout& layout) override;

private:
    void print();

    ClosedShift m_shift;
    QWidget* m_content = nullptr;
};

} // namespace pos::app
