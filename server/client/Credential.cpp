/*
 * Makes the installation's secret and loads it back, handing NewCredential to the file reader as
 * the maker of a missing one.
 */
#include "client/Credential.hpp"

#include <stdexcept>

#include "core/ApiError.hpp"
#include "core/Crypto.hpp"
#include "core/PrivateFile.hpp"
#include "core/Validation.hpp"

namespace bulwark::service {

std::string NewCredential() {
    return Base64UrlEncode(RandomBytes(kCredentialBytes));
}

std::string LoadOrCreateCredential(const std::string& path) {
    std::string credential = ReadOrCreatePrivateFile(path, "credential file", NewCredential);
    try {
        CheckCredential(credential);
    } catch (const ApiError&) {
        // The message names the file but leaves out its content, so the secret cannot reach a log
        // this way.
        throw std::runtime_error("credential file " + path +
                                 ": does not hold a credential (43 characters of URL-safe base64)");
    }
    return credential;
}

}  // namespace bulwark::service
