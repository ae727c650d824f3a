/*
 * Checks how LayoutParser turns indented text into a tree of entries, and which lines it reports
 * when the text is bad. The tests go through parse(), which gathers the tree and the reported
 * errors in one value, and read single keys through keyOf(). Values stay strings here, with
 * quotes, escapes and continuation lines already dealt with. Line numbers count from 1 and include
 * comments and blank lines.
 */
#include "engine/ui/LayoutParser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::ui::LayoutEntry;
using engine::ui::LayoutParser;

namespace {

struct Parsed {
    // Empty when the text gives no layout; errors may be there along with a root, since a bad line
    // need not cost the whole tree.
    std::optional<LayoutEntry> root;
    std::vector<std::pair<int, std::string>> errors;
};

// The callback writes into a local by reference, which works because the parser has finished with
// it before this returns.
Parsed parse(const std::string& text) {
    Parsed out;
    out.root = LayoutParser::parse(text, [&](int line, const std::string& message) {
        out.errors.emplace_back(line, message);
    });
    return out;
}

// find() gives null for a key that isn't there. The marker keeps that apart from a key whose value
// is empty.
std::string keyOf(const LayoutEntry& e, const std::string& key) {
    const std::string* v = e.find(key);
    return v ? *v : "<none>";
}

}  // namespace

TEST(LayoutParser, BuildsTheTreeFromIndentation) {
    Parsed p = parse(
        "# a comment\n"
        "Node name=root size=960,1280\n"
        "  Node name=a\n"
        "    Button name=a1 x=1 y=2\n"
        "\n"
        "    Text name=a2   # trailing comment\n"
        "  Node name=b\n"
        "      Text name=b1\n"
        "   Text name=b2\n");
    ASSERT_TRUE(p.root);
    EXPECT_TRUE(p.errors.empty());
    const LayoutEntry& root = *p.root;
    EXPECT_EQ(root.kind, "Node");
    EXPECT_EQ(root.line, 2);
    ASSERT_EQ(root.children.size(), 2u);
    const LayoutEntry& a = root.children[0];
    ASSERT_EQ(a.children.size(), 2u);
    EXPECT_EQ(keyOf(a.children[0], "name"), "a1");
    EXPECT_EQ(keyOf(a.children[0], "y"), "2");
    // Only the name: the comment after it on the same line adds no key.
    EXPECT_EQ(a.children[1].keys.size(), 1u);
    // Any deeper indentation is a child; a shallower one closes the deeper nodes.
    const LayoutEntry& b = root.children[1];
    // With b indented by 2, b1 by 6 and b2 by 3, the step back to 3 closes b1, but 3 is still
    // deeper than 2, so b2 is another child of b.
    ASSERT_EQ(b.children.size(), 2u);
    EXPECT_EQ(keyOf(b.children[0], "name"), "b1");
    EXPECT_EQ(keyOf(b.children[1], "name"), "b2");
    EXPECT_EQ(b.children[1].line, 9);
}

TEST(LayoutParser, ReadsQuotedValuesWithEscapes) {
    // In a raw literal the backslashes reach the parser as they are, so it is the parser that
    // turns \n into a line break. The # stands inside quotes and starts no comment.
    Parsed p =
        parse(R"(Text name=t text="Daily Challenge" other="a \"b\" c\\d\ne # not a comment")");
    ASSERT_TRUE(p.root);
    EXPECT_TRUE(p.errors.empty());
    EXPECT_EQ(keyOf(*p.root, "text"), "Daily Challenge");
    EXPECT_EQ(keyOf(*p.root, "other"), "a \"b\" c\\d\ne # not a comment");
}

TEST(LayoutParser, JoinsContinuationLinesIntoParagraphs) {
    Parsed p = parse(
        "Node name=root\n"
        "  Text name=t\n"
        "    | First line\n"
        "    |   continues here.\n"
        "    |\n"
        "    | Second paragraph.\n"
        "  Text name=u text=Head\n"
        "    | tail\n");
    ASSERT_TRUE(p.root);
    EXPECT_TRUE(p.errors.empty());
    // One space after the bar is dropped and the lines are joined with one space. The second line
    // has three after its bar, so two are left, and with the joining one that makes three. A bar
    // on its own starts a new paragraph.
    EXPECT_EQ(keyOf(p.root->children[0], "text"),
              "First line   continues here.\n\nSecond paragraph.");
    EXPECT_EQ(keyOf(p.root->children[1], "text"), "Head tail");
}

TEST(LayoutParser, DropsBadLinesWithTheirSubtreesAndReportsLineNumbers) {
    struct Case {
        const char* name;
        std::string text;
        int errorLine;
        std::vector<std::string> kept;  // names of the root's children that survive
    };
    const std::vector<Case> cases = {
        {"missing equals",
         "Node name=r\n  Node name=a junk\n    Node name=a1\n  Node name=b\n",
         2,
         {"b"}},
        {"unterminated quote", "Node name=r\n  Text name=a text=\"open\n  Node name=b\n", 2, {"b"}},
        {"text after quote", "Node name=r\n  Text name=a text=\"x\"y\n  Node name=b\n", 2, {"b"}},
        {"tab indentation", "Node name=r\n\tNode name=a\n  Node name=b\n", 2, {"b"}},
        {"second root", "Node name=r\n  Node name=a\nNode name=other\n  Node name=o1\n", 3, {"a"}},
        {"text before a node", "  | stray\nNode name=r\n  Node name=a\n", 1, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p = parse(c.text);
        // Exactly one error even where the bad line has a child: a subtree is dropped without
        // reports of its own.
        ASSERT_EQ(p.errors.size(), 1u);
        EXPECT_EQ(p.errors[0].first, c.errorLine);
        ASSERT_TRUE(p.root);
        std::vector<std::string> names;
        for (const LayoutEntry& child : p.root->children) names.push_back(keyOf(child, "name"));
        EXPECT_EQ(names, c.kept);
        // Together with the names above, this shows that a dropped line's child, such as a1 or o1,
        // was not taken over by the root or by a neighbour.
        for (const LayoutEntry& child : p.root->children) EXPECT_TRUE(child.children.empty());
    }
}

// "lost" goes with its bad parent and does not become the root, though it is the first good line.
TEST(LayoutParser, ABadRootLineLetsTheNextTopLevelLineBeTheRoot) {
    Parsed p = parse("Node name=r bad\n  Node name=lost\nNode name=r2\n");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(keyOf(*p.root, "name"), "r2");
    EXPECT_TRUE(p.root->children.empty());
    EXPECT_EQ(p.errors.size(), 1u);
}

TEST(LayoutParser, EmptyTextHasNoRoot) {
    EXPECT_FALSE(parse("").root);
    EXPECT_FALSE(parse("# only a comment\n\n").root);
}

// The carriage return must not count as text after the closing quote, which would be an error.
TEST(LayoutParser, AcceptsWindowsLineEnds) {
    Parsed p = parse("Node name=r\r\n  Text name=t text=\"a b\"\r\n");
    ASSERT_TRUE(p.root);
    EXPECT_TRUE(p.errors.empty());
    EXPECT_EQ(keyOf(p.root->children.at(0), "text"), "a b");
}

// Building and loading the tree recurse: a file nested 20,000 deep crashed the loader.
TEST(LayoutParser, ATextNestedDeeperThanTheLimitIsNoLayout) {
    // Line i is indented by i spaces, so each node is the child of the one before, and line n is
    // at depth n. The text grows with the square of the depth: 20,000 levels make about 200
    // million characters.
    auto nested = [](size_t depth) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += std::string(i, ' ') + "Node name=n\n";
        return text;
    };
    Parsed deep = parse(nested(20000));
    EXPECT_FALSE(deep.root);
    ASSERT_EQ(deep.errors.size(), 1u);
    // The first line past the limit is the only one reported, and no tree cut off at the limit is
    // handed back.
    EXPECT_EQ(deep.errors[0].first, static_cast<int>(LayoutParser::kMaxDepth) + 1);
    EXPECT_NE(deep.errors[0].second.find("deeper"), std::string::npos);

    // The limit itself is still allowed; only one level more is too deep.
    Parsed deepest = parse(nested(LayoutParser::kMaxDepth));
    ASSERT_TRUE(deepest.root);
    EXPECT_TRUE(deepest.errors.empty());
}
