// The back office on a ready till whose user manages the business and has not asked for the till:
// the dashboard under the brand, with the pages it opens stacked above it.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_app/ui/page_stack.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace pos::app {

struct BusinessPages;
class ZReportDialog;

class BusinessHome : public QWidget {
    Q_OBJECT
public:
    explicit BusinessHome(Providers& providers, QWidget* parent = nullptr);
    ~BusinessHome() override;

    PageStack* pages() const { return m_pages; }

private:
    // The Z report of the shift just closed, over the home until the person dismisses it.
    void showClosedShift();

    Providers& m_providers;
    std::shared_ptr<BusinessPages> m_shared;
    QPointer<PageStack> m_pages;
    QPointer<ZReportDialog> m_zReport;
    Subscription m_sessionWatch;
    Subscription m_closedWatch;
};

} // namespace pos::app
