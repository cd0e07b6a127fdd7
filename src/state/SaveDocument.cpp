/*
 * Turns the game into the save file's JSON text and back. Writing streams a SaveSnapshot through
 * DocumentText without building a tree of the document; reading parses the text into a tree and
 * walks it with ObjectReader into a new GameState. Each record's writer stands beside its reader,
 * and the two must agree on the keys: one known to the writer alone is ignored on loading. A
 * missing key keeps the target's default and is noted, while a wrong type or a number out of range
 * throws DocumentError, which Read turns into an error text for the whole document.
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

using InJson = nlohmann::json;

// ---------------------------------------------------------------------------
// Writing: the compact text straight from the snapshot, in the bytes the
// JSON library's compact dump has always given the file (its number form,
// its escaping of texts).

class DocumentText {
public:
    explicit DocumentText(std::string& out) : _out(out) {}

    void Open() { _out.push_back('{'); }
    void Close() { _out.push_back('}'); }
    void OpenList() { _out.push_back('['); }
    void CloseList() { _out.push_back(']'); }

    // A key, after a comma unless it opens its record.
    void Key(std::string_view key) {
        Separate();
        _out.push_back('"');
        // Appended without escaping, so a key must be plain text free of quotes, backslashes and
        // control characters.
        _out.append(key);
        _out.append("\":");
    }
    // Before each element of a list but the first.
    void Separate() {
        // The last character tells whether a comma is due, so no nesting depth is kept: after
        // {"id":3 one is added, after a bare { none. A text value cannot mislead this, as it ends
        // in its closing quote. The output must not be empty here, which holds because Open or
        // OpenList comes before the first key or element.
        if (_out.back() != '{' && _out.back() != '[') _out.push_back(',');
    }

    void Int(int64_t v) {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room. No terminator is written; the end pointer gives the length.
        char buf[24];
        const auto written = std::to_chars(buf, buf + sizeof buf, v).ptr;
        _out.append(buf, written);
    }
    void Bool(bool v) { _out.append(v ? "true" : "false"); }

    // JSON has no NaN or infinity; null would make the save unreadable.
    void Double(double d) {
        if (!std::isfinite(d)) d = 0.0;
        char buf[64];
        // The library's own digit routine keeps the bytes equal to those of its dump, down to 5
        // being written as 5.0. It accepts finite numbers only, so the test above has to come
        // first.
        char* const written = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
        _out.append(buf, written);
    }
    // A float as the float's own shortest form (0.1f as 0.1, not as its
    // widened double 0.10000000149011612): the shortest digits that
    // round-trip the float, written as the double those digits name.
    void Float(float f) {
        if (!std::isfinite(f)) f = 0.0f;
        char buf[32];
        char* const written = floatchars::Shortest(buf, buf + sizeof buf, f);
        double d = 0.0;
        floatchars::Parse(buf, written, d);
        Double(d);
    }
    // Texts that are not valid UTF-8 are written with replacement characters
    // rather than failing the save.
    void Text(const std::string& s) { _out.append(InJson(s).dump(-1, ' ', false, InJson::error_handler_t::replace)); }

    // {"coefficient":...,"magnitude":...}; a non-finite amount as zero.
    void LN(const LargeNumber& n) {
        // Both halves go to zero together, so a lost amount does not leave its magnitude behind:
        // NaN with magnitude 7 becomes coefficient 0.0 and magnitude 0.
        const bool finite = std::isfinite(n.coefficient);
        Open();
        Key("coefficient");
        Double(finite ? n.coefficient : 0.0);
        Key("magnitude");
        Int(finite ? n.magnitude : 0);
        Close();
    }
    // Observable fields are objects holding "value".
    template <class Write>
    void Property(Write&& write) {
        // write() runs between the key and the closing brace, so it must append exactly one value
        // for the text to stay JSON.
        Open();
        Key("value");
        write();
        Close();
    }

private:
    std::string& _out;
};

// ---------------------------------------------------------------------------
// Reading values

// Refuses the document; caught once in Read.
struct DocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

[[noreturn]] void WrongType(const std::string& path, const char* expected, const InJson& found) {
    // Names the JSON kind found, not its content: a text in place of the cash coefficient gives
    // wrong type at "playerMoney.value.coefficient": expected a number, found string.
    throw DocumentError("wrong type at " + Quoted(path) + ": expected " + expected + ", found " + found.type_name());
}

// An integral JSON number as int64, or an error naming the field. Integral
// floats (5.0) are accepted; fractions are not.
int64_t ReadInteger(const InJson& v, const std::string& path, int64_t lo, int64_t hi, const char* what) {
    // Throws on every call, so the return after each use is reached only by a value in range.
    const auto outOfRange = [&](const std::string& shown) {
        throw DocumentError("value out of range at " + Quoted(path) + ": " + shown + " does not fit " + what);
    };
    // Tested before the signed case, because the library counts unsigned numbers as integers too,
    // and fetching one above the int64 maximum as int64 would turn it negative. Only the upper
    // bound matters here, as both callers pass a negative lower one. For a 32-bit field,
    // 3000000000 is refused and 2147483647 passes.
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
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A fraction differs from its truncated self, so 5.5 is refused here while 5.0 goes on to
        // the range test.
        if (std::trunc(d) != d) {
            throw DocumentError("not an integer at " + Quoted(path) + ": " + v.dump());
        }
        // Both bounds are exact doubles for int32; for int64 the upper bound
        // rounds up to 2^63, which is itself out of range, hence >=.
        if (d < static_cast<double>(lo) || d >= static_cast<double>(hi) + 1.0) {
            outOfRange(v.dump());
        }
        // Converting a double that does not fit int64 is undefined behaviour, so the range test
        // must stay ahead of this cast. For a 32-bit field it lets 2147483647.0 through and stops
        // 2147483648.0.
        return static_cast<int64_t>(d);
    }
    WrongType(path, "an integer", v);
}

int32_t ReadInt32(const InJson& v, const std::string& path) {
    return static_cast<int32_t>(ReadInteger(v, path, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max(), "a 32-bit integer"));
}

int64_t ReadInt64(const InJson& v, const std::string& path) {
    return ReadInteger(v, path, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                       "a 64-bit integer");
}

double ReadDouble(const InJson& v, const std::string& path) {
    // Whole JSON numbers are accepted along with fractions, so 5 and 5.0 read alike. An integer
    // beyond 2^53 may be rounded to a neighbouring double.
    if (!v.is_number()) {
        WrongType(path, "a number", v);
    }
    return v.get<double>();
}

float ReadFloat(const InJson& v, const std::string& path) {
    const double d = ReadDouble(v, path);
    // Tested before narrowing, since a double outside the float range has no defined conversion:
    // 1e39 is refused. Extra digits are no error; they are rounded, and the 0.1 that Float writes
    // for 0.1f comes back as 0.1f.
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
        // Checked once on construction, so the lookups can rely on having an object. The top level
        // has no path to quote and therefore gets its own wording.
        if (!_object.is_object()) {
            if (_path.empty()) {
                throw DocumentError(std::string("wrong type at the top level: expected an object, found ") +
                                    _object.type_name());
            }
            WrongType(_path, "an object", _object);
        }
    }

    // The pattern of the plain readers: an absent key leaves `out` alone, and `out` is assigned
    // only after the value has passed its checks. A null is not absence here: the key is found,
    // and the conversion refuses null as a wrong type. Only Record and List treat null as missing.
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

    void Bool(const char* key, bool& out) const {
        if (const InJson* v = Find(key)) {
            // Numbers do not stand in for booleans: a stored 0 or 1 refuses the document.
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
            ObjectReader n(*v, PathOf(key), _missing);
            // Both halves start from the target's present value, so a pair that lacks its
            // magnitude keeps the old one and has that key noted as missing. Raw then joins the
            // two as they are stored.
            double c = out.coefficient;
            int32_t m = out.magnitude;
            if (const InJson* cv = n.Find("coefficient")) {
                c = ReadDouble(*cv, n.PathOf("coefficient"));
            }
            n.Int("magnitude", m);
            out = LargeNumber::Raw(c, m);
        }
    }

    // Observable fields are objects holding "value".
    void LNProperty(const char* key, LNReactiveProperty& out) const {
        if (const InJson* v = Find(key)) {
            // Read into a copy and set once, so the property goes straight from its old amount to
            // the finished one. If the object lacks "value", the copy still holds the old amount
            // and that is what is set again.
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
        // Elements are named by index, counted from zero, so a bad id in the third line is
        // reported at "catwalkStates[2].id".
        const std::string path = PathOf(key);
        if (!v->is_array()) {
            WrongType(path, "a list", *v);
        }
        for (std::size_t i = 0; i < v->size(); ++i) {
            // The reader's constructor refuses an element that is not an object. A null element
            // therefore fails the load, although a null in place of the whole list counts as
            // absent.
            read(ObjectReader((*v)[i], path + "[" + std::to_string(i) + "]", _missing));
        }
        return true;
    }

private:
    // Notes an absent key itself, so the plain readers need no branch for it. The pointer leads
    // into the parsed tree and may point at a JSON null, which is not the same as a null pointer.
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

    std::string PathOf(const char* key) const { return _path.empty() ? std::string(key) : _path + "." + key; }

    // Refers into the parsed tree instead of copying it, so a reader must not outlive the
    // document; Read holds that for the whole walk.
    const InJson& _object;
    std::string _path;
    // Shared by all nested readers, so the paths of one load gather in a single list. When null,
    // nothing is collected.
    std::vector<std::string>* _missing;
};

// ---------------------------------------------------------------------------
// Records: each writer beside its reader, keys in the file's order.

void WritePorter(DocumentText& w, const SaveSnapshot::Porter& s) {
    // Serves the lift and each delivery man alike. The order of keys fixes the bytes of the file
    // but does not matter for loading, because ReadPorter looks each key up by name.
    w.Open();
    w.Key("porterMoney");
    w.Property([&] { w.LN(s.porterMoney); });
    w.Key("porterLevel");
    w.Int(s.porterLevel);
    w.Key("isDeliveryMan");
    w.Bool(s.isDeliveryMan);
    w.Key("progressDistance");
    w.Property([&] { w.Float(s.progressDistance); });
    w.Key("zeroLN");
    w.LN(s.zeroLN);
    w.Key("is_auto");
    w.Bool(s.is_auto);
    w.Key("startTimeDelay");
    w.Float(s.startTimeDelay);
    w.Key("id");
    w.Int(s.id);
    w.Key("simulatedTime");
    w.Property([&] { w.Float(s.simulatedTime); });
    w.Key("offlineCapacitor");
    w.LN(s.offlineCapacitor);
    w.Close();
}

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

static_assert(sizeof(int) == sizeof(int32_t), "CatwalkState's int fields are stored as 32-bit integers");

void WriteCatwalk(DocumentText& w, const SaveSnapshot::Line& s) {
    w.Open();
    w.Key("catwalkMoney");
    w.Property([&] { w.LN(s.catwalkMoney); });
    w.Key("upgradeLevel");
    w.Int(s.upgradeLevel);
    w.Key("levelCount");
    w.Int(s.levelCount);
    w.Key("started_at");
    w.Int(s.started_at);
    w.Key("is_auto");
    w.Bool(s.is_auto);
    w.Key("id");
    w.Int(s.id);
    w.Key("is_active");
    w.Bool(s.is_active);
    w.Key("prestige");
    w.LN(s.prestige);
    w.Key("lastSaveTime");
    w.Int(s.lastSaveTime);
    w.Key("zeroLN");
    w.LN(s.zeroLN);
    w.Close();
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

void WriteDelivery(DocumentText& w, const SaveSnapshot& s) {
    w.Open();
    // The key must keep this spelling in writer and reader alike: under another one, the stock in
    // existing saves would count as missing and load as its default. The snapshot carries the
    // warehouse fields directly, which is why this writer takes the whole of it.
    w.Key("warehousMoney");
    w.Property([&] { w.LN(s.warehousMoney); });
    w.Key("zeroLN");
    w.LN(s.warehouseZeroLN);
    w.Close();
}

void ReadDelivery(const ObjectReader& r, DeliveryState& s) {
    r.LNProperty("warehousMoney", s.warehousMoney);
    r.LN("zeroLN", s.zeroLN);
}

void WriteBooster(DocumentText& w, const SaveSnapshot::Booster& b) {
    w.Open();
    w.Key("id");
    w.Int(b.id);
    w.Key("coof");
    w.Float(b.coof);
    w.Key("startTime");
    w.Int(b.startTime);
    w.Key("duration");
    w.Int(b.duration);
    w.Key("cost");
    w.Int(b.cost);
    w.Key("count");
    w.Int(b.count);
    w.Key("description");
    w.Text(b.description);
    w.Key("timeLeft");
    w.Property([&] { w.Int(b.timeLeft); });
    w.Close();
}

void ReadBooster(const ObjectReader& r, FiniteBooster& b) {
    r.Int("id", b.id);
    r.Float("coof", b.coof);
    // The writer uses Int for whole numbers of either width; on reading, the field's own width
    // decides. A startTime of 3000000000 is taken by Long, while a cost of that size is refused by
    // Int.
    r.Long("startTime", b.startTime);
    r.Long("duration", b.duration);
    r.Int("cost", b.cost);
    r.Int("count", b.count);
    r.String("description", b.description);
    r.LongProperty("timeLeft", b.timeLeft);
}

void WriteQuest(DocumentText& w, const SaveSnapshot::Quest& q) {
    w.Open();
    w.Key("targetAmount");
    w.Int(q.targetAmount);
    w.Key("currentAmount");
    w.Int(q.currentAmount);
    w.Key("isLnTarget");
    w.Bool(q.isLnTarget);
    w.Key("lnTargetAmount");
    w.LN(q.lnTargetAmount);
    w.Key("lnCurrentAmount");
    w.LN(q.lnCurrentAmount);
    w.Key("questType");
    w.Int(q.questType);
    w.Close();
}

void ReadQuest(const ObjectReader& r, QuestState& q) {
    r.Int("targetAmount", q.targetAmount);
    // Fills the plain field only. The observable currentAmountR is not part of the file and
    // changes through SetCurrentAmount.
    r.Int("currentAmount", q.currentAmount);
    r.Bool("isLnTarget", q.isLnTarget);
    r.LN("lnTargetAmount", q.lnTargetAmount);
    r.LN("lnCurrentAmount", q.lnCurrentAmount);
    // Kept as stored, also a number the quest chain does not know: it then
    // has no next quest.
    int32_t type = static_cast<int32_t>(q.questType);
    r.Int("questType", type);
    // The enum is based on int, so the cast is defined for every 32-bit number. A stored 99 stays
    // 99, and GetNextQuestType then finds 100 past the last quest and answers undefined.
    q.questType = static_cast<QuestType>(type);
}

template <class Item, class WriteItem>
void WriteList(DocumentText& w, const std::vector<Item>& items, WriteItem&& write) {
    w.OpenList();
    for (const Item& item : items) {
        // Keys bring their own comma, but list elements do not, so it is asked for here. The first
        // element follows the opening bracket and gets none; an empty list comes out as [].
        w.Separate();
        write(w, item);
    }
    w.CloseList();
}

void WriteGame(DocumentText& w, const SaveSnapshot& g) {
    w.Open();
    w.Key("gameKey");
    w.Text(g.gameKey);
    w.Key("playerMoney");
    w.Property([&] { w.LN(g.playerMoney); });
    w.Key("buildRocketProgress");
    w.Property([&] { w.LN(g.buildRocketProgress); });
    w.Key("porterState");
    // The snapshot holds the lift, the warehouse and the quest as values, not pointers, so their
    // records are written every time.
    WritePorter(w, g.porterState);
    w.Key("catwalkStates");
    WriteList(w, g.catwalkStates, WriteCatwalk);
    w.Key("deliveryManStates");
    WriteList(w, g.deliveryManStates, WritePorter);
    w.Key("DeliveryState");
    WriteDelivery(w, g);
    w.Key("file_updated_time");
    w.Int(g.file_updated_time);
    w.Key("finiteBoosters");
    WriteList(w, g.finiteBoosters, WriteBooster);
    w.Key("zeroLN");
    w.LN(g.zeroLN);
    w.Key("questState");
    WriteQuest(w, g.questState);
    w.Key("lineUpgradeCounter");
    w.Int(g.lineUpgradeCounter);
    w.Key("liftUpgradeCounter");
    w.Int(g.liftUpgradeCounter);
    w.Key("shopUpgradeCounter");
    w.Int(g.shopUpgradeCounter);
    w.Key("rocketStageCount");
    w.Int(g.rocketStageCount);
    w.Close();
}

void ReadGame(const ObjectReader& r, GameState& g) {
    r.String("gameKey", g.gameKey);
    r.LNProperty("playerMoney", g.playerMoney);
    r.LNProperty("buildRocketProgress", g.buildRocketProgress);
    r.Record("porterState", [&](const ObjectReader& e) {
        // Created only when the file holds a record, so a lift missing from the save stays a null
        // pointer that later code can tell from a lift at its defaults.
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
    // Treated as the lines are: a stored [] leaves deliveryManStates unset.
    if (!men.empty()) {
        g.deliveryManStates = std::move(men);
    }
    r.Record("DeliveryState", [&](const ObjectReader& e) {
        g.DeliveryState = std::make_unique<DeliveryState>();
        ReadDelivery(e, *g.DeliveryState);
    });
    r.Int("file_updated_time", g.file_updated_time);
    r.List("finiteBoosters", [&](const ObjectReader& e) {
        auto b = std::make_unique<FiniteBooster>();
        ReadBooster(e, *b);
        // Added to the game directly, unlike lines and delivery men: having no boosters is an
        // ordinary state, so an empty list needs no separate meaning.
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

std::string SaveDocument::Write(const SaveSnapshot& snapshot) {
    // With 10 lines and 3 delivery men the reservation below is 1024 + 320 * 13 = 5184 bytes. It
    // is only a hint: boosters or long texts may exceed it, and the string then grows by itself.
    std::string text;
    // About what a late factory writes, so the text seldom grows on the way.
    text.reserve(1024 + 320 * (snapshot.catwalkStates.size() + snapshot.deliveryManStates.size()));
    DocumentText w(text);
    WriteGame(w, snapshot);
    return text;
}

std::string SaveDocument::Write(const GameState& state) {
    // The snapshot is taken once, so the warning's count and the written text describe the same
    // moment of the game.
    const SaveSnapshot snapshot = SaveSnapshot::Of(state);
    WarnNonFinite(snapshot);
    return Write(snapshot);
}

void SaveDocument::WarnNonFinite(const SaveSnapshot& snapshot) {
    // Kept apart from writing: the overload that takes a snapshot does not log, so a caller using
    // it directly has to call this for the warning.
    if (snapshot.nonFiniteAmounts > 0) {
        Log::Warning("save document: " + std::to_string(snapshot.nonFiniteAmounts) +
                     " non-finite amount(s) written as zero");
    }
}

LoadResult SaveDocument::Read(std::string_view json) {
    // Bad content is reported in the result, not thrown: either `state` is set, or it stays null
    // and `error` says why.
    LoadResult result;
    InJson doc;
    try {
        doc = InJson::parse(json.begin(), json.end());
    } catch (const InJson::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        const auto end = what.find("] ");
        // Cuts after the first "] ", both characters included; a message without that mark is kept
        // whole.
        result.error = "not JSON: " + (end == std::string::npos ? what : what.substr(end + 2));
        return result;
    } catch (const InJson::exception& e) {
        // A number beyond the double range (1e999) and the like.
        std::string what = e.what();
        // The library reports such a number as out_of_range, not as parse_error, hence this second
        // handler. It must stay below the first, because parse_error derives from this class and
        // would be caught here instead.
        const auto end = what.find("] ");
        result.error = "not JSON: " + (end == std::string::npos ? what : what.substr(end + 2));
        return result;
    }
    try {
        // Filled as a local, so an error halfway destroys the partly read game and the result
        // carries no state.
        auto state = std::make_unique<GameState>();
        // The empty path marks the top level, so keys there are named without a leading dot.
        ReadGame(ObjectReader(doc, "", &result.missingKeys), *state);
        result.state = std::move(state);
    } catch (const DocumentError& e) {
        // Keys noted as missing before the error remain in missingKeys, so after a failure that
        // list covers only the part that was read.
        result.error = e.what();
    }
    return result;
}

}  // namespace rf
