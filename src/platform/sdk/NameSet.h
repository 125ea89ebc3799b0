#pragma once
#include <string>
#include <vector>

namespace engine {

// A set of ad position names that never frees: a name taken out is only marked absent, so
// banners and strips opened and closed all game long reuse the same entry. The names an
// SDK ever sees are a handful.
class NameSet {
public:
    void insert(const std::string& name) {
        const size_t i = IndexOf(name);
        if (i < entries_.size()) entries_[i].present = true;
        else entries_.push_back({name, true});
    }
    // Returns how many were taken out (0 or 1), as std::set does.
    size_t erase(const std::string& name) {
        const size_t i = IndexOf(name);
        if (i == entries_.size() || !entries_[i].present) return 0;
        entries_[i].present = false;
        return 1;
    }
    size_t count(const std::string& name) const {
        const size_t i = IndexOf(name);
        return i < entries_.size() && entries_[i].present ? 1 : 0;
    }

private:
    struct Entry {
        std::string name;
        bool present;
    };
    size_t IndexOf(const std::string& name) const {
        size_t i = 0;
        while (i < entries_.size() && entries_[i].name != name) ++i;
        return i;
    }
    std::vector<Entry> entries_;
};

}  // namespace engine
