#pragma once
// The game's link to its online service: the player's account, the public profile in the cloud
// database, the uploads of the player's numbers and the rankings.
//
// An account is named by the player's name alone: its address is the name followed by the
// configured suffix. Instead of a password shared by every player, each installation keeps its
// own random credential in the data folder (made at the first registration, readable only by
// its owner, never logged). All data lives under one region node chosen from the device language.
//
// Requests run on the service client's worker thread; their completions are delivered by Poll(),
// which Update calls once a frame, so every routine here resumes on the main loop. With no server
// URL the whole service runs inside the game on its data folder (started on first use).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "game/core/Singleton.h"

namespace bulwark::service {
class EmbeddedService;
class ServiceClient;
}  // namespace bulwark::service

namespace engine {
class GameObject;
}

namespace game {

class ScoreElement;

class FirebaseManager : public Singleton<FirebaseManager> {
public:
    enum class Server : int32_t { KOREA, US, RUSSIA, OTHER };

    // The profile record written whole at registration, members in this order.
    struct UserData {
        std::string displayName;
        std::string email;
        int64_t food = 0;
        int64_t gem = 0;
        int64_t goldCoin = 0;
        int64_t minerNumber = 0;
        int64_t population = 0;
        int64_t soldierNumber = 0;
        int64_t waveLevel = 0;
        int64_t idCode = 0;
        std::string ToJson() const;
    };

    // The signed-in account as the account service gave it.
    struct Account {
        std::string userId;
        std::string email;
        std::string displayName;
    };

    using DataLoadSuccesssEvent = engine::Event<>;

    // The account service (and cloud database) connection; set once it is opened.
    bulwark::service::ServiceClient* auth = nullptr;
    // Set by a successful registration or sign-in and kept for the run (signing out keeps it).
    std::optional<Account> User;

    // Developer override: sign in with `loginID` instead of the player's address.
    bool forceLogin = false;
    std::string loginID = "tester";
    // Account id of the developers' account; its rows are marked in rankings and chat.
    std::string developerID;
    std::shared_ptr<const engine::Asset> scoreElement_prefab;  // one ranking row
    Server server = Server::US;
    bool forceServer = false;
    std::string databaseReference;  // the region node, "US" and so on

    bool displayNameUpdated = false;
    bool goldUpdated = false;
    bool gemUpdated = false;
    bool populationUpdated = false;
    bool waveLevelUpdated = false;
    bool soldierNumberUpdated = false;
    bool farmerNumberUpdated = false;
    bool minerNumberUpdated = false;

    // Deployment settings (set in the manager scene): the text after the name in an account
    // address (an at-sign and a mail domain), and the game's store page for sharing.
    std::string accountAddressSuffix;
    std::string storeLink;

    // Why the last sign-in failed: the service's error code ("invalid_credentials" when the
    // stored name and this installation's credential name no account, "network" when the
    // service cannot be reached), "no_credential" without a credential; empty after a success.
    std::string loginFailure;

    engine::Event<> registerFailEvent;
    engine::Event<> registerSuccessEvent;
    engine::Event<> loginFailEvent;
    engine::Event<> loginSuccessEvent;
    DataLoadSuccesssEvent dataLoadSuccessEvent;

    FirebaseManager();
    ~FirebaseManager() override;

    void Bind(engine::Binder& b) override;
    // Chooses the region (unless it is forced) and the database node.
    void Awake() override;
    // Delivers the completions of the service's requests.
    void Update() override;
    // Signs out; keeps the manager type alive (a new run finds a new one).
    void OnDestroy() override;

    // `displayName` is the registration entry's displayed text: the typed name followed by one
    // end character, which is dropped for the account address and the display name.
    void Register(const std::string& displayName);
    void Login(const std::string& userName);
    void SignOut();
    // Uploads the player's numbers to the profile; dataLoadSuccessEvent once all have landed.
    void UpdateData();
    // Fills `container` with the top rows of the ranking by `dataName` and `myScoreElement`
    // with the player's own rank.
    void LoadScoreboardData(const std::string& dataName, engine::GameObject* container,
                            ScoreElement* myScoreElement);
    // Writes the profile record of a new account (not awaited).
    void InitializeUserData(const std::string& userId, const std::string& name,
                            const std::string& email);

    // Korean -> KOREA, English -> US, Russian -> RUSSIA, anything else -> OTHER. Takes a
    // language code such as "ko" or "en-GB".
    static Server ServerForLanguage(std::string_view languageCode);
    // The address a sign-in uses for a stored user name (blanks and line ends removed).
    std::string LoginAddress(std::string_view userName) const;
    // `text` without its last character (a whole UTF-8 sequence).
    static std::string WithoutLastCharacter(std::string_view text);
    bool AllDataUpdated() const;

    // The service connection, opened (and the in-process service started) on first use; null
    // with the reason in ConnectionError() when that fails.
    bulwark::service::ServiceClient* Connection();
    const std::string& ConnectionError() const { return connectionError_; }
    // Where this installation keeps its credential.
    std::string CredentialPath() const;
    // This installation's credential. A registration (`mustExist` false) makes it on first use;
    // a sign-in (`mustExist` true) needs the one made by a registration. Empty, with the reason
    // (naming the file where there is one) in `problem`, when there is none to use.
    std::string ReadCredential(bool mustExist, std::string& problem) const;

private:
    engine::Routine RegisterRoutine(std::string address, std::string displayName);
    engine::Routine LoginRoutine(std::string address);
    engine::Routine UploadRoutine(std::string member, std::string text, bool isNumber,
                                  bool FirebaseManager::*flag);
    engine::Routine UploadWatcher();
    engine::Routine ScoreboardRoutine(std::string dataName,
                                      engine::Ref<engine::GameObject> container,
                                      engine::Ref<ScoreElement> myScoreElement);
    void ReportFailure(const std::string& what) const;

    std::unique_ptr<bulwark::service::EmbeddedService> embedded_;
    std::unique_ptr<bulwark::service::ServiceClient> client_;
    std::string connectionError_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::FirebaseManager::Server> {
    static constexpr std::array<std::string_view, 4> names = {"KOREA", "US", "RUSSIA", "OTHER"};
};
