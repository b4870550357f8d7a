/*
 * Writes and reads named, typed values and typed containers in a TinyXML tree. A container is a
 * "Node" element; a value is an "Obj" element whose name and type must both match before its text
 * is parsed. Writers and finders answer null for a null parent and readers answer false, so calls
 * can be chained and checked once. Byte arrays and wide strings are stored as hexadecimal text,
 * built in a buffer from the heap of the innermost open XmlSession. That session also decides
 * which attribute wide strings are read from.
 */
#include "inspection/XmlValues.h"

#include "vision/base/WideString.h"
#include "vision/base/WorkBuffer.h"
#include "vision/geometry/Point.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Insp {

namespace {

// Element and type names as they stand in the documents. Readers compare them exactly, so changing
// one hides the values written under the old name.
constexpr char kNodeElement[] = "Node";
constexpr char kValueElement[] = "Obj";
constexpr char kIntType[] = "i32";
constexpr char kStringType[] = "str";
constexpr char kFloatType[] = "flt";
constexpr char kIntPointType[] = "iPnt";
constexpr char kFloatPointType[] = "fPnt";
constexpr char kByteArrayType[] = "i8ary";
constexpr char kWideStringType[] = "wstr";

// Digits per item at four bits each: 8 for a 32-bit float, 2 for a byte, 4 for a 16-bit unit.
constexpr int32_t kFloatBitsDigits = 8;
constexpr int32_t kByteDigits = 2;
constexpr int32_t kUnitDigits = 4;
// Room for "%d" of any 32-bit value and "%g" of any float.
constexpr int32_t kNumberText = 32;

// The settings of the innermost open session. They are shared by the whole process, not kept per
// thread.
BlockHeap* currentHeap = nullptr;
bool currentPlainWideText = false;

constexpr char kHexDigits[] = "0123456789abcdef";

// Accepts both letter cases, although the encoders write lower case. The terminator gives -1 like
// any other foreign character.
int32_t hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of `digits` hexadecimal digits, or -1.
int64_t hexNumber(const char* text, int32_t digits) {
    // 64 bits wide so that eight digits cannot be mistaken for the error: "ffffffff" gives
    // 4294967295, not -1. The loop returns at a terminator, so a short text is not read past its
    // end.
    int64_t value = 0;
    for (int32_t i = 0; i < digits; ++i) {
        const int32_t digit = hexValue(text[i]);
        if (digit < 0)
            return -1;
        value = value << 4 | digit;
    }
    return value;
}

bool parseInt(const char* text, int32_t& value) {
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    // The whole text must be the number and fit 32 bits: "12x" fails on its rest, "2147483648" on
    // the range. The value stays untouched on failure.
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool parseFloatText(const char* text, float& value) {
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    const float parsed = std::strtof(text, &end);
    // Refuses any text left over after the number. "inf" and "nan", which "%g" can print, do
    // parse.
    if (*end != '\0')
        return false;
    value = parsed;
    return true;
}

// The exact copy: the float's 32 bits as exactly 8 hexadecimal digits.
bool parseFloatBits(const char* text, float& value) {
    if (std::strlen(text) != kFloatBitsDigits)
        return false;
    const int64_t bits = hexNumber(text, kFloatBitsDigits);
    if (bits < 0)
        return false;
    // The bits are copied, not converted: "3fc00000" becomes the float 1.5, not the number
    // 1069547520.
    const auto word = static_cast<uint32_t>(bits);
    std::memcpy(&value, &word, sizeof value);
    return true;
}

// The exact copy when the element has one, else the "%g" text.
bool parseFloatAttributes(const TiXmlElement* element, const char* textName, const char* bitsName,
                          float& value) {
    const char* bits = element->Attribute(bitsName);
    // An exact copy that is present decides alone. If it is malformed the read fails rather than
    // falling back to the text, and a change to the text alone has no effect.
    if (bits != nullptr)
        return parseFloatBits(bits, value);
    return parseFloatText(element->Attribute(textName), value);
}

// Gives both forms of a float, each into a buffer of kNumberText characters. "%g" keeps six
// significant digits, so one third is written as 0.333333, while its bits 3eaaaaab restore it
// exactly.
void formatFloat(float value, char* text, char* bits) {
    std::snprintf(text, kNumberText, "%g", static_cast<double>(value));
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    std::snprintf(bits, kNumberText, "%.8x", word);
}

// The parent owns the element once it is linked, so the returned pointer must not be deleted. An
// earlier value of the same name is not replaced, and the finders would still return that first
// one.
TiXmlElement* addValue(TiXmlElement* parent, const char* name, const char* type) {
    if (parent == nullptr || name == nullptr)
        return nullptr;
    auto* element = new TiXmlElement(kValueElement);
    element->SetAttribute("name", name);
    element->SetAttribute("type", type);
    parent->LinkEndChild(element);
    return element;
}

// The value of the name when it has the type.
const TiXmlElement* findTypedValue(const TiXmlElement* parent, const char* name,
                                   const char* type) {
    // Only the first value of the name is considered; if it has another type, a later one of the
    // right type is not looked for.
    const TiXmlElement* element = findXMLValue(parent, name);
    if (element == nullptr)
        return nullptr;
    const char* found = element->Attribute("type");
    return found != nullptr && std::strcmp(found, type) == 0 ? element : nullptr;
}

// The returned text belongs to the element, so it is valid only while the document keeps that
// element and attribute unchanged.
const char* typedText(const TiXmlElement* parent, const char* name, const char* type,
                      const char* attribute) {
    const TiXmlElement* element = findTypedValue(parent, name, type);
    return element != nullptr ? element->Attribute(attribute) : nullptr;
}

// From the first container at or after `element` whose type matches; a
// container without a type ends the walk.
const TiXmlElement* firstNodeFrom(const TiXmlElement* element, const char* type,
                                  const char* name) {
    for (; element != nullptr; element = element->NextSiblingElement(kNodeElement)) {
        const char* found = element->Attribute("type");
        if (found == nullptr)
            return nullptr;
        if (std::strcmp(found, type) != 0)
            continue;
        const char* foundName = element->Attribute("name");
        // A null name accepts any container of the type. With a name given, an unnamed container
        // is passed over.
        if (name == nullptr || (foundName != nullptr && std::strcmp(foundName, name) == 0))
            return element;
    }
    return nullptr;
}

// A value of `count` items of `digits` hexadecimal digits, encoded into a
// buffer of the session's heap.
template <class Encode>
TiXmlElement* addHexValue(TiXmlElement* parent, const char* name, const char* type, int32_t count,
                          int32_t digits, Encode encode) {
    // Computed in 64 bits with one character for the terminator: three units of four digits need
    // 13. A size beyond INT32_MAX is refused, as the encoders take their capacity as 32 bits.
    const int64_t capacity = static_cast<int64_t>(count) * digits + 1;
    if (parent == nullptr || name == nullptr || capacity > INT32_MAX)
        return nullptr;
    VC::WorkBuffer buffer(XmlSession::heap(), capacity);
    char* text = reinterpret_cast<char*>(buffer.data());
    if (text == nullptr || !encode(text, static_cast<int32_t>(capacity)))
        return nullptr;
    // The value is added only after the encoding succeeded, so a failure leaves the tree as it
    // was. The attribute keeps its own copy of the text, which lets the buffer go at the end of
    // this function.
    TiXmlElement* element = addValue(parent, name, type);
    element->SetAttribute("val", text);
    return element;
}

bool readPlainWideString(const char* text, char16_t* buffer, int32_t capacity) {
    // A text that does not fit with its terminator is refused whole, whereas the hexadecimal form
    // is cut to the buffer.
    if (text == nullptr || static_cast<int64_t>(std::strlen(text)) >= capacity)
        return false;
    wideStrFromAscii(buffer, text);
    return true;
}

bool readHexWideString(const char* text, char16_t* buffer, int32_t capacity) {
    if (text == nullptr)
        return false;
    const auto length = static_cast<int64_t>(std::strlen(text));
    // Whole units only, cut to leave room for the terminator: "00410042" gives "AB", or just "A"
    // when the capacity is 2. A length that is not a multiple of four counts as zero units and
    // reads as an empty string, still with true.
    const int64_t units =
        std::min<int64_t>(length % kUnitDigits == 0 ? length / kUnitDigits : 0, capacity - 1);
    // All units are checked before the first is stored, so a bad digit leaves the buffer
    // untouched. Digits beyond the cut are not checked.
    for (int64_t i = 0; i < units; ++i)
        if (hexNumber(text + i * kUnitDigits, kUnitDigits) < 0)
            return false;
    for (int64_t i = 0; i < units; ++i)
        buffer[i] = static_cast<char16_t>(hexNumber(text + i * kUnitDigits, kUnitDigits));
    buffer[units] = u'\0';
    return true;
}

} // namespace

// Keeps the outer session's settings in the object so the destructor can bring them back. Sessions
// may nest, but must end in the reverse order of their start.
XmlSession::XmlSession(BlockHeap* heap, bool plainWideText)
    : previousHeap(currentHeap), previousPlainWideText(currentPlainWideText) {
    currentHeap = heap;
    currentPlainWideText = plainWideText;
}

XmlSession::~XmlSession() {
    currentHeap = previousHeap;
    currentPlainWideText = previousPlainWideText;
}

BlockHeap* XmlSession::heap() {
    return currentHeap;
}

bool XmlSession::plainWideText() {
    return currentPlainWideText;
}

TiXmlElement* addXMLNode(TiXmlElement* parent, const char* type, const char* name) {
    if (parent == nullptr || type == nullptr)
        return nullptr;
    auto* element = new TiXmlElement(kNodeElement);
    element->SetAttribute("type", type);
    // Without a name the attribute is left out, and a search that asks for a name will not find
    // this container.
    if (name != nullptr)
        element->SetAttribute("name", name);
    parent->LinkEndChild(element);
    return element;
}

TiXmlElement* addXMLString(TiXmlElement* parent, const char* name, const char* text) {
    // Tested before the value is added, so no value without a "val" is left in the tree.
    if (text == nullptr)
        return nullptr;
    TiXmlElement* element = addValue(parent, name, kStringType);
    if (element != nullptr)
        element->SetAttribute("val", text);
    return element;
}

TiXmlElement* addXMLInt(TiXmlElement* parent, const char* name, int32_t value) {
    TiXmlElement* element = addValue(parent, name, kIntType);
    if (element != nullptr) {
        char text[kNumberText];
        std::snprintf(text, sizeof text, "%d", value);
        element->SetAttribute("val", text);
    }
    return element;
}

TiXmlElement* addXMLFloat(TiXmlElement* parent, const char* name, float value) {
    TiXmlElement* element = addValue(parent, name, kFloatType);
    if (element != nullptr) {
        char text[kNumberText];
        char bits[kNumberText];
        formatFloat(value, text, bits);
        element->SetAttribute("val", text);
        element->SetAttribute("fltAval", bits);
    }
    return element;
}

TiXmlElement* addXMLIntPoint(TiXmlElement* parent, const char* name, int32_t x, int32_t y) {
    TiXmlElement* element = addValue(parent, name, kIntPointType);
    if (element != nullptr) {
        char text[kNumberText];
        std::snprintf(text, sizeof text, "%d", x);
        element->SetAttribute("xCrd", text);
        std::snprintf(text, sizeof text, "%d", y);
        element->SetAttribute("yCrd", text);
    }
    return element;
}

TiXmlElement* addXMLFloatPoint(TiXmlElement* parent, const char* name, float x, float y) {
    TiXmlElement* element = addValue(parent, name, kFloatPointType);
    if (element != nullptr) {
        char xText[kNumberText];
        char xBits[kNumberText];
        char yText[kNumberText];
        char yBits[kNumberText];
        formatFloat(x, xText, xBits);
        formatFloat(y, yText, yBits);
        element->SetAttribute("xCrd", xText);
        element->SetAttribute("yCrd", yText);
        // The exact copies of a point have attribute names of their own, not the "fltAval" of a
        // single float; readXMLFloatPoint must ask for the same ones.
        element->SetAttribute("xCrdFltAscii", xBits);
        element->SetAttribute("yCrdFltAscii", yBits);
    }
    return element;
}

TiXmlElement* addXMLByteArray(TiXmlElement* parent, const char* name, const uint8_t* bytes,
                              int32_t count) {
    // A null pointer is accepted for an empty array, which is stored as a value with an empty
    // "val".
    if (count < 0 || (bytes == nullptr && count > 0))
        return nullptr;
    return addHexValue(parent, name, kByteArrayType, count, kByteDigits,
                       [&](char* text, int32_t capacity) {
                           return encodeByteArrayForXML(bytes, count, text, capacity);
                       });
}

TiXmlElement* addXMLWideString(TiXmlElement* parent, const char* name, const char16_t* text) {
    if (text == nullptr)
        return nullptr;
    // Counts the units without the terminator, which is not stored; the reader puts one back.
    const int32_t count = wideStrLen(text);
    return addHexValue(parent, name, kWideStringType, count, kUnitDigits,
                       [&](char* encoded, int32_t capacity) {
                           return encodeWideStringForXML(text, count, encoded, capacity);
                       });
}

const TiXmlElement* findXMLNode(const TiXmlElement* parent, const char* type, const char* name) {
    if (parent == nullptr || type == nullptr)
        return nullptr;
    // Searches the direct children only, not containers nested deeper.
    return firstNodeFrom(parent->FirstChildElement(kNodeElement), type, name);
}

const TiXmlElement* nextXMLNode(const TiXmlElement* node) {
    if (node == nullptr)
        return nullptr;
    // Repeats the type of the given node but not its name, so a walk begun with a named search
    // goes on to containers of any name.
    const char* type = node->Attribute("type");
    if (type == nullptr)
        return nullptr;
    return firstNodeFrom(node->NextSiblingElement(kNodeElement), type, nullptr);
}

const TiXmlElement* findEnclosingXMLNode(const TiXmlElement* element, const char* type) {
    if (element == nullptr || type == nullptr)
        return nullptr;
    // Begins at the parent, so the element itself never counts. The document above the root is no
    // element, which ends the walk with null.
    for (const TiXmlNode* up = element->Parent(); up != nullptr; up = up->Parent()) {
        const TiXmlElement* container = up->ToElement();
        if (container == nullptr)
            return nullptr;
        const char* found = container->Attribute("type");
        if (std::strcmp(container->Value(), kNodeElement) == 0 && found != nullptr &&
            std::strcmp(found, type) == 0)
            return container;
    }
    return nullptr;
}

const TiXmlElement* findXMLValue(const TiXmlElement* parent, const char* name) {
    if (parent == nullptr || name == nullptr)
        return nullptr;
    // In document order among the direct children, so the first of several values with one name
    // wins.
    for (const TiXmlElement* element = parent->FirstChildElement(kValueElement);
         element != nullptr; element = element->NextSiblingElement(kValueElement)) {
        const char* found = element->Attribute("name");
        if (found != nullptr && std::strcmp(found, name) == 0)
            return element;
    }
    return nullptr;
}

bool readXMLInt(const TiXmlElement* parent, const char* name, int32_t& value) {
    return parseInt(typedText(parent, name, kIntType, "val"), value);
}

bool readXMLString(const TiXmlElement* parent, const char* name, char* buffer, int32_t capacity) {
    const char* text = typedText(parent, name, kStringType, "val");
    if (text == nullptr || buffer == nullptr || capacity <= 0)
        return false;
    // A longer text is cut and still reads as true: "sensor" into four bytes gives "sen".
    const auto length =
        static_cast<size_t>(std::min<int64_t>(std::strlen(text), capacity - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return true;
}

bool readXMLFloat(const TiXmlElement* parent, const char* name, float& value) {
    const TiXmlElement* element = findTypedValue(parent, name, kFloatType);
    return element != nullptr && parseFloatAttributes(element, "val", "fltAval", value);
}

bool readXMLIntPoint(const TiXmlElement* parent, const char* name, VC::IntPoint& point) {
    const TiXmlElement* element = findTypedValue(parent, name, kIntPointType);
    int32_t x = 0;
    int32_t y = 0;
    // Both coordinates are parsed before the point is assigned, so a bad one leaves the point as
    // it was.
    if (element == nullptr || !parseInt(element->Attribute("xCrd"), x) ||
        !parseInt(element->Attribute("yCrd"), y))
        return false;
    point = VC::IntPoint(x, y);
    return true;
}

bool readXMLFloatPoint(const TiXmlElement* parent, const char* name, VC::FloatPoint& point) {
    const TiXmlElement* element = findTypedValue(parent, name, kFloatPointType);
    float x = 0.0f;
    float y = 0.0f;
    if (element == nullptr || !parseFloatAttributes(element, "xCrd", "xCrdFltAscii", x) ||
        !parseFloatAttributes(element, "yCrd", "yCrdFltAscii", y))
        return false;
    point = VC::FloatPoint(x, y);
    return true;
}

// Fills at most `capacity - 1` bytes and drops the rest: ten digits with a capacity of 4 are cut
// to six, giving three bytes. An odd digit count is passed on unchanged so that
// decodeByteArrayFromXML refuses and reports it.
bool readXMLByteArray(const TiXmlElement* parent, const char* name, uint8_t* buffer,
                      int32_t capacity, int32_t& length) {
    const char* text = typedText(parent, name, kByteArrayType, "val");
    if (text == nullptr || buffer == nullptr || capacity <= 0)
        return false;
    const auto digits = static_cast<int64_t>(std::strlen(text));
    // An odd text is refused whole; an even one is cut to the buffer.
    const int64_t used =
        digits % kByteDigits != 0 ? digits
                                  : std::min<int64_t>(digits, int64_t{kByteDigits} * (capacity - 1));
    if (!decodeByteArrayFromXML(text, used, buffer, capacity))
        return false;
    // Set only on success; no terminator follows the bytes, so the caller needs this length.
    length = static_cast<int32_t>(used / kByteDigits);
    return true;
}

bool readXMLWideString(const TiXmlElement* parent, const char* name, char16_t* buffer,
                       int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return false;
    // A plain session reads "engVal", any other the hexadecimal "val". addXMLWideString writes
    // only "val", so its values read as false in a plain session.
    if (XmlSession::plainWideText())
        return readPlainWideString(typedText(parent, name, kWideStringType, "engVal"), buffer,
                                   capacity);
    return readHexWideString(typedText(parent, name, kWideStringType, "val"), buffer, capacity);
}

bool encodeByteArrayForXML(const uint8_t* data, int32_t count, char* encoded, int32_t capacity) {
    // Needs two characters a byte and the terminator, so 3 bytes take a capacity of 7. The product
    // is formed in 64 bits because a large count would overflow 32.
    if (count < 0 || encoded == nullptr ||
        static_cast<int64_t>(count) * kByteDigits + 1 > capacity) {
        std::printf("ERROR: encodeByteArrayForXML: argEncodedData is too small\n");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        // The high half comes first: 0x3f is written as "3f".
        encoded[kByteDigits * i] = kHexDigits[data[i] >> 4];
        encoded[kByteDigits * i + 1] = kHexDigits[data[i] & 0xF];
    }
    encoded[kByteDigits * count] = '\0';
    return true;
}

bool encodeWideStringForXML(const char16_t* units, int32_t count, char* encoded,
                            int32_t capacity) {
    if (count < 0 || encoded == nullptr ||
        static_cast<int64_t>(count) * kUnitDigits + 1 > capacity) {
        std::printf("ERROR: encodeWideStringForXML: argEncodedData is too small\n");
        return false;
    }
    // Most significant digit first, by shifts of 12, 8, 4 and 0, so the text does not depend on
    // the byte order of the machine: the unit 0x0041 gives "0041".
    for (int32_t i = 0; i < count; ++i)
        for (int32_t d = 0; d < kUnitDigits; ++d)
            encoded[kUnitDigits * i + d] = kHexDigits[(units[i] >> (4 * (kUnitDigits - 1 - d))) & 0xF];
    encoded[kUnitDigits * count] = '\0';
    return true;
}

// The length counts digits, and the text needs no terminator after them. The capacity counts
// bytes, half as many.
bool decodeByteArrayFromXML(const char* text, int64_t length, uint8_t* data, int32_t capacity) {
    if (length % kByteDigits != 0) {
        std::printf("ERROR: encodeByteArrayForXML: encoded string is not an even length.\n");
        return false;
    }
    if (data == nullptr || capacity < length / kByteDigits) {
        std::printf("ERROR: encodeByteArrayForXML: argData is too small\n");
        return false;
    }
    // A pass over all digits before anything is stored, so a bad pair leaves the data unchanged;
    // the second pass can then convert without a test.
    for (int64_t i = 0; i < length; i += kByteDigits)
        if (hexNumber(text + i, kByteDigits) < 0) {
            std::printf("decodeByteArrayFromXML: '%.2s' is not a hexadecimal byte\n", text + i);
            return false;
        }
    for (int64_t i = 0; i < length; i += kByteDigits)
        data[i / kByteDigits] = static_cast<uint8_t>(hexNumber(text + i, kByteDigits));
    return true;
}

} // namespace Insp
