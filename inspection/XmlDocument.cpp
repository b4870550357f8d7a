#include "inspection/XmlDocument.h"

#include "inspection/XmlValues.h"
#include "vision/base/WorkBuffer.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

namespace Insp {

namespace {

// The parser recurses once a nesting level, so a text nested tens of
// thousands deep would overflow the stack. The sensor's documents nest about
// ten deep.
constexpr int32_t kMaxElementDepth = 64;

// Walks the markup to find how deep its elements nest before the parser
// sees the text. A tag runs to its first '>' outside quotes; a quoted text
// holding '<' or '>' (never written by an encoder of attribute values) is
// refused, so that no reading of the quotes can place a tag elsewhere.
class NestingScan {
public:
    NestingScan(const char* text, uint32_t length) : s(text), n(length) {}

    // True also for a text whose tags cannot be read unambiguously.
    bool nestsDeeperThan(int32_t limit) {
        int32_t depth = 0;
        while (skipTo('<')) {
            if (startsWith("<!--")) {
                skipPast("-->");
                continue;
            }
            if (startsWith("<![CDATA[")) {
                skipPast("]]>");
                continue;
            }
            const char kind = i + 1 < n ? s[i + 1] : '\0';
            bool closesItself = false;
            if (!skipTag(closesItself))
                return true;
            if (kind == '/')
                --depth;
            else if (kind != '?' && kind != '!' && !closesItself && ++depth > limit)
                return true;
        }
        return false;
    }

private:
    bool skipTo(char c) {
        while (i < n && s[i] != c)
            ++i;
        return i < n;
    }

    bool startsWith(const char* prefix) const {
        const auto length = static_cast<uint32_t>(std::strlen(prefix));
        return n - i >= length && std::memcmp(s + i, prefix, length) == 0;
    }

    void skipPast(const char* end) {
        while (i < n && !startsWith(end))
            ++i;
        i = i < n ? i + static_cast<uint32_t>(std::strlen(end)) : n;
    }

    // From '<' past the tag's '>'; false for a quoted text holding '<' or
    // '>' or left open.
    bool skipTag(bool& closesItself) {
        for (++i; i < n; ++i) {
            const char c = s[i];
            if (c == '>') {
                closesItself = s[i - 1] == '/';
                ++i;
                return true;
            }
            if ((c == '"' || c == '\'') && !skipQuoted(c))
                return false;
        }
        return true;
    }

    // From the opening quote to the closing one.
    bool skipQuoted(char quote) {
        for (++i; i < n && s[i] != quote; ++i)
            if (s[i] == '<' || s[i] == '>')
                return false;
        return i < n;
    }

    const char* s;
    uint32_t n;
    uint32_t i = 0;
};

} // namespace

XmlDocument::XmlDocument(const char* name) : document(std::make_unique<TiXmlDocument>(name)) {}

XmlDocument::~XmlDocument() = default;

TiXmlElement* XmlDocument::create(const char* rootName, bool standalone) {
    document->Clear();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", standalone ? "yes" : ""));
    auto* root = new TiXmlElement(rootName);
    document->LinkEndChild(root);
    return root;
}

bool XmlDocument::print(char* buffer, uint32_t capacity, uint32_t& length) const {
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return false;
    std::memset(buffer, 0, capacity);
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document->Accept(&printer);
    const size_t size = printer.Size();
    if (size >= capacity) {
        std::printf("XmlDocument::print: %s needs %zu bytes, the buffer holds %u\n",
                    document->Value(), size + 1, capacity);
        return false;
    }
    std::memcpy(buffer, printer.CStr(), size);
    length = static_cast<uint32_t>(size);
    return true;
}

bool XmlDocument::parse(const char* text, uint32_t length) {
    document->Clear();
    if (text == nullptr || length == 0)
        return false;
    if (NestingScan(text, length).nestsDeeperThan(kMaxElementDepth)) {
        std::printf("XmlDocument::parse: %s nests deeper than %d elements\n", document->Value(),
                    kMaxElementDepth);
        return false;
    }
    VC::WorkBuffer copy(XmlSession::heap(), static_cast<int64_t>(length) + 1);
    char* terminated = reinterpret_cast<char*>(copy.data());
    if (terminated == nullptr) {
        std::printf("XmlDocument::parse: no room for a copy of %s (%u bytes)\n",
                    document->Value(), length);
        return false;
    }
    std::memcpy(terminated, text, length);
    terminated[length] = '\0';
    document->Parse(terminated);
    if (document->Error()) {
        std::printf("XmlDocument::parse: %s: %s (row %d, column %d)\n", document->Value(),
                    document->ErrorDesc(), document->ErrorRow(), document->ErrorCol());
        return false;
    }
    return true;
}

const TiXmlElement* XmlDocument::root(const char* name) const {
    const TiXmlElement* element = document->RootElement();
    return element != nullptr && std::strcmp(element->Value(), name) == 0 ? element : nullptr;
}

} // namespace Insp
