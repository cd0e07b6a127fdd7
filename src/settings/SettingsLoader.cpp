/*
 * Turns the settings asset's JSON text into a checked SettingsSO, or throws a SettingsError that
 * names the source and the field path. LoadFile reads the bytes and hands them to LoadText, which
 * parses them under DuplicateKeyGuard, copies the fields out with AssetReader and passes the
 * result to Validate. The reader settles shape and type; the Checker settles ranges and how fields
 * relate, and needs only the records, so Validate also works on settings that were never text. The
 * path functions at the end choose the asset folder.
 */
#include "settings/SettingsLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace rf {

namespace {

using nlohmann::json;

// Ten significant digits keep a double's rounding noise out of messages: a double 0.1 prints as
// 0.1, while a float field holding 0.1 prints as 0.1000000015, since it was widened on the way
// here.
std::string FormatDouble(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}

// The power of 1000 appears only when it adds something: 2.5 with magnitude 3 gives "2.5 x
// 1000^3", with magnitude 0 just "2.5".
std::string FormatLarge(const LargeNumber& n) {
    if (n.magnitude == 0) {
        return FormatDouble(n.coefficient);
    }
    return FormatDouble(n.coefficient) + " x 1000^" + std::to_string(n.magnitude);
}

// A short picture of a JSON value for "got ..." in messages.
std::string Sample(const json& j) {
    std::string text = j.dump();
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Throws with the file and field path in front of the message.
class Reporter {
public:
    explicit Reporter(std::string file) : _file(std::move(file)) {}

    // Being [[noreturn]], it lets callers such as Get or ReadGameType go on after a failed test
    // without a dummy return. An empty path is the document's root and is shown as "(top level)".
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw SettingsError(_file + ": " + (path.empty() ? std::string("(top level)") : path) + ": " + what);
    }

    const std::string& File() const { return _file; }

private:
    std::string _file;
};

// Reading one JSON object: required keys, keys that belong to the run time
// only, and a final check that nothing else was written.
class ObjectFields {
public:
    // Keeps references to the reporter and the JSON value, so both must outlive the object; here
    // each instance is a local of one read method. A value that is not an object is refused at
    // once, which lets the other methods look keys up without testing the type.
    ObjectFields(const Reporter& reporter, const json& j, std::string path,
                 std::map<std::string, std::string> runtimeOnly = {})
        : _reporter(reporter), _json(j), _path(std::move(path)), _runtimeOnly(std::move(runtimeOnly)) {
        if (!j.is_object()) {
            _reporter.Fail(_path, std::string("expected an object (got ") + j.type_name() + " " + Sample(j) + ")");
        }
    }

    std::string PathOf(const std::string& key) const { return _path.empty() ? key : _path + "." + key; }

    // Marks the key as used besides fetching it, which is what RejectUnknown later goes by; a key
    // read some other way would be refused as unknown.
    const json& Get(const std::string& key) {
        auto it = _json.find(key);
        if (it == _json.end()) {
            _reporter.Fail(PathOf(key), "missing");
        }
        _used.insert(key);
        return *it;
    }

    // Returns null only for an absent key. A key written with the value null is found and then
    // fails in the method that reads it, so "launch": null is an error and not a request for the
    // defaults.
    const json* Find(const std::string& key) {
        auto it = _json.find(key);
        if (it == _json.end()) {
            return nullptr;
        }
        _used.insert(key);
        return &*it;
    }

    // Call it after the last Get or Find on the object, since a key not yet marked counts as a
    // mistake. It stops at the first such key, and one listed in _runtimeOnly gets its own
    // explanation instead of the misspelling hint.
    void RejectUnknown() const {
        for (auto it = _json.begin(); it != _json.end(); ++it) {
            if (_used.contains(it.key())) {
                continue;
            }
            auto runtime = _runtimeOnly.find(it.key());
            if (runtime != _runtimeOnly.end()) {
                _reporter.Fail(PathOf(it.key()), runtime->second);
            }
            _reporter.Fail(PathOf(it.key()), "unknown key (misspelt field?)");
        }
    }

private:
    const Reporter& _reporter;
    const json& _json;
    std::string _path;
    std::map<std::string, std::string> _runtimeOnly;
    std::set<std::string> _used;
};

const char* const kBuiltInCode = "is built in code and must not be in the asset";
const char* const kRunTime = "is set at run time and must not be in the asset";

// Copies the parsed document into settings records field by field. Required fields go through Get
// and optional ones through Find, and each helper receives a value together with its path, so a
// type error is reported where it was met. Ranges, such as a price above 0, are left to Checker.
class AssetReader {
public:
    explicit AssetReader(const Reporter& reporter) : _r(reporter) {}

    SettingsSO ReadRoot(const json& j) {
        ObjectFields root(_r, j, "");
        const json& games = root.Get("games");
        root.RejectUnknown();
        ExpectArray(games, "games");
        SettingsSO so;
        for (std::size_t i = 0; i < games.size(); ++i) {
            so.games.push_back(ReadGame(games[i], Index("games", i)));
        }
        return so;
    }

private:
    // The order of the reads decides which of several mistakes is reported, as the first failure
    // throws. Fields not written here, such as the four scales, keep their defaults.
    GameSettings ReadGame(const json& j, const std::string& path) {
        ObjectFields f(
            _r, j, path,
            {{"minerSettings", "is derived from baseMinerSettings at run time and must not be in the asset"}});
        GameSettings g;
        g.gameType = ReadGameType(f.Get("gameType"), f.PathOf("gameType"));
        g.porterSettings = ReadPorter(f.Get("porterSettings"), f.PathOf("porterSettings"));
        g.deliveryManSettings = ReadDeliveryMan(f.Get("deliveryManSettings"), f.PathOf("deliveryManSettings"));
        g.baseMinerSettings = ReadMiner(f.Get("baseMinerSettings"), f.PathOf("baseMinerSettings"));

        g.milestones = ReadList<Milestone>(f, "milestones", &AssetReader::ReadMilestone);
        g.questsTargets = ReadList<int>(f, "questsTargets", &AssetReader::Int);

        g.shopManagerPrice = Large(f.Get("shopManagerPrice"), f.PathOf("shopManagerPrice"));
        g.warehouseManagerPrice = Large(f.Get("warehouseManagerPrice"), f.PathOf("warehouseManagerPrice"));
        g.collectionManagerPrice = Large(f.Get("collectionManagerPrice"), f.PathOf("collectionManagerPrice"));
        g.prestigeCoef = Number(f.Get("prestigeCoef"), f.PathOf("prestigeCoef"));
        g.upgradeBaseNumber = Int(f.Get("upgradeBaseNumber"), f.PathOf("upgradeBaseNumber"));

        g.rocketStagesMilestones = ReadList<LargeNumber>(f, "rocketStagesMilestones", &AssetReader::Large);
        if (const json* launch = f.Find("launch")) g.launch = ReadLaunch(*launch, f.PathOf("launch"));
        // Only asks whether the key is there; ReadList fetches it again through Get, which then
        // cannot fail. Without the test an asset with no achievements would be refused as missing
        // a field.
        if (f.Find("achievements") != nullptr)
            g.achievements = ReadList<AchievementSettings>(f, "achievements", &AssetReader::ReadAchievement);
        f.RejectUnknown();
        return g;
    }

    AchievementSettings ReadAchievement(const json& j, const std::string& path) {
        ObjectFields f(_r, j, path);
        AchievementSettings a;
        a.id = Text(f.Get("id"), f.PathOf("id"));
        a.title = Text(f.Get("title"), f.PathOf("title"));
        const std::string kind = Text(f.Get("kind"), f.PathOf("kind"));
        if (!AchievementKindOf(kind, a.kind)) {
            std::string known;
            for (int k = 0; k < kAchievementKindCount; ++k)
                known += std::string(k == 0 ? "" : ", ") + AchievementKindName(static_cast<AchievementKind>(k));
            _r.Fail(f.PathOf("kind"), "unknown kind \"" + kind + "\" (known: " + known + ")");
        }
        a.target = Large(f.Get("target"), f.PathOf("target"));
        a.rewardPercent = Number(f.Get("rewardPercent"), f.PathOf("rewardPercent"));
        f.RejectUnknown();
        return a;
    }

    std::string Text(const json& j, const std::string& path) {
        if (!j.is_string()) {
            _r.Fail(path, std::string("expected a text (got ") + j.type_name() + " " + Sample(j) + ")");
        }
        return j.get<std::string>();
    }

    LaunchSettings ReadLaunch(const json& j, const std::string& path) {
        ObjectFields f(_r, j, path);
        LaunchSettings l;
        l.investorsFactor = Number(f.Get("investorsFactor"), f.PathOf("investorsFactor"));
        l.investorsRoot = Number(f.Get("investorsRoot"), f.PathOf("investorsRoot"));
        l.rocketGrowth = Number(f.Get("rocketGrowth"), f.PathOf("rocketGrowth"));
        // The boardroom is optional as a whole: leave it out and the six upgrades stay at 0
        // levels, write it and all six must be there, because each is fetched with Get.
        if (const json* boardroom = f.Find("boardroom")) {
            ObjectFields b(_r, *boardroom, f.PathOf("boardroom"));
            l.managers = ReadUpgrade(b.Get("managers"), b.PathOf("managers"));
            l.liftStart = ReadUpgrade(b.Get("liftStart"), b.PathOf("liftStart"));
            l.startLines = ReadUpgrade(b.Get("startLines"), b.PathOf("startLines"));
            l.videoBoosters = ReadUpgrade(b.Get("videoBoosters"), b.PathOf("videoBoosters"));
            l.specialUnits = ReadUpgrade(b.Get("specialUnits"), b.PathOf("specialUnits"));
            l.timeAway = ReadUpgrade(b.Get("timeAway"), b.PathOf("timeAway"));
            b.RejectUnknown();
        }
        f.RejectUnknown();
        return l;
    }

    LaunchSettings::Upgrade ReadUpgrade(const json& j, const std::string& path) {
        ObjectFields f(_r, j, path);
        LaunchSettings::Upgrade u;
        u.firstPrice = Number(f.Get("firstPrice"), f.PathOf("firstPrice"));
        u.priceGrowth = Number(f.Get("priceGrowth"), f.PathOf("priceGrowth"));
        u.levels = Int(f.Get("levels"), f.PathOf("levels"));
        u.step = Number(f.Get("step"), f.PathOf("step"));
        f.RejectUnknown();
        return u;
    }

    // Two spellings give the same result, the text "MainGame" and the number 0; the text "0" is
    // matched as a name and refused.
    GameType ReadGameType(const json& j, const std::string& path) {
        if (j.is_string()) {
            if (j.get<std::string>() == "MainGame") {
                return GameType::MainGame;
            }
            _r.Fail(path, "unknown game type " + Sample(j) + " (known: 0 = MainGame)");
        }
        const int value = Int(j, path);
        if (value != static_cast<int>(GameType::MainGame)) {
            _r.Fail(path, "unknown game type " + std::to_string(value) + " (known: 0 = MainGame)");
        }
        return GameType::MainGame;
    }

    PorterSettings ReadPorter(const json& j, const std::string& path) {
        ObjectFields f(_r, j, path, {{"porterMilestones", kBuiltInCode}});
        // Construction already fills porterMilestones, so the reader leaves that field alone and
        // only refuses an attempt to write it.
        PorterSettings p;
        p.baseCapacity = Large(f.Get("baseCapacity"), f.PathOf("baseCapacity"));
        p.baseLoadingSpeed = Large(f.Get("baseLoadingSpeed"), f.PathOf("baseLoadingSpeed"));
        p.baseMovementSpeed = Float(f.Get("baseMovementSpeed"), f.PathOf("baseMovementSpeed"));
        p.baseUpgradeCost = Float(f.Get("baseUpgradeCost"), f.PathOf("baseUpgradeCost"));
        p.baseSpeedGrowth = Float(f.Get("baseSpeedGrowth"), f.PathOf("baseSpeedGrowth"));
        p.baseUpgradeCostGrowth = Float(f.Get("baseUpgradeCostGrowth"), f.PathOf("baseUpgradeCostGrowth"));
        f.RejectUnknown();
        return p;
    }

    DeliveryManSettings ReadDeliveryMan(const json& j, const std::string& path) {
        ObjectFields f(_r, j, path, {{"capacityMilestones", kBuiltInCode}});
        DeliveryManSettings d;
        d.baseCapacity = Large(f.Get("baseCapacity"), f.PathOf("baseCapacity"));
        d.baseUpgradeCost = Float(f.Get("baseUpgradeCost"), f.PathOf("baseUpgradeCost"));
        d.baseCapacityGrowth = Float(f.Get("baseCapacityGrowth"), f.PathOf("baseCapacityGrowth"));
        d.baseUpgradeCostGrowth = Float(f.Get("baseUpgradeCostGrowth"), f.PathOf("baseUpgradeCostGrowth"));
        d.incrementPorterMilestones = ReadList<int>(f, "incrementPorterMilestones", &AssetReader::Int);
        f.RejectUnknown();
        return d;
    }

    MinerSettings ReadMiner(const json& j, const std::string& path) {
        ObjectFields f(
            _r, j, path,
            {{"EarningReceiveFraction", kRunTime},
             {"IsSimpleLevelProfitMultiplier", "is not taken from the template and must not be in the asset"}});
        MinerSettings m;
        m.initialRevenue = Large(f.Get("initialRevenue"), f.PathOf("initialRevenue"));
        m.baseGrowthRate = Number(f.Get("baseGrowthRate"), f.PathOf("baseGrowthRate"));
        m.basePeriod = Number(f.Get("basePeriod"), f.PathOf("basePeriod"));
        m.rigCostMultiplier = Number(f.Get("rigCostMultiplier"), f.PathOf("rigCostMultiplier"));
        m.rigBaseCost = Large(f.Get("rigBaseCost"), f.PathOf("rigBaseCost"));
        // The template is line 0; an id, if written, must say so.
        if (const json* id = f.Find("id")) {
            m.id = Int(*id, f.PathOf("id"));
            if (m.id != 0) {
                _r.Fail(f.PathOf("id"), "the template is line 0 (got " + std::to_string(m.id) + ")");
            }
        }
        f.RejectUnknown();
        return m;
    }

    Milestone ReadMilestone(const json& j, const std::string& path) {
        ObjectFields f(_r, j, path, {{"position", kRunTime}});
        Milestone m;
        m.level = Int(f.Get("level"), f.PathOf("level"));
        m.growthRate = Number(f.Get("growthRate"), f.PathOf("growthRate"));
        m.rollNumber = Int(f.Get("rollNumber"), f.PathOf("rollNumber"));
        f.RejectUnknown();
        return m;
    }

    // Reads the array under `key`, each element with `read` at its own path.
    template <class T, class Read>
    std::vector<T> ReadList(ObjectFields& f, const std::string& key, Read read) {
        // A missing key fails in Get and a value that is no array in ExpectArray, so an optional
        // list needs a Find by the caller first. An empty array gives an empty vector; whether
        // that is allowed is for the Checker to say.
        const json& items = f.Get(key);
        const std::string path = f.PathOf(key);
        ExpectArray(items, path);
        std::vector<T> out;
        out.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // `read` points to a member such as Int or ReadMilestone, hence the call through
            // this->*. The element's path, like "games[0].milestones[3]", is made before the call
            // so that errors inside can extend it.
            out.push_back((this->*read)(items[i], Index(path, i)));
        }
        return out;
    }

    void ExpectArray(const json& j, const std::string& path) {
        if (!j.is_array()) {
            _r.Fail(path, std::string("expected an array (got ") + j.type_name() + " " + Sample(j) + ")");
        }
    }

    double Number(const json& j, const std::string& path) {
        if (!j.is_number()) {
            _r.Fail(path, std::string("expected a number (got ") + j.type_name() + " " + Sample(j) + ")");
        }
        const double v = j.get<double>();
        if (!std::isfinite(v)) {
            _r.Fail(path, "must be a finite number");
        }
        return v;
    }

    float Float(const json& j, const std::string& path) {
        // The range is tested on the double because converting a value beyond FLT_MAX to float is
        // undefined: 1e39 is refused, the limit being about 3.4e38. Rounding happens before the
        // Checker looks, so a cost growth of 1.00000001 turns into 1.0f and fails the test for
        // more than 1.
        const double v = Number(j, path);
        if (std::fabs(v) > static_cast<double>(FLT_MAX)) {
            _r.Fail(path, "out of range for a single-precision value (got " + FormatDouble(v) + ")");
        }
        return static_cast<float>(v);
    }

    int Int(const json& j, const std::string& path) {
        // The test goes by how the number is written: 3 passes, while 3.0 is a floating-point
        // value for nlohmann and is refused.
        if (!j.is_number_integer()) {
            _r.Fail(path, std::string("expected a whole number (got ") + j.type_name() + " " + Sample(j) + ")");
        }
        // nlohmann parses non-negative whole numbers as unsigned 64-bit values. They are compared
        // as such, because 18446744073709551615 read as a signed value would become -1 and pass
        // the range test below.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                _r.Fail(path, "out of range for an int (got " + Sample(j) + ")");
            }
            return static_cast<int>(u);
        }
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            _r.Fail(path, "out of range for an int (got " + Sample(j) + ")");
        }
        return static_cast<int>(v);
    }

    // A plain number, or {"coefficient": C, "magnitude": M} for amounts past
    // what a double writes comfortably; normalised either way.
    LargeNumber Large(const json& j, const std::string& path) {
        if (j.is_number()) {
            return LargeNumber(Number(j, path));
        }
        if (!j.is_object()) {
            _r.Fail(path, std::string("expected a number or {\"coefficient\": C, \"magnitude\": M} (got ") +
                              j.type_name() + " " + Sample(j) + ")");
        }
        // Both parts are required, as an amount without its magnitude would be read as a far
        // smaller one. The magnitude counts powers of 1000, so coefficient 2.5 with magnitude 3
        // stands for 2.5 billion.
        ObjectFields f(_r, j, path);
        const double c = Number(f.Get("coefficient"), f.PathOf("coefficient"));
        const int m = Int(f.Get("magnitude"), f.PathOf("magnitude"));
        f.RejectUnknown();
        return LargeNumber(c, m);
    }

    const Reporter& _r;
};

// Value checks on the records, with the same field paths as the reader.
class Checker {
public:
    explicit Checker(const Reporter& reporter) : _r(reporter) {}

    // The type is checked again although ReadGameType has done so, because Validate may be given
    // records made in code. A second entry fails, so a list that passes holds exactly one game,
    // and a count of 0 after the loop means the list was empty.
    void Check(const SettingsSO& so) {
        int mainGames = 0;
        std::size_t firstMain = 0;
        for (std::size_t i = 0; i < so.games.size(); ++i) {
            const std::string path = Index("games", i);
            const GameSettings& g = so.games[i];
            if (g.gameType != GameType::MainGame) {
                _r.Fail(path + ".gameType",
                        "unknown game type " + std::to_string(static_cast<int>(g.gameType)) + " (known: 0 = MainGame)");
            }
            if (mainGames > 0) {
                _r.Fail(path + ".gameType",
                        "a second GameSettings for MainGame (0); the first is " + Index("games", firstMain));
            }
            firstMain = i;
            ++mainGames;
            CheckGame(g, path);
        }
        if (mainGames == 0) {
            _r.Fail("games", "must hold exactly one GameSettings with gameType MainGame (0) (found none)");
        }
    }

private:
    // The launch checks also run when the asset has no launch or boardroom object: the defaults of
    // LaunchSettings (factor 1, root 0.5, growth 1, no levels, step 0) meet the limits below. A
    // changed default must still do so, or an asset without that object is refused.
    void CheckGame(const GameSettings& g, const std::string& path) {
        CheckMiner(g.baseMinerSettings, path + ".baseMinerSettings");
        CheckMilestones(g.milestones, path + ".milestones");
        CheckQuestTargets(g.questsTargets, path + ".questsTargets");
        Positive(g.shopManagerPrice, path + ".shopManagerPrice");
        Positive(g.warehouseManagerPrice, path + ".warehouseManagerPrice");
        Positive(g.collectionManagerPrice, path + ".collectionManagerPrice");
        AtLeast(g.prestigeCoef, 0.0, path + ".prestigeCoef");
        if (g.upgradeBaseNumber < 1) {
            _r.Fail(path + ".upgradeBaseNumber",
                    "must be at least 1 (got " + std::to_string(g.upgradeBaseNumber) + ")");
        }
        CheckRocketStages(g.rocketStagesMilestones, path + ".rocketStagesMilestones");
        GreaterThan(g.launch.investorsFactor, 0.0, path + ".launch.investorsFactor");
        GreaterThan(g.launch.investorsRoot, 0.0, path + ".launch.investorsRoot");
        if (g.launch.investorsRoot > 1.0) {
            _r.Fail(path + ".launch.investorsRoot",
                    "must be at most 1 (got " + FormatDouble(g.launch.investorsRoot) + ")");
        }
        AtLeast(g.launch.rocketGrowth, 1.0, path + ".launch.rocketGrowth");
        CheckUpgrade(g.launch.managers, path + ".launch.boardroom.managers");
        CheckUpgrade(g.launch.liftStart, path + ".launch.boardroom.liftStart");
        CheckUpgrade(g.launch.startLines, path + ".launch.boardroom.startLines");
        CheckUpgrade(g.launch.videoBoosters, path + ".launch.boardroom.videoBoosters");
        CheckUpgrade(g.launch.specialUnits, path + ".launch.boardroom.specialUnits");
        CheckUpgrade(g.launch.timeAway, path + ".launch.boardroom.timeAway");
        // A manager never becomes free.
        if (g.launch.managers.step * g.launch.managers.levels >= 1.0) {
            // The price factor is 1 - step x level, so 0.25 over 3 levels leaves a quarter of the
            // price and passes, while 0.25 over 4 levels would reach 0.
            _r.Fail(path + ".launch.boardroom.managers.step",
                    "times levels must be below 1 (got " +
                        FormatDouble(g.launch.managers.step * g.launch.managers.levels) + ")");
        }
        if (g.launch.liftStart.step != std::floor(g.launch.liftStart.step)) {
            _r.Fail(path + ".launch.boardroom.liftStart.step",
                    "must be a whole number of lift levels (got " + FormatDouble(g.launch.liftStart.step) + ")");
        }
        // Both tests guard the number of lines a run starts with: 2 lines over 15 levels give 30
        // and fit kLineCount, 2 over 16 give 32 and are refused.
        const LaunchSettings::Upgrade& lines = g.launch.startLines;
        if (lines.step != std::floor(lines.step)) {
            _r.Fail(path + ".launch.boardroom.startLines.step",
                    "must be a whole number of lines (got " + FormatDouble(lines.step) + ")");
        } else if (lines.step * lines.levels > GameSettings::kLineCount) {
            _r.Fail(path + ".launch.boardroom.startLines.step",
                    "times levels must be at most the " + std::to_string(GameSettings::kLineCount) + " lines (got " +
                        FormatDouble(lines.step * lines.levels) + ")");
        }
        // Lengths and pay stay in range: at most a hundred times longer or more.
        for (const auto& [u, name] :
             {std::pair{&g.launch.videoBoosters, "videoBoosters"}, std::pair{&g.launch.specialUnits, "specialUnits"},
              std::pair{&g.launch.timeAway, "timeAway"}}) {
            // Equality passes: a step of 2 over 50 levels is exactly 100, which makes the effect
            // 101 times as large at the top level.
            if (u->step * u->levels > LaunchSettings::kMaxScaleSteps) {
                _r.Fail(path + ".launch.boardroom." + name + ".step",
                        "times levels must be at most " + FormatDouble(LaunchSettings::kMaxScaleSteps) + " (got " +
                            FormatDouble(u->step * u->levels) + ")");
            }
        }
        CheckPorter(g.porterSettings, path + ".porterSettings");
        CheckDeliveryMan(g.deliveryManSettings, path + ".deliveryManSettings");
        CheckAchievements(g.achievements, path + ".achievements");
    }

    void CheckAchievements(const std::vector<AchievementSettings>& list, const std::string& path) {
        std::set<std::string> ids;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const AchievementSettings& a = list[i];
            const std::string at = Index(path, i);
            // The id is the achievement's key in the player's record.
            const bool plain = !a.id.empty() && a.id.size() <= SettingsLoader::kMaxAchievementIdLength &&
                               a.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
            if (!plain) {
                _r.Fail(at + ".id", "must be 1 to " + std::to_string(SettingsLoader::kMaxAchievementIdLength) +
                                        " of a-z, 0-9 and _ (got \"" + a.id + "\")");
            }
            // The set holds the ids met so far, so the later of two equal entries is the one
            // blamed.
            if (!ids.insert(a.id).second) _r.Fail(at + ".id", "\"" + a.id + "\" is used by an earlier achievement");
            if (a.title.empty()) _r.Fail(at + ".title", "must not be empty");
            Positive(a.target, at + ".target");
            GreaterThan(a.rewardPercent, 0.0, at + ".rewardPercent");
            if (a.rewardPercent > SettingsLoader::kMaxAchievementRewardPercent) {
                _r.Fail(at + ".rewardPercent", "must be at most " +
                                                   FormatDouble(SettingsLoader::kMaxAchievementRewardPercent) +
                                                   " (got " + FormatDouble(a.rewardPercent) + ")");
            }
        }
    }

    void CheckUpgrade(const LaunchSettings::Upgrade& u, const std::string& path) {
        // Whole investors: a price below 1 would round down to a free level.
        AtLeast(u.firstPrice, 1.0, path + ".firstPrice");
        // With the limits below, the dearest possible level is the 50th at 1e12 x 10^49 = 1e61,
        // far within a double's range.
        AtMost(u.firstPrice, 1e12, path + ".firstPrice");
        AtLeast(u.priceGrowth, 1.0, path + ".priceGrowth");
        // So the top level's price stays a finite number.
        AtMost(u.priceGrowth, 10.0, path + ".priceGrowth");
        if (u.levels < 0 || u.levels > LaunchSettings::kMaxUpgradeLevels) {
            _r.Fail(path + ".levels", "must be from 0 to " + std::to_string(LaunchSettings::kMaxUpgradeLevels) +
                                          " (got " + std::to_string(u.levels) + ")");
        }
        AtLeast(u.step, 0.0, path + ".step");
    }

    void CheckMiner(const MinerSettings& m, const std::string& path) {
        // Revenue and cost must be above 0 because GetMinerSettings makes later lines by
        // multiplying them: from 0, the lines derived after it would stay at 0 too.
        Positive(m.initialRevenue, path + ".initialRevenue");
        GreaterThan(m.baseGrowthRate, 0.0, path + ".baseGrowthRate");
        GreaterThan(m.basePeriod, 0.0, path + ".basePeriod");
        // At 1 the closed-form worker price divides by zero.
        GreaterThan(m.rigCostMultiplier, 1.0, path + ".rigCostMultiplier");
        Positive(m.rigBaseCost, path + ".rigBaseCost");
    }

    void CheckMilestones(const std::vector<Milestone>& list, const std::string& path) {
        // Has to come first: with an empty list, size() - 1 below would wrap round to a huge
        // index.
        if (list.empty()) {
            _r.Fail(path, "must not be empty (the last milestone is the highest worker count, " +
                              std::to_string(SettingsLoader::kLastMilestoneLevel) + ")");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Milestone& m = list[i];
            const std::string at = Index(path, i);
            if (m.level < 1) {
                _r.Fail(at + ".level", "must be at least 1 (got " + std::to_string(m.level) + ")");
            }
            // Strict growth also rules out duplicates: levels 10, 25, 25 fail at the third entry.
            // Together with the test after the loop it means that no milestone lies beyond
            // kLastMilestoneLevel.
            if (i > 0 && m.level <= list[i - 1].level) {
                _r.Fail(at + ".level", "must be greater than the previous milestone's level " +
                                           std::to_string(list[i - 1].level) + " (got " + std::to_string(m.level) +
                                           ")");
            }
            GreaterThan(m.growthRate, 0.0, at + ".growthRate");
            // The line view's queue holds five units.
            if (m.rollNumber < 1 || m.rollNumber > SettingsLoader::kMaxRollNumber) {
                _r.Fail(at + ".rollNumber", "must be between 1 and " + std::to_string(SettingsLoader::kMaxRollNumber) +
                                                " (got " + std::to_string(m.rollNumber) + ")");
            }
        }
        const std::size_t last = list.size() - 1;
        if (list[last].level != SettingsLoader::kLastMilestoneLevel) {
            _r.Fail(Index(path, last) + ".level", "the last milestone must be at level " +
                                                      std::to_string(SettingsLoader::kLastMilestoneLevel) +
                                                      ", the highest worker count the line popup sells (got " +
                                                      std::to_string(list[last].level) + ")");
        }
    }

    void CheckQuestTargets(const std::vector<int>& targets, const std::string& path) {
        // The position in the list is the quest type, so a missing entry would shift the targets
        // after it to the wrong types; hence the exact count.
        if (static_cast<int>(targets.size()) != SettingsLoader::kQuestTypeCount) {
            _r.Fail(path, "must have exactly " + std::to_string(SettingsLoader::kQuestTypeCount) +
                              " entries, one per quest type 0.." + std::to_string(SettingsLoader::kQuestTypeCount - 1) +
                              " (got " + std::to_string(targets.size()) + ")");
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Types 1..12 count towards their target; 0 and the rocket stages
            // (13..17, targets from rocketStagesMilestones) only need a slot.
            const bool counted = i >= 1 && i <= 12;
            // An entry that is not counted may be 0, but a negative one is refused there too.
            const int minimum = counted ? 1 : 0;
            if (targets[i] < minimum) {
                _r.Fail(Index(path, i),
                        "must be at least " + std::to_string(minimum) + " (got " + std::to_string(targets[i]) + ")");
            }
        }
    }

    void CheckRocketStages(const std::vector<LargeNumber>& stages, const std::string& path) {
        if (static_cast<int>(stages.size()) != SettingsLoader::kRocketStageCount) {
            _r.Fail(path, "must have exactly " + std::to_string(SettingsLoader::kRocketStageCount) +
                              " entries, one per rocket stage (got " + std::to_string(stages.size()) + ")");
        }
        for (std::size_t i = 0; i < stages.size(); ++i) {
            // Being positive is tested first, so the comparison below works on two positive
            // amounts. Equal stages are refused as well.
            Positive(stages[i], Index(path, i));
            if (i > 0 && !(stages[i] > stages[i - 1])) {
                _r.Fail(Index(path, i), "must be greater than the previous stage's " + FormatLarge(stages[i - 1]) +
                                            " (got " + FormatLarge(stages[i]) + ")");
            }
        }
    }

    void CheckPorter(const PorterSettings& p, const std::string& path) {
        Positive(p.baseCapacity, path + ".baseCapacity");
        // An amount has the sign of its coefficient, because a power of 1000 is above 0. A loading
        // speed of zero is accepted, unlike a capacity of zero.
        if (p.baseLoadingSpeed.coefficient < 0.0) {
            _r.Fail(path + ".baseLoadingSpeed", "must not be negative (got " + FormatLarge(p.baseLoadingSpeed) + ")");
        }
        GreaterThan(p.baseMovementSpeed, 0.0, path + ".baseMovementSpeed");
        GreaterThan(p.baseUpgradeCost, 0.0, path + ".baseUpgradeCost");
        AtLeast(p.baseSpeedGrowth, 0.0, path + ".baseSpeedGrowth");
        GreaterThan(p.baseUpgradeCostGrowth, 1.0, path + ".baseUpgradeCostGrowth");
    }

    void CheckDeliveryMan(const DeliveryManSettings& d, const std::string& path) {
        Positive(d.baseCapacity, path + ".baseCapacity");
        GreaterThan(d.baseUpgradeCost, 0.0, path + ".baseUpgradeCost");
        AtLeast(d.baseCapacityGrowth, 0.0, path + ".baseCapacityGrowth");
        GreaterThan(d.baseUpgradeCostGrowth, 1.0, path + ".baseUpgradeCostGrowth");
        const std::string listPath = path + ".incrementPorterMilestones";
        for (std::size_t i = 0; i < d.incrementPorterMilestones.size(); ++i) {
            const int level = d.incrementPorterMilestones[i];
            // Delivery men start at level 1 and are checked after an upgrade.
            if (level < 2 || level > SettingsLoader::kMaxCarrierLevel) {
                _r.Fail(Index(listPath, i), "must be a reachable level, 2 to " +
                                                std::to_string(SettingsLoader::kMaxCarrierLevel) + " (got " +
                                                std::to_string(level) + ")");
            }
            if (i > 0 && level <= d.incrementPorterMilestones[i - 1]) {
                _r.Fail(Index(listPath, i), "must be greater than the previous entry " +
                                                std::to_string(d.incrementPorterMilestones[i - 1]) + " (got " +
                                                std::to_string(level) + ")");
            }
        }
    }

    void Positive(const LargeNumber& n, const std::string& path) {
        // Written as a negated comparison so that NaN, which compares false with every number, is
        // refused as well; a test for `<= 0` would let it pass. GreaterThan, AtMost and AtLeast
        // are built the same way.
        if (!(n.coefficient > 0.0)) {
            _r.Fail(path, "must be greater than 0 (got " + FormatLarge(n) + ")");
        }
    }

    void GreaterThan(double v, double limit, const std::string& path) {
        if (!(v > limit)) {
            _r.Fail(path, "must be greater than " + FormatDouble(limit) + " (got " + FormatDouble(v) + ")");
        }
    }

    void AtMost(double v, double limit, const std::string& path) {
        if (!(v <= limit)) {
            _r.Fail(path, "must be at most " + FormatDouble(limit) + " (got " + FormatDouble(v) + ")");
        }
    }

    void AtLeast(double v, double limit, const std::string& path) {
        if (!(v >= limit)) {
            _r.Fail(path, "must be at least " + FormatDouble(limit) + " (got " + FormatDouble(v) + ")");
        }
    }

    const Reporter& _r;
};

std::string SyntaxErrorMessage(std::string_view text, const json::parse_error& e) {
    // e.byte counts from 1 and points just past the offending character.
    std::size_t line = 1;
    std::size_t column = 1;
    // Stops before the offending character. A byte of 0 would wrap when reduced by 1, and at an
    // unexpected end of text the position may lie past the last character, so both ends are
    // clamped.
    const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string what = e.what();
    // Drop nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
    const auto colon = what.find(": ");
    if (colon != std::string::npos) {
        what = what.substr(colon + 2);
    }
    return "JSON syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(e.byte) + "): " + what;
}

// nlohmann keeps the last of two equal keys; in a hand-edited file the
// second is nearly always a slip, so it is refused with its path.
class DuplicateKeyGuard {
public:
    explicit DuplicateKeyGuard(const Reporter& reporter) : _r(reporter) {}

    // The parser calls this at each event while it builds the document, and _frames mirrors the
    // containers open at that moment. The depth argument is not needed, as the stack holds the
    // same knowledge. Returning true keeps the value just parsed; false would drop it from the
    // document.
    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                // Each object starts with its own empty key set, so the same key in two different
                // objects is no duplicate.
                _frames.push_back(Frame{false, {}, 0, {}});
                break;
            case json::parse_event_t::array_start:
                _frames.push_back(Frame{true, {}, 0, {}});
                break;
            case json::parse_event_t::key: {
                Frame& top = _frames.back();
                // Stored before the duplicate test because Path reads it: the error then ends in
                // the repeated key itself.
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second) {
                    _r.Fail(Path(), "duplicate key");
                }
                break;
            }
            case json::parse_event_t::value:
                ElementDone();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // The closed container is popped first, because it is itself an element of
                // whatever holds it: in [[1], 2] the end of the inner array moves the outer index
                // from 0 to 1.
                _frames.pop_back();
                ElementDone();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool array;
        std::string key;
        // For arrays, how many elements are complete, which is also the index of the one being
        // parsed.
        std::size_t index;
        std::set<std::string> keys;
    };

    // Does nothing when the parent is an object, whose place is given by its key, or when the
    // document itself has ended and no frame is left.
    void ElementDone() {
        if (!_frames.empty() && _frames.back().array) {
            ++_frames.back().index;
        }
    }

    // Joins the frames from the root inwards. An object at key "games", an array at index 0 and an
    // object at key "launch" give "games[0].launch", the same form as the reader's paths.
    std::string Path() const {
        std::string path;
        for (const Frame& f : _frames) {
            if (f.array) {
                path += "[" + std::to_string(f.index) + "]";
            } else {
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    }

    const Reporter& _r;
    std::vector<Frame> _frames;
};

}  // namespace

SettingsSO SettingsLoader::LoadText(std::string_view text, const std::string& sourceName) {
    const Reporter reporter(sourceName);
    json document;
    try {
        // A duplicate key throws SettingsError from inside the parse. That type is not one of
        // nlohmann's exceptions, so the handlers below let it pass with its path intact.
        document = json::parse(text.begin(), text.end(), DuplicateKeyGuard(reporter));
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so its handler has to stand before the general
        // one, or the line and column would be lost.
        throw SettingsError(sourceName + ": " + SyntaxErrorMessage(text, e));
    } catch (const json::exception& e) {
        // Out-of-range numbers and the like.
        throw SettingsError(sourceName + ": cannot read JSON: " + e.what());
    }
    AssetReader reader(reporter);
    SettingsSO so = reader.ReadRoot(document);
    // Comes after a complete read, since the Checker compares fields with each other, as with an
    // upgrade's step and levels.
    Validate(so, sourceName);
    return so;
}

SettingsSO SettingsLoader::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // Uses an error code instead of exceptions: a path that cannot be examined, such as one in a
    // folder without access, gives false and is reported as not found.
    if (!std::filesystem::exists(file, ec)) {
        throw SettingsError(name + ": settings file not found");
    }
    // Opening a folder for reading can succeed, so without this test the regular-file test below
    // would answer with a less exact message.
    if (std::filesystem::is_directory(file, ec)) {
        throw SettingsError(name + ": is a folder, not a settings file");
    }
    // Without blocking, and a regular file only: a FIFO would hang the game.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        throw SettingsError(name + ": cannot open the settings file (" + std::strerror(errno) + ")");
    }
    struct stat st {};
    // Asks about the open descriptor and not the path, so the answer holds for the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw SettingsError(name + ": the settings file is not a regular file");
    }
    // Read by hand: a stream would turn a read error into an empty text,
    // which then looks like a syntax error at line 1, column 1.
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before data came; nothing is lost, so it is repeated.
            if (errno == EINTR) continue;
            // Saved first, because close may change errno.
            const int err = errno;
            ::close(fd);
            throw SettingsError(name + ": cannot read the settings file (" + std::strerror(err) + ")");
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        // Tested after each block, so a huge or growing file ends the loop at most one buffer,
        // 16384 bytes, over the limit. A file of exactly kMaxFileBytes is accepted.
        if (content.size() > kMaxFileBytes) {
            ::close(fd);
            throw SettingsError(name + ": larger than " + std::to_string(kMaxFileBytes) +
                                " bytes, more than any settings file holds");
        }
    }
    ::close(fd);
    return LoadText(content, name);
}

// Throws on the first value that breaks a rule and returns normally otherwise. LoadText calls it
// itself; settings built or changed in code can be passed directly, with a source name that helps
// in messages.
void SettingsLoader::Validate(const SettingsSO& settings, const std::string& sourceName) {
    const Reporter reporter(sourceName);
    Checker(reporter).Check(settings);
}

std::filesystem::path SettingsLoader::FindAssetDir(std::optional<std::string> envValue,
                                                   const std::filesystem::path& exeDir,
                                                   const std::filesystem::path& builtIn) {
    // An empty variable counts as unset. A non-empty one wins even if the folder does not exist,
    // so a wrong value shows up as a missing settings file and is not silently replaced by another
    // folder.
    if (envValue && !envValue->empty()) {
        return std::filesystem::path(*envValue);
    }
    // With an empty exeDir the candidates would become relative, "../assets" for one, and be
    // looked up from the current directory.
    if (!exeDir.empty()) {
        std::error_code ec;
        for (const auto& candidate :
             {exeDir / ".." / "assets", exeDir / ".." / "share" / "rocket-factory" / "assets"}) {
            if (std::filesystem::is_directory(candidate, ec)) {
                // Tidies only the text of the path: /opt/game/bin/../assets becomes
                // /opt/game/assets, with no symbolic links followed.
                return candidate.lexically_normal();
            }
        }
    }
    // The last resort is returned without a look at the disk; if it does not exist, LoadFile
    // reports the file as not found.
    return builtIn;
}

std::filesystem::path SettingsLoader::DefaultAssetDir() {
    std::optional<std::string> env;
    if (const char* value = std::getenv("RF_ASSET_DIR")) {
        env = value;
    }
    std::error_code ec;
    // Linux keeps a link to the running program there. Where it cannot be read, exeDir stays empty
    // and the folders beside the program are skipped.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path exeDir = ec ? std::filesystem::path() : exe.parent_path();
#ifdef RF_ASSET_DIR
    // The macro is fixed when the program is built, unlike the environment variable of the same
    // name read above, which is looked up at each call.
    const std::filesystem::path builtIn(RF_ASSET_DIR);
#else
    const std::filesystem::path builtIn("assets");
#endif
    return FindAssetDir(env, exeDir, builtIn);
}

// Only builds the path; whether the file is there comes out in LoadFile.
std::filesystem::path SettingsLoader::DefaultSettingsFile() {
    return DefaultAssetDir() / kSettingsFileName;
}

}  // namespace rf
