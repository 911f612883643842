// The back office on a ready till whose user manages the business and has not asked for the till:
// the dashboard under the brand, with the pages it opens stacked above it.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_app/ui/page_stack.h"

#include <QPointer>
#include <QWidget>

namespace pos::app {

class BusinessHome : public QWidget {
    Q_OBJECT
public:
    explicit BusinessHome(Providers& providers, QWidget* parent = nullptr);
    ~BusinessHome() override;

    PageStack* pages() const { return m_pages; }

private:
    QPointer<PageStack> m_pages;
    Subscription m_sessionWatch;
};

} // namespace pos::app
