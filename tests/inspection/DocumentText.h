#pragma once

// Edits of printed documents, one line a value, for tests that feed a reader
// a document with one thing changed.

#include <string>

namespace edit {

// Without the line that holds `needle`; the text as it was when none does.
inline std::string withoutLine(const std::string& text, const std::string& needle) {
    const size_t at = text.find(needle);
    if (at == std::string::npos)
        return text;
    const size_t start = text.rfind('\n', at) + 1;
    const size_t end = text.find('\n', at);
    return text.substr(0, start) + (end == std::string::npos ? "" : text.substr(end + 1));
}

// The first `from` replaced by `to`.
inline std::string replaced(const std::string& text, const std::string& from,
                            const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

} // namespace edit
