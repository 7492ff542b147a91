#pragma once
// One game per data folder: a lock on "<folder>/Bulwark.lock" held for the life of the process
// (the system drops it when the process ends, however it ends). A second game started on the
// same folder is refused with the folder's name and the holder's process id, instead of two
// games writing over each other's progress.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* fileName = "Bulwark.lock";

    // Takes the folder's lock; nothing (with `error` naming the folder and why) when another
    // process holds it or the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                   std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    DataFolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
    std::filesystem::path folder_;
    int fd_ = -1;
};

}  // namespace engine
