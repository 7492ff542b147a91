/*
 * Acquire opens or creates the lock file, tries a flock on it and hands the descriptor to the
 * returned object, whose destructor closes it.
 */
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& error) {
    const std::filesystem::path file = folder / fileName;
    // No O_TRUNC: the file may hold the current holder's id, which a refused caller still reads
    // below. O_CLOEXEC keeps exec'd programs from inheriting the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "the data folder " + folder.string() + " cannot be locked (" + file.string() +
                ": " + std::strerror(errno) + ")";
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may overwrite errno.
        const int why = errno;
        char holder[32] = {};
        ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (why == EWOULDBLOCK) {
            // An empty or unreadable file leaves pid empty, and the message then omits the
            // process.
            std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : "";
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
                pid.pop_back();
            error = "the data folder " + folder.string() + " is in use by another game" +
                    (pid.empty() ? std::string() : " (process " + pid + ")");
        } else {
            error = "the data folder " + folder.string() + " cannot be locked (" + file.string() +
                    ": " + std::strerror(why) + ")";
        }
        return nullptr;
    }
    // Who holds it, for the message the next game would give.
    std::string pid = std::to_string(::getpid()) + "\n";
    // Truncated only once the lock is won. Without it, writing "42\n" over "12345\n" would leave
    // "42\n45\n". Failure is tolerated, as the lock does not depend on this text.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(folder, fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file drops the lock
}

}  // namespace engine
