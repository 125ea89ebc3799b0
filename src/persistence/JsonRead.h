#pragma once
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/reflect/Json.h"

namespace game {

// A whole number as an int. Values beyond an int's range are clamped to it (and `clamped`
// set): converting them as they are is undefined, and a hand-edited 1e10 must not turn into
// some other number. False for anything that is not a whole number.
inline bool ReadInt(const engine::Json& j, int& out, bool* clamped = nullptr) {
    double d = 0.0;
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        d = u > static_cast<uint64_t>(INT_MAX) ? 1e300 : static_cast<double>(u);
    } else if (j.is_number_integer()) {
        d = static_cast<double>(j.get<int64_t>());
    } else if (j.is_number_float()) {
        d = j.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d) return false;
    } else {
        return false;
    }
    const bool beyond = d > INT_MAX || d < INT_MIN;
    out = d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : static_cast<int>(d);
    if (clamped) *clamped = beyond;
    return true;
}

// Reads named members of a stored object into fields: a missing member keeps the field's
// value, a member of the wrong type fails the whole read (the text is not ours to guess at).
class JsonRead {
public:
    JsonRead(const engine::Json& obj, std::string& error, std::string where)
        : obj_(obj), error_(error), where_(std::move(where)) {}

    bool ok() const { return ok_; }

    const engine::Json* Member(const char* name) {
        if (!ok_ || !obj_.is_object()) return nullptr;
        auto it = obj_.find(name);
        return it == obj_.end() ? nullptr : &*it;
    }

    void Fail(const std::string& name, const char* expected) {
        if (!ok_) return;
        ok_ = false;
        error_ = where_ + "." + name + ": expected " + expected;
    }

    void Get(const char* name, int& v) {
        if (const engine::Json* m = Member(name)) {
            bool clamped = false;
            if (!ReadInt(*m, v, &clamped)) Fail(name, "a whole number");
            else if (clamped)
                engine::Debug::LogWarning(where_ + "." + name + ": " + m->dump() + " is beyond a whole number's range; read as " +
                                          std::to_string(v));
        }
    }
    void Get(const char* name, float& v) {
        if (const engine::Json* m = Member(name)) {
            if (m->is_number()) v = static_cast<float>(m->get<double>());
            else Fail(name, "a number");
        }
    }
    void Get(const char* name, bool& v) {
        if (const engine::Json* m = Member(name)) {
            if (m->is_boolean()) v = m->get<bool>();
            else Fail(name, "true or false");
        }
    }
    void Get(const char* name, std::string& v) {
        if (const engine::Json* m = Member(name)) {
            if (m->is_string()) v = m->get<std::string>();
            else if (m->is_null()) v.clear();
            else Fail(name, "a text");
        }
    }
    template <class E>
    void GetEnum(const char* name, E& v) {
        int i = static_cast<int>(v);
        Get(name, i);
        if (ok_) v = static_cast<E>(i);
    }
    // Lists replace the field entirely; each element is read by `each(element, out)`.
    template <class T, class F>
    void GetList(const char* name, std::vector<T>& v, F each) {
        const engine::Json* m = Member(name);
        if (!m) return;
        if (m->is_null()) {
            v.clear();
            return;
        }
        if (!m->is_array()) return Fail(name, "a list");
        std::vector<T> out;
        for (const engine::Json& e : *m) {
            T item{};
            if (!each(e, item)) {
                ok_ = false;
                return;
            }
            out.push_back(std::move(item));
        }
        v = std::move(out);
    }

private:
    const engine::Json& obj_;
    std::string& error_;
    std::string where_;
    bool ok_ = true;
};

}  // namespace game
