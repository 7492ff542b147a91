#include "core/SecretFile.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace bulwark::service {
namespace {

std::runtime_error SecretError(const std::string& path, const std::string& what) {
    return std::runtime_error("secret file " + path + ": " + what);
}

}  // namespace

SecretKey LoadOrCreateSecret(const std::string& path) {
    InitCrypto();
    SecretKey key{};
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) throw SecretError(path, "cannot create its folder: " + ec.message());
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        randombytes_buf(key.data(), key.size());
        char hex[kSecretKeyBytes * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, key.data(), key.size());
        std::string text = std::string(hex) + "\n";
        sodium_memzero(hex, sizeof hex);
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
        sodium_memzero(text.data(), text.size());
        ::close(fd);
        if (!ok) throw SecretError(path, "cannot be written");
        return key;
    }
    if (errno != EEXIST) throw SecretError(path, std::strerror(errno));

    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SecretError(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw SecretError(path, "is not a regular file");
    }
    if ((info.st_mode & 077) != 0) {
        ::close(fd);
        throw SecretError(path, "is readable or writable by group or others; run chmod 600 on it");
    }
    char text[kSecretKeyBytes * 2 + 8] = {};
    ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    std::size_t length = got > 0 ? static_cast<std::size_t>(got) : 0;
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    std::size_t decoded = 0;
    bool ok =
        length == kSecretKeyBytes * 2 &&
        sodium_hex2bin(key.data(), key.size(), text, length, nullptr, &decoded, nullptr) == 0 &&
        decoded == key.size();
    sodium_memzero(text, sizeof text);
    if (!ok) throw SecretError(path, "must hold exactly 64 hexadecimal characters");
    return key;
}

}  // namespace bulwark::service
