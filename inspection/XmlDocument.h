#pragma once

#include <cstdint>
#include <memory>

class TiXmlDocument;
class TiXmlElement;

namespace Insp {

// One document being built and printed, or parsed and read. Its temporary
// texts come from the heap of the XmlSession around it.
class XmlDocument {
public:
    // The name only appears in diagnostics ("inspection.xml").
    explicit XmlDocument(const char* name);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The declaration (version "1.0", "UTF-8", standalone "yes" when asked)
    // and the root element, which is returned.
    TiXmlElement* create(const char* rootName, bool standalone);
    // Indented by four spaces, lines ended by "\n", into a buffer zeroed
    // first, with a terminator; `length` the printed bytes. A document that
    // does not fit whole is not printed at all: false, length 0.
    bool print(char* buffer, uint32_t capacity, uint32_t& length) const;
    // Parses `length` bytes of text from a terminated copy of its own, since
    // documents inside files are followed by other data. False, with a
    // diagnostic, for a text that does not parse or nests deeper than any
    // document of the sensor.
    bool parse(const char* text, uint32_t length);
    // The root element of that name; null when the root has another.
    const TiXmlElement* root(const char* name) const;

private:
    std::unique_ptr<TiXmlDocument> document;
};

} // namespace Insp
