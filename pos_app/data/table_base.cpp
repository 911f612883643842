#include "pos_app/data/table_base.h"

namespace pos::app {

std::vector<const Column*> TableBase::primaryKey() const
{
    std::vector<const Column*> key;
    for (const auto& name : m_info->primaryKey)
        key.push_back(&m_info->column(name));
    return key;
}

} // namespace pos::app
