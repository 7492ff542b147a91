/*
 * Feeds one input through the parsing and checks a request can meet, and catches only ApiError, so
 * another kind of exception escapes to the fuzzer. Separate try blocks let a refused input still
 * reach the later checks, except that a body that is not JSON ends the case.
 */
#include "server/fuzz/FuzzRequest.h"

#include <string_view>

#include "server/core/ApiError.h"
#include "server/core/DbPath.h"
#include "server/core/PushKey.h"
#include "server/core/Validation.h"

namespace bulwark::service {

int FuzzRequest(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto newline = input.find('\n');
    // Without a newline, substr with npos takes the whole input as the target and the body stays
    // empty.
    std::string_view target = input.substr(0, newline);
    std::string_view body =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
    static const AccountIdentity owner{"AAAAAAAAAAAAAAAAAAAAAAAAAAAA", "kim@bulwark.game", "Kim"};

    auto [path, query] = SplitTarget(target);
    try {
        DbPath parsed = ParseDbPath(path);
        (void)parsed.ToString();
        if (parsed.Depth() == 3 && IsPushKey(parsed.key)) (void)PushKeyTime(parsed.key);
    } catch (const ApiError&) {
    }
    try {
        (void)ParseChildQuery(query);
    } catch (const ApiError&) {
    }
    (void)NameProblem(body);
    try {
        CheckEmail(body);
        (void)EmailKey(body);
    } catch (const ApiError&) {
    }
    try {
        CheckCredential(body);
    } catch (const ApiError&) {
    }
    Json value;
    try {
        value = ParseJsonBody(body);
    } catch (const ApiError&) {
        return 0;
    }
    // dump is part of the test: it throws a Json exception on invalid UTF-8, which the ApiError
    // handler lets through.
    try {
        (void)CheckProfile(value, owner).dump();
    } catch (const ApiError&) {
    }
    try {
        (void)CheckChatMessage(value, owner, 200).dump();
    } catch (const ApiError&) {
    }
    // The whole body serves as the member's value; "other" reaches the refusal of unknown members.
    for (std::string_view member : {"displayName", "email", "goldCoin", "farmerNumber", "other"}) {
        try {
            (void)CheckProfileMember(member, value, owner);
        } catch (const ApiError&) {
        }
    }
    return 0;
}

}  // namespace bulwark::service
