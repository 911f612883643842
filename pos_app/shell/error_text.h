// errorMessage moved to the state layer, where screens can reach it; kept here for its old
// includers.
#pragma once

#include "pos_app/state/error_message.h"
