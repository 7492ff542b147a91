/*
 * Builds the exceptions that carry an HTTP answer, with helpers that fix the status, and for some
 * the code, of common ones.
 */
#include "server/core/ApiError.h"

#include <utility>

namespace bulwark::service {

// The base class is initialized first, so what() is composed from the code and detail before they
// are moved into the members.
ApiError::ApiError(int status_, std::string code_, std::string detail_, int retryAfterSeconds_)
    : std::runtime_error(code_ + ": " + detail_),
      status(status_),
      code(std::move(code_)),
      detail(std::move(detail_)),
      retryAfterSeconds(retryAfterSeconds_) {}

ApiError BadRequest(std::string code, std::string detail) {
    return ApiError(400, std::move(code), std::move(detail));
}
ApiError Unauthenticated(std::string detail) {
    return ApiError(401, "unauthenticated", std::move(detail));
}
ApiError Forbidden(std::string detail) {
    return ApiError(403, "forbidden", std::move(detail));
}
ApiError NotFound(std::string code, std::string detail) {
    return ApiError(404, std::move(code), std::move(detail));
}
ApiError TooManyRequests(std::string detail, int retryAfterSeconds) {
    // Raises waits below 1 to 1.
    return ApiError(429, "rate_limited", std::move(detail),
                    retryAfterSeconds < 1 ? 1 : retryAfterSeconds);
}

}  // namespace bulwark::service
