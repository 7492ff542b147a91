/*
 * Turns calls from the game's screens into requests to the online service and turns the answers
 * into events, profile fields and ranking rows. A public call starts a routine, which obtains the
 * connection from Connection(), passes a completion to the client and waits on a shared Pending
 * record. Update polls the client, the completion fills the record, and the routine goes on from
 * there. Uploads need the account that registration or sign-in stored in User, and the database
 * paths need the region node that Awake chose.
 */
#include "game/frontend/FirebaseManager.h"

// Built only with the online service's client library (see game/CMakeLists.txt).

#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/data/DataManager.h"
#include "game/frontend/ScoreElement.h"
#include "server/client/Credential.h"
#include "server/client/EmbeddedService.h"
#include "server/client/ServiceClient.h"

namespace game {
namespace {

using bulwark::service::AccountInfo;
using bulwark::service::ClientStatus;
using bulwark::service::Json;
using bulwark::service::RankingInfo;

// What a routine waits for: filled by a completion on the main loop. Shared, so that a routine
// stopped before its answer arrives leaves nothing dangling behind.
template <class Result>
struct Pending {
    // The wait looks at this flag alone. Completions set it before status and result, which is
    // harmless because the whole completion runs inside one Poll() on the main loop, so no routine
    // can resume halfway through it.
    bool done = false;
    ClientStatus status;
    // Value-initialised, so a result without constructors of its own starts zeroed instead of
    // undefined.
    Result result{};
};

// Stands in as the result type for requests that answer with a status alone, so that uploads can
// share Pending and Answered with the others.
struct Nothing {};

// The wait for a request's answer. Kept in a named local by the routines (`auto wait =
// Answered(p); co_await wait;`) and holding a plain pointer: GCC 12 destroys the temporaries of a
// co_await expression twice, which would release the shared answer early.
template <class Result>
engine::WaitUntil Answered(const std::shared_ptr<Pending<Result>>& pending) {
    // Nothing here keeps the record alive. The calling routine must hold its shared_ptr in a local
    // until the wait is over, as each routine below does.
    Pending<Result>* answer = pending.get();
    return engine::WaitUntil{[answer] { return answer->done; }};
}

// Shared by ReportFailure and by the completions that capture nothing and so cannot call a member
// function.
constexpr std::string_view kFailurePrefix = "Failed to register task with ";

}  // namespace

// The member names double as database paths: UpdateData later writes "goldCoin", "food" and others
// one by one under the same user node. Renaming one here without changing it there would leave two
// differently named values in the profile.
std::string FirebaseManager::UserData::ToJson() const {
    Json record = Json::object();
    record["displayName"] = displayName;
    record["email"] = email;
    record["food"] = food;
    record["gem"] = gem;
    record["goldCoin"] = goldCoin;
    record["minerNumber"] = minerNumber;
    record["population"] = population;
    record["soldierNumber"] = soldierNumber;
    record["waveLevel"] = waveLevel;
    record["idCode"] = idCode;
    return record.dump();
}

// Constructor and destructor are defined here because the header only forward-declares the types
// held by the unique_ptr members, and destroying those needs the complete types.
FirebaseManager::FirebaseManager() = default;

// The client goes first because it may be connected to the embedded service. After OnDestroy both
// pointers are already null and these calls do nothing.
FirebaseManager::~FirebaseManager() {
    client_.reset();
    embedded_.reset();
}

void FirebaseManager::Bind(engine::Binder& b) {
    b.Field("forceLogin", forceLogin);
    b.Field("loginID", loginID);
    b.Field("developerID", developerID);
    b.Field("scoreElement_prefab", scoreElement_prefab, "template");
    b.Field("server", server);
    b.Field("forceServer", forceServer);
    // A value loaded here does not last: Awake overwrites it with the name of the chosen region.
    // To pin a region, set server together with forceServer.
    b.Field("databaseReference", databaseReference);
    b.Field("displayNameUpdated", displayNameUpdated);
    b.Field("goldUpdated", goldUpdated);
    b.Field("gemUpdated", gemUpdated);
    b.Field("populationUpdated", populationUpdated);
    b.Field("waveLevelUpdated", waveLevelUpdated);
    b.Field("soldierNumberUpdated", soldierNumberUpdated);
    b.Field("farmerNumberUpdated", farmerNumberUpdated);
    b.Field("minerNumberUpdated", minerNumberUpdated);
    b.Field("accountAddressSuffix", accountAddressSuffix);
    b.Field("storeLink", storeLink);
}

// Compares only the part before the first '-', '_' or '.', in lower case. "en-GB" is cut to "en"
// and gives US, "KO_kr" becomes "ko" and gives KOREA, while "eng" matches nothing and gives OTHER,
// as does an empty code.
FirebaseManager::Server FirebaseManager::ServerForLanguage(std::string_view languageCode) {
    std::string code;
    for (char c : languageCode) {
        if (c == '-' || c == '_' || c == '.') break;
        // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
        // values, which a plain char can hold for bytes above 127.
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code == "ko") return Server::KOREA;
    if (code == "en") return Server::US;
    if (code == "ru") return Server::RUSSIA;
    return Server::OTHER;
}

void FirebaseManager::Awake() {
    // With forceServer set, the region loaded by Bind stands and the device language is not
    // consulted.
    if (!forceServer) server = ServerForLanguage(engine::Services::Get().systemLanguage);
    databaseReference = std::string(NameOf(server));
}

// Reads client_ directly instead of calling Connection(), so a game that makes no online request
// opens no connection. Waiting routines make progress through this call: without polling, their
// done flags would stay false.
void FirebaseManager::Update() {
    if (client_) client_->Poll();
}

void FirebaseManager::OnDestroy() {
    if (client_ && client_->SignedIn()) {
        // Give the sign-out a moment to reach the service before the connection closes.
        bool answered = false;
        // Update is not going to deliver this answer, so the loop below polls by itself. It sleeps
        // a millisecond whenever a poll delivers nothing, and gives up after 500 ms so that an
        // unresponsive service cannot hold up the shutdown.
        client_->SignOut([&answered](const ClientStatus&) { answered = true; });
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!answered && std::chrono::steady_clock::now() < until) {
            if (client_->Poll() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // auth is a plain copy of the client pointer and must be cleared along with it, or it would
    // dangle.
    auth = nullptr;
    client_.reset();
    embedded_.reset();
}

std::string FirebaseManager::CredentialPath() const {
    const std::string& folder = engine::Services::Get().dataFolder;
    // An empty path is the signal for "no data folder"; ReadCredential turns it into a message.
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / "online-credential").string();
}

// Writes to problem only on failure. Callers therefore start with an empty string and treat any
// text in it as the sign that there is no credential.
std::string FirebaseManager::ReadCredential(bool mustExist, std::string& problem) const {
    std::string path = CredentialPath();
    if (path.empty()) {
        problem = mustExist ? "this installation has no account credential; register first"
                            : "no data folder to keep the account credential in";
        return {};
    }
    std::error_code ec;
    // This test has to come before LoadOrCreateCredential, which would otherwise make a fresh
    // credential during a sign-in, one that no account was registered with. The error_code
    // overload does not throw; a path that cannot be examined counts as missing.
    if (mustExist && !std::filesystem::exists(path, ec)) {
        problem = "this installation has no account credential; register first";
        return {};
    }
    try {
        return bulwark::service::LoadOrCreateCredential(path);
    } catch (const std::exception& error) {
        problem = error.what();
        return {};
    }
}

// Opens the connection once and returns the same client afterwards. A failed attempt leaves
// client_ null and a reason in connectionError_, so the next call tries again from the start.
// Callers must test the result for null.
bulwark::service::ServiceClient* FirebaseManager::Connection() {
    if (client_) return client_.get();
    const engine::Services& services = engine::Services::Get();
    std::string url = services.serverUrl;
    if (url.empty()) {
        if (services.dataFolder.empty()) {
            connectionError_ = "the local online service needs a data folder";
            return nullptr;
        }
        auto embedded = std::make_unique<bulwark::service::EmbeddedService>();
        bulwark::service::EmbeddedService::Options options;
        options.dataFolder = services.dataFolder;
        options.developerId = developerID;
        options.storeLink = storeLink;
        std::string error;
        // The service is kept in a local until it has started, so a failed start destroys it on
        // return and leaves embedded_ untouched.
        if (!embedded->Start(options, &error)) {
            connectionError_ = "the local online service did not start: " + error;
            return nullptr;
        }
        url = embedded->Url();
        embedded_ = std::move(embedded);
        engine::Log::Debug("local online service at " + url);
    }
    try {
        client_ = std::make_unique<bulwark::service::ServiceClient>(url);
    } catch (const std::exception& error) {
        connectionError_ = error.what();
        // Drops the service started just above, since no client will use it; the next attempt
        // starts a new one. With a configured server URL embedded_ is null and this does nothing.
        embedded_.reset();
        return nullptr;
    }
    connectionError_.clear();
    // Non-owning copy for outside users; client_ keeps the ownership.
    auth = client_.get();
    return client_.get();
}

// Only logs. Raising the matching fail event is left to the caller, because uploads and rankings
// have none.
void FirebaseManager::ReportFailure(const std::string& what) const {
    engine::Log::Warning(std::string(kFailurePrefix) + what);
}

std::string FirebaseManager::WithoutLastCharacter(std::string_view text) {
    if (text.empty()) return {};
    // Index of the last byte; the empty check above keeps the subtraction from wrapping around.
    // For "Ann" followed by the three-byte character E2 80 8B the size is 6, so end starts at 5,
    // steps back over 8B and 80 to 3, and "Ann" remains. Plain ASCII takes no step and loses one
    // byte.
    size_t end = text.size() - 1;
    // Step back over continuation bytes to the start of the last sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

// ---- Registration ----

void FirebaseManager::Register(const std::string& displayName) {
    // The address is built from the shortened name, while the routine receives the full displayed
    // text and shortens it itself. Passing the shortened name on would cut a second character.
    std::string name = WithoutLastCharacter(displayName);
    StartRoutine(RegisterRoutine(name + accountAddressSuffix, displayName));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references to the caller's strings could dangle after the first wait.
engine::Routine FirebaseManager::RegisterRoutine(std::string address, std::string displayName) {
    std::string name = WithoutLastCharacter(displayName);
    // Text that holds nothing but the end character counts as empty. The routine then ends without
    // raising either registration event.
    if (displayName.empty() || name.empty()) co_return;

    bulwark::service::ServiceClient* client = Connection();
    std::string problem = client ? std::string() : connectionError_;
    // Passing false lets the first registration create the credential. ReadCredential runs only
    // with a connection; otherwise problem already holds the connection error, so the single test
    // below covers both cases.
    std::string credential = client ? ReadCredential(false, problem) : std::string();
    if (!problem.empty()) {
        ReportFailure(problem);
        registerFailEvent.Raise();
        co_return;
    }

    auto created = std::make_shared<Pending<AccountInfo>>();
    // The completion captures the shared record and not this object, so an answer that arrives
    // after the routine has been stopped still writes to valid memory.
    client->CreateAccount(address, credential,
                          [created](const ClientStatus& status, const AccountInfo& account) {
                              created->done = true;
                              created->status = status;
                              created->result = account;
                          });
    auto createdWait = Answered(created);
    co_await createdWait;
    if (!created->status.ok) {
        ReportFailure(created->status.Message());
        registerFailEvent.Raise();
        co_return;
    }
    if (created->result.accountId.empty()) co_return;
    // Stored as soon as the account exists, before it is named. If the naming request below fails,
    // registerFailEvent is raised but User stays filled.
    User = Account{created->result.accountId, created->result.email, created->result.displayName};

    auto named = std::make_shared<Pending<AccountInfo>>();
    // Fetched again because the client pointer should not be carried across a wait, during which
    // the connection may have been closed.
    client = Connection();
    if (!client) co_return;
    client->SetDisplayName(name, [named](const ClientStatus& status, const AccountInfo& account) {
        named->done = true;
        named->status = status;
        named->result = account;
    });
    auto namedWait = Answered(named);
    co_await namedWait;
    if (!named->status.ok) {
        ReportFailure(named->status.Message());
        registerFailEvent.Raise();
        co_return;
    }
    // Takes the name from the service's answer, not the typed one, so User matches what the
    // service stored.
    User->displayName = named->result.displayName;
    registerSuccessEvent.Raise();
    InitializeUserData(User->userId, name, User->email);
}

// Gathers the numbers first and writes the record only if all of them could be read, so a new
// profile is never sent with some values missing.
void FirebaseManager::InitializeUserData(const std::string& userId, const std::string& name,
                                         const std::string& email) {
    DataManager* data = DataManager::Instance();
    bulwark::service::ServiceClient* client = Connection();
    if (!data || !client) {
        engine::Log::Error("the profile of " + name + " cannot be written: " +
                           (data ? connectionError_ : std::string("no player data")));
        return;
    }
    // Balances as the purse reads them (capped, a negative one refused); the profile's
    // population is the camp's residents, MaxPopulation, as every later upload has it.
    std::string unreadable;
    // Remembers only the first key that fails, together with its stored text, for the error
    // message below. Later failures do not overwrite it.
    auto balance = [&](std::string_view key) -> std::optional<int64_t> {
        std::string stored;
        auto value = data->purse.Balance(key, &stored);
        if (!value && unreadable.empty()) unreadable = std::string(key) + " \"" + stored + "\"";
        return value;
    };
    auto food = balance(NameOf(UserDataType::Grain));
    auto gem = balance(NameOf(UserDataType::Gem));
    auto gold = balance(NameOf(UserDataType::GoldCoin));
    auto population = balance(NameOf(UserDataType_Residential::MaxPopulation));
    auto miners = data->ReadUserDataInt(UserDataType_Mine::WorkerNumber);
    auto soldiers = data->ReadUserDataInt(UserDataType::UnitUnlocked);
    auto wave = data->ReadUserDataInt(UserDataType::NextLevel);
    // These tests ask whether a value is present, not whether it is zero: an optional holding 0
    // passes, so a player with no gems still gets a profile.
    if (!food || !gem || !gold || !population || !miners || !soldiers || !wave) {
        engine::Log::Error(
            "the profile of " + name + " is not written: " +
            (unreadable.empty()
                 ? std::string("the player data above is not a number")
                 : "the stored " + unreadable + " is not a whole number of 0 or more"));
        return;
    }
    UserData record;
    record.displayName = name;
    record.email = email;
    record.food = *food;
    record.gem = *gem;
    record.goldCoin = *gold;
    record.minerNumber = *miners;
    record.population = *population;
    record.soldierNumber = *soldiers;
    record.waveLevel = *wave;
    // Uses the random source from the services when one is set, and the global one otherwise.
    engine::Random& random =
        engine::Services::Get().random ? *engine::Services::Get().random : engine::Random::Global();
    record.idCode = random.Range(0, 9999);
    // The same number goes into the local player data and into the profile record, so the two
    // agree: a drawn 42 is stored as "42" here and as the number 42 in the record. The local copy
    // is written whether or not the upload succeeds.
    data->UpdateUserData(UserDataType::IDCode, std::to_string(record.idCode));
    // Not awaited: the registration has already succeeded.
    client->SetRawJson(databaseReference + "/users/" + userId, record.ToJson(),
                       [](const ClientStatus& status) {
                           // Captures nothing, so it does not matter whether this object still
                           // exists when the answer comes. A failure is only logged.
                           if (!status.ok)
                               engine::Log::Warning(std::string(kFailurePrefix) + status.Message());
                       });
}

// ---- Sign-in and sign-out ----

std::string FirebaseManager::LoginAddress(std::string_view userName) const {
    // The override is returned exactly as configured: no suffix is added and no blanks are
    // removed, so loginID has to be a complete address.
    if (forceLogin) return loginID;
    std::string address = std::string(userName) + accountAddressSuffix;
    std::string out;
    for (char c : address) {
        // Removes blanks anywhere, not just at the ends: the name part "Ann Lee\n" becomes
        // "AnnLee". Tabs are kept. The suffix has already been appended and passes through the
        // same filter.
        if (c != ' ' && c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

void FirebaseManager::Login(const std::string& userName) {
    StartRoutine(LoginRoutine(LoginAddress(userName)));
}

engine::Routine FirebaseManager::LoginRoutine(std::string address) {
    engine::Log::Warning(address);
    bulwark::service::ServiceClient* client = Connection();
    std::string problem = client ? std::string() : connectionError_;
    // Passing true means that a sign-in never creates a credential; without one from an earlier
    // registration it fails right here, before any request is sent.
    std::string credential = client ? ReadCredential(true, problem) : std::string();
    if (!problem.empty()) {
        ReportFailure(problem);
        // A null client means that the connection failed; otherwise the problem came from
        // ReadCredential. The reason is set before the event so that listeners can read it.
        loginFailure = client ? "no_credential" : "network";
        loginFailEvent.Raise();
        co_return;
    }

    auto signedIn = std::make_shared<Pending<AccountInfo>>();
    client->SignIn(address, credential,
                   [signedIn](const ClientStatus& status, const AccountInfo& account) {
                       signedIn->done = true;
                       signedIn->status = status;
                       signedIn->result = account;
                   });
    auto signedInWait = Answered(signedIn);
    co_await signedInWait;
    if (!signedIn->status.ok) {
        ReportFailure(signedIn->status.Message());
        // A failed status without an error code is reported as "network", so loginFailure is never
        // empty when loginFailEvent is raised.
        loginFailure = signedIn->status.error.empty() ? "network" : signedIn->status.error;
        loginFailEvent.Raise();
        co_return;
    }
    loginFailure.clear();
    // Refers into the shared record, which the local signedIn keeps alive until the routine ends.
    const AccountInfo& account = signedIn->result;
    User = Account{account.accountId, account.email, account.displayName};
    engine::Log::Debug("User signed in successfully: " + account.displayName + " (" +
                       account.email + ")");
    loginSuccessEvent.Raise();
}

void FirebaseManager::SignOut() {
    // Tests client_ instead of calling Connection(), so signing out does not open a connection
    // just to close a session that does not exist.
    if (!client_ || !client_->SignedIn()) return;
    client_->SignOut([](const ClientStatus& status) {
        // A session that is already gone (expired, or signed out elsewhere) is signed out too.
        if (!status.ok && status.httpStatus != 401)
            engine::Log::Warning(std::string(kFailurePrefix) + status.Message());
    });
}

// ---- Uploads ----

bool FirebaseManager::AllDataUpdated() const {
    return displayNameUpdated && goldUpdated && gemUpdated && populationUpdated &&
           waveLevelUpdated && soldierNumberUpdated && farmerNumberUpdated && minerNumberUpdated;
}

void FirebaseManager::UpdateData() {
    // Cleared before any routine starts. Flags left true by an earlier upload would let the
    // watcher report success before the new values have been written.
    displayNameUpdated = goldUpdated = gemUpdated = populationUpdated = false;
    waveLevelUpdated = soldierNumberUpdated = farmerNumberUpdated = minerNumberUpdated = false;

    DataManager* data = DataManager::Instance();
    if (!data) {
        ReportFailure("no player data to upload");
    } else {
        // Sent as a JSON string, hence false for isNumber; the values in the table below are sent
        // as numbers.
        StartRoutine(UploadRoutine("displayName", data->ReadUserData(UserDataType::DisplayName),
                                   false, &FirebaseManager::displayNameUpdated));
        // Ties a profile member to its key in the player data and to the flag its upload sets. The
        // pointer to member lets one UploadRoutine serve all entries. A new uploaded number needs
        // a row here, and a new flag also has to be cleared above and tested in AllDataUpdated.
        struct Number {
            const char* member;
            std::string key;
            bool FirebaseManager::*flag;
        };
        const Number numbers[] = {
            {"goldCoin", std::string(NameOf(UserDataType::GoldCoin)),
             &FirebaseManager::goldUpdated},
            {"food", std::string(NameOf(UserDataType::Grain)), &FirebaseManager::goldUpdated},
            {"gem", std::string(NameOf(UserDataType::Gem)), &FirebaseManager::gemUpdated},
            {"population", std::string(NameOf(UserDataType_Residential::MaxPopulation)),
             &FirebaseManager::populationUpdated},
            {"waveLevel", std::string(NameOf(UserDataType::NextLevel)),
             &FirebaseManager::waveLevelUpdated},
            {"soldierNumber", std::string(NameOf(UserDataType::UnitUnlocked)),
             &FirebaseManager::soldierNumberUpdated},
            {"farmerNumber", std::string(NameOf(UserDataType_Farm::FarmerNumber)),
             &FirebaseManager::farmerNumberUpdated},
            {"minerNumber", std::string(NameOf(UserDataType_Mine::WorkerNumber)),
             &FirebaseManager::minerNumberUpdated},
        };
        for (const Number& n : numbers) {
            // A value that is not a number is an error (logged by the reader) and is not sent.
            auto value = data->ReadUserDataInt(n.key);
            // The uploads are started side by side, each with its own request, so one that fails
            // does not stop the others.
            if (value) StartRoutine(UploadRoutine(n.member, std::to_string(*value), true, n.flag));
        }
    }
    StartRoutine(UploadWatcher());
}

engine::Routine FirebaseManager::UploadRoutine(std::string member, std::string text, bool isNumber,
                                               bool FirebaseManager::*flag) {
    bulwark::service::ServiceClient* client = Connection();
    // User may be empty although the connection is open, and the path below needs its account id.
    if (!client || !User) {
        ReportFailure(client ? std::string("no account is signed in") : connectionError_);
        co_return;
    }
    // Turns the text back into a number, so 1500 is stored as 1500 and not as "1500". std::stoll
    // throws on text that is not a number; UpdateData passes only the std::to_string form of an
    // integer when isNumber is true.
    Json value = isNumber ? Json(std::stoll(text)) : Json(text);
    auto written = std::make_shared<Pending<Nothing>>();
    // The path ends in a single member, unlike InitializeUserData, which writes the whole record
    // at the user node above it.
    client->SetValue(databaseReference + "/users/" + User->userId + "/" + member, value,
                     [written](const ClientStatus& status) {
                         written->done = true;
                         written->status = status;
                     });
    auto writtenWait = Answered(written);
    co_await writtenWait;
    if (!written->status.ok) {
        ReportFailure(written->status.Message());
        co_return;
    }
    // Reached only after a successful answer; any earlier exit leaves the flag as UpdateData
    // cleared it.
    this->*flag = true;
}

// Looks at the flags once a frame. They need no locking, since the upload routines that set them
// resume on the main loop too.
engine::Routine FirebaseManager::UploadWatcher() {
    while (!AllDataUpdated())
        co_await engine::NextFrame{};
    engine::Log::Warning("AllDataUpdated");
    dataLoadSuccessEvent.Raise();
}

// ---- Rankings ----

void FirebaseManager::LoadScoreboardData(const std::string& dataName, engine::GameObject* container,
                                         ScoreElement* myScoreElement) {
    StartRoutine(ScoreboardRoutine(dataName, container, myScoreElement));
}

// The container and the player's own row are held as engine::Ref because the window showing them
// can be destroyed during the wait. Both are looked up again after it and tested for null before
// use.
engine::Routine FirebaseManager::ScoreboardRoutine(std::string dataName,
                                                   engine::Ref<engine::GameObject> container,
                                                   engine::Ref<ScoreElement> myScoreElement) {
    bulwark::service::ServiceClient* client = Connection();
    if (!client) {
        ReportFailure(connectionError_);
        co_return;
    }
    auto ranking = std::make_shared<Pending<RankingInfo>>();
    client->LoadRanking(databaseReference, dataName,
                        [ranking](const ClientStatus& status, const RankingInfo& info) {
                            ranking->done = true;
                            ranking->status = status;
                            ranking->result = info;
                        });
    auto rankingWait = Answered(ranking);
    co_await rankingWait;
    if (!ranking->status.ok) {
        ReportFailure(ranking->status.Message());
        co_return;
    }
    engine::GameObject* list = container.Get();
    if (!list) co_return;  // the window closed meanwhile

    engine::Scene& scene = GetScene();
    // Walks a copy of the child list, so that destroying a row cannot disturb the iteration. The
    // old rows are removed only once a successful answer is in, so a failed request leaves the
    // previous ranking on display.
    for (engine::GameObject* row : std::vector<engine::GameObject*>(list->Children()))
        scene.Destroy(row);

    // Read after the wait, so it names the account signed in when the rows are built.
    const std::string ownId = client_ ? client_->CurrentAccountId() : std::string();
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    for (const auto& row : ranking->result.rows) {
        // Tested inside the loop, so a ranking without rows logs no error. Leaving with break
        // instead of co_return still lets the player's own rank be filled in below.
        if (!scoreElement_prefab || !catalogue) {
            engine::Log::Error("FirebaseManager: no ranking row template (scoreElement_prefab)");
            break;
        }
        std::string error;
        engine::GameObject* made =
            engine::InstantiateTemplate(scene, *scoreElement_prefab, list, *catalogue, &error);
        ScoreElement* element = made ? made->GetComponent<ScoreElement>() : nullptr;
        if (!element) {
            engine::Log::Error(
                "FirebaseManager: the ranking row cannot be made" +
                (error.empty() ? std::string(": it has no ScoreElement") : ": " + error));
            // An object that was made but has no ScoreElement would otherwise stay in the list as
            // an unfilled row.
            if (made) scene.Destroy(made);
            break;
        }
        // The two comparisons mark the player's own row and that of the developers' account; both
        // can be true for the same row.
        element->Initialize(std::to_string(row.rank), row.displayName, std::to_string(row.value),
                            row.accountId == ownId, row.accountId == developerID);
    }
    // By now the list is already filled. Only the player's own element is left as it was, since
    // the data for it is incomplete.
    if (ranking->result.meIncomplete) {
        engine::Log::Error("the ranking by " + dataName +
                           " reached the player's own profile without its display name or value");
        co_return;
    }
    // The element may be gone, and the ranking may hold no entry for the player; in either case
    // nothing is written. The own-row argument is fixed to true here because this entry belongs to
    // the player by definition.
    if (ScoreElement* me = myScoreElement.Get(); me && ranking->result.me) {
        const auto& row = *ranking->result.me;
        me->Initialize(std::to_string(row.rank), row.displayName, std::to_string(row.value), true,
                       false);
    }
}

}  // namespace game
