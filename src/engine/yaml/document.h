#pragma once
// A small YAML document model for scene and prefab files: null, scalar, sequence and map nodes
// with their lines, built from libyaml's parser events (anchors and aliases resolved, tags
// ignored). One arena per document holds every node, so a large file costs a handful of
// allocations.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::yaml {

struct Entry;

/// One node of a parsed document. Copies are shallow views that stay valid while the Document lives.
class Node {
  public:
    enum class Type : uint8_t { Null, Scalar, Sequence, Map };

    /// Kind of node; a default node (from no file) is Null with line 0.
    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isScalar() const { return type_ == Type::Scalar; }
    bool isSequence() const { return type_ == Type::Sequence; }
    bool isMap() const { return type_ == Type::Map; }

    /// Text of a scalar with quotes and escapes resolved; empty for other nodes.
    std::string_view text() const {
        return type_ == Type::Scalar ? std::string_view(text_, size_) : std::string_view();
    }
    /// The scalar's text as a string; empty for other nodes.
    std::string str() const { return std::string(text()); }
    /// True for a scalar written in single or double quotes.
    bool quoted() const { return quoted_; }
    /// 1-based line where the node starts; 0 for a node from no file.
    int line() const { return line_; }

    /// Number of sequence items or map entries; 0 for scalars and nulls.
    size_t size() const { return type_ == Type::Sequence || type_ == Type::Map ? size_ : 0; }
    /// Sequence items in file order; empty for other nodes.
    std::span<const Node> items() const;
    /// Map entries in file order; empty for other nodes.
    std::span<const Entry> entries() const;
    /// Item `i` of a sequence, i < size().
    const Node& operator[](size_t i) const { return items_[i]; }
    /// Value of the first entry whose key is a scalar equal to `key`; nullptr if none or not a map.
    const Node* find(std::string_view key) const;

    /// Scalar as a decimal, hex (0x) or octal (leading 0) int; nullopt when it is not one or overflows.
    std::optional<int> toInt() const;
    /// Scalar as a float (also .inf, -.inf, .nan); nullopt when it is not a number or overflows.
    std::optional<float> toFloat() const;
    /// Scalar as true/false, yes/no, y/n, on/off (lower case, Capitalised or UPPER); else nullopt.
    std::optional<bool> toBool() const;

  private:
    friend class Parser;
    union {
        const char* text_ = nullptr;
        const Node* items_;
        const Entry* entries_;
    };
    uint32_t size_ = 0;  // text length, item count or entry count
    int32_t line_ = 0;
    Type type_ = Type::Null;
    bool quoted_ = false;
};

/// One key/value pair of a map.
struct Entry {
    Node key;
    Node value;
};

inline std::span<const Node> Node::items() const {
    return type_ == Type::Sequence ? std::span<const Node>(items_, size_) : std::span<const Node>();
}
inline std::span<const Entry> Node::entries() const {
    return type_ == Type::Map ? std::span<const Entry>(entries_, size_) : std::span<const Entry>();
}

/// Malformed YAML: the message is "FILE:LINE: problem".
class ParseError : public std::runtime_error {
  public:
    ParseError(const std::string& file, int line, const std::string& problem)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem), line_(line) {}
    /// 1-based line of the problem.
    int line() const { return line_; }

  private:
    int line_;
};

/// A parsed file: owns its text and every node. Move-only; nodes stay where they are on a move.
class Document {
  public:
    Document() = default;
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    /// The top node; Null for an empty file.
    const Node& root() const { return root_; }

  private:
    friend class Parser;
    friend Document parse(std::string_view text, const std::string& file);
    template <typename T>
    struct Pool {
        std::vector<std::unique_ptr<T[]>> chunks;
        T* next = nullptr;
        size_t left = 0;
        size_t chunkSize = 64;
        T* take(size_t n);
    };
    Pool<Node> nodes_;
    Pool<Entry> entries_;
    Pool<char> chars_;  // the text of every scalar
    Node root_;
};

/// Parses `text`; `file` names it in errors. Throws ParseError on malformed YAML, a second
/// document, a list or map as a key, a key written twice in one map, or nesting deeper than 512.
Document parse(std::string_view text, const std::string& file);

}  // namespace engine::yaml
