/*
 * Creates accounts, signs clients in and out, and resolves a bearer token to its account. Create
 * and SignIn both end in OpenSession, which hands the raw token to the caller and stores its keyed
 * hash; later requests are matched by hashing the presented token again in AuthenticateSession.
 * Rate limits and failure locks are consulted before storage is touched, so a refused request
 * costs no lookup. Failures leave as ApiError exceptions carrying the HTTP status.
 */
#include "server/core/Accounts.h"

#include <chrono>
#include <cmath>

#include "server/core/ApiError.h"
#include "server/core/Clock.h"
#include "server/core/Validation.h"

namespace bulwark::service {
namespace {

constexpr std::size_t kTokenLength = 43;  // 256 bits in URL-safe base64
constexpr std::uint64_t kSweepEvery = 1000;

int RetryAfter(double seconds) {
    return static_cast<int>(std::ceil(seconds));
}

// Returns a view into the argument, so the header text must outlive the token. The prefix is
// matched case-sensitively, and checking length and alphabet here turns away garbage before any
// hashing or storage lookup.
std::string_view BearerToken(std::string_view authorization) {
    constexpr std::string_view kPrefix = "Bearer ";
    if (authorization.empty()) throw Unauthenticated("sign in first: no Authorization header");
    if (authorization.substr(0, kPrefix.size()) != kPrefix)
        throw Unauthenticated("the Authorization header must be 'Bearer TOKEN'");
    auto token = authorization.substr(kPrefix.size());
    bool wellFormed = token.size() == kTokenLength;
    for (char c : token)
        wellFormed = wellFormed && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9') || c == '-' || c == '_');
    if (!wellFormed) throw Unauthenticated("the session token is malformed");
    return token;
}

}  // namespace

// The buckets count per second, hence the floating-point divisors. An address gets four times the
// failures of a single pair: with a limit of 5, a pair locks at 5 and the address at 20.
Accounts::Accounts(Storage& storage, const SecretKey& secret, const Settings& settings)
    : storage_(storage),
      secret_(secret),
      settings_(settings),
      registrations_(settings.limits.registrationsPerHour / 3600.0,
                     settings.limits.registrationBurst),
      signInsPerAddress_(settings.limits.signInPerMinute / 60.0, settings.limits.signInBurst),
      pairLocks_(settings.limits.signInFailuresBeforeLock,
                 std::chrono::seconds(settings.limits.signInLockSeconds)),
      addressLocks_(settings.limits.signInFailuresBeforeLock * 4,
                    std::chrono::seconds(settings.limits.signInLockSeconds)) {}

// Mixing in the account id gives equal credentials on two accounts different hashes. The label
// keeps these hashes apart from session hashes; changing it or the secret makes stored hashes stop
// matching.
std::string Accounts::CredentialHash(std::string_view accountId,
                                     std::string_view credential) const {
    return KeyedHashHex(secret_, "bulwark credential v1", {accountId, credential});
}

std::string Accounts::TokenHash(std::string_view token) const {
    return KeyedHashHex(secret_, "bulwark session v1", {token});
}

SignedIn Accounts::OpenSession(const AccountRecord& account) {
    SignedIn out;
    out.account = account;
    out.token = Base64UrlEncode(RandomBytes(32));
    // The setting is in seconds and the clock in milliseconds: 3600 becomes 3600000.
    out.expiresMs = NowMs() + settings_.sessionSeconds * 1000;
    storage_.InsertSession({TokenHash(out.token), account.id, out.expiresMs});
    // Sessions that expired unused are swept now and then (and at every start).
    if (++sessionsOpened_ % kSweepEvery == 0) storage_.DeleteExpiredSessions(NowMs());
    return out;
}

SignedIn Accounts::Create(std::string_view email, std::string_view credential,
                          const std::string& clientAddress) {
    // Input is checked before a registration is taken from the bucket, so a malformed request does
    // not use up the address's allowance.
    CheckEmail(email);
    CheckCredential(credential);
    if (double wait = registrations_.Take(clientAddress); wait > 0)
        throw TooManyRequests("too many accounts created from this address", RetryAfter(wait));
    AccountRecord account;
    account.email = std::string(email);
    account.emailKey = EmailKey(email);
    account.createdMs = NowMs();
    for (int attempt = 0; attempt < 4; ++attempt) {
        account.id = RandomUrlSafeId(kAccountIdLength);
        // The hash depends on the id, so it has to be computed again for each id drawn.
        account.credentialHash = CredentialHash(account.id, credential);
        switch (storage_.InsertAccount(account)) {
            case InsertAccountResult::Inserted:
                return OpenSession(account);
            case InsertAccountResult::EmailTaken:
                throw ApiError(409, "email_taken", "an account with this address exists");
            case InsertAccountResult::IdTaken:
                // Continues the for loop, not the switch, to draw another id; after four
                // collisions the request ends in the 500 below.
                continue;
        }
    }
    throw ApiError(500, "internal", "could not draw a free account id");
}

SignedIn Accounts::SignIn(std::string_view email, std::string_view credential,
                          const std::string& clientAddress) {
    if (email.empty() || credential.empty())
        throw BadRequest("invalid_value", "email and credential are required");
    if (double wait = signInsPerAddress_.Take(clientAddress); wait > 0)
        throw TooManyRequests("too many sign-ins from this address", RetryAfter(wait));
    std::string key = EmailKey(email);
    // The newline separates the two parts in the joined lock key.
    std::string pair = clientAddress + '\n' + key;
    if (double wait = pairLocks_.LockedFor(pair); wait > 0)
        throw ApiError(429, "locked",
                       "sign-ins to this account from this address are locked after repeated "
                       "failures",
                       RetryAfter(wait));
    if (double wait = addressLocks_.LockedFor(clientAddress); wait > 0)
        throw ApiError(429, "locked", "this address is locked after repeated failed sign-ins",
                       RetryAfter(wait));
    auto account = storage_.AccountByEmailKey(key);
    // Hash even for an unknown address, so both failures take the same time.
    std::string hash =
        CredentialHash(account ? account->id : std::string(kAccountIdLength, 'x'), credential);
    // An unknown address and a wrong credential count against both locks and get the same answer,
    // so the reply does not tell which one was wrong.
    if (!account || !ConstantTimeEqual(hash, account->credentialHash)) {
        pairLocks_.Failure(pair);
        addressLocks_.Failure(clientAddress);
        throw ApiError(401, "invalid_credentials", "the address or the credential is wrong");
    }
    // Success is reported for the pair alone; signing in to one account does not clear the
    // address's failures on others.
    pairLocks_.Success(pair);
    return OpenSession(*account);
}

void Accounts::SignOut(std::string_view authorization) {
    // Authenticating first means an expired or unknown token gets a 401 and the listener is not
    // called. The session is deleted before the listener runs, so by then the token no longer
    // authenticates.
    auto session = AuthenticateSession(authorization);
    storage_.DeleteSession(session.tokenHash);
    if (signedOut_) signedOut_(session.tokenHash);
}

void Accounts::SetSignOutListener(std::function<void(const std::string&)> listener) {
    // Assigned without a lock, so set it before other threads can call SignOut.
    signedOut_ = std::move(listener);
}

AccountRecord Accounts::Authenticate(std::string_view authorization) {
    return AuthenticateSession(authorization).account;
}

Accounts::Session Accounts::AuthenticateSession(std::string_view authorization) {
    auto token = BearerToken(authorization);
    std::string hash = TokenHash(token);
    auto session = storage_.SessionByTokenHash(hash);
    if (!session || !ConstantTimeEqual(session->tokenHash, hash))
        throw Unauthenticated("the session is unknown or signed out");
    // A session is already over at the exact millisecond of its expiry. Its row is removed here
    // rather than left for the sweep.
    if (session->expiresMs <= NowMs()) {
        storage_.DeleteSession(hash);
        throw Unauthenticated("the session has expired; sign in again");
    }
    auto account = storage_.AccountById(session->accountId);
    if (!account) throw Unauthenticated("the account of this session no longer exists");
    return Session{std::move(*account), std::move(hash), session->expiresMs};
}

AccountRecord Accounts::SetDisplayName(const AccountRecord& account, std::string_view displayName) {
    CheckDisplayName(displayName);
    if (!storage_.UpdateDisplayName(account.id, std::string(displayName)))
        throw NotFound("not_found", "the account no longer exists");
    // The result is the caller's copy with the new name filled in, not a fresh read from storage.
    AccountRecord updated = account;
    updated.displayName = std::string(displayName);
    return updated;
}

}  // namespace bulwark::service
