/*
 * Turns a GameState into one line of JSON and such text back into a new GameState. Writing builds
 * an insertion-ordered tree, record by record. Reading parses the whole text, then walks it with
 * one ObjectReader per JSON object, all sharing the parsed document and the list of missing keys.
 * A missing key keeps the target's default, while a wrong type or an unfit number throws
 * DocumentError, which Read turns into an error text without handing out a state. A writer and its
 * reader must agree on key spelling and on which fields are wrapped in a "value" object.
 */
#include "state/SaveDocument.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "numbers/FloatChars.h"

namespace rf {

namespace {

// Written with insertion order kept (the file's key order); read into the
// plain map for lookup.
using OutJson = nlohmann::ordered_json;
using InJson = nlohmann::json;

// ---------------------------------------------------------------------------
// Writing values

// The document shows a float as the float's own shortest form (0.1f as 0.1,
// not as its widened double 0.10000000149011612): take the shortest digits
// that round-trip the float, and store the double those digits name.
OutJson WriteFloat(float f) {
    // JSON has no NaN or infinity; writing null would make the save unreadable.
    if (!std::isfinite(f)) {
        return OutJson(0.0);
    }
    char buf[32];
    char* const written = floatchars::Shortest(buf, buf + sizeof buf, f);
    double d = 0.0;
    floatchars::Parse(buf, written, d);
    return OutJson(d);
}

OutJson WriteLN(const LargeNumber& n) {
    OutJson j = OutJson::object();
    if (std::isfinite(n.coefficient)) {
        j["coefficient"] = n.coefficient;
        j["magnitude"] = n.magnitude;
    } else {
        Log::Warning("save document: a non-finite amount was written as zero");
        // The magnitude is cleared together with the coefficient, so no exponent of the lost
        // amount stays beside the zero.
        j["coefficient"] = 0.0;
        j["magnitude"] = 0;
    }
    return j;
}

// Wraps an observable field as an object with the single key "value". The Property methods of
// ObjectReader expect this shape and refuse a bare number.
template <class V>
OutJson WriteProperty(V&& value) {
    OutJson j = OutJson::object();
    j["value"] = std::forward<V>(value);
    return j;
}

// ---------------------------------------------------------------------------
// Reading values

// Refuses the document; caught once in Read.
struct DocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Being noreturn lets ReadInteger end with this call instead of a return value.
[[noreturn]] void WrongType(const std::string& path, const char* expected, const InJson& found) {
    throw DocumentError("wrong type at " + Quoted(path) + ": expected " + expected + ", found " + found.type_name());
}

// An integral JSON number as int64, or an error naming the field. Integral
// floats (5.0) are accepted; fractions are not.
int64_t ReadInteger(const InJson& v, const std::string& path, int64_t lo, int64_t hi, const char* what) {
    // Takes the number as text because the branches below hold it as unsigned, signed or floating.
    const auto outOfRange = [&](const std::string& shown) {
        throw DocumentError("value out of range at " + Quoted(path) + ": " + shown + " does not fit " + what);
    };
    // Has to come first: is_number_integer is also true for unsigned numbers, and fetching one
    // above 2^63 - 1 as int64 would turn it negative instead of refusing it. No test against lo is
    // needed, since both callers pass a negative one.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) {
            outOfRange(std::to_string(u));
        }
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) {
            outOfRange(std::to_string(i));
        }
        return i;
    }
    // Integers too long for 64 bits also arrive here, because the parser stores them as doubles.
    // They pass the fraction test and are stopped by the range test.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::trunc(d) != d) {
            throw DocumentError("not an integer at " + Quoted(path) + ": " + v.dump());
        }
        // Both bounds are exact doubles for int32; for int64 the upper bound
        // rounds up to 2^63, which is itself out of range, hence >=.
        if (d < static_cast<double>(lo) || d >= static_cast<double>(hi) + 1.0) {
            outOfRange(v.dump());
        }
        // Converting a double outside the int64 range is undefined behaviour, so this cast depends
        // on the range test before it.
        return static_cast<int64_t>(d);
    }
    WrongType(path, "an integer", v);
}

// The narrowing loses nothing, because ReadInteger has already held the value to the int32 bounds.
int32_t ReadInt32(const InJson& v, const std::string& path) {
    return static_cast<int32_t>(ReadInteger(v, path, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max(), "a 32-bit integer"));
}

int64_t ReadInt64(const InJson& v, const std::string& path) {
    return ReadInteger(v, path, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                       "a 64-bit integer");
}

// Integers are accepted too, so a coefficient stored as 5 reads as 5.0. Beyond 2^53 an integer may
// be rounded to the nearest double.
double ReadDouble(const InJson& v, const std::string& path) {
    if (!v.is_number()) {
        WrongType(path, "a number", v);
    }
    return v.get<double>();
}

float ReadFloat(const InJson& v, const std::string& path) {
    const double d = ReadDouble(v, path);
    // Checked before narrowing, since casting a double beyond the float range is undefined. Values
    // too small for a float are not refused; they round towards zero.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw DocumentError("value out of range at " + Quoted(path) + ": " + v.dump() + " does not fit a float");
    }
    return static_cast<float>(d);
}

// Reads the known keys of one JSON object; missing keys leave the target
// untouched, unknown keys are never looked at.
class ObjectReader {
public:
    // `missing` collects the path of every key the object lacks.
    ObjectReader(const InJson& object, std::string path, std::vector<std::string>* missing)
        : _object(object), _path(std::move(path)), _missing(missing) {
        if (!_object.is_object()) {
            // The top level has no path to quote, so it gets its own wording.
            if (_path.empty()) {
                throw DocumentError(std::string("wrong type at the top level: expected an object, found ") +
                                    _object.type_name());
            }
            WrongType(_path, "an object", _object);
        }
    }

    // The pattern of the scalar readers: find the key, convert, then assign. A failed conversion
    // throws before the assignment, so the target holds either its old value or a complete new
    // one.
    void Int(const char* key, int32_t& out) const {
        if (const InJson* v = Find(key)) {
            out = ReadInt32(*v, PathOf(key));
        }
    }

    void Long(const char* key, int64_t& out) const {
        if (const InJson* v = Find(key)) {
            out = ReadInt64(*v, PathOf(key));
        }
    }

    void Float(const char* key, float& out) const {
        if (const InJson* v = Find(key)) {
            out = ReadFloat(*v, PathOf(key));
        }
    }

    // Only JSON true and false count; 0 and 1 are refused rather than converted.
    void Bool(const char* key, bool& out) const {
        if (const InJson* v = Find(key)) {
            if (!v->is_boolean()) {
                WrongType(PathOf(key), "true or false", *v);
            }
            out = v->get<bool>();
        }
    }

    void String(const char* key, std::string& out) const {
        if (const InJson* v = Find(key)) {
            if (!v->is_string()) {
                WrongType(PathOf(key), "a text", *v);
            }
            out = v->get<std::string>();
        }
    }

    // {"coefficient": double, "magnitude": int}, taken as stored.
    void LN(const char* key, LargeNumber& out) const {
        if (const InJson* v = Find(key)) {
            // A reader of its own gives the halves full paths, such as
            // playerMoney.value.magnitude, in errors and in the missing list.
            ObjectReader n(*v, PathOf(key), _missing);
            // Both halves start from the current amount, so if one key is absent the other is
            // still taken.
            double c = out.coefficient;
            int32_t m = out.magnitude;
            if (const InJson* cv = n.Find("coefficient")) {
                c = ReadDouble(*cv, n.PathOf("coefficient"));
            }
            n.Int("magnitude", m);
            // Assigned only after both halves were read, so an error in either leaves the target
            // unchanged.
            out = LargeNumber::Raw(c, m);
        }
    }

    // Observable fields are objects holding "value".
    void LNProperty(const char* key, LNReactiveProperty& out) const {
        if (const InJson* v = Find(key)) {
            // Starts from a copy of the current amount and goes back through SetValue. If "value"
            // is absent, the same amount is set again. The float and long versions follow this
            // scheme.
            LargeNumber n = out.Value();
            ObjectReader(*v, PathOf(key), _missing).LN("value", n);
            out.SetValue(n);
        }
    }

    void FloatProperty(const char* key, ReactiveProperty<float>& out) const {
        if (const InJson* v = Find(key)) {
            float f = out.Value();
            ObjectReader(*v, PathOf(key), _missing).Float("value", f);
            out.SetValue(f);
        }
    }

    void LongProperty(const char* key, ReactiveProperty<int64_t>& out) const {
        if (const InJson* v = Find(key)) {
            int64_t l = out.Value();
            ObjectReader(*v, PathOf(key), _missing).Long("value", l);
            out.SetValue(l);
        }
    }

    // A record: read(reader) runs only when the key holds one; null counts
    // as absent. Returns whether it ran.
    template <class Fn>
    bool Record(const char* key, Fn&& read) const {
        const InJson* v = Find(key);
        if (v == nullptr || v->is_null()) {
            NoteMissing(key, v);
            return false;
        }
        // The reader is a temporary that lives only for this call, so the callback must not keep a
        // reference to it.
        read(ObjectReader(*v, PathOf(key), _missing));
        return true;
    }

    // A list of records: read(reader) once per element, in order. Returns
    // whether the key held a list (null counts as absent).
    template <class Fn>
    bool List(const char* key, Fn&& read) const {
        const InJson* v = Find(key);
        if (v == nullptr || v->is_null()) {
            NoteMissing(key, v);
            return false;
        }
        const std::string path = PathOf(key);
        if (!v->is_array()) {
            WrongType(path, "a list", *v);
        }
        // An empty list makes no calls and still returns true, so the result alone does not say
        // whether there were elements.
        for (std::size_t i = 0; i < v->size(); ++i) {
            // The index becomes part of the path, so an error can name
            // catwalkStates[2].upgradeLevel.
            read(ObjectReader((*v)[i], path + "[" + std::to_string(i) + "]", _missing));
        }
        return true;
    }

private:
    // The result points into the parsed document. A key holding null is found, not missing: the
    // scalar readers then refuse it as a wrong type, while Record and List treat it as absent.
    const InJson* Find(const char* key) const {
        const auto it = _object.find(key);
        if (it == _object.end()) {
            NoteMissing(key, nullptr);
            return nullptr;
        }
        return &*it;
    }

    // The game writes every record and list, never null.
    void NoteMissing(const char* key, const InJson* found) const {
        if (_missing != nullptr && (found == nullptr || found->is_null())) {
            _missing->push_back(PathOf(key));
        }
    }

    // Joins with a dot except at the top level: "DeliveryState" and "zeroLN" give
    // DeliveryState.zeroLN.
    std::string PathOf(const char* key) const { return _path.empty() ? std::string(key) : _path + "." + key; }

    // A reference, not a copy, so the parsed document must outlive every reader made from it.
    const InJson& _object;
    std::string _path;
    // Not owned, and handed on to nested readers so that they all add to one list. With a null
    // pointer nothing is collected.
    std::vector<std::string>* _missing;
};

// ---------------------------------------------------------------------------
// Records: each writer beside its reader, keys in the file's order.

OutJson WritePorter(const PorterState& s) {
    // Used for the porterState record and for each entry of deliveryManStates, so a key added here
    // appears in both places.
    OutJson j = OutJson::object();
    j["porterMoney"] = WriteProperty(WriteLN(s.porterMoney.Value()));
    j["porterLevel"] = s.porterLevel;
    j["isDeliveryMan"] = s.isDeliveryMan;
    j["progressDistance"] = WriteProperty(WriteFloat(s.progressDistance.Value()));
    j["zeroLN"] = WriteLN(s.zeroLN);
    j["is_auto"] = s.is_auto;
    j["startTimeDelay"] = WriteFloat(s.startTimeDelay);
    j["id"] = s.id;
    j["simulatedTime"] = WriteProperty(WriteFloat(s.simulatedTime.Value()));
    j["offlineCapacitor"] = WriteLN(s.offlineCapacitor);
    return j;
}

// Lookup is by name, so the order of these calls is free, but each key and its wrapping must match
// WritePorter. A new field needs a line in both functions; without one here it would silently keep
// its default after loading.
void ReadPorter(const ObjectReader& r, PorterState& s) {
    r.LNProperty("porterMoney", s.porterMoney);
    r.Int("porterLevel", s.porterLevel);
    r.Bool("isDeliveryMan", s.isDeliveryMan);
    r.FloatProperty("progressDistance", s.progressDistance);
    r.LN("zeroLN", s.zeroLN);
    r.Bool("is_auto", s.is_auto);
    r.Float("startTimeDelay", s.startTimeDelay);
    r.Int("id", s.id);
    r.FloatProperty("simulatedTime", s.simulatedTime);
    r.LN("offlineCapacitor", s.offlineCapacitor);
}

// ReadCatwalk hands these fields to Int, which takes an int32_t reference.
static_assert(sizeof(int) == sizeof(int32_t), "CatwalkState's int fields are stored as 32-bit integers");

OutJson WriteCatwalk(const CatwalkState& s) {
    OutJson j = OutJson::object();
    j["catwalkMoney"] = WriteProperty(WriteLN(s.catwalkMoney.Value()));
    j["upgradeLevel"] = s.upgradeLevel;
    j["levelCount"] = s.levelCount;
    j["started_at"] = s.started_at;
    j["is_auto"] = s.is_auto;
    j["id"] = s.id;
    j["is_active"] = s.is_active;
    j["prestige"] = WriteLN(s.prestige);
    j["lastSaveTime"] = s.lastSaveTime;
    j["zeroLN"] = WriteLN(s.zeroLN);
    return j;
}

void ReadCatwalk(const ObjectReader& r, CatwalkState& s) {
    r.LNProperty("catwalkMoney", s.catwalkMoney);
    r.Int("upgradeLevel", s.upgradeLevel);
    r.Int("levelCount", s.levelCount);
    r.Int("started_at", s.started_at);
    r.Bool("is_auto", s.is_auto);
    r.Int("id", s.id);
    r.Bool("is_active", s.is_active);
    r.LN("prestige", s.prestige);
    r.Int("lastSaveTime", s.lastSaveTime);
    r.LN("zeroLN", s.zeroLN);
}

OutJson WriteDelivery(const DeliveryState& s) {
    OutJson j = OutJson::object();
    // The spelling is part of the file format. Correcting it would make existing saves lack this
    // key and load the default amount.
    j["warehousMoney"] = WriteProperty(WriteLN(s.warehousMoney.Value()));
    j["zeroLN"] = WriteLN(s.zeroLN);
    return j;
}

void ReadDelivery(const ObjectReader& r, DeliveryState& s) {
    r.LNProperty("warehousMoney", s.warehousMoney);
    r.LN("zeroLN", s.zeroLN);
}

// The cast-free assignments keep integers exact at their own width; only coof needs WriteFloat, to
// avoid the digits of a widened float.
OutJson WriteBooster(const FiniteBooster& b) {
    OutJson j = OutJson::object();
    j["id"] = b.id;
    j["coof"] = WriteFloat(b.coof);
    j["startTime"] = b.startTime;
    j["duration"] = b.duration;
    j["cost"] = b.cost;
    j["count"] = b.count;
    j["description"] = b.description;
    j["timeLeft"] = WriteProperty(b.timeLeft.Value());
    return j;
}

// The two times and timeLeft go through the 64-bit readers, the remaining integers through the
// 32-bit one, which refuses a larger number instead of cutting it.
void ReadBooster(const ObjectReader& r, FiniteBooster& b) {
    r.Int("id", b.id);
    r.Float("coof", b.coof);
    r.Long("startTime", b.startTime);
    r.Long("duration", b.duration);
    r.Int("cost", b.cost);
    r.Int("count", b.count);
    r.String("description", b.description);
    r.LongProperty("timeLeft", b.timeLeft);
}

// currentAmountR has no key, because SetCurrentAmount gives it the same number as currentAmount.
OutJson WriteQuest(const QuestState& q) {
    OutJson j = OutJson::object();
    j["targetAmount"] = q.targetAmount;
    j["currentAmount"] = q.currentAmount;
    j["isLnTarget"] = q.isLnTarget;
    j["lnTargetAmount"] = WriteLN(q.lnTargetAmount);
    j["lnCurrentAmount"] = WriteLN(q.lnCurrentAmount);
    // Stored by number, so renumbering the enum would change the meaning of existing saves.
    j["questType"] = static_cast<int32_t>(q.questType);
    return j;
}

void ReadQuest(const ObjectReader& r, QuestState& q) {
    r.Int("targetAmount", q.targetAmount);
    r.Int("currentAmount", q.currentAmount);
    r.Bool("isLnTarget", q.isLnTarget);
    r.LN("lnTargetAmount", q.lnTargetAmount);
    r.LN("lnCurrentAmount", q.lnCurrentAmount);
    // Kept as stored, also a number the quest chain does not know: it then
    // has no next quest.
    int32_t type = static_cast<int32_t>(q.questType);
    r.Int("questType", type);
    // The enum has int as its fixed underlying type, so a cast from an unlisted number is well
    // defined. A stored 40 stays 40, and GetNextQuestType answers undefined for it.
    q.questType = static_cast<QuestType>(type);
}

// Records that are not set are written at their defaults, lists as [].
OutJson WriteGame(const GameState& g) {
    OutJson j = OutJson::object();
    j["gameKey"] = g.gameKey;
    j["playerMoney"] = WriteProperty(WriteLN(g.playerMoney.Value()));
    j["buildRocketProgress"] = WriteProperty(WriteLN(g.buildRocketProgress.Value()));
    // An unset record becomes a default one in the file, so after a round trip it comes back as
    // set. The same holds for DeliveryState and questState.
    j["porterState"] = WritePorter(g.porterState ? *g.porterState : PorterState{});
    OutJson lines = OutJson::array();
    // An unset list and an empty one both end up as []. Entries are dereferenced without a test,
    // so a list must hold no null pointers; this goes for the delivery men and boosters too.
    if (g.catwalkStates) {
        for (const auto& c : *g.catwalkStates) {
            lines.push_back(WriteCatwalk(*c));
        }
    }
    // Moved, not copied, as the local array is not needed again.
    j["catwalkStates"] = std::move(lines);
    OutJson men = OutJson::array();
    if (g.deliveryManStates) {
        for (const auto& p : *g.deliveryManStates) {
            men.push_back(WritePorter(*p));
        }
    }
    j["deliveryManStates"] = std::move(men);
    j["DeliveryState"] = WriteDelivery(g.DeliveryState ? *g.DeliveryState : DeliveryState{});
    j["file_updated_time"] = g.file_updated_time;
    OutJson boosters = OutJson::array();
    for (const auto& b : g.finiteBoosters) {
        boosters.push_back(WriteBooster(*b));
    }
    j["finiteBoosters"] = std::move(boosters);
    j["zeroLN"] = WriteLN(g.zeroLN);
    j["questState"] = WriteQuest(g.questState ? *g.questState : QuestState{});
    j["lineUpgradeCounter"] = g.lineUpgradeCounter;
    j["liftUpgradeCounter"] = g.liftUpgradeCounter;
    j["shopUpgradeCounter"] = g.shopUpgradeCounter;
    j["rocketStageCount"] = g.rocketStageCount;
    return j;
}

// Fills g step by step and may throw halfway, leaving it partly read. Read therefore passes a
// fresh state and drops it on an error.
void ReadGame(const ObjectReader& r, GameState& g) {
    r.String("gameKey", g.gameKey);
    r.LNProperty("playerMoney", g.playerMoney);
    r.LNProperty("buildRocketProgress", g.buildRocketProgress);
    r.Record("porterState", [&](const ObjectReader& e) {
        // Created only inside the callback, so an absent or null record leaves the pointer as it
        // was.
        g.porterState = std::make_unique<PorterState>();
        ReadPorter(e, *g.porterState);
    });
    // An empty list is what an absent one is written as; reading it back as
    // absent lets validation create the lines and the first delivery man
    // instead of leaving a game without them.
    GameState::CatwalkList lines;
    r.List("catwalkStates", [&](const ObjectReader& e) {
        auto c = std::make_unique<CatwalkState>();
        ReadCatwalk(e, *c);
        // Added after all its fields were read, in file order, so list positions survive a round
        // trip.
        lines.push_back(std::move(c));
    });
    if (!lines.empty()) {
        g.catwalkStates = std::move(lines);
    }
    GameState::PorterList men;
    r.List("deliveryManStates", [&](const ObjectReader& e) {
        auto p = std::make_unique<PorterState>();
        ReadPorter(e, *p);
        men.push_back(std::move(p));
    });
    if (!men.empty()) {
        g.deliveryManStates = std::move(men);
    }
    r.Record("DeliveryState", [&](const ObjectReader& e) {
        g.DeliveryState = std::make_unique<DeliveryState>();
        ReadDelivery(e, *g.DeliveryState);
    });
    r.Int("file_updated_time", g.file_updated_time);
    // Boosters are appended straight to g, without the detour through a local list: here absent
    // and empty need no distinction. Anything g already held would stay in front of them.
    r.List("finiteBoosters", [&](const ObjectReader& e) {
        auto b = std::make_unique<FiniteBooster>();
        ReadBooster(e, *b);
        g.finiteBoosters.push_back(std::move(b));
    });
    r.LN("zeroLN", g.zeroLN);
    r.Record("questState", [&](const ObjectReader& e) {
        g.questState = std::make_unique<QuestState>();
        ReadQuest(e, *g.questState);
    });
    r.Int("lineUpgradeCounter", g.lineUpgradeCounter);
    r.Int("liftUpgradeCounter", g.liftUpgradeCounter);
    r.Int("shopUpgradeCounter", g.shopUpgradeCounter);
    r.Int("rocketStageCount", g.rocketStageCount);
}

}  // namespace

// The indent of -1 puts everything on one line without added spaces. Output is UTF-8, not escaped
// to ASCII.
std::string SaveDocument::Write(const GameState& state) {
    // Texts that are not valid UTF-8 are written with replacement characters
    // rather than failing the save.
    return WriteGame(state).dump(-1, ' ', false, OutJson::error_handler_t::replace);
}

// Malformed text and refused fields come back as result.error, not as exceptions. Missing keys are
// no error: the state is still delivered and the paths are listed beside it. After a refusal,
// missingKeys may hold what was noted up to that point.
LoadResult SaveDocument::Read(std::string_view json) {
    LoadResult result;
    InJson doc;
    try {
        // Parsing by iterators needs no terminating zero in the view. Empty input and extra text
        // after the document both count as parse errors.
        doc = InJson::parse(json.begin(), json.end());
    } catch (const InJson::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        // Only the first "] " is looked for, so later brackets in the message survive; without a
        // match the whole text is kept.
        const auto end = what.find("] ");
        result.error = "not JSON: " + (end == std::string::npos ? what : what.substr(end + 2));
        return result;
    } catch (const InJson::exception& e) {
        // A number beyond the double range (1e999) and the like.
        std::string what = e.what();
        const auto end = what.find("] ");
        result.error = "not JSON: " + (end == std::string::npos ? what : what.substr(end + 2));
        return result;
    }
    try {
        auto state = std::make_unique<GameState>();
        ReadGame(ObjectReader(doc, "", &result.missingKeys), *state);
        // Handed over only after ReadGame has finished, so a refused document never leaves a
        // half-filled state in the result.
        result.state = std::move(state);
    } catch (const DocumentError& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace rf
