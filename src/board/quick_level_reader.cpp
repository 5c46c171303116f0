// The quick reader of level containers (see level_container_readers.h). Its values must read as the
// full reader's JSON library reads them, bit for bit: the number rules below follow that library's
// (a whole number without a sign is unsigned, with one signed, either one too large for 64 bits is
// a double; a double is the correctly rounded value of its text). Whenever it is unsure, it gives
// the file to the full reader instead of guessing.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "board/level_container_readers.h"
#include "board/level_record_checker.h"

namespace bs {

namespace {

// One JSON value of a record. The values inside an array or object follow it in the record's list,
// each with everything inside it, so the next one is `span` entries further on.
struct QuickValue {
    enum class Kind : uint8_t { Null, False, True, Signed, Unsigned, Double, Text, Array, Object };
    Kind kind = Kind::Null;
    uint32_t count = 0;    // elements or members
    uint32_t span = 1;     // entries taken by this value and everything inside it
    std::string_view key;  // as a member of an object
    std::string_view text;
    union {
        int64_t i;
        uint64_t u;
        double d;
    } number{};
};

struct QuickAccess {
    using Value = QuickValue;
    using Kind = QuickValue::Kind;
    static bool isObject(const Value& v) { return v.kind == Kind::Object; }
    static bool isArray(const Value& v) { return v.kind == Kind::Array; }
    static bool isNumber(const Value& v) { return v.kind == Kind::Signed || v.kind == Kind::Unsigned || v.kind == Kind::Double; }
    static bool isWholeNumber(const Value& v) { return v.kind == Kind::Signed || v.kind == Kind::Unsigned; }
    static bool isUnsigned(const Value& v) { return v.kind == Kind::Unsigned; }
    static bool isText(const Value& v) { return v.kind == Kind::Text; }
    static bool isTrueOrFalse(const Value& v) { return v.kind == Kind::True || v.kind == Kind::False; }
    static const Value* member(const Value& object, const char* key) {
        const Value* m = &object + 1;
        for (uint32_t n = 0; n < object.count; ++n, m += m->span)
            if (m->key == key) return m;
        return nullptr;
    }
    static size_t count(const Value& array) { return array.count; }
    static const Value& element(const Value& array, size_t index) {
        const Value* e = &array + 1;
        for (size_t n = 0; n < index; ++n) e += e->span;
        return *e;
    }
    static double asDouble(const Value& v) {
        if (v.kind == Kind::Signed) return double(v.number.i);
        if (v.kind == Kind::Unsigned) return double(v.number.u);
        return v.number.d;
    }
    static uint64_t asUnsigned(const Value& v) { return v.number.u; }
    static int64_t asSigned(const Value& v) { return v.kind == Kind::Unsigned ? int64_t(v.number.u) : v.number.i; }
    static std::string asText(const Value& v) { return std::string(v.text); }
    static bool asBool(const Value& v) { return v.kind == Kind::True; }
};

// Bounds on one record, far above any real one (a few hundred values, six levels deep), so a
// damaged file cannot make the quick reader slow or large: past them the full reader takes over.
constexpr size_t kMostValuesPerRecord = 16384;
constexpr uint32_t kMostMembersPerObject = 64;
constexpr int kDeepestValue = 16;

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the JSON text front to back; every read returns false where the full reader must decide.
class QuickJson {
public:
    explicit QuickJson(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    // Skips space, then takes `c` if it comes next.
    bool take(char c) {
        skipSpace();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool atEnd() {
        skipSpace();
        return at_ == end_;
    }

    // A text of printable ASCII without escapes, after space.
    bool text(std::string_view& out) {
        if (!take('"')) return false;
        const char* start = at_;
        while (at_ != end_) {
            const char c = *at_;
            if (c == '"') {
                out = std::string_view(start, size_t(at_ - start));
                ++at_;
                return true;
            }
            if (c < 0x20 || c > 0x7e || c == '\\') return false;
            ++at_;
        }
        return false;
    }

    // One value, and everything inside it, appended to `values`.
    bool value(std::vector<QuickValue>& values, int depth = 0) {
        skipSpace();
        if (at_ == end_ || depth > kDeepestValue || values.size() >= kMostValuesPerRecord) return false;
        const size_t self = values.size();
        values.emplace_back();
        switch (*at_) {
            case '{': return object(values, self, depth);
            case '[': return array(values, self, depth);
            case '"': {
                values[self].kind = QuickValue::Kind::Text;
                return text(values[self].text);
            }
            case 't': return literal("true", QuickValue::Kind::True, values[self]);
            case 'f': return literal("false", QuickValue::Kind::False, values[self]);
            case 'n': return literal("null", QuickValue::Kind::Null, values[self]);
            default: return number(values[self]);
        }
    }

private:
    bool literal(const char* word, QuickValue::Kind kind, QuickValue& v) {
        const size_t n = std::strlen(word);
        if (size_t(end_ - at_) < n || std::memcmp(at_, word, n) != 0) return false;
        at_ += n;
        v.kind = kind;
        return true;
    }

    bool object(std::vector<QuickValue>& values, size_t self, int depth) {
        values[self].kind = QuickValue::Kind::Object;
        ++at_;
        if (!take('}')) {
            do {
                std::string_view key;
                if (!text(key) || !take(':')) return false;
                // The JSON library keeps the last of a repeated key; such a file is left to it.
                for (size_t m = self + 1; m < values.size(); m += values[m].span)
                    if (values[m].key == key) return false;
                const size_t member = values.size();
                if (!value(values, depth + 1)) return false;
                values[member].key = key;
                if (++values[self].count > kMostMembersPerObject) return false;
            } while (take(','));
            if (!take('}')) return false;
        }
        values[self].span = uint32_t(values.size() - self);
        return true;
    }

    bool array(std::vector<QuickValue>& values, size_t self, int depth) {
        values[self].kind = QuickValue::Kind::Array;
        ++at_;
        if (!take(']')) {
            do {
                if (!value(values, depth + 1)) return false;
                ++values[self].count;
            } while (take(','));
            if (!take(']')) return false;
        }
        values[self].span = uint32_t(values.size() - self);
        return true;
    }

    // JSON's number grammar. Short numbers are worked out here exactly: a whole number of up to 18
    // digits, or up to 15 significant digits times an exact power of ten, which one correctly rounded
    // multiplication or division turns into the nearest double. Longer ones go to the C library
    // as the JSON library does it.
    bool number(QuickValue& v) {
        const char* start = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !isDigit(*at_)) return false;
        uint64_t digits = 0;
        int count = 0, exponent = 0;
        const auto digit = [&](int scale) {
            if (count < 19) {
                digits = digits * 10 + uint64_t(*at_ - '0');
                exponent += scale;
            }
            ++count;
            ++at_;
        };
        if (*at_ == '0')
            ++at_;
        else
            while (at_ != end_ && isDigit(*at_)) digit(0);
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !isDigit(*at_)) return false;
            while (at_ != end_ && isDigit(*at_)) digit(-1);
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            const bool down = at_ != end_ && *at_ == '-';
            if (at_ != end_ && (*at_ == '-' || *at_ == '+')) ++at_;
            if (at_ == end_ || !isDigit(*at_)) return false;
            int e = 0;
            while (at_ != end_ && isDigit(*at_)) {
                if (e < 100000) e = e * 10 + (*at_ - '0');
                ++at_;
            }
            exponent += down ? -e : e;
        }
        if (whole && count <= 18) {
            if (negative) {
                v.kind = QuickValue::Kind::Signed;
                v.number.i = -int64_t(digits);
            } else {
                v.kind = QuickValue::Kind::Unsigned;
                v.number.u = digits;
            }
            return true;
        }
        if (!whole && count <= 15 && exponent >= -22 && exponent <= 22) {
            const double m = double(digits);
            const double d = exponent < 0 ? m / kExactPowersOfTen[-exponent] : m * kExactPowersOfTen[exponent];
            v.kind = QuickValue::Kind::Double;
            v.number.d = negative ? -d : d;
            return true;
        }
        return longNumber(std::string_view(start, size_t(at_ - start)), whole, negative, v);
    }

    bool longNumber(std::string_view token, bool whole, bool negative, QuickValue& v) {
        char buffer[72];
        if (token.size() >= sizeof buffer) return false;
        // The C library reads the decimal point of the current locale.
        const char point = *std::localeconv()->decimal_point;
        for (size_t i = 0; i < token.size(); ++i) buffer[i] = token[i] == '.' ? point : token[i];
        buffer[token.size()] = '\0';
        if (whole) {
            errno = 0;
            if (negative) {
                const long long n = std::strtoll(buffer, nullptr, 10);
                if (errno == 0) {
                    v.kind = QuickValue::Kind::Signed;
                    v.number.i = n;
                    return true;
                }
            } else {
                const unsigned long long n = std::strtoull(buffer, nullptr, 10);
                if (errno == 0) {
                    v.kind = QuickValue::Kind::Unsigned;
                    v.number.u = n;
                    return true;
                }
            }
        }
        const double d = std::strtod(buffer, nullptr);
        // Beyond double precision: the full reader says so for the record it is in.
        if (!std::isfinite(d)) return false;
        v.kind = QuickValue::Kind::Double;
        v.number.d = d;
        return true;
    }

    const char* at_;
    const char* end_;
};

std::optional<LevelFileResult> readQuickly(std::string_view text, const std::string& fileName, const SlotLayout& layout) {
    QuickJson json(text);
    std::string_view key;
    if (!json.take('{') || !json.text(key) || key != "levelItems" || !json.take(':') || !json.take('[')) return {};
    LevelFileResult result;
    result.items.resize(size_t(kRecordsPerContainer));
    level_records::RecordChecker<QuickAccess> checker(fileName, layout);
    std::vector<QuickValue> values;
    values.reserve(1024);
    int records = 0;
    do {
        if (records == kRecordsPerContainer) return {};
        values.clear();
        if (!json.value(values)) return {};
        LevelItem& item = result.items[size_t(records)];
        if (!checker.record(values.front(), records, item)) {
            item = {};
            result.refused.push_back({records, checker.error()});
        }
        ++records;
    } while (json.take(','));
    if (records != kRecordsPerContainer || !json.take(']') || !json.take('}') || !json.atEnd()) return {};
    return result;
}

}  // namespace

std::optional<LevelFileResult> readLevelContainerQuickly(std::string_view text, const std::string& fileName,
                                                         const SlotLayout& layout) {
    try {
        return readQuickly(text, fileName, layout);
    } catch (const std::exception&) {
        return {};  // the full reader has its own last line of defence
    }
}

}  // namespace bs
