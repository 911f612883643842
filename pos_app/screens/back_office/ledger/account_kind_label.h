// An account's kind as a person reads it.
#pragma once

#include <QString>

#include <string>

namespace pos::app {

// Its wire value with blanks for underscores ("cost of sales").
QString kindLabel(const std::string& kind);

} // namespace pos::app
