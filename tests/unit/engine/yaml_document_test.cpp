// The scene-file YAML reader: block and flow forms, quoting, lines, typed reads and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/yaml/document.h"

using engine::yaml::Node;
using engine::yaml::parse;
using engine::yaml::ParseError;

namespace {

// A compact form of a tree: scalars as text ("'text'" when quoted), ~ for null, [a, b], {k: v},
// each node followed by @line.
std::string dump(const Node& n) {
    // Each call builds the text of one node and recurses for its children, so a nested tree comes
    // out as one string that a single comparison can check.
    std::string out;
    switch (n.type()) {
        case Node::Type::Null:
            out = "~";
            break;
        case Node::Type::Scalar:
            out = n.quoted() ? "'" + n.str() + "'" : n.str();
            break;
        case Node::Type::Sequence:
            out = "[";
            // At this point the text holds just the opening bracket until the first item is added,
            // so a size above 1 means that a separator is due. The map branch uses the same test.
            for (const Node& item : n.items()) out += (out.size() > 1 ? ", " : "") + dump(item);
            out += "]";
            break;
        case Node::Type::Map:
            out = "{";
            for (const auto& e : n.entries())
                out += (out.size() > 1 ? ", " : "") + dump(e.key) + ": " + dump(e.value);
            out += "}";
            break;
    }
    // The line goes on after the children are written, so each closing bracket carries the line of
    // its own collection: "a: 1" gives {a@1: 1@1}@1.
    return out + "@" + std::to_string(n.line());
}

TEST(YamlDocument, ReadsBlockAndFlowFormsWithTheirLines) {
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"a: 1\nb: x y\n", "{a@1: 1@1, b@2: x y@2}@1"},
        {"# head\n\nlist:\n  - a\n  -   b # note\n", "{list@3: [a@4, b@5]@4}@3"},
        {"list:\n- a\n- b\nnext: 2\n", "{list@1: [a@2, b@3]@2, next@4: 2@4}@1"},
        {"- name: A\n  pos: [1, -2]\n- - x\n  - y\n",
         "[{name@1: A@1, pos@2: [1@2, -2@2]@2}@1, [x@3, y@4]@3]@1"},
        {"c: [Image: { sprite: a/b }, {}, []]\n",
         "{c@1: [{Image@1: {sprite@1: a/b@1}@1}@1, {}@1, []@1]@1}@1"},
        {"f: { a, b: , c: 3 }\n", "{f@1: {a@1: ~@1, b@1: ~@1, c@1: 3@1}@1}@1"},
        {"f: [\n  1,\n  2, # c\n  3,\n]\n", "{f@1: [1@2, 2@3, 3@4]@1}@1"},
        // an empty value is a null on the line of what follows it
        {"a:\nb: 1\n", "{a@1: ~@2, b@2: 1@2}@1"},
        {"a:\n", "{a@1: ~@2}@1"},
        {"- ~\n- null\n- \"null\"\n-\n", "[~@1, ~@2, 'null'@3, ~@5]@1"},
        {"url: http://x.y/z\nt: a:b\nh: a#b\n", "{url@1: http://x.y/z@1, t@2: a:b@2, h@3: a#b@3}@1"},
        {"k: this is\n  folded\n\n  text\nn: 1\n", "{k@1: this is folded\ntext@1, n@5: 1@5}@1"},
        {"k: [a\n  b, c]\n", "{k@1: [a b@1, c@2]@1}@1"},
        // an anchored node starts at its anchor; an alias repeats it
        {"a: &x\n  k: v\nb: *x\n", "{a@1: {k@2: v@2}@1, b@3: {k@2: v@2}@1}@1"},
        {"a: [&y 1, *y]\n", "{a@1: [1@1, 1@1]@1}@1"},
        {"\r\nk: v\r\n", "{k@2: v@2}@2"},
        {"", "~@0"},
        {"# only a comment\n", "~@0"},
        // tags are read past; an explicit null tag still gives a null
        {"a: !tag x\nb: !!str null\nc: !!null\n", "{a@1: x@1, b@2: null@2, c@3: ~@3}@1"},
        {"a: |\n  two\n  lines\nb: >\n  one\n  line\n", "{a@1: two\nlines\n@1, b@4: one line\n@4}@1"},
        {"? a\n: b\n", "{a@1: b@2}@1"},
        {"---\na: 1\n...\n", "{a@2: 1@2}@2"},
    };
    // A ParseError is caught inside the loop, so one text that is wrongly refused is reported by
    // itself and the remaining cases still run.
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(dump(parse(c.text, "t.yaml").root()), c.tree) << c.text;
        } catch (const ParseError& e) {
            ADD_FAILURE() << c.text << ": " << e.what();
        }
    }
}

// A break inside double quotes folds as in plain text: spaces around it are dropped, one break
// gives a space and a blank line gives a newline. A backslash at the end of the line joins the
// parts with nothing between them, hence "joinedhere". Spaces next to the quotes are kept.
TEST(YamlDocument, ResolvesQuotesAndEscapes) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"k: 'it''s'", "it's"},
        {"k: \"a\\tb\\\\c\\\"d\\/\"", "a\tb\\c\"d/"},
        {"k: \"\\u00e9\\x41\\U0001F600\"",
         "\xC3\xA9"
         "A\xF0\x9F\x98\x80"},
        {"k: \"  keep  \"", "  keep  "},
        {"k: \"two  \n   lines\n\n  end\"", "two lines\nend"},
        {"k: \"joined\\\n   here\"", "joinedhere"},
        {"k: '# not: a comment'", "# not: a comment"},
    };
    for (const auto& c : cases) {
        // The document needs a name here, because find returns a pointer into its tree and that
        // pointer is read in several later statements.
        const auto doc = parse(c.text, "t.yaml");
        const Node* v = doc.root().find("k");
        ASSERT_TRUE(v && v->isScalar()) << c.text;
        EXPECT_EQ(v->text(), c.value) << c.text;
        // The flag tells a quoted value from a plain one with the same text, which is how "null"
        // in quotes remains a string.
        EXPECT_TRUE(v->quoted());
    }
}

// An empty optional means that the typed read refuses the text. The integer and float reads differ
// on purpose in the table: "010" is octal 8 as an integer but 10 as a float, "08" has no octal
// reading and so gives a float only, and 2147483648 is one more than a 32-bit int can hold. For
// booleans, "False" and "YES" are accepted but the mixed case "tRUE" is not.
TEST(YamlDocument, TypedReadsAcceptTheLoadersSpellings) {
    const struct {
        const char* text;
        std::optional<int> i;
        std::optional<float> f;
        std::optional<bool> b;
    } cases[] = {
        {"12", 12, 12.0f, std::nullopt},
        {"+3", 3, 3.0f, std::nullopt},
        {"-0", 0, -0.0f, std::nullopt},
        {"0x1F", 31, std::nullopt, std::nullopt},
        {"010", 8, 10.0f, std::nullopt},
        {"08", std::nullopt, 8.0f, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0f, std::nullopt},
        {"1.5", std::nullopt, 1.5f, std::nullopt},
        {".5", std::nullopt, 0.5f, std::nullopt},
        {"1e3", std::nullopt, 1000.0f, std::nullopt},
        {"1e40", std::nullopt, std::nullopt, std::nullopt},
        {"-.inf", std::nullopt, -INFINITY, std::nullopt},
        {"1_000", std::nullopt, std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt, true},
        {"False", std::nullopt, std::nullopt, false},
        {"YES", std::nullopt, std::nullopt, true},
        {"n", std::nullopt, std::nullopt, false},
        {"Off", std::nullopt, std::nullopt, false},
        {"tRUE", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto doc = parse(std::string("k: ") + c.text, "t.yaml");
        const Node& v = *doc.root().find("k");
        EXPECT_EQ(v.toInt(), c.i) << c.text;
        EXPECT_EQ(v.toFloat(), c.f) << c.text;
        EXPECT_EQ(v.toBool(), c.b) << c.text;
    }
    // These three values cover what the table leaves out: a sequence, an explicit null and a
    // quoted number. Quoting does not stop a typed read, so '7' still gives 7.
    const auto doc = parse("k: [1]\nn: ~\nq: '7'\n", "t.yaml");
    EXPECT_EQ(doc.root().find("k")->toInt(), std::nullopt);  // not a scalar
    EXPECT_EQ(doc.root().find("n")->toFloat(), std::nullopt);
    EXPECT_EQ(doc.root().find("q")->toInt(), 7);
    // NaN compares unequal to itself, so it can't be an expected value in the table and needs
    // isnan. The temporary document lives until the end of this statement, which is long enough
    // for the read.
    EXPECT_TRUE(std::isnan(*parse("k: .nan", "t.yaml").root().find("k")->toFloat()));
}

TEST(YamlDocument, ErrorsNameTheFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"objects:\n  - name: [unclosed\n",
         "t.yaml:3: did not find expected ',' or ']' (while parsing a flow sequence from line 2)"},
        {"x: { a: 1\n",
         "t.yaml:2: did not find expected ',' or '}' (while parsing a flow mapping from line 1)"},
        {"x: \"abc\n",
         "t.yaml:2: found unexpected end of stream (while scanning a quoted scalar from line 1)"},
        {"a: b: c\n", "t.yaml:1: mapping values are not allowed"},
        {"a: 1\n  b: 2\n", "t.yaml:2:"},
        {"a:\n  b: 1\n c: 2\n", "t.yaml:3:"},
        {"key: - a\n", "t.yaml:1: block sequence entries are not allowed"},
        {"- a\nb: 1\n", "t.yaml:2:"},
        {"a:\n\tb: 1\n", "t.yaml:2: found character that cannot start any token"},
        {"a: *nope\n", "t.yaml:1: alias '*nope' names no anchor"},
        {"a: &x [*x]\n", "t.yaml:1: alias '*x' names no anchor"},
        {"{[a]: b}\n", "t.yaml:1: complex keys"},
        {"a: &m {k: v}\n? *m\n: 1\n", "t.yaml:2: complex keys"},
        {"a: 1\n---\nb: 2\n", "t.yaml:2: a scene file holds one document"},
        {"k: \"\\q\"\n", "t.yaml:1: found unknown escape character"},
        {"[a b c\n",
         "t.yaml:2: did not find expected ',' or ']' (while parsing a flow sequence from line 1)"},
        {"a: 1\nb: \xff\n", "t.yaml:2: invalid leading UTF-8 octet"},
        {"a: 1\nb:\n  c: 1\n  c: 2\n", "t.yaml:4: duplicate key 'c' (first on line 3)"},
        {"{k0: 0, k1: 1, k2: 2, k3: 3, k4: 4, k5: 5, k6: 6, k7: 7, k8: 8, k9: 9, k10: 10, k11: 11, k12: 12,\n"
         " k13: 13, k14: 14, k15: 15, k16: 16, k5: 5}\n",
         "t.yaml:2: duplicate key 'k5' (first on line 1)"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.text, "t.yaml");
            // Reached only when parse returns normally, which means that a text the reader has to
            // refuse was accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ParseError& e) {
            // The expected text is searched for within the message, so an entry such as
            // "t.yaml:2:" can fix the file and line and leave the wording open.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << "got: " << e.what();
        }
    }
    // The brackets are balanced, so there is no syntax error to find here; it is the depth of 600
    // nested sequences that has to be refused.
    EXPECT_THROW(parse(std::string(600, '[') + std::string(600, ']'), "t.yaml"), ParseError);
}

// Callers may keep node pointers while the owning document changes hands, so a move must leave the
// nodes and their text where they are.
TEST(YamlDocument, NodesOutliveAMoveOfTheirDocument) {
    auto doc = parse("k: v", "t.yaml");  // short text: a moved std::string would move it too
    const Node* v = doc.root().find("k");
    engine::yaml::Document moved = std::move(doc);
    EXPECT_EQ(v->text(), "v");
    // Looking the key up again through the new owner must give the same address, which shows that
    // the node was handed over and not copied.
    EXPECT_EQ(moved.root().find("k"), v);
}

}  // namespace
