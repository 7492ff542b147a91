#include "engine/core/SaveStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Utf8Check.h"

namespace engine {
namespace {

// UTC keeps the names independent of the local time zone. Two calls within one second give the
// same text, which is why KeepAside may have to add a number.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// The document's text: the keys in order, one a line, as a JSON object indented by a tab.
// Built in one pass (linear in the size of the document).
std::string Serialize(const std::map<std::string, std::string>& values) {
    if (values.empty()) return "{}\n";
    std::string text = "{\n";
    size_t left = values.size();
    for (const auto& [k, v] : values) {
        text += '\t';
        text += nlohmann::json(k).dump();
        text += ": ";
        text += nlohmann::json(v).dump();
        text += --left ? ",\n" : "\n";
    }
    text += "}\n";
    return text;
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path SaveStore::DocumentPath(std::string_view root) const {
    return folder_ / (std::string(root) + ".json");
}

bool SaveStore::ReadDocument(const std::filesystem::path& path,
                             std::map<std::string, std::string>& out, std::string& error,
                             std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    if (!ParseDocument(all, path, out, error)) return false;
    if (bytes) *bytes = std::move(all);
    return true;
}

bool SaveStore::ParseDocument(const std::string& all, const std::filesystem::path& path,
                              std::map<std::string, std::string>& out, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(all, nullptr, false);
    if (doc.is_discarded()) {
        error = path.string() + " is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = path.string() + " does not hold an object of keys";
        return false;
    }
    out.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else if (v.is_number() || v.is_boolean()) {
            out[it.key()] = v.dump();  // a hand-edited number still reads as its text
        } else {
            error = path.string() + ": key \"" + it.key() + "\" does not hold a text value";
            return false;
        }
    }
    return true;
}

// Moves a file that could not be read out of the way under a name of its own
// ("<file>.broken-<time>", with a number added when that name is taken), so that nothing ever
// writes over it. Nothing when it could be neither moved nor copied.
std::optional<std::filesystem::path> SaveStore::KeepAside(const std::filesystem::path& file) const {
    std::error_code ec;
    std::string stamp = TimeStamp();
    std::filesystem::path aside = file.string() + ".broken-" + stamp;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file.string() + ".broken-" + stamp + "-" + std::to_string(n);
    }
    if (Inject(Step::KeepAside) != 0) return std::nullopt;
    std::filesystem::rename(file, aside, ec);
    if (!ec) return aside;
    std::error_code copyError;
    if (std::filesystem::copy_file(file, aside, copyError)) return aside;
    return std::nullopt;
}

SaveStore::Document& SaveStore::Load(std::string_view root) {
    auto it = roots_.find(root);
    if (it == roots_.end()) it = roots_.emplace(std::string(root), Document{}).first;
    Document& doc = it->second;
    if (doc.loaded) return doc;
    doc.loaded = true;

    std::filesystem::path path = DocumentPath(root);
    std::filesystem::path backup = path.string() + ".bak";
    std::error_code ec;
    RemoveStaleTemporaries(root);

    // The last good copy, or nothing; an unreadable copy is kept aside like a broken document,
    // since the next commit would otherwise replace it.
    auto useBackup = [&]() {
        if (!std::filesystem::exists(backup, ec)) return false;
        std::string backupError;
        if (ReadDocument(backup, doc.values, backupError)) return true;
        doc.values.clear();
        if (auto aside = KeepAside(backup)) {
            Log::Error("save store: " + backupError + "; kept aside as " + aside->string());
        } else {
            Log::Error("save store: " + backupError + "; it could not be moved aside");
        }
        return false;
    };

    if (!std::filesystem::exists(path, ec)) {
        // A crash during the very first commits can leave only the last good copy.
        if (useBackup()) {
            Log::Warning("save store: " + path.string() + " is missing; using " + backup.string());
        }
        return doc;
    }
    std::string error;
    std::string bytes;
    if (ReadDocument(path, doc.values, error, &bytes)) {
        doc.onDisk = std::move(bytes);
        doc.committed.reset();
        return doc;
    }
    doc.values.clear();

    if (auto aside = KeepAside(path)) {
        doc.recovery.keptAside = *aside;
        Log::Error("save store: " + error + "; kept aside as " + aside->string());
    } else {
        // It stays where it is, and this store will not write over it.
        doc.recovery.blocked = true;
        Log::Error("save store: " + error + "; it could not be moved aside, so " + path.string() +
                   " will not be written");
    }
    if (useBackup()) {
        doc.recovery.kind = Recovery::Kind::LastGoodCopy;
        Log::Warning("save store: starting from the last good copy " + backup.string());
    } else {
        doc.recovery.kind = Recovery::Kind::Defaults;
        Log::Warning("save store: no good copy of " + std::string(root) +
                     "; starting from the defaults");
    }
    return doc;
}

bool SaveStore::HasKey(std::string_view root, std::string_view key) {
    const auto& values = Load(root).values;
    return values.find(std::string(key)) != values.end();
}

// Gives a copy, which later changes do not affect. An absent key gives nullopt, while a stored
// empty text gives an empty string.
std::optional<std::string> SaveStore::Get(std::string_view root, std::string_view key) {
    const auto& values = Load(root).values;
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool SaveStore::Set(std::string_view root, std::string_view key, std::string_view value) {
    if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
        Log::Error("save store: the value of \"" + std::string(key) + "\" in " + std::string(root) +
                   " is not UTF-8 text; it is not kept");
        return false;
    }
    Load(root).values[std::string(key)] = std::string(value);
    return true;
}

void SaveStore::Remove(std::string_view root, std::string_view key) {
    Load(root).values.erase(std::string(key));
}

void SaveStore::RemoveAll(std::string_view root) {
    Load(root).values.clear();
}

// This is the cached map itself: it follows later Set and Remove calls, and the reference must not
// be used after Reload.
const std::map<std::string, std::string>& SaveStore::Values(std::string_view root) {
    return Load(root).values;
}

bool SaveStore::Commit(std::string_view root, std::string* error) {
    Document& doc = Load(root);
    return WriteDocument(root, doc, doc.values, error);
}

bool SaveStore::CommitBatch(std::string_view root, const Batch& batch, std::string* error) {
    Document& doc = Load(root);
    for (const auto& [key, value] : batch) {
        if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
            // Refused before any write: the disk is not at fault, so this is no failed commit.
            std::string why =
                "the value of \"" + key + "\" is not UTF-8 text; nothing of the batch is written";
            Log::Error("save store: " + why);
            if (error) *error = why;
            return false;
        }
    }
    // The new document is built beside the one readers see and takes its place only once it is
    // on disk, so a refused write leaves every key of the batch as it was.
    std::map<std::string, std::string> next = doc.values;
    for (const auto& [key, value] : batch)
        next[key] = value;
    if (!WriteDocument(root, doc, next, error)) return false;
    doc.values = std::move(next);
    return true;
}

const SaveStore::Recovery& SaveStore::RecoveryOf(std::string_view root) {
    return Load(root).recovery;
}

std::optional<std::string> SaveStore::ReadCommitted(std::string_view root,
                                                    std::string_view key) const {
    std::string error;
    const std::map<std::string, std::string>* values = nullptr;
    std::map<std::string, std::string> read;
    auto doc = roots_.find(root);
    if (doc != roots_.end() && doc->second.onDisk) {
        // The bytes this store last read from or wrote to the disk, parsed once per commit.
        const Document& d = doc->second;
        if (!d.committed) {
            d.committed.emplace();
            if (!ParseDocument(*d.onDisk, DocumentPath(root), *d.committed, error))
                d.committed->clear();
        }
        values = &*d.committed;
    } else {
        if (!ReadDocument(DocumentPath(root), read, error)) return std::nullopt;
        values = &read;
    }
    auto it = values->find(std::string(key));
    if (it == values->end()) return std::nullopt;
    return it->second;
}

const char* SaveStore::StepName(Step step) {
    switch (step) {
        case Step::CreateTemp:
            return "create the temporary file";
        case Step::WriteTemp:
            return "write the temporary file";
        case Step::SyncTemp:
            return "flush the temporary file";
        case Step::CloseTemp:
            return "close the temporary file";
        case Step::KeepBackup:
            return "keep the last good copy";
        case Step::Rename:
            return "put the new document in place";
        case Step::SyncFolder:
            return "flush the folder";
        case Step::KeepAside:
            return "move an unreadable save aside";
    }
    return "commit";
}

bool SaveStore::Fail(Step step, int code, std::string message, std::string* error) {
    Log::Error("save store: " + message);
    if (error) *error = message;
    lastFailure_ = Failure{step, code, std::move(message)};
    if (commitObserver_) commitObserver_(committingRoot_, &*lastFailure_);
    return false;
}

bool SaveStore::Succeed(std::string_view root) {
    lastFailure_.reset();
    if (commitObserver_) commitObserver_(root, nullptr);
    return true;
}

void SaveStore::RemoveStaleTemporaries(std::string_view root) const {
    // Temporary files left by a process that ended during a commit. One game holds the folder
    // (DataFolderLock), so no other writer's file is taken away.
    const std::string prefix = std::string(root) + ".json.tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) {
            Log::Debug("save store: removed the stale temporary file " + entry.path().string());
        }
    }
}

bool SaveStore::WriteDocument(std::string_view root, Document& doc,
                              const std::map<std::string, std::string>& values,
                              std::string* error) {
    committingRoot_ = std::string(root);
    std::filesystem::path path = DocumentPath(root);
    if (doc.recovery.blocked) {
        return Fail(
            Step::CreateTemp, 0,
            "not writing " + path.string() + ": it could not be read and could not be kept aside",
            error);
    }
    std::string text = Serialize(values);
    std::error_code ec;
    if (doc.onDisk && *doc.onDisk == text && std::filesystem::is_regular_file(path, ec)) {
        ++skippedWrites_;  // the disk holds these very bytes: no write, no flush
        return Succeed(root);
    }

    std::filesystem::create_directories(folder_, ec);
    // Unique to this writer: the process and a number no other store of the process uses.
    static std::atomic<uint64_t> serial{0};
    const std::filesystem::path temp =
        path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const std::filesystem::path backup = path.string() + ".bak";
    auto systemError = [&](Step step, int code, const std::string& what) {
        return Fail(step, code, what + ": " + std::strerror(code) + " (" + StepName(step) + ")",
                    error);
    };
    auto dropTemp = [&]() { ::unlink(temp.c_str()); };

    int code = Inject(Step::CreateTemp);
    int fd = -1;
    if (code == 0) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) code = errno;
    }
    if (code != 0) return systemError(Step::CreateTemp, code, "cannot create " + temp.string());

    auto abandon = [&](Step step, int why, const std::string& what) {
        ::close(fd);
        dropTemp();
        return systemError(step, why, what);
    };
    code = Inject(Step::WriteTemp);
    for (size_t done = 0; code == 0 && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) code = errno;
        if (n == 0) code = EIO;
        if (n > 0) done += static_cast<size_t>(n);
    }
    if (code != 0) return abandon(Step::WriteTemp, code, "cannot write " + temp.string());
    code = Inject(Step::SyncTemp);
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (code != 0) return abandon(Step::SyncTemp, code, "cannot flush " + temp.string());
    code = Inject(Step::CloseTemp);
    if (code != 0) return abandon(Step::CloseTemp, code, "cannot close " + temp.string());
    if (::close(fd) != 0) {
        code = errno;
        dropTemp();
        return systemError(Step::CloseTemp, code, "cannot close " + temp.string());
    }

    // Keep the document being replaced as the last good copy: a link (or a copy) made under a
    // name of its own and renamed over the old copy, so a failure here loses no copy. The
    // current document stays in place until the rename below swaps in the new one atomically.
    if (std::filesystem::exists(path, ec)) {
        const std::filesystem::path fresh = backup.string() + ".new";
        ::unlink(fresh.c_str());
        code = Inject(Step::KeepBackup);
        if (code == 0 && ::link(path.c_str(), fresh.c_str()) != 0) {
            std::error_code copyError;
            std::filesystem::copy_file(path, fresh, copyError);
            code = copyError.value();
        }
        if (code == 0 && ::rename(fresh.c_str(), backup.c_str()) != 0) code = errno;
        if (code != 0) {
            ::unlink(fresh.c_str());
            dropTemp();
            return systemError(Step::KeepBackup, code, "cannot keep " + backup.string());
        }
    }
    code = Inject(Step::Rename);
    if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0) code = errno;
    if (code != 0) {
        dropTemp();
        return systemError(Step::Rename, code, "cannot replace " + path.string());
    }
    doc.onDisk = std::move(text);
    doc.committed.reset();
    ++writes_;
    // The new document is in place for every reader. Should the folder not flush, only a power
    // cut could still bring back the old one; the commit stands and the fault is logged.
    code = Inject(Step::SyncFolder);
    if (code == 0) {
        int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0) code = errno;
        if (dir >= 0) ::close(dir);
    }
    if (code != 0) {
        Log::Warning("save store: cannot flush the folder " + folder_.string() + ": " +
                     std::strerror(code));
    }
    return Succeed(root);
}

void SaveStore::Reload() {
    // Uncommitted changes are lost here. The blocked flags go too, so the next Load tries those
    // files again.
    roots_.clear();
}

}  // namespace engine
