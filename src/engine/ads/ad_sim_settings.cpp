/*
 * Reads the ad simulation's settings from JSON and changes single values from text.
 * parseAdSimSettings starts from the defaults and hands each top-level object to its network's
 * reader, which passes every format or placement to readFormat; keys left out keep their defaults.
 * The small helpers at the top check one value each and are shared with setAdBehaviour, so a file
 * and a script obey the same limits. The first problem stops the reading, and its message carries
 * the path of the key; unknown keys are problems too.
 */
#include "engine/ads/ad_sim_settings.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/bounded_file.hpp"
#include "engine/core/json_reader.hpp"

namespace outrigger {

namespace {

using json = nlohmann::json;

// A file of a few formats needs no more.
constexpr std::uintmax_t kMaximumSettingsBytes = 256u * 1024u;

// Both limits are allowed: 0 and 3600 pass, 3600.5 is refused. where is the path of the key and
// starts the message.
Result<double> seconds(const json& value, const std::string& where) {
    if (!value.is_number()) return fail(where + ": expected a number of seconds, got " + shortened(value.dump()));
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < 0.0 || number > kMaximumAdSeconds)
        return fail(where + ": " + shortened(value.dump()) + " seconds is outside 0 to " +
                    std::to_string(static_cast<int>(kMaximumAdSeconds)));
    return number;
}

// Accepts 1 to kMaximumAdText bytes without control characters. It also checks placement ids and
// the words for fill and watch before they are compared.
Result<std::string> text(const json& value, const std::string& where) {
    if (!value.is_string()) return fail(where + ": expected a text, got " + shortened(value.dump()));
    const std::string got = value.get<std::string>();
    if (got.empty() || got.size() > kMaximumAdText)
        return fail(where + ": a text of 1 to " + std::to_string(kMaximumAdText) + " characters, got " +
                    std::to_string(got.size()));
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and all
    // non-ASCII UTF-8 text would be refused as control characters.
    for (const char c : got)
        if (static_cast<unsigned char>(c) < 0x20) return fail(where + ": control characters are refused");
    return got;
}

// The result has two levels: "failed" is a successful reading of false, while any other word is a
// failure. Callers must test the Result before its value.
Result<bool> fill(const std::string& value, const std::string& where) {
    if (value == "loaded") return true;
    if (value == "failed") return false;
    return fail(where + ": fill is \"loaded\" or \"failed\", not \"" + shortened(value) + "\"");
}

Result<AdWatch> watch(const std::string& value, const std::string& where) {
    if (value == "end") return AdWatch::End;
    if (value == "skip") return AdWatch::Skip;
    if (value == "fail") return AdWatch::Fail;
    return fail(where + ": watch is \"end\", \"skip\" or \"fail\", not \"" + shortened(value) + "\"");
}

// Overwrites only the fields named in node and leaves the others in out as they were. Fields read
// before a problem stay changed, so the caller has to drop out on failure, as parseAdSimSettings
// does.
Status readFormat(const json& node, const std::string& where, AdFormatBehaviour& out) {
    if (!node.is_object()) return fail(where + ": expected an object, got " + shortened(node.dump()));
    for (const auto& [key, value] : node.items()) {
        const std::string at = where + "." + key;
        if (key == "loadSeconds" || key == "showSeconds" || key == "skipSeconds") {
            Result<double> got = seconds(value, at);
            if (!got) return got.failure();
            (key == "loadSeconds" ? out.loadSeconds : key == "showSeconds" ? out.showSeconds : out.skipSeconds) = *got;
        } else if (key == "fill" || key == "watch" || key == "failMessage") {
            Result<std::string> got = text(value, at);
            if (!got) return got.failure();
            if (key == "failMessage") {
                out.failMessage = *got;
            } else if (key == "fill") {
                Result<bool> fills = fill(*got, at);
                if (!fills) return fills.failure();
                out.fills = *fills;
            } else {
                Result<AdWatch> watched = watch(*got, at);
                if (!watched) return watched.failure();
                out.watch = *watched;
            }
        } else {
            return fail(at + ": unknown key (known: loadSeconds, fill, failMessage, showSeconds, watch, skipSeconds)");
        }
    }
    // Checked after the loop because it needs both times and the watch, whatever the order of the
    // keys. It applies only when skipSeconds is written out: "skip" with showSeconds 1 and the
    // default skip of 2 is accepted, and the simulation then lets that ad run to its end.
    if (out.watch == AdWatch::Skip && out.skipSeconds >= out.showSeconds && node.contains("skipSeconds"))
        return fail(where + ": skipSeconds must be less than showSeconds (a skip comes before the end)");
    return Status::success();
}

Status readFirstNetwork(const json& node, AdSimSettings& out) {
    const std::string where = "mobileAds";
    if (!node.is_object()) return fail(where + ": expected an object");
    for (const auto& [key, value] : node.items()) {
        const std::string at = where + "." + key;
        if (key == "initializeSeconds") {
            Result<double> got = seconds(value, at);
            if (!got) return got.failure();
            out.initializeSeconds = *got;
        } else if (key == "rewardType") {
            Result<std::string> got = text(value, at);
            if (!got) return got.failure();
            out.rewardType = *got;
        } else if (key == "rewardAmount") {
            // is_number must be tested first, because get<double> throws on a value that is not a
            // number.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
                value.get<double>() > 1e9)
                return fail(at + ": expected a number from 0 to 1e9, got " + shortened(value.dump()));
            out.rewardAmount = value.get<double>();
        } else if (AdFormatBehaviour* format = out.format(key); format && key.find(':') == std::string::npos) {
            // Reached for plain format names only. A name with a colon means a placement, which is
            // set under videoAds instead.
            if (Status read = readFormat(value, at, *format); !read) return read;
        } else {
            return fail(at +
                        ": unknown key (known: initializeSeconds, banner, interstitial, rewarded, native, "
                        "rewardType, rewardAmount)");
        }
    }
    return Status::success();
}

Status readSecondNetwork(const json& node, AdSimSettings& out) {
    const std::string where = "videoAds";
    if (!node.is_object()) return fail(where + ": expected an object");
    // Placements are read ahead of the other keys, and defaultPlacement is compared with them only
    // at the end.
    if (node.contains("placements")) {
        const json& placements = node["placements"];
        if (!placements.is_object() || placements.empty())
            return fail(where + ".placements: expected an object of one or more placements");
        if (placements.size() > kMaximumPlacements)
            return fail(where + ".placements: at most " + std::to_string(kMaximumPlacements) + " placements");
        // A list in the file replaces the built-in placements instead of adding to them. A file
        // that lists only "intro" must therefore also name it as defaultPlacement, since the
        // default "video" is gone.
        out.placements.clear();
        for (const auto& [id, value] : placements.items()) {
            const std::string at = where + ".placements." + id;
            // The id is wrapped as JSON so that it passes the same length and character checks as
            // any other text.
            if (Result<std::string> name = text(json(id), at); !name) return name.failure();
            // Indexing creates the placement with default behaviour, so an empty object is a valid
            // placement.
            if (Status read = readFormat(value, at, out.placements[id]); !read) return read;
        }
    }
    for (const auto& [key, value] : node.items()) {
        const std::string at = where + "." + key;
        if (key == "placements") continue;
        if (key == "initializeSeconds") {
            Result<double> got = seconds(value, at);
            if (!got) return got.failure();
            out.videoInitializeSeconds = *got;
        } else if (key == "defaultPlacement") {
            Result<std::string> got = text(value, at);
            if (!got) return got.failure();
            out.defaultPlacement = *got;
        } else {
            return fail(at + ": unknown key (known: initializeSeconds, defaultPlacement, placements)");
        }
    }
    // Runs even when neither key was given; the built-in "video" then passes.
    if (!out.placements.contains(out.defaultPlacement))
        return fail(where + ".defaultPlacement: \"" + out.defaultPlacement + "\" is not one of the placements");
    return Status::success();
}

}  // namespace

// Looking up an unknown "video:" name adds that placement, so this is not a plain query. The
// pointer goes into this object: adding placements leaves it valid because map nodes do not move,
// but clearing the map or destroying the settings ends it.
AdFormatBehaviour* AdSimSettings::format(std::string_view name) {
    if (name == "banner") return &banner;
    if (name == "interstitial") return &interstitial;
    if (name == "rewarded") return &rewarded;
    if (name == "native") return &native;
    constexpr std::string_view prefix = "video:";
    // The id must have 1 to kMaximumAdText bytes, so "video:" alone gives null.
    if (name.substr(0, prefix.size()) == prefix && name.size() > prefix.size() &&
        name.size() - prefix.size() <= kMaximumAdText) {
        const std::string id(name.substr(prefix.size()));
        // A full map still finds the ids it has; only a new one is turned away.
        if (!placements.contains(id) && placements.size() >= kMaximumPlacements) return nullptr;
        return &placements[id];
    }
    return nullptr;
}

// Works on a local copy of the defaults, so a failure returns no half-read settings. An empty
// object is valid and gives the defaults.
Result<AdSimSettings> parseAdSimSettings(std::string_view text, const std::string& label) {
    Result<json> document = parseJson(text, label, 8);
    if (!document) return document.failure();
    const json& root = *document;
    if (!root.is_object()) return fail(label + ": expected an object with \"mobileAds\" and \"videoAds\"");
    AdSimSettings settings;
    for (const auto& [key, value] : root.items()) {
        Status read = key == "mobileAds"  ? readFirstNetwork(value, settings)
                      : key == "videoAds" ? readSecondNetwork(value, settings)
                                          : Status(fail(key + ": unknown key (known: mobileAds, videoAds)"));
        // Puts the label in front of the path, as in "ads.json: mobileAds.banner.fill: ...".
        if (!read) return fail(label + ": " + read.error());
    }
    return settings;
}

Result<AdSimSettings> readAdSimSettings(const std::filesystem::path& file) {
    // The size limit applies to the file before any JSON is parsed.
    Result<std::string> bytes = readBoundedFile(file, "ad settings", kMaximumSettingsBytes);
    if (!bytes) return bytes.failure();
    return parseAdSimSettings(*bytes, file.string());
}

// Sets the field only once its value has passed every check, so a failure leaves behaviour
// unchanged. Unlike readFormat it does not compare skipSeconds with showSeconds, which lets a
// script set the two one after the other.
Status setAdBehaviour(AdFormatBehaviour& behaviour, std::string_view key, const std::string& value) {
    const std::string where(key);
    if (key == "loadSeconds" || key == "showSeconds" || key == "skipSeconds") {
        double number = 0.0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole text has to be used up: "2.5" passes, "2.5s" and an empty text do not.
        // from_chars also reads "inf" and "nan", hence the finite test.
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number))
            return fail(where + ": \"" + shortened(value) + "\" is not a number of seconds");
        Result<double> got = seconds(json(number), where);
        if (!got) return got.failure();
        (key == "loadSeconds"   ? behaviour.loadSeconds
         : key == "showSeconds" ? behaviour.showSeconds
                                : behaviour.skipSeconds) = *got;
        return Status::success();
    }
    // The value is checked before the key, so an empty value is reported even when the key is
    // unknown.
    Result<std::string> got = text(json(value), where);
    if (!got) return got.failure();
    if (key == "failMessage") {
        behaviour.failMessage = *got;
    } else if (key == "fill") {
        Result<bool> fills = fill(*got, where);
        if (!fills) return fills.failure();
        behaviour.fills = *fills;
    } else if (key == "watch") {
        Result<AdWatch> watched = watch(*got, where);
        if (!watched) return watched.failure();
        behaviour.watch = *watched;
    } else {
        return fail(where +
                    ": unknown setting (known: loadSeconds, fill, failMessage, showSeconds, watch, "
                    "skipSeconds)");
    }
    return Status::success();
}

// Gives the same words that watch() accepts, so a name can be read back. "?" is left for a value
// outside the enum.
const char* adWatchName(AdWatch watch) {
    switch (watch) {
        case AdWatch::End: return "end";
        case AdWatch::Skip: return "skip";
        case AdWatch::Fail: return "fail";
    }
    return "?";
}

}  // namespace outrigger
