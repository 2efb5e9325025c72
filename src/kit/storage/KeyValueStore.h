#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A named store of small values that outlives the run: one file in application storage, read on first use and
// rewritten whenever a value is set (once per batch while a batch holds it). The store registry owns every store;
// callers reach one by name.
class KeyValueStore {
public:
    using Members = std::map<std::string, double>;

    // Far above what a store of small values holds; a larger file is refused as unreadable.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    // Holds the store's writes while it lives and writes the file once at its end if a value was set meanwhile,
    // so that a run of sets costs one write of the whole file rather than one each. Batches nest; the outermost
    // one writes. It must end before the store is forgotten.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& _store;
    };

    // The one store of this name; made, and its file read, on first use.
    static KeyValueStore& named(const std::string& name);
    // Drops every store from memory, so that the next use reads its file again; for tests.
    static void forgetAll();
    static std::filesystem::path pathFor(const std::string& name);

    bool has(const std::string& key) const { return _values.count(key) != 0; }
    std::optional<double> number(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    // An object maps member names to numbers.
    std::optional<Members> object(const std::string& key) const;

    // Each setter that changes a value writes the file, or leaves it to the batch that holds the store; a failed
    // write is logged and the value stays set in memory, and the next set writes even an unchanged value. A kept
    // file (isFileKept) is not written, and every set answers lastWriteSucceeded false.
    void setNumber(const std::string& key, double value);
    void setText(const std::string& key, std::string value);
    void setObject(const std::string& key, Members members);
    // Makes the key an empty object first when it is missing or holds no object.
    void setObjectMember(const std::string& key, const std::string& member, double value);
    void remove(const std::string& key);

    const std::string& name() const { return _name; }
    bool lastWriteSucceeded() const { return _lastWriteSucceeded; }
    // The stored file existed and could not be read: it is never written over, and sets stay in memory.
    bool isFileKept() const { return _isFileKept; }

    // The stored file's text, and its reader: a text that is no store is refused (false) and changes nothing.
    std::string toText() const;
    bool readText(std::string_view text);

    // A store that is only in memory until its first change; named() is the way to the stored ones.
    explicit KeyValueStore(std::string name);

private:
    struct Value {
        enum class Kind { Number, Text, Object } kind = Kind::Number;
        double number = 0;
        std::string text;
        Members members;
        bool operator==(const Value&) const = default;
    };

    void set(const std::string& key, Value value);
    void read();
    void write();

    std::string _name;
    std::map<std::string, Value> _values;
    bool _lastWriteSucceeded = true;
    int _batchDepth = 0;
    bool _isWriteHeld = false;
    bool _isFileKept = false;
};

}  // namespace kit
