/*
 * Checks that the shipped settings load and keep the game playable, and that damaged settings are
 * refused with a message naming the source, the field and the problem. Most failure tests parse
 * the shipped asset into a fresh JSON document, break one thing, dump it and pass the text to
 * LoadText; MessageOf turns the thrown SettingsError into text to compare. Because the damage
 * starts from the real asset, that asset must itself be valid or these tests report the wrong
 * fault. The last tests cover the search for the asset folder, in temporary folders made for each
 * test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "settings/SettingsLoader.h"

namespace rf {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kShippedAsset = fs::path(RF_SOURCE_DIR) / "assets" / "settings.json";

// A file that can't be opened gives an empty string here, not an error; ShippedJson then fails in
// the JSON parser.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The asset is read and parsed anew on each call, so a test may damage its copy without touching
// another test's.
json ShippedJson() {
    return json::parse(ReadText(kShippedAsset));
}

// Just SettingsError is caught. Any other exception passes through and fails the test, so a raw
// JSON library error can't be mistaken for a proper message. When nothing is thrown, the
// placeholder text makes the failed comparison explain itself.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "(no SettingsError thrown)";
}

TEST(ShippedSettings, LoadsAndPassesValidation) {
    const SettingsSO so = SettingsLoader::LoadFile(kShippedAsset);
    // The reference below needs an element to refer to, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(so.games.size(), 1u);
    const GameSettings& g = so.games[0];
    EXPECT_EQ(g.gameType, GameType::MainGame);
    EXPECT_EQ(g.milestones.back().level, 800);
    EXPECT_EQ(g.questsTargets.size(), 18u);
    EXPECT_EQ(g.rocketStagesMilestones.size(), 5u);
    // Tables that are built in code are still there after loading.
    EXPECT_EQ(g.porterSettings.porterMilestones.size(), 61u);
    EXPECT_EQ(g.deliveryManSettings.capacityMilestones.size(), 61u);
    // The list of lines is derived from baseMinerSettings and is not part of the asset, so it is
    // still empty right after loading.
    EXPECT_TRUE(g.minerSettings.empty());
}

// The tutorial allows exactly three cycles at one worker, one bought worker
// and one cycle at two workers before it shows the delivery manager and
// samples the "Collect 100 Cash" quest; both must be in reach then.
TEST(ShippedSettings, TutorialCashCoversTheDeliveryManagerAndTheHundredCashQuest) {
    // The settings are copied out. A reference to games[0] would dangle, because the loaded object
    // is a temporary that dies at the end of this statement.
    const GameSettings g = SettingsLoader::LoadFile(kShippedAsset).games[0];
    const MinerSettings& t = g.baseMinerSettings;
    const double revenue = t.initialRevenue.Standard();
    const double unlock = t.rigBaseCost.Standard();
    // The second worker costs the unlock price times the cost multiplier.
    const double worker = unlock * t.rigCostMultiplier;
    // The player starts with 20 cash, pays the unlock and earns three cycles. If the unlock cost
    // 10 and a cycle earned 25, this would be 20 - 10 + 75 = 85.
    const double afterThreeCycles = 20.0 - unlock + 3 * revenue;
    ASSERT_GE(20.0, unlock);
    ASSERT_GE(afterThreeCycles, worker);
    // Two workers earn the initial revenue times the growth rate in a cycle. Continuing the
    // example with both factors at 2, 85 - 20 + 50 = 115 would cover a price of 100. Changing any
    // of these values in the asset can strand a player in the tutorial, which is what this sum
    // guards against.
    const double atDeliveryManager = afterThreeCycles - worker + revenue * t.baseGrowthRate;
    EXPECT_GE(atDeliveryManager, g.shopManagerPrice.Standard());
    EXPECT_GE(atDeliveryManager, g.questsTargets[5]);
    // Level-1 carriers must move the three guided cycles in one trip each.
    EXPECT_GE(g.porterSettings.baseCapacity.Standard(), 3 * revenue);
    // The check is made against all three cycles together, as the goods may pile up before the
    // first trip.
    EXPECT_GE(g.deliveryManSettings.baseCapacity.Standard(), 3 * revenue);
}

// A value is a coefficient times a power of 1000, kept with the coefficient from 1 to below 1000.
// So 2500 becomes 2.5 with magnitude 1, 1500 with magnitude 1 becomes 1.5 with magnitude 2, and
// 0.5 with magnitude 4 goes the other way, to 500 with magnitude 3.
TEST(SettingsLoader, LargeNumbersAcceptPlainNumbersAndPairsAndNormaliseThem) {
    json doc = ShippedJson();
    doc["games"][0]["shopManagerPrice"] = 2500;
    doc["games"][0]["warehouseManagerPrice"] = json{{"coefficient", 1500}, {"magnitude", 1}};
    doc["games"][0]["collectionManagerPrice"] = json{{"coefficient", 0.5}, {"magnitude", 4}};
    // The second argument is a label for messages; no file of that name is read.
    const GameSettings g = SettingsLoader::LoadText(doc.dump(), "test.json").games[0];
    EXPECT_DOUBLE_EQ(g.shopManagerPrice.coefficient, 2.5);
    EXPECT_EQ(g.shopManagerPrice.magnitude, 1);
    EXPECT_DOUBLE_EQ(g.warehouseManagerPrice.coefficient, 1.5);
    EXPECT_EQ(g.warehouseManagerPrice.magnitude, 2);
    EXPECT_DOUBLE_EQ(g.collectionManagerPrice.coefficient, 500);
    EXPECT_EQ(g.collectionManagerPrice.magnitude, 3);
}

TEST(SettingsLoader, GameTypeMayBeWrittenByName) {
    json doc = ShippedJson();
    doc["games"][0]["gameType"] = "MainGame";
    EXPECT_EQ(SettingsLoader::LoadText(doc.dump(), "test.json").games[0].gameType, GameType::MainGame);
}

TEST(SettingsLoader, MissingFileNamesTheFile) {
    // The parent folder is absent as well, so the path can't exist by chance.
    const fs::path missing = fs::temp_directory_path() / "rf-no-such-dir" / "settings.json";
    const std::string message = MessageOf([&] { SettingsLoader::LoadFile(missing); });
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means the message starts with this text. The other prefix checks here use the
    // same idiom.
    EXPECT_EQ(message.rfind(missing.string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find("not found"), std::string::npos) << message;
}

TEST(SettingsLoader, SyntaxErrorNamesFileLineAndByte) {
    // The comma is the fault: on the third line it follows four spaces and a brace, which puts it
    // in column 6 counting from 1. The byte number itself is left out of the comparison.
    const std::string text = "{\n  \"games\": [\n    {,}\n  ]\n}\n";
    const std::string message = MessageOf([&] { SettingsLoader::LoadText(text, "broken.json"); });
    EXPECT_EQ(message.rfind("broken.json: JSON syntax error at line 3, column 6 (byte ", 0), 0u) << message;
}

TEST(SettingsLoader, SyntaxErrorInAFileNamesTheFile) {
    const fs::path file = fs::temp_directory_path() / "rf-settings-syntax.json";
    std::ofstream(file) << "{\"games\": [}";
    const std::string message = MessageOf([&] { SettingsLoader::LoadFile(file); });
    // MessageOf has already caught the SettingsError, so the file is removed before the result is
    // judged.
    fs::remove(file);
    EXPECT_EQ(message.rfind(file.string() + ": JSON syntax error at line 1", 0), 0u) << message;
}

// A read that fails is said to fail, not taken for an empty text with a
// syntax error at line 1. Reading /proc/self/mem from its start fails with EIO.
TEST(SettingsLoader, AnIoErrorIsReportedAsSuch) {
    const std::string message = MessageOf([&] { SettingsLoader::LoadFile("/proc/self/mem"); });
    EXPECT_NE(message.find("cannot read the settings file"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EIO)), std::string::npos) << message;
    // An earlier failure mode would be to parse the empty remainder; a message about syntax would
    // show that the read error was lost.
    EXPECT_EQ(message.find("syntax"), std::string::npos) << message;
}

// A file without an end is refused after more than any settings file holds.
// A device or a FIFO is refused unread: one has no end, the other blocks.
TEST(SettingsLoader, AnEndlessFileIsRefused) {
    const std::string message = MessageOf([&] { SettingsLoader::LoadFile("/dev/zero"); });
    EXPECT_NE(message.find("/dev/zero: the settings file is not a regular file"), std::string::npos) << message;
    // The process id keeps test processes running side by side apart, as mkfifo fails when the
    // path already exists.
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("rf-settings-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nothing ever opens the other end, so a loader that did a plain blocking open before looking
    // at the file type would hang here instead of failing.
    const std::string fromFifo = MessageOf([&] { SettingsLoader::LoadFile(fifo); });
    std::filesystem::remove(fifo);
    EXPECT_NE(fromFifo.find("not a regular file"), std::string::npos) << fromFifo;
}

// Validate works on a filled record, without any JSON text, and reports the same field path as the
// loader does. The shipped record is valid, so the changed multiplier is the one fault to find.
TEST(SettingsLoader, ValidateChecksRecordsBuiltInCode) {
    SettingsSO so = SettingsLoader::LoadFile(kShippedAsset);
    so.games[0].baseMinerSettings.rigCostMultiplier = 0.9;
    EXPECT_EQ(MessageOf([&] { SettingsLoader::Validate(so, "built-in"); }),
              "built-in: games[0].baseMinerSettings.rigCostMultiplier: must be greater than 1 (got 0.9)");
}

// One way to break the shipped settings: damage edits the parsed document in place, path is the
// field the message must blame, and problem is a part of the text after it.
struct BrokenCase {
    const char* name;
    std::function<void(json&)> damage;
    const char* path;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenSettings : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSettings, FailsNamingTheFieldAndTheProblem) {
    const auto& c = GetParam();
    json doc = ShippedJson();
    c.damage(doc);
    const std::string message = MessageOf([&] { SettingsLoader::LoadText(doc.dump(), "assets/settings.json"); });
    // The colon after the path makes the match exact: a case that expects "games" is not satisfied
    // by a message about "games[1].gameType".
    const std::string prefix = std::string("assets/settings.json: ") + c.path + ": ";
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
}

// Returns a reference into the document, so edits through it change what is dumped later. The
// non-const operator[] adds a null member for a key that is absent; a misspelt key in a case
// therefore adds a new field instead of failing on the spot.
json& Game(json& doc) {
    return doc["games"][0];
}
json& Miner(json& doc) {
    return Game(doc)["baseMinerSettings"];
}
// The lift of the cases below is stored under porterSettings, and the messages use that stored
// name.
json& Lift(json& doc) {
    return Game(doc)["porterSettings"];
}
json& Men(json& doc) {
    return Game(doc)["deliveryManSettings"];
}

// Each row should break a single rule, since the loader stops at the first fault and the test
// checks which field that was. Boundary values are chosen where a rule has an edge: 0 and 6 for a
// range of 1 to 5, or 1 for a multiplier that must exceed 1. A new rule in the loader needs a row
// here with its full path.
const BrokenCase kBroken[] = {
    // The games list.
    {"GamesMissing", [](json& d) { d.erase("games"); }, "games", "missing"},
    {"NoGame", [](json& d) { d["games"] = json::array(); }, "games", "exactly one GameSettings with gameType MainGame"},
    {"TwoMainGames", [](json& d) { d["games"].push_back(d["games"][0]); }, "games[1].gameType",
     "a second GameSettings"},
    {"UnknownGameType", [](json& d) { Game(d)["gameType"] = 3; }, "games[0].gameType", "unknown game type 3"},
    {"UnknownGameTypeName", [](json& d) { Game(d)["gameType"] = "Prestige"; }, "games[0].gameType",
     "unknown game type"},
    // The template line.
    {"NegativePeriod", [](json& d) { Miner(d)["basePeriod"] = -1; }, "games[0].baseMinerSettings.basePeriod",
     "must be greater than 0 (got -1)"},
    {"ZeroPeriod", [](json& d) { Miner(d)["basePeriod"] = 0; }, "games[0].baseMinerSettings.basePeriod",
     "must be greater than 0 (got 0)"},
    {"CostMultiplierOne", [](json& d) { Miner(d)["rigCostMultiplier"] = 1; },
     "games[0].baseMinerSettings.rigCostMultiplier", "must be greater than 1 (got 1)"},
    {"ZeroGrowth", [](json& d) { Miner(d)["baseGrowthRate"] = 0; }, "games[0].baseMinerSettings.baseGrowthRate",
     "must be greater than 0"},
    {"ZeroRevenue", [](json& d) { Miner(d)["initialRevenue"] = 0; }, "games[0].baseMinerSettings.initialRevenue",
     "must be greater than 0 (got 0)"},
    {"NegativeCostPair",
     [](json& d) {
         // The sign sits in the coefficient, and the message shows the value as the pair it was
         // read from.
         Miner(d)["rigBaseCost"] = json{{"coefficient", -5}, {"magnitude", 1}};
     },
     "games[0].baseMinerSettings.rigBaseCost", "must be greater than 0 (got -5 x 1000^1)"},
    {"CostMissing", [](json& d) { Miner(d).erase("rigBaseCost"); }, "games[0].baseMinerSettings.rigBaseCost",
     "missing"},
    {"TemplateIdNotZero", [](json& d) { Miner(d)["id"] = 3; }, "games[0].baseMinerSettings.id", "line 0"},
    {"MisspeltKey", [](json& d) { Miner(d)["basePeriode"] = 3; }, "games[0].baseMinerSettings.basePeriode",
     "unknown key"},
    {"RunTimeFraction", [](json& d) { Miner(d)["EarningReceiveFraction"] = 1.1; },
     "games[0].baseMinerSettings.EarningReceiveFraction", "set at run time"},
    {"PeriodAsText", [](json& d) { Miner(d)["basePeriod"] = "3"; }, "games[0].baseMinerSettings.basePeriod",
     "expected a number (got string \"3\")"},
    {"TemplateNotAnObject", [](json& d) { Miner(d) = json::array(); }, "games[0].baseMinerSettings",
     "expected an object"},
    {"DerivedListInAsset", [](json& d) { Game(d)["minerSettings"] = json::array(); }, "games[0].minerSettings",
     "derived from baseMinerSettings"},
    // Milestones.
    {"NoMilestones", [](json& d) { Game(d)["milestones"] = json::array(); }, "games[0].milestones",
     "must not be empty"},
    {"MilestonesNotAList", [](json& d) { Game(d)["milestones"] = 10; }, "games[0].milestones", "expected an array"},
    {"MilestoneLevelZero", [](json& d) { Game(d)["milestones"][0]["level"] = 0; }, "games[0].milestones[0].level",
     "must be at least 1 (got 0)"},
    {"MilestoneNotAscending", [](json& d) { Game(d)["milestones"][3]["level"] = Game(d)["milestones"][2]["level"]; },
     "games[0].milestones[3].level", "must be greater than the previous milestone's level"},
    {"RollNumberZero", [](json& d) { Game(d)["milestones"][2]["rollNumber"] = 0; }, "games[0].milestones[2].rollNumber",
     "must be between 1 and 5 (got 0)"},
    {"RollNumberSix", [](json& d) { Game(d)["milestones"][2]["rollNumber"] = 6; }, "games[0].milestones[2].rollNumber",
     "must be between 1 and 5 (got 6)"},
    {"RollNumberFraction", [](json& d) { Game(d)["milestones"][2]["rollNumber"] = 1.5; },
     "games[0].milestones[2].rollNumber", "expected a whole number"},
    {"MilestoneGrowthZero", [](json& d) { Game(d)["milestones"][1]["growthRate"] = 0; },
     "games[0].milestones[1].growthRate", "must be greater than 0"},
    {"LastMilestoneBelow800",
     [](json& d) {
         // Dropping the last of the eleven milestones leaves index 9, at level 700, as the
         // highest. The list is still ascending, so the rule about the final level is the one that
         // fails.
         auto& m = Game(d)["milestones"];
         m.erase(m.size() - 1);
     },
     "games[0].milestones[9].level",
     "the last milestone must be at level 800, the highest worker count the line popup sells (got 700)"},
    {"MilestonePosition", [](json& d) { Game(d)["milestones"][0]["position"] = 1; }, "games[0].milestones[0].position",
     "set at run time"},
    // Quests, prices, counts.
    {"SeventeenQuestTargets", [](json& d) { Game(d)["questsTargets"].erase(17); }, "games[0].questsTargets",
     "exactly 18 entries, one per quest type 0..17 (got 17)"},
    {"CountedQuestTargetZero", [](json& d) { Game(d)["questsTargets"][5] = 0; }, "games[0].questsTargets[5]",
     "must be at least 1 (got 0)"},
    {"ShopManagerFree", [](json& d) { Game(d)["shopManagerPrice"] = 0; }, "games[0].shopManagerPrice",
     "must be greater than 0"},
    {"LiftManagerMissing", [](json& d) { Game(d).erase("warehouseManagerPrice"); }, "games[0].warehouseManagerPrice",
     "missing"},
    {"CollectionManagerNegative", [](json& d) { Game(d)["collectionManagerPrice"] = -1; },
     "games[0].collectionManagerPrice", "must be greater than 0"},
    {"PairWithoutMagnitude",
     [](json& d) {
         // Both keys of a pair are required, and the absent one is reported beneath the price's
         // own path.
         Game(d)["shopManagerPrice"] = json{{"coefficient", 1}};
     },
     "games[0].shopManagerPrice.magnitude", "missing"},
    {"PairWithExtraKey",
     [](json& d) {
         // The two required keys are present and valid here, so the extra one is all there is to
         // refuse.
         Game(d)["shopManagerPrice"] = json{{"coefficient", 1}, {"magnitude", 1}, {"unit", "K"}};
     },
     "games[0].shopManagerPrice.unit", "unknown key"},
    {"PriceAsText", [](json& d) { Game(d)["shopManagerPrice"] = "100"; }, "games[0].shopManagerPrice",
     "expected a number or {\"coefficient\": C, \"magnitude\": M}"},
    {"NegativePrestige", [](json& d) { Game(d)["prestigeCoef"] = -0.5; }, "games[0].prestigeCoef",
     "must be at least 0"},
    {"UpgradeBaseZero", [](json& d) { Game(d)["upgradeBaseNumber"] = 0; }, "games[0].upgradeBaseNumber",
     "must be at least 1 (got 0)"},
    {"FourRocketStages", [](json& d) { Game(d)["rocketStagesMilestones"].erase(4); }, "games[0].rocketStagesMilestones",
     "exactly 5 entries"},
    {"RocketStagesNotAscending",
     [](json& d) { Game(d)["rocketStagesMilestones"][2] = Game(d)["rocketStagesMilestones"][1]; },
     "games[0].rocketStagesMilestones[2]", "must be greater than the previous stage"},
    {"RocketStageZero", [](json& d) { Game(d)["rocketStagesMilestones"][0] = 0; }, "games[0].rocketStagesMilestones[0]",
     "must be greater than 0"},
    // The lift.
    {"LiftCapacityZero", [](json& d) { Lift(d)["baseCapacity"] = 0; }, "games[0].porterSettings.baseCapacity",
     "must be greater than 0"},
    {"LiftSpeedZero", [](json& d) { Lift(d)["baseMovementSpeed"] = 0; }, "games[0].porterSettings.baseMovementSpeed",
     "must be greater than 0"},
    {"LiftSpeedGrowthNegative", [](json& d) { Lift(d)["baseSpeedGrowth"] = -0.1; },
     "games[0].porterSettings.baseSpeedGrowth", "must be at least 0"},
    {"LiftUpgradeFree", [](json& d) { Lift(d)["baseUpgradeCost"] = 0; }, "games[0].porterSettings.baseUpgradeCost",
     "must be greater than 0"},
    {"LiftCostGrowthOne", [](json& d) { Lift(d)["baseUpgradeCostGrowth"] = 1; },
     "games[0].porterSettings.baseUpgradeCostGrowth", "must be greater than 1"},
    {"LiftCostBeyondFloat", [](json& d) { Lift(d)["baseUpgradeCost"] = 1e40; },
     "games[0].porterSettings.baseUpgradeCost", "out of range for a single-precision value"},
    {"LiftTableInAsset", [](json& d) { Lift(d)["porterMilestones"] = json::array(); },
     "games[0].porterSettings.porterMilestones", "built in code"},
    // The delivery men.
    {"MenCapacityMissing", [](json& d) { Men(d).erase("baseCapacity"); }, "games[0].deliveryManSettings.baseCapacity",
     "missing"},
    {"MenUpgradeFree", [](json& d) { Men(d)["baseUpgradeCost"] = 0; }, "games[0].deliveryManSettings.baseUpgradeCost",
     "must be greater than 0"},
    {"MenCostGrowthBelowOne", [](json& d) { Men(d)["baseUpgradeCostGrowth"] = 0.9; },
     "games[0].deliveryManSettings.baseUpgradeCostGrowth", "must be greater than 1"},
    {"HireLevelsDescending",
     [](json& d) {
         // The later entry is blamed, at index 1, and the message quotes the 40 it had to exceed.
         Men(d)["incrementPorterMilestones"] = json::array({40, 10});
     },
     "games[0].deliveryManSettings.incrementPorterMilestones[1]", "must be greater than the previous entry 40"},
    {"HireLevelUnreachable",
     [](json& d) {
         // The list ascends, so the order rule holds and the lower bound of 2 is what refuses the
         // 1.
         Men(d)["incrementPorterMilestones"] = json::array({1, 10});
     },
     "games[0].deliveryManSettings.incrementPorterMilestones[0]", "must be a reachable level, 2 to 1500 (got 1)"},
    {"HireLevelsNotAList", [](json& d) { Men(d)["incrementPorterMilestones"] = 10; },
     "games[0].deliveryManSettings.incrementPorterMilestones", "expected an array"},
    {"HireLevelTooLarge",
     [](json& d) {
         // The value is above the largest 32-bit int, 2147483647. Cut down to 32 bits it would
         // turn into 705032704, so the range has to be checked before the conversion for this
         // message to appear.
         Men(d)["incrementPorterMilestones"] = json::array({10, 5000000000LL});
     },
     "games[0].deliveryManSettings.incrementPorterMilestones[1]", "out of range for an int"},
    {"InvestorsRootAboveOne", [](json& d) { Game(d)["launch"]["investorsRoot"] = 1.5; },
     "games[0].launch.investorsRoot", "must be at most 1 (got 1.5)"},
    {"InvestorsFactorZero", [](json& d) { Game(d)["launch"]["investorsFactor"] = 0; },
     "games[0].launch.investorsFactor", "must be greater than 0"},
    {"RocketShrinksAfterALaunch", [](json& d) { Game(d)["launch"]["rocketGrowth"] = 0.5; },
     "games[0].launch.rocketGrowth", "must be at least 1"},
    {"LaunchFieldMissing", [](json& d) { Game(d)["launch"].erase("rocketGrowth"); }, "games[0].launch.rocketGrowth",
     "missing"},
    {"LaunchFieldMisspelt", [](json& d) { Game(d)["launch"]["investorRoot"] = 0.5; }, "games[0].launch.investorRoot",
     "unknown key"},
    {"BoardroomPriceBelowAnInvestor", [](json& d) { Game(d)["launch"]["boardroom"]["managers"]["firstPrice"] = 0.5; },
     "games[0].launch.boardroom.managers.firstPrice", "must be at least 1 (got 0.5)"},
    {"BoardroomPriceGrowsPastRange", [](json& d) { Game(d)["launch"]["boardroom"]["liftStart"]["priceGrowth"] = 1e9; },
     "games[0].launch.boardroom.liftStart.priceGrowth", "must be at most 10"},
    {"BoardroomPriceFalls", [](json& d) { Game(d)["launch"]["boardroom"]["liftStart"]["priceGrowth"] = 0.5; },
     "games[0].launch.boardroom.liftStart.priceGrowth", "must be at least 1"},
    {"BoardroomLevelsNegative", [](json& d) { Game(d)["launch"]["boardroom"]["managers"]["levels"] = -1; },
     "games[0].launch.boardroom.managers.levels", "must be from 0 to 50"},
    {"BoardroomLevelsBeyondTheRecord", [](json& d) { Game(d)["launch"]["boardroom"]["liftStart"]["levels"] = 51; },
     "games[0].launch.boardroom.liftStart.levels", "must be from 0 to 50"},
    {"FreeManagers",
     [](json& d) {
         // The limit applies to the product, so both factors are set and the case does not depend
         // on the shipped ones. 0.25 times 4 is exactly 1, the first value that is refused, as the
         // product must stay below 1.
         json& managers = Game(d)["launch"]["boardroom"]["managers"];
         managers["step"] = 0.25;
         managers["levels"] = 4;
     },
     "games[0].launch.boardroom.managers.step", "times levels must be below 1 (got 1)"},
    {"PartOfALiftLevel", [](json& d) { Game(d)["launch"]["boardroom"]["liftStart"]["step"] = 2.5; },
     "games[0].launch.boardroom.liftStart.step", "must be a whole number of lift levels"},
    {"NegativeStep", [](json& d) { Game(d)["launch"]["boardroom"]["liftStart"]["step"] = -1; },
     "games[0].launch.boardroom.liftStart.step", "must be at least 0"},
    {"BoardroomUpgradeMissing", [](json& d) { Game(d)["launch"]["boardroom"].erase("liftStart"); },
     "games[0].launch.boardroom.liftStart", "missing"},
    {"BoardroomUpgradeMisspelt", [](json& d) { Game(d)["launch"]["boardroom"]["managers"]["prices"] = 1; },
     "games[0].launch.boardroom.managers.prices", "unknown key"},
    {"PartOfALine", [](json& d) { Game(d)["launch"]["boardroom"]["startLines"]["step"] = 1.5; },
     "games[0].launch.boardroom.startLines.step", "must be a whole number of lines (got 1.5)"},
    {"MoreStartLinesThanTheFactoryHas",
     [](json& d) {
         // Again the product counts: 8 lines a level over 4 levels makes 32, above the 30 lines
         // there are, though each factor is acceptable alone.
         json& lines = Game(d)["launch"]["boardroom"]["startLines"];
         lines["step"] = 8;
         lines["levels"] = 4;
     },
     "games[0].launch.boardroom.startLines.step", "times levels must be at most the 30 lines (got 32)"},
    {"VideoBoostersOutOfRange", [](json& d) { Game(d)["launch"]["boardroom"]["videoBoosters"]["step"] = 1e6; },
     "games[0].launch.boardroom.videoBoosters.step", "times levels must be at most 100"},
    {"SpecialUnitsOutOfRange", [](json& d) { Game(d)["launch"]["boardroom"]["specialUnits"]["step"] = 1e6; },
     "games[0].launch.boardroom.specialUnits.step", "times levels must be at most 100"},
    {"TimeAwayOutOfRange", [](json& d) { Game(d)["launch"]["boardroom"]["timeAway"]["step"] = 1e6; },
     "games[0].launch.boardroom.timeAway.step", "times levels must be at most 100"},
    {"TimeAwayMissing", [](json& d) { Game(d)["launch"]["boardroom"].erase("timeAway"); },
     "games[0].launch.boardroom.timeAway", "missing"},
    {"AchievementKindUnknown", [](json& d) { Game(d)["achievements"][0]["kind"] = "hats"; },
     "games[0].achievements[0].kind", "unknown kind \"hats\" (known: lines_owned, line_workers,"},
    {"AchievementIdTwice", [](json& d) { Game(d)["achievements"][1]["id"] = Game(d)["achievements"][0]["id"]; },
     "games[0].achievements[1].id", "is used by an earlier achievement"},
    {"AchievementIdNotAKey", [](json& d) { Game(d)["achievements"][0]["id"] = "Big Win!"; },
     "games[0].achievements[0].id", "must be 1 to 40 of a-z, 0-9 and _"},
    {"AchievementTitleEmpty", [](json& d) { Game(d)["achievements"][0]["title"] = ""; },
     "games[0].achievements[0].title", "must not be empty"},
    {"AchievementTargetZero", [](json& d) { Game(d)["achievements"][0]["target"] = 0; },
     "games[0].achievements[0].target", "must be greater than 0"},
    {"AchievementRewardNone", [](json& d) { Game(d)["achievements"][0]["rewardPercent"] = 0; },
     "games[0].achievements[0].rewardPercent", "must be greater than 0"},
    {"AchievementRewardHuge", [](json& d) { Game(d)["achievements"][0]["rewardPercent"] = 500; },
     "games[0].achievements[0].rewardPercent", "must be at most 100 (got 500)"},
    {"AchievementFieldMissing", [](json& d) { Game(d)["achievements"][0].erase("target"); },
     "games[0].achievements[0].target", "missing"},
    {"AchievementsNotAList", [](json& d) { Game(d)["achievements"] = 3; }, "games[0].achievements",
     "expected an array"},
};

// A new row in the table becomes a test by itself. Its name turns into part of the test name, so
// it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachConstraint, BrokenSettings, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

TEST(SettingsLoader, DuplicateKeyIsRefusedWithItsPath) {
    // A parsed JSON object holds one value per key, so a duplicate can't be made by editing the
    // document; it has to be inserted into the text.
    const std::string text = ShippedJson().dump();
    // Write the template's period a second time, at the end of its object.
    const std::string field = "\"basePeriod\":3";
    // The search relies on the compact dump, which puts no space after the colon, and on the
    // shipped period of 3. If the asset changes, the ASSERT stops the test before text is inserted
    // at a meaningless place.
    const auto at = text.find(field);
    ASSERT_NE(at, std::string::npos) << text;
    std::string damaged = text;
    damaged.insert(at + field.size(), ",\"basePeriod\":4");
    EXPECT_EQ(MessageOf([&] { SettingsLoader::LoadText(damaged, "dup.json"); }),
              "dup.json: games[0].baseMinerSettings.basePeriod: duplicate key");
    // Equal keys in different objects are fine.
    EXPECT_NO_THROW(SettingsLoader::LoadText(text, "ok.json"));
}

TEST(SettingsLoader, DuplicateKeyInsideAListNamesTheElement) {
    json doc = ShippedJson();
    std::string text = doc.dump();
    // The dump writes keys in alphabetical order, which is why growthRate stands directly before
    // level whatever the order in the asset. The text matches the milestone at index 1, with
    // growth 2 at level 25.
    const std::string field = "{\"growthRate\":2,\"level\":25";
    const auto at = text.find(field);
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at + field.size(), ",\"level\":26");
    EXPECT_EQ(MessageOf([&] { SettingsLoader::LoadText(text, "dup.json"); }),
              "dup.json: games[0].milestones[1].level: duplicate key");
}

// With no field to name, the message puts "(top level)" where the path would be.
TEST(SettingsLoader, RootMustBeAnObject) {
    EXPECT_EQ(MessageOf([] {
                  SettingsLoader::LoadText("[1, 2]", "x.json");
              }).rfind("x.json: (top level): expected an object", 0),
              0u);
}

// The asset folder: env var first, then next to the executable, then the
// folder the build was configured with.
class AssetDir : public ::testing::Test {
protected:
    // The folder name joins the run's seed and the test's name, so tests don't share one. A seed
    // can repeat, hence the removal of leftovers first. The bin folder plays the executable's
    // folder, and no asset folder exists until a test makes one.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("rf-assetdir-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    // GoogleTest runs this after a failed assertion too, so the folder does not pile up.
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(AssetDir, EnvironmentWins) {
    // A folder beside the executable exists as a rival, yet the path from the environment comes
    // back exactly as given.
    fs::create_directories(root / "assets");
    EXPECT_EQ(SettingsLoader::FindAssetDir(std::string("/elsewhere"), root / "bin", "/built-in"),
              fs::path("/elsewhere"));
}

// A variable that is set but empty counts as unset. With no asset folder under the root, the
// search goes on to the configured one.
TEST_F(AssetDir, EmptyEnvironmentIsIgnored) {
    EXPECT_EQ(SettingsLoader::FindAssetDir(std::string(""), root / "bin", "/built-in"), fs::path("/built-in"));
}

TEST_F(AssetDir, FolderBesideTheExecutable) {
    fs::create_directories(root / "assets");
    // Both candidates exist here, which fixes their order: the assets folder next to bin is taken
    // before the one under share.
    fs::create_directories(root / "share" / "rocket-factory" / "assets");
    EXPECT_EQ(SettingsLoader::FindAssetDir(std::nullopt, root / "bin", "/built-in"),
              (root / "assets").lexically_normal());
}

TEST_F(AssetDir, InstalledShareFolder) {
    // The plain assets folder is missing, so the search has to move on to the share folder.
    fs::create_directories(root / "share" / "rocket-factory" / "assets");
    EXPECT_EQ(SettingsLoader::FindAssetDir(std::nullopt, root / "bin", "/built-in"),
              (root / "share" / "rocket-factory" / "assets").lexically_normal());
}

TEST_F(AssetDir, FallsBackToTheConfiguredFolder) {
    // Neither candidate exists, and the configured path is returned as the last resort.
    EXPECT_EQ(SettingsLoader::FindAssetDir(std::nullopt, root / "bin", "/built-in"), fs::path("/built-in"));
}

TEST(DefaultSettingsFile, FindsTheShippedAssetFromAnyWorkingFolder) {
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back right after the lookup,
    // before the checks and later tests.
    fs::current_path(fs::temp_directory_path());
    const char* env = std::getenv("RF_ASSET_DIR");
    const fs::path file = SettingsLoader::DefaultSettingsFile();
    fs::current_path(before);
    // A set RF_ASSET_DIR may point at another asset folder, so the location is compared just when
    // it is unset; the file must load in both cases. The comparison asks whether both paths lead
    // to the same file, not whether they are spelt alike.
    if (env == nullptr) {
        EXPECT_TRUE(fs::equivalent(file, kShippedAsset)) << file;
    }
    EXPECT_NO_THROW(SettingsLoader::LoadFile(file));
}

}  // namespace
}  // namespace rf
