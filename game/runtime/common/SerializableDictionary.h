#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A stored record that does not add up (mismatched key and value lists); loaders treat the file
// as broken.
class SerializationException : public std::runtime_error {
public:
    explicit SerializationException(const std::string& message) : std::runtime_error(message) {}
};

// A map stored as two parallel lists, keyList[i] pairing with valueList[i]. The writer calls
// OnBeforeSerialize and writes the lists; the reader fills the lists and calls
// OnAfterDeserialize, which rebuilds the map.
template <class K, class V>
class SerializableDictionary {
public:
    using Map = std::map<K, V>;

    std::vector<K> keyList;
    std::vector<V> valueList;

    void OnBeforeSerialize() {
        keyList.clear();
        valueList.clear();
        for (const auto& [k, v] : map) {
            keyList.push_back(k);
            valueList.push_back(v);
        }
    }

    // Throws SerializationException when the lists differ in length, std::invalid_argument on a
    // repeated key.
    void OnAfterDeserialize() {
        if (keyList.size() != valueList.size())
            throw SerializationException("dictionary has " + std::to_string(keyList.size()) + " keys but " +
                                         std::to_string(valueList.size()) + " values");
        map.clear();
        for (size_t i = 0; i < keyList.size(); ++i) Add(keyList[i], valueList[i]);
    }

    // Adds a new key; an existing key is an error, as in the stored form.
    void Add(const K& key, const V& value) {
        if (!map.emplace(key, value).second)
            throw std::invalid_argument("an item with the same key was already added");
    }
    V& operator[](const K& key) { return map[key]; }
    bool ContainsKey(const K& key) const { return map.count(key) != 0; }
    bool TryGetValue(const K& key, V& value) const {
        auto it = map.find(key);
        if (it == map.end()) return false;
        value = it->second;
        return true;
    }
    bool Remove(const K& key) { return map.erase(key) != 0; }
    void Clear() { map.clear(); }
    int Count() const { return static_cast<int>(map.size()); }

    typename Map::const_iterator begin() const { return map.begin(); }
    typename Map::const_iterator end() const { return map.end(); }
    const Map& Items() const { return map; }

private:
    Map map;
};

}  // namespace game
