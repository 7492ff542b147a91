/*
 * Makes the installation's credential or reads it back from its private file;
 * LoadOrCreateCredential checks the text either way before handing it out.
 */
#include "server/client/Credential.h"

#include <stdexcept>

#include "server/core/ApiError.h"
#include "server/core/Crypto.h"
#include "server/core/PrivateFile.h"
#include "server/core/Validation.h"

namespace bulwark::service {

std::string NewCredential() {
    return Base64UrlEncode(RandomBytes(kCredentialBytes));
}

std::string LoadOrCreateCredential(const std::string& path) {
    std::string credential = ReadOrCreatePrivateFile(path, "credential file", NewCredential);
    try {
        CheckCredential(credential);
    } catch (const ApiError&) {
        // CheckCredential's ApiError becomes the runtime_error the header promises; the message
        // names the path but not the content.
        throw std::runtime_error("credential file " + path +
                                 ": does not hold a credential (43 characters of URL-safe base64)");
    }
    return credential;
}

}  // namespace bulwark::service
