// An account's kind as a person reads it.
#include "pos_app/screens/back_office/ledger/account_kind_label.h"

namespace pos::app {

QString kindLabel(const std::string& kind)
{
    return QString::fromStdString(kind).replace(u'_', u' ');
}

} // namespace pos::app
