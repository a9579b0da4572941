#include "engine/yaml/document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <unordered_map>

#include <yaml.h>

namespace engine::yaml {

// ---- typed reads -------------------------------------------------------------------------------
// The same spellings and the same edge cases as the stream conversions the loader used before
// (std::istream with the base taken from the prefix); the common spellings skip the stream.

namespace {

template <typename T>
std::optional<T> streamConvert(std::string_view s) {
    std::stringstream stream{std::string(s)};
    stream.unsetf(std::ios::dec);
    T v{};
    if ((stream >> std::noskipws >> v) && (stream >> std::ws).eof()) return v;
    return std::nullopt;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// [+-]?(0|[1-9][0-9]*): the only spelling the fast path reads as an int.
bool plainDecimal(std::string_view s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i == s.size()) return false;
    if (s[i] == '0') return i + 1 == s.size();
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), isDigit);
}

// [+-]?(d+(.d*)?|.d+)([eE][+-]?d+)?
bool plainFloat(std::string_view s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t exp = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == s.size();
}

bool allOf(std::string_view s, char lo, char hi) {
    return std::all_of(s.begin(), s.end(), [=](char c) { return c >= lo && c <= hi; });
}

}  // namespace

std::optional<int> Node::toInt() const {
    if (!isScalar()) return std::nullopt;
    std::string_view s = text();
    if (plainDecimal(s)) {
        if (s[0] == '+') s.remove_prefix(1);
        int v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size()) return v;
        return std::nullopt;  // out of range
    }
    return streamConvert<int>(s);
}

std::optional<float> Node::toFloat() const {
    if (!isScalar()) return std::nullopt;
    std::string_view s = text();
    if (plainFloat(s)) {
        std::string_view digits = s[0] == '+' ? s.substr(1) : s;
        float v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec == std::errc() && end == digits.data() + digits.size()) return v;
        // Out of range: the stream decides (overflow fails, underflow gives a tiny value).
    }
    if (auto v = streamConvert<float>(s)) return v;
    if (s == ".inf" || s == ".Inf" || s == ".INF" || s == "+.inf" || s == "+.Inf" || s == "+.INF")
        return std::numeric_limits<float>::infinity();
    if (s == "-.inf" || s == "-.Inf" || s == "-.INF") return -std::numeric_limits<float>::infinity();
    if (s == ".nan" || s == ".NaN" || s == ".NAN") return std::numeric_limits<float>::quiet_NaN();
    return std::nullopt;
}

std::optional<bool> Node::toBool() const {
    if (!isScalar()) return std::nullopt;
    const std::string_view s = text();
    if (s.empty() || s.size() > 5) return std::nullopt;
    // all lower case, or a capital followed by all lower or all upper case
    const bool flexible =
        allOf(s, 'a', 'z') ||
        (s[0] >= 'A' && s[0] <= 'Z' && (allOf(s.substr(1), 'a', 'z') || allOf(s.substr(1), 'A', 'Z')));
    if (!flexible) return std::nullopt;
    char lower[5];
    for (size_t i = 0; i < s.size(); ++i) lower[i] = static_cast<char>(s[i] | 0x20);
    const std::string_view l(lower, s.size());
    if (l == "y" || l == "yes" || l == "true" || l == "on") return true;
    if (l == "n" || l == "no" || l == "false" || l == "off") return false;
    return std::nullopt;
}

const Node* Node::find(std::string_view key) const {
    for (const Entry& e : entries())
        if (e.key.isScalar() && e.key.text() == key) return &e.value;
    return nullptr;
}

template <typename T>
T* Document::Pool<T>::take(size_t n) {
    if (n > left) {
        chunkSize = std::max(chunkSize * 2, n);
        chunks.push_back(std::make_unique<T[]>(chunkSize));
        next = chunks.back().get();
        left = chunkSize;
    }
    T* out = next;
    next += n;
    left -= n;
    return out;
}

// ---- parsing -----------------------------------------------------------------------------------
// libyaml reads the text and hands us events; we build the arena from them without recursion.

namespace {

// One event of libyaml's parser, freed when it goes out of scope.
struct Event {
    yaml_event_t event{};
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { yaml_event_delete(&event); }
};

std::string_view chars(const yaml_char_t* s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

}  // namespace

class Parser {
  public:
    Parser(std::string_view text, const std::string& file, Document& doc)
        : text_(text), file_(file), doc_(doc) {
        if (!yaml_parser_initialize(&parser_)) throw std::bad_alloc();
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
        scratch_.reserve(256);
        open_.reserve(16);
    }
    ~Parser() { yaml_parser_delete(&parser_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    Node parseStream() {
        Node root;  // Null with line 0 when the stream holds no document
        bool haveDocument = false;
        for (;;) {
            Event e;
            if (!yaml_parser_parse(&parser_, &e.event)) failFromLibyaml();
            const yaml_event_t& ev = e.event;
            const int line = static_cast<int>(ev.start_mark.line) + 1;
            if (emptyValue_ != kNone) {
                scratch_[emptyValue_].line_ = line;
                emptyValue_ = kNone;
            }
            switch (ev.type) {
                case YAML_STREAM_END_EVENT:
                    return root;
                case YAML_DOCUMENT_START_EVENT:
                    // the model has one top node
                    if (haveDocument) fail(line, "a scene file holds one document; remove the second '---'");
                    break;
                case YAML_DOCUMENT_END_EVENT:
                    root = scratch_.back();
                    scratch_.clear();
                    haveDocument = true;
                    break;
                case YAML_SCALAR_EVENT:
                    add(scalar(ev, line), ev.data.scalar.anchor, line);
                    // Nothing written: libyaml puts it at the ':' or '-', we at what follows it.
                    if (ev.start_mark.index == ev.end_mark.index) emptyValue_ = scratch_.size() - 1;
                    break;
                case YAML_ALIAS_EVENT:
                    add(alias(ev, line), nullptr, line);
                    break;
                case YAML_SEQUENCE_START_EVENT:
                    open(Node::Type::Sequence, line, ev.data.sequence_start.anchor);
                    break;
                case YAML_MAPPING_START_EVENT:
                    open(Node::Type::Map, line, ev.data.mapping_start.anchor);
                    break;
                case YAML_SEQUENCE_END_EVENT:
                case YAML_MAPPING_END_EVENT:
                    close();
                    break;
                default:
                    break;
            }
        }
    }

  private:
    static constexpr size_t kMaxNesting = 512;
    static constexpr size_t kNone = ~size_t{0};

    struct Open {  // a collection whose end event has not come yet
        Node::Type type;
        size_t start;  // its children are scratch_[start..]
        int line;
        std::string anchor;
    };

    yaml_parser_t parser_{};
    std::string_view text_;
    const std::string& file_;
    Document& doc_;
    std::vector<Node> scratch_;  // children of the open collections, innermost last
    std::vector<Open> open_;
    std::unordered_map<std::string, Node> anchors_;  // the latest node of each name
    std::unordered_map<std::string_view, size_t> seen_;  // keys of a large map being checked
    size_t emptyValue_ = kNone;  // scratch_ index of an empty null that takes the next event's line

    [[noreturn]] void fail(int line, const std::string& what) const { throw ParseError(file_, line, what); }

    [[noreturn]] void failFromLibyaml() const {
        if (parser_.error == YAML_MEMORY_ERROR) throw std::bad_alloc();
        std::string what(parser_.problem ? parser_.problem : "unreadable YAML");
        if (parser_.error == YAML_READER_ERROR) {  // bad encoding: libyaml gives a byte offset
            const size_t offset = std::min(parser_.problem_offset, text_.size());
            const auto breaks =
                std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
            fail(static_cast<int>(breaks) + 1, what);
        }
        const int line = static_cast<int>(parser_.problem_mark.line) + 1;
        if (parser_.context) {
            what += std::string(" (") + parser_.context + " from line " +
                    std::to_string(parser_.context_mark.line + 1) + ")";
        }
        fail(line, what);
    }

    Node scalar(const yaml_event_t& ev, int line) {
        const auto& s = ev.data.scalar;
        const std::string_view value(reinterpret_cast<const char*>(s.value), s.length);
        const bool quoted =
            s.style == YAML_SINGLE_QUOTED_SCALAR_STYLE || s.style == YAML_DOUBLE_QUOTED_SCALAR_STYLE;
        const std::string_view tag = chars(s.tag);
        Node n;
        n.line_ = line;
        if (tag == YAML_NULL_TAG) return n;
        if (!quoted && s.style != YAML_LITERAL_SCALAR_STYLE && s.style != YAML_FOLDED_SCALAR_STYLE &&
            tag.empty() &&
            (value.empty() || value == "~" || value == "null" || value == "Null" || value == "NULL"))
            return n;
        char* text = doc_.chars_.take(value.size());
        if (!value.empty()) std::memcpy(text, value.data(), value.size());
        n.type_ = Node::Type::Scalar;
        n.text_ = text;
        n.size_ = static_cast<uint32_t>(value.size());
        n.quoted_ = quoted;
        return n;
    }

    // An alias repeats its anchored node (a shallow copy: the same children), line included.
    Node alias(const yaml_event_t& ev, int line) const {
        const std::string name(chars(ev.data.alias.anchor));
        const auto it = anchors_.find(name);
        if (it == anchors_.end()) fail(line, "alias '*" + name + "' names no anchor defined before it");
        return it->second;
    }

    // `line` is where the event starts: an alias's node keeps the line of its anchor.
    void add(const Node& n, const yaml_char_t* anchor, int line) {
        if (anchor) anchors_.insert_or_assign(std::string(chars(anchor)), n);
        // keys are read as text everywhere, so a list or map cannot be one
        if (!open_.empty() && open_.back().type == Node::Type::Map &&
            (scratch_.size() - open_.back().start) % 2 == 0 && (n.isSequence() || n.isMap()))
            fail(line, "complex keys (a list or map as a key) are not supported in scene files");
        scratch_.push_back(n);
    }

    void open(Node::Type type, int line, const yaml_char_t* anchor) {
        // deeper trees would overflow the stack of code that walks them
        if (open_.size() >= kMaxNesting) fail(line, "nodes nested too deeply");
        open_.push_back(Open{type, scratch_.size(), line, std::string(chars(anchor))});
    }

    // A key written twice in one map would set the same thing twice, the first silently lost.
    // The keys of the map being closed are scratch_[start], [start + 2], ...
    void checkUniqueKeys(size_t start, size_t entries) {
        const auto keyText = [&](size_t i) { return scratch_[start + 2 * i].text(); };
        const auto duplicate = [&](size_t i, size_t first) {
            const Node& k = scratch_[start + 2 * i];
            fail(k.line(), "duplicate key '" + std::string(k.text()) + "' (first on line " +
                               std::to_string(scratch_[start + 2 * first].line()) + ")");
        };
        if (entries < 16) {
            for (size_t i = 1; i < entries; ++i)
                if (scratch_[start + 2 * i].isScalar())
                    for (size_t j = 0; j < i; ++j)
                        if (scratch_[start + 2 * j].isScalar() && keyText(j) == keyText(i)) duplicate(i, j);
            return;
        }
        seen_.clear();
        for (size_t i = 0; i < entries; ++i)
            if (scratch_[start + 2 * i].isScalar())
                if (auto [it, fresh] = seen_.emplace(keyText(i), i); !fresh) duplicate(i, it->second);
    }

    // Moves the children of the innermost collection from scratch_ into the arena as one block.
    void close() {
        Open o = std::move(open_.back());
        open_.pop_back();
        Node n;
        n.type_ = o.type;
        n.line_ = o.line;
        const size_t count = scratch_.size() - o.start;
        if (o.type == Node::Type::Sequence) {
            n.size_ = static_cast<uint32_t>(count);
            Node* items = doc_.nodes_.take(count);
            std::copy(scratch_.begin() + static_cast<std::ptrdiff_t>(o.start), scratch_.end(), items);
            n.items_ = items;
        } else {
            n.size_ = static_cast<uint32_t>(count / 2);
            checkUniqueKeys(o.start, n.size_);
            Entry* entries = doc_.entries_.take(n.size_);
            for (size_t i = 0; i < n.size_; ++i)
                entries[i] = Entry{scratch_[o.start + 2 * i], scratch_[o.start + 2 * i + 1]};
            n.entries_ = entries;
        }
        scratch_.resize(o.start);
        add(n, o.anchor.empty() ? nullptr : reinterpret_cast<const yaml_char_t*>(o.anchor.c_str()), o.line);
    }
};

Document parse(std::string_view text, const std::string& file) {
    Document doc;
    // About one node per 8 bytes of a scene file, one map entry per 24 and most bytes in scalars.
    doc.nodes_.chunkSize = text.size() / 16 + 16;
    doc.entries_.chunkSize = text.size() / 48 + 16;
    doc.chars_.chunkSize = text.size() / 4 + 64;
    Parser parser(text, file, doc);
    doc.root_ = parser.parseStream();
    return doc;
}

}  // namespace engine::yaml
