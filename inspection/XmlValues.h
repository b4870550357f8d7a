#pragma once

#include <cstdint>

class BlockHeap;
class TiXmlElement;

namespace VC {
class FloatPoint;
class IntPoint;
} // namespace VC

// The element forms of every document the sensor stores (inspections, device
// settings, logs): containers, `<Node type=".." [name=".."]>`, and values,
// `<Obj name=".." type=".." ...>` of the types "i32", "str", "flt", "iPnt",
// "fPnt", "i8ary" and "wstr". Elements are handles only this layer looks into.
namespace Insp {

// The heap that the temporary texts of one save or load are taken from (null:
// the ordinary allocator), and whether wide strings are read from their plain
// `engVal` copy. The ones before come back when the session ends.
class XmlSession {
public:
    XmlSession(BlockHeap* heap, bool plainWideText);
    ~XmlSession();
    XmlSession(const XmlSession&) = delete;
    XmlSession& operator=(const XmlSession&) = delete;

    static BlockHeap* heap();
    static bool plainWideText();

private:
    BlockHeap* previousHeap;
    bool previousPlainWideText;
};

// Writers append one element to the parent and return it; null when the
// parent or the name is missing or the text cannot be made.
TiXmlElement* addXMLNode(TiXmlElement* parent, const char* type, const char* name = nullptr);
TiXmlElement* addXMLString(TiXmlElement* parent, const char* name, const char* text);
TiXmlElement* addXMLInt(TiXmlElement* parent, const char* name, int32_t value);
// "%g" and the float's exact bits as 8 hexadecimal digits.
TiXmlElement* addXMLFloat(TiXmlElement* parent, const char* name, float value);
TiXmlElement* addXMLIntPoint(TiXmlElement* parent, const char* name, int32_t x, int32_t y);
TiXmlElement* addXMLFloatPoint(TiXmlElement* parent, const char* name, float x, float y);
TiXmlElement* addXMLByteArray(TiXmlElement* parent, const char* name, const uint8_t* bytes,
                              int32_t count);
TiXmlElement* addXMLWideString(TiXmlElement* parent, const char* name, const char16_t* text);

// The first child container of the type (and the name, when given); a
// container without a type ends the search.
const TiXmlElement* findXMLNode(const TiXmlElement* parent, const char* type,
                                const char* name = nullptr);
// The next sibling container of the same type, by the same rule.
const TiXmlElement* nextXMLNode(const TiXmlElement* node);
// The nearest container of the type that holds the element.
const TiXmlElement* findEnclosingXMLNode(const TiXmlElement* element, const char* type);
// The first child value of the name.
const TiXmlElement* findXMLValue(const TiXmlElement* parent, const char* name);

// Readers: true when the value is there, of its type, and readable; the
// output is untouched otherwise.
bool readXMLInt(const TiXmlElement* parent, const char* name, int32_t& value);
// Cut to capacity - 1 characters.
bool readXMLString(const TiXmlElement* parent, const char* name, char* buffer, int32_t capacity);
// From the exact copy when there is one (it must be 8 digits), else "val".
bool readXMLFloat(const TiXmlElement* parent, const char* name, float& value);
bool readXMLIntPoint(const TiXmlElement* parent, const char* name, VC::IntPoint& point);
bool readXMLFloatPoint(const TiXmlElement* parent, const char* name, VC::FloatPoint& point);
// At most capacity - 1 bytes.
bool readXMLByteArray(const TiXmlElement* parent, const char* name, uint8_t* buffer,
                      int32_t capacity, int32_t& length);
// Cut to capacity - 1 units, then a terminator; in a plain-text session from
// `engVal`, which must fit whole.
bool readXMLWideString(const TiXmlElement* parent, const char* name, char16_t* buffer,
                       int32_t capacity);

// Two lowercase hexadecimal digits a byte, four a UTF-16 unit, and a
// terminator; false (nothing written) when the buffer cannot hold them.
bool encodeByteArrayForXML(const uint8_t* data, int32_t count, char* encoded, int32_t capacity);
bool encodeWideStringForXML(const char16_t* units, int32_t count, char* encoded,
                            int32_t capacity);
// The bytes of `length` hexadecimal digits; false (nothing decoded) for an
// odd length, too small an output or a character that is not a digit.
bool decodeByteArrayFromXML(const char* text, int64_t length, uint8_t* data, int32_t capacity);

} // namespace Insp
