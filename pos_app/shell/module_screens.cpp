// The table of module screens.
#include "pos_app/shell/module_screens.h"

#include <QWidget>

#include <map>

namespace pos::app {
namespace {

// Looks a module id up in a table built once on first use; an id without a row gets a factory that
// holds its own copy of the id.
const std::map<QString, ScreenFactory>& screenTable()
{
    static const std::map<QString, ScreenFactory> table{};
    return table;
}

} // namespace

ScreenFactory moduleScreen(const QString& id)
{
    if (auto found = screenTable().find(id); found != screenTable().end())
        return found->second;
    return [id] {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("module-") + id);
        return page;
    };
}

} // namespace pos::app
