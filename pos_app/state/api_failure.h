// The server failure inside an error, for the state layer's texts that tell server failures apart.
#pragma once

#include "pos_app/api/api_exception.h"

#include <exception>
#include <optional>

namespace pos::app {

// The ApiException `error` holds; none for no error or any other failure.
std::optional<ApiException> apiFailureOf(const std::exception_ptr& error);

} // namespace pos::app
