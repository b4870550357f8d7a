/*
 * Tests typed values kept as XML attributes, and the document that prints and parses them. Tests
 * either build a tree with create and the writers and compare the printed text, or parse a small
 * text and try the readers and finders on it. An XmlSession acts on these calls from outside for
 * as long as the object lives: it sets the heap for temporary texts and the form in which wide
 * strings are read. Refusals come back as null or false, some with a message on stdout, which the
 * tests capture.
 */
#include "inspection/XmlValues.h"

#include "inspection/XmlDocument.h"
#include "support/OwnedHeap.h"
#include "vision/geometry/Point.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

using Insp::XmlDocument;

namespace {

// The buffer of 64 KiB is larger than any document built here, and the text is cut to the length
// print reports. The check is an EXPECT because gtest's ASSERT macros need a function that returns
// void.
std::string printed(const XmlDocument& document) {
    std::string text(1 << 16, '\0');
    uint32_t length = 0;
    EXPECT_TRUE(document.print(&text[0], static_cast<uint32_t>(text.size()), length));
    text.resize(length);
    return text;
}

// A document whose root "R" holds the given elements.
const TiXmlElement* parsed(XmlDocument& document, const std::string& body) {
    // The returned element belongs to the document, so the document must outlive it and must not
    // be parsed again while it is in use.
    const std::string text = "<R>" + body + "</R>";
    EXPECT_TRUE(document.parse(text.data(), static_cast<uint32_t>(text.size()))) << body;
    return document.root("R");
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == on floats
// does. The memcpy reads the representation without breaking the aliasing rules.
uint32_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The expected texts are the forms' own definitions; the hexadecimal copies
// are IEEE single-precision bits (python: struct.pack('>f', x).hex()).
TEST(XmlValuesTest, WritersPrintTheValueForms) {
    XmlDocument document("values.xml");
    // The second argument puts standalone="yes" into the declaration; with false, as in the next
    // test, the attribute is left out.
    TiXmlElement* root = document.create("R", true);
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F};
    ASSERT_NE(Insp::addXMLInt(root, "n", -7), nullptr);
    ASSERT_NE(Insp::addXMLString(root, "Platform", "Quelo Maxo"), nullptr);
    // 2000 is 1.953125 * 2^10: sign 0, exponent 10 + 127 = 137 and fraction 0.953125 give the bits
    // 44fa0000, printed beside the decimal text.
    ASSERT_NE(Insp::addXMLFloat(root, "t", 2000.0f), nullptr);
    ASSERT_NE(Insp::addXMLFloat(root, "tenth", 0.1f), nullptr);
    ASSERT_NE(Insp::addXMLIntPoint(root, "p", 640, -480), nullptr);
    ASSERT_NE(Insp::addXMLFloatPoint(root, "q", 1.5f, -2.0f), nullptr);
    ASSERT_NE(Insp::addXMLByteArray(root, "b", bytes, 3), nullptr);
    // Each UTF-16 unit becomes four hexadecimal digits, high byte first: 'M' is 004d and the last
    // character, U+20AC, is 20ac.
    ASSERT_NE(Insp::addXMLWideString(root, "w", u"Marq\u00e9\u20ac"), nullptr);
    // The second argument is the type and the third the name. The inner node is given no name, so
    // its name attribute is missing rather than empty.
    TiXmlElement* node = Insp::addXMLNode(root, "Condition", "0");
    ASSERT_NE(Insp::addXMLNode(node, "Tool"), nullptr);
    EXPECT_EQ(printed(document),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<R>\n"
              "    <Obj name=\"n\" type=\"i32\" val=\"-7\" />\n"
              "    <Obj name=\"Platform\" type=\"str\" val=\"Quelo Maxo\" />\n"
              "    <Obj name=\"t\" type=\"flt\" val=\"2000\" fltAval=\"44fa0000\" />\n"
              "    <Obj name=\"tenth\" type=\"flt\" val=\"0.1\" fltAval=\"3dcccccd\" />\n"
              "    <Obj name=\"p\" type=\"iPnt\" xCrd=\"640\" yCrd=\"-480\" />\n"
              "    <Obj name=\"q\" type=\"fPnt\" xCrd=\"1.5\" yCrd=\"-2\" xCrdFltAscii=\"3fc00000\" "
              "yCrdFltAscii=\"c0000000\" />\n"
              "    <Obj name=\"b\" type=\"i8ary\" val=\"00ab7f\" />\n"
              "    <Obj name=\"w\" type=\"wstr\" val=\"004d00610072007100e920ac\" />\n"
              "    <Node type=\"Condition\" name=\"0\">\n"
              "        <Node type=\"Tool\" />\n"
              "    </Node>\n"
              "</R>\n");
}

TEST(XmlValuesTest, WritersNeedAParentAndAName) {
    XmlDocument document("values.xml");
    TiXmlElement* root = document.create("R", false);
    EXPECT_EQ(Insp::addXMLInt(nullptr, "n", 1), nullptr);
    EXPECT_EQ(Insp::addXMLInt(root, nullptr, 1), nullptr);
    EXPECT_EQ(Insp::addXMLNode(root, nullptr), nullptr);
    EXPECT_EQ(Insp::addXMLString(root, "s", nullptr), nullptr);
    EXPECT_EQ(Insp::addXMLWideString(root, "w", nullptr), nullptr);
    EXPECT_EQ(Insp::addXMLByteArray(root, "b", nullptr, 2), nullptr);
    // The refused calls must leave nothing behind, not even an element without a value, so the
    // root prints as empty.
    EXPECT_EQ(printed(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<R />\n");
}

TEST(XmlValuesTest, FloatsComeBackBitForBit) {
    // Values that a short decimal text or a plain == could get wrong: 1e-45f is the smallest
    // subnormal, with the bits 00000001, and 16777217 is 2^24 + 1, which a float already rounds to
    // 16777216 before it is written.
    const float values[] = {0.1f,   -0.0f,       -123.456f, FLT_MAX, FLT_MIN,
                            1e-45f, 16777217.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    XmlDocument document("floats.xml");
    TiXmlElement* root = document.create("R", true);
    for (size_t i = 0; i < std::size(values); ++i) {
        const std::string name = "f" + std::to_string(i);
        Insp::addXMLFloat(root, name.c_str(), values[i]);
        // The second coordinate is the negated value, so both signs are tried, for NaN too, where
        // negation flips just the sign bit. The prefix keeps the names apart: "f0" is the number
        // and "pf0" the point.
        Insp::addXMLFloatPoint(root, ("p" + name).c_str(), values[i], -values[i]);
    }
    const std::string text = printed(document);
    // A second document makes the values pass through the printed text; reading from the first
    // would only show what its tree holds.
    XmlDocument reread("floats.xml");
    ASSERT_TRUE(reread.parse(text.data(), static_cast<uint32_t>(text.size())));
    for (size_t i = 0; i < std::size(values); ++i) {
        const std::string name = "f" + std::to_string(i);
        float read = 0.0f;
        VC::FloatPoint point;
        ASSERT_TRUE(Insp::readXMLFloat(reread.root("R"), name.c_str(), read));
        ASSERT_TRUE(Insp::readXMLFloatPoint(reread.root("R"), ("p" + name).c_str(), point));
        EXPECT_EQ(bitsOf(read), bitsOf(values[i])) << values[i];
        EXPECT_EQ(bitsOf(point.x), bitsOf(values[i])) << values[i];
        EXPECT_EQ(bitsOf(point.y), bitsOf(-values[i])) << values[i];
    }
}

TEST(XmlValuesTest, NumberReadersTakeOnlyWholeValuesOfTheirType) {
    XmlDocument document("numbers.xml");
    // The values sit at the edges of what is taken. 'big' is 2^31, one more than an int32_t holds.
    // 'bits' has a text and a hexadecimal copy that disagree, which shows which one is used, and
    // 'seven' has a good text but a copy one digit short.
    const TiXmlElement* root =
        parsed(document, "<Obj name='i' type='i32' val='-12'/>"
                         "<Obj name='max' type='i32' val='2147483647'/>"
                         "<Obj name='big' type='i32' val='2147483648'/>"
                         "<Obj name='junk' type='i32' val='12a'/>"
                         "<Obj name='empty' type='i32' val=''/>"
                         "<Obj name='str' type='str' val='5'/>"
                         "<Obj name='bits' type='flt' val='1' fltAval='44fa0000'/>"
                         "<Obj name='seven' type='flt' val='2000' fltAval='44fa000'/>"
                         "<Obj name='nothex' type='flt' val='1' fltAval='4x000000'/>"
                         "<Obj name='text' type='flt' val='2.5'/>"
                         "<Obj name='bad' type='flt' val='2.5x'/>"
                         "<Obj name='ip' type='iPnt' xCrd='3' yCrd='-4'/>"
                         "<Obj name='halfip' type='iPnt' xCrd='3'/>"
                         "<Obj name='fp' type='fPnt' xCrd='9' yCrd='2' xCrdFltAscii='3fc00000'/>");
    struct IntCase {
        const char* name;
        bool read;
        int32_t value;
    };
    // 'str' holds a good number under the wrong type, and 'none' has no element at all; both are
    // refused like a malformed number.
    const IntCase ints[] = {{"i", true, -12},   {"max", true, INT32_MAX}, {"big", false, 0},
                            {"junk", false, 0}, {"empty", false, 0},       {"str", false, 0},
                            {"none", false, 0}};
    for (const IntCase& c : ints) {
        // 77 is none of the expected values, so it shows that a failed read leaves the caller's
        // variable as it was. The float loop uses -1 in the same way.
        int32_t value = 77;
        EXPECT_EQ(Insp::readXMLInt(root, c.name, value), c.read) << c.name;
        EXPECT_EQ(value, c.read ? c.value : 77) << c.name;
    }
    struct FloatCase {
        const char* name;
        bool read;
        float value;
    };
    // A copy that is present but malformed makes the read fail: 'seven' does not fall back to its
    // text 2000. The text counts when there is no copy, as in 'text'.
    const FloatCase floats[] = {{"bits", true, 2000.0f},  {"seven", false, 0.0f},
                                {"nothex", false, 0.0f}, {"text", true, 2.5f},
                                {"bad", false, 0.0f},    {"i", false, 0.0f}};
    for (const FloatCase& c : floats) {
        float value = -1.0f;
        EXPECT_EQ(Insp::readXMLFloat(root, c.name, value), c.read) << c.name;
        EXPECT_EQ(value, c.read ? c.value : -1.0f) << c.name;
    }
    VC::IntPoint ip;
    EXPECT_TRUE(Insp::readXMLIntPoint(root, "ip", ip));
    EXPECT_EQ(ip.x, 3);
    EXPECT_EQ(ip.y, -4);
    // With yCrd missing the point is refused as a whole, although xCrd could be read.
    EXPECT_FALSE(Insp::readXMLIntPoint(root, "halfip", ip));
    VC::FloatPoint fp;
    ASSERT_TRUE(Insp::readXMLFloatPoint(root, "fp", fp));
    EXPECT_EQ(fp.x, 1.5f); // the exact copy wins
    EXPECT_EQ(fp.y, 2.0f); // no copy: the text
}

TEST(XmlValuesTest, TextReadersCutToTheirBuffers) {
    XmlDocument document("texts.xml");
    const TiXmlElement* root =
        parsed(document, "<Obj name='s' type='str' val='Quelo'/>"
                         "<Obj name='b' type='i8ary' val='00ab7fFF'/>"
                         "<Obj name='odd' type='i8ary' val='abc'/>"
                         "<Obj name='nothex' type='i8ary' val='0g'/>"
                         "<Obj name='w' type='wstr' val='004d00610072' engVal='Mar'/>"
                         "<Obj name='w5' type='wstr' val='004d0'/>"
                         "<Obj name='wbad' type='wstr' val='004x'/>");
    // Room for three characters and the closing NUL, so "Quelo" is cut to "Que" and the read still
    // succeeds.
    char text[4];
    ASSERT_TRUE(Insp::readXMLString(root, "s", text, sizeof text));
    EXPECT_STREQ(text, "Que");

    uint8_t bytes[3] = {};
    int32_t length = 0;
    ASSERT_TRUE(Insp::readXMLByteArray(root, "b", bytes, 3, length));
    // The text holds four bytes and the buffer three, yet two are delivered: a caller needs room
    // for one byte more than it wants to read.
    EXPECT_EQ(length, 2);
    EXPECT_EQ(bytes[1], 0xAB);
    // gtest allows one stdout capture at a time, so each must be ended by GetCapturedStdout before
    // the next begins. 'odd' has three digits, and 'nothex' has a 'g' as its second.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Insp::readXMLByteArray(root, "odd", bytes, 3, length));
    EXPECT_FALSE(Insp::readXMLByteArray(root, "nothex", bytes, 3, length));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: encodeByteArrayForXML: encoded string is not an even length.\n"
              "decodeByteArrayFromXML: '0g' is not a hexadecimal byte\n");

    // Sizes count units here, not bytes: three leave room for two and the closing NUL, so "Mar"
    // becomes "Ma".
    char16_t units[3];
    ASSERT_TRUE(Insp::readXMLWideString(root, "w", units, 3));
    EXPECT_EQ(std::u16string(units), u"Ma");
    // Five digits do not divide into groups of four. Unlike a byte array of odd length, this reads
    // successfully, as an empty string.
    ASSERT_TRUE(Insp::readXMLWideString(root, "w5", units, 3));
    EXPECT_EQ(std::u16string(units), u""); // not a whole number of units
    // Four digits make a whole unit, but the 'x' among them is an error, so this read fails. The
    // next one fails because 's' has another type.
    EXPECT_FALSE(Insp::readXMLWideString(root, "wbad", units, 3));
    EXPECT_FALSE(Insp::readXMLWideString(root, "s", units, 3));
}

// In a plain-text session wide strings come from "engVal"; one that does
// not fit is not read and leaves the buffer alone.
TEST(XmlValuesTest, PlainWideTextMustFitWhole) {
    XmlDocument document("plain.xml");
    // The byte e9 is a single Latin-1 character and comes back as the unit U+00E9. The two forms
    // of 'w' differ on purpose: val alone would give "A".
    const TiXmlElement* root =
        parsed(document, "<Obj name='w' type='wstr' val='0041' engVal='Marq\xe9'/>"
                         "<Obj name='hexOnly' type='wstr' val='0041'/>");
    // The second argument chooses the plain-text form. It holds until the session ends with the
    // test, and the null heap leaves that part unset.
    Insp::XmlSession session(nullptr, true);
    // Five characters and the NUL fill the six units exactly. The buffer of five below is one unit
    // short, so nothing is copied and "abcd" stays.
    char16_t units[6] = u"xxxxx";
    ASSERT_TRUE(Insp::readXMLWideString(root, "w", units, 6));
    EXPECT_EQ(std::u16string(units), u"Marq\u00e9");
    char16_t small[5] = u"abcd";
    EXPECT_FALSE(Insp::readXMLWideString(root, "w", small, 5));
    EXPECT_EQ(std::u16string(small), u"abcd");
    // A plain-text session does not fall back to the hexadecimal val when engVal is missing.
    EXPECT_FALSE(Insp::readXMLWideString(root, "hexOnly", units, 6));
}

TEST(XmlValuesTest, EncodersRefuseTooSmallABuffer) {
    const uint8_t bytes[] = {1, 2};
    // Two bytes need four digits and a NUL, and so does a single wide unit. A size of 4 is
    // therefore one too few and 5 is just enough; the letters show that a refused call writes
    // nothing.
    char encoded[5] = "zzzz";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Insp::encodeByteArrayForXML(bytes, 2, encoded, 4));
    EXPECT_FALSE(Insp::encodeWideStringForXML(u"A", 1, encoded, 4));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: encodeByteArrayForXML: argEncodedData is too small\n"
              "ERROR: encodeWideStringForXML: argEncodedData is too small\n");
    EXPECT_STREQ(encoded, "zzzz");
    EXPECT_TRUE(Insp::encodeByteArrayForXML(bytes, 2, encoded, 5));
    EXPECT_STREQ(encoded, "0102");
    uint8_t decoded[1];
    testing::internal::CaptureStdout();
    // Four digits decode to two bytes, which do not fit into one; the decoder refuses instead of
    // cutting as readXMLByteArray does.
    EXPECT_FALSE(Insp::decodeByteArrayFromXML("0102", 4, decoded, 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: encodeByteArrayForXML: argData is too small\n");
}

TEST(XmlValuesTest, FindersMatchTypeAndNameAndStopAtATypelessNode) {
    XmlDocument document("nodes.xml");
    // The first element is an Obj named like the type searched for, so a search by name alone
    // would go wrong. 'Other' stands between the two Tool nodes, and 'Late' comes after the node
    // without a type.
    const TiXmlElement* root =
        parsed(document, "<Obj name='Tool' type='i32' val='1'/>"
                         "<Node type='Tool' name='x'/><Node type='Other'/><Node type='Tool' name='y'/>"
                         "<Node/><Node type='Late'/>");
    const TiXmlElement* x = Insp::findXMLNode(root, "Tool");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Insp::findXMLNode(root, "Tool", "x"), x);
    const TiXmlElement* y = Insp::findXMLNode(root, "Tool", "y");
    ASSERT_NE(y, nullptr);
    // The step goes to the next node of the same type as x and passes over 'Other'.
    EXPECT_EQ(Insp::nextXMLNode(x), y);
    EXPECT_EQ(Insp::nextXMLNode(y), nullptr);
    // The node without a type ends the search, so a later node is not found even though its type
    // matches.
    EXPECT_EQ(Insp::findXMLNode(root, "Late"), nullptr);
    EXPECT_EQ(Insp::findXMLNode(root, "Tool", "z"), nullptr);
    EXPECT_NE(Insp::findXMLValue(root, "Tool"), nullptr);
}

// Temporary texts come from the session's heap and go back to it.
TEST(XmlValuesTest, TemporaryTextsComeFromTheSessionHeap) {
    OwnedHeap heap(4096);
    XmlDocument document("heap.xml");
    TiXmlElement* root = document.create("R", true);
    // As hexadecimal digits 2000 units take 8000 characters, more than the whole heap of 4096
    // bytes, while "fits" needs 16 and a NUL.
    const std::u16string longName(2000, u'a');
    {
        Insp::XmlSession session(&heap.heap, false);
        EXPECT_NE(Insp::addXMLWideString(root, "short", u"fits"), nullptr);
        EXPECT_EQ(Insp::addXMLWideString(root, "long", longName.c_str()), nullptr);
        EXPECT_EQ(Insp::XmlSession::heap(), &heap.heap);
    }
    // Checked after the session has ended: the temporary texts have gone back to the heap, and the
    // failed call has left nothing in it.
    EXPECT_TRUE(heap.heap.checkEmpty());
    EXPECT_EQ(Insp::XmlSession::heap(), nullptr);
    // The same string that was refused in the session now succeeds, so it was the heap that was
    // too small and not a limit on the value's length.
    EXPECT_NE(Insp::addXMLWideString(root, "long", longName.c_str()), nullptr);
}

TEST(XmlDocumentTest, PrintsWholeOrNotAtAll) {
    XmlDocument document("print.xml");
    Insp::addXMLInt(document.create("R", true), "n", 1);
    const std::string whole = printed(document);
    std::string buffer(whole.size() + 8, 'x');
    uint32_t length = 99;
    testing::internal::CaptureStdout();
    // The size leaves no room for the closing NUL, so it is one byte short. A failed print sets
    // the length to 0 and clears the buffer it was given, so no half document can be taken for a
    // whole one.
    EXPECT_FALSE(document.print(&buffer[0], static_cast<uint32_t>(whole.size()), length));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("needs"), std::string::npos);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(buffer.substr(0, whole.size()), std::string(whole.size(), '\0'));
    ASSERT_TRUE(document.print(&buffer[0], static_cast<uint32_t>(whole.size() + 1), length));
    EXPECT_EQ(length, whole.size());
    // Reading up to the first NUL gives the whole text only if print sets one right after it,
    // since the buffer was filled with 'x'.
    EXPECT_EQ(std::string(buffer.c_str()), whole);
}

// Documents inside files are followed by other data, which the parser must
// never see.
TEST(XmlDocumentTest, ParsesOnlyTheGivenBytes) {
    const char text[] = "<R a=\"1\" /><junk that would not parse";
    XmlDocument document("inside.xml");
    // The first 11 bytes are exactly the element R, up to and including its "/>".
    ASSERT_TRUE(document.parse(text, 11));
    EXPECT_NE(document.root("R"), nullptr);
    EXPECT_EQ(document.root("Other"), nullptr);
    testing::internal::CaptureStdout();
    // All bytes but the closing NUL of the array, so the junk is now part of the text and parsing
    // fails. A length of 0 fails too.
    EXPECT_FALSE(document.parse(text, sizeof text - 1));
    EXPECT_FALSE(document.parse(text, 0));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("XmlDocument::parse: inside.xml:"),
              std::string::npos);
    // A failed parse does not keep the root of the earlier successful one.
    EXPECT_EQ(document.root("R"), nullptr);
}

TEST(XmlDocumentTest, TheCopyForTheParserComesFromTheSessionHeap) {
    OwnedHeap heap(256);
    // The text is 3 + 400 + 4 = 407 bytes, too many for a heap of 256, although it is well-formed.
    // The four bytes of "<R/>" fit, and their copy is given back after parsing.
    const std::string text = "<R>" + std::string(400, ' ') + "</R>";
    Insp::XmlSession session(&heap.heap, false);
    XmlDocument document("heap.xml");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.parse(text.data(), static_cast<uint32_t>(text.size())));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no room for a copy"), std::string::npos);
    EXPECT_TRUE(document.parse("<R/>", 4));
    EXPECT_TRUE(heap.heap.checkEmpty());
}

// Depth 2 gives "<a><a></a></a>". A caller's open may hold more markup, but must leave exactly one
// "a" open, or the closing tags no longer match.
std::string nested(int32_t depth, const std::string& open = "<a>") {
    std::string text;
    for (int32_t i = 0; i < depth; ++i)
        text += open;
    for (int32_t i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// The parser recurses once a level; a deep text would overflow the stack.
TEST(XmlDocumentTest, RefusesTextsNestedDeeperThanAnyDocument) {
    struct Case {
        std::string text;
        bool parses;
        const char* what;
    };
    // The limit is 64 open elements, the root included: R around nested(63) is just allowed. Empty
    // elements, and tags inside comments, CDATA or processing instructions, add no level. A slash
    // inside quotes does not make a tag an empty one. A raw '<' or '>' inside an attribute value
    // is refused, while the escaped &gt; parses.
    const Case cases[] = {
        {nested(64), true, "64 levels"},
        {nested(65), false, "65 levels"},
        {"<R>" + std::string(5000, ' ') + nested(63) + "</R>", true, "64 with text"},
        {nested(100000), false, "far too deep"},
        {"<R>" + nested(70, "<a/><a b='x/y' c=\"1\">") + "</R>", false, "deep beside empty ones"},
        {"<R><!-- <a><a><a> --><![CDATA[<a><a>]]><?pi <a>?></R>", true, "markup in comments"},
        {"<R a='x&gt;y' b=\"it's\"/>", true, "quotes of both kinds"},
        {"<R a='x>y'/>", false, "'>' quoted"},
        {"<R a='</R>" + nested(70) + "'/>", false, "'<' quoted"},
    };
    for (const Case& c : cases) {
        XmlDocument document("deep.xml");
        // Keeps the messages of the refused cases out of the test output; their wording is not
        // checked here.
        testing::internal::CaptureStdout();
        EXPECT_EQ(document.parse(c.text.data(), static_cast<uint32_t>(c.text.size())), c.parses)
            << c.what;
        testing::internal::GetCapturedStdout();
    }
}

} // namespace
