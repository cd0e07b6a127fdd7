#include <cmath>
#include <random>

#include "game/GameFixture.h"
#include "settings/SettingsLoader.h"

namespace rf::testing {
namespace {

// Whatever the loader accepts, played for a while and saved by the game,
// must load again: the game never writes a file its own loader refuses.
class AcceptedSaveRoundTrip : public GameFixture {
protected:
    // Log-uniform in [0, hi]: small values are as likely as huge ones.
    int Level(std::mt19937& r, double hi) {
        return static_cast<int>(std::exp(std::uniform_real_distribution<double>(0.0, std::log(hi))(r)));
    }
    LargeNumber Amount(std::mt19937& r) {
        // Stored pairs need not be normalised; the limit applies to the held value.
        const double c = std::uniform_real_distribution<double>(1.0, 1e6)(r);
        // Often right at the limit, where an unnormalised pair tips over it.
        const int m = r() % 3 == 0 ? GameState::kMaxMagnitude - static_cast<int>(r() % 3)
                                   : std::uniform_int_distribution<int>(0, GameState::kMaxMagnitude + 1)(r);
        return LargeNumber::Raw(c, m);
    }

    // A game anywhere between a new one and far beyond what the settings
    // reach: a third of them with levels and factors up to two million, the
    // rest near the limits; cash up to the limit.
    std::unique_ptr<GameState> RandomGame(std::mt19937& r) {
        const bool wild = r() % 3 == 0;
        const double lineHi = wild ? 2e6 : 1700.0, carrierHi = wild ? 2e6 : 3100.0, factorHi = wild ? 2e6 : 120.0;
        auto g = std::make_unique<GameState>();
        SaveManager::CompleteState(*g);
        g->playerMoney.SetValue(Amount(r));
        g->questState = std::make_unique<QuestState>();
        g->questState->questType = static_cast<QuestType>(std::uniform_int_distribution<int>(0, 17)(r));
        g->buildRocketProgress.SetValue(Amount(r));
        const int lines = std::uniform_int_distribution<int>(1, 30)(r);
        for (int i = 0; i < lines; ++i) {
            CatwalkState& l = *(*g->catwalkStates)[static_cast<std::size_t>(i)];
            l.is_active = true;
            l.is_auto = r() % 2 == 0;
            l.levelCount = 1 + Level(r, lineHi);
            l.upgradeLevel = r() % 4 == 0 ? Level(r, lineHi) : 0;
        }
        g->porterState->porterLevel = 1 + Level(r, carrierHi);
        g->porterState->is_auto = r() % 2 == 0;
        const int men = std::uniform_int_distribution<int>(1, 8)(r);
        while (static_cast<int>(g->deliveryManStates->size()) < men) g->CreateNewDeliveryManState();
        for (auto& man : *g->deliveryManStates) {
            man->porterLevel = 1 + Level(r, carrierHi);
            man->is_auto = r() % 2 == 0;
        }
        const int boosters = std::uniform_int_distribution<int>(0, 3)(r);
        for (int i = 0; i < boosters; ++i) {
            auto b = std::make_unique<FiniteBooster>();
            b->id = i;
            b->coof = static_cast<float>(1 + Level(r, factorHi));
            b->duration = 600;
            b->startTime = kGameStart - 60;
            g->finiteBoosters.push_back(std::move(b));
        }
        g->file_updated_time = static_cast<int32_t>(kGameStart - 60);
        return g;
    }
};

TEST_F(AcceptedSaveRoundTrip, PlayedAndSavedItLoadsAgain) {
    const GameSettings settings = SettingsLoader::LoadFile(SettingsLoader::DefaultSettingsFile()).games.front();
    std::mt19937 random(16);
    int accepted = 0;
    for (int round = 0; round < 30; ++round) {
        const auto made = RandomGame(random);
        const std::string doc = SaveDocument::Write(*made);
        if (LocalSaveController::DecodeDocument(doc, kGameStart, &settings).status != DecodedSave::Status::Ok)
            continue;  // refused: the game would turn to its backup
        ++accepted;
        WriteSave(*made);
        Start();
        ASSERT_FALSE(game->Data().LoadedFromDamagedSave()) << game->Data().DamagedSaveReason() << "\n" << doc;
        for (int f = 0; f < 600; ++f) game->Frame();
        ASSERT_TRUE(game->SaveAndWait());
        game.reset();

        std::ifstream in(dir / "saves", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        text.pop_back();
        const DecodedSave again = LocalSaveController::Decode(text, kGamePassPhrase, kGameStart + 3600, &settings);
        ASSERT_EQ(again.status, DecodedSave::Status::Ok) << again.error << "\nfrom\n" << doc;
    }
    // The generator must keep producing games the loader takes.
    EXPECT_GE(accepted, 5);
}

}  // namespace
}  // namespace rf::testing
