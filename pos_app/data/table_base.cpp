// The primary key and rowid of a generated table.
#include "pos_app/data/table_base.h"

namespace pos::app {

std::vector<const Column*> TableBase::primaryKey() const
{
    std::vector<const Column*> key;
    for (const auto& name : m_info->primaryKey)
        key.push_back(&m_info->column(name));
    return key;
}

ColumnRef<std::int64_t> TableBase::rowid() const
{
    static const Column column{"rowid", "rowid", ColumnType::integer, false, std::nullopt, {}};
    return ColumnRef<std::int64_t>{aliasedName(), &column};
}

} // namespace pos::app
