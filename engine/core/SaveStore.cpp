#include "engine/core/SaveStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool WriteAllAndSync(const std::filesystem::path& path, const std::string& data,
                     std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot flush " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path SaveStore::DocumentPath(std::string_view root) const {
    return folder_ / (std::string(root) + ".json");
}

bool SaveStore::ReadDocument(const std::filesystem::path& path,
                             std::map<std::string, std::string>& out, std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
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
std::optional<std::filesystem::path> SaveStore::KeepAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::string stamp = TimeStamp();
    std::filesystem::path aside = file.string() + ".broken-" + stamp;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file.string() + ".broken-" + stamp + "-" + std::to_string(n);
    }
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
    if (ReadDocument(path, doc.values, error)) return doc;
    doc.values.clear();

    if (auto aside = KeepAside(path)) {
        Log::Error("save store: " + error + "; kept aside as " + aside->string());
    } else {
        // It stays where it is, and this store will not write over it.
        doc.blocked = true;
        Log::Error("save store: " + error + "; it could not be moved aside, so " + path.string() +
                   " will not be written");
    }
    if (useBackup()) {
        Log::Warning("save store: starting from the last good copy " + backup.string());
    } else {
        Log::Warning("save store: no good copy of " + std::string(root) +
                     "; starting from the defaults");
    }
    return doc;
}

bool SaveStore::HasKey(std::string_view root, std::string_view key) {
    const auto& values = Load(root).values;
    return values.find(std::string(key)) != values.end();
}

std::optional<std::string> SaveStore::Get(std::string_view root, std::string_view key) {
    const auto& values = Load(root).values;
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void SaveStore::Set(std::string_view root, std::string_view key, std::string_view value) {
    Load(root).values[std::string(key)] = std::string(value);
}

void SaveStore::Remove(std::string_view root, std::string_view key) {
    Load(root).values.erase(std::string(key));
}

void SaveStore::RemoveAll(std::string_view root) {
    Load(root).values.clear();
}

const std::map<std::string, std::string>& SaveStore::Values(std::string_view root) {
    return Load(root).values;
}

bool SaveStore::Commit(std::string_view root, std::string* error) {
    Document& doc = Load(root);
    return WriteDocument(root, doc, doc.values, error);
}

bool SaveStore::CommitBatch(std::string_view root, const Batch& batch, std::string* error) {
    Document& doc = Load(root);
    // The new document is built beside the one readers see and takes its place only once it is
    // on disk, so a refused write leaves every key of the batch as it was.
    std::map<std::string, std::string> next = doc.values;
    for (const auto& [key, value] : batch)
        next[key] = value;
    if (!WriteDocument(root, doc, next, error)) return false;
    doc.values = std::move(next);
    return true;
}

bool SaveStore::WriteDocument(std::string_view root, const Document& doc,
                              const std::map<std::string, std::string>& values,
                              std::string* error) {
    if (doc.blocked) {
        std::string why = "not writing " + DocumentPath(root).string() +
                          ": it could not be read and could not be kept aside";
        Log::Error("save store: " + why);
        if (error) *error = why;
        return false;
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values)
        out[k] = v;
    std::string text = out.dump(1, '\t') + "\n";

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::filesystem::path path = DocumentPath(root);
    std::filesystem::path temp = path.string() + ".tmp";
    std::filesystem::path backup = path.string() + ".bak";
    std::string why;
    if (!WriteAllAndSync(temp, text, why)) {
        Log::Error("save store: " + why);
        if (error) *error = why;
        return false;
    }
    // Keep the document being replaced as the last good copy. The current document stays in
    // place until the rename below swaps in the new one atomically.
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::remove(backup, ec);
        if (::link(path.c_str(), backup.c_str()) != 0) {
            std::filesystem::copy_file(path, backup,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        why = "cannot replace " + path.string() + ": " + std::strerror(errno);
        Log::Error("save store: " + why);
        if (error) *error = why;
        return false;
    }
    SyncFolder(folder_);
    return true;
}

void SaveStore::Reload() {
    roots_.clear();
}

}  // namespace engine
