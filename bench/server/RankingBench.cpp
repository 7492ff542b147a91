// Rankings with 1 000 000 profiles in a region: the top 8 and the own rank of a random player,
// and an update of one profile. The p99 of single queries and the time to build the index from
// storage (as at the service's start) are reported as counters.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

#include "server/core/Json.h"
#include "server/core/Rankings.h"
#include "server/core/Storage.h"

namespace {

using bulwark::service::Json;
using bulwark::service::Rankings;

// Also the highest version among the stored profiles: MakeProfiles gives them 1 to 1 000 000, and
// Region::version starts here so that updates go on from 1 000 001.
constexpr int kProfiles = 1000000;

// The fixed seed gives the same ids in every run. Ids are not checked for duplicates: with 64
// choices for each of 28 characters, a repeat is not a practical concern.
std::vector<std::string> MakeIds() {
    std::mt19937 random(41);
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<std::string> ids;
    ids.reserve(kProfiles);
    for (int i = 0; i < kProfiles; ++i) {
        std::string id(28, 'A');
        for (char& c : id)
            c = kAlphabet[random() % 64];
        ids.push_back(id);
    }
    return ids;
}

// Takes the number after the six characters of "VmRSS:"; atol skips the blanks before it and stops
// at the unit. Gives 0 when the file cannot be read or has no such line.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The profiles of one region as stored, made before the build is timed.
std::vector<bulwark::service::StoredChild> MakeProfiles(const std::vector<std::string>& ids) {
    // A seed other than the one in MakeIds, so the values do not repeat the draws behind the ids.
    // The braced list below is evaluated left to right, so each field gets the same draws in every
    // run, and a second call with the same ids makes equal profiles.
    std::mt19937 random(42);
    std::vector<bulwark::service::StoredChild> profiles;
    profiles.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Names repeat every thousand profiles: number 1234 is called "p234".
        Json profile = {{"displayName", std::string("p").append(std::to_string(i % 1000))},
                        {"email", "x@y"},
                        {"food", random() % 100000},
                        {"gem", random() % 5000},
                        {"goldCoin", random() % 10000000},
                        {"minerNumber", random() % 50},
                        {"population", random() % 500},
                        {"soldierNumber", random() % 16},
                        {"waveLevel", random() % 200},
                        {"idCode", random() % 9999}};
        profiles.push_back({ids[i], profile.dump(), static_cast<std::int64_t>(i) + 1});
    }
    return profiles;
}

// A storage that holds only the generated profiles of one region, for Rankings::Load.
class GeneratedProfiles final : public bulwark::service::Storage {
public:
    // Keeps a reference, not a copy, so the vector must outlive this object. In Region's
    // constructor both are locals and the storage, declared later, is destroyed first.
    explicit GeneratedProfiles(const std::vector<bulwark::service::StoredChild>& profiles)
        : profiles_(profiles) {}
    std::string BackendName() const override { return "generated"; }
    void Ping() override {}
    void ScanChildren(
        const std::string& region, const std::string&,
        const std::function<void(const bulwark::service::StoredChild&)>& visit) override {
        // Only "US" has children here; another region is scanned as empty. The node argument is
        // ignored.
        if (region != "US") return;
        for (const auto& profile : profiles_)
            visit(profile);
    }
    // Nothing else is asked for by the rankings.
    [[noreturn]] static void Unused() { throw std::logic_error("not part of the benchmark"); }
    // Unused is marked noreturn, which lets the overrides from here on that return a value do
    // without a return statement. A call to one of them ends in a std::logic_error instead of a
    // made-up answer.
    bulwark::service::InsertAccountResult InsertAccount(
        const bulwark::service::AccountRecord&) override {
        Unused();
    }
    std::optional<bulwark::service::AccountRecord> AccountByEmailKey(const std::string&) override {
        Unused();
    }
    std::optional<bulwark::service::AccountRecord> AccountById(const std::string&) override {
        Unused();
    }
    bool UpdateDisplayName(const std::string&, const std::string&) override { Unused(); }
    void InsertSession(const bulwark::service::SessionRecord&) override { Unused(); }
    std::optional<bulwark::service::SessionRecord> SessionByTokenHash(const std::string&) override {
        Unused();
    }
    void DeleteSession(const std::string&) override { Unused(); }
    std::size_t DeleteExpiredSessions(std::int64_t) override { Unused(); }
    std::optional<bulwark::service::StoredChild> GetChild(const std::string&, const std::string&,
                                                          const std::string&) override {
        Unused();
    }
    std::vector<bulwark::service::StoredChild> GetChildren(
        const std::string&, const std::string&, const std::vector<std::string>&) override {
        Unused();
    }
    std::optional<bulwark::service::StoredChild> UpdateChild(
        const std::string&, const std::string&, const std::string&,
        const bulwark::service::ChildUpdate&) override {
        Unused();
    }
    bulwark::service::StoredChild PushChild(const std::string&, const std::string&,
                                            const std::string&, std::uint64_t) override {
        Unused();
    }
    std::vector<bulwark::service::StoredChild> LastChildrenByKey(const std::string&,
                                                                 const std::string&,
                                                                 std::size_t) override {
        Unused();
    }
    std::vector<bulwark::service::StoredChild> ChildrenAfterKey(const std::string&,
                                                                const std::string&,
                                                                const std::string&,
                                                                std::size_t) override {
        Unused();
    }
    std::optional<std::string> KeyBeforeLast(const std::string&, const std::string&,
                                             std::size_t) override {
        Unused();
    }
    // Accepts the listener and drops it: this storage never changes, so there is nothing to
    // report.
    void SetChangeListener(bulwark::service::ChangeListener) override {}

private:
    const std::vector<bulwark::service::StoredChild>& profiles_;
};

// The state the benchmarks share. The ids are initialised before the constructor body runs, which
// builds the profiles from them. Updates applied by one benchmark stay in the index for whatever
// runs after it.
struct Region {
    std::vector<std::string> ids = MakeIds();
    std::unique_ptr<Rankings> rankings;
    std::int64_t version = kProfiles;
    double buildSeconds = 0;
    double indexMiB = 0;  // resident memory the index added

    Region() {
        // Made before the first memory reading and alive until after the second, so the profiles
        // weigh equally in both and drop out of the difference.
        auto profiles = MakeProfiles(ids);
        GeneratedProfiles storage(profiles);
        // Hands freed heap pages back to the system first. Otherwise the index could grow into
        // pages left over from making the profiles, and the resident size would rise by less than
        // the index takes.
        malloc_trim(0);
        long before = ResidentKiB();
        auto start = std::chrono::steady_clock::now();
        rankings = std::make_unique<Rankings>();
        rankings->Load(storage);
        buildSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Returns what Load freed again, so the reading counts what stays in use. It comes after
        // the clock was read and adds nothing to buildSeconds.
        malloc_trim(0);
        indexMiB = static_cast<double>(ResidentKiB() - before) / 1024;
    }
};

// The static is built on the first call, by whichever benchmark runs first, and kept until the
// process ends. The benchmarks call this before their timed loops, so the build is not part of
// their iteration times.
Region& TheRegion() {
    static Region region;
    return region;
}

void BM_RankingTopAndOwnRank(benchmark::State& state) {
    Region& region = TheRegion();
    std::mt19937 random(7);
    static const char* kMembers[] = {"goldCoin", "gem", "population", "waveLevel", "food"};
    std::vector<double> micros;
    for (auto _ : state) {
        const std::string& own = region.ids[random() % region.ids.size()];
        // The framework reports a mean over the iterations, so a percentile needs each query's own
        // duration. These two clock readings also leave out the choice of the id and the
        // push_back.
        auto t0 = std::chrono::steady_clock::now();
        auto result = region.rankings->Query("US", kMembers[random() % 5], own, "");
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(result);
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    // For 20 000 samples the index is 0.99 * 19 999 = 19 799.01, cut to 19 799, which leaves 200
    // slower queries above it.
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["build_s"] = region.buildSeconds;
    state.counters["index_MiB"] = region.indexMiB;
}
BENCHMARK(BM_RankingTopAndOwnRank)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_RankingProfileUpdate(benchmark::State& state) {
    Region& region = TheRegion();
    std::mt19937 random(9);
    for (auto _ : state) {
        const std::string& id = region.ids[random() % region.ids.size()];
        // Building and dumping this JSON happens inside the timed loop, so the reported time
        // covers it together with Apply.
        Json profile = {{"displayName", "u"},          {"goldCoin", random() % 10000000},
                        {"gem", random() % 5000},      {"population", random() % 500},
                        {"waveLevel", random() % 200}, {"food", random() % 100000}};
        // The increment comes before the use, so each update carries a version above all earlier
        // ones, even when the same id is drawn twice.
        region.rankings->Apply("US", id, ++region.version, profile.dump());
    }
}
BENCHMARK(BM_RankingProfileUpdate)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same million profiles in a SQLite database (written straight into its table, which the
// service's writes would take minutes to fill), loaded as at the service's start: the scan of
// the table included.
void BM_RankingLoadFromSqlite(benchmark::State& state) {
    namespace fs = std::filesystem;
    Region& region = TheRegion();
    // The process id keeps two runs at the same time from sharing a folder.
    fs::path folder = fs::temp_directory_path() / ("bulwark-ranking-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string path = (folder / "bulwark.sqlite").string();
    bulwark::service::OpenStorage("sqlite:" + path, 1).reset();  // makes the tables
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // One transaction for all rows. Without it SQLite would commit every insert by itself,
        // with the disk work of each commit.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO children(region, node, key, value, version) "
                           "VALUES('US', 'users', ?1, ?2, ?3)",
                           -1, &insert, nullptr);
        for (const auto& profile : MakeProfiles(region.ids)) {
            // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the binding does not
            // depend on the life of the string.
            sqlite3_bind_text(insert, 1, profile.key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, profile.value.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 3, profile.version);
            // An INSERT that succeeds answers SQLITE_DONE at its first step. The reset after it is
            // needed before the statement can take the next row's values.
            if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
        // The statement must be finalised before sqlite3_close, which otherwise refuses with
        // SQLITE_BUSY and leaves the connection open.
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    double seconds = 0;
    for (auto _ : state) {
        // Opened before the clock starts, so build_s covers Load alone, while the framework's time
        // for the iteration also includes the opening and the query below.
        auto storage = bulwark::service::OpenStorage("sqlite:" + path, 2);
        Rankings rankings;
        auto start = std::chrono::steady_clock::now();
        rankings.Load(*storage);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        auto result = rankings.Query("US", "goldCoin", region.ids.front(), "");
        if (result.rows.size() != 8) throw std::logic_error("the loaded rankings are incomplete");
    }
    state.counters["build_s"] = seconds;
    // The storage was local to the loop body and is already destroyed when its folder goes.
    fs::remove_all(folder);
}
BENCHMARK(BM_RankingLoadFromSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
