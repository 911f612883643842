// Today on the device's local calendar, from the wall clock tests can set.
#pragma once

#include <QDate>

namespace pos::app {

class Providers;

QDate localToday(Providers& providers);

} // namespace pos::app
