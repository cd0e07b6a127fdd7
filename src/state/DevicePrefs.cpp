/*
 * Reads and writes this device's few choices through the store that PrefsHelper hands out, asking
 * for it again on each call and caching nothing. Numbers and the flag go through ReadInt and
 * WriteInt, while the two text choices talk to the store directly. Without a store a getter
 * returns its default and a setter does nothing. Numbers are checked when read, not when saved.
 */
#include "state/DevicePrefs.h"

#include "engine/PreferenceStore.h"
#include "state/PrefsHelper.h"

namespace rf::DevicePrefs {

namespace {

constexpr const char* kBuyAmount = "buy_amount_key";
constexpr const char* kNotation = "number_notation_key";
constexpr const char* kUiScale = "ui_scale_key";
constexpr const char* kReduceMotion = "reduce_motion_key";
constexpr const char* kLanguage = "language_key";

// Without a store (a test of one view) every choice keeps its default.
int ReadInt(const char* key, int fallback) {
    PreferenceStore* store = PrefsHelper::Store();
    return store != nullptr ? store->GetInt(key, fallback) : fallback;
}

void WriteInt(const char* key, int value) {
    if (PreferenceStore* store = PrefsHelper::Store()) {
        store->SetInt(key, value);
        store->Save();
    }
}

}  // namespace

int BuyAmount() {
    const int v = ReadInt(kBuyAmount, 0);
    // The stored number may be out of range: a 7 or a -1 reads as 0.
    return v >= 0 && v <= 3 ? v : 0;
}
void SaveBuyAmount(int amount) {
    WriteInt(kBuyAmount, amount);
}

std::string Notation() {
    PreferenceStore* store = PrefsHelper::Store();
    return store != nullptr ? store->GetString(kNotation, "letters") : "letters";
}
void SaveNotation(const std::string& name) {
    if (PreferenceStore* store = PrefsHelper::Store()) {
        store->SetString(kNotation, name);
        store->Save();
    }
}

std::string Language() {
    PreferenceStore* store = PrefsHelper::Store();
    return store != nullptr ? store->GetString(kLanguage, "") : "";
}
void SaveLanguage(const std::string& code) {
    if (PreferenceStore* store = PrefsHelper::Store()) {
        // Following the system's language is kept as an absent key, so Language() then returns its
        // "" fallback.
        if (code.empty()) {
            store->DeleteKey(kLanguage);
        } else {
            store->SetString(kLanguage, code);
        }
        store->Save();
    }
}

int UiScalePercent() {
    const int v = ReadInt(kUiScale, 100);
    return v == 90 || v == 100 || v == 125 || v == 150 ? v : 100;
}
void SaveUiScalePercent(int percent) {
    WriteInt(kUiScale, percent);
}

bool ReduceMotion() {
    // Only 1 counts as on; another stored number reads as false.
    return ReadInt(kReduceMotion, 0) == 1;
}
void SaveReduceMotion(bool reduce) {
    WriteInt(kReduceMotion, reduce ? 1 : 0);
}

}  // namespace rf::DevicePrefs
