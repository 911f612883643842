// The frame of an open back-office module: a breadcrumb on top and the module's own page stack
// below it, so that pages the module opens stay under the breadcrumb.
#pragma once

#include "pos_app/shell/business_modules.h"

#include <QWidget>

#include <functional>

namespace pos::app {

class PageStack;

class BusinessWorkspace : public QWidget {
    Q_OBJECT
public:
    // `onBack` runs when the breadcrumb's root is tapped, and after the event in which the
    // module's own page closed itself. `module` must have a screen.
    BusinessWorkspace(Providers& providers, const BusinessModule& module,
                      std::function<void()> onBack, const QString& rootLabel,
                      QWidget* parent = nullptr);

    PageStack* pages() const { return m_pages; }

private:
    QWidget* breadcrumb(const BusinessModule& module, const QString& rootLabel);

    std::function<void()> m_onBack;
    PageStack* m_pages;
};

} // namespace pos::app
