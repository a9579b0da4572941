#include "engine/yaml/document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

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

class Parser {
  public:
    Parser(const char* begin, const char* end, const std::string& file, Document& doc)
        : p_(begin), end_(end), lineStart_(begin), file_(file), doc_(doc) {
        scratch_.reserve(256);
    }

    Node parseDocument() {
        skipToContent();
        if (atEnd()) return Node();  // an empty file, as from no file
        checkIndentTabs();
        Node root = parseBlockNode(-1);
        if (!atEnd()) fail(line_, "unexpected text after the top node (bad indentation?)");
        return root;
    }

  private:
    static constexpr int kMaxNesting = 512;

    const char* p_;
    const char* end_;
    const char* lineStart_;
    int line_ = 1;
    int nesting_ = 0;
    const std::string& file_;
    Document& doc_;
    std::vector<Node> scratch_;  // children of the containers being read, innermost last
    std::vector<std::pair<std::string_view, Node>> anchors_;

    [[noreturn]] void fail(int line, const std::string& what) const { throw ParseError(file_, line, what); }

    bool atEnd() const { return p_ >= end_; }
    char peek(size_t ahead = 0) const { return p_ + ahead < end_ ? p_[ahead] : '\0'; }
    int column() const { return static_cast<int>(p_ - lineStart_); }
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    // space, line end or end of text after position `ahead`
    bool blankOrEnd(size_t ahead) const {
        const char c = peek(ahead);
        return c == '\0' || c == ' ' || c == '\t' || c == '\n';
    }
    static bool isFlowIndicator(char c) { return c == ',' || c == '[' || c == ']' || c == '{' || c == '}'; }

    void newline() {  // at '\n'
        ++p_;
        ++line_;
        lineStart_ = p_;
    }
    void skipBlanks() {
        while (!atEnd() && isBlank(*p_)) ++p_;
    }
    void skipComment() {
        if (peek() == '#')
            while (!atEnd() && *p_ != '\n') ++p_;
    }
    // Skips blanks, comments and line ends; stops at content or the end of the text.
    void skipToContent() {
        for (;;) {
            skipBlanks();
            skipComment();
            if (atEnd() || *p_ != '\n') return;
            newline();
        }
    }
    // True when only blanks or a comment remain on this line.
    bool restOfLineEmpty() {
        skipBlanks();
        skipComment();
        return atEnd() || *p_ == '\n';
    }
    void checkIndentTabs() const {
        if (std::find(lineStart_, p_, '\t') != p_) fail(line_, "tabs cannot indent YAML; use spaces");
    }
    void enter() {
        if (++nesting_ > kMaxNesting) fail(line_, "nodes nested too deeply");
    }

    const char* storeText(std::string_view s) {
        char* out = doc_.chars_.take(s.size() + 1);
        std::memcpy(out, s.data(), s.size());
        out[s.size()] = '\0';
        return out;
    }
    static Node nullAt(int line) {
        Node n;
        n.line_ = line;
        return n;
    }
    Node scalar(const char* text, size_t size, int line, bool quoted) const {
        Node n;
        n.type_ = Node::Type::Scalar;
        n.text_ = text;
        n.size_ = static_cast<uint32_t>(size);
        n.line_ = line;
        n.quoted_ = quoted;
        return n;
    }
    // Moves the children from scratch_[start..] into the arena as one block.
    Node sequence(size_t start, int line) {
        Node n;
        n.type_ = Node::Type::Sequence;
        n.line_ = line;
        n.size_ = static_cast<uint32_t>(scratch_.size() - start);
        Node* items = doc_.nodes_.take(n.size_);
        std::copy(scratch_.begin() + static_cast<std::ptrdiff_t>(start), scratch_.end(), items);
        scratch_.resize(start);
        n.items_ = items;
        return n;
    }
    Node map(size_t start, int line) {
        Node n;
        n.type_ = Node::Type::Map;
        n.line_ = line;
        n.size_ = static_cast<uint32_t>((scratch_.size() - start) / 2);
        Entry* entries = doc_.entries_.take(n.size_);
        for (size_t i = 0; i < n.size_; ++i)
            entries[i] = Entry{scratch_[start + 2 * i], scratch_[start + 2 * i + 1]};
        scratch_.resize(start);
        n.entries_ = entries;
        return n;
    }

    // ---- scalars ----

    // Rejects what our files never use, with a clear message; at the first character of a node.
    void rejectUnsupported() const {
        const char c = peek();
        if (c == '!') fail(line_, "tags ('!') are not supported in scene files");
        if (c == '|' || c == '>')
            fail(line_, "block scalars ('|', '>') are not supported in scene files; use quotes");
        if (c == '?' && blankOrEnd(1)) fail(line_, "complex keys ('? ') are not supported in scene files");
        if (c == '%' && column() == 0) fail(line_, "directives are not supported in scene files");
        if (c == '@' || c == '`') fail(line_, std::string("'") + c + "' cannot start a plain text; quote it");
        if (column() == 0 && (c == '-' || c == '.') && peek(1) == c && peek(2) == c && blankOrEnd(3))
            fail(line_, "document markers ('---', '...') are not supported in scene files");
    }

    bool plainStart(bool flow) const {
        const char c = peek();
        if (c == '\0' || c == '\n' || isBlank(c)) return false;
        if (c == '-' || c == '?' || c == ':') {
            const char n = peek(1);
            return !(n == '\0' || n == '\n' || isBlank(n) || (flow && isFlowIndicator(n)));
        }
        return std::strchr(",[]{}#&*!|>'\"%@`", c) == nullptr;
    }

    // Where a plain scalar's text on this line ends (before trailing blanks), from p_.
    const char* plainLineEnd(bool flow) const {
        const char* q = p_;
        const char* lastContent = p_;
        while (q < end_) {
            const char c = *q;
            if (c == '\n') break;
            if (c == ':') {
                const char n = q + 1 < end_ ? q[1] : '\0';
                if (n == '\0' || n == '\n' || isBlank(n) || (flow && isFlowIndicator(n))) break;
            }
            if (c == '#' && q > p_ && isBlank(q[-1])) break;
            if (flow && isFlowIndicator(c)) break;
            ++q;
            if (!isBlank(c)) lastContent = q;
        }
        return lastContent;
    }

    // A plain scalar; continuation lines must be indented more than `parentIndent` (any in flow).
    Node parsePlain(int parentIndent, bool flow) {
        const int line = line_;
        const char* start = p_;
        const char* end = plainLineEnd(flow);
        p_ = end;
        std::string folded;  // only when the text spans lines
        for (;;) {
            // look past the line end for a continuation
            const char* save = p_;
            const char* saveLineStart = lineStart_;
            const int saveLine = line_;
            skipBlanks();
            if (atEnd() || *p_ != '\n') {
                p_ = save;
                break;
            }
            int breaks = 0;
            while (!atEnd() && *p_ == '\n') {
                newline();
                ++breaks;
                skipBlanks();
            }
            // a more indented line (any line inside a flow) that is not a comment, a closing
            // bracket or a document marker goes on with the text
            const bool continues =
                !atEnd() && *p_ != '#' && (flow || column() > parentIndent) &&
                !(flow && (isFlowIndicator(*p_) || (*p_ == ':' && blankOrEnd(1)))) &&
                !(column() == 0 && (*p_ == '-' || *p_ == '.') && peek(1) == *p_ && peek(2) == *p_);
            if (!continues) {
                p_ = save;
                lineStart_ = saveLineStart;
                line_ = saveLine;
                break;
            }
            if (!flow) checkIndentTabs();
            if (folded.empty()) folded.assign(start, end);
            if (breaks == 1)
                folded += ' ';
            else
                folded.append(static_cast<size_t>(breaks - 1), '\n');
            const char* lineStartText = p_;
            end = plainLineEnd(flow);
            folded.append(lineStartText, end);
            p_ = end;
        }
        const size_t size = folded.empty() ? static_cast<size_t>(end - start) : folded.size();
        const std::string_view text =
            folded.empty() ? std::string_view(start, size) : std::string_view(folded);
        if (text == "~" || text == "null" || text == "Null" || text == "NULL") return nullAt(line);
        return scalar(folded.empty() ? start : storeText(folded), size, line, false);
    }

    // Folds a line break inside quotes: trailing blanks before it go, leading blanks after it go,
    // one break becomes a space, n + 1 breaks become n newlines.
    void foldQuotedBreak(std::string& out, int openLine) {
        while (!out.empty() && isBlank(out.back())) out.pop_back();
        int breaks = 0;
        while (!atEnd() && (*p_ == '\n' || isBlank(*p_))) {
            if (*p_ == '\n') {
                newline();
                ++breaks;
            } else {
                ++p_;
            }
        }
        if (atEnd()) fail(openLine, "quoted text is not closed");
        if (breaks == 1)
            out += ' ';
        else
            out.append(static_cast<size_t>(breaks - 1), '\n');
    }

    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    void escape(std::string& out) {  // after the backslash
        const int line = line_;
        if (atEnd()) fail(line, "quoted text is not closed");
        const char c = *p_++;
        int hexDigits = 0;
        switch (c) {
            case '0':
                out += '\0';
                return;
            case 'a':
                out += '\a';
                return;
            case 'b':
                out += '\b';
                return;
            case 't':
            case '\t':
                out += '\t';
                return;
            case 'n':
                out += '\n';
                return;
            case 'v':
                out += '\v';
                return;
            case 'f':
                out += '\f';
                return;
            case 'r':
                out += '\r';
                return;
            case 'e':
                out += '\x1b';
                return;
            case ' ':
                out += ' ';
                return;
            case '"':
                out += '"';
                return;
            case '/':
                out += '/';
                return;
            case '\\':
                out += '\\';
                return;
            case 'N':
                appendUtf8(out, 0x85);
                return;
            case '_':
                appendUtf8(out, 0xA0);
                return;
            case 'L':
                appendUtf8(out, 0x2028);
                return;
            case 'P':
                appendUtf8(out, 0x2029);
                return;
            case 'x':
                hexDigits = 2;
                break;
            case 'u':
                hexDigits = 4;
                break;
            case 'U':
                hexDigits = 8;
                break;
            case '\n': {  // an escaped line break joins the lines
                --p_;
                newline();
                skipBlanks();
                return;
            }
            default:
                fail(line, std::string("unknown escape '\\") + c + "' in double quotes");
        }
        uint32_t cp = 0;
        for (int i = 0; i < hexDigits; ++i) {
            const char h = peek();
            int v = -1;
            if (h >= '0' && h <= '9')
                v = h - '0';
            else if (h >= 'a' && h <= 'f')
                v = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                v = h - 'A' + 10;
            if (v < 0) fail(line, "bad hexadecimal escape in double quotes");
            cp = cp * 16 + static_cast<uint32_t>(v);
            ++p_;
        }
        if (cp > 0x10FFFF) fail(line, "escape names no character");
        appendUtf8(out, cp);
    }

    Node parseQuoted() {
        const int line = line_;
        const char quote = *p_++;
        const char* start = p_;
        // Fast path: no escape and no line break, the text stays in place.
        const char* q = start;
        while (q < end_ && *q != quote && *q != '\n' && !(quote == '"' && *q == '\\')) ++q;
        if (q < end_ && *q == quote && !(quote == '\'' && q + 1 < end_ && q[1] == '\'')) {
            p_ = q + 1;
            return scalar(start, static_cast<size_t>(q - start), line, true);
        }
        std::string out(start, q);
        p_ = q;
        for (;;) {
            if (atEnd()) fail(line, "quoted text is not closed");
            const char c = *p_;
            if (c == quote) {
                if (quote == '\'' && peek(1) == '\'') {
                    out += '\'';
                    p_ += 2;
                    continue;
                }
                ++p_;
                break;
            }
            if (c == '\n') {
                foldQuotedBreak(out, line);
                continue;
            }
            if (quote == '"' && c == '\\') {
                ++p_;
                escape(out);
                continue;
            }
            out += c;
            ++p_;
        }
        return scalar(storeText(out), out.size(), line, true);
    }

    // ---- anchors and aliases ----

    std::string_view anchorName() {  // after '&' or '*'
        const char* start = p_;
        while (!atEnd() && !isBlank(*p_) && *p_ != '\n' && !isFlowIndicator(*p_)) ++p_;
        if (p_ == start) fail(line_, "an anchor or alias needs a name");
        return {start, static_cast<size_t>(p_ - start)};
    }
    Node parseAlias() {
        ++p_;
        const int line = line_;
        const std::string_view name = anchorName();
        for (auto it = anchors_.rbegin(); it != anchors_.rend(); ++it)
            if (it->first == name) return it->second;
        fail(line, "alias '*" + std::string(name) + "' names no anchor defined before it");
    }
    // An anchored node starts where its anchor does.
    void defineAnchor(std::string_view name, Node& n, int anchorLine) {
        n.line_ = anchorLine;
        anchors_.emplace_back(name, n);
    }

    // ---- flow collections ----

    void skipFlowSpace() {
        for (;;) {
            skipBlanks();
            if (peek() == '#') skipComment();
            if (atEnd() || *p_ != '\n') return;
            newline();
        }
    }

    Node parseFlowNode() {
        rejectUnsupported();
        const char c = peek();
        if (c == '[' || c == '{') return parseFlowCollection();
        if (c == '"' || c == '\'') return parseQuoted();
        if (c == '*') return parseAlias();
        if (c == '&') {
            ++p_;
            const int anchorLine = line_;
            const std::string_view name = anchorName();
            skipFlowSpace();
            if (atEnd()) fail(line_, "a node is missing after the anchor");
            Node n = (peek() == ',' || peek() == ']' || peek() == '}') ? nullAt(line_) : parseFlowNode();
            defineAnchor(name, n, anchorLine);
            return n;
        }
        if (!plainStart(true)) {
            if (atEnd()) fail(line_, "the text ends inside a flow collection");
            fail(line_, std::string("unexpected '") + c + "'");
        }
        return parsePlain(-1, true);
    }

    Node parseFlowCollection() {
        enter();
        const int line = line_;
        const char open = *p_++;
        const char close = open == '[' ? ']' : '}';
        const size_t start = scratch_.size();
        skipFlowSpace();
        while (peek() != close) {
            if (atEnd()) fail(line, std::string("'") + open + "' is not closed");
            const int keyLine = line_;
            Node first;
            if ((peek() == ':' && blankOrEndOrFlow(1))) {
                first = nullAt(line_);  // an empty key
            } else {
                first = parseFlowNode();
            }
            skipFlowSpace();
            const bool hasValue = peek() == ':';
            if (open == '{' || hasValue) {
                if (first.isSequence() || first.isMap())
                    fail(keyLine, "complex keys are not supported in scene files");
                Node value = nullAt(line_);
                if (hasValue) {
                    ++p_;
                    skipFlowSpace();
                    if (atEnd()) fail(line, std::string("'") + open + "' is not closed");
                    if (peek() != ',' && peek() != close)
                        value = parseFlowNode();
                    else
                        value = nullAt(line_);
                    skipFlowSpace();
                }
                if (open == '[') {  // [key: value] is a sequence holding a one-entry map
                    scratch_.push_back(first);
                    scratch_.push_back(value);
                    const Node pair = map(scratch_.size() - 2, keyLine);
                    scratch_.push_back(pair);
                } else {
                    scratch_.push_back(first);
                    scratch_.push_back(value);
                }
            } else {
                scratch_.push_back(first);
            }
            if (peek() == ',') {
                ++p_;
                skipFlowSpace();
            } else if (peek() != close) {
                if (atEnd()) fail(line, std::string("'") + open + "' is not closed");
                fail(line_, std::string("expected ',' or '") + close + "' in a flow collection");
            }
        }
        ++p_;
        --nesting_;
        return open == '[' ? sequence(start, line) : map(start, line);
    }
    bool blankOrEndOrFlow(size_t ahead) const { return blankOrEnd(ahead) || isFlowIndicator(peek(ahead)); }

    // ---- block collections ----
    // Block readers start at content and return at the next content after the node (or the end).

    // A node starting at content in column column() > parentIndent.
    Node parseBlockNode(int parentIndent) {
        rejectUnsupported();
        const int col = column();
        const char c = peek();
        if (c == '-' && blankOrEnd(1)) return parseBlockSequence(col);
        if (c == '&') {
            ++p_;
            const int anchorLine = line_;
            const std::string_view name = anchorName();
            Node n;
            if (restOfLineEmpty()) {
                skipToContent();
                n = nodeOnFollowingLines(parentIndent, false);
            } else {
                n = parseBlockNode(parentIndent);
                // YAML would anchor the first key there, not the map
                if (n.isMap() && n.line() == anchorLine)
                    fail(anchorLine, "put the anchor of a map on the line before its first key");
            }
            defineAnchor(name, n, anchorLine);
            return n;
        }
        if (c == '*') {
            const Node n = parseAlias();
            endOfInlineNode();
            return n;
        }
        // A scalar or a flow collection; followed by ':' it is the first key of a block map.
        const int line = line_;
        Node first;
        if (c == '[' || c == '{')
            first = parseFlowCollection();
        else if (c == '"' || c == '\'')
            first = parseQuoted();
        else if (c == ':' && blankOrEnd(1))
            first = nullAt(line);
        else if (plainStart(false))
            first = parsePlainKeyOrScalar(parentIndent);
        else
            fail(line, std::string("unexpected '") + c + "'");
        skipBlanks();
        if (peek() == ':' && blankOrEnd(1) && line_ == line) {
            if (first.isSequence() || first.isMap())
                fail(line, "complex keys are not supported in scene files");
            return parseBlockMap(col, first);
        }
        endOfInlineNode();
        return first;
    }

    // A plain scalar that may be a key: a key stays on one line.
    Node parsePlainKeyOrScalar(int parentIndent) {
        const char* save = p_;
        const int line = line_;
        const char* end = plainLineEnd(false);
        const char* q = end;
        while (q < end_ && isBlank(*q)) ++q;
        if (q < end_ && *q == ':') {
            p_ = end;
            const std::string_view text(save, static_cast<size_t>(end - save));
            if (text == "~" || text == "null" || text == "Null" || text == "NULL") return nullAt(line);
            return scalar(save, text.size(), line, false);
        }
        return parsePlain(parentIndent, false);
    }

    // After an inline node: only blanks or a comment may follow on its line.
    void endOfInlineNode() {
        if (!restOfLineEmpty()) {
            if (peek() == ':') fail(line_, "a map cannot start on the line of another key; break the line");
            fail(line_, "unexpected text after a value");
        }
        skipToContent();
        if (!atEnd()) checkIndentTabs();
    }

    // At the next content after a key or '-' with nothing after it on its line.
    Node nodeOnFollowingLines(int indent, bool allowIndentlessSequence) {
        if (atEnd()) return nullAt(line_);
        checkIndentTabs();
        if (column() > indent) return parseBlockNode(indent);
        if (allowIndentlessSequence && column() == indent && peek() == '-' && blankOrEnd(1))
            return parseBlockSequence(indent);
        return nullAt(line_);  // nothing: a null, on the line of what follows
    }

    // p_ is just past ':' of the first key, which starts at column `col`.
    Node parseBlockMap(int col, const Node& firstKey) {
        enter();
        const size_t start = scratch_.size();
        const int line = firstKey.line();
        Node key = firstKey;
        for (;;) {
            ++p_;  // ':'
            Node value;
            if (restOfLineEmpty()) {
                skipToContent();
                value = nodeOnFollowingLines(col, true);
            } else {
                value = parseInlineValue(col);
            }
            scratch_.push_back(key);
            scratch_.push_back(value);
            if (atEnd() || column() < col) break;
            if (column() > col) fail(line_, "bad indentation of a map entry");
            // the next key
            const int keyLine = line_;
            rejectUnsupported();
            const char c = peek();
            if (c == '"' || c == '\'')
                key = parseQuoted();
            else if (c == ':' && blankOrEnd(1))
                key = nullAt(keyLine);
            else if (plainStart(false))
                key = parsePlainKeyOrScalar(col);
            else if (c == '-' && blankOrEnd(1))
                fail(keyLine, "a list item where a map key was expected");
            else
                fail(keyLine, "expected 'key: value'");
            skipBlanks();
            if (!(peek() == ':' && blankOrEnd(1)) || line_ != keyLine) fail(keyLine, "expected 'key: value'");
        }
        --nesting_;
        return map(start, line);
    }

    // A value on the line of its key (after "key: ").
    Node parseInlineValue(int col) {
        const char c = peek();
        if (c == '-' && blankOrEnd(1))
            fail(line_, "a list cannot start on the line of its key; break the line");
        if (c == '&') {
            ++p_;
            const int anchorLine = line_;
            const std::string_view name = anchorName();
            Node n;
            if (restOfLineEmpty()) {
                skipToContent();
                n = nodeOnFollowingLines(col, true);
            } else {
                n = parseInlineValue(col);
            }
            defineAnchor(name, n, anchorLine);
            return n;
        }
        rejectUnsupported();
        Node n;
        if (c == '*')
            n = parseAlias();
        else if (c == '[' || c == '{')
            n = parseFlowCollection();
        else if (c == '"' || c == '\'')
            n = parseQuoted();
        else if (plainStart(false))
            n = parsePlain(col, false);
        else
            fail(line_, std::string("unexpected '") + c + "'");
        endOfInlineNode();
        return n;
    }

    // At '-' in column `col`.
    Node parseBlockSequence(int col) {
        enter();
        const size_t start = scratch_.size();
        const int line = line_;
        for (;;) {
            ++p_;  // '-'
            Node item;
            if (restOfLineEmpty()) {
                skipToContent();
                item = nodeOnFollowingLines(col, false);
            } else {
                skipBlanks();
                item = parseBlockNode(col);
            }
            scratch_.push_back(item);
            if (atEnd() || column() < col) break;
            if (column() > col) fail(line_, "bad indentation of a list item");
            if (!(peek() == '-' && blankOrEnd(1))) break;  // a key after an indentless list
        }
        --nesting_;
        return sequence(start, line);
    }
};

Document parse(std::string_view text, const std::string& file) {
    Document doc;
    // Our own copy, without a byte order mark or carriage returns; plain scalars point into it.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    doc.text_ = std::make_unique<char[]>(text.size() + 1);
    char* out = doc.text_.get();
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) *out++ = text[i];
    *out = '\0';
    const size_t size = static_cast<size_t>(out - doc.text_.get());
    // About one node per 8 bytes of a scene file and one map entry per 24.
    doc.nodes_.chunkSize = size / 16 + 16;
    doc.entries_.chunkSize = size / 48 + 16;
    doc.chars_.chunkSize = 256;
    Parser parser(doc.text_.get(), doc.text_.get() + size, file, doc);
    doc.root_ = parser.parseDocument();
    return doc;
}

}  // namespace engine::yaml
