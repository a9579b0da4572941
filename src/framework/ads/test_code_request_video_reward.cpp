/*
 * Writes a fixed status line into a text element: a neutral one at start, then one for each
 * outcome a control reports. The methods share show, and the last call wins.
 */
#include "framework/ads/test_code_request_video_reward.h"

engine::Ref<TestCode_RequestVideoReward> TestCode_RequestVideoReward::Instance;

void TestCode_RequestVideoReward::describe(engine::Describe<TestCode_RequestVideoReward>& d) {
    // Publishes the text field and both outcome methods by name, so that a scene can bind them.
    d.field("RewardVideoText", &TestCode_RequestVideoReward::RewardVideoText)
        .handler("GiveReward", &TestCode_RequestVideoReward::GiveReward)
        .handler("GiveNoReward", &TestCode_RequestVideoReward::GiveNoReward);
}

void TestCode_RequestVideoReward::show(const char* text) {
    // Without an assigned text element, the status is dropped.
    if (RewardVideoText) RewardVideoText->setText(text);
}

void TestCode_RequestVideoReward::start() {
    show("Reward video status: ");
}
void TestCode_RequestVideoReward::GiveReward() {
    show("Reward video status: ONCOMPLETE Reward has been given!");
}
void TestCode_RequestVideoReward::GiveNoReward() {
    show("Reward video status: ONFAILED Reward has not been given!");
}
