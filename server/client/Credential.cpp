#include "client/Credential.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "core/Crypto.hpp"
#include "core/Validation.hpp"

namespace bulwark::service {

std::string NewCredential() {
    return Base64UrlEncode(RandomBytes(kCredentialBytes));
}

std::string LoadOrCreateCredential(const std::string& path) {
    auto fail = [&](const std::string& what) {
        return std::runtime_error("credential file " + path + ": " + what);
    };
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) throw fail("cannot create its folder: " + ec.message());
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        std::string credential = NewCredential();
        std::string text = credential + "\n";
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
        ::close(fd);
        sodium_memzero(text.data(), text.size());
        if (!ok) throw fail("cannot be written");
        return credential;
    }
    if (errno != EEXIST) throw fail(std::strerror(errno));
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) != 0) {
        ::close(fd);
        throw fail("is readable or writable by group or others; run chmod 600 on it");
    }
    char buffer[128] = {};
    ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    std::string credential(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    sodium_memzero(buffer, sizeof buffer);
    while (!credential.empty() && (credential.back() == '\n' || credential.back() == '\r'))
        credential.pop_back();
    try {
        CheckCredential(credential);
    } catch (const std::exception&) {
        throw fail("does not hold a credential (43 characters of URL-safe base64)");
    }
    return credential;
}

}  // namespace bulwark::service
