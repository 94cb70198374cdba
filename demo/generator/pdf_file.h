// A one-page PDF of plain text lines (Helvetica, WinAnsi encoding).
#pragma once

#include <string>
#include <vector>

namespace demo {

// `lines` are Latin-1 texts (bytes 0x20-0xFF); the first one is set larger as a heading.
bool write_text_pdf(const std::string& path, const std::vector<std::string>& lines);

}  // namespace demo
