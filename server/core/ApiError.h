#pragma once
// An error answered to a client: HTTP status, a short machine-readable code and a detail for
// people.
#include <stdexcept>
#include <string>

namespace bulwark::service {

class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, std::string detail, int retryAfterSeconds = 0);

    int status;
    std::string code;
    std::string detail;
    int retryAfterSeconds;  // > 0 only for 429 and 503 answers
};

// Short constructors for the common answers.
ApiError BadRequest(std::string code, std::string detail);
ApiError Unauthenticated(std::string detail);
ApiError Forbidden(std::string detail);
ApiError NotFound(std::string code, std::string detail);
ApiError TooManyRequests(std::string detail, int retryAfterSeconds);

}  // namespace bulwark::service
