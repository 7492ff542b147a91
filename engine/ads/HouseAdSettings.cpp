/*
 * Turns the house network's JSON text into a settings struct, checking each value as it is read.
 * Read fetches the text from the content and hands it to Parse, which starts from the struct's
 * defaults and overwrites a field for each key present. The first bad key ends the parse with no
 * settings returned, so a caller gets a complete struct or an error text, and the error is written
 * only on failure.
 */
#include "engine/ads/HouseAdSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ContentFS.h"

namespace engine {
namespace {

// Borrows the document, file name and error text by reference, so it must not outlive the Parse
// call that owns or received them.
struct Reader {
    const nlohmann::json& doc;
    const std::string& file;
    std::string& error;

    // Returns false so that a check can record its error and fail in one statement.
    bool Fail(const std::string& key, const std::string& what) {
        error = file + ": \"" + key + "\" " + what;
        return false;
    }
    bool Number(const std::string& key, double& out, double lowest, double highest) {
        const nlohmann::json& v = doc.at(key);
        if (!v.is_number()) return Fail(key, "is not a number");
        double x = v.get<double>();
        // Both bounds are allowed, and `out` keeps its value on failure.
        if (!std::isfinite(x) || x < lowest || x > highest) {
            return Fail(key, "must be from " + Short(lowest) + " to " + Short(highest));
        }
        out = x;
        return true;
    }
    bool Text(const std::string& key, std::string& out) {
        const nlohmann::json& v = doc.at(key);
        if (!v.is_string() || v.get<std::string>().empty()) return Fail(key, "is not a text");
        out = v.get<std::string>();
        return true;
    }
    static std::string Short(double x) {
        std::string s = std::to_string(x);
        // The point stops the stripping, so zeros of the whole part survive: 3600 goes from
        // "3600.000000" to "3600." and then "3600".
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace

std::optional<HouseAdSettings> HouseAdSettings::Parse(const std::string& json,
                                                      const std::string& file, std::string& error) {
    // No callback, no exceptions, comments allowed: malformed text comes back as a discarded
    // value, tested below.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": is not a JSON object";
        return std::nullopt;
    }
    HouseAdSettings s;
    Reader r{doc, file, error};
    // The library keeps object keys sorted, so with several bad keys the alphabetically first is
    // reported, not the first in the file.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        double amount = 0.0;
        bool ok = true;
        if (key == "initialiseSeconds") {
            ok = r.Number(key, s.initialiseSeconds, 0.0, 3600.0);
        } else if (key == "loadSeconds") {
            ok = r.Number(key, s.loadSeconds, 0.0, 3600.0);
        } else if (key == "fillRate") {
            ok = r.Number(key, s.fillRate, 0.0, 1.0);
        } else if (key == "failureRate") {
            ok = r.Number(key, s.failureRate, 0.0, 1.0);
        } else if (key == "offlineSeconds") {
            ok = r.Number(key, s.offlineSeconds, 0.0, 1000000.0);
        } else if (key == "rewardedSeconds") {
            ok = r.Number(key, s.rewardedSeconds, 0.0, 600.0);
        } else if (key == "interstitialCloseSeconds") {
            ok = r.Number(key, s.interstitialCloseSeconds, 0.0, 600.0);
        } else if (key == "revenue") {
            ok = r.Number(key, s.revenue, 0.0, 1000.0);
        } else if (key == "rewardLabel") {
            ok = r.Text(key, s.rewardLabel);
        } else if (key == "rewardAmount") {
            ok = r.Number(key, amount, 0.0, 1000000.0);
            // Read as a double so that 2.5 is refused rather than cut to 2; the upper bound keeps
            // the cast within int.
            if (ok && amount != std::floor(amount)) ok = r.Fail(key, "is not a whole number");
            s.rewardAmount = static_cast<int>(amount);
        } else if (key == "rewardedCard") {
            ok = r.Text(key, s.rewardedCard);
        } else if (key == "interstitialCard") {
            ok = r.Text(key, s.interstitialCard);
        } else if (key == "bannerStrip") {
            ok = r.Text(key, s.bannerStrip);
        } else {
            ok = r.Fail(key, "is not a setting of the house ads");
        }
        if (!ok) return std::nullopt;
    }
    return s;
}

std::optional<HouseAdSettings> HouseAdSettings::Read(const ContentFS& content,
                                                     const std::string& path, std::string& error) {
    std::string why;
    auto text = content.ReadText(path, &why);
    if (!text) {
        error = path + ": " + why;
        return std::nullopt;
    }
    // The path doubles as the source name, so parse errors start with it just as read errors do.
    return Parse(*text, path, error);
}

}  // namespace engine
