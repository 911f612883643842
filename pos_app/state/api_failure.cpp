/*
 * Rethrows the held exception to learn its type and copies out an ApiException; null, which must
 * not be rethrown, gives none.
 */
#include "pos_app/state/api_failure.h"

namespace pos::app {

std::optional<ApiException> apiFailureOf(const std::exception_ptr& error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& failure) {
        return failure;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace pos::app
