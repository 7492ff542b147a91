/*
 * Creating comes first and reading is the fallback: only when the exclusive open reports that the
 * file exists does the function read it. The two paths therefore never mix, and make() runs only
 * for the caller that created the file. Failures become exceptions built by one shared lambda.
 */
#include "server/core/PrivateFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace bulwark::service {

std::string ReadOrCreatePrivateFile(const std::string& path, const std::string& what,
                                    const std::function<std::string()>& make) {
    auto fail = [&](const std::string& problem) {
        return std::runtime_error(what + " " + path + ": " + problem);
    };
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) throw fail("cannot create its folder: " + ec.message());
    }
    // O_EXCL joins the existence test and the creation into one step, so of two processes starting
    // together just one writes. The mode is given here because a later chmod would leave a moment
    // with wider access.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        std::string content = make();
        std::string text = content + "\n";
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
        ::close(fd);
        // Wipes the copy that carries the line end; `content` itself goes to the caller.
        sodium_memzero(text.data(), text.size());
        if (!ok) throw fail("cannot be written");
        return content;
    }
    if (errno != EEXIST) throw fail(std::strerror(errno));
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fail(std::strerror(errno));
    struct stat info {};
    // The checks ask the open descriptor, not the path, so they concern the very file that is read
    // below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw fail("is not a regular file");
    }
    // 077 covers the group and other bits: 0640 & 077 is 040 and is refused, 0600 gives 0.
    if ((info.st_mode & 077) != 0) {
        ::close(fd);
        throw fail("is readable or writable by group or others; run chmod 600 on it");
    }
    char buffer[256] = {};
    ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    std::string content(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    sodium_memzero(buffer, sizeof buffer);
    // Takes off the line end the creating path added, and a CR LF left by an editor.
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
        content.pop_back();
    return content;
}

}  // namespace bulwark::service
