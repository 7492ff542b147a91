#pragma once
// Player accounts: an address and a credential (256 random bits made by the game installation),
// a display name, and sign-in sessions with opaque random tokens. Only keyed hashes of credentials
// and tokens are stored.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "server/core/Crypto.h"
#include "server/core/RateLimiter.h"
#include "server/core/Settings.h"
#include "server/core/Storage.h"

namespace bulwark::service {

struct SignedIn {
    AccountRecord account;
    std::string token;
    std::int64_t expiresMs = 0;
};

class Accounts {
public:
    Accounts(Storage& storage, const SecretKey& secret, const Settings& settings);

    // 409 "email_taken" when the address has an account; 429 past the registration limit.
    SignedIn Create(std::string_view email, std::string_view credential,
                    const std::string& clientAddress);
    // 401 "invalid_credentials" for an unknown address or a wrong credential; 429 while this
    // client address is locked for the account (or for all accounts).
    SignedIn SignIn(std::string_view email, std::string_view credential,
                    const std::string& clientAddress);
    void SignOut(std::string_view authorization);
    // The account of "Bearer TOKEN"; 401 when missing, malformed, unknown or expired.
    AccountRecord Authenticate(std::string_view authorization);
    // The same with the session it came through (for streams, which end with their session).
    struct Session {
        AccountRecord account;
        std::string tokenHash;
        std::int64_t expiresMs = 0;
    };
    Session AuthenticateSession(std::string_view authorization);
    // Called with the token hash of every session signed out (on the thread signing out).
    void SetSignOutListener(std::function<void(const std::string& tokenHash)> listener);
    AccountRecord SetDisplayName(const AccountRecord& account, std::string_view displayName);

private:
    std::string CredentialHash(std::string_view accountId, std::string_view credential) const;
    std::string TokenHash(std::string_view token) const;
    SignedIn OpenSession(const AccountRecord& account);

    Storage& storage_;
    SecretKey secret_;
    const Settings& settings_;
    TokenBuckets registrations_;
    TokenBuckets signInsPerAddress_;
    // Failed sign-ins lock one client address for one account, and a client address that fails
    // on many accounts; never an account as a whole, which would let anyone lock its owner out.
    FailureLocks pairLocks_;
    FailureLocks addressLocks_;
    std::atomic<std::uint64_t> sessionsOpened_{0};
    std::function<void(const std::string&)> signedOut_;
};

}  // namespace bulwark::service
