/*
 * Keeps named sets of numbers, texts and number maps in memory and mirrors each set to one XML
 * file. A store is reached through the registry, which reads its file once; getters then answer
 * from the map alone. A change goes through the map to write(), which puts the whole text together
 * and hands it to LocalFiles, unless an open batch holds it back. The text format is the contract
 * between toText and readText, so a change to one needs the same change to the other.
 */
#include "kit/storage/KeyValueStore.h"

#include <charconv>
#include <cmath>

#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlWriter.h"

namespace kit {

namespace {

constexpr const char* LOG_PREFIX = "[KeyValueStore] ";

// Built on the first call, so a store can be reached even while other static objects are being set
// up. The stores sit behind pointers, so a reference from named() stays good while other names are
// added, until forgetAll.
std::map<std::string, std::unique_ptr<KeyValueStore>>& registry() {
    static std::map<std::string, std::unique_ptr<KeyValueStore>> stores;
    return stores;
}

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// double, whatever the locale: 0.1 becomes "0.1". Such a text takes at most 24 characters, so the
// buffer cannot run out and the result's error code needs no check.
std::string formatNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> readNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, value);
    // The whole text must be a number: "12" gives 12, while "12px" stops before the end and gives
    // nothing, as do a leading space and a value too large for a double.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

KeyValueStore& KeyValueStore::named(const std::string& name) {
    // A new name gets an empty slot here, and the null pointer is what marks the first use.
    auto& slot = registry()[name];
    if (!slot) {
        slot = std::make_unique<KeyValueStore>(name);
        slot->read();
    }
    return *slot;
}

void KeyValueStore::forgetAll() { registry().clear(); }

std::filesystem::path KeyValueStore::pathFor(const std::string& name) {
    return StorageFolders::resolve(StorageFolder::ApplicationStorage, std::filesystem::path("stores") / (name + ".xml"));
}

KeyValueStore::KeyValueStore(std::string name) : _name(std::move(name)) {}

KeyValueStore::Batch::Batch(KeyValueStore& store) : _store(store) { ++_store._batchDepth; }

KeyValueStore::Batch::~Batch() {
    // Only the outermost batch gets past this line: with two nested, the inner end takes the depth
    // from 2 to 1 and returns, the outer one takes it to 0 and writes. The depth must drop before
    // write() is called, or write() would hold the change again.
    if (--_store._batchDepth > 0 || !_store._isWriteHeld) return;
    // Cleared so that a later batch in which nothing is set does not write the file.
    _store._isWriteHeld = false;
    _store.write();
}

std::optional<double> KeyValueStore::number(const std::string& key) const {
    // A key that holds another kind answers as if it were missing; nothing is converted between
    // kinds.
    auto found = _values.find(key);
    if (found == _values.end() || found->second.kind != Value::Kind::Number) return std::nullopt;
    return found->second.number;
}

std::optional<std::string> KeyValueStore::text(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end() || found->second.kind != Value::Kind::Text) return std::nullopt;
    return found->second.text;
}

std::optional<KeyValueStore::Members> KeyValueStore::object(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end() || found->second.kind != Value::Kind::Object) return std::nullopt;
    return found->second.members;
}

void KeyValueStore::setNumber(const std::string& key, double value) {
    Value stored;
    // The kind is left at its default, Number.
    stored.number = value;
    set(key, std::move(stored));
}

void KeyValueStore::setText(const std::string& key, std::string value) {
    Value stored;
    stored.kind = Value::Kind::Text;
    stored.text = std::move(value);
    set(key, std::move(stored));
}

void KeyValueStore::setObject(const std::string& key, Members members) {
    Value stored;
    stored.kind = Value::Kind::Object;
    stored.members = std::move(members);
    set(key, std::move(stored));
}

void KeyValueStore::setObjectMember(const std::string& key, const std::string& member, double value) {
    // A missing key is added here as a Number of 0, which the next line turns into an empty
    // object. A value of another kind is replaced in the same way, so its old content is lost.
    Value& stored = _values[key];
    if (stored.kind != Value::Kind::Object) stored = Value{Value::Kind::Object, 0, {}, {}};
    const auto found = stored.members.find(member);
    // Same rule as in set(), applied to one member so that the object need not be copied to
    // compare it.
    if (found != stored.members.end() && found->second == value && _lastWriteSucceeded) return;
    stored.members[member] = value;
    write();
}

void KeyValueStore::set(const std::string& key, Value value) {
    // A set that changes nothing writes nothing, unless a failed write may have left the file without the value.
    const auto found = _values.find(key);
    if (found != _values.end() && found->second == value && _lastWriteSucceeded) return;
    _values[key] = std::move(value);
    write();
}

void KeyValueStore::remove(const std::string& key) {
    if (_values.erase(key) != 0) write();
}

void KeyValueStore::read() {
    const auto path = pathFor(_name);
    // A first run has no file: the store starts empty and can be written normally.
    if (!LocalFiles::exists(path)) return;
    std::string error;
    auto bytes = LocalFiles::read(path, &error, MAX_FILE_BYTES);
    // An empty file holds nothing that a write could lose.
    if (bytes && (bytes->empty() || readText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))) return;
    // A file that exists and could not be read may hold what the player earned; a store written from memory would
    // replace it with less. It stays as it is, and this run keeps its values in memory only.
    _isFileKept = true;
    // The pointer is null when the file could not be read at all, and error then tells why;
    // otherwise the bytes came but were no store.
    Log::line(LOG_PREFIX + _name + ": " + (bytes ? "unreadable store file" : error) +
              "; running on values in memory, the file is kept as it is");
}

bool KeyValueStore::readText(std::string_view text) {
    auto document = XmlDocument::parse(text);
    if (!document.isValid() || document.root().localName() != "store") return false;
    // Built aside and installed whole, so that a damaged file leaves the store as it was rather than half read.
    std::map<std::string, Value> values;
    for (const auto& element : document.root().children()) {
        // An entry without a key, with a bad number or of an unknown kind is passed over and the
        // rest still loads. Since a write puts out only what is in the map, such an entry is gone
        // from the file after the next one.
        const auto key = element.attribute("key");
        if (!key) continue;
        Value value;
        const std::string kind = element.localName();
        if (kind == "number") {
            const auto number = readNumber(element.attribute("value"));
            if (!number) continue;
            value.number = *number;
        } else if (kind == "text") {
            value.kind = Value::Kind::Text;
            value.text = element.attributeText("value");
        } else if (kind == "object") {
            value.kind = Value::Kind::Object;
            for (const auto& member : element.children("number")) {
                const auto memberKey = member.attribute("key");
                const auto number = readNumber(member.attribute("value"));
                if (memberKey && number) value.members[*memberKey] = *number;
            }
        } else {
            continue;
        }
        // When a key occurs twice, the later entry wins.
        values[*key] = std::move(value);
    }
    _values = std::move(values);
    return true;
}

std::string KeyValueStore::toText() const {
    // Put together as one text, in the form XmlWriter gives, rather than as a tree of elements: the whole file is
    // written at every change, and the tree cost several allocations per value.
    if (_values.empty()) return "<store/>\n";
    std::string out = "<store>\n";
    // Leaves the tag open after the key, so that each case can add a value and close it or, for an
    // object, go on to its members.
    const auto element = [&out](const char* indentedName, const std::string& key) {
        out.append(indentedName);
        XmlWriter::appendAttribute(out, "key", key);
    };
    // The map is sorted by key, so equal contents give the same text whatever order they were set
    // in.
    for (const auto& [key, value] : _values) {
        switch (value.kind) {
            case Value::Kind::Number:
                element("  <number", key);
                XmlWriter::appendAttribute(out, "value", formatNumber(value.number));
                out.append("/>\n");
                break;
            case Value::Kind::Text:
                element("  <text", key);
                XmlWriter::appendAttribute(out, "value", value.text);
                out.append("/>\n");
                break;
            case Value::Kind::Object:
                element("  <object", key);
                if (value.members.empty()) {
                    out.append("/>\n");
                    break;
                }
                out.append(">\n");
                for (const auto& [member, number] : value.members) {
                    element("    <number", member);
                    XmlWriter::appendAttribute(out, "value", formatNumber(number));
                    out.append("/>\n");
                }
                out.append("  </object>\n");
                break;
        }
    }
    out.append("</store>\n");
    return out;
}

void KeyValueStore::write() {
    // Looked at first, so inside a batch nothing is tried and lastWriteSucceeded still tells of
    // the write before it.
    if (_batchDepth > 0) {
        _isWriteHeld = true;
        return;
    }
    if (_isFileKept) {
        // Also makes the next set of an unchanged value come through here instead of returning
        // early.
        _lastWriteSucceeded = false;
        return;
    }
    const std::string text = toText();
    const auto result = LocalFiles::write(pathFor(_name), LocalFiles::Bytes(text.begin(), text.end()));
    _lastWriteSucceeded = result.isOk;
    if (!result) Log::line(LOG_PREFIX + _name + ": " + result.error);
}

}  // namespace kit
