// Cost of enciphering and deciphering a full save, which runs on the main
// thread. Almost all of it is the 1000 rounds of key derivation.
#include "state/Rijndael256.h"
#include "state/StringCipher.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kPassPhrase = "Ro9ketF4ctory";

// About the size of a save with all 31 lines.
std::string SaveSizedJson() {
    // The text is written out by hand, so the cipher is timed on a fixed input without going
    // through the game state types.
    std::string json = R"({"gameKey":"main","playerMoney":{"value":{"coefficient":1.25,"magnitude":3}},)"
                       R"("buildRocketProgress":{"value":{"coefficient":0.5,"magnitude":1}},"catwalkStates":[)";
    for (int id = 0; id < 31; ++id) {
        // The comma goes before each entry except the first, so the array ends without a trailing
        // one.
        if (id) json += ',';
        json += R"({"catwalkMoney":{"value":{"coefficient":7.123456789,"magnitude":12}},"upgradeLevel":)" +
                std::to_string(id * 3) + R"(,"levelCount":3,"started_at":1700000000,"is_auto":true,"id":)" +
                std::to_string(id) +
                R"(,"is_active":true,"prestige":{"coefficient":1.987654321,"magnitude":4},"lastSaveTime":1700000000,)"
                R"("zeroLN":{"coefficient":0.0,"magnitude":0},"porter":{"porterMoney":{"value":{"coefficient":2.5,)"
                R"("magnitude":6}},"progressDistance":{"value":0.25}}})";
    }
    json += "]}";
    return json;
}

void BM_Encrypt(benchmark::State& state) {
    const std::string json = SaveSizedJson();
    // The JSON is built before the loop, so only Encrypt is timed.
    for (auto _ : state) benchmark::DoNotOptimize(rf::StringCipher::Encrypt(json, kPassPhrase));
    state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMillisecond);

void BM_Decrypt(benchmark::State& state) {
    const std::string json = SaveSizedJson();
    // Enciphered once, outside the timing, with the phrase that Decrypt is given below.
    const std::string envelope = rf::StringCipher::Encrypt(json, kPassPhrase);
    for (auto _ : state) {
        auto result = rf::StringCipher::Decrypt(envelope, kPassPhrase);
        // A failed decipher is reported as an error, so its time can't pass for a real result.
        if (!result.ok) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMillisecond);

// The block cipher alone over the same amount, to show how the time splits.
void BM_Rijndael256Cbc(benchmark::State& state) {
    // CBC works on whole 32-byte blocks. Dividing and adding one gives the next multiple above the
    // size: 70 bytes give (2 + 1) * 32 = 96, and an exact 64 also gives 96.
    std::vector<uint8_t> data((SaveSizedJson().size() / 32 + 1) * 32, 0x5a);
    // The key is handed over directly and the cipher is built before the loop, so neither key
    // derivation nor this setup is timed.
    const rf::Rijndael256 cipher(rf::Rijndael256::Key{});
    for (auto _ : state) {
        cipher.EncryptCbc(rf::Rijndael256::Block{}, data);
        benchmark::DoNotOptimize(data.data());
    }
    // The library wants the total for the whole run, hence bytes per pass times passes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Rijndael256Cbc)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
