/*
 * Carries out the script lines that steer the ads SDK and the GUI, or check what they show.
 * runOverlayCommand takes a line already split into words and reports through OverlayOutcome:
 * handled stays false for a line that isn't one of these, and an empty failure on a handled line
 * means success. Commands that act on a shown ad or a button run one frame themselves, so the next
 * script line sees the effect. The expect commands only read state and run no frame.
 */
#include "engine/automation/overlay_commands.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ads/ads_sdk.h"
#include "engine/engine.h"
#include "engine/gui.h"

namespace engine {
namespace {

// A GUI text as a script writes it: line breaks read as spaces.
std::string flat(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// Leaves f untouched and returns false for an unknown word. "all" is not a format, so ad fail
// tests for it first.
bool formatOf(const std::string& s, ads::AdFormat& f) {
    if (s == "banner")
        f = ads::AdFormat::Banner;
    else if (s == "interstitial")
        f = ads::AdFormat::Interstitial;
    else if (s == "rewarded")
        f = ads::AdFormat::RewardedVideo;
    else
        return false;
    return true;
}

// Gives the same words that scripts write, so that expect can compare them directly; no ad reads
// as "none".
const char* nameOf(const ads::Ad* ad) {
    if (!ad) return "none";
    switch (ad->format()) {
        case ads::AdFormat::Banner:
            return "banner";
        case ads::AdFormat::Interstitial:
            return "interstitial";
        case ads::AdFormat::RewardedVideo:
            return "rewarded";
    }
    return "none";
}

}  // namespace

// The line must have at least one word, since a[0] is read without a test.
OverlayOutcome runOverlayCommand(Engine& e, const std::vector<std::string>& a) {
    OverlayOutcome o;
    const std::string& cmd = a[0];
    ads::AdsSdk& sdk = e.ads();
    if (cmd == "ad") {
        o.handled = true;
        const std::string what = a.size() > 1 ? a[1] : "";
        if (what == "fail") {
            // ad fail KIND|all [N] ["MESSAGE"]
            const std::string kind = a.size() > 2 ? a[2] : "";
            // atoi gives 0 for text that is no number, and the lower bound turns that or a
            // negative count into 1.
            const int n = a.size() > 3 ? std::max(1, std::atoi(a[3].c_str())) : 1;
            const std::string message = a.size() > 4 ? a[4] : "No fill";
            ads::AdFormat f{};
            if (kind == "all") {
                for (auto k :
                     {ads::AdFormat::Banner, ads::AdFormat::Interstitial, ads::AdFormat::RewardedVideo})
                    sdk.failNextLoads(k, n, message);
            } else if (formatOf(kind, f)) {
                sdk.failNextLoads(f, n, message);
            } else {
                o.failure = "expected ad fail banner|interstitial|rewarded|all [N] [\"MESSAGE\"]";
            }
        } else if (what == "close" || what == "finish") {
            const bool done = what == "close" ? sdk.closeShown() : sdk.finishShown();
            if (!done)
                o.failure = "no ad is on screen";
            else
                e.runFrames(1);  // the ads stage delivers the events
        } else {
            o.failure = "expected ad fail|close|finish";
        }
        return o;
    }
    if (cmd == "tap" && a.size() > 2 && a[1] == "gui") {
        o.handled = true;
        // The text must match in full once line breaks are spaces, and the first matching button
        // wins.
        for (const Gui::Command& c : Gui::commands())
            if (c.isButton && flat(c.text) == a[2]) {
                const float H = static_cast<float>(e.outputHeight());
                // Button rectangles count y from the top, pointer events from the bottom. With a
                // height of 720, a button at y 100 and 40 high has its centre at 120, so the
                // pointer goes to 600.
                const Vec2 p{c.rect.x + c.rect.w * 0.5f, H - (c.rect.y + c.rect.h * 0.5f)};
                e.input().push({PointerEvent::Down, p});
                e.input().push({PointerEvent::Up, p});
                // Press and release are both queued before this single frame. The function returns
                // straight after, so c isn't used once the frame has run.
                e.runFrames(1);
                return o;
            }
        o.failure = "no GUI button \"" + a[2] + "\" was drawn in the last frame";
        return o;
    }
    if (cmd == "expect" && a.size() > 1 && (a[1] == "ad" || a[1] == "gui")) {
        // Set before the syntax is checked, so a malformed expect also counts as a failed
        // expectation.
        o.handled = o.expectation = true;
        if (a[1] == "gui") {
            // expect gui "TEXT": a label or button containing TEXT was drawn in the last frame
            if (a.size() < 3) {
                o.failure = "expected expect gui \"TEXT\"";
                return o;
            }
            // Collects the texts that didn't match, so that the failure can list what was drawn
            // instead.
            std::string seen;
            for (const Gui::Command& c : Gui::commands()) {
                if (c.text.empty()) continue;
                if (flat(c.text).find(a[2]) != std::string::npos) return o;
                if (!seen.empty()) seen += ", ";
                seen.append("\"").append(flat(c.text)).append("\"");
            }
            o.failure = "found " + (seen.empty() ? std::string("no GUI text") : seen);
            return o;
        }
        // expect ad showing interstitial|rewarded|none   /   expect ad banner shown|none
        if (a.size() < 4 || (a[2] != "showing" && a[2] != "banner")) {
            o.failure =
                "expected expect ad showing interstitial|rewarded|none or expect ad banner shown|none";
            return o;
        }
        if (a[2] == "showing") {
            const std::string now = nameOf(sdk.shown());
            if (now != a[3]) o.failure = "found " + now;
        } else {
            const bool up = sdk.visibleBanner() != nullptr;
            // A mismatch in either direction fails, and the message names the actual state.
            if (up != (a[3] == "shown")) o.failure = std::string("found ") + (up ? "shown" : "none");
        }
        return o;
    }
    return o;
}

}  // namespace engine
